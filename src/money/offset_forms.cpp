#include "money/offset_forms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/documentkind.h"
#include "family/formsupport.h"
#include "family/reports/reportform.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "money/money_forms.h"
#include "money/money_formsupport.h"
#include "money/offset_reports.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_yfcyfgl_frm> sp_yfcyfgl_frm;
QPointer<Tsp_yscysgl_frm> sp_yscysgl_frm;
QPointer<Tsp_yfcyfmx_frm> sp_yfcyfmx_frm;
QPointer<Tsp_yfcyfhz_frm> sp_yfcyfhz_frm;
QPointer<Tsp_yscysmx_frm> sp_yscysmx_frm;
QPointer<Tsp_yscyshz_frm> sp_yscyshz_frm;

namespace ld::money {

using family::ColumnFormat;
using family::FormColumn;

// The advances of an offset list: the offset state after the advance's
// total, the partner's and contact's details, the stamps and where the
// advance came from. The dataset also carries the codes behind the names
// (`jbrbh`, `lxr_bh`, `czybh`, `shrbh`, `zfrbh`, `ckrbh`), never shown.
std::vector<FormColumn> advanceColumns(const OffsetKind& k) {
    const MoneyKind& m = *k.money;
    std::vector<FormColumn> columns{{u"djbh"_s, u"单据编号"_s, 88},
                                    {u"kdrq"_s, m.verb + u"日期"_s, 70, ColumnFormat::Date},
                                    {u"wldwbh"_s, u"往来单位编号"_s, 85},
                                    {u"wldwmc"_s, u"往来单位名称"_s, 120},
                                    {u"lx"_s, m.verb + u"类型"_s, 60},
                                    {u"bbmc"_s, u"交易币别"_s, 80},
                                    {u"ze"_s, k.advanceType() + u"总额"_s, 70, ColumnFormat::Amount},
                                    {u"ycje"_s, u"已冲金额"_s, 70, ColumnFormat::Amount},
                                    {u"sfone"_s, u"已完成"_s, 40},
                                    {u"ckrxm"_s, u"冲款员"_s, 50},
                                    {u"ckrq"_s, u"冲款日期"_s, 110, ColumnFormat::DateTime}};
    for (FormColumn& c : documentColumns(m.orderNoun)) columns.push_back(std::move(c));
    return columns;
}

// The offset lines: the settled document's figures when the line was filled,
// the amount offset and what stays open.
std::vector<FormColumn> offsetLineColumns(const OffsetKind& k) {
    const MoneyKind& m = *k.money;
    return {{u"dh"_s, m.settledNoun(), 88},
            {u"rq"_s, m.dateTitle, 70, ColumnFormat::Date},
            {u"ze"_s, m.totalTitle, 80, ColumnFormat::Amount},
            {u"yje"_s, m.paidTitle, 80, ColumnFormat::Amount},
            {u"wje"_s, m.openTitle, 80, ColumnFormat::Amount},
            {u"bckje"_s, u"本次冲款金额"_s, 80, ColumnFormat::Amount},
            {u"hsje"_s, u"还剩金额"_s, 80, ColumnFormat::Amount},
            {u"bz"_s, u"备注"_s, 150}};
}

OffsetListForm::OffsetListForm(const OffsetKind& kind, QWidget* parent)
    : MoneyList(kind, parent), m_kind(kind), m_advanceColumns(advanceColumns(kind)), m_lineColumns(offsetLineColumns(kind)) {
    family::ListWindow* w = window();
    const struct {
        const char* name;
        const char* text;
        void (OffsetListForm::*handler)();
        const char* right;
    } buttons[] = {{"SpeedButton66", "最近&U", &OffsetListForm::SpeedButton66Click, "k4"},
                   {"SpeedButton1", "全部&A", &OffsetListForm::SpeedButton1Click, "k4"},
                   {"SpeedButton10", "未完成&R", &OffsetListForm::SpeedButton10Click, "k4"},
                   {"SpeedButton3", "冲款&E", &OffsetListForm::SpeedButton3Click, "k1"},
                   {"SpeedButton33", "完成&B", &OffsetListForm::SpeedButton33Click, "k2"},
                   {"SpeedButton4", "删除&D", &OffsetListForm::SpeedButton4Click, "k3"},
                   {"SpeedButton5", "查询&F", &OffsetListForm::SpeedButton5Click, "k4"},
                   {"SpeedButton82", "查看&V", &OffsetListForm::SpeedButton82Click, "k4"}};
    for (const auto& b : buttons) w->command(b.name, QString::fromUtf8(b.text), kind.right(b.right), this, b.handler);
    finishBar({.print = "k5", .design = "k6", .exports = "k7", .settings = "k8", .columns = "k9"});
    family::ListGrids* g = grids();
    // Finished advances show blue.
    headerGrid()->addRowColourRule({u"sfone"_s, u"Y"_s, Qt::blue});
    g->designHeaders({.columns = m_advanceColumns, .layoutKey = kind.listForm, .amountSums = {u"ze"_s, u"ycje"_s}});
    g->designLines(0, {.columns = m_lineColumns, .layoutKey = kind.listForm + u"mx"_s, .amountSums = kind.money->document.lineRules.amountSums},
                   [&kind](const QString&) {
                       return u"SELECT * FROM "_s + kind.side->lineTable + u" WHERE djbh = ? ORDER BY id"_s;
                   });
    window()->open([this] { list(u" AND sfone = 'N' ORDER BY id DESC LIMIT 100"_s); });
}

bool OffsetListForm::showDocument(const QString& djbh) {
    grids()->reload(djbh);
    if (locate(djbh)) return true;
    list(u" AND djbh = ?"_s, {djbh});
    return locate(djbh);
}

// The audited, unvoided advances of the kind and `where` (" AND ..." and the
// order) with its values.
void OffsetListForm::list(const QString& where, const QVariantList& values) {
    grids()->show(u"SELECT * FROM "_s + m_kind.money->side->headerTable + u" WHERE lx = ? AND sfsh = 'Y' AND sfzf = 'N'"_s +
                      where,
                  QVariantList{m_kind.advanceType()} + values, currentNumber());
}

bool OffsetListForm::showSearch(const family::reports::ReportSearch& search) {
    const family::reports::Condition c =
        family::reports::criteriaCondition(offsetListSearch(m_kind).criteria, search);
    if (!c.ok()) {
        ui::information(this, c.message);
        return false;
    }
    return ui::guarded(this, u"查询过程中出现错误!"_s, [&] {
        list((c.sql.isEmpty() ? QString() : u" AND "_s + c.sql) + u" ORDER BY id DESC"_s, c.values);
    });
}

void OffsetListForm::SpeedButton5Click() {
    if (!window()->commands()->enter(u"SpeedButton5"_s)) return;
    window()->search([this] {
        return new family::reports::ReportSearchDialog(
            this, offsetListSearch(m_kind), [this](const family::reports::ReportSearch& s) { return showSearch(s); });
    });
}

ListPrint OffsetListForm::printSpec() const {
    return {.key = m_kind.listForm,
            .caption = m_kind.listCaption,
            .title = m_kind.noun,
            .headerColumns = m_advanceColumns,
            .lineColumns = m_lineColumns,
            .headers = headerGrid(),
            .lines = lineGrid()};
}

bool OffsetListForm::listAlone(const QString& djbh) {
    list(u" AND djbh = ?"_s, {djbh});
    return locate(djbh);
}

void OffsetListForm::SpeedButton66Click() {
    if (window()->commands()->enter(u"SpeedButton66"_s)) list(u" ORDER BY id DESC LIMIT 100"_s);
}
void OffsetListForm::SpeedButton1Click() {
    if (window()->commands()->enter(u"SpeedButton1"_s)) list(u" ORDER BY id DESC"_s);
}
void OffsetListForm::SpeedButton10Click() {
    if (window()->commands()->enter(u"SpeedButton10"_s)) list(u" AND sfone = 'N' ORDER BY id DESC"_s);
}

family::DocumentEntryForm* OffsetListForm::createEntry(const QString& mode) {
    ::gEntryMode = mode;
    family::DocumentEntryForm* f = newMoneyEntryForm(*m_kind.money, &m_kind, this);
    f->Mode = mode;
    f->HeaderQuery = this;
    return f;
}

void OffsetListForm::reload(const QString& djbh) { showDocument(djbh.isEmpty() ? currentNumber() : djbh); }

void OffsetListForm::openEntry(const QString& mode) {
    const QString opened = currentNumber();
    family::DocumentEntryForm* f = createEntry(mode);
    f->exec();
    delete f;
    // Looking may have walked the list to another advance.
    const QString djbh = currentNumber().isEmpty() ? opened : currentNumber();
    // The advance stays in view with its new figures, also when a save
    // finished it and the listing shows unfinished advances only.
    showDocument(djbh);
}

void OffsetListForm::SpeedButton3Click() {
    if (!window()->commands()->enter(u"SpeedButton3"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有选中数据!"_s);
    const Outcome o = checkAdvance(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) return ui::information(this, o.message);
    const QString sfone = shell::businessDb()
                              .scalar(u"SELECT sfone FROM "_s + m_kind.money->side->headerTable + u" WHERE djbh = ?"_s,
                                      {djbh})
                              .toString();
    if (sfone == u"Y"_s && !ui::question(this, u"此单据已经完成冲款了,还要修改冲款吗?"_s)) return;
    openEntry(u"update"_s);
}

void OffsetListForm::SpeedButton33Click() {
    if (!window()->commands()->enter(u"SpeedButton33"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有选中数据!"_s);
    if (currentText(u"sfone"_s) == u"Y"_s) return ui::information(this, u"此单据已经处于完成状态了!"_s);
    if (const Outcome o = checkAdvance(shell::businessDb(), m_kind, djbh); !o.ok())
        return ui::information(this, o.message);
    grids()->loadLines();
    if (!ui::question(this, u"真的要标识此单据为完成状态吗?"_s)) return;
    const Outcome o = finishAdvance(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) ui::information(this, o.message);
    grids()->reload(djbh);
}

void OffsetListForm::SpeedButton4Click() {
    if (!window()->commands()->enter(u"SpeedButton4"_s)) return;
    const QString djbh = currentNumber();
    if (djbh.isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (currentText(u"sfsh"_s) == u"N"_s) return ui::information(this, u"未审核的单据不能删除!"_s);
    grids()->loadLines();
    if (lineGrid()->rowCount() == 0) return ui::information(this, u"此单据没有冲款,不用删除!"_s);
    if (!ui::question(this, u"删除单据,相关"_s + m_kind.settledNoun() + u"的"_s + m_kind.money->verb +
                                u"金额将会相应的调整,真的要删除吗?"_s))
        return;
    const Outcome o = family::removeStoredLines(shell::businessDb(), m_kind.document(), djbh, kOffsetLineSet,
                                                currentOperator(), decimals());
    if (!o.ok()) ui::information(this, o.message);
    grids()->reload(djbh);
}

void OffsetListForm::SpeedButton82Click() {
    if (!window()->commands()->enter(u"SpeedButton82"_s)) return;
    if (currentNumber().isEmpty()) return ui::information(this, u"没有要查看的数据!"_s);
    openEntry(u"look"_s);
}

void OffsetListForm::SpeedButton12Click() {
    if (!window()->commands()->enter(u"SpeedButton12"_s)) return;
    OffsetSettingsForm form(m_kind, this);
    form.exec();
}

OffsetSettingsForm::OffsetSettingsForm(const OffsetKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setObjectName(kind.settingsForm);
    setWindowTitle(u"设置"_s);
    auto* v = new QVBoxLayout(this);
    auto* after = new QGroupBox(u"保存完单据后"_s, this);
    auto* a = new QHBoxLayout(after);
    m_print = new QRadioButton(u"打印"_s, after);
    m_print->setObjectName(u"RadioButton11"_s);
    auto* nothing = new QRadioButton(u"无操作"_s, after);
    nothing->setObjectName(u"RadioButton12"_s);
    a->addWidget(m_print);
    a->addWidget(nothing);
    v->addWidget(after);
    auto* buttons = new QHBoxLayout;
    QToolButton* ok = family::forms::panelButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QToolButton* quit = family::forms::panelButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    family::forms::helpButton(this, nullptr, buttons, kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), kind.listCaption);
    connect(ok, &QToolButton::clicked, this, [this] { ui::guarded(this, u"保存数据时出现错误!"_s, [this] { SpeedButton1Click(); }); });
    connect(quit, &QToolButton::clicked, this, &QDialog::close);
    v->addLayout(buttons);
    // So short a dialog would cut its title and the program's name after it.
    setMinimumWidth(ui::wholeTitleWidth(windowTitle()));
    const bool print = readOffsetAfterSave(shell::businessDb(), kind) == u"2"_s;
    m_print->setChecked(print);
    nothing->setChecked(!print);
}

void OffsetSettingsForm::SpeedButton1Click() {
    saveOffsetAfterSave(shell::businessDb(), m_kind, m_print->isChecked());
    ui::information(this, u"数据保存成功!"_s);
    accept();
}

void registerOffsetActions() {
    shell::registerAction(prepaymentOffsetKind().action, [] { shell::openSingle(::sp_yfcyfgl_frm); });
    shell::registerAction(advanceReceiptOffsetKind().action, [] { shell::openSingle(::sp_yscysgl_frm); });
    const OffsetKind& prepayments = prepaymentOffsetKind();
    const OffsetKind& receipts = advanceReceiptOffsetKind();
    using family::reports::openReport;
    shell::registerAction(offsetDetailReport(prepayments).action, [] { openReport(::sp_yfcyfmx_frm); });
    shell::registerAction(offsetSummaryReport(prepayments).action, [] { openReport(::sp_yfcyfhz_frm); });
    shell::registerAction(offsetDetailReport(receipts).action, [] { openReport(::sp_yscysmx_frm); });
    shell::registerAction(offsetSummaryReport(receipts).action, [] { openReport(::sp_yscyshz_frm); });
}

}  // namespace ld::money

Tsp_yfcyfgl_frm::Tsp_yfcyfgl_frm(QWidget* parent) : OffsetListForm(ld::money::prepaymentOffsetKind(), parent) {}
Tsp_yscysgl_frm::Tsp_yscysgl_frm(QWidget* parent) : OffsetListForm(ld::money::advanceReceiptOffsetKind(), parent) {}
Tsp_yfcyfmx_frm::Tsp_yfcyfmx_frm(QWidget* parent)
    : ReportForm(ld::money::offsetDetailReport(ld::money::prepaymentOffsetKind()), parent) {}
Tsp_yfcyfhz_frm::Tsp_yfcyfhz_frm(QWidget* parent)
    : ReportForm(ld::money::offsetSummaryReport(ld::money::prepaymentOffsetKind()), parent) {}
Tsp_yscysmx_frm::Tsp_yscysmx_frm(QWidget* parent)
    : ReportForm(ld::money::offsetDetailReport(ld::money::advanceReceiptOffsetKind()), parent) {}
Tsp_yscyshz_frm::Tsp_yscyshz_frm(QWidget* parent)
    : ReportForm(ld::money::offsetSummaryReport(ld::money::advanceReceiptOffsetKind()), parent) {}
