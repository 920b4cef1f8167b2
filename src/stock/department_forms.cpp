#include "stock/department_forms.h"

#include <QMenu>

#include "family/documentforms.h"
#include "family/tradehooks.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "stock/department_kinds.h"
#include "stock/department_reports.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::DocumentEntryForm;

// The reason picker and the stock picker; the signed-lines hint is a header
// section of kinds whose lines are signed.
class DepartmentStockHooks : public family::DocumentHooks {
public:
    QString pickCategory(DocumentEntryForm&) override {
        return masterdata::runPicker(::sp_kctzyyselect_frm) ? ::gSpKctzyy.kctzyy : QString();
    }

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        family::addMenuItem(f, menu, "N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
            ::gSpSpbs.qtxzms = family::linePickMode(form.lines());
            family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
        });
    }
};

std::vector<family::KindForms> makeForms() {
    std::vector<family::KindForms> out;
    for (const family::DocumentKind* k : departmentStockKinds()) {
        out.push_back({.kind = *k,
                       .hooks = [] { return std::make_shared<DepartmentStockHooks>(); },
                       .reports = {&departmentStockDetailReport(*k), &departmentStockSummaryReport(*k)}});
    }
    return out;
}

const std::vector<family::KindForms>& allForms() {
    static const std::vector<family::KindForms> forms = makeForms();
    return forms;
}

}  // namespace

const family::KindForms& departmentStockForms(const family::DocumentKind& kind) {
    for (const family::KindForms& f : allForms())
        if (&f.kind == &kind) return f;
    return allForms().front();
}

void registerDepartmentStockActions() {
    for (const family::KindForms& f : allForms()) family::registerKindForms(f);
}

}  // namespace ld::stock
