#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <functional>

#include "kit/db/connection.h"

namespace ld::bench {

// A new, seeded account set in a SQLite file.
std::unique_ptr<db::Connection> newSqliteAccountSet(const QString& file);

// A new, seeded account set for a benchmark: a SQLite file in a temporary
// folder (kept when LEDGERDESK_BENCH_KEEP is set, to look at query plans), or
// the PostgreSQL database `name` on the server LEDGERDESK_BENCH_PGHOST /
// LEDGERDESK_BENCH_PGPORT names, dropped first when it exists.
struct BenchAccountSet {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<db::Connection> conn;
};
BenchAccountSet openBenchAccountSet(bool postgres, const QString& name);

// Brings freshly generated tables into the state of an account set in use,
// so the first timed run does not pay for the generator's writes. SQLite's
// log is written into the file (a writer would otherwise copy the
// generator's whole log back on its first commits). PostgreSQL's tables are
// vacuumed, as its automatic vacuum has long done to an account set in use
// (else the first statement to read a table marks each of its rows as
// committed, and the automatic vacuum may start during a timed run), and
// the changed pages are written out.
void settle(db::Connection& c);

// How much data to generate.
struct Volume {
    int goods = 20000;
    int partners = 2000;
    int warehouses = 50;
    int documents = 200000;
    int linesPerDocument = 5;
};

// Fills an account set with realistic volume. Each table is filled only when
// the account set has it, so the generator grows with the schema.
class DataGenerator {
public:
    DataGenerator(db::Connection& c, Volume v, quint32 seed = 20261214);
    void run(const std::function<void(const QString&)>& progress = {});
    // Fills any table of the schema with n rows of plausible values for its
    // column types; used for tables without a dedicated generator.
    void fillGeneric(const QString& table, int rows);
    // Goods "SP00001".., warehouses "01".. and audited-looking purchase
    // receipts "CJ" + yymmdd + serial with lines over those goods.
    void fillGoods(int count);
    void fillReceipts(int documents, int linesPerDocument, int goods, int warehouses);
    // Warehouses "01".. named "仓库01".. and a stock row for each of `goods`
    // goods items in each of them, leaving out `skip` pairs in every 8, with
    // opening, incoming and outgoing quantities and unit costs.
    void fillStock(int goods, int warehouses, int skip = 0);
    // `rows` stock ledger rows and as many audit records of past receipts
    // "CJ24..." (five lines each) over goods 1..`goods` in warehouses
    // 1..`warehouses`, as years of audits leave them.
    void fillLedger(int rows, int goods, int warehouses);

private:
    bool has(const QString& table) const;
    db::Connection& m_conn;
    Volume m_volume;
    quint32 m_seed;
    QStringList m_tables;
};

}  // namespace ld::bench
