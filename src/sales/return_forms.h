#pragma once

#include <QPointer>

#include "family/documentforms.h"

// The sales return's and exchange's forms: the generic document forms
// configured by their descriptors, and the delivery-line source pickers they
// draw from.
class Tsp_xsthgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_xsthgl_frm(QWidget* parent = nullptr);
};

class Tsp_xsthgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_xsthgladd_frm(QWidget* parent = nullptr);
};

class Tsp_xsthglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_xsthglsz_frm(QWidget* parent = nullptr);
};

class Tsp_xsthglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xsthglfind_frm(QWidget* parent = nullptr);
};

class Tsp_xshhgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_xshhgl_frm(QWidget* parent = nullptr);
};

class Tsp_xshhgladd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_xshhgladd_frm(QWidget* parent = nullptr);
};

class Tsp_xshhglsz_frm : public ld::family::DocumentSettingsForm {
    Q_OBJECT
public:
    explicit Tsp_xshhglsz_frm(QWidget* parent = nullptr);
};

class Tsp_xshhglfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_xshhglfind_frm(QWidget* parent = nullptr);
};

// The delivery-line source pickers: deliveries with what is still open for
// returns (`sl` − `thsl`) or for exchanges (`sl` − `hhsl`).
class Tsp_xschglselect_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_xschglselect02_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentEntryForm* newLookForm() override;
};

extern QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;
extern QPointer<Tsp_xschglselect02_frm> sp_xschglselect02_frm;

namespace ld::sales {
// The return's and the exchange's forms: the trading header, the
// customer's print rule and a "其它信息" menu drawing delivery lines.
const family::KindForms& salesReturnForms();
const family::KindForms& salesExchangeForms();
// Registers xsgl_xsthgl and xsgl_xshhgl.
void registerSalesReturnActions();
}  // namespace ld::sales
