#pragma once

// The checks of the four list pages of the goods entry form: customer and
// supplier links, extra barcodes and extra units. Each takes the row as typed
// and the page's other rows, normalises what it reads and answers either a
// refusal (message and the box to correct) or the row to store. Nothing is
// written here: the rows reach the tables with the goods save.

#include <QString>
#include <QStringList>
#include <vector>

#include "goods/goods_ops.h"

namespace ld::goods {

enum class LinkSide { Customer, Supplier };

// A partner link row as typed into the page's boxes.
struct LinkEntry {
    QString partner;     // Edit13 / Edit10
    QString price;       // Edit81 / Edit91
    QString unit;        // ComboBox71 / ComboBox81
    QString partNumber;  // Edit82 / Edit92
    QString bz;          // Memo3 / Memo2
};

struct RowOutcome {
    int ret = 0;
    QString message;
    QString focus;  // objectName of the box to correct
};

struct LinkOutcome : RowOutcome {
    PartnerLink row;           // the row to store when ret is 0
    QString duplicateQuestion; // not empty: ask it first, store only on yes
};

// Checks a partner link in the page's order: code, the partner (exists, not
// stopped; its name is taken), price (empty = 0, decimal, not below 0, in the
// price format), transaction unit (one of `units`, ignoring case), then
// whether the partner is linked already (rows other than `editing`; -1 while
// adding). `entry.price` is rewritten as it will be shown.
LinkOutcome checkPartnerLink(db::Connection& c, LinkSide side, LinkEntry& entry, const QStringList& units,
                             const std::vector<PartnerLink>& rows, int editing, const QString& djgs);

// Changing one barcode: not empty and not another row's (ignoring case).
RowOutcome checkBarcode(const QString& barcode, const std::vector<ExtraBarcode>& rows, int editing);

// Adding barcodes, one per line: lines trimmed, blank ones dropped (`cleaned`
// is what the memo shows afterwards); a line already listed, or repeated
// above, is skipped with its message.
struct BarcodesOutcome : RowOutcome {
    QString cleaned;
    QStringList added;
    QStringList skipped;  // one message per skipped line
};
BarcodesOutcome checkNewBarcodes(const QString& lines, const std::vector<ExtraBarcode>& rows);

// A unit row as typed: quantities 1 and 2, and the unit between them.
struct UnitEntry {
    QString snone;
    QString dwmc;
    QString sntwo;
};
struct UnitOutcome : RowOutcome {
    ExtraUnit row;
};
// Checks in the page's order: quantity 1, the unit (one of `units` ignoring
// case, not the stock unit), quantity 2, then a unit already listed. The
// quantities are rewritten in the quantity format.
UnitOutcome checkExtraUnit(UnitEntry& entry, const QStringList& units, const QString& stockUnit,
                           const std::vector<ExtraUnit>& rows, int editing, const QString& slgs);

}  // namespace ld::goods
