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

ListPrint moneyListPrint(family::DocumentListForm& list, const QString& title,
                         const std::vector<family::FormColumn>& headerColumns,
                         const std::vector<family::FormColumn>& lineColumns) {
    const family::DocumentKind& k = list.kind();
    return {.key = k.list.listForm,
            .caption = k.list.listCaption,
            .title = title,
            .headerColumns = headerColumns,
            .lineColumns = lineColumns,
            .headers = list.headerGrid(),
            .lines = list.lineGrid()};
}

// A save from the entry form may have changed the lines of the very
// document the list stands on: they are read again for the print.
bool ListPrintHooks::printDocument(family::DocumentListForm& list, QWidget* parent,
                                   QPointer<report::ReportPreview>& preview) {
    list.LoadDetailLines(true);
    preview = printListDocument(parent, printSpec(list));
    return true;
}

bool ListPrintHooks::designDocument(family::DocumentListForm& list) {
    list.LoadDetailLines();
    designListDocument(&list, printSpec(list), m_designRows);
    return true;
}

namespace {

// What tells audit, un-audit and void apart in the list: the refusals of the
// document's state, the question's words and the operation.
struct ListStep {
    const char* empty;
    QString (*refusal)(const QString& sfsh, const QString& sfzf);
    const char* verb;
    const char* change;  // what happens to the settled documents' paid amount
    const char* tail;    // what the document may do afterwards
    Outcome (*run)(db::Connection&, const family::DocumentKind&, const QString&, const Operator&, int);
};

const ListStep kAudit{"没有要审核的数据!",
                      [](const QString& sfsh, const QString&) {
                          return sfsh == u"Y"_s ? u"此单据已经审核过了,不能再审核了!"_s : QString();
                      },
                      "审核", "增加", "单据将不能修改与删除", &family::auditDocument};
const ListStep kUnaudit{"没有要反审的数据!",
                        [](const QString& sfsh, const QString& sfzf) {
                            if (sfsh != u"Y"_s) return u"此单据还没有审核,不能进行反审操作!"_s;
                            return sfzf == u"Y"_s ? u"此单据已经作废,不能进行反审操作!"_s : QString();
                        },
                        "反审", "减少", "单据将可以修改与删除", &family::unauditDocument};
const ListStep kVoid{"没有要作废的数据!",
                     [](const QString& sfsh, const QString& sfzf) {
                         if (sfsh != u"Y"_s) return u"此单据还没有审核,不能作废,如不需要请直接删除!"_s;
                         return sfzf == u"Y"_s ? u"此单据已经作废过了,不能再作废了!"_s : QString();
                     },
                     "作废", "减少", "单据将不能反审与删除", &family::voidDocument};

// The payment and receipt lists' audit, un-audit and void: the question
// names what happens to the settled documents' paid amount when the
// document has lines; its print is the document above its write-off lines.
class MoneyListHooks : public ListPrintHooks {
public:
    explicit MoneyListHooks(const MoneyKind& kind) : m_kind(kind) {}
    bool audit(QWidget* parent, const family::DocumentKind&, const QString& djbh) override {
        return run(parent, kAudit, djbh);
    }
    std::optional<bool> unaudit(family::DocumentListForm& list, const family::DocumentKind&, const QString& djbh,
                                bool voiding) override {
        return run(&list, voiding ? kVoid : kUnaudit, djbh);
    }

private:
    ListPrint printSpec(family::DocumentListForm& list) const override {
        return moneyListPrint(list, m_kind.noun, m_kind.headerColumns, m_kind.lineColumns);
    }
    bool run(QWidget* parent, const ListStep& step, const QString& djbh);

    const MoneyKind& m_kind;
};

// The lines are read before anything else: a document whose lines cannot be
// read is neither asked about nor changed.
bool MoneyListHooks::run(QWidget* parent, const ListStep& step, const QString& djbh) {
    if (djbh.isEmpty()) {
        ui::information(parent, QString::fromUtf8(step.empty));
        return false;
    }
    db::Connection& c = shell::businessDb();
    std::vector<family::Row> lines;
    try {
        lines = family::readLines(c, m_kind.document, djbh);
    } catch (const db::DbError&) {
        ui::information(parent, u"查询明细信息时出现错误!"_s);
        return false;
    }
    const family::Row header = family::readHeader(c, m_kind.document, djbh);
    if (header.isEmpty()) {
        ui::information(parent, QString::fromUtf8(step.empty));
        return false;
    }
    const QString refusal = step.refusal(header.value(u"sfsh"_s).toString(), header.value(u"sfzf"_s).toString());
    if (!refusal.isEmpty()) {
        ui::information(parent, refusal);
        return false;
    }
    const QString verb = QString::fromUtf8(step.verb);
    const QString settled = lines.empty() ? QString()
                                          : m_kind.settledNoun() + u"的"_s + m_kind.paidTitle + u"将会相应的"_s +
                                                QString::fromUtf8(step.change) + u","_s;
    if (!ui::question(parent, verb + u"过后,"_s + settled + QString::fromUtf8(step.tail) + u",真的要"_s + verb + u"吗?"_s))
        return false;
    const Outcome o = step.run(c, m_kind.document, djbh, currentOperator(), decimals());
    if (!o.ok()) ui::information(parent, o.message);
    return true;
}

family::KindForms listFormsOf(const MoneyKind& k) {
    return {.kind = k.document,
            .hooks = [&k] { return std::make_shared<MoneyListHooks>(k); },
            .entry = [&k]() -> family::DocumentEntryForm* { return newMoneyEntryForm(k, nullptr, nullptr); },
            .listSearch = &listSearch(k)};
}

}  // namespace

const family::KindForms& moneyListForms(const MoneyKind& k) {
    static const family::KindForms payments = listFormsOf(paymentKind());
    static const family::KindForms receipts = listFormsOf(receiptKind());
    return &k == &receiptKind() ? receipts : payments;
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


Tsp_fkdgl_frm::Tsp_fkdgl_frm(QWidget* parent)
    : DocumentListForm(ld::money::moneyListForms(ld::money::paymentKind()), parent) {}
Tsp_skdgl_frm::Tsp_skdgl_frm(QWidget* parent)
    : DocumentListForm(ld::money::moneyListForms(ld::money::receiptKind()), parent) {}
Tsp_fkdmx_frm::Tsp_fkdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::paymentKind()), parent) {}
Tsp_skdmx_frm::Tsp_skdmx_frm(QWidget* parent) : ReportForm(ld::money::detailReport(ld::money::receiptKind()), parent) {}
Tsp_fkdhz_frm::Tsp_fkdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::paymentKind()), parent) {}
Tsp_skdhz_frm::Tsp_skdhz_frm(QWidget* parent) : ReportForm(ld::money::summaryReport(ld::money::receiptKind()), parent) {}
