#pragma once

#include <QPointer>

#include "goods/pickers/partnergoods.h"

// The supplier-goods picker "供应商--商品关联": the links of supplier gGlBs.gysbh, mode gGlBs.gysms.
class Tsp_gys_spglselect_frm : public ld::goods::PartnerGoodsPicker {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselect_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_gys_spglselect_frm> sp_gys_spglselect_frm;
