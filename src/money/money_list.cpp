#include "money/money_forms.h"
#include "money/money_reports.h"

#include "family/reports/reportform.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_fkdgl_frm> sp_fkdgl_frm;
QPointer<Tsp_skdgl_frm> sp_skdgl_frm;

namespace ld::money {

namespace {

family::KindForms listFormsOf(const MoneyKind& k) {
    return {.kind = k.document,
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
LD_REPORT_FORM_OF(Tsp_fkdmx_frm, sp_fkdmx_frm, ld::money::detailReport(ld::money::paymentKind()))
LD_REPORT_FORM_OF(Tsp_skdmx_frm, sp_skdmx_frm, ld::money::detailReport(ld::money::receiptKind()))
LD_REPORT_FORM_OF(Tsp_fkdhz_frm, sp_fkdhz_frm, ld::money::summaryReport(ld::money::paymentKind()))
LD_REPORT_FORM_OF(Tsp_skdhz_frm, sp_skdhz_frm, ld::money::summaryReport(ld::money::receiptKind()))
