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

QPointer<Tsp_sprkgl_frm> sp_sprkgl_frm;
QPointer<Tsp_spckgl_frm> sp_spckgl_frm;
QPointer<Tsp_otherstockadd_frm> sp_sprkgladd_frm;
QPointer<Tsp_otherstockadd_frm> sp_spckgladd_frm;
QPointer<ld::family::DocumentSettingsForm> sp_sprkglsz_frm;
QPointer<ld::family::DocumentSettingsForm> sp_spckglsz_frm;
QPointer<ld::family::DocumentFindForm> sp_sprkglfind_frm;
QPointer<ld::family::DocumentFindForm> sp_spckglfind_frm;
QPointer<Tsp_sprkmx_frm> sp_sprkmx_frm;
QPointer<Tsp_sprkhz_frm> sp_sprkhz_frm;
QPointer<Tsp_spckmx_frm> sp_spckmx_frm;
QPointer<Tsp_spckhz_frm> sp_spckhz_frm;

namespace ld::stock {

namespace {

using family::DocumentEntryForm;

class OtherStockHooks : public family::TradeDocumentHooks {
public:
    explicit OtherStockHooks(const family::DocumentKind& kind) : TradeDocumentHooks(kind) {}

    QString pickCategory(DocumentEntryForm&) override {
        if (m_kind.stockSign > 0)
            return masterdata::runPicker(::sp_rklbselect_frm) ? ::gSpRklb.rklb : QString();
        return masterdata::runPicker(::sp_cklbselect_frm) ? ::gSpCklb.cklb : QString();
    }

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu) override {
        family::addMenuItem(f, menu, "MenuItem2", u"供应商--商品关联"_s, [](DocumentEntryForm& form) {
            if (form.partnerCode().isEmpty()) return ui::information(&form, u"往来单位编号不能为空!"_s);
            ::gGlBs.gysbh = form.partnerCode();
            ::gGlBs.gysms = family::linePickMode(form.lines());
            family::runLinePicker<Tsp_gys_spglselect_frm>(form, ::sp_gys_spglselect_frm, {});
        });
        family::addMenuItem(f, menu, "N1", u"客户--商品关联"_s, [](DocumentEntryForm& form) {
            if (form.partnerCode().isEmpty()) return ui::information(&form, u"客户编号不能为空!"_s);
            ::gGlBs.khbh = form.partnerCode();
            ::gGlBs.khms = family::linePickMode(form.lines());
            family::runLinePicker<Tsp_kh_spglselect_frm>(form, ::sp_kh_spglselect_frm, {});
        });
        family::addMenuItem(f, menu, "N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
            ::gSpSpbs.qtxzms = family::linePickMode(form.lines());
            family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
        });
    }
};

// Creates a window on first use, then only shows it again.
template <class Form>
void open(QPointer<Form>& global) {
    if (!global) global = new Form;
    shell::showChild(global);
}

}  // namespace

std::shared_ptr<family::DocumentHooks> otherStockHooks(const family::DocumentKind& kind) {
    static const std::shared_ptr<family::DocumentHooks> in = std::make_shared<OtherStockHooks>(otherStockInKind());
    static const std::shared_ptr<family::DocumentHooks> out = std::make_shared<OtherStockHooks>(otherStockOutKind());
    return &kind == &otherStockInKind() ? in : out;
}

void registerOtherStockActions() {
    family::installGoodsPicker();
    shell::registerAction(otherStockInKind().action, [] { open(::sp_sprkgl_frm); });
    shell::registerAction(otherStockOutKind().action, [] { open(::sp_spckgl_frm); });
    shell::registerAction(otherStockInDetailReport().action, [] { open(::sp_sprkmx_frm); });
    shell::registerAction(otherStockInSummaryReport().action, [] { open(::sp_sprkhz_frm); });
    shell::registerAction(otherStockOutDetailReport().action, [] { open(::sp_spckmx_frm); });
    shell::registerAction(otherStockOutSummaryReport().action, [] { open(::sp_spckhz_frm); });
}

}  // namespace ld::stock

using ld::stock::otherStockHooks;
using ld::stock::otherStockInKind;
using ld::stock::otherStockOutKind;

Tsp_sprkgl_frm::Tsp_sprkgl_frm(QWidget* parent)
    : DocumentListForm(otherStockInKind(), otherStockHooks(otherStockInKind()), parent) {}

QDialog* Tsp_sprkgl_frm::createSettingsForm() {
    ::sp_sprkglsz_frm = new ld::family::DocumentSettingsForm(otherStockInKind());
    return ::sp_sprkglsz_frm;
}

QDialog* Tsp_sprkgl_frm::createFindForm() {
    ::sp_sprkglfind_frm = new ld::family::DocumentFindForm(otherStockInKind());
    return ::sp_sprkglfind_frm;
}

ld::family::DocumentEntryForm* Tsp_sprkgl_frm::newEntryForm() {
    ::sp_sprkgladd_frm = new Tsp_otherstockadd_frm(otherStockInKind());
    return ::sp_sprkgladd_frm;
}

Tsp_spckgl_frm::Tsp_spckgl_frm(QWidget* parent)
    : DocumentListForm(otherStockOutKind(), otherStockHooks(otherStockOutKind()), parent) {}

QDialog* Tsp_spckgl_frm::createSettingsForm() {
    ::sp_spckglsz_frm = new ld::family::DocumentSettingsForm(otherStockOutKind());
    return ::sp_spckglsz_frm;
}

QDialog* Tsp_spckgl_frm::createFindForm() {
    ::sp_spckglfind_frm = new ld::family::DocumentFindForm(otherStockOutKind());
    return ::sp_spckglfind_frm;
}

ld::family::DocumentEntryForm* Tsp_spckgl_frm::newEntryForm() {
    ::sp_spckgladd_frm = new Tsp_otherstockadd_frm(otherStockOutKind());
    return ::sp_spckgladd_frm;
}

Tsp_otherstockadd_frm::Tsp_otherstockadd_frm(const ld::family::DocumentKind& kind, QWidget* parent)
    : DocumentEntryForm(kind, otherStockHooks(kind), parent) {}

Tsp_sprkmx_frm::Tsp_sprkmx_frm(QWidget* parent) : ReportForm(ld::stock::otherStockInDetailReport(), parent) {}
Tsp_sprkhz_frm::Tsp_sprkhz_frm(QWidget* parent) : ReportForm(ld::stock::otherStockInSummaryReport(), parent) {}
Tsp_spckmx_frm::Tsp_spckmx_frm(QWidget* parent) : ReportForm(ld::stock::otherStockOutDetailReport(), parent) {}
Tsp_spckhz_frm::Tsp_spckhz_frm(QWidget* parent) : ReportForm(ld::stock::otherStockOutSummaryReport(), parent) {}
