#include "family/reports/reportform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/rowsource.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kSearchFault = u"查询过程中出现错误!"_s;

QString formatOf(Format f) {
    switch (f) {
    case Format::Quantity: return ::gSpSz.slgs;
    case Format::Price: return ::gSpSz.djgs;
    case Format::Amount: return ::gSpSz.jegs;
    case Format::General: return ::gSpSz.tygs;
    default: return {};
    }
}

// The rows a grid shows, for printing.
class GridRows : public report::RowSource {
public:
    explicit GridRows(grid::DataGrid* g) : m_grid(g) {}
    QStringList fieldNames() const override { return m_grid->fields(); }
    int rowCount() const override { return m_grid->dataSet() ? m_grid->dataSet()->rowCount() : 0; }
    QVariant value(int row, int field) const override { return m_grid->dataSet()->value(row, field); }

private:
    grid::DataGrid* m_grid;
};

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

// The controls a criterion gets in the search dialog, by its key.
struct Control {
    const char* key;
    const char* name;
    const char* label;
};
constexpr Control kControls[] = {
    {"spbh", "Edit50", "商品编号"},      {"spmc", "Edit51", "商品名称%"},      {"spflbh", "Edit54", "分类编号"},
    {"spdwmc", "ComboBox50", "单位"},    {"spgg", "Edit1", "商品规格%"},       {"sptxm", "Edit52", "条码%"},
    {"djbh", "Edit61", "单据编号"},      {"bbmc", "ComboBox93", "交易币别"},   {"wldwbh", "Edit55", "供应商编号"},
    {"wldwmc", "Edit56", "供应商名称%"}, {"jbrbh", "Edit57", "经办人编号"},    {"jbrxm", "Edit58", "经办人姓名"},
    {"yddh", "Edit33", "源单单号%"},     {"jzfs", "ComboBox92", "结帐方式"},   {"ckmc", "ComboBox120", "入库仓库"},
    {"wldwdh", "Edit77", "供应商单号%"}, {"sfsh", "ComboBox51", "审核"},       {"sfzf", "ComboBox52", "作废"},
    {"kdrq_from", "DateTimePicker1", "进货日期"}, {"kdrq_to", "DateTimePicker2", "到"},
    {"fkqx_from", "DateTimePicker3", "付款期限"}, {"fkqx_to", "DateTimePicker4", "到"},
};

const Control* controlOf(const QString& key) {
    for (const Control& c : kControls)
        if (key == QLatin1String(c.key)) return &c;
    return nullptr;
}

}  // namespace

ReportSearchDialog::ReportSearchDialog(ReportForm* report, const ReportKind& kind)
    : QDialog(report), m_report(report), m_kind(kind) {
    setObjectName(kind.formName.chopped(4) + u"find_frm"_s);
    setWindowTitle(u"查询"_s);
    auto* grid = new QGridLayout;
    int cell = 0;
    for (const Criterion& c : kind.criteria) {
        const Control* ctl = controlOf(c.key);
        const QString name = ctl ? QString::fromLatin1(ctl->name) : c.key;
        const QString label = !c.label.isEmpty() ? c.label : ctl ? QString::fromUtf8(ctl->label) : c.key;
        QWidget* w = nullptr;
        if (c.match == Match::DateFrom || c.match == Match::DateTo) {
            auto* box = new QWidget(this);
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            auto* tick = new QCheckBox(box);
            auto* date = new QDateEdit(box);
            date->setObjectName(name);
            date->setCalendarPopup(true);
            date->setDisplayFormat(u"yyyy年MM月dd日"_s);
            tick->setObjectName(name + u"Tick"_s);
            h->addWidget(tick);
            h->addWidget(date);
            m_dates.insert(c.key, date);
            m_ticks.insert(c.key, tick);
            w = box;
        } else if (name.startsWith(u"ComboBox"_s)) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(name);
            combo->setEditable(true);
            if (c.key == u"sfsh"_s || c.key == u"sfzf"_s) {
                combo->addItems({u"Y"_s, u"N"_s});
                combo->setCurrentText(c.key == u"sfsh"_s ? u"Y"_s : u"N"_s);
            }
            m_combos.insert(c.key, combo);
            w = combo;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(name);
            connect(edit, &QLineEdit::returnPressed, this, &ReportSearchDialog::SpeedButton1Click);
            m_edits.insert(c.key, edit);
            w = edit;
        }
        grid->addWidget(new QLabel(label, this), cell / 4 * 2, cell % 4);
        grid->addWidget(w, cell / 4 * 2 + 1, cell % 4);
        ++cell;
    }
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"SpeedButton1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"SpeedButton2"_s);
    connect(ok, &QPushButton::clicked, this, &ReportSearchDialog::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(buttons);
}

void ReportSearchDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_firstShow) return;
    m_firstShow = false;
    // The day report starts at today; the others at the current month.
    const QDate today = QDate::currentDate();
    const bool day = m_kind.excludeVoid && m_kind.formName.contains(u"rbb"_s);
    for (auto it = m_dates.begin(); it != m_dates.end(); ++it) {
        const bool from = it.key().endsWith(u"_from"_s);
        it.value()->setDate(day ? today : from ? firstOfMonth(today) : lastOfMonth(today));
        m_ticks.value(it.key())->setChecked(it.key().startsWith(u"kdrq"_s));
    }
}

ReportSearch ReportSearchDialog::search() const {
    ReportSearch s;
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) s.texts.insert(it.key(), it.value()->text());
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it) s.texts.insert(it.key(), it.value()->currentText());
    for (auto it = m_dates.begin(); it != m_dates.end(); ++it)
        if (m_ticks.value(it.key())->isChecked()) s.dates.insert(it.key(), it.value()->date());
    return s;
}

void ReportSearchDialog::SpeedButton1Click() { m_report->runSearch(search()); }

ReportForm::ReportForm(const ReportKind& kind, QWidget* parent) : shell::MdiChild(parent), m_kind(kind) {
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    m_find = toolButton(bar, "SpeedButton1", u"查询&F"_s);
    m_print = toolButton(bar, "SpeedButton2", u"打印&P"_s);
    m_export = toolButton(bar, "SpeedButton78", u"导出&C"_s);
    m_columns = toolButton(bar, "SpeedButton_wgl", u"网格列&T"_s);
    auto* help = toolButton(bar, "SpeedButton_help", u"帮助&K"_s);
    auto* quit = toolButton(bar, "SpeedButton5", u"退出&Q"_s);
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    m_n60 = m_printMenu->addAction(kind.caption + u"打印"_s);
    m_n60->setObjectName(u"N60"_s);
    m_printMenu->addSeparator();
    m_n61 = m_printMenu->addAction(kind.caption + u"设计"_s);
    m_n61->setObjectName(u"N61"_s);
    m_n611 = m_printMenu->addAction(kind.caption + u"设计(恢复初始报表)"_s);
    m_n611->setObjectName(u"N611"_s);
    m_print->setMenu(m_printMenu);
    m_print->setPopupMode(QToolButton::InstantPopup);

    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bar);
    v->addWidget(m_grid);

    connect(m_find, &QToolButton::clicked, this, &ReportForm::SpeedButton1Click);
    connect(m_export, &QToolButton::clicked, this, &ReportForm::SpeedButton78Click);
    connect(m_columns, &QToolButton::clicked, this, &ReportForm::SpeedButton_wglClick);
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
    connect(help, &QToolButton::clicked, this,
            [this] { shell::showHelp(this, m_kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), m_kind.caption); });
    connect(m_n60, &QAction::triggered, this, &ReportForm::N60Click);
    connect(m_n61, &QAction::triggered, this, &ReportForm::N61Click);
    connect(m_n611, &QAction::triggered, this, &ReportForm::N611Click);

    applyRights();
    ui::guarded(this, kFault, [this] { setupGrid(); });
}

void ReportForm::applyRights() {
    if (::gSpUser.czybh == u"00000"_s) return;
    const bool k2 = shell::operatorHasRight(m_kind.right(2));
    const bool k3 = shell::operatorHasRight(m_kind.right(3));
    m_find->setVisible(shell::operatorHasRight(m_kind.right(1)));
    m_print->setVisible(k2 || k3);
    m_n60->setVisible(k2);
    m_n61->setVisible(k3);
    m_n611->setVisible(k3);
    m_export->setVisible(shell::operatorHasRight(m_kind.right(4)) || shell::operatorHasRight(m_kind.right(5)));
    m_columns->setVisible(shell::operatorHasRight(m_kind.right(6)));
}

QStringList ReportForm::customCodes() const {
    QStringList out;
    for (const auto& c : shell::customColumns())
        if (c.zdjzbxs != u"Y"_s && isCustomColumnCode(c.zdbh)) out << c.zdbh;
    return out;
}

void ReportForm::setupGrid() {
    db::Connection& c = shell::businessDb();
    const Statement s = emptyReportStatement(m_kind, customCodes());
    m_grid->setQuery(c, s.sql, s.values);
    const bool oneCurrency = ::gSpSz.bbmc != 1;
    for (const QString& f : m_grid->fields()) m_grid->setFieldShown(f, m_kind.column(f) != nullptr);
    int position = 0;
    for (const ReportColumn& col : m_kind.columns) {
        QString title = col.title;
        if (oneCurrency && title.startsWith(u"本位币"_s)) title = title.mid(3);
        m_grid->setColumnTitle(col.field, title);
        m_grid->setFieldWidth(col.field, col.width);
        m_grid->moveField(col.field, position++);
    }
    for (const auto& cc : shell::customColumns()) {
        if (cc.zdjzbxs == u"Y"_s || !isCustomColumnCode(cc.zdbh)) continue;
        m_grid->setFieldShown(cc.zdbh, true);
        m_grid->setColumnTitle(cc.zdbh, cc.zdmc);
    }
    if (oneCurrency && m_kind.column(u"bbmc"_s)) m_grid->setFieldShown(u"bbmc"_s, false);
    grid::ApplyGridLayout(c, m_kind.formName, m_grid, false);
    m_grid->setFrozenColumns(m_grid->visibleColumnCount() > 3 ? 2 : 0);
    grid::SetupGridSorting(m_grid, QString(), u"ado"_s, true);
    grid::SetupGridFooters(m_grid, u"记录数"_s, QString(), QString(), false);
    for (Format f : {Format::Quantity, Format::Amount}) {
        QStringList fields;
        for (const ReportColumn& col : m_kind.columns)
            if (col.footer == Footer::Sum && col.format == f) fields << col.field;
        if (!fields.isEmpty()) grid::SetupGridFooters(m_grid, u"合计"_s, fields.join(u','), formatOf(f), false);
    }
    if (m_kind.column(u"sfsh"_s)) {
        m_grid->addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
        m_grid->addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    }
    refreshDocumentFooters();
}

// Header amounts are summed once per document, whatever the grid's own sums do.
void ReportForm::refreshDocumentFooters() {
    if (!m_grid->dataSet()) return;
    ReportRows rows;
    const dataset::DataSet& d = *m_grid->dataSet();
    rows.fields = d.fieldNames();
    for (int r = 0; r < d.rowCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < rows.fields.size(); ++f) row << d.value(r, f);
        rows.rows.push_back(row);
    }
    const auto totals = footerTotals(m_kind, rows);
    for (const ReportColumn& col : m_kind.columns) {
        if (col.footer != Footer::SumOncePerDocument) continue;
        m_grid->setFooter(col.field, 0, grid::Footer{.kind = grid::FooterKind::Text, .text = u"合计"_s});
        m_grid->setFooter(col.field, 1,
                          grid::Footer{.kind = grid::FooterKind::Text,
                                       .text = QString::number(totals.value(col.field), 'f', 2)});
    }
}

bool ReportForm::runSearch(const ReportSearch& search) {
    ReportSearch s = search;
    s.custom.clear();
    const Statement st = reportStatement(m_kind, s, customCodes());
    if (!st.ok()) {
        ui::information(this, st.message);
        return false;
    }
    return ui::guarded(this, kSearchFault, [&] {
        m_grid->setQuery(shell::businessDb(), st.sql, st.values);
        refreshDocumentFooters();
    });
}

void ReportForm::SpeedButton1Click() {
    if (!m_dialog) m_dialog = new ReportSearchDialog(this, m_kind);
    m_dialog->exec();
}

namespace {
report::ReportContext contextOf(const ReportKind& k) {
    return {.conn = &shell::businessDb(), .key = k.formName, .caption = k.caption, .czybh = ::gSpUser.czybh,
            .czyxm = ::gSpUser.czyxm, .gsmc = ::gSpGsxx.gsmc, .lxdh = ::gSpGsxx.lxdh,
            .gscz = ::gSpGsxx.gscz};
}
report::ReportTemplate fallbackOf(const ReportKind& k, grid::DataGrid* g) {
    report::DefaultTemplateSpec spec{.caption = k.caption};
    for (const QString& f : g->visibleFields()) {
        const ReportColumn* c = k.column(f);
        spec.columns.push_back({.field = f, .title = g->columnTitle(f), .width = g->fieldWidth(f),
                                .format = c ? formatOf(c->format) : QString(),
                                .sum = c && c->footer != Footer::None,
                                .numeric = c && c->format != Format::Text && c->format != Format::DateTime});
    }
    return report::buildDefaultTemplate(spec);
}
}  // namespace

void ReportForm::N60Click() {
    ui::guarded(this, kFault, [this] {
        GridRows rows(m_grid);
        report::printReport(this, contextOf(m_kind), fallbackOf(m_kind, m_grid), rows, {},
                            {{u"YMemo18"_s, ::gSpUser.czyxm}});
    });
}

void ReportForm::N61Click() {
    ui::guarded(this, kFault, [this] {
        ::gReportKey = m_kind.formName;
        ::gReportCaption = m_kind.caption;
        report::designReport(this, contextOf(m_kind), fallbackOf(m_kind, m_grid));
        ::gReportKey.clear();
        ::gReportCaption.clear();
    });
}

void ReportForm::N611Click() {
    ui::guarded(this, kFault, [this] { report::restoreReport(this, contextOf(m_kind)); });
}

void ReportForm::SpeedButton78Click() {
    grid::SaveDialog dialog;
    ui::guarded(this, u"数据导出时发生错误!"_s, [&] { grid::ExportGrid(u"N"_s, m_kind.exportName, &dialog, m_grid); });
}

void ReportForm::SpeedButton_wglClick() {
    Tsp_xslsz_frm dlg(this);
    dlg.Grid = m_grid;
    dlg.LayoutKey = m_kind.formName;
    dlg.LayoutCaption = m_kind.caption;
    dlg.Conn = &shell::businessDb();
    dlg.exec();
    if (::gSpSz.bbmc != 1 && m_kind.column(u"bbmc"_s)) m_grid->setFieldShown(u"bbmc"_s, false);
}

}  // namespace ld::family::reports
