#include "money/money_forms.h"
#include "money/money_reports.h"

#include <QMenu>

#include "family/formsupport.h"
#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/messages.h"
#include "money/money_formsupport.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;


QPointer<Tsp_fkdgl_frm> sp_fkdgl_frm;
QPointer<Tsp_skdgl_frm> sp_skdgl_frm;
QPointer<Tsp_fkdmx_frm> sp_fkdmx_frm;
QPointer<Tsp_skdmx_frm> sp_skdmx_frm;
QPointer<Tsp_fkdhz_frm> sp_fkdhz_frm;
QPointer<Tsp_skdhz_frm> sp_skdhz_frm;

namespace ld::money {

MoneyList::MoneyList(const QString& listForm, const QString& caption, const QString& noun, const QString& helpChapter,
                     const QString& rightsStem, QWidget* parent)
    : shell::MdiChild(parent), m_listForm(listForm), m_caption(caption), m_noun(noun), m_helpChapter(helpChapter),
      m_rightsStem(rightsStem) {
    setObjectName(listForm);
    setWindowTitle(caption);
    m_window = new family::ListWindow(this, kFault);
    family::ListGrids* g = m_window->addGrids(u"DBGridEh1"_s, {u"DBGridEh2"_s}, false, u"Panel2"_s);
    g->setLayoutFailure(family::forms::kColumnsNotLoaded);
    // With one currency the currency column is hidden; the first two columns
    // stay frozen only while more than three are shown.
    g->setRules([](grid::DataGrid* grid) {
        if (grid->columnOf(u"bbmc"_s) < 0 || ::gSpSz.bbmc == 1) return;
        grid->setFieldShown(u"bbmc"_s, false);
        grid->setFrozenColumns(grid->visibleColumnCount() > 3 ? 2 : 0);
    });
}

MoneyList::~MoneyList() = default;

QString MoneyList::right(const char* button) const { return m_rightsStem + QString::fromLatin1(button) + u"z"_s; }

void MoneyList::finishBar(const MenuRights& r) {
    m_window->printMenu(m_noun, right(r.print), right(r.design), this, &MoneyList::N60Click, &MoneyList::N61Click,
                        m_listForm, m_caption);
    QMenu* exports = m_window->exportMenu(m_noun, right(r.exports));
    m_window->exportLinesItem(exports, "N63", m_noun + u"明细信息"_s, right(r.exports), 0, false);
    m_window->command("SpeedButton12", u"设置&H"_s, right(r.settings), this, &MoneyList::SpeedButton12Click);
    m_window->columnsMenu(right(r.columns), m_caption);
    m_window->helpAndExit(m_helpChapter.split(u'\\', Qt::SkipEmptyParts), m_caption);
    m_window->doubleClickRuns(headerGrid(), u"SpeedButton82"_s);
}

family::ListGrids* MoneyList::grids() const { return m_window->grids(); }
grid::DataGrid* MoneyList::headerGrid() const { return grids()->headers(); }
grid::DataGrid* MoneyList::lineGrid() const { return grids()->lines(); }
QString MoneyList::currentNumber() const { return grids()->currentNumber(); }
QString MoneyList::currentText(const QString& field) const { return grids()->currentText(field); }
bool MoneyList::locate(const QString& djbh) { return grids()->locate(djbh); }

void MoneyList::N60Click() {
    if (!m_window->commands()->enter(u"N60"_s)) return;
    printCurrent(currentNumber(), this);
}

bool MoneyList::mayPrint() const { return m_window->commands()->allowed(u"N60"_s); }

// A save from the entry form may have changed the lines of the very
// document the list stands on: they are read again for the print.
void MoneyList::printCurrent(const QString&, QWidget* parent) {
    grids()->loadLines(true);
    m_preview = printListDocument(parent, printSpec());
}

void MoneyList::N61Click() {
    if (!m_window->commands()->enter(u"N61"_s)) return;
    grids()->loadLines();
    designListDocument(this, printSpec(), m_designRows);
}

namespace {
QString recentSql(const MoneyKind& k, bool all) {
    return u"SELECT * FROM "_s + k.side->headerTable + u" ORDER BY id DESC"_s + (all ? QString() : u" LIMIT 100"_s);
}
}  // namespace

MoneyListForm::MoneyListForm(const MoneyKind& kind, QWidget* parent) : MoneyList(kind, parent), m_kind(kind) {
    family::ListWindow* w = window();
    const struct {
        const char* name;
        const char* text;
        void (MoneyListForm::*handler)();
        const char* right;
    } buttons[] = {{"SpeedButton66", "最近&U", &MoneyListForm::SpeedButton66Click, "k4"},
                   {"SpeedButton1", "全部&A", &MoneyListForm::SpeedButton1Click, "k4"},
                   {"SpeedButton2", "添加&N", &MoneyListForm::SpeedButton2Click, "k1"},
                   {"SpeedButton3", "修改&E", &MoneyListForm::SpeedButton3Click, "k2"},
                   {"SpeedButton4", "删除&D", &MoneyListForm::SpeedButton4Click, "k3"},
                   {"SpeedButton5", "查询&F", &MoneyListForm::SpeedButton5Click, "k4"},
                   {"SpeedButton82", "查看&V", &MoneyListForm::SpeedButton82Click, "k4"},
                   {"SpeedButton60", "审核&W", &MoneyListForm::SpeedButton60Click, "k5"},
                   {"SpeedButton7", "反审&X", &MoneyListForm::SpeedButton7Click, "k6"},
                   {"SpeedButton8", "作废&R", &MoneyListForm::SpeedButton8Click, "k7"}};
    for (const auto& b : buttons) w->command(b.name, QString::fromUtf8(b.text), kind.right(b.right), this, b.handler);
    finishBar({.print = "k8", .design = "k9", .exports = "l1", .settings = "l2", .columns = "l3"});
    family::ListGrids* g = grids();
    g->designHeaders(
        {.columns = kind.headerColumns, .layoutKey = kind.listForm, .amountSums = {u"ze"_s}, .stateColours = true});
    g->designLines(0, {.columns = kind.lineColumns, .layoutKey = kind.listForm + u"mx"_s, .amountSums = kind.document.lineRules.amountSums},
                   [&kind](const QString&) {
                       return u"SELECT * FROM "_s + kind.side->lineTable + u" WHERE djbh = ? ORDER BY id"_s;
                   });
    window()->open([&] { g->show(recentSql(kind, false)); });
}

bool MoneyListForm::showDocument(const QString& djbh) {
    if (locate(djbh)) return true;
    reload(djbh);
    return locate(djbh);
}

void MoneyListForm::reload(const QString& djbh) { grids()->reload(djbh.isEmpty() ? currentNumber() : djbh); }

bool MoneyListForm::showSearch(const family::reports::ReportSearch& search) {
    const family::reports::Condition c = family::reports::criteriaCondition(listSearch(m_kind).criteria, search);
    if (!c.ok()) {
        ui::information(this, c.message);
        return false;
    }
    return ui::guarded(this, u"查询过程中出现错误!"_s, [&] {
        grids()->show(u"SELECT * FROM "_s + m_kind.side->headerTable + (c.sql.isEmpty() ? QString() : u" WHERE "_s + c.sql) +
                          u" ORDER BY id DESC"_s,
                      c.values, currentNumber());
    });
}

void MoneyListForm::SpeedButton5Click() {
    if (!window()->commands()->enter(u"SpeedButton5"_s)) return;
    window()->search([this] {
        return new family::reports::ReportSearchDialog(this, listSearch(m_kind),
                                                       [this](const family::reports::ReportSearch& s) { return showSearch(s); });
    });
}

void MoneyListForm::SpeedButton12Click() {
    if (!window()->commands()->enter(u"SpeedButton12"_s)) return;
    family::DocumentSettingsForm form(m_kind.document, this);
    form.exec();
}

void MoneyListForm::SpeedButton66Click() {
    if (window()->commands()->enter(u"SpeedButton66"_s)) grids()->show(recentSql(m_kind, false), {}, currentNumber());
}

void MoneyListForm::SpeedButton1Click() {
    if (window()->commands()->enter(u"SpeedButton1"_s)) grids()->show(recentSql(m_kind, true), {}, currentNumber());
}

bool MoneyListForm::listAlone(const QString& djbh) {
    grids()->show(u"SELECT * FROM "_s + m_kind.side->headerTable + u" WHERE djbh = ?"_s, {djbh}, djbh);
    return locate(djbh);
}

ListPrint MoneyListForm::printSpec() const {
    return {.key = m_kind.listForm,
            .caption = m_kind.listCaption,
            .title = m_kind.noun,
            .headerColumns = m_kind.headerColumns,
            .lineColumns = m_kind.lineColumns,
            .headers = headerGrid(),
            .lines = lineGrid()};
}

report::ReportTemplate MoneyListForm::printTemplate() const { return listPrintTemplate(printSpec()); }

family::DocumentEntryForm* MoneyListForm::createEntry(const QString& mode) {
    ::gEntryMode = mode;
    family::DocumentEntryForm* f = newMoneyEntryForm(m_kind, nullptr, this);
    f->Mode = mode;
    f->HeaderQuery = this;
    return f;
}

bool MoneyListForm::auditNumber(const QString& djbh, QWidget*) {
    if (!locate(djbh)) return false;
    SpeedButton60Click();
    return true;
}

void MoneyListForm::openEntry(const QString& mode) {
    family::DocumentEntryForm* f = createEntry(mode);
    f->exec();
    delete f;
}

void MoneyListForm::SpeedButton2Click() {
    if (!window()->commands()->enter(u"SpeedButton2"_s)) return;
    openEntry(u"add"_s);
}

void MoneyListForm::SpeedButton3Click() {
    if (!window()->commands()->enter(u"SpeedButton3"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要修改的数据!"_s);
    auto q = shell::businessDb().exec(u"SELECT sfsh, djlx FROM "_s + m_kind.side->headerTable + u" WHERE djbh = ?"_s, {djbh});
    if (!q.next()) return ui::information(this, u"没有要修改的数据!"_s);
    if (q.text(u"sfsh"_s) == u"Y"_s) return ui::information(this, u"审核过的单据不能修改!"_s);
    if (q.text(u"djlx"_s) == u"自动生成"_s &&
        !ui::question(this, u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s))
        return;
    openEntry(u"update"_s);
}

void MoneyListForm::SpeedButton4Click() {
    if (!window()->commands()->enter(u"SpeedButton4"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (currentText(u"sfsh"_s) == u"Y"_s) return ui::information(this, u"审核过的单据不能删除!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    const Outcome o = deleteMoneyDocument(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) ui::information(this, o.message);
    reload();
}

void MoneyListForm::SpeedButton82Click() {
    if (!window()->commands()->enter(u"SpeedButton82"_s)) return;
    if (currentNumber().isEmpty()) return ui::information(this, u"没有要查看的数据!"_s);
    openEntry(u"look"_s);
}

// What tells audit, un-audit and void apart in the list: the refusals of the
// row's state, the question's words and the operation.
struct ListStep {
    const char* empty;
    QString (*refusal)(const QString& sfsh, const QString& sfzf);
    const char* verb;
    const char* change;  // what happens to the settled documents' paid amount
    const char* tail;    // what the document may do afterwards
    Outcome (*run)(db::Connection&, const MoneyKind&, const QString&, const Operator&, int);
};

namespace {

const ListStep kAudit{"没有要审核的数据!",
                      [](const QString& sfsh, const QString&) {
                          return sfsh == u"Y"_s ? u"此单据已经审核过了,不能再审核了!"_s : QString();
                      },
                      "审核", "增加", "单据将不能修改与删除", &auditMoneyDocument};
const ListStep kUnaudit{"没有要反审的数据!",
                        [](const QString& sfsh, const QString& sfzf) {
                            if (sfsh != u"Y"_s) return u"此单据还没有审核,不能进行反审操作!"_s;
                            return sfzf == u"Y"_s ? u"此单据已经作废,不能进行反审操作!"_s : QString();
                        },
                        "反审", "减少", "单据将可以修改与删除", &unauditMoneyDocument};
const ListStep kVoid{"没有要作废的数据!",
                     [](const QString& sfsh, const QString& sfzf) {
                         if (sfsh != u"Y"_s) return u"此单据还没有审核,不能作废,如不需要请直接删除!"_s;
                         return sfzf == u"Y"_s ? u"此单据已经作废过了,不能再作废了!"_s : QString();
                     },
                     "作废", "减少", "单据将不能反审与删除", &voidMoneyDocument};

}  // namespace

void MoneyListForm::runStep(const ListStep& step) {
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, QString::fromUtf8(step.empty));
    const QString refusal = step.refusal(currentText(u"sfsh"_s), currentText(u"sfzf"_s));
    if (!refusal.isEmpty()) return ui::information(this, refusal);
    const QString verb = QString::fromUtf8(step.verb);
    if (!ui::guarded(this, u"查询明细信息时出现错误!"_s, [this] { grids()->loadLines(); })) return;
    const QString settled = lineGrid()->rowCount() > 0 ? m_kind.settledNoun() + u"的"_s + m_kind.paidTitle + u"将会相应的"_s +
                                             QString::fromUtf8(step.change) + u","_s
                                       : QString();
    if (!ui::question(this, verb + u"过后,"_s + settled + QString::fromUtf8(step.tail) + u",真的要"_s + verb + u"吗?"_s))
        return;
    const Outcome o = step.run(shell::businessDb(), m_kind, djbh, currentOperator(), decimals());
    if (!o.ok()) ui::information(this, o.message);
    reload(djbh);
}

void MoneyListForm::SpeedButton60Click() {
    if (!window()->commands()->enter(u"SpeedButton60"_s)) return;
    runStep(kAudit);
}
void MoneyListForm::SpeedButton7Click() {
    if (!window()->commands()->enter(u"SpeedButton7"_s)) return;
    runStep(kUnaudit);
}
void MoneyListForm::SpeedButton8Click() {
    if (!window()->commands()->enter(u"SpeedButton8"_s)) return;
    runStep(kVoid);
}



void registerMoneyActions() {
    registerMoneyTables();
    shell::registerAction(paymentKind().action, [] { shell::openSingle(::sp_fkdgl_frm); });
    shell::registerAction(receiptKind().action, [] { shell::openSingle(::sp_skdgl_frm); });
    shell::registerAction(detailReport(paymentKind()).action, [] { shell::openSingle(::sp_fkdmx_frm); });
    shell::registerAction(detailReport(receiptKind()).action, [] { shell::openSingle(::sp_skdmx_frm); });
    shell::registerAction(summaryReport(paymentKind()).action, [] { shell::openSingle(::sp_fkdhz_frm); });
    shell::registerAction(summaryReport(receiptKind()).action, [] { shell::openSingle(::sp_skdhz_frm); });
}


}  // namespace ld::money


Tsp_fkdgl_frm::Tsp_fkdgl_frm(QWidget* parent) : MoneyListForm(ld::money::paymentKind(), parent) {}
Tsp_skdgl_frm::Tsp_skdgl_frm(QWidget* parent) : MoneyListForm(ld::money::receiptKind(), parent) {}
Tsp_fkdmx_frm::Tsp_fkdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::paymentKind()), parent) {}
Tsp_skdmx_frm::Tsp_skdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::receiptKind()), parent) {}
Tsp_fkdhz_frm::Tsp_fkdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::paymentKind()), parent) {}
Tsp_skdhz_frm::Tsp_skdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::receiptKind()), parent) {}
