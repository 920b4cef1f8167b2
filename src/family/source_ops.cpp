#include "family/source_ops.h"

#include "database/procedures.h"
#include "kit/dataset/dataset.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

QString executed(const DocumentKind& k) {
    if (!database::isPlainIdentifier(k.drawing.executedColumn) ||
        !database::isPlainIdentifier(k.tables.lineTable) ||
        !database::isPlainIdentifier(k.tables.headerTable) ||
        !database::isPlainIdentifier(k.drawing.finishedColumn)) {
        throw db::DbError(u"单据类型的名称不合法: "_s + k.identity.code);
    }
    return k.drawing.executedColumn;
}

}  // namespace

QString sourceHeaderSql(const DocumentKind& source, bool open, int limit) {
    executed(source);
    QString sql = u"SELECT * FROM "_s + source.tables.headerTable + u" WHERE djbh LIKE '"_s +
                  source.identity.prefix + u"%'"_s;
    if (open) sql += u" AND "_s + source.drawing.finishedColumn + u" = 'N' AND sfzf = 'N' AND sfsh = 'Y'"_s;
    sql += u" ORDER BY id DESC"_s;
    if (limit > 0) sql += u" LIMIT "_s + QString::number(limit);
    return sql;
}

QString sourceLineSql(const DocumentKind& source, const QString& customSelect) {
    const QString column = executed(source);
    return u"SELECT a.*, a.sl - COALESCE(a."_s + column + u", 0) AS hssl"_s + customSelect + u" FROM "_s +
           source.tables.lineTable +
           u" a LEFT JOIN sp_spb hh ON a.spbh = hh.spbh WHERE a.djbh = ? ORDER BY a.id"_s;
}

bool lineCompleted(const Row& sourceLine, int quantityDecimals) {
    return dataset::roundTo(sourceLine.value(u"hssl"_s).toDouble(), quantityDecimals) <= 0;
}

QVariantMap drawnLine(const Row& l, const QString& sourceNumber, const Decimals& d) {
    QVariantMap v;
    for (const char* copied : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "dj", "zk", "bz"}) {
        v.insert(QString::fromLatin1(copied), l.value(QString::fromLatin1(copied)));
    }
    const double s = dataset::roundTo(l.value(u"sl"_s).toDouble(), d.quantity);
    const double h = dataset::roundTo(l.value(u"hssl"_s).toDouble(), d.quantity);
    QVariant sl = l.value(u"sl"_s), je = l.value(u"je"_s);
    if (h == s || h > s) {
        // Nothing executed yet, or more than ordered taken back: the line as it stands.
    } else if (h >= 0) {
        const double zk = l.value(u"zk"_s).isNull() ? 1.0 : l.value(u"zk"_s).toDouble();
        sl = h;
        je = dataset::roundTo(h * zk * dataset::roundTo(l.value(u"dj"_s).toDouble(), d.price), d.amount);
    } else {
        sl = 0.0;
        je = 0.0;
    }
    v.insert(u"sl"_s, sl);
    v.insert(u"je"_s, je);
    v.insert(u"yddh"_s, sourceNumber);
    v.insert(u"ydid"_s, l.value(u"id"_s));
    return v;
}

}  // namespace ld::family
