#pragma once

#include "family/documentforms.h"

// The other stock-in and other stock-out forms: the generic document forms
// of the two kinds' descriptors. Both kinds share one entry form class,
// driven by the kind it is created for (objectName "sp_sprkgladd_frm" or
// "sp_spckgladd_frm"), since the two directions differ only in their facts.
class Tsp_sprkgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_sprkgl_frm(QWidget* parent = nullptr);
};

class Tsp_spckgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_spckgl_frm(QWidget* parent = nullptr);
};

// The entry form of either direction: the kind decides tables, captions,
// the category box and its picker, the price source and the stock sign.
class Tsp_otherstockadd_frm : public ld::family::DocumentEntryForm {
    Q_OBJECT
public:
    explicit Tsp_otherstockadd_frm(const ld::family::DocumentKind& kind, QWidget* parent = nullptr);
};

namespace ld::stock {
// What both directions add to the shared entry form: the category picker
// and the "其它信息" menu (supplier-goods, customer-goods and stock pickers).
std::shared_ptr<family::DocumentHooks> otherStockHooks(const family::DocumentKind& kind);
// The same hooks for another one-warehouse stock document kind (the category
// picker serves only a kind that has a category): a new object for the kind.
// Its "其它信息" lists the suppliers' goods links before the customers',
// unless `customersFirst`.
std::shared_ptr<family::DocumentHooks> makeStockDocumentHooks(const family::DocumentKind& kind,
                                                              bool customersFirst = false);
// The "其它信息" item 商品库存信息 of a stock document's entry form: the
// stock picker appending lines.
void addStockLinesItem(family::DocumentEntryForm& f, QMenu* menu);
// Each direction's forms: its list, entry form, settings, search and its
// detail and summary reports.
const family::KindForms& otherStockInForms();
const family::KindForms& otherStockOutForms();
// Registers kcgl_sprkgl, kcgl_sprkmxb, kcgl_sprkhzb, kcgl_spckgl,
// kcgl_spckmxb and kcgl_spckhzb.
void registerOtherStockActions();
}  // namespace ld::stock
