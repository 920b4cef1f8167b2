#include "support/concurrent_kinds.h"

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace ld::test {

namespace {

const family::Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kAmountDecimals = 2;
// What the operations answer when a step finds the document in the wrong
// state (audited twice, un-audited while unaudited, ...).
const QString kWrongState = u"执行语句时出现错误,无返回值!"_s;

family::DocumentDraft newDraft(const ConcurrentKind& ck, const ConcurrentWorld& world, QRandomGenerator& rnd) {
    const family::DocumentKind& k = *ck.kind;
    family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate(2026, 1, 1)}, {u"cxyje"_s, 0.0}};
    QStringList free = world.warehouses;
    for (const family::WarehouseRole& role : k.warehouses()) {
        const QString ck = free.takeAt(int(rnd.bounded(qsizetype(free.size()))));
        d.header[role.codeColumn] = ck;
        d.header[role.nameColumn] = u"仓"_s + ck;
    }
    const auto sets = k.lineSets();
    d.moreLines.resize(sets.size() - 1);
    for (size_t s = 0; s < sets.size(); ++s) {
        auto& lines = s == 0 ? d.lines : d.moreLines[s - 1];
        for (int l = 0; l < 3; ++l) {
            const QString spbh = world.goodsCode(int(rnd.bounded(world.goods)));
            const double sl = 1 + rnd.bounded(5);
            lines.push_back(ld::family::namedLine(k, {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
                              {u"dj"_s, 1.0}, {u"je"_s, sl}, {u"zk"_s, 1.0}}, s));
        }
    }
    if (ck.adjust) ck.adjust(d, rnd);
    return d;
}

}  // namespace

int runConcurrentOperators(const TestDatabase& db, const std::vector<ConcurrentKind>& kinds, int workers, int steps,
                           const ConcurrentWorld& world, QStringList* faults) {
    {
        auto c = db.openAnother();
        for (const QString& ck : world.warehouses) {
            if (c->scalar(u"SELECT COUNT(*) FROM sp_ckb WHERE ckbh = ?"_s, {ck}).toInt() == 0)
                c->execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES (?, ?)"_s, {ck, u"仓"_s + ck});
        }
        for (int g = 0; g < world.goods; ++g) {
            c->execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES (?, ?, '个')"_s,
                       {world.goodsCode(g), u"商品"_s + world.goodsCode(g)});
        }
    }
    std::atomic<int> errors{0};
    std::mutex faultsLock;
    auto fault = [&](const QString& what) {
        ++errors;
        if (!faults) return;
        const std::lock_guard lock(faultsLock);
        if (faults->size() < 10) *faults << what;
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            auto c = db.openAnother();
            QRandomGenerator rnd(quint32(1000 + w));
            std::vector<std::pair<QString, const ConcurrentKind*>> mine;
            // Saves take the kinds in turn, each worker from another one, so
            // that every kind has documents even in a short run.
            size_t next = size_t(w) % kinds.size();
            for (int i = 0; i < steps; ++i) {
                const int what = mine.empty() ? 0 : int(rnd.bounded(4));
                if (what == 0) {
                    const ConcurrentKind& ck = kinds[next];
                    next = (next + 1) % kinds.size();
                    const family::SaveResult r =
                        family::saveDocument(*c, *ck.kind, newDraft(ck, world, rnd), kOperator, kAmountDecimals);
                    if (r.ok()) mine.emplace_back(r.djbh, &ck);
                    else fault(ck.kind->identity.code + u" save: "_s + r.message);
                    continue;
                }
                const auto& [djbh, ck] = mine[size_t(rnd.bounded(qsizetype(mine.size())))];
                const family::DocumentKind* kind = ck->kind;
                const family::Outcome o =
                    what == 1   ? (ck->audit ? ck->audit(*c, djbh)
                                             : family::auditDocument(*c, *kind, djbh, kOperator, kAmountDecimals))
                    : what == 2 ? family::unauditDocument(*c, *kind, djbh, kOperator, kAmountDecimals)
                                : family::voidDocument(*c, *kind, djbh, kOperator, kAmountDecimals);
                if (!o.ok() && o.message != kWrongState) fault(djbh + u": "_s + o.message);
            }
        });
    }
    for (auto& t : threads) t.join();
    return errors.load();
}

int stockOffItsDocuments(db::Connection& c, const std::vector<const family::DocumentKind*>& kinds) {
    // One row per movement of an audited, unvoided document line, signed as
    // the leg moves it; the identifiers come from the kinds' descriptors.
    QStringList moves;
    for (const family::DocumentKind* k : kinds) {
        const auto sets = k->lineSets();
        const auto roles = k->warehouses();
        for (const family::MovementLeg& leg : k->movementLegs()) {
            moves << u"SELECT h.%1 AS ckbh, l.spbh AS spbh, %2 * l.%3 AS sl FROM %4 l JOIN %5 h ON h.djbh = l.djbh "
                     "WHERE h.sfsh = 'Y' AND h.sfzf = 'N'"_s.arg(roles.at(size_t(leg.warehouse)).codeColumn)
                         .arg(leg.sign)
                         .arg(leg.quantityColumn, sets.at(size_t(leg.lineSet)).table, k->tables.headerTable);
        }
    }
    if (moves.isEmpty()) return 0;
    const QString expected = u"SELECT ckbh, spbh, SUM(sl) AS sl FROM ("_s + moves.join(u" UNION ALL "_s) +
                             u") m GROUP BY ckbh, spbh"_s;
    // Both directions: a stock row the documents do not explain, and
    // documents whose movement has no stock row (or another quantity).
    return c.scalar(u"SELECT COUNT(*) FROM (SELECT s.ckbh FROM sp_spkcb s LEFT JOIN ("_s + expected +
                    u") e ON e.ckbh = s.ckbh AND e.spbh = s.spbh WHERE ABS(s.kcsl - COALESCE(e.sl, 0)) > 0.0001 "
                    "UNION ALL SELECT e.ckbh FROM ("_s + expected +
                    u") e LEFT JOIN sp_spkcb s ON s.ckbh = e.ckbh AND s.spbh = e.spbh "
                    "WHERE s.spbh IS NULL AND ABS(e.sl) > 0.0001) x"_s)
        .toInt();
}

void expectConcurrentRunConsistent(db::Connection& c, const std::vector<const family::DocumentKind*>& kinds) {
    EXPECT_EQ(stockOffItsDocuments(c, kinds), 0);
    for (const family::DocumentKind* k : kinds) {
        const QString t = k->tables.headerTable;
        EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM "_s + t).toInt(),
                  c.scalar(u"SELECT COUNT(DISTINCT djbh) FROM "_s + t).toInt())
            << t.toStdString();
        // Every audited, unvoided document has exactly its own record of what the audit did.
        EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM "_s + t +
                           u" h WHERE (h.sfsh = 'Y' AND h.sfzf = 'N') <> EXISTS ("
                           "SELECT 1 FROM sp_kcczjlb r WHERE r.djbh = h.djbh)"_s)
                      .toInt(),
                  0)
            << t.toStdString();
        // The run exercised the kind: some document of it was audited at least once.
        EXPECT_GT(c.scalar(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh IN (SELECT djbh FROM "_s + t + u")"_s)
                      .toInt(),
                  0)
            << "no " << k->identity.code.toStdString() << " was audited";
    }
}

}  // namespace ld::test
