#pragma once

#include <QPointer>

#include "family/documentforms.h"

// The purchase return's and exchange's forms: the generic document forms
// configured by their descriptors, and the receipt-line source pickers they
// draw from.
class Tsp_cgthgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_cgthgl_frm(QWidget* parent = nullptr);
};

class Tsp_cgthgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_cgthgladd_frm(QWidget* parent = nullptr);
};

class Tsp_cgthglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_cgthglsz_frm(QWidget* parent = nullptr);
};

class Tsp_cgthglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgthglfind_frm(QWidget* parent = nullptr);
};

class Tsp_cghhgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_cghhgl_frm(QWidget* parent = nullptr);
};

class Tsp_cghhgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_cghhgladd_frm(QWidget* parent = nullptr);
};

class Tsp_cghhglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_cghhglsz_frm(QWidget* parent = nullptr);
};

class Tsp_cghhglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cghhglfind_frm(QWidget* parent = nullptr);
};

// The receipt-line source pickers: receipts with what is still open for
// returns (`sl` − `thsl`) or for exchanges (`sl` − `hhsl`).
class Tsp_cgjhglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_cgjhglselect02_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

extern QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
extern QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;

namespace ld::purchase {
// The return's and the exchange's forms: the trading header and a
// "其它信息" menu drawing receipt lines.
const family::KindForms& returnForms();
const family::KindForms& exchangeForms();
// Registers cggl_cgthgl and cggl_cghhgl.
void registerReturnActions();
}  // namespace ld::purchase
