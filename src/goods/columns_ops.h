#pragma once

#include "database/numbering.h"

// Goods custom columns and the goods code numbering. A custom column is a
// definition row of sp_sp_columnb and, at the same time, a real column of
// sp_spb named by its code; both change together in one transaction.

#include <QString>

#include "kit/db/connection.h"

namespace ld::goods {

// One definition as the editor holds it; numbers as typed.
struct ColumnDefinition {
    qint64 id = 0;
    QString zdbh;   // made by the program
    QString zdmc;
    QString nx;     // "数字", "文字(100以内)" or "文字(1000以内)"
    QString xskd;   // display width 0..999, required
    QString px;     // display order 0..999 or empty
    QString mrz;    // default value
    bool bt = false;
    bool zdjzbxs = false;
    bool bxwcyz = false;
    QString cyz;    // common values, one per line
};

// The three kinds an operator may choose, in list order.
QStringList columnKinds();

struct ColumnOutcome {
    int ret = 0;
    QString message;
    QString focus;  // objectName of the editor box to correct
    QString zdbh;
};

// The next free code: one above the highest definition, skipped past any
// column of sp_spb that already carries the name.
QString nextColumnCode(db::Connection& c);

// Checks an editor's entries in the editor's order and normalises them
// (trimmed default, cleaned and reformatted common values). `storedName` is
// the name before a change (update) or empty (add).
ColumnOutcome checkColumnDefinition(db::Connection& c, ColumnDefinition& def, bool add, const QString& storedName,
                                    const QString& tygs);

// Adds a definition and its real column of sp_spb in one transaction.
ColumnOutcome addCustomColumn(db::Connection& c, ColumnDefinition& def, const QString& tygs);
// Rewrites a definition: the code and the kind (with its type and length)
// never change, and are not written.
ColumnOutcome updateCustomColumn(db::Connection& c, ColumnDefinition& def, const QString& storedName,
                                 const QString& tygs);
// Deletes a definition and drops its real column (a missing column is no error).
ColumnOutcome deleteCustomColumn(db::Connection& c, qint64 id);

// Reads the definitions in display order (empty px first, then px, then id).
std::vector<ColumnDefinition> listColumnDefinitions(db::Connection& c, const QString& where = {},
                                                    const QVariantList& values = {});

// The definition search: empty texts add no condition.
struct ColumnCriteria {
    QString zdbh, zdmc, nx, mrz, bt, zdjzbxs, bxwcyz, cyz;
};
std::vector<ColumnDefinition> searchColumnDefinitions(db::Connection& c, const ColumnCriteria& k);

// The goods code numbering of the settings row "spbh" of sp_szb.
using CodeNumbering = database::CodeNumbering;
CodeNumbering readCodeNumbering(db::Connection& c);

struct NumberingOutcome {
    int ret = 0;
    QString message;
    QString focus;
    CodeNumbering saved;
};
// Checks and stores the numbering; the default state (automatic, no prefix,
// 5 digits) deletes the row.
NumberingOutcome saveCodeNumbering(db::Connection& c, bool automatic, const QString& prefix, const QString& digits);

}  // namespace ld::goods
