// Save plus audit of every stock-moving kind the operators enter every day
// (purchase receipts, sales deliveries, 借入单, assemblies, 领料单, 库存调整单,
// purchase and sales returns, other stock in and out) at 1, 5, 20 and 200
// lines, fixed and varying from document to document, as the operator
// meets them (the program's own save and audit), against the minimal
// hand-written SQL a careful programmer would send for the same rows, naming
// only the columns it fills (the two sides' rows are compared before timing):
// the number, the header and the lines in one saving transaction; in one
// auditing transaction the header's state changed and read back, the lines
// read with the conversion row of their goods and unit, the stock rows moved
// and read back with one upsert, the ledger and the audit record each in one
// multi-row statement. The careful side is as fast as its writer could make
// it for each engine: the fewest statements and round trips (the number
// drawn and read back by one statement, the header's state changed and its
// warehouses read back by one, the stock rows moved and read back by one),
// every list of rows in one statement whose text is made for its count, kept
// prepared per text by the connection as the program's statements are (so a
// count seen before is not prepared again), and no column named that the rows
// do not need. The program's rows on SQLite go in fixed batches (16, 4 and 1
// rows to a statement): a handful of statements of a few texts for a
// document of any size. Odd documents are typed in boxes of 12, even ones in
// the goods' own unit. Instructions beside the times: bench/instructions.sh,
// which counts each side's timed runs alone.
// Also the receipt list's first screen (newest 100 headers and the first
// one's lines, filled as the grid fills them), and eight operators at once
// against one, beside the same for the smallest write transaction.
//
// The account set holds LEDGERDESK_BENCH_LEDGER ledger rows (default
// 1,000,000), as many audit records, a fifth as many receipts with five lines
// each, 20,000 goods in 30 warehouses (600,000 stock rows), two conversion
// rows of each goods item (40,000; LEDGERDESK_BENCH_UNITS=0 leaves the unit
// table empty), and has statistics before anything is timed. SQLite always; PostgreSQL too when
// LEDGERDESK_BENCH_PGHOST (and optionally LEDGERDESK_BENCH_PGPORT) name a
// server. Arg 0 = SQLite, 1 = PostgreSQL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "database/statistics.h"
#include "database/stock_reading.h"
#include "datagen.h"
#include "family/catalogue.h"
#include "family/document_ops.h"
#include "family/entry_ops.h"
#include "family/line_rules.h"
#include "family/operation.h"
#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"
#include "purchase/purchase_kinds.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "ratio.h"
#include "sales/delivery_kind.h"
#include "sales/return_kind.h"
#include "sales/sales_kinds.h"
#include "stock/assembly_kind.h"
#include "stock/department_kinds.h"
#include "stock/otherstock_kind.h"
#include "stock/partner_kinds.h"
#include "stock/stock_kinds.h"
#include "timing.h"

using namespace Qt::StringLiterals;

namespace {

using Target = ld::bench::BenchAccountSet;
using ld::family::DocumentKind;
using ld::family::WarehouseRole;

constexpr int kGoods = 20000;
constexpr int kWarehouses = 30;
const ld::family::Operator kOperator{u"00000"_s, u"bench"_s};

int ledgerRows() {
    const int n = qEnvironmentVariableIntValue("LEDGERDESK_BENCH_LEDGER");
    return n > 0 ? n : 1000000;
}

// Rows 1..n of a recursive count, the same statement on both backends.
QString counted(const QString& name, const QString& insertSelect) {
    return u"WITH RECURSIVE "_s + name + u"(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "_s + name +
           u" WHERE i < ?) "_s + insertSelect;
}

// A fixed-width code from a number: "SP" + 5 digits, a warehouse's 2 digits.
const QString kGoodsCode = u"'SP' || substr(CAST(100000 + %1 AS TEXT), 2)"_s;
const QString kWarehouseCode = u"substr(CAST(100 + %1 AS TEXT), 2)"_s;

void fill(ld::db::Connection& c) {
    ld::bench::DataGenerator gen(c, {});
    gen.fillGoods(kGoods);
    const int rows = ledgerRows();
    gen.fillLedger(rows, kGoods, kWarehouses);
    ld::db::Transaction tx(c);
    for (int w = 1; w <= kWarehouses; ++w) {
        const QString code = QString::number(w).rightJustified(2, u'0');
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s, {code, u"仓库"_s + code});
    }
    c.execute(u"WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < ?), "
              "w(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM w WHERE j < ?) "
              "INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) SELECT "_s +
                  kWarehouseCode.arg(u"j"_s) + u", "_s + kGoodsCode.arg(u"i"_s) +
                  u", 100000 + (i * 7 + j) % 40, 1 + i % 50, 0, 0, 100000, 0 FROM g, w"_s,
              {kGoods, kWarehouses});
    // Each goods item's conversion rows, as an account set in use keeps
    // them: a box of 12 and a pack of 6 (LEDGERDESK_BENCH_UNITS=0: none).
    if (qEnvironmentVariable("LEDGERDESK_BENCH_UNITS") != u"0"_s) {
        c.execute(
            u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '箱', 1, 12 FROM sp_spb ORDER BY spbh"_s);
        c.execute(
            u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) SELECT spbh, '包', 1, 6 FROM sp_spb ORDER BY spbh"_s);
    }
    c.execute(counted(u"n"_s, u"INSERT INTO sp_cgjhb (djbh, kdrq, czrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh, sfzf, yje, "
                              "sfcw, cxyje) SELECT 'CJ24' || CAST(1000000 + i AS TEXT), '2025-06-01 00:00:00', "
                              "'2025-06-01 09:00:00', 'S1', '供应商', "_s +
                                  kWarehouseCode.arg(u"1 + i % 30"_s) + u", '仓库', 100, 'Y', 'N', 0, 'N', 0 FROM n"_s),
              {rows / 5});
    c.execute(counted(u"n"_s, u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                              "SELECT 'CJ24' || CAST(1000000 + (i + 4) / 5 AS TEXT), "_s +
                                  kGoodsCode.arg(u"1 + i % 20000"_s) + u", '商品', '个', 2, 10, 1, 20 FROM n"_s),
              {rows});
    tx.commit();
    ld::database::analyseTables(c);
    ld::bench::settle(c);
}

// One filled account set per backend, built on first use and closed before
// the application object goes away.
Target g_targets[2];

ld::db::Connection* target(benchmark::State& state) {
    const int backend = int(state.range(0));
    if (backend == 1 && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return nullptr;
    }
    Target& t = g_targets[backend];
    if (!t.conn) {
        t = ld::bench::openBenchAccountSet(backend == 1, u"ld_bench_family"_s);
        fill(*t.conn);
    }
    return t.conn.get();
}

QString goodsCode(int i) { return u"SP"_s + QString::number(i).rightJustified(5, u'0'); }

// The documents a side saves, made before timing starts: the n-th holds
// `lines` lines, or with `vary` a count that changes from one document to
// the next, as an operator's documents come: from lines - 5 to lines + 5
// (from 20 lines up), from 3 to 7 (5 lines), 1 or 2 (1 line).
struct Sizes {
    int lines;
    bool vary;
    int spread() const { return lines >= 20 ? 5 : lines >= 5 ? 2 : 1; }
    int of(long n) const {
        if (!vary) return lines;
        return std::max(1, lines - spread() + int((n * 7) % (2 * spread() + 1)));
    }
    long documents() const { return kGoods / (lines + spread()); }
};

// The goods of the n-th document saved: the next codes after the previous
// document's, round the whole goods list. An operator's documents name
// different goods each time; saving the same goods again and again would
// instead pile every new ledger row onto the same few index pages, and make
// each run slower than the one before it for the program and the
// hand-written side alike, so that which of them ran later would decide
// their ratio.
QStringList documentGoods(const Sizes& sizes, long n) {
    QStringList out;
    const long first = n * sizes.lines;
    for (int i = 0; i < sizes.of(n); ++i) out << goodsCode(1 + int((first + i) % kGoods));
    return out;
}

// How many of a document's lines each of the kind's line sets holds: all in
// the one set, or shared out (an assembly's consumed and produced goods).
std::vector<int> linesPerSet(const DocumentKind& kind, int lines) {
    const int sets = int(kind.lineSets().size());
    std::vector<int> out(size_t(sets), lines / sets);
    out[0] += lines % sets;
    return out;
}

// Warehouse "01" in the kind's first role, "02" in a second.
QString warehouseOfRole(size_t role) { return role == 0 ? u"01"_s : u"02"_s; }

// What an operator types on each line: the goods' own unit on even
// documents, boxes (12 of it, when the goods have that conversion row) on odd ones.
const QVariantMap kTyped{{u"spbh"_s, QString()}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 2.0}, {u"dj"_s, 3.5}, {u"je"_s, 7.0}};
QString unitOf(long n) {
    return n % 2 == 0 ? u"个"_s : u"箱"_s;
}

std::vector<ld::family::DocumentDraft> drafts(const DocumentKind& kind, const Sizes& sizes) {
    std::vector<ld::family::DocumentDraft> out;
    const std::vector<WarehouseRole> roles = kind.warehouses();
    for (long n = 0; n < sizes.documents(); ++n) {
        const std::vector<int> perSet = linesPerSet(kind, sizes.of(n));
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 1, 5)}, {u"cxyje"_s, 0.0}};
        for (size_t r = 0; r < roles.size(); ++r) {
            d.header.insert(roles[r].codeColumn, warehouseOfRole(r));
            d.header.insert(roles[r].nameColumn, u"仓库"_s + warehouseOfRole(r));
        }
        d.moreLines.resize(perSet.size() - 1);
        const QStringList goods = documentGoods(sizes, n);
        qsizetype next = 0;
        for (size_t set = 0; set < perSet.size(); ++set) {
            std::vector<ld::family::LineDraft>& into = set == 0 ? d.lines : d.moreLines[set - 1];
            for (int i = 0; i < perSet[set]; ++i) {
                QVariantMap typed = kTyped;
                typed.insert(u"spbh"_s, goods[next++]);
                typed.insert(u"spdwmc"_s, unitOf(n));
                into.push_back(ld::family::namedLine(kind, typed, set));
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

// The number of the document each side saved last, for the comparison of
// what the two stored.
struct LastSaved {
    QString program, hand;
};

// The program's side: the save and the audit as the entry form runs them;
// each run returns the number of lines saved, as the hand-written side does.
std::function<int()> programSaveAndAudit(benchmark::State& state, ld::db::Connection* c, const DocumentKind& kind,
                                         const Sizes& sizes, std::shared_ptr<LastSaved> last) {
    return [&state, c, &kind, last, all = drafts(kind, sizes), next = size_t(0)]() mutable {
        const auto& d = all[next++ % all.size()];
        const auto saved = ld::family::saveDocument(*c, kind, d, kOperator, 2);
        const auto audited = ld::family::auditDocument(*c, kind, saved.djbh, kOperator, 2);
        if (!saved.ok() || !audited.ok()) state.SkipWithError("save or audit failed");
        last->program = saved.djbh;
        int lines = int(d.lines.size());
        for (const auto& more : d.moreLines) lines += int(more.size());
        return lines;
    };
}

QString rowMarks(int rows, int columns) {
    QStringList one;
    for (int i = 0; i < columns; ++i) one << u"?"_s;
    QStringList all;
    for (int i = 0; i < rows; ++i) all << u"("_s + one.join(u", "_s) + u")"_s;
    return all.join(u", "_s);
}

// Columns the hand-written side names beyond what the operator typed, each
// with the one value the program stores there for every document of the
// benchmark (a flag, an empty text, a null where the column's default is
// not). Found by comparing what the two sides stored (see compareStored).
struct Extra {
    QString column;
    QVariant value;
};
struct HandColumns {
    std::vector<Extra> header;
    std::vector<std::vector<Extra>> lines;  // per line set
};

// The same work hand-written, naming only the columns it fills: a number
// from the sequence row, the header and the lines of each line set; then the
// header's state changed and its warehouses read back, each set's lines
// read, (a delivery's line costs set from the stock rows), the stock rows
// every movement touches moved and read back with one upsert, the ledger and
// the audit record written, each in one statement.
std::function<int()> bareSaveAndAudit(benchmark::State& state, ld::db::Connection* c, const DocumentKind& kind,
                                      const Sizes& sizes, std::shared_ptr<LastSaved> last,
                                      std::shared_ptr<const HandColumns> extra) {
    const QString h = kind.tables.headerTable;
    const std::vector<ld::family::LineSet> sets = kind.lineSets();
    const std::vector<WarehouseRole> roles = kind.warehouses();
    const std::vector<ld::family::MovementLeg> legs = kind.movementLegs();
    const std::shared_ptr<const ld::family::CompiledLines> stored = ld::family::compiledLines(kind);
    c->execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, ?, '') ON CONFLICT (dh) DO NOTHING"_s,
               {u"B"_s + kind.identity.prefix, kind.identity.sequenceName});
    QStringList headColumns{u"djbh"_s, u"kdrq"_s};
    QStringList codeColumns;
    for (const WarehouseRole& r : roles) {
        headColumns << r.codeColumn << r.nameColumn;
        codeColumns << r.codeColumn;
    }
    if (kind.tables.hasTotal) headColumns << u"ze"_s;
    headColumns << u"czrq"_s << u"czybh"_s << u"czyxm"_s << u"sfsh"_s << u"sfzf"_s;
    // Of what the operator types, the columns each set stores.
    std::vector<QStringList> typedColumns(sets.size());
    for (size_t set = 0; set < sets.size(); ++set)
        for (auto t = kTyped.cbegin(); t != kTyped.cend(); ++t)
            if (stored->sets[set].columns.contains(t.key())) typedColumns[set] << t.key();
    std::vector<QStringList> goodsOf;
    for (long n = 0; n < sizes.documents(); ++n) goodsOf.push_back(documentGoods(sizes, n));
    const QString priceColumn = ld::database::stockwork::fixedPriceColumn(ld::database::stockwork::costMethod(*c));
    return [=, &state, &kind, next = size_t(0)]() mutable {
        const long document = long(next % goodsOf.size());
        const QStringList& codes = goodsOf[size_t(document)];
        const std::vector<int> perSet = linesPerSet(kind, int(codes.size()));
        ++next;
        QString djbh;
        {
            ld::db::Transaction tx(*c);
            const QDateTime now = c->serverTime();
            {
                auto n = c->exec(u"UPDATE sp_lsh SET lsh = lsh + 1 WHERE dh = ? RETURNING lsh"_s,
                                 {u"B"_s + kind.identity.prefix});
                n.next();
                djbh = u"B"_s + kind.identity.prefix + u"2601"_s +
                       QString::number(n.integer(u"lsh"_s)).rightJustified(6, u'0');
            }
            QStringList columns = headColumns;
            QVariantList head{djbh, QDate(2026, 1, 5)};
            for (size_t r = 0; r < roles.size(); ++r)
                head << warehouseOfRole(r) << u"仓库"_s + warehouseOfRole(r);
            if (kind.tables.hasTotal) head << 7.0 * perSet[0];
            head << now << kOperator.code << kOperator.name << u"N"_s << u"N"_s;
            for (const Extra& e : extra->header) {
                columns << e.column;
                head << e.value;
            }
            c->execute(u"INSERT INTO "_s + h + u" ("_s + columns.join(u", "_s) + u") VALUES "_s +
                           rowMarks(1, int(columns.size())),
                       head);
            qsizetype next = 0;
            for (size_t set = 0; set < sets.size(); ++set) {
                if (perSet[set] == 0) continue;  // a set the document leaves empty
                QStringList lineColumns = QStringList{u"djbh"_s} + typedColumns[set];
                for (const Extra& e : extra->lines[set]) lineColumns << e.column;
                QVariantList values;
                for (int i = 0; i < perSet[set]; ++i) {
                    values << djbh;
                    for (const QString& typed : typedColumns[set])
                        values << (typed == u"spbh"_s     ? QVariant(codes[next])
                                   : typed == u"spdwmc"_s ? QVariant(unitOf(document))
                                                          : kTyped.value(typed));
                    for (const Extra& e : extra->lines[set]) values << e.value;
                    ++next;
                }
                c->execute(u"INSERT INTO "_s + sets[set].table + u" ("_s + lineColumns.join(u", "_s) + u") VALUES "_s +
                               rowMarks(perSet[set], int(lineColumns.size())),
                           values);
            }
            tx.commit();
        }
        int moves = 0;
        for (const ld::family::MovementLeg& leg : legs) moves += perSet[size_t(leg.lineSet)];
        {
            ld::db::Transaction tx(*c);
            const QDateTime now = c->serverTime();
            QStringList warehouse;
            QDateTime kdrq;
            {
                auto head = c->exec(u"UPDATE "_s + h +
                                        u" SET sfsh = 'Y', shrbh = ?, shrxm = ?, shrq = ? WHERE djbh = ? AND sfsh = 'N' "
                                        "AND sfzf = 'N' RETURNING kdrq, "_s +
                                        codeColumns.join(u", "_s),
                                    {kOperator.code, kOperator.name, now, djbh});
                if (!head.next()) state.SkipWithError("header not found");
                kdrq = head.dateTime(u"kdrq"_s);
                for (const QString& code : codeColumns) warehouse << head.text(code);
            }
            // Each set's lines: goods and quantity in stock units, through
            // the conversion row of the line's goods and unit when it has one.
            std::vector<std::vector<std::pair<QString, double>>> linesOf(sets.size());
            for (size_t set = 0; set < sets.size(); ++set) {
                const bool units = typedColumns[set].contains(u"spdwmc"_s);
                auto q = c->exec(
                    units ? u"SELECT l.spbh, l.sl, u.snone, u.sntwo FROM "_s + sets[set].table +
                                u" l LEFT JOIN sp_sp_dwb u ON u.spbh = l.spbh AND u.dwmc = l.spdwmc"
                                " WHERE l.djbh = ? ORDER BY l.id"_s
                          : u"SELECT spbh, sl FROM "_s + sets[set].table + u" WHERE djbh = ? ORDER BY id"_s,
                    {djbh});
                while (q.next()) {
                    const double snone = units ? q.number(u"snone"_s) : 0,
                                 sntwo = units ? q.number(u"sntwo"_s) : 0;
                    const double factor = snone > 0 && sntwo > 0 ? sntwo / snone : 1.0;
                    linesOf[set].push_back({q.text(u"spbh"_s), q.number(u"sl"_s) * factor});
                }
            }
            if (!kind.stock.lineCostColumn.isEmpty()) {
                // The unit cost as the account set's cost method values stock:
                // the goods' own price for the fixed methods, else the stock row's.
                const QString& l = sets[0].table;
                const QString cost = priceColumn.isEmpty()
                                         ? u"(SELECT kcdj FROM sp_spkcb s WHERE s.ckbh = ? AND s.spbh = "_s + l + u".spbh)"_s
                                         : u"(SELECT "_s + priceColumn + u" FROM sp_spb g WHERE g.spbh = "_s + l +
                                               u".spbh)"_s;
                QVariantList values;
                if (priceColumn.isEmpty()) values << warehouse[0];
                c->execute(u"UPDATE "_s + l + u" SET "_s + kind.stock.lineCostColumn + u" = "_s + cost +
                               u" WHERE djbh = ?"_s,
                           values << djbh);
            }
            QVariantList moved;
            QHash<QPair<QString, QString>, double> deltaOf;
            for (const ld::family::MovementLeg& leg : legs) {
                const QString& ckbh = warehouse[leg.warehouse];
                for (const auto& [spbh, sl] : linesOf[size_t(leg.lineSet)]) {
                    const double delta = leg.sign * sl;
                    const double in = delta > 0 ? delta : 0.0;
                    moved << ckbh << spbh << delta << 0.0 << 0.0 << 0.0 << in << in - delta;
                    deltaOf.insert({ckbh, spbh}, delta);
                }
            }
            QVariantList ledgerValues, recordValues;
            ld::db::Query after = c->exec(
                u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "_s + rowMarks(moves, 8) +
                    u" ON CONFLICT (ckbh, spbh) DO UPDATE SET kcsl = sp_spkcb.kcsl + excluded.kcsl, "
                    "rksl = sp_spkcb.rksl + excluded.rksl, cksl = sp_spkcb.cksl + excluded.cksl "
                    "RETURNING ckbh, spbh, kcsl, kcdj"_s,
                moved);
            while (after.next()) {
                const QString ckbh = after.text(u"ckbh"_s), spbh = after.text(u"spbh"_s);
                const double delta = deltaOf.value({ckbh, spbh});
                const double kcsl = after.number(u"kcsl"_s), kcdj = after.number(u"kcdj"_s);
                ledgerValues << now << ckbh << u"仓库"_s + ckbh << kind.ledgerTypeName() << djbh << kdrq
                             << u"审核"_s << spbh << kcsl - delta << (delta > 0 ? delta : 0.0)
                             << (delta < 0 ? -delta : 0.0) << kcsl << kcdj << kcdj;
                recordValues << kind.identity.code << djbh << ckbh << spbh << delta << QVariant() << kcdj
                             << kcdj << u""_s << u""_s;
            }
            c->execute(u"INSERT INTO sp_spkclslsb (czrq, ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, "
                       "cksl, hkcsl, ykcdj, hkcdj) VALUES "_s + rowMarks(moves, 14),
                       ledgerValues);
            c->execute(u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl, dj, ykcdj, hkcdj, lybm, lylm) VALUES "_s +
                           rowMarks(moves, 10),
                       recordValues);
            tx.commit();
        }
        last->hand = djbh;
        return int(codes.size());
    };
}

// A column of a stored row that differs between the two sides' documents,
// with the program's value.
struct Difference {
    QString table;
    int lineSet;  // -1: the header or a row of the audit
    QString column;
    QVariant program, hand;
};

// The rows each side's document left in `table`, column by column. The
// columns that differ by nature are left out: the row's id, the document's
// number, the times of the save and the audit, and the stock before and
// after each movement (the two documents move the same goods one after the
// other).
void compareTable(ld::db::Connection* c, const QString& table, const QString& order, int lineSet,
                  const LastSaved& last, std::vector<Difference>& into) {
    static const QStringList kApart{u"id"_s, u"djbh"_s, u"czrq"_s, u"shrq"_s, u"ykcsl"_s, u"hkcsl"_s};
    const QString sql = u"SELECT * FROM "_s + table + u" WHERE djbh = ? ORDER BY "_s + order;
    // One side's rows read whole before the other's: a connection reads one result at a time.
    const auto rowsOf = [&](const QString& djbh) {
        std::vector<QVariantMap> rows;
        auto q = c->exec(sql, {djbh});
        while (q.next()) {
            QVariantMap row;
            for (int f = 0; f < q.columnCount(); ++f) row.insert(q.columnName(f).toLower(), q.value(f));
            rows.push_back(std::move(row));
        }
        return rows;
    };
    const std::vector<QVariantMap> program = rowsOf(last.program), hand = rowsOf(last.hand);
    if (program.size() != hand.size()) {
        into.push_back({table, lineSet, u"(rows)"_s, qulonglong(program.size()), qulonglong(hand.size())});
        return;
    }
    for (size_t i = 0; i < program.size(); ++i) {
        for (auto it = program[i].cbegin(); it != program[i].cend(); ++it) {
            const QString& column = it.key();
            if (kApart.contains(column)) continue;
            const QVariant a = it.value(), b = hand[i].value(column);
            if (a.isNull() != b.isNull() || a.toString() != b.toString()) {
                if (std::none_of(into.begin(), into.end(), [&](const Difference& d) {
                        return d.table == table && d.column == column;
                    }))
                    into.push_back({table, lineSet, column, a, b});
            }
        }
    }
}

// Every row the two sides' last documents stored: header, lines, ledger and
// audit record.
std::vector<Difference> compareStored(ld::db::Connection* c, const DocumentKind& kind, const LastSaved& last) {
    std::vector<Difference> out;
    compareTable(c, kind.tables.headerTable, u"id"_s, -1, last, out);
    const std::vector<ld::family::LineSet> sets = kind.lineSets();
    for (size_t set = 0; set < sets.size(); ++set) compareTable(c, sets[set].table, u"id"_s, int(set), last, out);
    compareTable(c, u"sp_spkclslsb"_s, u"ckbh, spbh"_s, -1, last, out);
    compareTable(c, u"sp_kcczjlb"_s, u"ckbh, spbh"_s, -1, last, out);
    return out;
}

// Arg 1 is the number of lines, Arg 2 whether it varies by five either way.
// Before anything is timed, each side saves and audits one document and the
// two are compared row by row: a column of the header or the lines in which
// the program stores a constant the hand-written side left to the column's
// default is then named by the hand-written side too, and any other
// difference fails the benchmark, so the hand-written side is the fewest
// columns that store the program's rows.
void saveAndAudit(benchmark::State& state, const DocumentKind& kind) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    const Sizes sizes{int(state.range(1)), state.range(2) != 0};
    auto last = std::make_shared<LastSaved>();
    auto extra = std::make_shared<HandColumns>();
    extra->lines.resize(kind.lineSets().size());
    auto program = programSaveAndAudit(state, c, kind, sizes, last);
    auto hand = bareSaveAndAudit(state, c, kind, sizes, last, extra);
    for (int pass = 0; pass < 2; ++pass) {
        program();
        hand();
        const std::vector<Difference> differences = compareStored(c, kind, *last);
        if (differences.empty()) break;
        std::string failed;
        for (const Difference& d : differences) {
            const bool constant = pass == 0 && d.column != u"(rows)"_s &&
                                  (d.table == kind.tables.headerTable || d.lineSet >= 0);
            if (constant) {
                (d.lineSet < 0 ? extra->header : extra->lines[size_t(d.lineSet)]).push_back({d.column, d.program});
                continue;
            }
            const auto shown = [](const QVariant& v) { return v.isNull() ? u"NULL"_s : u"'"_s + v.toString() + u"'"_s; };
            failed += (d.table + u"."_s + d.column + u": program "_s + shown(d.program) + u", hand "_s + shown(d.hand) +
                       u"; "_s)
                          .toStdString();
        }
        if (!failed.empty()) {
            state.SkipWithError(("the two sides store different rows: " + failed).c_str());
            return;
        }
    }
    QStringList named;
    for (const Extra& e : extra->header) named << e.column;
    for (const auto& set : extra->lines)
        for (const Extra& e : set) named << e.column;
    if (!named.isEmpty()) state.SetLabel((u"hand also names "_s + named.join(u' ')).toStdString());
    ld::bench::timePaired(state, std::move(program), std::move(hand));
}

void BM_SaveAndAuditReceipt(benchmark::State& s) { saveAndAudit(s, ld::purchase::purchaseReceiptKind()); }
void BM_SaveAndAuditDelivery(benchmark::State& s) { saveAndAudit(s, ld::sales::salesDeliveryKind()); }
void BM_SaveAndAuditBorrowing(benchmark::State& s) {
    saveAndAudit(s, ld::stock::partnerKind(ld::stock::PartnerKind::Jrd));
}
void BM_SaveAndAuditAssembly(benchmark::State& s) { saveAndAudit(s, ld::stock::assemblyKind()); }
void BM_SaveAndAuditRequisition(benchmark::State& s) { saveAndAudit(s, ld::stock::materialRequisitionKind()); }
void BM_SaveAndAuditAdjustment(benchmark::State& s) { saveAndAudit(s, ld::stock::stockAdjustmentKind()); }
void BM_SaveAndAuditPurchaseReturn(benchmark::State& s) {
    saveAndAudit(s, ld::purchase::purchaseReturnKind());
}
void BM_SaveAndAuditSalesReturn(benchmark::State& s) {
    saveAndAudit(s, ld::sales::salesReturnKind());
}
void BM_SaveAndAuditOtherIn(benchmark::State& s) {
    saveAndAudit(s, ld::stock::otherStockInKind());
}
void BM_SaveAndAuditOtherOut(benchmark::State& s) {
    saveAndAudit(s, ld::stock::otherStockOutKind());
}
// Each kind at 1, 5, 20 and 200 lines, fixed and varying (see Sizes), on each backend.
void savedSizes(benchmark::internal::Benchmark* b) {
    for (int backend : {0, 1})
        for (int lines : {1, 5, 20, 200})
            for (int vary : {0, 1}) b->Args({backend, lines, vary});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
void small(benchmark::internal::Benchmark* b) {
    savedSizes(b);
}
BENCHMARK(BM_SaveAndAuditReceipt)->Apply(small);
BENCHMARK(BM_SaveAndAuditDelivery)->Apply(small);
// The other kinds the operators enter every day: 借入单, 组装与拆卸 (half
// consumed and half produced goods), 领料单 and 库存调整单.
BENCHMARK(BM_SaveAndAuditBorrowing)->Apply(small);
BENCHMARK(BM_SaveAndAuditAssembly)->Apply(small);
BENCHMARK(BM_SaveAndAuditRequisition)->Apply(small);
BENCHMARK(BM_SaveAndAuditAdjustment)->Apply(small);
// The other kinds whose audit keeps the unit cost: 采购退货, 销售退货 and
// other stock in and out.
BENCHMARK(BM_SaveAndAuditPurchaseReturn)->Apply(small);
BENCHMARK(BM_SaveAndAuditSalesReturn)->Apply(small);
BENCHMARK(BM_SaveAndAuditOtherIn)->Apply(small);
BENCHMARK(BM_SaveAndAuditOtherOut)->Apply(small);

// The list's first screen as the list window builds it: its header statement
// filled into a dataset with the kind's declared columns, then the newest
// document's lines with the goods columns beside them.
void BM_ReceiptListFirstScreen(benchmark::State& state) {
    ld::db::Connection* c = target(state);
    if (!c) return;
    const DocumentKind& k = ld::purchase::purchaseReceiptKind();
    ld::dataset::DataSet headers, lines, bareHeaders, bareLines;
    ld::bench::timePaired(
        state,
        [&] {
            auto q = c->exec(ld::family::headerListSql(k, 100));
            headers.fillFrom(q);
            auto l = c->exec(ld::family::lineListSql(k, QString()), {headers.text(0, headers.fieldIndex(u"djbh"_s))});
            lines.fillFrom(l);
            return headers.rowCount();
        },
        [&] {
            auto q = c->exec(u"SELECT * FROM sp_cgjhb WHERE djbh LIKE 'CJ%' ORDER BY id DESC LIMIT 100"_s);
            bareHeaders.fillFrom(q);
            auto l = c->exec(u"SELECT * FROM sp_cgjhjlb WHERE djbh = ? ORDER BY id"_s,
                             {bareHeaders.text(0, bareHeaders.fieldIndex(u"djbh"_s))});
            bareLines.fillFrom(l);
            return bareHeaders.rowCount();
        });
}
BENCHMARK(BM_ReceiptListFirstScreen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs `operators` threads, each on its own connection: `start(c, w)` gives
// operator w its next-operation function, which returns whether the
// operation was done (false: refused). Counted for ten seconds after a
// start-up of three, once the connections have their statements prepared:
// the steady state, not the start-up.
struct Counted {
    long done = 0, refused = 0;
};
using Operation = std::function<bool()>;
Counted runOperators(const ld::db::ConnectionSettings& settings, int operators,
                     const std::function<Operation(ld::db::Connection&, int)>& start) {
    std::atomic<long> done{0}, refused{0};
    std::atomic<bool> stop{false}, counting{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < operators; ++w) {
        workers.emplace_back([&, w] {
            auto c = ld::db::Connection::open(settings);
            const Operation next = start(*c, w);
            while (!stop) {
                const bool ok = next();
                // A refused operation is not work done: it is counted apart.
                if (counting) ++(ok ? done : refused);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    counting = true;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    stop = true;
    for (auto& w : workers) w.join();
    return {done.load(), refused.load()};
}

// Operators saving, auditing, un-auditing and voiding 5-line documents over
// 50 goods in 5 warehouses for 10 seconds, each on its own connection and
// each operation on one of the operator's documents that allows it. Arg 1 is
// the number of operators (1 is the baseline the 8 are compared with); Arg 2
// the workload: 0 mixed, each operation on a kind drawn from purchase
// receipts, sales deliveries and other stock in and out, as the PCs of a
// company enter them; 1 receipts alone, every save queueing on the one
// sequence row of that kind. Reports operations per second and fails when
// stock no longer equals the audited, unvoided lines of these documents.
void BM_ConcurrentOperators(benchmark::State& state) {
    const bool pg = state.range(0) == 1;
    if (pg && qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return;
    }
    const int operators = int(state.range(1));
    std::vector<const DocumentKind*> kinds{&ld::purchase::purchaseReceiptKind()};
    if (state.range(2) == 0) {
        kinds.push_back(&ld::sales::salesDeliveryKind());
        kinds.push_back(&ld::stock::otherStockInKind());
        kinds.push_back(&ld::stock::otherStockOutKind());
    }
    Target t = ld::bench::openBenchAccountSet(pg, u"ld_bench_concurrent"_s);
    ld::bench::DataGenerator gen(*t.conn, {});
    gen.fillGoods(2000);
    for (int w = 1; w <= 5; ++w) {
        t.conn->execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s,
                        {u"0"_s + QString::number(w), u"仓"_s + QString::number(w)});
    }
    // An account set in use, with the planner's statistics of it: documents
    // of earlier years of every kind the operators enter (voided, so that the
    // stock check below concerns this run's documents alone), the record of
    // what earlier audits applied, and stock rows of the goods the operators
    // do not touch (none in stock). Statistics of empty document tables would
    // have the connections keep plans that read a whole table for one number.
    gen.fillReceipts(5000, 5, 2000, 5);
    for (const DocumentKind* k : kinds) {
        if (k->tables.headerTable != u"sp_cgjhb"_s) {
            gen.fillGeneric(k->tables.headerTable, 5000);
            gen.fillGeneric(k->tables.lineTable, 25000);
        }
        t.conn->execute(u"UPDATE "_s + k->tables.headerTable + u" SET sfzf = 'Y'"_s);
    }
    gen.fillGeneric(u"sp_kcczjlb"_s, 20000);
    t.conn->execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) SELECT c.ckbh, g.spbh, 0 FROM sp_ckb c, sp_spb g "
                    "WHERE g.spbh > ?"_s,
                    {goodsCode(50)});
    ld::database::analyseTables(*t.conn);
    ld::bench::settle(*t.conn);
    const ld::db::ConnectionSettings settings = t.conn->settings();
    for (auto _ : state) {
        std::atomic<long> voided{0};
        const long retriedBefore = ld::family::retriedOperations();
        const Counted n = runOperators(settings, operators, [&](ld::db::Connection& c, int w) -> Operation {
            // Each operator works through its own documents' life: saved,
            // audited, un-audited or voided; a voided one is done with.
            // Per kind: the documents not audited, and the audited ones.
            struct Own {
                QRandomGenerator rnd;
                std::vector<QStringList> unaudited, audited;
            };
            auto own = std::make_shared<Own>(Own{QRandomGenerator(quint32(77 + w)),
                                                 std::vector<QStringList>(kinds.size()),
                                                 std::vector<QStringList>(kinds.size())});
            return [&c, &kinds, &voided, own]() {
                QRandomGenerator& rnd = own->rnd;
                const auto takeAny = [&rnd](QStringList& from) {
                    return from.takeAt(int(rnd.bounded(qsizetype(from.size()))));
                };
                const size_t at = size_t(rnd.bounded(qsizetype(kinds.size())));
                const DocumentKind& kind = *kinds[at];
                QStringList& open = own->unaudited[at];
                QStringList& audited = own->audited[at];
                int what = int(rnd.bounded(4));
                if ((what == 1 && open.isEmpty()) || (what >= 2 && audited.isEmpty())) what = 0;
                if (what == 0) {
                    ld::family::DocumentDraft d;
                    d.header = {{u"kdrq"_s, QDate(2026, 1, 1)},
                                {u"ckbh"_s, u"0"_s + QString::number(1 + rnd.bounded(5))}};
                    if (kind.finance.hasMoney) d.header.insert(u"cxyje"_s, 0.0);
                    for (int l = 0; l < 5; ++l) {
                        d.lines.push_back(ld::family::namedLine(kind, {{u"spbh"_s, goodsCode(1 + int(rnd.bounded(50)))},
                                               {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0}, {u"dj"_s, 1.0},
                                               {u"je"_s, 1.0}}));
                    }
                    const auto r = ld::family::saveDocument(c, kind, d, kOperator, 2);
                    if (r.ok()) open << r.djbh;
                    return r.ok();
                }
                if (what == 1) {
                    const QString djbh = takeAny(open);
                    const bool ok = ld::family::auditDocument(c, kind, djbh, kOperator, 2).ok();
                    (ok ? audited : open) << djbh;
                    return ok;
                }
                const QString djbh = takeAny(audited);
                const bool ok = what == 2 ? ld::family::unauditDocument(c, kind, djbh, kOperator, 2).ok()
                                          : ld::family::voidDocument(c, kind, djbh, kOperator, 2).ok();
                if (!ok) audited << djbh;
                else if (what == 2) open << djbh;
                else ++voided;
                return ok;
            };
        });
        state.counters["operations_per_second"] = double(n.done) / 10.0;
        state.counters["operators"] = operators;
        state.SetLabel(std::string(pg ? "PostgreSQL" : "SQLite") +
                       (state.range(2) == 0 ? ", mixed" : ", receipts alone"));
        state.counters["voided"] = double(voided.load());
        state.counters["refused"] = double(n.refused);
        // Operations run a second time after a deadlock: none when locks are taken in one order.
        state.counters["retried"] = double(ld::family::retriedOperations() - retriedBefore);
        // Stock as the audited, unvoided lines of every kind add it up.
        QStringList moved;
        for (const DocumentKind* k : kinds) {
            moved << u"SELECT h.ckbh, l.spbh, "_s + QString::number(k->stock.stockSign) +
                         u" * l.sl AS sl FROM "_s + k->tables.lineTable + u" l JOIN "_s +
                         k->tables.headerTable +
                         u" h ON h.djbh = l.djbh WHERE h.sfsh = 'Y' AND h.sfzf = 'N'"_s;
        }
        const int wrong = t.conn->scalar(
            u"SELECT COUNT(*) FROM sp_spkcb s LEFT JOIN (SELECT ckbh, spbh, SUM(sl) AS sl FROM ("_s +
            moved.join(u" UNION ALL "_s) +
            u") m GROUP BY ckbh, spbh) a ON a.ckbh = s.ckbh AND a.spbh = s.spbh "
            "WHERE ABS(s.kcsl - COALESCE(a.sl, 0)) > 0.0001"_s).toInt();
        if (wrong != 0) state.SkipWithError("stock differs from the audited lines");
    }
}
// Run once each, not three times as the paired benchmarks are: a run counts
// ten seconds of work on an account set of its own.
BENCHMARK(BM_ConcurrentOperators)
    ->Args({0, 1, 0})->Args({0, 8, 0})->Args({1, 1, 0})->Args({1, 8, 0})->Args({1, 1, 1})->Args({1, 8, 1})
    ->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same scaling for the smallest write transaction a careful programmer
// would send, as a reference for how the machine and the server scale
// transactions committed to the disk: each operator updates a row of its own
// and adds one record (the time with BEGIN, two statements, COMMIT), with no
// row shared between operators.
void BM_ConcurrentSmallestTransaction(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("LEDGERDESK_BENCH_PGHOST")) {
        state.SkipWithError("LEDGERDESK_BENCH_PGHOST not set");
        return;
    }
    const int operators = int(state.range(0));
    Target t = ld::bench::openBenchAccountSet(true, u"ld_bench_ceiling"_s);
    for (int w = 0; w < operators; ++w)
        t.conn->execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, '', '')"_s, {u"W"_s + QString::number(w)});
    for (auto _ : state) {
        const Counted n = runOperators(t.conn->settings(), operators, [](ld::db::Connection& c, int w) -> Operation {
            const QString key = u"W"_s + QString::number(w);
            return [&c, key]() {
                ld::db::Transaction tx(c);
                const QDateTime now = c.serverTime();
                c.execute(u"UPDATE sp_lsh SET lsh = lsh + 1, zhdh = ? WHERE dh = ?"_s, {now.toString(Qt::ISODate), key});
                c.execute(u"INSERT INTO sp_kcczjlb (djlx, djbh, ckbh, spbh, sl) VALUES ('bench', ?, '01', 'SP00001', 1)"_s,
                          {key});
                tx.commit();
                return true;
            };
        });
        state.counters["operations_per_second"] = double(n.done) / 10.0;
        state.counters["operators"] = operators;
        state.SetLabel("PostgreSQL");
    }
}
BENCHMARK(BM_ConcurrentSmallestTransaction)
    ->Arg(1)->Arg(8)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    // The kinds registered as the program registers them at its start.
    ld::family::registerKinds(ld::purchase::purchaseKinds());
    ld::family::registerKinds(ld::sales::salesKinds());
    ld::family::registerKinds(ld::stock::stockKinds());
    ld::bench::runWithRatios(&argc, argv);
    for (Target& t : g_targets) {
        t.conn.reset();
        t.dir.reset();
    }
    return 0;
}
