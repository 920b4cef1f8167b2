#include "sales/delivery_forms.h"

#include <QMenu>

#include "family/tradehooks.h"
#include "kit/ui/messages.h"
#include "sales/delivery_kind.h"
#include "sales/order_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkcselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_khspzjjhjlselect_frm> sp_khspzjjhjlselect_frm;
QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;
QPointer<Tsp_xschglselect_xschfind_frm> sp_xschglselect_xschfind_frm;

namespace ld::sales {

using family::DocumentEntryForm;

bool customerPrintMemos(family::DocumentListForm& list, const family::Row& h, QHash<QString, QString>& memos) {
    const QString wldwbh = h.value(u"wldwbh"_s).toString();
    if (wldwbh.isEmpty()) return true;
    return ui::guarded(&list, u"打印时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const QVariant dr =
            shell::businessDb().scalar(u"SELECT dr FROM sp_wldwb WHERE wldwbh = ?"_s, {wldwbh});
        if (dr.toString() == u"N"_s) {
            for (const char* memo : {"YMemo30", "YMemo31", "YMemo41", "YMemo88"})
                memos.insert(QString::fromLatin1(memo), QString());
        }
    });
}

void addCustomerMenuItems(DocumentEntryForm& f, QMenu* menu, const QStringList& names) {
    const auto item = [&](const char* name, const QString& text, auto handler) {
        if (names.contains(QString::fromLatin1(name))) family::addMenuItem(f, menu, name, text, handler);
    };
    if (names.contains(u"MenuItem2"_s)) addCustomerGoodsItem(f, menu);
    item("N2", u"客户--商品最近出货记录"_s, [](DocumentEntryForm& form) {
        if (form.partnerCode().isEmpty()) return ui::information(&form, u"客户编号不能为空!"_s);
        const bool otherCustomer = ::gGlBs.khbh_zj != form.partnerCode();
        ::gGlBs.khbh_zj = form.partnerCode();
        ::gGlBs.khms_zj = 1;
        family::runLinePicker<Tsp_khspzjjhjlselect_frm>(
            form, ::sp_khspzjjhjlselect_frm,
            [&form, otherCustomer](Tsp_khspzjjhjlselect_frm* p, bool created) {
                if (!created && otherCustomer) p->reloadForPartner();
                if (!form.config().discountShown) p->hideDiscount();
            });
    });
    item("N3", u"商品库存信息"_s, [](DocumentEntryForm& form) {
        ::gSpSpbs.qtxzms = 1;
        family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, {});
    });
}

namespace {

class DeliveryHooks : public family::TradeDocumentHooks {
public:
    DeliveryHooks() : TradeDocumentHooks(salesDeliveryKind()) {}

    bool printMemos(family::DocumentListForm& list, const family::Row& h,
                    QHash<QString, QString>& memos) override {
        return customerPrintMemos(list, h, memos);
    }

    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override {
        addOrderSourceItem(f, menu);
        family::addMenuItem(f, menu, "N4", u"销售出货"_s, [](DocumentEntryForm& form) {
            family::runDocumentPicker(form, ::sp_xschglselect_xsch_frm);
        });
        addCustomerMenuItems(f, menu, {u"MenuItem2"_s, u"N2"_s, u"N3"_s});
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> deliveryHooks() {
    static const std::shared_ptr<family::DocumentHooks> hooks = std::make_shared<DeliveryHooks>();
    return hooks;
}

const family::KindForms& deliveryForms() {
    static const family::KindForms forms =
        family::namedKindForms<Tsp_xschgl_frm, Tsp_xschgladd_frm, Tsp_xschglsz_frm, Tsp_xschglfind_frm>(
            salesDeliveryKind(), deliveryHooks);
    return forms;
}

void registerDeliveryActions() { family::registerKindForms(deliveryForms()); }

}  // namespace ld::sales

using ld::sales::deliveryHooks;
using ld::sales::salesDeliveryKind;

Tsp_xschgl_frm::Tsp_xschgl_frm(QWidget* parent) : DocumentListForm(ld::sales::deliveryForms(), parent) {}

Tsp_xschgladd_frm::Tsp_xschgladd_frm(QWidget* parent)
    : DocumentEntryForm(salesDeliveryKind(), deliveryHooks(), parent) {}

Tsp_xschglsz_frm::Tsp_xschglsz_frm(QWidget* parent) : DocumentSettingsForm(salesDeliveryKind(), parent) {}

Tsp_xschglfind_frm::Tsp_xschglfind_frm(QWidget* parent) : DocumentFindForm(salesDeliveryKind(), parent) {}

Tsp_xschglselect_xsch_frm::Tsp_xschglselect_xsch_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : DocumentCopyPicker(salesDeliveryKind(), target, parent) {}

ld::family::DocumentFindForm* Tsp_xschglselect_xsch_frm::createFindForm() {
    ::sp_xschglselect_xschfind_frm = new Tsp_xschglselect_xschfind_frm(this);
    return ::sp_xschglselect_xschfind_frm;
}

Tsp_xschglselect_xschfind_frm::Tsp_xschglselect_xschfind_frm(QWidget* parent)
    : DocumentFindForm(salesDeliveryKind(), parent) {
    setObjectName(salesDeliveryKind().forms.copyFindForm);
}

namespace {
const ld::stock::LatestLineKind& customerLatestLines() {
    static const ld::stock::LatestLineKind k{.formName = u"sp_khspzjjhjlselect_frm"_s,
                                             .caption = u"客户--商品最近出货记录"_s,
                                             .section = u"khspzjjhjl"_s,
                                             .source = ld::stock::salesDeliveryLines(),
                                             .partner = &Tgl_bs::khbh_zj,
                                             .mode = &Tgl_bs::khms_zj,
                                             .refusesStoppedGoods = true,
                                             .dateTitle = u"最近出货日期"_s};
    return k;
}
}  // namespace

Tsp_khspzjjhjlselect_frm::Tsp_khspzjjhjlselect_frm(QWidget* parent)
    : LatestLinePicker(customerLatestLines(), parent) {}

ld::stock::StockSearchDialog* Tsp_khspzjjhjlselect_frm::createFindForm() {
    return new Tsp_khspzjjhjlselect_find_frm(this);
}

Tsp_khspzjjhjlselect_find_frm::Tsp_khspzjjhjlselect_find_frm(QWidget* parent)
    : StockSearchDialog(u"sp_khspzjjhjlselect_find_frm"_s, ld::stock::SearchScope::SupplierGoods, parent) {}
