#include "database/numbering.h"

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

    // Creating the row cannot race: a second PC's insert waits on the unique
    // key and then does nothing.
    c.execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, ?, '') ON CONFLICT (dh) DO NOTHING"_s,
              {r.key, r.name});
    // Touching the row takes its lock for the rest of the transaction, so the
    // read below sees the last committed serial and nobody else can move it.
    c.execute(u"UPDATE sp_lsh SET lsh = lsh WHERE dh = ?"_s, {r.key});
    auto q = c.exec(u"SELECT lsh, zhdh FROM sp_lsh WHERE dh = ?"_s, {r.key});
    if (!q.next()) return {};
    const qint64 last = q.integer(u"lsh"_s);
    const QString lastNumber = q.text(u"zhdh"_s);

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
