#include "kit/report/reportstore.h"

#include <QFile>

#include "kit/db/connection.h"
#include "kit/report/templatestream.h"
#include "kit/settings/replacefile.h"

using namespace Qt::StringLiterals;

namespace ld::report {

StoreResult LoadReport(db::Connection& conn, const QString& key, ReportTemplate* t) {
    QString stream;
    try {
        db::Query q = conn.exec(u"SELECT zdybb FROM sp_reportb WHERE bbbh = ? LIMIT 1"_s, {key});
        if (!q.next()) return {};
        stream = q.text(u"zdybb"_s);
    } catch (const db::DbError&) {
        return {.ok = false, .message = u"查询报表时出现错误,可能是数据库连接中断引起的!"_s};
    }
    if (stream.trimmed().isEmpty()) return {};
    ReportTemplate loaded;
    if (!readTemplate(stream, &loaded)) return {.ok = false, .message = u"查询报表出现错误,可能是数据库连接中断引起的!"_s};
    *t = std::move(loaded);
    return {.loaded = true};
}

StoreResult RestoreReport(db::Connection& conn, const QString& key, const QString& czybh, const QString& czyxm) {
    try {
        const QDateTime now = conn.serverTime();
        const int changed = conn.execute(
            u"UPDATE sp_reportb SET zdybb = mrbb, cj_rbh = ?, cj_rxm = ?, cj_rq = ? WHERE bbbh = ?"_s,
            {czybh, czyxm, now, key});
        return {.restored = changed > 0};
    } catch (const db::DbError&) {
        return {.ok = false, .message = u"恢复报表时出现错误,可能是数据库连接中断引起的!"_s};
    }
}

StoreResult saveReportToDatabase(db::Connection& conn, const QString& key, const QString& caption,
                                 const ReportTemplate& t, const QString& czybh, const QString& czyxm) {
    const QString stream = writeTemplate(t);
    try {
        db::Transaction tx(conn);
        const QDateTime now = conn.serverTime();
        const int changed = conn.execute(
            u"UPDATE sp_reportb SET zdybb = ?, bbmc = ?, cj_rbh = ?, cj_rxm = ?, cj_rq = ? WHERE bbbh = ?"_s,
            {stream, caption, czybh, czyxm, now, key});
        if (changed == 0)
            conn.execute(u"INSERT INTO sp_reportb (bbbh, bbmc, zdybb, mrbb, cj_rbh, cj_rxm, cj_rq) "
                         u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                         {key, caption, stream, stream, czybh, czyxm, now});
        tx.commit();
        return {};
    } catch (const db::DbError&) {
        return {.ok = false, .message = u"保存报表到数据库时发生错误!"_s};
    }
}

StoreResult saveReportToFile(const QString& path, const ReportTemplate& t) {
    if (!settings::writeReplacing(path, writeTemplate(t).toUtf8()))
        return {.ok = false, .message = u"保存报表到本地时发生错误!"_s};
    return {};
}

StoreResult loadReportFromFile(const QString& path, ReportTemplate* t) {
    QFile f(path);
    ReportTemplate loaded;
    // A file longer than any template is refused before a byte of it is read.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTemplateBounds.bytes ||
        !readTemplate(QString::fromUtf8(f.readAll()), &loaded))
        return {.ok = false, .message = u"查询报表出现错误,可能是数据库连接中断引起的!"_s};
    *t = std::move(loaded);
    return {.loaded = true};
}

void SetReportCompanyName(ReportTemplate& t, const QString& gsmc) { setMemo(t, u"YMemo100"_s, gsmc); }

}  // namespace ld::report
