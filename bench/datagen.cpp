#include "datagen.h"

#include <QRandomGenerator>

#include "database/accountset.h"
#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::bench {

std::unique_ptr<db::Connection> newSqliteAccountSet(const QString& file) {
    db::ConnectionSettings s;
    s.file = file;
    s.createIfMissing = true;
    auto c = db::Connection::open(s);
    database::initializeAccountSet(*c, {.administratorPassword = u"bench"_s});
    return c;
}

void settle(db::Connection& c) {
    if (c.dialect().isSqlite()) {
        c.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        return;
    }
    c.execute(u"VACUUM"_s);
    c.execute(u"CHECKPOINT"_s);
}

BenchAccountSet openBenchAccountSet(bool postgres, const QString& name) {
    BenchAccountSet t;
    if (!postgres) {
        t.dir = std::make_unique<QTemporaryDir>();
        if (qEnvironmentVariableIsSet("LEDGERDESK_BENCH_KEEP")) {
            t.dir->setAutoRemove(false);
            qInfo("SQLite file kept in %s", qPrintable(t.dir->path()));
        }
        t.conn = newSqliteAccountSet(t.dir->filePath(name + u".db"_s));
        return t;
    }
    db::ConnectionSettings s;
    s.backend = db::Backend::Postgres;
    s.host = qEnvironmentVariable("LEDGERDESK_BENCH_PGHOST");
    s.port = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_PGPORT");
    if (s.port == 0) s.port = 5432;
    s.user = u"postgres"_s;
    s.database = u"postgres"_s;
    database::dropDatabase(s, name);
    database::createDatabase(s, name);
    s.database = name;
    t.conn = db::Connection::open(s);
    database::initializeAccountSet(*t.conn, {.administratorPassword = u"bench"_s});
    return t;
}

DataGenerator::DataGenerator(db::Connection& c, Volume v, quint32 seed)
    : m_conn(c), m_volume(v), m_seed(seed), m_tables(c.tables()) {}

bool DataGenerator::has(const QString& table) const { return m_tables.contains(table); }

void DataGenerator::fillGeneric(const QString& table, int rows) {
    const database::Table* t = database::findTable(table);
    if (!t || rows <= 0) return;
    QRandomGenerator rnd(m_seed ^ qHash(table));
    QStringList names;
    QStringList marks;
    for (const auto& c : t->columns) {
        if (c.type == database::ColumnType::Identity) continue;
        names << c.name;
        marks << u"?"_s;
    }
    db::Transaction tx(m_conn);
    auto q = m_conn.prepare(u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s +
                            marks.join(u", "_s) + u")"_s);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        for (const auto& c : t->columns) {
            switch (c.type) {
            case database::ColumnType::Identity:
                break;
            case database::ColumnType::Text:
                if (c.defaultValue == u"'N'"_s) {
                    q.bind(rnd.bounded(4) == 0 ? u"Y"_s : u"N"_s);
                } else {
                    q.bind(c.name + QString::number(i).rightJustified(6, u'0'));
                }
                break;
            case database::ColumnType::Integer:
            case database::ColumnType::BigInt:
                q.bind(int(rnd.bounded(1000)));
                break;
            case database::ColumnType::Float:
                q.bind(double(rnd.bounded(100000)) / 100.0);
                break;
            case database::ColumnType::DateTime:
                q.bind(start.addSecs(qint64(rnd.bounded(3 * 365 * 24)) * 3600));
                break;
            case database::ColumnType::Blob:
                q.bind(QVariant(QMetaType(QMetaType::QByteArray)));
                break;
            }
        }
        q.exec();
    }
    tx.commit();
}

void DataGenerator::fillGoods(int count) {
    QRandomGenerator rnd(m_seed);
    db::Transaction tx(m_conn);
    auto q = m_conn.prepare(u"INSERT INTO sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, "
                            "spzdbj, sppfj, spsj, spty) VALUES (?, ?, ?, ?, '个', '0001', '五金', ?, ?, ?, ?, ?, ?, 'N')"_s);
    for (int i = 1; i <= count; ++i) {
        const double price = double(rnd.bounded(10000)) / 100.0;
        q.bind(u"SP"_s + QString::number(i).rightJustified(5, u'0')).bind(u"商品"_s + QString::number(i));
        q.bind(u"规格"_s + QString::number(i % 37)).bind(u"69"_s + QString::number(10000000000LL + i));
        q.bind(price).bind(price).bind(price * 1.3).bind(price * 1.1).bind(price * 1.2).bind(price * 1.5).exec();
    }
    tx.commit();
}

void DataGenerator::fillStock(int goods, int warehouses, int skip) {
    db::Transaction tx(m_conn);
    auto q = m_conn.prepare(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl)"
                            u" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int w = 1; w <= warehouses; ++w) {
        const QString ck = QString::number(w).rightJustified(2, u'0');
        for (int g = 1; g <= goods; ++g) {
            if ((g + w) % 8 < skip) continue;
            const double kcsl = double((g * 7 + w) % 40), qcsl = double((g + w) % 11);
            const double kcdj = double(100 + (g * 13 + w) % 9900) / 100.0;
            q.bind(ck).bind(u"SP"_s + QString::number(g).rightJustified(5, u'0')).bind(kcsl).bind(kcdj).bind(qcsl);
            q.bind(kcdj * 0.9).bind(kcsl + 3 * qcsl).bind(3 * qcsl - qcsl).exec();
        }
    }
    auto ck = m_conn.prepare(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s);
    for (int w = 1; w <= warehouses; ++w) {
        const QString code = QString::number(w).rightJustified(2, u'0');
        ck.bind(code).bind(u"仓库"_s + code).exec();
    }
    tx.commit();
}

void DataGenerator::fillLedger(int rows, int goods, int warehouses) {
    // Rows 1..n of a recursive count, the same statement on both backends;
    // fixed-width codes from numbers as the other fills make them.
    const QString counted = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "_s;
    const QString goodsCode = u"'SP' || substr(CAST(100000 + 1 + i % %1 AS TEXT), 2)"_s.arg(qMax(1, goods));
    const QString warehouseCode = u"substr(CAST(100 + 1 + i % %1 AS TEXT), 2)"_s.arg(qMax(1, warehouses));
    const QString document = u"'CJ24' || CAST(1000000 + i / 5 AS TEXT)"_s;
    db::Transaction tx(m_conn);
    m_conn.execute(counted + u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl,"
                             u" cksl, hkcsl, ykcdj, hkcdj) SELECT '2025-06-01 09:00:00', "_s +
                       warehouseCode + u", '仓库', 'CJ', "_s + document + u", '2025-06-01 00:00:00', '审核', "_s +
                       goodsCode + u", 10, 2, 0, 12, 1.5, 1.5 FROM n"_s,
                   {rows});
    m_conn.execute(counted + u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm, lysl)"
                             u" SELECT 'cgjh', "_s +
                       document + u", "_s + warehouseCode + u", "_s + goodsCode +
                       u", 2, 1.5, 1.5, 1.5, '', '', 0 FROM n"_s,
                   {rows});
    tx.commit();
}

void DataGenerator::fillReceipts(int documents, int linesPerDocument, int goods, int warehouses) {
    QRandomGenerator rnd(m_seed + 7);
    db::Transaction tx(m_conn);
    auto head = m_conn.prepare(u"INSERT INTO sp_cgjhb (djbh, kdrq, czrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, "
                               "yje, sfcw, cxyje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Y', 'N', 0, 'N', 0)"_s);
    auto line = m_conn.prepare(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                               "VALUES (?, ?, ?, '个', ?, ?, 1, ?)"_s);
    const QDate first(2024, 1, 1);
    for (int d = 0; d < documents; ++d) {
        const QDate day = first.addDays(d * 1000 / qMax(1, documents));
        const QString djbh = u"CJ"_s + day.toString(u"yyMMdd"_s) + QString::number(d).rightJustified(6, u'0');
        double total = 0;
        for (int l = 0; l < linesPerDocument; ++l) {
            const int g = 1 + int(rnd.bounded(qMax(1, goods)));
            const double sl = 1 + rnd.bounded(20), dj = double(rnd.bounded(10000)) / 100.0;
            total += sl * dj;
            line.bind(djbh).bind(u"SP"_s + QString::number(g).rightJustified(5, u'0')).bind(u"商品"_s + QString::number(g));
            line.bind(sl).bind(dj).bind(sl * dj).exec();
        }
        const QString ck = QString::number(1 + rnd.bounded(qMax(1, warehouses))).rightJustified(2, u'0');
        head.bind(djbh).bind(day).bind(QDateTime(day, QTime(9, 0))).bind(u"S"_s + QString::number(d % 2000));
        head.bind(u"供应商"_s + QString::number(d % 2000)).bind(ck).bind(u"仓库"_s + ck).bind(total).exec();
    }
    tx.commit();
}

void DataGenerator::run(const std::function<void(const QString&)>& progress) {
    const auto say = [&](const QString& s) {
        if (progress) progress(s);
    };
    struct Fill { const char* table; int rows; };
    say(u"sp_spb"_s);
    fillGoods(m_volume.goods);
    say(u"sp_cgjhb"_s);
    fillReceipts(m_volume.documents, m_volume.linesPerDocument, m_volume.goods, m_volume.warehouses);
    const Fill fills[] = {
        {"sp_wldwb", m_volume.partners},
        {"sp_ckb", m_volume.warehouses},
        {"sp_czrzb", m_volume.documents / 10},
    };
    for (const Fill& f : fills) {
        const QString table = QString::fromLatin1(f.table);
        if (!has(table)) continue;
        say(table);
        fillGeneric(table, f.rows);
    }
}

}  // namespace ld::bench
