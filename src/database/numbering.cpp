#include "database/numbering.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <QtDebug>

#include "database/procedures.h"
#include "kit/db/boundrows.h"
#include "kit/db/builtonce.h"
#include "kit/db/statements.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

struct SavingTime {};

// The server's time as Connection::serverTime() reads it; the statement
// below is PostgreSQL's.
const QString kNow = db::SqlDialect(db::Backend::Postgres).serverTime();

bool isSavingTime(const QVariant& v) { return v.metaType() == QMetaType::fromType<SavingTime>(); }

bool isPlainRequest(const NumberRequest& r) {
    return !r.key.isEmpty() && isPlainIdentifier(r.table) && isPlainIdentifier(r.field);
}

// The "yymmdd" of a document number; codes have none.
QString dayOf(db::Connection& c, const NumberRequest& r) {
    if (r.kind != NumberKind::Document) return {};
    const QDate day = r.date.isValid() ? r.date : c.serverTime().date();
    return day.toString(u"yyMMdd"_s);
}

// The text of drawOnce's statement, which depends on the table, its number
// column and whether the serial restarts each month: built once for each.
QString drawOnceSql(const QString& table, const QString& field, bool document) {
    static db::BuiltOnce<QString> kept;
    return kept.get(table + QChar(1) + field + QChar(document ? u'd' : u'c'), [&] {
        // The number of a serial: the head and the serial with at least the digits asked for.
        const auto number = [](const QString& serial) { return u"? || printf('%0*d', ?, "_s + serial + u")"_s; };
        const QString next =
            document ? u"CASE WHEN substr(s.zhdh, ?, 4) = ? THEN s.lsh + 1 ELSE 1 END"_s : u"s.lsh + 1"_s;
        // "WHERE 1" keeps the upsert's ON from being read as a join's.
        return u"WITH RECURSIVE f(n) AS (SELECT COALESCE((SELECT "_s + next +
               u" FROM sp_lsh s WHERE s.dh = ?), 1) UNION ALL SELECT f.n + 1 FROM f WHERE EXISTS (SELECT 1 FROM "_s +
               table + u" WHERE "_s + field + u" = "_s + number(u"f.n"_s) +
               u")) INSERT INTO sp_lsh (dh, lsh, mc, zhdh) SELECT ?, MAX(f.n), ?, "_s + number(u"MAX(f.n)"_s) +
               u" FROM f WHERE 1 ON CONFLICT (dh) DO UPDATE SET lsh = excluded.lsh, zhdh = excluded.zhdh"
               u" RETURNING zhdh"_s;
    });
}

// One statement that draws the number on SQLite, whose write transaction
// already holds the whole database: the sequence row is read, the first free
// serial after its last (or from 1 when the year and month of its last
// number differ, or when there is no row yet) is looked for by one index
// probe per number already taken, and the row is created or advanced to it.
QString drawOnce(db::Connection& c, const NumberRequest& r, const QString& yymmdd) {
    QString head = r.prefix + (r.kind == NumberKind::Document ? yymmdd : QString());
    // Bound as text even when empty: a null would make every number null.
    if (head.isNull()) head = u""_s;
    const int digits = qMax(1, r.digits);
    const bool document = r.kind == NumberKind::Document;
    QVariantList values;
    if (document) values << int(r.prefix.size() + 1) << yymmdd.left(4);
    values << r.key << head << digits << r.key << r.name << head << digits;
    auto q = c.exec(drawOnceSql(r.table, r.field, document), values);
    return q.next() ? q.text(u"zhdh"_s) : QString();
}

// One statement that draws the number on PostgreSQL, built left to right with
// its values bound in the same order. The sequence row is created or locked
// and advanced by one upsert whose new values are computed from the row as it
// is once locked, so a PC that waited for another's save continues from that
// save's number. Numbers already in the table are looked up in the
// statement's own snapshot: a number written there some other way by a PC
// that committed while this statement waited for the row is refused by the
// table's unique key.
//
// `searchNew`: a missing sequence row is created with the first serial from
// 1 that the table does not hold. Without it a missing row starts at serial
// 1 as it is, and the table's unique key on the number refuses it when taken
// (every document header has one); the sequence row is then not read at all
// before the upsert meets it, which matters because every PC saving this
// kind updates that one row.
class NumberStatement {
public:
    // `yymmdd`: the day of a document's number; empty for the server's date,
    // read by the statement itself.
    NumberStatement(const NumberRequest& r, const QString& yymmdd, bool searchNew)
        : m_r(r), m_head(r.prefix + yymmdd), m_serverDay(r.kind == NumberKind::Document && yymmdd.isEmpty()) {
        // Bound as text even when empty: a null would make every number null.
        if (m_head.isNull()) m_head = u""_s;
        m_sql = u"WITH drawn AS (INSERT INTO sp_lsh AS s (dh, lsh, mc, zhdh) SELECT ?, f.n, ?, f.number FROM "_s;
        m_values << r.key << r.name;
        if (searchNew) {
            // Searched only while the row is missing; otherwise the insert
            // merely meets the row, and a search through every number of the
            // month would be wasted.
            m_values << r.key;
            firstFree(u"CASE WHEN EXISTS (SELECT 1 FROM sp_lsh WHERE dh = ?) THEN NULL ELSE 1 END"_s);
        } else {
            m_sql += u"(SELECT 1 AS n, "_s + composed(u"1"_s) + u" AS number)"_s;
        }
        m_sql += u" f ON CONFLICT (dh) DO UPDATE SET (lsh, zhdh) = (SELECT f.n, f.number FROM "_s;
        advance(yymmdd, u"s"_s);
        m_sql += u" f) RETURNING zhdh)"_s;
    }

    // What the statement carries, counted as values one by one: what one
    // statement may hold is measured so, however its rows travel.
    int valueCount() const { return int(m_values.size()) + m_carried; }

    // Rows `from` to `to` of `rows`, written by the same statement, each
    // carrying the number. Rows that ask for the saving time (the header)
    // are written as a list of values; any others travel as one bound value,
    // so the statement's text is the same whatever number of lines a
    // document holds.
    void write(const QString& table, const QStringList& columns, const std::vector<QVariantList>& all, size_t from,
               size_t to) {
        const std::vector<QVariantList> rows(all.begin() + qsizetype(from), all.begin() + qsizetype(to));
        m_sql += u", w"_s + QString::number(++m_writes) + u" AS (INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) +
                 u") "_s;
        const bool stamped = std::any_of(rows.cbegin(), rows.cend(), [](const QVariantList& row) {
            return std::any_of(row.cbegin(), row.cend(), isSavingTime);
        });
        if (!stamped) {
            const db::BoundRows bound(db::Backend::Postgres, table);
            QStringList read{u"(SELECT zhdh FROM drawn)"_s};
            for (qsizetype i = 1; i < columns.size(); ++i) read << bound.column(columns[i]);
            m_sql += u"SELECT "_s + read.join(u", "_s) + u" FROM "_s + bound.from() + u" ORDER BY "_s + bound.order() +
                     u")"_s;
            m_values << bound.value(columns.mid(1), rows);
            m_carried += int(rows.size() * size_t(columns.size())) - 1;
            return;
        }
        m_sql += u"VALUES "_s;
        for (size_t i = 0; i < rows.size(); ++i) {
            m_sql += i > 0 ? u", ((SELECT zhdh FROM drawn)"_s : u"((SELECT zhdh FROM drawn)"_s;
            for (const QVariant& v : rows[i]) {
                if (isSavingTime(v)) {
                    m_sql += u", "_s + kNow;
                } else {
                    m_sql += u", ?"_s;
                    m_values << v;
                }
            }
            m_sql += u")"_s;
        }
        m_sql += u")"_s;
    }

    // Runs the statement and gives back the number it drew (empty when none).
    QString run(db::Connection& c) {
        const QString sql = m_sql + u" SELECT zhdh FROM drawn"_s;
        auto q = c.exec(sql, m_values);
        return q.next() ? q.text(u"zhdh"_s) : QString();
    }

private:
    // The prefix and day followed by `serial` written with at least the digits asked for.
    QString composed(const QString& serial) {
        m_values << m_head << m_r.digits << m_r.digits;
        const QString text = u"CAST("_s + serial + u" AS TEXT)"_s;
        const QString head = m_serverDay ? u"CAST(? AS TEXT) || to_char("_s + kNow + u", 'YYMMDD')"_s
                                         : u"CAST(? AS TEXT)"_s;
        return head + u" || CASE WHEN length("_s + text + u") >= ? THEN "_s + text + u" ELSE lpad("_s + text +
               u", ?, '0') END"_s;
    }

    // The first free serial after the sequence row's (`row` names it): the
    // next one, or 1 when the year and month of its last number differ from
    // the date's.
    void advance(const QString& yymmdd, const QString& row) {
        if (m_r.kind == NumberKind::Document) {
            m_values << int(m_r.prefix.size() + 1);
            QString month = u"?"_s;
            if (m_serverDay) month = u"to_char("_s + kNow + u", 'YYMM')"_s;
            else m_values << yymmdd.left(4);
            firstFree(u"CASE WHEN substr("_s + row + u".zhdh, ?, 4) = "_s + month + u" THEN "_s + row +
                      u".lsh + 1 ELSE 1 END"_s);
        } else {
            firstFree(row + u".lsh + 1"_s);
        }
    }

    // The first serial from `base` whose number the table does not hold yet
    // (n), and that number: one index probe per number already taken. The
    // probe is a scalar subquery, which the planner keeps as a look-up per
    // number; as an EXISTS it may become a join that reads the whole table.
    void firstFree(const QString& base) {
        m_sql += u"(WITH RECURSIVE f(n) AS (SELECT CAST("_s + base + u" AS INTEGER) UNION ALL SELECT n + 1 FROM f "
                 "WHERE (SELECT 1 FROM "_s + m_r.table + u" WHERE "_s + m_r.field + u" = "_s;
        m_sql += composed(u"f.n"_s);
        m_sql += u" LIMIT 1) IS NOT NULL) SELECT COALESCE(MAX(n), 1) AS n, "_s;
        m_sql += composed(u"COALESCE(MAX(n), 1)"_s);
        m_sql += u" AS number FROM f)"_s;
    }

    const NumberRequest& m_r;
    QString m_head;
    const bool m_serverDay;
    QString m_sql;
    QVariantList m_values;
    int m_writes = 0;
    int m_carried = 0;  // values carried by bound rows beyond the one bound for them
};

QString drawNumber(db::Connection& c, const NumberRequest& r) {
    if (!isPlainRequest(r)) return {};
    if (c.dialect().isSqlite()) return drawOnce(c, r, dayOf(c, r));
    return NumberStatement(r, dayOf(c, r), true).run(c);
}

}  // namespace

QString nextNumber(db::Connection& c, const NumberRequest& r) {
    try {
        db::Transaction tx(c);
        const QString number = drawNumber(c, r);
        if (number.isEmpty()) return {};
        tx.commit();
        return number;
    } catch (const db::DbError& e) {
        qWarning().noquote() << "numbering failed:" << e.message() << e.driverMessage();
        return {};
    }
}

namespace {

// `searchNew`: see NumberStatement.
QString insertNumberedWith(db::Connection& c, const NumberRequest& r, const std::vector<NumberedRows>& writes,
                           bool searchNew, NumberedFault& fault) {
    // Opened here only where more than one statement is sent; a caller's
    // transaction makes it a savepoint.
    std::optional<db::Transaction> tx;
    QString number;
    std::vector<std::pair<size_t, size_t>> rest;  // rows left for statements of their own: write, first row
    if (c.dialect().isSqlite()) {
        tx.emplace(c);
        // The server's day is read first, as a step of the save of its own.
        const QString day = dayOf(c, r);
        fault = {.drawsNumber = true, .rows = {}};
        number = drawOnce(c, r, day);
        if (number.isEmpty()) return {};
        for (size_t w = 0; w < writes.size(); ++w) rest.push_back({w, 0});
    } else {
        // Without a date the statement reads the server's own.
        NumberStatement s(r, r.date.isValid() ? dayOf(c, r) : QString(), searchNew);
        NumberedFault statement{.drawsNumber = true, .rows = {}};
        for (size_t i = 0; i < writes.size(); ++i) {
            const NumberedRows& w = writes[i];
            const QStringList columns = QStringList{w.numberColumn} + w.columns;
            const size_t room = size_t(std::max(0, db::kMaxBoundValues - s.valueCount())) / size_t(columns.size());
            const size_t now = std::min(room, w.rows.size());
            if (now > 0) {
                s.write(w.table, columns, w.rows, 0, now);
                statement.rows.push_back({.write = i, .from = 0, .to = now});
            }
            if (now < w.rows.size()) rest.push_back({i, now});
        }
        // A save that is the statement alone is its own transaction, which
        // can be run again, searching, should the table refuse its number.
        const bool alone = rest.empty() && c.transactionDepth() == 0;
        // Rows that need statements of their own make it a transaction too.
        if (!alone && !searchNew) return insertNumberedWith(c, r, writes, true, fault);
        // The statement alone is still sent inside a transaction of its own:
        // a statement that commits as it ends answers with its rows before
        // the server answers for the commit, and the driver reads no further,
        // so a commit the server refuses (a deferred check) would pass for a
        // save. The COMMIT's own answer is read.
        if (alone || !rest.empty()) tx.emplace(c);
        try {
            fault = statement;
            number = s.run(c);
        } catch (const db::DbError& e) {
            // The statement alone was undone whole: a number the table
            // already holds is looked for again, searching as for a new
            // sequence and in a new snapshot.
            if (!alone || searchNew || e.code() != u"23505"_s) throw;
            tx.reset();
            return insertNumberedWith(c, r, writes, true, fault);
        }
        if (number.isEmpty()) return {};
    }
    for (const auto& [i, from] : rest) {
        const NumberedRows& w = writes[i];
        // The rows as they are (their lists shared, not copied), the saving
        // time put in where a row asks for it; the number begins each row.
        std::vector<QVariantList> rows(w.rows.begin() + qsizetype(from), w.rows.end());
        fault = {};
        for (QVariantList& row : rows) {
            if (std::none_of(row.cbegin(), row.cend(), isSavingTime)) continue;
            for (QVariant& v : row) {
                if (isSavingTime(v)) v = c.serverTime();
            }
        }
        const QStringList columns = QStringList{w.numberColumn} + w.columns;
        size_t first = from;
        const size_t perStatement = db::rowsPerStatement(columns.size());
        for (const db::Statement& st : db::rowStatements(c.backend(), w.table, columns, rows, {number})) {
            const size_t count = st.rows.empty() ? std::min(perStatement, w.rows.size() - first) : st.rows.size();
            fault = {.drawsNumber = false, .rows = {{.write = i, .from = first, .to = first + count}}};
            c.execute(st);
            first += count;
        }
    }
    fault = {};
    if (tx) tx->commit();
    return number;
}

}  // namespace

QVariant savingTime() { return QVariant::fromValue(SavingTime{}); }

QString insertNumbered(db::Connection& c, const NumberRequest& r, const std::vector<NumberedRows>& writes,
                       NumberedFault* fault) {
    if (!isPlainRequest(r)) return {};
    for (const NumberedRows& w : writes) {
        if (!isPlainIdentifier(w.table) || !isPlainIdentifier(w.numberColumn)) return {};
        for (const QString& col : w.columns) {
            if (!isPlainIdentifier(col)) return {};
        }
    }
    // A save of its own first tries the statement that does not read the
    // sequence row ahead; one inside a caller's transaction could not be run
    // again after a refusal, so it searches at once.
    NumberedFault ignored;
    return insertNumberedWith(c, r, writes, c.transactionDepth() > 0, fault ? *fault : ignored);
}

NumberRequest documentNumberRequest(const QString& prefix, const QString& name, const QString& table,
                                    const QDate& date) {
    return {.kind = NumberKind::Document,
            .digits = 4,
            .key = prefix,
            .prefix = prefix,
            .name = name,
            .table = table,
            .field = u"djbh"_s,
            .date = date};
}

QString nextDocumentNumber(db::Connection& c, const QString& prefix, const QString& name, const QString& table,
                           const QDate& date) {
    return nextNumber(c, documentNumberRequest(prefix, name, table, date));
}

void keepDocumentNumbersPast(db::Connection& c, const QString& prefix, const QString& name, const QString& table) {
    if (prefix.isEmpty() || !isPlainIdentifier(table)) return;
    // The highest number by its year and month, then its serial (a serial
    // past the four digits makes the number longer).
    const int month = int(prefix.size()) + 1;
    auto q = c.exec(u"SELECT djbh FROM "_s + table + u" WHERE djbh LIKE ? ESCAPE '\\' ORDER BY substr(djbh, ?, 4) DESC,"
                        u" LENGTH(djbh) DESC, djbh DESC LIMIT 1"_s,
                    {db::SqlDialect::startsWithPattern(prefix), month});
    if (!q.next()) return;
    const QString highest = q.text(u"djbh"_s);
    static const QRegularExpression shape(u"^[0-9]{6}([0-9]+)$"_s);
    const QRegularExpressionMatch m = shape.match(highest.mid(prefix.size()));
    if (!m.hasMatch()) return;
    const qlonglong serial = m.captured(1).toLongLong();
    auto row = c.exec(u"SELECT lsh, zhdh FROM sp_lsh WHERE dh = ?"_s + c.dialect().forUpdate(), {prefix});
    if (row.next()) {
        const QString kept = row.text(u"zhdh"_s).mid(prefix.size(), 4);
        const QString cleared = highest.mid(prefix.size(), 4);
        if (kept > cleared || (kept == cleared && row.value(u"lsh"_s).toLongLong() >= serial)) return;
        c.execute(u"UPDATE sp_lsh SET lsh = ?, zhdh = ? WHERE dh = ?"_s, {serial, highest, prefix});
        return;
    }
    c.execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, ?, ?, ?)"_s, {prefix, serial, name, highest});
}

}  // namespace ld::database

namespace ld::database {

CodeNumbering parseCodeNumbering(const QString& mc, int sz) {
    CodeNumbering n;
    n.automatic = sz == 1;
    const qsizetype comma = mc.indexOf(u',');
    if (comma >= 0) {
        n.prefix = mc.left(comma);
        if (comma + 1 < mc.size() && mc.at(comma + 1).isDigit() && mc.at(comma + 1).digitValue() > 0) {
            n.digits = mc.at(comma + 1).digitValue();
        }
    }
    if (!n.automatic) n.prefix.clear();
    return n;
}

CodeNumbering readCodeNumbering(db::Connection& c, const QString& gjz) {
    auto q = c.exec(u"SELECT mc, sz FROM sp_szb WHERE gjz = ? LIMIT 1"_s, {gjz});
    if (!q.next()) return {};
    return parseCodeNumbering(q.text(u"mc"_s), int(q.integer(u"sz"_s)));
}

NumberingCheck checkCodeNumbering(bool automatic, const QString& prefix, const QString& digitsText) {
    NumberingCheck r;
    r.numbering.automatic = automatic;
    if (!automatic) return r;
    static const QRegularExpression plain(u"^[A-Za-z0-9]*$"_s);
    static const QRegularExpression integer(u"^[+-]?[0-9]+$"_s);
    const auto refuse = [&r](const QString& message, bool onPrefix) {
        r.ret = 1;
        r.message = message;
        r.onPrefix = onPrefix;
        return r;
    };
    if (!plain.match(prefix).hasMatch()) return refuse(u"编号前缀只能是英文或数字!"_s, true);
    if (prefix.size() > 9) return refuse(u"编号前缀最多为九位的英文或数字!"_s, true);
    const QString digits = digitsText.trimmed();
    if (digits.isEmpty()) return refuse(u"编号流水号位数不能为空!"_s, false);
    if (!integer.match(digits).hasMatch()) return refuse(u"您输入的不是整数类型的编号流水号位数!"_s, false);
    const qlonglong value = digits.toLongLong();
    if (value <= 0) return refuse(u"编号流水号位数要大于零!"_s, false);
    if (value >= 10) return refuse(u"编号流水号位数不能大于9!"_s, false);
    r.numbering.prefix = prefix;
    r.numbering.digits = int(value);
    return r;
}

void writeCodeNumbering(db::Connection& c, const QString& gjz, const CodeNumbering& n) {
    if (n.automatic && n.prefix.isEmpty() && n.digits == 5) {
        c.execute(u"DELETE FROM sp_szb WHERE gjz = ?"_s, {gjz});
        return;
    }
    const QString mc = (n.automatic ? n.prefix : QString()) + u","_s + QString::number(n.automatic ? n.digits : 5);
    c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES (?, ?, ?) ON CONFLICT (gjz) DO UPDATE SET mc = excluded.mc, "
              "sz = excluded.sz"_s,
              {gjz, mc, n.automatic ? 1 : 0});
}

}  // namespace ld::database
