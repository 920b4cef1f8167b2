#pragma once

#include "family/documentforms.h"

// The transfer management list: the generic list of the transfer's
// descriptor, its preview of negative stock always shown before audit,
// un-audit and void.
class Tsp_spdbgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_spdbgl_frm(QWidget* parent = nullptr);
};

// The transfer entry form: both warehouse boxes from the descriptor, and a
// "其它信息" menu offering the stock picker alone.
class Tsp_spdbgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_spdbgladd_frm(QWidget* parent = nullptr);
};

namespace ld::stock {
// The transfer's forms: list, entry form, settings, search and its detail
// and summary reports.
const family::KindForms& transferForms();
// Registers kcgl_spdbgl, kcgl_spdbmx and kcgl_spdbhz.
void registerTransferActions();
}  // namespace ld::stock
