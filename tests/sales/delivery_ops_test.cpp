#include <gtest/gtest.h>

#include <QSqlRecord>

#include "family/document_ops.h"
#include "sales/delivery_kind.h"
#include "stock/stock_views_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kAmountDecimals = 2;

QVariantMap line(const QString& spbh, double sl, double dj, const QString& unit = u"个"_s) {
    return {{u"spbh"_s, spbh},   {u"spmc"_s, u"商品"_s + spbh},
            {u"spdwmc"_s, unit}, {u"sl"_s, sl},
            {u"dj"_s, dj},       {u"je"_s, sl * dj},
            {u"zk"_s, 1.0}};
}

// Deliveries of goods A (stock 10 at unit cost 3 in warehouse 01; a box is
// 12 pieces) and B to customer C01, whose four salespersons and department
// the header carries.
class Delivery : public ld::test::DbTest {
protected:
    const DocumentKind& kind = ld::sales::salesDeliveryKind();

    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_ckb"_s))
            conn().execute(u"CREATE TABLE sp_ckb (ckbh TEXT, ckmc TEXT)"_s);
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj) VALUES ('A', '螺丝', '个', 2.5, 2.8), "
            "('B', '螺母', '个', 0.5, 0.6)"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        conn().execute(
            u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
            "VALUES ('01', 'A', 10, 3, 0, 0, 0, 0)"_s);
    }

    DocumentDraft draft(std::vector<QVariantMap> lines, double received = 0) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"C01"_s},  {u"wldwmc"_s, u"客户甲"_s},
                    {u"ckbh"_s, u"01"_s},           {u"ckmc"_s, u"总仓"_s},   {u"cxyje"_s, received},
                    {u"zffs"_s, u"现金"_s},         {u"zhmc"_s, u"基本户"_s}, {u"zrbh"_s, u"R1"_s},
                    {u"zrxm"_s, u"张一"_s},         {u"kfybh"_s, u"R2"_s},    {u"kfyxm"_s, u"李二"_s},
                    {u"gdybh"_s, u"R3"_s},          {u"gdyxm"_s, u"王三"_s},  {u"ywybh"_s, u"R4"_s},
                    {u"ywyxm"_s, u"赵四"_s},        {u"bmbh"_s, u"D1"_s},     {u"bmmc"_s, u"销售部"_s}};
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(kind, l));
        return d;
    }
    QString save(const DocumentDraft& d) {
        const SaveResult r = saveDocument(conn(), kind, d, kOperator, kAmountDecimals);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    QVariant header(const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_xschb WHERE djbh = ?"_s,
                             {djbh});
    }
    QVariant receipt(const QString& ys, const char* column, const char* table = "sp_skdb") {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM "_s +
                                 QString::fromLatin1(table) + u" WHERE djbh = ?"_s,
                             {ys});
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    double stock(const QString& spbh) {
        return conn()
            .scalar(u"SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb WHERE spbh = ?"_s, {spbh})
            .toDouble();
    }
    std::vector<QVariantMap> rowsOf(const QString& sql, const QVariantList& values) {
        std::vector<QVariantMap> out;
        auto q = conn().exec(sql, values);
        while (q.next()) {
            const QSqlRecord r = q.record();
            QVariantMap m;
            for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
            out.push_back(m);
        }
        return out;
    }
    std::vector<QVariant> costs(const QString& djbh) {
        std::vector<QVariant> out;
        auto q = conn().exec(u"SELECT cbj FROM sp_xschjlb WHERE djbh = ? ORDER BY id"_s, {djbh});
        while (q.next()) out.push_back(q.value(0));
        return out;
    }
};

TEST_F(Delivery, SaveNumbersWithItsOwnPrefixAndKeepsTheSalespersons) {
    const QString djbh = save(draft({line(u"A"_s, 4, 12.5), line(u"B"_s, 1, 10)}, 30));
    EXPECT_EQ(djbh, u"XC"_s + conn().serverTime().date().toString(u"yyMMdd"_s) + u"0001"_s);
    const struct {
        const char* column;
        QVariant expected;
    } cases[] = {{"sfsh", u"N"_s},   {"sfzf", u"N"_s},    {"sfcw", u"N"_s},     {"sfone", u"N"_s},
                 {"sftwo", u"N"_s},  {"cwdh", u""_s},     {"yje", 0.0},         {"ze", 60.0},
                 {"cxyje", 30.0},    {"zrxm", u"张一"_s}, {"kfybh", u"R2"_s},   {"gdyxm", u"王三"_s},
                 {"ywybh", u"R4"_s}, {"bmbh", u"D1"_s},   {"bmmc", u"销售部"_s}};
    for (const auto& c : cases) EXPECT_EQ(header(djbh, c.column), c.expected) << c.column;
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10) << "saving never moves stock";
    for (const QVariant& cbj : costs(djbh)) EXPECT_TRUE(cbj.isNull());
}

TEST_F(Delivery, AuditTakesStockOutWritesCostsAndTheReceipt) {
    const QString djbh = save(draft({line(u"A"_s, 4, 10), line(u"B"_s, 1, 10)}, 30));
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 6);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), -1);
    // Without a cost-method row the goods' own cost price values the stock.
    const auto cbj = costs(djbh);
    ASSERT_EQ(cbj.size(), 2u);
    EXPECT_DOUBLE_EQ(cbj[0].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(cbj[1].toDouble(), 0.5);

    const QString ys = header(djbh, "cwdh").toString();
    EXPECT_EQ(ys, u"YS"_s + conn().serverTime().date().toString(u"yyMMdd"_s) + u"0001"_s);
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), 30);
    EXPECT_EQ(header(djbh, "sfcw").toString(), u"N"_s);
    const struct {
        const char* column;
        QVariant expected;
    } head[] = {{"lx", u"应收款"_s}, {"djlx", u"自动生成"_s}, {"yddh", djbh},      {"sfsh", u"Y"_s},
                {"ze", 30.0},        {"wldwbh", u"C01"_s},    {"zffs", u"现金"_s}, {"zhmc", u"基本户"_s}};
    for (const auto& c : head) EXPECT_EQ(receipt(ys, c.column), c.expected) << c.column;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdjlb WHERE djbh = ?"_s, {ys}), 1);
    const struct {
        const char* column;
        QVariant expected;
    } lineCases[] = {{"dh", djbh},  {"ze", 50.0},    {"yje", 0.0},
                     {"wje", 50.0}, {"bckje", 30.0}, {"hsje", 20.0}};
    for (const auto& c : lineCases) EXPECT_EQ(receipt(ys, c.column, "sp_skdjlb"), c.expected) << c.column;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_fkdb"_s), 0) << "a delivery never writes a payment";

    ASSERT_TRUE(unauditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
    EXPECT_DOUBLE_EQ(stock(u"B"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_skdjlb"_s), 0);
    EXPECT_EQ(header(djbh, "cwdh").toString(), QString());
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), 0);
    for (const QVariant& c : costs(djbh)) EXPECT_TRUE(c.isNull()) << "un-audit empties the cost";

    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    ASSERT_TRUE(voidDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(header(djbh, "sfsh").toString(), u"Y"_s);
    EXPECT_EQ(header(djbh, "sfzf").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
    for (const QVariant& c : costs(djbh)) EXPECT_TRUE(c.isNull()) << "void empties the cost";
}

// The cost of a line is the cost of one stock unit before the movement,
// valued as the configured cost method values stock.
struct CostCase {
    const char* name;
    const char* method;  // nullptr: no setting row
    double expected;
};
class DeliveryCost : public Delivery, public ::testing::WithParamInterface<CostCase> {};

TEST_P(DeliveryCost, LineCostFollowsTheCostMethod) {
    const CostCase& c = GetParam();
    if (c.method) {
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', ?, 0)"_s,
                       {QString::fromUtf8(c.method)});
    }
    // One box is 12 pieces: the cost is per stock unit, whatever the line's unit.
    const QString djbh = save(draft({line(u"A"_s, 1, 60, u"箱"_s)}));
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_DOUBLE_EQ(stock(u"A"_s), -2);
    EXPECT_DOUBLE_EQ(costs(djbh).at(0).toDouble(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Methods, DeliveryCost,
                         ::testing::Values(CostCase{"default_is_goods_cost_price", nullptr, 2.5},
                                           CostCase{"goods_cost_price", "商品成本价", 2.5},
                                           CostCase{"purchase_price", "商品进价", 2.8},
                                           CostCase{"moving_average_takes_stock_cost", "移动平均法", 3},
                                           CostCase{"latest_price_takes_stock_cost", "最新进价法", 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Delivery, UnauditedReceiptModeLeavesTheSettledAmount) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, bt, sz) VALUES ('xschgl_cw', 'Y', '2')"_s);
    const QString djbh = save(draft({line(u"A"_s, 1, 50)}, 50));
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    const QString ys = header(djbh, "cwdh").toString();
    EXPECT_EQ(receipt(ys, "sfsh").toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(header(djbh, "yje").toDouble(), 0);
    EXPECT_EQ(header(djbh, "sfcw").toString(), u"N"_s);
}

// Every statement of save, audit, un-audit and void made to fail in turn: the
// failed operation leaves the database as it was.
TEST_F(Delivery, AFailureAtAnyStatementLeavesNothingBehind) {
    const auto snapshot = [this] {
        QStringList out;
        for (const char* sql :
             {"SELECT COUNT(*) FROM sp_xschb", "SELECT COUNT(*) FROM sp_xschjlb",
              "SELECT COALESCE(SUM(lsh), 0) FROM sp_lsh", "SELECT COUNT(*) FROM sp_skdb",
              "SELECT COUNT(*) FROM sp_skdjlb", "SELECT COUNT(*) FROM sp_spkclslsb",
              "SELECT COUNT(*) FROM sp_kcczjlb", "SELECT COUNT(*) FROM sp_xschjlb WHERE cbj IS NULL",
              "SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb", "SELECT COUNT(*) FROM sp_spkcb",
              "SELECT sfsh || sfzf || COALESCE(cwdh, '') || CAST(yje AS TEXT) FROM sp_xschb"})
            out << conn().scalar(QString::fromLatin1(sql)).toString();
        return out;
    };
    const DocumentDraft d = draft({line(u"A"_s, 1, 5, u"箱"_s), line(u"B"_s, 2, 1)}, 3);
    const auto exercise = [&](const char* what, const std::function<Outcome()>& op) {
        int failures = 0, sent = 0;
        for (int n = 1;; ++n) {
            const QStringList before = snapshot();
            conn().failStatement(n);
            const int first = conn().statementCount();
            const Outcome o = op();
            sent = conn().statementCount() - first;
            conn().failStatement(0);
            if (o.ok()) break;
            ++failures;
            EXPECT_EQ(snapshot(), before) << what << " statement " << n;
            ASSERT_LT(n, 100) << what;
        }
        // Every statement the operation sends before its commit was made to fail once, and each failure failed it.
        const bool save = qstrcmp(what, "save") == 0;
        EXPECT_EQ(failures, sent) << what;
        EXPECT_GE(failures, save ? ld::test::fewestSaveStatements() : 2) << what;
    };
    QString djbh;
    exercise("save", [&] {
        const SaveResult r = saveDocument(conn(), kind, d, kOperator, kAmountDecimals);
        djbh = r.djbh;
        return Outcome(r);
    });
    exercise("audit", [&] { return auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals); });
    exercise("unaudit", [&] { return unauditDocument(conn(), kind, djbh, kOperator, kAmountDecimals); });
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    exercise("void", [&] { return voidDocument(conn(), kind, djbh, kOperator, kAmountDecimals); });
    EXPECT_EQ(header(djbh, "sfzf").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(u"A"_s), 10);
}

// The latest price a customer paid: the audited, unvoided delivery line of
// the customer entered last, whatever the documents' dates.
// More lines than one statement carries: every chunk of the stock rows, the
// ledger, the audit record and the line costs is written, and un-audit takes
// all of it back. Even goods have a stock row (100 at cost 1 + i % 7), odd
// ones get theirs created by the audit; the moving average values each line
// at its stock row's cost before the movement.
TEST_F(Delivery, AuditAndUnauditOfMoreLinesThanOneStatementCarries) {
    constexpr int kLines = 3000;
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
    std::vector<QVariantList> goods, rows;
    std::vector<QVariantMap> lines;
    const auto code = [](int i) { return u"G"_s + QString::number(i).rightJustified(4, u'0'); };
    for (int i = 0; i < kLines; ++i) {
        goods.push_back({code(i), u"件"_s, u"个"_s});
        if (i % 2 == 0) rows.push_back({u"01"_s, code(i), 100.0, 1.0 + i % 7, 0.0, 0.0, 100.0, 0.0});
        lines.push_back(line(code(i), 1, 2));
    }
    ld::db::insertRows(conn(), u"sp_spb"_s, {u"spbh"_s, u"spmc"_s, u"spdwmc"_s}, goods);
    ld::db::insertRows(conn(), u"sp_spkcb"_s,
                       {u"ckbh"_s, u"spbh"_s, u"kcsl"_s, u"kcdj"_s, u"qcsl"_s, u"qcdj"_s, u"rksl"_s, u"cksl"_s}, rows);
    const QString djbh = save(draft(lines));
    ASSERT_TRUE(auditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());

    const auto cbj = costs(djbh);
    ASSERT_EQ(cbj.size(), size_t(kLines));
    int wrong = 0;
    for (int i = 0; i < kLines; ++i) {
        const double expected = i % 2 == 0 ? 1.0 + i % 7 : 0.0;
        if (cbj[size_t(i)].isNull() || cbj[size_t(i)].toDouble() != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "lines without their cost";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb WHERE spbh LIKE 'G%' AND kcsl = 99 AND cksl = 1"_s), kLines / 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb WHERE spbh LIKE 'G%' AND kcsl = -1 AND cksl = 1"_s), kLines / 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ? AND cksl = 1"_s, {djbh}), kLines);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ? AND sl = -1"_s, {djbh}), kLines);

    ASSERT_TRUE(unauditDocument(conn(), kind, djbh, kOperator, kAmountDecimals).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_xschjlb WHERE djbh = ? AND cbj IS NOT NULL"_s, {djbh}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb WHERE spbh LIKE 'G%' AND kcsl = 100 AND cksl = 0"_s), kLines / 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkcb WHERE spbh LIKE 'G%' AND kcsl = 0 AND cksl = 0"_s), kLines / 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_kcczjlb WHERE djbh = ?"_s, {djbh}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spkclslsb WHERE djbh = ? AND cz = '反审' AND rksl = 1 AND cksl = 0"_s,
                    {djbh}),
              kLines);
}

TEST_F(Delivery, TheLatestPriceIsTheLineEnteredLast) {
    const auto deliver = [&](const char* number, QDate day, const char* customer, double sl, double dj,
                             const char* sfsh, const char* sfzf) {
        conn().execute(
            u"INSERT INTO sp_xschb (djbh, kdrq, wldwbh, ckbh, sfsh, sfzf) VALUES (?, ?, ?, '01', ?, ?)"_s,
            {QString::fromLatin1(number), day, QString::fromLatin1(customer), QString::fromLatin1(sfsh),
             QString::fromLatin1(sfzf)});
        conn().execute(
            u"INSERT INTO sp_xschjlb (djbh, spbh, spdwmc, sl, dj, zk, je) VALUES (?, 'A', '个', ?, ?, 0.9, 0)"_s,
            {QString::fromLatin1(number), sl, dj});
    };
    deliver("XC1", QDate(2026, 3, 9), "C01", 1, 11, "Y", "N");
    deliver("XC2", QDate(2026, 3, 1), "C01", 1, 12, "Y", "N");  // entered last, dated earlier: it wins
    deliver("XC3", QDate(2026, 3, 2), "C01", 1, 13, "N", "N");  // unaudited
    deliver("XC4", QDate(2026, 3, 3), "C01", 1, 14, "Y", "Y");  // void
    deliver("XT5", QDate(2026, 3, 4), "C01", 1, 15, "Y", "N");  // a return
    deliver("XC6", QDate(2026, 3, 5), "C01", 0, 16, "Y", "N");  // quantity 0
    deliver("XC7", QDate(2026, 3, 6), "C02", 1, 17, "Y", "N");  // another customer
    const auto latest = [&](const QString& customer) {
        const auto s = ld::stock::latestLineStatement(ld::stock::salesDeliveryLines(), customer, {}, {});
        EXPECT_TRUE(s.ok()) << s.message.toStdString();
        return rowsOf(s.sql, s.values);
    };
    const auto rows = latest(u"C01"_s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(u"spbh"_s).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(rows[0].value(u"avgwqszjdj"_s).toDouble(), 12);
    EXPECT_DOUBLE_EQ(rows[0].value(u"zk"_s).toDouble(), 0.9);
    EXPECT_EQ(ld::db::toDateTime(rows[0].value(u"zjkdrq"_s)).date(), QDate(2026, 3, 1));
    EXPECT_EQ(rows[0].value(u"spmc"_s).toString(), u"螺丝"_s);
    EXPECT_TRUE(latest(u"C09"_s).empty()) << "a customer without deliveries lists nothing";
}

}  // namespace
