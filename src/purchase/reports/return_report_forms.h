#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The purchase return and exchange reports and the purchase price reports:
// each is the generic report window configured by its descriptor.
class Tsp_cgthmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgthmx_frm(QWidget* parent = nullptr);
};
class Tsp_cgthhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgthhz_frm(QWidget* parent = nullptr);
};
class Tsp_cghhmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cghhmx_frm(QWidget* parent = nullptr);
};
class Tsp_cghhhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cghhhz_frm(QWidget* parent = nullptr);
};
class Tsp_cgjgfxb_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjgfxb_frm(QWidget* parent = nullptr);
};
class Tsp_splsjgb_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_splsjgb_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgthmx_frm> sp_cgthmx_frm;
extern QPointer<Tsp_cgthhz_frm> sp_cgthhz_frm;
extern QPointer<Tsp_cghhmx_frm> sp_cghhmx_frm;
extern QPointer<Tsp_cghhhz_frm> sp_cghhhz_frm;
extern QPointer<Tsp_cgjgfxb_frm> sp_cgjgfxb_frm;
extern QPointer<Tsp_splsjgb_frm> sp_splsjgb_frm;

namespace ld::purchase {
// Registers cggl_cgthmx, cggl_cgthhz, cggl_cghhmx, cggl_cghhhz, cggl_cgjgfxb, cggl_splsjgb.
void registerReturnReportActions();
}  // namespace ld::purchase
