#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "family/entry_ops.h"
#include "family/entry_settings.h"
#include "family/reports/report_query.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ld::family {

class DocumentEntryForm;
class DocumentHooks;

// Places header boxes in the header grid: a caption and its box side by side,
// two such pairs to a row (columns 0-2 and 3-5, the third of each for a "▼"
// button), or a whole row for a group.
class HeaderGrid {
public:
    // Places from row `firstRow` on.
    explicit HeaderGrid(QGridLayout* grid, int firstRow = 0) : m_grid(grid), m_row(firstRow) {}
    QGridLayout* layout() const { return m_grid; }
    // Puts the pair in the next free place, with a button after the box
    // when given, and moves on.
    void pair(QWidget* caption, QWidget* box, QWidget* button = nullptr);
    // Starts the next pair on a new row unless the row is still empty.
    void endRow();
    // A widget across the whole width, on a row of its own.
    void whole(QWidget* widget);

private:
    QGridLayout* m_grid;
    int m_row;
    int m_column = 0;
};

// The steps of the save's checks, in the order they run: the boxes a setting
// requires (the handler's first, then the sections' in their order), the
// numbers typed into the kind's own boxes (deposit, money), the warehouses,
// the partner, the names picked from lists and the remark; the lines follow,
// then what holds amounts to the lines' total.
enum class SaveStage { Required, Boxes, Warehouses, Partner, Lists, Total };

// What a section's save check works on: the header being written, the
// lines' total once the lines are read, and the refusal it leaves behind.
struct SaveCheck {
    QVariantMap& header;
    double total = 0;
    QString message = {};
    QWidget* focus = nullptr;
    // Records the refusal; false, so a check can return it.
    bool refuse(const QString& text, QWidget* box) {
        message = text;
        focus = box;
        return false;
    }
};

// The boxes a section adds to the entry settings form: ticks in the group of
// required boxes, default boxes in the group of defaults and rule groups in
// the right column. Every box gets its object name; a combo's caption is
// "Label" + the combo's number ("Label120" for "ComboBox120").
class SettingsBoxes {
public:
    SettingsBoxes(QWidget* dialog, QWidget* requiredGroup, QBoxLayout* required, QWidget* defaultsGroup,
                  HeaderGrid& defaults, QBoxLayout* rules)
        : m_dialog(dialog), m_requiredGroup(requiredGroup), m_required(required), m_defaultsGroup(defaultsGroup),
          m_defaults(defaults), m_rules(rules) {}
    QWidget* dialog() const { return m_dialog; }
    QBoxLayout* rules() const { return m_rules; }
    QCheckBox* tick(const QString& name, const QString& text);
    // A default box with its caption, and a "▼" button named `button` after it when given.
    QLineEdit* edit(const QString& name, const QString& caption, bool readOnly = false, const QString& button = {});
    QComboBox* combo(const QString& name, const QString& caption);
    // The caption and the button of the box added last.
    QLabel* lastCaption() const { return m_lastCaption; }
    QPushButton* lastButton() const { return m_lastButton; }

private:
    QWidget* m_dialog;
    QWidget* m_requiredGroup;
    QBoxLayout* m_required;
    QWidget* m_defaultsGroup;
    HeaderGrid& m_defaults;
    QBoxLayout* m_rules;
    QLabel* m_lastCaption = nullptr;
    QPushButton* m_lastButton = nullptr;
};

// A date range of the list search: each end counts only while ticked; the
// range's caption ticks and unticks both.
struct SearchDates {
    QCheckBox* fromTick = nullptr;
    QCheckBox* toTick = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    // Puts the ticked ends into the search under `fromKey` and `toKey`.
    void read(reports::ReportSearch& s, const QString& fromKey, const QString& toKey) const;
};

// A search box that only takes a node picked from a tree (a department, a
// goods category): it shows the name and holds the code as the property
// `column`; the search finds the node and every node below it. The tree's
// root gives two empty texts, which clear it.
struct TreeSearchBox {
    QLineEdit* box = nullptr;
    const char* column = "";
    // Empty again, as on the first showing.
    void reset() const;
    // The criterion, which counts while a name shows.
    void read(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const;
};

// The boxes a section adds to the list search: one criterion a row, its
// caption, its box and a button beside it.
class SearchBoxes {
public:
    SearchBoxes(QWidget* dialog, QGridLayout* grid) : m_dialog(dialog), m_grid(grid) {}
    QWidget* dialog() const { return m_dialog; }
    QLineEdit* edit(const QString& name, const QString& caption);
    QComboBox* combo(const QString& name, const QString& caption, const QStringList& items = {});
    SearchDates dates(const QString& tick, const QString& from, const QString& to, const QString& caption);
    // A button beside the box added last.
    QPushButton* button(const QString& name, const QString& text);
    // A box filled by picking a tree's node: `pick` answers code and name.
    TreeSearchBox treeBox(const QString& name, const QString& button, const QString& caption, const char* column,
                          std::function<std::optional<std::pair<QString, QString>>()> pick);
    // The date ranges added, whose first showing covers the current month.
    const std::vector<SearchDates>& ranges() const { return m_ranges; }
    int row() const { return m_row; }
    void skipRow() { ++m_row; }

private:
    QWidget* m_dialog;
    QGridLayout* m_grid;
    int m_row = 0;
    std::vector<SearchDates> m_ranges;
};

// Where a header column stands in the list's upper grid and the print: the
// document's number and date lead, the warehouses, the stock scope (header
// category, goods category, department) and the partner follow, then the
// total, the partner's terms, the partner's own number, the dates, the
// deposit and the money of the document, the partner's address and contact,
// the stamps, and the remark last.
enum class ColumnPlace {
    Lead,
    Warehouses,
    Scope,
    Partner,
    Total,
    Terms,
    Number,
    Dates,
    Deposit,
    Money,
    Contact,
    Stamps,
    Remark
};

// A kind's header columns as its list shows them in its upper grid, and the
// fields of them its built-in print shows above the lines, in that order.
struct HeaderReportColumns {
    std::vector<FormColumn> list;
    QStringList printed;
};

// The header columns sections give, each at its place; the built-in
// document template prints those given as printed above the lines.
class SectionColumns {
public:
    void add(ColumnPlace place, FormColumn column);
    void addPrinted(ColumnPlace place, FormColumn column);

private:
    friend HeaderReportColumns headerReportColumns(const DocumentKind& kind);
    struct Given {
        ColumnPlace place;
        FormColumn column;
        bool printed;
    };
    std::vector<Given> m_given;
};

// One part of a document's header on the entry form (warehouses, partner
// block, department, deposit, ...). A section builds its own boxes, keeps
// them as members, and alone reads and writes them: it clears them for a new
// document, loads them from a stored header, applies the kind's entry
// settings (defaults and red captions) and checks and writes them at saving,
// each check at its stage. On the settings form it offers the settings items
// it reads, on the list search its criteria, each with boxes of their own.
// One object per form (only the face of that form is built), UI thread.
class HeaderSection {
public:
    virtual ~HeaderSection() = default;

    // The entry form.
    virtual void build(DocumentEntryForm& /*form*/, HeaderGrid& /*grid*/) {}
    virtual void apply(const EntryConfig& /*config*/, const EntrySettings& /*settings*/) {}
    virtual void clear() {}
    virtual void load(const Row& /*header*/) {}
    // False with the refusal in `check` stops the save.
    virtual bool check(SaveStage /*stage*/, SaveCheck& /*check*/) { return true; }

    // The entry settings form: its boxes, their lists and stored choices, the
    // checks before saving (false after the message) and the rows written:
    // items of the header among the boxes' items, rules after the line rules.
    virtual void buildSettings(SettingsBoxes& /*boxes*/) {}
    virtual void showSettings(const EntrySettings& /*stored*/, const EntryConfig& /*config*/) {}
    virtual bool checkSettings() { return true; }
    virtual void settingsItems(std::vector<SettingWrite>& /*items*/, std::vector<SettingWrite>& /*rules*/) const {}

    // The list search: its boxes, their lists read again at every showing
    // (`first` the first showing), and the criteria with the values typed.
    virtual void buildSearch(SearchBoxes& /*boxes*/) {}
    virtual void showSearch(bool /*first*/) {}
    virtual void searchCriteria(std::vector<reports::Criterion>& /*criteria*/, reports::ReportSearch& /*search*/) const {}

    // The list's upper grid and the print: the header columns the section's
    // boxes fill, with the titles, widths and formats the kind's labels give.
    virtual void reportColumns(SectionColumns& /*columns*/) const {}
};

using HeaderSections = std::vector<std::unique_ptr<HeaderSection>>;

// The header sections of a kind in their order, as its descriptor names them,
// then those its hooks add: the department first (its required check comes
// right after the handler's), the warehouse roles, the partner block, the
// header category and the other list boxes, the remark, the partner's own
// number, the deposit, the due and planned dates, the money section and the
// signed-lines hint.
// `hooks` may be none (the settings and search forms): no sections of the
// kind's own then, and no category picker.
HeaderSections headerSections(const DocumentKind& kind, DocumentHooks* hooks);

// The header columns of a kind: its sections' columns (with the document's
// own number, date, total and stamps) in the order of the descriptor's
// `forms.headerOrder` (a field no section gives is left out), or in their
// places' order where it lists none; an entry of `forms.ownHeaderColumns`
// stands for the sections' column of its field.
HeaderReportColumns headerReportColumns(const DocumentKind& kind);

// The warehouse roles of the header: one list box per role, the out-warehouse
// first, each always required, held to the warehouse list at saving.
class WarehouseSection : public HeaderSection {
public:
    explicit WarehouseSection(const DocumentKind& kind);
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    void buildSearch(SearchBoxes& boxes) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;
    // The warehouse name in the box of role `role`; empty past the last role.
    QString name(size_t role) const;
    // Shows warehouse `name` in the box of role `role` (a document's chosen scope).
    void setName(size_t role, const QString& name);
    // The caption of role `role`: its own label, else the kind's.
    QString label(size_t role) const;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    std::vector<WarehouseRole> m_roles;
    std::vector<QComboBox*> m_boxes;  // the entry form's or the settings' boxes
    std::vector<QLabel*> m_captions;
    std::vector<QLineEdit*> m_searchBoxes;
};

// The partner block: code and name, the partner's address boxes, contact,
// the customer block's salespersons, tax rate, settlement method and currency.
class PartnerSection : public HeaderSection {
public:
    explicit PartnerSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    QString code() const;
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
    bool keepsTerms() const { return m_kind.headerColumns.contains(QStringLiteral("hsl")); }
    void takeSalesPeople(const Row& from);
    bool read(SaveCheck& check);
    // The settings' partner name for the code; with `check`, false after the
    // message for an unknown or stopped partner.
    bool lookupSettingsPartner(bool check);

    const DocumentKind& m_kind;
    DocumentEntryForm* m_form = nullptr;
    const EntryConfig* m_config = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_discount = nullptr;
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

// A list box of the header naming one entry of its list: the kind's category
// (an in-stock or out-stock category, with its picker and its search) or one
// of its choices (a payment method, a money type). Required and defaulted by
// its settings row, held to its list at saving.
class CategorySection : public HeaderSection {
public:
    CategorySection(const DocumentKind& kind, const HeaderCategory& list, DocumentHooks* hooks)
        : m_kind(kind), m_list(list), m_hooks(hooks) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    // The kind's own category rather than one of its choices.
    bool isCategory() const;
    const DocumentKind& m_kind;
    const HeaderCategory& m_list;
    DocumentHooks* m_hooks;
    QWidget* m_dialog = nullptr;
    QComboBox* m_box = nullptr;
    QLabel* m_caption = nullptr;
    QCheckBox* m_tick = nullptr;
    bool m_required = false;
};

// The requesting department `bmbh`/`bmmc`: picked from the department tree,
// the box shows the name and holds the code; required and defaulted by the
// kind's settings item.
class DepartmentSection : public HeaderSection {
public:
    explicit DepartmentSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    DocumentEntryForm* m_form = nullptr;
    QLineEdit* m_box = nullptr;
    QLabel* m_caption = nullptr;
    QCheckBox* m_tick = nullptr;
    TreeSearchBox m_search;
    bool m_required = false;
};

// The remark `bz`.
class RemarkSection : public HeaderSection {
public:
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void reportColumns(SectionColumns& columns) const override;

private:
    QLineEdit* m_box = nullptr;
};

// The partner's own number of the document `wldwdh` ("供应商单号").
class PartnerNumberSection : public HeaderSection {
public:
    explicit PartnerNumberSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSearch(SearchBoxes& boxes) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    QLineEdit* m_box = nullptr;
};

// The deposit asked with the document (所需订金, `sxdj`): a number (not below
// zero where the kind says so), rounded to the amount decimals, 0 when empty;
// after the lines, held between zero and the total.
class DepositSection : public HeaderSection {
public:
    explicit DepositSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    QLineEdit* m_box = nullptr;
};

// The object names of an optional date's boxes: on the entry form a tick
// and a date, in the search a tick and a range.
struct OptionalDateNames {
    QString tick;       // "CheckBox3"
    QString date;       // "DateTimePicker3"
    QString searchTick; // "CheckBox2"
    QString from;       // "DateTimePicker3"
    QString to;         // "DateTimePicker4"
};

// A date the header may leave empty (a payment deadline, a planned delivery
// date): a tick box with the caption and a date box. Unticked stores NULL.
// The search finds it by a range.
class OptionalDateSection : public HeaderSection {
public:
    // `width`: the column's width in the list.
    OptionalDateSection(QString caption, QString column, OptionalDateNames names, int width);
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSearch(SearchBoxes& boxes) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    QString m_caption, m_column;
    OptionalDateNames m_names;
    int m_width;
    QCheckBox* m_tick = nullptr;
    QDateEdit* m_date = nullptr;
    SearchDates m_range;
};

// The goods category a document keeps (a stocktake of one category): its
// scope chooser sets it; the search finds the category and those below it.
class GoodsCategorySection : public HeaderSection {
public:
    explicit GoodsCategorySection(const DocumentKind& kind) : m_kind(kind) {}
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    TreeSearchBox m_search;
};

// The money section ("付款管理" of purchase documents): the payment method,
// the account and the amount paid with the document, which the audit turns
// into the kind's automatic money document; shown while the settings switch
// it on. Its texts come from the kind's descriptor.
class MoneySection : public HeaderSection {
public:
    explicit MoneySection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    // The settings' rule radios are open while the section is not switched off.
    void refreshSettings();
    const DocumentKind& m_kind;
    QWidget* m_dialog = nullptr;
    QCheckBox* m_off = nullptr;
    QRadioButton* m_audited = nullptr;
    QRadioButton* m_unaudited = nullptr;
    QGroupBox* m_group = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_account = nullptr;
    QLineEdit* m_paid = nullptr;
    QLabel* m_hint = nullptr;
};

// A red line telling what the sign of a quantity means, for kinds whose line
// signs are their direction.
class SignedLinesHint : public HeaderSection {
public:
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
};

}  // namespace ld::family
