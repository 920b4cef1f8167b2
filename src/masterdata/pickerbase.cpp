#include "masterdata/pickerbase.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

void showColumns(grid::DataGrid* grid, const std::vector<GridColumn>& columns) {
    for (const QString& f : grid->fields()) {
        const bool listed = std::any_of(columns.begin(), columns.end(), [&](const GridColumn& c) {
            return c.field.compare(f, Qt::CaseInsensitive) == 0;
        });
        grid->setFieldShown(f, listed);
    }
    int position = 0;
    for (const GridColumn& c : columns) {
        if (grid->columnOf(c.field) < 0) continue;
        grid->setColumnTitle(c.field, c.title);
        grid->setFieldWidth(c.field, c.width);
        grid->moveField(c.field, position++);
    }
}

namespace {

class EnterPicks : public QObject {
public:
    EnterPicks(QWidget* list, std::function<void()> pick, std::function<bool()> enabled)
        : QObject(list), m_pick(std::move(pick)), m_enabled(std::move(enabled)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (m_enabled && !m_enabled()) return false;
        m_pick();
        return true;
    }

private:
    std::function<void()> m_pick;
    std::function<bool()> m_enabled;
};

}  // namespace

void pickOnEnter(QWidget* list, std::function<void()> pick, std::function<bool()> enabled) {
    list->installEventFilter(new EnterPicks(list, std::move(pick), std::move(enabled)));
}

QPushButton* addButton(QWidget* parent, QBoxLayout* row, const QString& objectName, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

void letButtonsShrink(QBoxLayout* row) {
    for (int i = 0; i < row->count(); ++i) {
        auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
        if (!b) continue;
        const QString shown = QString(b->text()).remove(u'&');  // the mnemonic's marker takes no room
        // The caption and a little of the frame's padding on either side.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(shown) + 12);
    }
}

void guardButton(ui::Commands* commands, QPushButton* button, const QString& right, std::function<void()> handler,
                 ui::Commands::Check where) {
    commands->bind(button, commands->add(button->objectName(), button->text(), shell::rightCheck(right),
                                         std::move(handler), where));
}

MaintenanceButtons addMaintenanceButtons(QWidget* parent, QBoxLayout* row, bool withFindAndLook) {
    MaintenanceButtons b;
    b.all = addButton(parent, row, u"btnAll"_s, u"全部&A"_s);
    b.add = addButton(parent, row, u"btnAdd"_s, u"添加&N"_s);
    b.edit = addButton(parent, row, u"btnEdit"_s, u"修改&E"_s);
    b.remove = addButton(parent, row, u"btnDelete"_s, u"删除&D"_s);
    if (withFindAndLook) {
        b.find = addButton(parent, row, u"btnFind"_s, u"查询&F"_s);
        b.look = addButton(parent, row, u"btnLook"_s, u"查看&V"_s);
    }
    row->addStretch();
    return b;
}

void confirmAndDelete(QWidget* parent, bool hasRow, const std::function<Outcome()>& remove,
                      const std::function<void()>& refresh) {
    if (!hasRow) {
        ui::information(parent, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(parent, u"真的要删除这条数据吗?"_s)) return;
    ui::guarded(parent, u"删除数据时出现错误!"_s, [&] {
        const Outcome o = remove();
        if (!o.ok()) {
            ui::information(parent, o.message);
            return;
        }
        refresh();
    });
}

QPushButton* addOkQuitRow(QDialog* dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    auto* ok = addButton(dialog, row, u"btnOk"_s, u"确定&Y"_s);
    auto* quit = addButton(dialog, row, u"btnQuit"_s, u"退出&Q"_s);
    QObject::connect(quit, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addLayout(row);
    return ok;
}

LineFindForm::LineFindForm(const QString& caption, const QString& label, Search search, QWidget* parent)
    : QDialog(parent), m_search(std::move(search)) {
    setModal(true);
    setWindowTitle(caption);
    setMinimumWidth(ui::wholeTitleWidth(caption));  // the title shows whole
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Edit1"_s);
    form->addRow(label, m_text);
    layout->addLayout(form);
    connect(addOkQuitRow(this, layout), &QPushButton::clicked, this, &LineFindForm::okClicked);
}

void LineFindForm::okClicked() {
    if (!m_target) return;
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
        const Statement s = m_search(shell::businessDb().dialect(), m_text->text());
        m_target->setStatement(s.sql, s.values);
        m_target->reload();
    });
}

PickerBase::PickerBase(int* counter, QWidget* parent) : QDialog(parent), m_counter(counter) {
    setModal(true);
}

void PickerBase::showEvent(QShowEvent* e) {
    *m_counter = 0;
    QDialog::showEvent(e);
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { refresh(); });
}

void PickerBase::done(int r) {
    if (isVisible()) ++*m_counter;
    QDialog::done(r);
}

void PickerBase::pick() {
    if (!takePick()) {
        ui::information(this, u"没有选中数据!"_s);
        return;
    }
    ++*m_counter;
    accept();
}

void PickerBase::setBody(QWidget* body, const QString& caption, int width, int height) {
    setWindowTitle(caption);
    resize(width, height);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_pick = addButton(this, row, u"btnPick"_s, u"选中&S"_s);
    m_quit = addButton(this, row, u"btnQuit"_s, u"退出&Q"_s);
    connect(m_pick, &QPushButton::clicked, this, &PickerBase::pick);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);
    m_bottom = row;
}

QPushButton* PickerBase::addHelp(const QStringList& menuPath) {
    auto* help = new QPushButton(u"帮助&K"_s, this);
    help->setObjectName(u"SpeedButton_help"_s);
    help->setAutoDefault(false);
    m_bottom->insertWidget(m_bottom->indexOf(m_quit), help);
    connect(help, &QPushButton::clicked, this, [this, menuPath] { shell::showHelp(this, menuPath, windowTitle()); });
    return help;
}

ListPanel::ListPanel(QWidget* parent) : QWidget(parent), m_rows(new RowSource(this)) {
    m_rows->setConnectionGetter([]() -> db::Connection& { return shell::businessDb(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    ui::escapeCloses(m_grid);
    m_grid->setDataSet(m_rows->dataSet());
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    pickOnEnter(m_grid, [this] { Q_EMIT activated(); }, [this] { return m_enterActivates; });
    grid::SetupGridSorting(m_grid, QString(), u"cli"_s, true);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Q_EMIT activated(); });
    connect(m_rows, &RowSource::reset, this, [this] {
        if (m_rows->fields() != m_appliedFields) applyColumns();
        keepSortOrder();
    });
    connect(m_rows, &RowSource::currentChanged, this, &ListPanel::syncSelection);
}

// The rows were created first and would go first; the grid lets go of them
// before either is freed.
ListPanel::~ListPanel() { m_grid->setDataSet(nullptr); }

QPushButton* ListPanel::addButton(const QString& objectName, const QString& text) {
    return masterdata::addButton(this, m_buttons, objectName, text);
}

void ListPanel::setColumns(std::vector<GridColumn> columns, const QString& stoppedField) {
    m_columns = std::move(columns);
    m_grid->clearRowColourRules();
    if (!stoppedField.isEmpty()) m_grid->addRowColourRule({stoppedField, u"Y"_s, Qt::red});
    m_appliedFields.clear();
    if (!m_rows->fields().isEmpty()) applyColumns();
}

void ListPanel::setLayoutKey(const QString& key) {
    m_layoutKey = key;
    if (!m_rows->fields().isEmpty()) applyColumns();
}

// Runs whenever the rows bring other fields: every field the panel does not
// list is hidden, the listed ones get their titles, widths and order, then the
// operator's saved layout (widths, order, hidden columns) goes over them.
void ListPanel::applyColumns() {
    m_appliedFields = m_rows->fields();
    showColumns(m_grid, m_columns);
    // A layout that cannot be read leaves the designed one; the list still works.
    if (!m_layoutKey.isEmpty()) grid::ApplyGridLayout(shell::businessDb(), m_layoutKey, m_grid, false);
    m_grid->clearFooters();
    grid::SetupGridFooters(m_grid, u"记录数"_s, QString(), QString(), false);
    syncSelection();
}

QSplitter* ListPanel::placeBesideGrid(QWidget* side) {
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* body = qobject_cast<QVBoxLayout*>(layout());
    body->removeWidget(m_grid);
    split->addWidget(side);
    auto* column = new QSplitter(Qt::Vertical, split);
    column->addWidget(m_grid);
    split->addWidget(column);
    // The guide stays narrow; the grid takes what the window gains.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 640});
    body->insertWidget(1, split, 1);
    return column;
}

// Fresh rows come in the statement's order; the order the operator chose by
// clicking titles is laid over them again, so the marked title never lies.
void ListPanel::keepSortOrder() {
    const QString sort = m_grid->sortText();
    if (sort.isEmpty()) return;
    bool add = false;
    for (QString part : sort.split(u", "_s)) {
        const bool descending = part.endsWith(u" DESC"_s);
        if (descending) part.chop(5);
        m_grid->sortByField(part, descending, add);
        add = true;
    }
}

void ListPanel::syncSelection() {
    const int row = m_rows->current();
    if (row < 0 || !m_grid->dataModel() || m_grid->currentIndex().row() == row) return;
    const QStringList shown = m_grid->visibleFields();
    const int column = shown.isEmpty() ? 0 : m_grid->columnOf(shown.front());
    m_grid->setCurrentIndex(m_grid->dataModel()->index(row, column));
}

}  // namespace ld::masterdata
