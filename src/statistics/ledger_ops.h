#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "family/reports/reportkind.h"
#include "kit/db/connection.h"

namespace ld::statistics {

// The stock movement ledger sp_spkclslsb: every stock change the audit,
// un-audit and void routines made, newest first, and its purge.

// The document type names the ledger's type filter offers, in its order. A
// list of names, not of kinds: a row is found when its `djlx` is the chosen
// text, whichever kind wrote it.
const QStringList& ledgerTypeNames();
// The operations: 审核, 反审, 作废.
const QStringList& ledgerOperations();

// 商品库存历史流水表: rights "06c5f1z" .. "06c5f7z", 批量删除 the sixth.
const family::reports::ReportKind& stockLedgerReport();

// The ledger's rows at this moment.
qint64 ledgerRowCount(db::Connection& c);

struct PurgeOutcome {
    int ret = 0;
    QString message;  // "数据删除成功,目前剩下" + the rows left + "笔数据!"
    qint64 left = 0;
};

// Deletes the ledger rows of operations on or before `lastDay` in one
// statement of one transaction and counts the rows left. Rows written
// meanwhile by other PCs (a later operation) are never touched: nothing is
// emptied on the strength of an earlier look at the table.
PurgeOutcome purgeLedger(db::Connection& c, const QDate& lastDay);

}  // namespace ld::statistics
