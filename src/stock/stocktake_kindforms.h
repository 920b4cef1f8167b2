#pragma once

#include "family/documentforms.h"
#include "family/kindforms.h"

// The stocktake management list: the family's list of the stocktake kind,
// whose audit asks about counts the stock has moved away from since they
// were loaded.
class Tsp_sppdgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_sppdgl_frm(QWidget* parent = nullptr);
};

// The stocktake entry form: the family's entry form of the stocktake kind.
// A new document starts from the scope chooser and loads the warehouse's
// book stock, each count preset to the book quantity.
class Tsp_sppdgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_sppdgladd_frm(QWidget* parent = nullptr);
    // Opened by `list` in a mode, as its buttons open it.
    Tsp_sppdgladd_frm(ld::family::DocumentListForm& list, const QString& mode, QWidget* parent = nullptr);
};

namespace ld::stock {
// The stocktake's forms: list, entry form, settings, search and its detail
// and summary reports.
const family::KindForms& stocktakeForms();
// Registers kcgl_sppdgl, kcgl_sppdmxb, kcgl_sppdhzb, kcgl_pdkqygb and xtsz_spcbjsfs.
void registerStocktakeActions();
}  // namespace ld::stock
