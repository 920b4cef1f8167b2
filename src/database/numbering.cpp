#include "database/numbering.h"

#include <QRegularExpression>
#include <QtDebug>

#include "database/procedures.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

QString serialText(qint64 serial, int digits) {
    return QString::number(serial).rightJustified(qMax(1, digits), u'0');
}

QString compose(const NumberRequest& r, const QString& yymmdd, qint64 serial) {
    return r.kind == NumberKind::Document ? r.prefix + yymmdd + serialText(serial, r.digits)
                                          : r.prefix + serialText(serial, r.digits);
}

QString drawNumber(db::Connection& c, const NumberRequest& r) {
    if (r.key.isEmpty() || !isPlainIdentifier(r.table) || !isPlainIdentifier(r.field)) return {};

    // One statement creates the row when missing and otherwise touches it:
    // either way the row is locked for the rest of the transaction, so the
    // values it returns are the last committed ones and nobody else can move
    // them. Creating cannot race: a second PC's insert waits on the unique key.
    qint64 last = 0;
    QString lastNumber;
    {
        auto q = c.exec(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, ?, '') "
                        "ON CONFLICT (dh) DO UPDATE SET lsh = sp_lsh.lsh RETURNING lsh, zhdh"_s,
                        {r.key, r.name});
        if (!q.next()) return {};
        last = q.integer(u"lsh"_s);
        lastNumber = q.text(u"zhdh"_s);
    }

    QString yymmdd;
    qint64 serial = last + 1;
    if (r.kind == NumberKind::Document) {
        QDate day = r.date.isValid() ? r.date : c.serverTime().date();
        yymmdd = day.toString(u"yyMMdd"_s);
        // The serial restarts when the year and month of the last number differ.
        if (lastNumber.mid(r.prefix.size(), 4) != yymmdd.left(4)) serial = 1;
    }

    const QString existsSql = u"SELECT 1 FROM "_s + r.table + u" WHERE "_s + r.field + u" = ?"_s;
    QString number = compose(r, yymmdd, serial);
    while (c.exists(existsSql, {number})) number = compose(r, yymmdd, ++serial);

    c.execute(u"UPDATE sp_lsh SET lsh = ?, zhdh = ? WHERE dh = ?"_s, {serial, number, r.key});
    return number;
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

QString nextDocumentNumber(db::Connection& c, const QString& prefix, const QString& name, const QString& table,
                           const QDate& date) {
    return nextNumber(c, {.kind = NumberKind::Document,
                          .digits = 4,
                          .key = prefix,
                          .prefix = prefix,
                          .name = name,
                          .table = table,
                          .field = u"djbh"_s,
                          .date = date});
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
