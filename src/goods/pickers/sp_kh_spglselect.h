#pragma once

#include <QPointer>

#include "goods/pickers/partnergoods.h"

// The customer-goods picker "客户--商品关联": the links of customer gGlBs.khbh, mode gGlBs.khms.
class Tsp_kh_spglselect_frm : public ld::goods::PartnerGoodsPicker {
    Q_OBJECT
public:
    explicit Tsp_kh_spglselect_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_kh_spglselect_frm> sp_kh_spglselect_frm;
