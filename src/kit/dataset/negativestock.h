#pragma once

#include <QString>

namespace ld::dataset {

// One goods item whose stock in one warehouse would fall below zero by an
// operation, quantities in the goods' stock unit: what the stock routines'
// preview finds and the negative-stock warning lists.
struct NegativeStockRow {
    QString ckmc;
    QString spbh;
    QString spmc;
    QString spdwmc;    // the stock unit (the goods list's, else the line's unit)
    double kcsl = 0;   // stock before
    double sumsl = 0;  // the quantity the operation takes out (negative: brings in)
    double hkcsl = 0;  // stock after
};

}  // namespace ld::dataset
