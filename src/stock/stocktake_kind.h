#pragma once

#include "family/documentkind.h"

namespace ld::stock {

// The stocktake ("KF", 商品盘点): one warehouse counted whole or by goods
// category. Its lines keep the book stock when loaded, the counted quantity
// and their difference; the audit moves the warehouse's stock by that
// difference and never changes the stock unit cost. Its audit is the kind's
// own: counts the stock moved away from since loading are asked about first.
const family::DocumentKind& stocktakeKind();

// The numbers of a stocktake line: quantities, prices and amounts.
QStringList stocktakeQuantityColumns();  // kcsl, pdsl, sysl, qcsl, rksl, cksl
QStringList stocktakePriceColumns();     // dj, qcdj, kcdj
QStringList stocktakeAmountColumns();    // kcje, pdje, syje, qcje, rkje, ckje

}  // namespace ld::stock
