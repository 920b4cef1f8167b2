#include "goods/pickers/sp_gys_spglselect.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_gys_spglselect_frm> sp_gys_spglselect_frm;

namespace {
const ld::goods::PartnerGoodsSide& supplierSide() {
    static const ld::goods::PartnerGoodsSide s{.formName = u"sp_gys_spglselect_frm"_s,
                                               .caption = u"供应商--商品关联"_s,
                                               .section = u"gys_spgl"_s,
                                               .findFormName = u"sp_gys_spglselectfind_frm"_s,
                                               .partNumberCaption = u"供应商料号"_s,
                                               .links = &ld::goods::supplierLinks(),
                                               .partner = &Tgl_bs::gysbh,
                                               .mode = &Tgl_bs::gysms};
    return s;
}
}  // namespace

Tsp_gys_spglselect_frm::Tsp_gys_spglselect_frm(QWidget* parent) : PartnerGoodsPicker(supplierSide(), parent) {}
