#include "datagen.h"

#include <QRandomGenerator>

#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::bench {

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

void DataGenerator::run(const std::function<void(const QString&)>& progress) {
    const auto say = [&](const QString& s) {
        if (progress) progress(s);
    };
    struct Fill { const char* table; int rows; };
    const Fill fills[] = {
        {"sp_spb", m_volume.goods},
        {"sp_wldwb", m_volume.partners},
        {"sp_ckb", m_volume.warehouses},
        {"sp_cgjhb", m_volume.documents},
        {"sp_cgjhjlb", m_volume.documents * m_volume.linesPerDocument},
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
