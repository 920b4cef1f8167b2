#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "kit/db/connection.h"

namespace ld::database {

enum class NumberKind { Code = 1, Document = 2 };

// One request for the next code or document number kept in `sp_lsh`.
struct NumberRequest {
    NumberKind kind = NumberKind::Document;
    int digits = 4;     // serial digits (at least this many are written)
    QString key;        // `dh`, the sequence key ("CJ", "SPBH")
    QString prefix;     // written before the date or serial
    QString name;       // `mc`, the sequence's name, stored when the row is created
    QString table;      // the table whose `field` must not hold the number yet
    QString field;
    QDate date = {};    // documents: the date of the save; none = the server's date
};

// The next free number: documents are prefix + "yymmdd" + a serial that
// restarts when the year and month change; codes are prefix + serial. The
// sequence row is locked and advanced inside the caller's transaction, so two
// PCs saving at once never get the same number and a failed save does not use
// one up. Returns an empty text on any failure.
QString nextNumber(db::Connection& c, const NumberRequest& r);

// Rows that carry a number as it is drawn: `numberColumn` of each row gets
// it, `columns` name the row's other values in order.
struct NumberedRows {
    QString table;
    QString numberColumn;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// A row value of insertNumbered's rows standing for the server's time of the
// save, as serverTime() gives it. Where the number is drawn and the rows are
// written by one statement (PostgreSQL) the server writes its own clock
// there, and a request without a date takes the server's date the same way,
// so the save spends no round trip on asking the time.
QVariant savingTime();

// What the statement that failed in insertNumbered was doing: drawing the
// number, writing rows (each range is `from` to `to` of `writes[write].rows`),
// or both at once (PostgreSQL's one statement). Neither: something else of
// the save, such as reading the server's time.
struct NumberedFault {
    struct Rows {
        size_t write = 0;
        size_t from = 0;
        size_t to = 0;
    };
    bool drawsNumber = false;
    std::vector<Rows> rows;
};

// Draws the next number as nextNumber does and writes `writes` carrying it,
// inside the caller's transaction. The sequence row stays locked until that
// transaction ends, so this is meant to be the saving transaction's last
// step: on PostgreSQL the number is drawn and the rows are written by one
// statement, and the row is held only for that statement and the commit.
// Returns the number; empty when the request or a name is not usable
// (nothing written). A database fault is thrown as DbError, so the caller can
// retry a deadlock; its rollback gives the serial back. `fault`, when given,
// tells what the statement that threw was doing.
QString insertNumbered(db::Connection& c, const NumberRequest& r, const std::vector<NumberedRows>& writes,
                       NumberedFault* fault = nullptr);

// Document numbers of the families: kind 2, four digits, key = prefix,
// checked against `djbh` of `table`.
NumberRequest documentNumberRequest(const QString& prefix, const QString& name, const QString& table,
                                    const QDate& date);
QString nextDocumentNumber(db::Connection& c, const QString& prefix, const QString& name, const QString& table,
                           const QDate& date);

// Before the documents numbered under `prefix` leave `table` (the data
// clearing), the sequence row of `prefix` is raised to the highest of their
// numbers when it stands below it (or is missing), inside the caller's
// transaction: rows that survive may still name those numbers, and a number
// any row names is never given to another document. `name`: the sequence's
// name, stored when the row is created.
void keepDocumentNumbersPast(db::Connection& c, const QString& prefix, const QString& name, const QString& table);

}  // namespace ld::database

namespace ld::database {

// How codes of one kind (goods "spbh", staff "rybh", partners "wldwbh",
// goods structures "gzbh") are numbered: a row of sp_szb whose `sz` is 1 for
// automatic codes and whose `mc` is prefix + "," + digits. No row means
// automatic, no prefix, 5 digits.
struct CodeNumbering {
    bool automatic = true;
    QString prefix;
    int digits = 5;
};

// Reads `mc` and `sz` of such a row: the prefix is the text before the first
// comma, the digit count the one character after it.
CodeNumbering parseCodeNumbering(const QString& mc, int sz);
CodeNumbering readCodeNumbering(db::Connection& c, const QString& gjz);

// Checks what the operator typed in a numbering dialog. On a refusal `message`
// is the system's text and `onPrefix` tells which box it is about.
struct NumberingCheck {
    int ret = 0;
    QString message = {};
    bool onPrefix = false;
    CodeNumbering numbering = {};
};
NumberingCheck checkCodeNumbering(bool automatic, const QString& prefix, const QString& digitsText);

// Stores the numbering inside the caller's transaction; the default state is
// stored by deleting the row.
void writeCodeNumbering(db::Connection& c, const QString& gjz, const CodeNumbering& n);

}  // namespace ld::database
