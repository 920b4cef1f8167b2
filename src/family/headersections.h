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
class QLabel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The frame of a document header's sections: the grid they place their boxes
// in, the save's stages, the boxes they add to the settings and search forms,
// the report columns they give, and the list of a kind's sections. The
// sections themselves are in one file per family, each file holding every
// face of its sections: warehousesection, partnersection, categorysections
// (header category, department, goods category), moneysection and
// simplesections (remark, partner's number, deposit, optional dates, hint).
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

// Where a criterion stands in the list search, top to bottom: the number
// and the remark, the department, the partner, the handler, the partner's
// terms, the warehouses, the category, the partner's own number, the flags,
// a picker's state, the document's date, the other dates and the goods
// category.
enum class SearchPlace {
    Lead,
    Department,
    Partner,
    Handler,
    Terms,
    Warehouses,
    Category,
    PartnerNumber,
    Flags,
    State,
    Date,
    OtherDates,
    Last
};

// The boxes a section adds to the list search: one criterion a row, its
// caption, its box and a button beside it, each row at the place last set.
// A combo's caption is named as on the settings form ("Label93" for
// "ComboBox93").
class SearchBoxes {
public:
    SearchBoxes(QWidget* dialog, QGridLayout* grid) : m_dialog(dialog), m_grid(grid) {}
    QWidget* dialog() const { return m_dialog; }
    // The place of the rows added from now on.
    void place(SearchPlace p) { m_place = p; }
    // Puts the rows in the order of their places (rows of one place as they
    // were added) and makes Tab follow them down to `last`.
    void arrange(QWidget* last);
    // A widget across the caption's and the box's columns.
    void whole(QWidget* widget);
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
    // Hides the caption and the box (and its button) added last.
    void hideLast();

private:
    void added() { m_places.push_back(m_place); }
    QWidget* m_dialog;
    QGridLayout* m_grid;
    int m_row = 0;
    SearchPlace m_place = SearchPlace::Lead;
    std::vector<SearchPlace> m_places;  // the place of each row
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
    // False with the refusal in `check` stops the save; false without one
    // when the operator said no to the section's question.
    virtual bool check(SaveStage /*stage*/, SaveCheck& /*check*/) { return true; }
    // After the lines changed in number (`none`: the first set has none).
    virtual void linesChanged(bool /*none*/) {}
    // Once a stored document is shown, its lines loaded after its header.
    virtual void shown(bool /*withLines*/) {}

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
}  // namespace ld::family
