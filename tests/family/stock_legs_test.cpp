#include <gtest/gtest.h>

#include <functional>

#include "database/schema.h"
#include "family/document_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::database::LegCost;
using ld::database::StockOperation;

// Kinds of every stock shape declared as descriptors only, on tables the test
// creates from their description: each is saved, audited, un-audited,
// audited again and voided, and stock, stock cost and ledger are compared
// with values worked out by hand from the opening stock below.
namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

ld::database::Table headerTable(const QString& name) {
    using namespace ld::database;
    return {.name = name,
            .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("ckbh"), text("ckmc"), text("rkckbh"),
                        text("rkckmc"), text("bz"), num("ze"), text("czybh"), text("czyxm"), flag("sfsh"),
                        text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"),
                        date("zfrq"), flag("sfone")},
            .uniqueKeys = {{u"djbh"_s}}};
}

ld::database::Table goodsLines(const QString& name) {
    using namespace ld::database;
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spdwmc"), num("sl"), num("dj"), num("je"),
                        text("bz")},
            .indexes = {{u"djbh"_s}}};
}

// Counted lines: no unit (always the stock unit), no quantity, no amount.
ld::database::Table countedLines(const QString& name) {
    using namespace ld::database;
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), num("pdsl"), num("sysl")},
            .indexes = {{u"djbh"_s}}};
}

const QStringList kGoodsColumns{u"spbh"_s, u"spmc"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s};
const QStringList kCountedColumns{u"spbh"_s, u"spmc"_s, u"pdsl"_s, u"sysl"_s};

const WarehouseRole kOut{.codeColumn = u"ckbh"_s, .nameColumn = u"ckmc"_s, .label = u"出库仓库"_s};
const WarehouseRole kIn{.codeColumn = u"rkckbh"_s, .nameColumn = u"rkckmc"_s, .label = u"入库仓库"_s,
                        .settingsItem = u"rkckmc"_s};

DocumentKind baseKind(const QString& code, const QString& noun, const QString& prefix) {
    DocumentKind k;
    k.identity.code = code;
    k.identity.noun = noun;
    k.identity.documentNoun = noun + u"单"_s;
    k.identity.prefix = prefix;
    k.identity.sequenceName = noun;
    k.tables.headerTable = u"t_"_s + code + u"b"_s;
    k.tables.lineTable = u"t_"_s + code + u"jlb"_s;
    k.tables.headerColumns = {u"kdrq"_s, u"ckbh"_s, u"ckmc"_s, u"bz"_s};
    k.tables.lineColumns = kGoodsColumns;
    k.questions.negativeAmountAtSave = {};
    k.questions.negativeAmountAtAudit = {};
    return k;
}

// Stock in, by the one-set shorthand.
DocumentKind stockIn() {
    DocumentKind k = baseKind(u"tlrk"_s, u"测试入库"_s, u"TR"_s);
    k.stock.stockSign = 1;
    return k;
}

// Stock out, by one declared leg.
DocumentKind stockOut() {
    DocumentKind k = baseKind(u"tlck"_s, u"测试出库"_s, u"TC"_s);
    k.stock.stockSign = 0;
    k.stock.legs = {{.sign = -1}};
    return k;
}

// Out of one warehouse into another, the in-side valued at the out-side's cost.
DocumentKind transfer() {
    DocumentKind k = baseKind(u"tldb"_s, u"测试调拨"_s, u"TB"_s);
    k.tables.headerColumns << u"rkckbh"_s << u"rkckmc"_s;
    k.header.warehouseRoles = {kOut, kIn};
    k.header.warehousesMayBeEqual = false;
    k.stock.stockSign = 0;
    k.stock.legs = {{.warehouse = 0, .sign = -1},
                    {.warehouse = 1, .sign = 1, .cost = LegCost::FromLeg, .costLeg = 0}};
    k.stock.ledgerType = u"商品调拨"_s;
    k.questions.nonNegativeLines = true;
    return k;
}

// Stock moved by the signed difference of the count, the stock cost kept.
DocumentKind stocktake() {
    DocumentKind k = baseKind(u"tlpd"_s, u"测试盘点"_s, u"TP"_s);
    k.tables.lineColumns = kCountedColumns;
    k.stock.stockSign = 0;
    k.stock.legs = {{.sign = 1, .quantityColumn = u"sysl"_s, .cost = LegCost::Unchanged}};
    k.tables.lineRules.numbers = {{.column = u"pdsl"_s, .title = u"盘点数量"_s, .savedMin = 0},
                           {.column = u"sysl"_s, .title = u"损益数量"_s}};
    return k;
}

// Parts out of the out-warehouse, products into the in-warehouse, which may be the same.
DocumentKind assembly() {
    DocumentKind k = baseKind(u"tlzz"_s, u"测试组装"_s, u"TZ"_s);
    k.tables.headerColumns << u"rkckbh"_s << u"rkckmc"_s;
    k.tables.moreLineSets = {{u"t_tlzzjl02b"_s, kGoodsColumns}};
    k.header.warehouseRoles = {kOut, kIn};
    k.stock.stockSign = 0;
    k.stock.legs = {{.lineSet = 0, .warehouse = 0, .sign = -1}, {.lineSet = 1, .warehouse = 1, .sign = 1}};
    k.questions.nonNegativeLines = true;
    return k;
}

QVariantMap goods(const QString& spbh, const QString& unit, double sl, double je) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, unit}, {u"sl"_s, sl},
            {u"dj"_s, sl != 0 ? je / sl : 0.0}, {u"je"_s, je}};
}

QVariantMap counted(const QString& spbh, double pdsl, double sysl) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"pdsl"_s, pdsl}, {u"sysl"_s, sysl}};
}

struct Stock {
    QString ckbh, spbh;
    double kcsl, kcdj;
};

// One ledger row of the audit: warehouse, goods, quantity before, in, out,
// after, cost before and after.
struct Ledger {
    QString ckbh, ckmc, spbh;
    double ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj;
};

struct LegCase {
    const char* name;
    std::function<DocumentKind()> kind;
    QVariantMap header;
    std::vector<std::vector<QVariantMap>> lines;  // per line set
    QString ledgerType;
    std::vector<Stock> afterAudit;   // every stock row the audit touched
    std::vector<Ledger> ledger;      // in the order written
    std::vector<Stock> afterUndo;    // the same rows after un-audit (and after void)
};

QVariantMap oneWarehouse(const QString& ckbh, const QString& ckmc) {
    return {{u"kdrq"_s, QDate(2026, 4, 1)}, {u"ckbh"_s, ckbh}, {u"ckmc"_s, ckmc}, {u"bz"_s, u""_s}};
}

QVariantMap twoWarehouses(const QString& out, const QString& in) {
    QVariantMap h = oneWarehouse(out, u"名称已改"_s);  // the warehouse list's name wins
    h.insert(u"rkckbh"_s, in);
    h.insert(u"rkckmc"_s, u"名称已改"_s);
    return h;
}

// Opening stock: 01 总仓 holds 100 A at 2 and 50 B at 1; 02 分仓 holds 10 A at 5.
// A box (箱) of A holds 12. The cost method is the moving average.
const LegCase kCases[] = {
    {"in_one_warehouse", stockIn, oneWarehouse(u"01"_s, u"总仓"_s),
     {{goods(u"A"_s, u"箱"_s, 2, 96), goods(u"B"_s, u"个"_s, 5, 20)}},
     u"测试入库"_s,
     // A: 24 in at 4: (100 x 2 + 96) / 124; B: 5 in at 4: (50 + 20) / 55.
     {{u"01"_s, u"A"_s, 124, 296.0 / 124}, {u"01"_s, u"B"_s, 55, 70.0 / 55}},
     {{u"01"_s, u"总仓"_s, u"A"_s, 100, 24, 0, 124, 2, 296.0 / 124},
      {u"01"_s, u"总仓"_s, u"B"_s, 50, 5, 0, 55, 1, 70.0 / 55}},
     {{u"01"_s, u"A"_s, 100, 2}, {u"01"_s, u"B"_s, 50, 1}}},
    {"out_of_one_warehouse", stockOut, oneWarehouse(u"01"_s, u"总仓"_s),
     {{goods(u"A"_s, u"个"_s, 30, 90), goods(u"A"_s, u"箱"_s, 1, 50)}},
     u"测试出库"_s,
     {{u"01"_s, u"A"_s, 58, 2}},
     {{u"01"_s, u"总仓"_s, u"A"_s, 100, 0, 30, 70, 2, 2}, {u"01"_s, u"总仓"_s, u"A"_s, 70, 0, 12, 58, 2, 2}},
     {{u"01"_s, u"A"_s, 100, 2}}},
    {"transfer_between_two_warehouses", transfer, twoWarehouses(u"01"_s, u"02"_s),
     {{goods(u"A"_s, u"箱"_s, 1, 0), goods(u"B"_s, u"个"_s, 5, 0)}},
     u"商品调拨"_s,
     // A into 02 at 01's cost 2: (10 x 5 + 12 x 2) / 22; B into an empty row at 01's cost 1.
     {{u"01"_s, u"A"_s, 88, 2}, {u"02"_s, u"A"_s, 22, 74.0 / 22}, {u"01"_s, u"B"_s, 45, 1}, {u"02"_s, u"B"_s, 5, 1}},
     {{u"01"_s, u"总仓"_s, u"A"_s, 100, 0, 12, 88, 2, 2},
      {u"02"_s, u"分仓"_s, u"A"_s, 10, 12, 0, 22, 5, 74.0 / 22},
      {u"01"_s, u"总仓"_s, u"B"_s, 50, 0, 5, 45, 1, 1},
      {u"02"_s, u"分仓"_s, u"B"_s, 0, 5, 0, 5, 0, 1}},
     // Emptied, 02's B row keeps the last cost it had.
     {{u"01"_s, u"A"_s, 100, 2}, {u"02"_s, u"A"_s, 10, 5}, {u"01"_s, u"B"_s, 50, 1}, {u"02"_s, u"B"_s, 0, 1}}},
    {"stocktake_by_its_difference", stocktake, oneWarehouse(u"01"_s, u"总仓"_s),
     {{counted(u"A"_s, 95, -5), counted(u"B"_s, 53, 3)}},
     u"测试盘点"_s,
     // The difference moves stock; the cost stays although B comes in.
     {{u"01"_s, u"A"_s, 95, 2}, {u"01"_s, u"B"_s, 53, 1}},
     {{u"01"_s, u"总仓"_s, u"A"_s, 100, 0, 5, 95, 2, 2}, {u"01"_s, u"总仓"_s, u"B"_s, 50, 3, 0, 53, 1, 1}},
     {{u"01"_s, u"A"_s, 100, 2}, {u"01"_s, u"B"_s, 50, 1}}},
    {"assembly_in_one_warehouse_with_two_line_sets", assembly, twoWarehouses(u"01"_s, u"01"_s),
     {{goods(u"A"_s, u"箱"_s, 2, 0), goods(u"B"_s, u"个"_s, 10, 0)}, {goods(u"C"_s, u"个"_s, 2, 100)}},
     u"测试组装"_s,
     // Parts leave at their cost; the product comes in at its line's amount, 50 each.
     {{u"01"_s, u"A"_s, 76, 2}, {u"01"_s, u"B"_s, 40, 1}, {u"01"_s, u"C"_s, 2, 50}},
     {{u"01"_s, u"总仓"_s, u"A"_s, 100, 0, 24, 76, 2, 2},
      {u"01"_s, u"总仓"_s, u"B"_s, 50, 0, 10, 40, 1, 1},
      {u"01"_s, u"总仓"_s, u"C"_s, 0, 2, 0, 2, 0, 50}},
     {{u"01"_s, u"A"_s, 100, 2}, {u"01"_s, u"B"_s, 50, 1}, {u"01"_s, u"C"_s, 0, 50}}},
    {"assembly_between_two_warehouses", assembly, twoWarehouses(u"02"_s, u"01"_s),
     {{goods(u"A"_s, u"个"_s, 4, 0)}, {goods(u"A"_s, u"个"_s, 1, 30)}},
     u"测试组装"_s,
     // Four A leave 02, one A at 30 enters 01: (100 x 2 + 30) / 101.
     {{u"02"_s, u"A"_s, 6, 5}, {u"01"_s, u"A"_s, 101, 230.0 / 101}},
     {{u"02"_s, u"分仓"_s, u"A"_s, 10, 0, 4, 6, 5, 5}, {u"01"_s, u"总仓"_s, u"A"_s, 100, 1, 0, 101, 2, 230.0 / 101}},
     {{u"02"_s, u"A"_s, 10, 5}, {u"01"_s, u"A"_s, 100, 2}}},
};

class StockLegs : public ld::test::DbTest, public ::testing::WithParamInterface<LegCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        auto& c = conn();
        if (!c.tables().contains(u"sp_ckb"_s)) c.execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个'), ('B', '螺母', '个'), "
                  "('C', '组件', '套')"_s);
        c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj) VALUES ('01', 'A', 100, 2), ('01', 'B', 50, 1), "
                  "('02', 'A', 10, 5)"_s);
        c.execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
        for (const char* code : {"tlrk", "tlck", "tldb", "tlpd", "tlzz"}) {
            c.execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, 'Y', 99)"_s,
                      {QString::fromLatin1(code), QString::fromLatin1(code)});
        }
        using namespace ld::database;
        std::vector<Table> tables;
        for (const char* code : {"tlrk", "tlck", "tldb", "tlzz"}) {
            tables.push_back(headerTable(u"t_"_s + QString::fromLatin1(code) + u"b"_s));
            tables.push_back(goodsLines(u"t_"_s + QString::fromLatin1(code) + u"jlb"_s));
        }
        tables.push_back(goodsLines(u"t_tlzzjl02b"_s));
        tables.push_back(headerTable(u"t_tlpdb"_s));
        tables.push_back(countedLines(u"t_tlpdjlb"_s));
        for (const Table& t : tables) {
            for (const QString& sql : renderTable(c.dialect(), t)) c.execute(sql);
        }
    }

    DocumentDraft draft(const LegCase& cs) {
        DocumentDraft d;
        d.header = cs.header;
        for (size_t s = 0; s < cs.lines.size(); ++s) {
            std::vector<LineDraft> lines;
            for (const QVariantMap& l : cs.lines[s]) lines.push_back(ld::family::namedLine(cs.kind(), l, s));
            if (s == 0) {
                d.lines = lines;
            } else {
                d.moreLines.push_back(lines);
            }
        }
        return d;
    }

    // Everything an operation may write, as text, to compare before and after.
    std::string snapshot(const DocumentKind& k) {
        QString out;
        const auto dump = [&](const QString& sql) {
            auto q = conn().exec(sql);
            const int n = q.record().count();
            while (q.next()) {
                for (int i = 0; i < n; ++i) out += q.value(i).toString() + u"|"_s;
                out += u"\n"_s;
            }
        };
        dump(u"SELECT ckbh, spbh, kcsl, kcdj, rksl, cksl FROM sp_spkcb ORDER BY ckbh, spbh"_s);
        dump(u"SELECT ckbh, spbh, cz, rksl, cksl FROM sp_spkclslsb ORDER BY id"_s);
        dump(u"SELECT djlx, djbh, ckbh, spbh, sl FROM sp_kcczjlb ORDER BY id"_s);
        dump(u"SELECT djbh, sfsh, sfzf FROM "_s + k.tables.headerTable + u" ORDER BY djbh"_s);
        for (const LineSet& s : k.lineSets()) dump(u"SELECT djbh, spbh FROM "_s + s.table + u" ORDER BY id"_s);
        return out.toStdString();
    }

    void expectStock(const std::vector<Stock>& rows, const char* when) {
        for (const Stock& s : rows) {
            auto q = conn().exec(u"SELECT kcsl, kcdj FROM sp_spkcb WHERE ckbh = ? AND spbh = ?"_s, {s.ckbh, s.spbh});
            ASSERT_TRUE(q.next()) << when << ": no stock row " << s.ckbh.toStdString() << "/" << s.spbh.toStdString();
            EXPECT_NEAR(q.number(u"kcsl"_s), s.kcsl, 1e-9) << when << " kcsl " << s.ckbh.toStdString() << "/" << s.spbh.toStdString();
            EXPECT_NEAR(q.number(u"kcdj"_s), s.kcdj, 1e-9) << when << " kcdj " << s.ckbh.toStdString() << "/" << s.spbh.toStdString();
        }
    }

    // The ledger rows of one operation on the document, in the order written.
    std::vector<Ledger> ledger(const QString& djbh, const QString& cz, const QString& djlx) {
        std::vector<Ledger> out;
        auto q = conn().exec(u"SELECT ckbh, ckmc, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj, djlx FROM sp_spkclslsb "
                             "WHERE djbh = ? AND cz = ? ORDER BY id"_s,
                             {djbh, cz});
        while (q.next()) {
            EXPECT_EQ(q.text(u"djlx"_s), djlx);
            out.push_back({q.text(u"ckbh"_s), q.text(u"ckmc"_s), q.text(u"spbh"_s), q.number(u"ykcsl"_s),
                           q.number(u"rksl"_s), q.number(u"cksl"_s), q.number(u"hkcsl"_s), q.number(u"ykcdj"_s),
                           q.number(u"hkcdj"_s)});
        }
        return out;
    }

    static void expectLedger(const std::vector<Ledger>& got, const std::vector<Ledger>& want, bool costs,
                             const char* when) {
        ASSERT_EQ(got.size(), want.size()) << when;
        for (size_t i = 0; i < got.size(); ++i) {
            const Ledger& g = got[i];
            const Ledger& w = want[i];
            EXPECT_EQ(g.ckbh, w.ckbh) << when << " row " << i;
            EXPECT_EQ(g.ckmc, w.ckmc) << when << " row " << i;
            EXPECT_EQ(g.spbh, w.spbh) << when << " row " << i;
            EXPECT_NEAR(g.ykcsl, w.ykcsl, 1e-9) << when << " row " << i;
            EXPECT_NEAR(g.rksl, w.rksl, 1e-9) << when << " row " << i;
            EXPECT_NEAR(g.cksl, w.cksl, 1e-9) << when << " row " << i;
            EXPECT_NEAR(g.hkcsl, w.hkcsl, 1e-9) << when << " row " << i;
            if (!costs) continue;
            EXPECT_NEAR(g.ykcdj, w.ykcdj, 1e-9) << when << " row " << i;
            EXPECT_NEAR(g.hkcdj, w.hkcdj, 1e-9) << when << " row " << i;
        }
    }

    // What taking the audit back writes: its movements in reverse order, each the other way.
    static std::vector<Ledger> reversed(const std::vector<Ledger>& audit) {
        std::vector<Ledger> out;
        for (auto it = audit.rbegin(); it != audit.rend(); ++it)
            out.push_back({it->ckbh, it->ckmc, it->spbh, it->hkcsl, it->cksl, it->rksl, it->ykcsl, it->hkcdj, it->ykcdj});
        return out;
    }

    // Runs `op` with statement 1, 2, 3, ... made to fail until it succeeds;
    // every failure must leave the database exactly as it was.
    template <class Op>
    void failEveryStatement(const DocumentKind& k, const char* what, Op op) {
        const std::string before = snapshot(k);
        for (int n = 1;; ++n) {
            conn().failStatement(n);
            const bool ok = op();
            conn().failStatement(0);
            if (ok) break;
            EXPECT_EQ(snapshot(k), before) << what << ": statement " << n;
            ASSERT_LT(n, 200) << what;
        }
    }
};

TEST_P(StockLegs, AuditUnauditAndVoidMoveEveryLegAndTakeItBack) {
    const LegCase& cs = GetParam();
    const DocumentKind k = cs.kind();
    QString djbh;
    failEveryStatement(k, "save", [&] {
        const SaveResult r = saveDocument(conn(), k, draft(cs), kOperator, 2);
        djbh = r.djbh;
        return r.ok();
    });
    ASSERT_TRUE(djbh.startsWith(k.identity.prefix));
    for (size_t s = 0; s < k.lineSets().size(); ++s) {
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + k.lineSets()[s].table + u" WHERE djbh = ?"_s, {djbh}).toInt(),
                  int(cs.lines[s].size()))
            << "line set " << s;
    }

    failEveryStatement(k, "audit", [&] { return auditDocument(conn(), k, djbh, kOperator, 2).ok(); });
    expectStock(cs.afterAudit, "audit");
    expectLedger(ledger(djbh, u"审核"_s, cs.ledgerType), cs.ledger, true, "audit");

    failEveryStatement(k, "un-audit", [&] { return unauditDocument(conn(), k, djbh, kOperator, 2).ok(); });
    expectStock(cs.afterUndo, "un-audit");
    expectLedger(ledger(djbh, u"反审"_s, cs.ledgerType), reversed(cs.ledger), false, "un-audit");
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}).toInt(), 0);

    // Audited again from where the un-audit left stock, then voided.
    ASSERT_TRUE(auditDocument(conn(), k, djbh, kOperator, 2).ok());
    expectStock(cs.afterAudit, "second audit");
    failEveryStatement(k, "void", [&] { return voidDocument(conn(), k, djbh, kOperator, 2).ok(); });
    expectStock(cs.afterUndo, "void");
    expectLedger(ledger(djbh, u"作废"_s, cs.ledgerType), reversed(cs.ledger), false, "void");
    EXPECT_EQ(conn()
                  .scalar(u"SELECT sfzf FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh})
                  .toString(),
              u"Y"_s);
    EXPECT_FALSE(auditDocument(conn(), k, djbh, kOperator, 2).ok()) << "a void document is never audited again";
}

TEST_P(StockLegs, DeleteRemovesTheLinesOfEverySet) {
    const LegCase& cs = GetParam();
    const DocumentKind k = cs.kind();
    const SaveResult kept = saveDocument(conn(), k, draft(cs), kOperator, 2);
    const SaveResult r = saveDocument(conn(), k, draft(cs), kOperator, 2);
    ASSERT_TRUE(r.ok() && kept.ok()) << r.message.toStdString();
    failEveryStatement(k, "delete", [&] { return deleteDocument(conn(), k, r.djbh).ok(); });
    for (const LineSet& s : k.lineSets()) {
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + s.table + u" WHERE djbh = ?"_s, {r.djbh}).toInt(), 0)
            << s.table.toStdString();
        EXPECT_GT(conn().scalar(u"SELECT COUNT(*) FROM "_s + s.table + u" WHERE djbh = ?"_s, {kept.djbh}).toInt(), 0)
            << s.table.toStdString();
    }
    EXPECT_EQ(conn()
                  .scalar(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {r.djbh})
                  .toInt(),
              0);
}

TEST_P(StockLegs, AnUpdateRewritesEverySetInPlace) {
    const LegCase& cs = GetParam();
    const DocumentKind k = cs.kind();
    const SaveResult r = saveDocument(conn(), k, draft(cs), kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // Each set keeps its first line (by id) and loses the others.
    DocumentDraft u = draft(cs);
    u.mode = DocumentDraft::Mode::Update;
    u.djbh = r.djbh;
    const std::vector<LineSet> sets = k.lineSets();
    for (size_t s = 0; s < sets.size(); ++s) {
        const qint64 first =
            conn().scalar(u"SELECT MIN(id) FROM "_s + sets[s].table + u" WHERE djbh = ?"_s, {r.djbh}).toLongLong();
        std::vector<LineDraft>& lines = s == 0 ? u.lines : u.moreLines[s - 1];
        lines.resize(1);
        lines[0].id = first;
    }
    ASSERT_TRUE(saveDocument(conn(), k, u, kOperator, 2).ok());
    for (const LineSet& s : sets) {
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + s.table + u" WHERE djbh = ?"_s, {r.djbh}).toInt(), 1)
            << s.table.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StockLegs, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

class StockLegChecks : public StockLegs {};

// The preview follows the legs and the unit conversion of the audit: a
// transfer of three boxes of A (36) out of 分仓, which holds 10, warns for
// 分仓 only; its un-audit, once audited, warns for 总仓 when that stock has gone.
TEST_F(StockLegChecks, ThePreviewFollowsTheLegsAndTheUnits) {
    const DocumentKind k = transfer();
    DocumentDraft d;
    d.header = twoWarehouses(u"02"_s, u"01"_s);
    d.lines = {ld::family::namedLine(k, goods(u"A"_s, u"箱"_s, 3, 0)), ld::family::namedLine(k, goods(u"B"_s, u"个"_s, 2, 0))};
    const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    auto rows = previewNegativeStock(conn(), k, r.djbh, StockOperation::Audit);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ckmc, u"分仓"_s);
    EXPECT_EQ(rows[0].spbh, u"A"_s);
    EXPECT_EQ(rows[0].spmc, u"螺丝"_s);
    EXPECT_EQ(rows[0].spdwmc, u"个"_s);
    EXPECT_DOUBLE_EQ(rows[0].kcsl, 10);
    EXPECT_DOUBLE_EQ(rows[0].sumsl, 36);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -26);
    EXPECT_EQ(rows[1].ckmc, u"分仓"_s);
    EXPECT_EQ(rows[1].spbh, u"B"_s);
    EXPECT_DOUBLE_EQ(rows[1].kcsl, 0);
    EXPECT_DOUBLE_EQ(rows[1].hkcsl, -2);

    ASSERT_TRUE(auditDocument(conn(), k, r.djbh, kOperator, 2).ok());
    conn().execute(u"UPDATE sp_spkcb SET kcsl = 30 WHERE ckbh = '01' AND spbh = 'A'"_s);
    rows = previewNegativeStock(conn(), k, r.djbh, StockOperation::Unaudit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ckmc, u"总仓"_s);
    EXPECT_DOUBLE_EQ(rows[0].kcsl, 30);
    EXPECT_DOUBLE_EQ(rows[0].sumsl, 36);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -6);
    EXPECT_TRUE(previewNegativeStock(conn(), stockIn(), u"TR404"_s, StockOperation::Audit).empty());
}

// Rows come in warehouse-name order, then by goods code, not by warehouse
// code: a transfer out of 分仓 (02) short of A and C, whose negative line
// takes 60 B out of 总仓 (01, holding 50), lists 分仓 first.
TEST_F(StockLegChecks, ThePreviewListsByWarehouseNameThenGoodsCode) {
    DocumentKind k = transfer();
    k.questions.nonNegativeLines = false;  // a negative line moves the other way
    DocumentDraft d;
    d.header = twoWarehouses(u"02"_s, u"01"_s);
    d.lines = {ld::family::namedLine(k, goods(u"C"_s, u"套"_s, 1, 0)), ld::family::namedLine(k, goods(u"B"_s, u"个"_s, -60, 0)), ld::family::namedLine(k, goods(u"A"_s, u"个"_s, 11, 0))};
    const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const auto rows = previewNegativeStock(conn(), k, r.djbh, StockOperation::Audit);
    std::vector<std::pair<QString, QString>> order;
    for (const auto& row : rows) order.emplace_back(row.ckmc, row.spbh);
    const std::vector<std::pair<QString, QString>> expected{
        {u"分仓"_s, u"A"_s}, {u"分仓"_s, u"C"_s}, {u"总仓"_s, u"B"_s}};
    EXPECT_EQ(order, expected);
}

// Netted per warehouse: an assembly in one warehouse taking A out as a part
// and bringing A back as a product warns only for what is left short.
TEST_F(StockLegChecks, ThePreviewNetsTheMovementsOfOneWarehouse) {
    const DocumentKind k = assembly();
    DocumentDraft d;
    d.header = twoWarehouses(u"02"_s, u"02"_s);
    d.lines = {ld::family::namedLine(k, goods(u"A"_s, u"个"_s, 25, 0))};
    d.moreLines = {{ld::family::namedLine(k, goods(u"A"_s, u"个"_s, 5, 0), 1)}};
    const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const auto rows = previewNegativeStock(conn(), k, r.djbh, StockOperation::Audit);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].kcsl, 10);
    EXPECT_DOUBLE_EQ(rows[0].sumsl, 20);
    EXPECT_DOUBLE_EQ(rows[0].hkcsl, -10);
}

// The kind's own number columns go through the save's one check.
TEST_F(StockLegChecks, TheKindsNumberColumnsAreChecked) {
    const DocumentKind k = stocktake();
    DocumentDraft d;
    d.header = oneWarehouse(u"01"_s, u"总仓"_s);
    d.lines = {ld::family::namedLine(k, counted(u"A"_s, 95, -5))};
    d.lines[0].values[ld::family::lineColumnAt(k, u"pdsl"_s)] = u"九十五"_s;
    EXPECT_EQ(saveDocument(conn(), k, d, kOperator, 2).message, u"商品编号A的盘点数量不是有效的数值,不能保存!"_s);
    d.lines[0].values[ld::family::lineColumnAt(k, u"pdsl"_s)] = -1.0;
    EXPECT_EQ(saveDocument(conn(), k, d, kOperator, 2).message, u"商品编号A的盘点数量超出了允许的范围,不能保存!"_s);
    d.lines[0].values[ld::family::lineColumnAt(k, u"pdsl"_s)] = u"95.5"_s;
    const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT pdsl FROM t_tlpdjlb WHERE djbh = ?"_s, {r.djbh}).toDouble(), 95.5);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_tlpdb"_s).toInt(), 1);
}

// The save checks each line set by that set's own rules: products that may
// never be stored below zero are refused where parts below zero are taken.
TEST_F(StockLegChecks, EachSetIsCheckedByItsOwnRules) {
    DocumentKind k = assembly();
    k.questions.nonNegativeLines = false;
    ASSERT_EQ(k.tables.moreLineSets[0].rules.numbers[0].column, u"sl"_s);
    k.tables.moreLineSets[0].rules.numbers[0].savedMin = 0;
    DocumentDraft d;
    d.header = twoWarehouses(u"02"_s, u"02"_s);
    d.lines = {ld::family::namedLine(k, goods(u"A"_s, u"个"_s, -2, 0))};
    d.moreLines = {{ld::family::namedLine(k, goods(u"B"_s, u"个"_s, -1, 0), 1)}};
    EXPECT_EQ(saveDocument(conn(), k, d, kOperator, 2).message, u"商品编号B的数量超出了允许的范围,不能保存!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_tlzzb"_s).toInt(), 0);
    d.moreLines = {{ld::family::namedLine(k, goods(u"B"_s, u"个"_s, 1, 0), 1)}};
    const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sl FROM t_tlzzjlb WHERE djbh = ?"_s, {r.djbh}).toDouble(), -2);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sl FROM t_tlzzjl02b WHERE djbh = ?"_s, {r.djbh}).toDouble(), 1);
}

// A line is a row in its set's column order: a row of another length, made
// for another set, is never written with its values under the wrong columns.
TEST_F(StockLegChecks, ARowOfAnotherSetsShapeIsRefused) {
    const DocumentKind k = stockIn();
    DocumentDraft d;
    d.header = oneWarehouse(u"01"_s, u"总仓"_s);
    d.lines = {ld::family::namedLine(stocktake(), counted(u"A"_s, 95, -5))};
    EXPECT_EQ(saveDocument(conn(), k, d, kOperator, 2).message, u"保存数据时出现错误!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_tlrkb"_s).toInt(), 0);
    d.lines = {ld::family::namedLine(k, goods(u"A"_s, u"个"_s, 2, 6))};
    ASSERT_TRUE(saveDocument(conn(), k, d, kOperator, 2).ok());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_tlrkjlb"_s).toInt(), 1);
}

// Which kinds the lists warn for: by the system's switch, always, never, and
// never for a kind that moves no stock.
TEST(NegativeStockWarning, FollowsTheKindAndTheSwitch) {
    using Check = DocumentKind::NegativeStockCheck;
    struct Case { const char* name; std::function<DocumentKind()> kind; Check check; bool off, on; };
    const auto noStock = [] {
        DocumentKind k = stockIn();
        k.stock.stockSign = 0;
        return k;
    };
    const Case cases[] = {{"by_setting", stockOut, Check::BySetting, false, true},
                          {"always", transfer, Check::Always, true, true},
                          {"never", stocktake, Check::Never, false, false},
                          {"no_legs", noStock, Check::Always, false, false}};
    for (const Case& c : cases) {
        DocumentKind k = c.kind();
        k.stock.negativeStockCheck = c.check;
        EXPECT_EQ(warnsOfNegativeStock(k, 0), c.off) << c.name;
        EXPECT_EQ(warnsOfNegativeStock(k, 1), c.on) << c.name;
    }
}

// A transfer names two different warehouses; an assembly may name one twice.
TEST_F(StockLegChecks, OnlyAKindThatAllowsItNamesOneWarehouseTwice) {
    DocumentDraft d;
    d.header = twoWarehouses(u"01"_s, u"01"_s);
    d.lines = {ld::family::namedLine(transfer(), goods(u"A"_s, u"个"_s, 1, 0))};
    EXPECT_EQ(saveDocument(conn(), transfer(), d, kOperator, 2).message, u"出库仓库与入库仓库不能为相同的仓库!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM t_tldbb"_s).toInt(), 0);
    EXPECT_TRUE(saveDocument(conn(), assembly(), d, kOperator, 2).ok());
}

// A leg valued from a leg declared after it, or naming a set the kind lacks,
// is refused before anything is written.
TEST_F(StockLegChecks, ALegThatNamesNothingIsRefused) {
    DocumentKind k = transfer();
    const SaveResult r = saveDocument(conn(), k, draft(kCases[2]), kOperator, 2);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const std::string before = snapshot(k);
    k.stock.legs[1].costLeg = 1;
    EXPECT_FALSE(auditDocument(conn(), k, r.djbh, kOperator, 2).ok());
    k = transfer();
    k.stock.legs[1].lineSet = 1;
    EXPECT_FALSE(auditDocument(conn(), k, r.djbh, kOperator, 2).ok());
    EXPECT_EQ(snapshot(k), before);
}

}  // namespace
