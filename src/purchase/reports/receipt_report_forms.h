#pragma once

#include <QPointer>

#include "family/reports/reportform.h"

// The purchase receipt report windows: each is the generic report window
// configured by its descriptor.
class Tsp_cgjhmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhmx_frm(QWidget* parent = nullptr);
};
class Tsp_cgjhhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhhz_frm(QWidget* parent = nullptr);
};
class Tsp_cgjhrbb_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhrbb_frm(QWidget* parent = nullptr);
};
class Tsp_cgjhybb_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhybb_frm(QWidget* parent = nullptr);
};
class Tsp_cgjhzxmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhzxmx_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgjhmx_frm> sp_cgjhmx_frm;
extern QPointer<Tsp_cgjhhz_frm> sp_cgjhhz_frm;
extern QPointer<Tsp_cgjhrbb_frm> sp_cgjhrbb_frm;
extern QPointer<Tsp_cgjhybb_frm> sp_cgjhybb_frm;
extern QPointer<Tsp_cgjhzxmx_frm> sp_cgjhzxmx_frm;

namespace ld::purchase {
// Registers cggl_cgjhmx, cggl_cgjhhz, cggl_cgjhrbb, cggl_cgjhybb, cggl_cgjhzxmx.
void registerReportActions();
}  // namespace ld::purchase
