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
#include "money/money_reports.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_yfcyfgl_frm> sp_yfcyfgl_frm;
QPointer<Tsp_yscysgl_frm> sp_yscysgl_frm;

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

namespace {

// The advances' list as a document list: the side's money documents of the
// advance type, audited and not void, with their offset lines; the offset's
// names, rights, buttons and help. Not registered: the side's own kind is
// the one of its numbers.
family::DocumentKind listKindOf(const OffsetKind& k) {
    family::DocumentKind d = k.money->document;
    d.identity.noun = k.noun;
    d.tables.lineTable = k.side->lineTable;
    d.list.listForm = k.listForm;
    d.list.listCaption = k.listCaption;
    d.list.action = k.action;
    d.list.rightsStem = k.rightsStem;
    d.list.helpChapter = k.helpChapter;
    d.list.settingsPrefix = k.settingsKey.chopped(int(qstrlen("bcwdjh")));
    family::DocumentForms& f = d.forms;
    f.entryForm = k.entryForm;
    f.findForm = k.findForm;
    f.settingsForm = k.settingsForm;
    f.ownHeaderColumns = advanceColumns(k);
    f.headerOrder.clear();
    for (const FormColumn& c : f.ownHeaderColumns) f.headerOrder << c.field;
    f.lineColumns = offsetLineColumns(k);
    f.list = {.commands = {{"SpeedButton66", "最近&U", "k4"},
                           {"SpeedButton1", "全部&A", "k4"},
                           {"SpeedButton10", "未完成&R", "k4"},
                           {"SpeedButton3", "冲款&E", "k1"},
                           {"SpeedButton33", "完成&B", "k2"},
                           {"SpeedButton4", "删除&D", "k3"},
                           {"SpeedButton5", "查询&F", "k4"},
                           {"SpeedButton82", "查看&V", "k4"}},
              .printRight = "k5",
              .designRight = "k6",
              .exportRight = "k7",
              .settingsRight = "k8",
              .columnsRight = "k9",
              .scope = u"lx = ? AND sfsh = 'Y' AND sfzf = 'N'"_s,
              .scopeValues = {k.advanceType()},
              .opensUnfinished = true,
              .keepsReturnedInView = true,
              .headerSums = {u"ze"_s, u"ycje"_s},
              // Finished advances show blue.
              .rowColours = {{u"sfone"_s, u"Y"_s, Qt::blue}}};
    return d;
}

// Shows why a step does not run; false, for the step's answer.
bool refuse(QWidget* list, const QString& text) {
    ui::information(list, text);
    return false;
}

// 冲款 over an audited advance, 完成 and the removal of its offsets, each
// with the offset's own checks and questions; 查看 as the family's.
class OffsetListHooks : public family::DocumentHooks {
public:
    explicit OffsetListHooks(const OffsetKind& kind) : m_kind(kind) {}
    std::optional<bool> listStep(family::DocumentListForm& list, ListStep step, const QString& djbh) override {
        switch (step) {
        case ListStep::Modify: return modify(list, djbh);
        case ListStep::Finish: return finish(list, djbh);
        case ListStep::Remove: return remove(list, djbh);
        case ListStep::Look: break;
        }
        return std::nullopt;
    }

private:
    bool modify(family::DocumentListForm& list, const QString& djbh);
    bool finish(family::DocumentListForm& list, const QString& djbh);
    bool remove(family::DocumentListForm& list, const QString& djbh);

    const OffsetKind& m_kind;
};

bool OffsetListHooks::modify(family::DocumentListForm& list, const QString& djbh) {
    if (djbh.isEmpty()) return refuse(&list, u"没有选中数据!"_s);
    if (const Outcome o = checkAdvance(shell::businessDb(), m_kind, djbh); !o.ok()) return refuse(&list, o.message);
    const QString sfone = shell::businessDb()
                              .scalar(u"SELECT sfone FROM "_s + m_kind.money->side->headerTable + u" WHERE djbh = ?"_s,
                                      {djbh})
                              .toString();
    return sfone != u"Y"_s || ui::question(&list, u"此单据已经完成冲款了,还要修改冲款吗?"_s);
}

bool OffsetListHooks::finish(family::DocumentListForm& list, const QString& djbh) {
    if (djbh.isEmpty()) return refuse(&list, u"没有选中数据!"_s);
    if (list.currentText(u"sfone"_s) == u"Y"_s) return refuse(&list, u"此单据已经处于完成状态了!"_s);
    if (const Outcome o = checkAdvance(shell::businessDb(), m_kind, djbh); !o.ok()) return refuse(&list, o.message);
    list.LoadDetailLines();
    if (!ui::question(&list, u"真的要标识此单据为完成状态吗?"_s)) return false;
    const Outcome o = finishAdvance(shell::businessDb(), m_kind, djbh);
    if (!o.ok()) ui::information(&list, o.message);
    return true;
}

bool OffsetListHooks::remove(family::DocumentListForm& list, const QString& djbh) {
    if (djbh.isEmpty()) return refuse(&list, u"没有要删除的数据!"_s);
    if (list.currentText(u"sfsh"_s) == u"N"_s) return refuse(&list, u"未审核的单据不能删除!"_s);
    list.LoadDetailLines();
    if (list.lineGrid()->rowCount() == 0) return refuse(&list, u"此单据没有冲款,不用删除!"_s);
    if (!ui::question(&list, u"删除单据,相关"_s + m_kind.settledNoun() + u"的"_s + m_kind.money->verb +
                                 u"金额将会相应的调整,真的要删除吗?"_s))
        return false;
    const Outcome o = family::removeStoredLines(shell::businessDb(), m_kind.document(), djbh, kOffsetLineSet,
                                                currentOperator(), decimals());
    if (!o.ok()) ui::information(&list, o.message);
    return true;
}

const family::DocumentKind& listKind(const OffsetKind& k) {
    static const family::DocumentKind prepayments = listKindOf(prepaymentOffsetKind());
    static const family::DocumentKind advanceReceipts = listKindOf(advanceReceiptOffsetKind());
    return &k == &advanceReceiptOffsetKind() ? advanceReceipts : prepayments;
}

family::KindForms listFormsOf(const OffsetKind& k) {
    return {.kind = listKind(k),
            .hooks = [&k] { return std::make_shared<OffsetListHooks>(k); },
            .entry = [&k]() -> family::DocumentEntryForm* { return newMoneyEntryForm(*k.money, &k, nullptr); },
            .settings = [&k]() -> QDialog* { return new OffsetSettingsForm(k); },
            .listSearch = &offsetListSearch(k)};
}

}  // namespace

const family::KindForms& offsetListForms(const OffsetKind& k) {
    static const family::KindForms forms[] = {listFormsOf(prepaymentOffsetKind()), listFormsOf(advanceReceiptOffsetKind())};
    return forms[&k == &advanceReceiptOffsetKind() ? 1 : 0];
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

Tsp_yfcyfgl_frm::Tsp_yfcyfgl_frm(QWidget* parent)
    : DocumentListForm(ld::money::offsetListForms(ld::money::prepaymentOffsetKind()), parent) {}
Tsp_yscysgl_frm::Tsp_yscysgl_frm(QWidget* parent)
    : DocumentListForm(ld::money::offsetListForms(ld::money::advanceReceiptOffsetKind()), parent) {}
LD_REPORT_FORM_OF(Tsp_yfcyfmx_frm, sp_yfcyfmx_frm, ld::money::offsetDetailReport(ld::money::prepaymentOffsetKind()))
LD_REPORT_FORM_OF(Tsp_yfcyfhz_frm, sp_yfcyfhz_frm,
                  ld::money::offsetSummaryReport(ld::money::prepaymentOffsetKind()))
LD_REPORT_FORM_OF(Tsp_yscysmx_frm, sp_yscysmx_frm,
                  ld::money::offsetDetailReport(ld::money::advanceReceiptOffsetKind()))
LD_REPORT_FORM_OF(Tsp_yscyshz_frm, sp_yscyshz_frm,
                  ld::money::offsetSummaryReport(ld::money::advanceReceiptOffsetKind()))
