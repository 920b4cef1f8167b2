#pragma once

#include <QPointer>

#include "family/documentforms.h"
#include "family/reports/reportform.h"

// The other stock-in and other stock-out forms. Each list is the generic
// document list of its kind; both kinds share one entry form class, driven
// by the kind it is created for (objectName "sp_sprkgladd_frm" or
// "sp_spckgladd_frm"), since the two directions differ only in their facts.
class Tsp_sprkgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_sprkgl_frm(QWidget* parent = nullptr);
    QDialog* createSettingsForm() override;
    QDialog* createFindForm() override;
    ld::family::DocumentEntryForm* newEntryForm() override;
};

class Tsp_spckgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_spckgl_frm(QWidget* parent = nullptr);
    QDialog* createSettingsForm() override;
    QDialog* createFindForm() override;
    ld::family::DocumentEntryForm* newEntryForm() override;
};

// The entry form of either direction: the kind decides tables, captions,
// the category box and its picker, the price source and the stock sign.
class Tsp_otherstockadd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_otherstockadd_frm(const ld::family::DocumentKind& kind, QWidget* parent = nullptr);
};

class Tsp_sprkmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_sprkmx_frm(QWidget* parent = nullptr);
};
class Tsp_sprkhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_sprkhz_frm(QWidget* parent = nullptr);
};
class Tsp_spckmx_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_spckmx_frm(QWidget* parent = nullptr);
};
class Tsp_spckhz_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_spckhz_frm(QWidget* parent = nullptr);
};

extern QPointer<Tsp_sprkgl_frm> sp_sprkgl_frm;
extern QPointer<Tsp_spckgl_frm> sp_spckgl_frm;
extern QPointer<Tsp_otherstockadd_frm> sp_sprkgladd_frm;
extern QPointer<Tsp_otherstockadd_frm> sp_spckgladd_frm;
extern QPointer<ld::family::DocumentSettingsForm> sp_sprkglsz_frm;
extern QPointer<ld::family::DocumentSettingsForm> sp_spckglsz_frm;
extern QPointer<ld::family::DocumentFindForm> sp_sprkglfind_frm;
extern QPointer<ld::family::DocumentFindForm> sp_spckglfind_frm;
extern QPointer<Tsp_sprkmx_frm> sp_sprkmx_frm;
extern QPointer<Tsp_sprkhz_frm> sp_sprkhz_frm;
extern QPointer<Tsp_spckmx_frm> sp_spckmx_frm;
extern QPointer<Tsp_spckhz_frm> sp_spckhz_frm;

namespace ld::stock {
// What both directions add to the shared entry form: the category picker
// and the "其它信息" menu (supplier-goods, customer-goods and stock pickers).
std::shared_ptr<family::DocumentHooks> otherStockHooks(const family::DocumentKind& kind);
// Registers kcgl_sprkgl, kcgl_sprkmxb, kcgl_sprkhzb, kcgl_spckgl,
// kcgl_spckmxb and kcgl_spckhzb.
void registerOtherStockActions();
}  // namespace ld::stock
