#include "goods/pickers/sp_kh_spglselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_kh_spglselect_frm> sp_kh_spglselect_frm;

namespace {
const ld::goods::PartnerGoodsSide& customerSide() {
    static const ld::goods::PartnerGoodsSide s{.formName = u"sp_kh_spglselect_frm"_s,
                                               .caption = u"客户--商品关联"_s,
                                               .section = u"kh_spgl"_s,
                                               .findFormName = u"sp_kh_spglselectfind_frm"_s,
                                               .partNumberCaption = u"客户料号"_s,
                                               .links = &ld::goods::customerLinks(),
                                               .partner = &Tgl_bs::khbh,
                                               .mode = &Tgl_bs::khms};
    return s;
}
}  // namespace

Tsp_kh_spglselect_frm::Tsp_kh_spglselect_frm(QWidget* parent) : PartnerGoodsPicker(customerSide(), parent) {}
