#pragma once

#include "family/headersections.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ld::family {

// How the entry form shows the partner block: the goods documents' way by
// default. A money document's header builds the block's parts among its own
// boxes (buildPartner, buildCurrency) and takes these differences.
struct PartnerStyle {
    // The partner's discount box shows also where the lines take no discount.
    bool discountShown = false;
    // The contact box takes typed text and lists the contacts by name; looking
    // the partner up again keeps the contact while the new list holds it, and
    // a stored document shows its contact as recorded.
    bool typedContact = false;
    // With one currency too, a partner without a currency of its own takes
    // the settings' default currency.
    bool defaultCurrencyAlways = false;
};

// The partner block: code and name, the partner's address boxes, contact,
// the customer block's salespersons, tax rate, settlement method and currency.
class PartnerSection : public HeaderSection {
public:
    explicit PartnerSection(const DocumentKind& kind, PartnerStyle style = {}) : m_kind(kind), m_style(style) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    // The parts of the block: the partner's code, name and boxes with the
    // contact's; the currency, in its place with one currency only when
    // `keepsPlace` (hidden then), so that the boxes after it take its place.
    void buildPartner(DocumentEntryForm& form, HeaderGrid& grid);
    void buildCurrency(DocumentEntryForm& form, HeaderGrid& grid, bool keepsPlace);
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    QString code() const;
    QLineEdit* codeBox() const { return m_code; }
    QComboBox* contactBox() const { return m_contact; }
    QComboBox* currencyBox() const { return m_currency; }
    // The partner's discount as its box shows it; its box, none where lines take no discount.
    QString discount() const;
    QLineEdit* discountBox() const { return m_discount; }
    // Puts a partner code into the box and fills the block from the partner table.
    void setPartner(const QString& wldwbh);
    // Takes a copied document's contact (by id), tax rate, settlement method and currency.
    void takeTerms(qint64 contactId, const QString& hsl, const QString& jzfs, const QString& bbmc);
    // Leaving the code box fills the block, unless the box is disabled.
    void codeLeft();
    // The contact's department and telephones follow the picked contact.
    void contactChanged();
    // The hidden code of a salesperson or the department ("zrbh", ..., "bmbh").
    QString salesCode(const QString& column) const { return m_salesCodes.value(column); }
    // The partner, its terms and contacts for the code in the box.
    void fill();
    // The partner's name and boxes alone, from the partner's row returned.
    Row fillDetails();
    // The partner the code box names, the case of its letters aside; empty when none.
    Row findPartner();

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    // The settings' boxes of a kind without a partner stay, hidden.
    void hideSettings();
    // The search's partner code.
    void setSearchPartner(const QString& wldwbh);
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    // The header keeps the partner's terms: tax rate `hsl` and settlement method `jzfs`.
    bool keepsTerms() const { return m_kind.tables.headerColumns.contains(QStringLiteral("hsl")); }
    // A caption of the entry form; with `item`, one the settings may require.
    QLabel* caption(const QString& text, const char* item = nullptr);
    // The tax rate and settlement method, where the block has them.
    void setTerms(const QString& hsl, const QString& jzfs);
    void takeSalesPeople(const Row& from);
    bool read(SaveCheck& check);
    // The settings' partner name for the code; with `check`, false after the
    // message for an unknown or stopped partner.
    bool lookupSettingsPartner(bool check);

    const DocumentKind& m_kind;
    const PartnerStyle m_style;
    DocumentEntryForm* m_form = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_discount = nullptr;
    QLabel* m_discountCaption = nullptr;
    QHash<QString, QLineEdit*> m_shown;  // the read-only boxes, by partner column
    QComboBox* m_contact = nullptr;
    QLineEdit* m_contactDepartment = nullptr;
    QLineEdit* m_contactPhone = nullptr;
    QLineEdit* m_contactMobile = nullptr;
    std::vector<QLineEdit*> m_salesBoxes;  // in the order of salesPeople()
    QHash<QString, QString> m_salesCodes;
    QLineEdit* m_tax = nullptr;
    QComboBox* m_settlement = nullptr;
    QComboBox* m_currency = nullptr;
    QMultiHash<QString, QLabel*> m_captions;  // the captions a setting may require, by item
    // The settings' and the search's own boxes.
    QWidget* m_dialog = nullptr;
    QHash<QString, QCheckBox*> m_ticks;   // by item
    std::vector<QWidget*> m_settingsWidgets;
    QLineEdit* m_nameSearch = nullptr;
};

}  // namespace ld::family
