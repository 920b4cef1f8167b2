#include "stock/otherstock_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_kh_spglselect.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/otherstock_kind.h"
#include "stock/otherstock_reports.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::DocumentEntryForm;

class OtherStockHooks : public family::TradeDocumentHooks {
public:
    OtherStockHooks(const family::DocumentKind& kind, bool customersFirst)
        : TradeDocumentHooks(kind), m_customersFirst(customersFirst) {}

    QString pickCategory(DocumentEntryForm&) override {
        if (m_kind.movementSign() > 0)
            return masterdata::runPicker(::sp_rklbselect_frm) ? ::gSpRklb.rklb : QString();
        return masterdata::runPicker(::sp_cklbselect_frm) ? ::gSpCklb.cklb : QString();
    }

    // The partners' goods links in the kind's order, the stock picker last.
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        const auto suppliers = [&] {
            family::addMenuItem(f, menu, "MenuItem2", u"供应商--商品关联"_s, [](DocumentEntryForm& form) {
                if (form.partnerCode().isEmpty()) return ui::information(&form, u"往来单位编号不能为空!"_s);
                ::gGlBs.gysbh = form.partnerCode();
                ::gGlBs.gysms = family::linePickMode(form.lines());
                family::runLinePicker<Tsp_gys_spglselect_frm>(form, ::sp_gys_spglselect_frm, {});
            });
        };
        const auto customers = [&] {
            family::addMenuItem(f, menu, "N1", u"客户--商品关联"_s, [](DocumentEntryForm& form) {
                if (form.partnerCode().isEmpty()) return ui::information(&form, u"客户编号不能为空!"_s);
                ::gGlBs.khbh = form.partnerCode();
                ::gGlBs.khms = family::linePickMode(form.lines());
                family::runLinePicker<Tsp_kh_spglselect_frm>(form, ::sp_kh_spglselect_frm, {});
            });
        };
        if (m_customersFirst) {
            customers();
            suppliers();
        } else {
            suppliers();
            customers();
        }
        addStockLinesItem(f, menu);
    }

private:
    bool m_customersFirst;
};

}  // namespace

std::shared_ptr<family::DocumentHooks> makeStockDocumentHooks(const family::DocumentKind& kind, bool customersFirst) {
    return std::make_shared<OtherStockHooks>(kind, customersFirst);
}

void addStockLinesItem(family::DocumentEntryForm& f, QMenu* menu) {
    family::addMenuItem(f, menu, "N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
        ::gSpSpbs.qtxzms = family::linePickMode(form.lines());
        family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
    });
}

std::shared_ptr<family::DocumentHooks> otherStockHooks(const family::DocumentKind& kind) {
    static const std::shared_ptr<family::DocumentHooks> in = makeStockDocumentHooks(otherStockInKind());
    // Goods leaving to customers: the other stock-out lists the customers' links first.
    static const std::shared_ptr<family::DocumentHooks> out = makeStockDocumentHooks(otherStockOutKind(), true);
    return &kind == &otherStockInKind() ? in : out;
}

const family::KindForms& otherStockInForms() {
    static const family::KindForms forms{
        .kind = otherStockInKind(),
        .hooks = [] { return otherStockHooks(otherStockInKind()); },
        .reports = {&otherStockInDetailReport(), &otherStockInSummaryReport()},
        .list = [] { return new Tsp_sprkgl_frm(); },
        .entry = [] { return new Tsp_otherstockadd_frm(otherStockInKind()); }};
    return forms;
}

const family::KindForms& otherStockOutForms() {
    static const family::KindForms forms{
        .kind = otherStockOutKind(),
        .hooks = [] { return otherStockHooks(otherStockOutKind()); },
        .reports = {&otherStockOutDetailReport(), &otherStockOutSummaryReport()},
        .list = [] { return new Tsp_spckgl_frm(); },
        .entry = [] { return new Tsp_otherstockadd_frm(otherStockOutKind()); }};
    return forms;
}

void registerOtherStockActions() {
    family::registerKindForms(otherStockInForms());
    family::registerKindForms(otherStockOutForms());
}

}  // namespace ld::stock

Tsp_sprkgl_frm::Tsp_sprkgl_frm(QWidget* parent) : DocumentListForm(ld::stock::otherStockInForms(), parent) {}
Tsp_spckgl_frm::Tsp_spckgl_frm(QWidget* parent) : DocumentListForm(ld::stock::otherStockOutForms(), parent) {}

Tsp_otherstockadd_frm::Tsp_otherstockadd_frm(const ld::family::DocumentKind& kind, QWidget* parent)
    : DocumentEntryForm(kind, ld::stock::otherStockHooks(kind), parent) {}
