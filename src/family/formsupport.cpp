#include "family/formsupport.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

#include "family/entry_ops.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "kit/dataset/routines.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family::forms {

void DocumentPrinting::printNumber(const QString& djbh, QWidget* parent) {
    if (!mayPrint()) return;
    ui::guarded(parent, u"查询出现错误,可能是数据库连接中断引起的!"_s, [&] {
        if (printedNumber().compare(djbh, Qt::CaseInsensitive) != 0 && !listAlone(djbh))
            return ui::information(parent, u"无此单据,可能已被删除,请重新打开试试!"_s);
        printCurrent(djbh, parent);
    });
}

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

QToolButton* helpButton(QWidget* form, QToolBar* bar, QBoxLayout* row, const QStringList& chapters,
                        const QString& topic) {
    QToolButton* b = bar ? toolButton(bar, "SpeedButton_help", u"帮助&K"_s)
                         : panelButton(form, row, "SpeedButton_help", u"帮助&K"_s);
    QObject::connect(b, &QToolButton::clicked, form, [form, chapters, topic] {
        shell::showHelp(form, chapters, topic.isEmpty() ? form->windowTitle() : topic);
    });
    return b;
}

QMenu* dropDownMenu(QWidget* owner, QToolButton* button, const char* name) {
    auto* m = new QMenu(owner);
    m->setObjectName(QString::fromLatin1(name));
    button->setMenu(m);
    button->setPopupMode(QToolButton::InstantPopup);
    return m;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void setToolVisible(QWidget* button, bool shown) {
    if (auto* bar = qobject_cast<QToolBar*>(button->parentWidget())) {
        for (QAction* a : bar->actions()) {
            if (bar->widgetForAction(a) == button) a->setVisible(shown);
        }
    }
    button->setVisible(shown);
}

QToolButton* panelButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    row->addWidget(b);
    return b;
}

QWidget* lookPanel(QWidget* form, const std::function<void()>& previous, const std::function<void()>& next,
                   const std::function<void()>& exit) {
    auto* panel = new QWidget(form);
    panel->setObjectName(u"Panel23"_s);
    auto* row = new QHBoxLayout(panel);
    const auto button = [&](const char* name, const QString& text, const std::function<void()>& pressed) {
        QObject::connect(panelButton(panel, row, name, text), &QToolButton::clicked, form, pressed);
    };
    button("SpeedButton57", u"上一笔&F"_s, previous);
    button("SpeedButton58", u"下一笔&N"_s, next);
    button("SpeedButton59", u"退出&Q"_s, exit);
    panel->hide();
    panel->setProperty("embeddedFrame", true);
    return panel;
}

EntryBody entryBody(QWidget* form) {
    auto* body = new QWidget(form);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    row->addLayout(left, 1);
    return {body, left};
}

Tsp_sp01_frm* goodsFrame(const EntryBody& body) {
    Tsp_sp01_frm* frame = Tsp_sp01_frm::embed(body.widget);
    frame->parentWidget()->setProperty("embeddedFrame", true);
    return frame;
}

void followLookRows(QWidget* panel, const grid::DataGrid* rows) {
    const int row = rows ? rows->currentIndex().row() : -1;
    const int count = rows ? rows->rowCount() : 0;
    panel->findChild<QToolButton*>(u"SpeedButton57"_s)->setEnabled(row > 0);
    panel->findChild<QToolButton*>(u"SpeedButton58"_s)->setEnabled(row >= 0 && row < count - 1);
    panel->findChild<QToolButton*>(u"SpeedButton59"_s)->setEnabled(true);
}

QString formatOf(ColumnFormat f) {
    switch (f) {
    case ColumnFormat::Quantity: return ::gSpSz.slgs;
    case ColumnFormat::Price: return ::gSpSz.djgs;
    case ColumnFormat::Amount: return ::gSpSz.jegs;
    case ColumnFormat::General: return ::gSpSz.tygs;
    case ColumnFormat::Text:
    case ColumnFormat::Date:
    case ColumnFormat::DateTime: break;
    }
    return {};
}

bool isNumber(ColumnFormat f) {
    return f == ColumnFormat::Quantity || f == ColumnFormat::Price || f == ColumnFormat::Amount ||
           f == ColumnFormat::General;
}

dataset::DeclaredFields declaredFields(const std::vector<FormColumn>& columns) {
    dataset::DeclaredFields out;
    for (const FormColumn& c : columns) {
        if (isNumber(c.format))
            out.insert(c.field.toLower(), {.type = dataset::FieldType::Float, .displayFormat = formatOf(c.format)});
        else if (c.format != ColumnFormat::Text)
            out.insert(c.field.toLower(),
                       {.type = dataset::FieldType::Date, .dateOnly = c.format == ColumnFormat::Date});
    }
    return out;
}

void designColumns(grid::DataGrid* g, const std::vector<FormColumn>& columns) {
    QStringList designed;
    int position = 0;
    for (const FormColumn& c : columns) {
        if (g->columnOf(c.field) < 0) continue;
        designed << c.field.toLower();
        g->setColumnTitle(c.field, c.title);
        // A narrow designed width still shows the whole title and a whole date and time.
        g->setFieldWidth(c.field, std::max(c.width, grid::LeastColumnWidth(g, c.title, c.format == ColumnFormat::DateTime)));
        g->setFieldShown(c.field, true);
        g->moveField(c.field, position++);
        if (isNumber(c.format) && g->dataSet()) g->dataSet()->setDisplayFormat(c.field, formatOf(c.format));
    }
    // Goods custom columns (zd...) stay shown behind the designed ones.
    for (const QString& f : g->fields())
        if (!designed.contains(f.toLower()) && !f.startsWith(u"zd"_s, Qt::CaseInsensitive)) g->setFieldShown(f, false);
}

namespace {
// A grid routine that refused ends the step it belongs to with that step's text.
void require(bool done, const char* what) {
    if (!done) throw std::runtime_error(what);
}

// The number-format kind of a column, empty for one that shows no number.
QString formatKind(ColumnFormat f) {
    switch (f) {
        case ColumnFormat::Quantity: return u"sl"_s;
        case ColumnFormat::Price: return u"dj"_s;
        case ColumnFormat::Amount: return u"je"_s;
        case ColumnFormat::General: return u"common"_s;
        default: return {};
    }
}
}  // namespace

ui::FillStep numberFormatsStep(std::vector<LinesGridSetup> grids) {
    return {kFormatsNotSet, [grids = std::move(grids)] {
                const dataset::NumberFormats formats{::gSpSz.slgs, ::gSpSz.djgs, ::gSpSz.jegs, ::gSpSz.tygs};
                for (const LinesGridSetup& s : grids) {
                    dataset::DataSet* d = s.grid ? s.grid->dataSet() : nullptr;
                    require(d != nullptr, "lines grid without lines");
                    for (const FormColumn& c : s.columns) {
                        const QString kind = formatKind(c.format);
                        if (!kind.isEmpty() && s.grid->columnOf(c.field) >= 0)
                            require(dataset::SetNumberFormat(*d, kind, c.field, formats), "number format");
                    }
                }
            }};
}

ui::FillStep sortingStep(std::vector<LinesGridSetup> grids) {
    return {kSortingNotSet, [grids = std::move(grids)] {
                for (const LinesGridSetup& s : grids)
                    require(grid::SetupGridSorting(s.grid, {}, u"cli"_s, true), "title sorting");
            }};
}

ui::FillStep footersStep(std::vector<LinesGridSetup> grids) {
    return {kFootersNotSet, [grids = std::move(grids)] {
                for (const LinesGridSetup& s : grids) {
                    require(grid::SetupGridFooters(s.grid, u"记录数"_s, {}, {}, false), "line count");
                    if (!s.quantitySums.isEmpty())
                        require(grid::SetupGridFooters(s.grid, u"合计"_s, s.quantitySums, ::gSpSz.slgs, false),
                                "quantity sums");
                    if (!s.amountSums.isEmpty())
                        require(grid::SetupGridFooters(s.grid, u"合计"_s, s.amountSums, ::gSpSz.jegs, false),
                                "amount sums");
                }
            }};
}

void markRequired(QWidget* caption, bool required) {
    caption->setStyleSheet(required ? u"color: red"_s : u"color: blue"_s);
}

QString presentFields(grid::DataGrid* g, const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        if (g->columnOf(f) >= 0) out << f;
    return out.join(u',');
}

namespace {
// The goods columns that say which goods a line is: printed whole.
bool identifiesLine(const QString& field) {
    for (const char* f : {"spbh", "spmc", "spgg", "spdwmc"})
        if (field.compare(QLatin1StringView(f), Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

report::ReportColumn reportColumn(const std::vector<FormColumn>& columns, const QString& field, grid::DataGrid* g) {
    report::ReportColumn rc{.field = field, .title = g->columnTitle(field), .width = g->fieldWidth(field)};
    rc.identifies = identifiesLine(field);
    // A code or barcode is read as a whole: it prints on one line at the row's size.
    rc.oneLine = report::holdsCodes(field);
    for (const FormColumn& c : columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) != 0) continue;
        rc.format = formatOf(c.format);
        rc.numeric = isNumber(c.format);
        rc.sum = c.format == ColumnFormat::Quantity || c.format == ColumnFormat::Amount;
    }
    return rc;
}

void pickIntoList(QComboBox* box, const QString& table, const QString& column, const std::function<QString()>& pick) {
    const QString picked = pick();
    const QString text = picked.isNull() ? box->currentText() : picked;
    box->clear();
    box->addItems(namesOf(shell::businessDb(), table, column));
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

bool textInList(QComboBox* box, bool ignoreCase) {
    const QString text = box->currentText();
    if (text.isEmpty()) return true;
    const int at = box->findText(text, ignoreCase ? Qt::MatchFixedString : Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) return false;
    if (ignoreCase) box->setEditText(box->itemText(at));
    return true;
}

namespace {
constexpr int kCellButton = 18;
}  // namespace

QRect CellButtonDelegate::buttonRect(const QRect& cell) {
    const int w = qMin(kCellButton, cell.width() / 2);
    return {cell.right() - w + 1, cell.top(), w, cell.height()};
}

int CellButtonDelegate::widthFor(const QWidget* view, const QString& text) {
    constexpr int kMargins = 12;
    return view->fontMetrics().horizontalAdvance(text) + kMargins + kCellButton;
}

// The value is drawn beside the button, never under it: a value too long
// for what is left ends in "…".
void CellButtonDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem beside = option;
    beside.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(p, beside, index);
    QStyleOptionButton b;
    b.rect = buttonRect(option.rect);
    b.text = u"…"_s;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
}

bool CellButtonDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
        e->type() == QEvent::MouseButtonDblClick) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (buttonRect(option.rect).contains(m->position().toPoint())) {
            if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) m_pressed(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, option, index);
}

report::DefaultTemplateSpec documentReportSpec(const QString& caption, const std::vector<FormColumn>& headerColumns,
                                               const QStringList& headerFields,
                                               const std::vector<FormColumn>& lineColumns, grid::DataGrid* lines) {
    report::DefaultTemplateSpec spec{.caption = caption, .document = true};
    for (const QString& f : lines->visibleFields()) spec.columns.push_back(reportColumn(lineColumns, f, lines));
    for (const FormColumn& c : headerColumns)
        if (headerFields.contains(c.field))
            spec.headerFields.push_back({c.field, c.title, isNumber(c.format) ? formatOf(c.format) : QString()});
    return spec;
}

DocumentLines::DocumentLines(std::vector<PrintedLineSet> sets) : m_printed(std::move(sets)) {
    int object = 60;
    for (const PrintedLineSet& set : m_printed) {
        m_sets.push_back(std::make_unique<grid::GridRows>(set.grid, grid::GridRows::Columns::All));
        auto& totals = m_totals.emplace_back();
        for (const QString& field : set.totals) totals.emplace_back(field, u"YMemo%1"_s.arg(object++));
    }
    if (m_printed.size() < 2) return;
    m_stacked = std::make_unique<report::StackedRows>(lineSetField());
    for (size_t i = 0; i < m_sets.size(); ++i) m_stacked->add(m_printed[i].caption, m_sets[i].get());
}

DocumentLines::~DocumentLines() = default;

QString DocumentLines::lineSetField() { return u"mxlx"_s; }

const report::RowSource& DocumentLines::rows() const {
    if (m_stacked) return *m_stacked;
    static const report::TableRows none;
    if (m_sets.empty()) return none;
    return *m_sets.front();
}

void DocumentLines::describe(report::DefaultTemplateSpec& spec) const {
    if (m_printed.size() < 2) return;
    for (size_t i = 1; i < m_printed.size(); ++i)
        for (const QString& f : m_printed[i].grid->visibleFields()) {
            const bool known = std::any_of(spec.columns.begin(), spec.columns.end(), [&](const report::ReportColumn& c) {
                return c.field.compare(f, Qt::CaseInsensitive) == 0;
            });
            if (!known) spec.columns.push_back(reportColumn(m_printed[i].columns, f, m_printed[i].grid));
        }
    spec.lineSetField = lineSetField();
    for (size_t i = 0; i < m_printed.size(); ++i)
        spec.lineSets.push_back({.caption = m_printed[i].caption, .totals = m_totals[i]});
}

void DocumentLines::addTotals(QHash<QString, QString>& memos) const {
    if (m_printed.size() < 2) return;
    for (size_t i = 0; i < m_printed.size(); ++i)
        for (const auto& [field, object] : m_totals[i]) memos.insert(object, m_printed[i].grid->footerText(field, 1));
}

report::Variables headerVariables(const std::vector<FormColumn>& columns, const QVariantMap& header) {
    report::Variables vars;
    for (const FormColumn& c : columns) {
        QVariant v = header.value(c.field);
        if (c.format == ColumnFormat::Date && !v.isNull()) v = db::toDateTime(v).date();
        else if (c.format == ColumnFormat::DateTime && !v.isNull()) v = db::toDateTime(v);
        vars.insert(c.field, v);
    }
    return vars;
}

}  // namespace ld::family::forms
