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
    QDialog* createSettingsForm() override;
    QDialog* createFindForm() override;
    ld::family::DocumentEntryForm* newEntryForm() override;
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
    QDialog* createSettingsForm() override;
    QDialog* createFindForm() override;
    ld::family::DocumentEntryForm* newEntryForm() override;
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
    ld::family::DocumentFindForm* createFindForm() override;
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_cgjhglselect02_frm : public ld::family::DocumentCopyPicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect02_frm(ld::family::DocumentEntryForm* target, QWidget* parent = nullptr);
    ld::family::DocumentFindForm* createFindForm() override;
    ld::family::DocumentEntryForm* newLookForm() override;
};

class Tsp_cgjhglselectfind_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselectfind_frm(QWidget* parent = nullptr);
};

class Tsp_cgjhglselect02find_frm : public ld::family::DocumentFindForm {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect02find_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_cgthgl_frm> sp_cgthgl_frm;
extern QPointer<Tsp_cgthgladd_frm> sp_cgthgladd_frm;
extern QPointer<Tsp_cgthglsz_frm> sp_cgthglsz_frm;
extern QPointer<Tsp_cgthglfind_frm> sp_cgthglfind_frm;
extern QPointer<Tsp_cghhgl_frm> sp_cghhgl_frm;
extern QPointer<Tsp_cghhgladd_frm> sp_cghhgladd_frm;
extern QPointer<Tsp_cghhglsz_frm> sp_cghhglsz_frm;
extern QPointer<Tsp_cghhglfind_frm> sp_cghhglfind_frm;
extern QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
extern QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;
extern QPointer<Tsp_cgjhglselectfind_frm> sp_cgjhglselectfind_frm;
extern QPointer<Tsp_cgjhglselect02find_frm> sp_cgjhglselect02find_frm;

namespace ld::purchase {
// What the return and the exchange add to the shared entry form: the trading
// header and a "其它信息" menu drawing receipt lines.
std::shared_ptr<family::DocumentHooks> returnHooks();
std::shared_ptr<family::DocumentHooks> exchangeHooks();
// Registers cggl_cgthgl and cggl_cghhgl.
void registerReturnActions();
}  // namespace ld::purchase
