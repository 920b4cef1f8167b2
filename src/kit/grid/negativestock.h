#pragma once

#include <QString>
#include <vector>

namespace ld::db {
class Connection;
}

namespace ld::grid {

// Which document to check and where its fields are. Every table and field
// name is checked against the plain identifier pattern before use.
struct NegativeStockRequest {
    QString headerTable;                              // "sp_cgjhb"
    QString lineTable;                                // "sp_cgjhjlb"
    QString djbh;                                     // the document number
    QString warehouseCodeField;                       // "ckbh" of the header
    QString warehouseNameField;                       // "ckmc" of the header
    QString quantityField;                            // "sl" of the lines
    QString sign;                                     // "+" stock in, "-" stock out
    QString goodsNameField = QStringLiteral("spmc");  // of the lines
    QString unitField = QStringLiteral("spdwmc");     // the line's unit, looked up in sp_sp_dwb.dwmc
};

// One goods item whose stock would fall below zero, quantities in the stock unit.
struct NegativeStockRow {
    QString ckmc;
    QString spbh;
    QString spmc;
    QString spdwmc;    // the stock unit (sp_spb.spdwmc when that table has it, else the line's unit)
    double kcsl = 0;   // stock before
    double sumsl = 0;  // the document's quantity
    double hkcsl = 0;  // stock after
};

// The goods of the document whose stock in its warehouse would fall below
// zero after the operation, ordered by goods code. Quantities are converted
// to the stock unit by sntwo / snone of the goods' sp_sp_dwb row for the
// line's unit (unit names compared without letter case; factor 1 without a
// row or with a zero divisor). Throws std::invalid_argument for a name that is not a
// plain identifier or a sign other than "+"/"-", db::DbError when the
// database fails.
std::vector<NegativeStockRow> findNegativeStock(db::Connection& conn, const NegativeStockRequest& request);

}  // namespace ld::grid
