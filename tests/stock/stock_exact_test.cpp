// Stock that goes in and comes back out in binary-unfriendly quantities
// (0.1 + 0.2, 20.959 and 3.796, ...) under every cost method: each stock
// quantity the routines leave is exactly the decimal the documents add up
// to, stock that comes back to nothing is exactly 0, and every cost stays
// within the prices that went in, whatever order the documents are taken
// back in (un-audit or void, other stock-in and -out and transfers).
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>
#include <iomanip>
#include <tuple>

#include "database/stock_book.h"
#include "family/document_ops.h"
#include "kit/dataset/numbers.h"
#include "stock/otherstock_kind.h"
#include "stock/transfer_kind.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

// Named, so its names stay apart from those of the other files the unity
// build joins it with.
namespace stock_exact {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

// The settings row `gjz` (mc, sz), in place of any there.
void setting(ld::db::Connection& c, const QString& gjz, const QString& mc, int sz = 0) {
    c.execute(u"DELETE FROM sp_szb WHERE gjz = ?"_s, {gjz});
    c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES (?, ?, ?)"_s, {gjz, mc, sz});
}

// Documents of these kinds take part in the cost calculation.
void takePart(ld::db::Connection& c, std::initializer_list<const DocumentKind*> kinds) {
    for (const DocumentKind* k : kinds) {
        c.execute(u"DELETE FROM sp_spcbjsfsb WHERE lx = 'spcbjs' AND djh = ?"_s, {k->identity.code});
        c.execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, 'Y', 99)"_s,
                  {k->identity.code, k->identity.noun});
    }
}
constexpr int kQuantityDecimals = 3;  // the documents' quantities have no more
constexpr int kCostDecimals = 10;     // the fixed precision of unit costs

// Two incoming documents, A (`a` at `pa`) and B (`b` at `pb`), and what is
// done with them, one step a word: "iA"/"iB" saves and audits the stock-in,
// "oA"/"oB" saves and audits a stock-out of A's or B's quantity (the
// document "O"), "tB" a transfer of B's quantity from 总仓 to 分仓 (the
// document "T"); "u" un-audits and "v" voids the document named after it.
struct ExactCase {
    const char* name;
    double a, pa, b, pb;
    const char* steps;
};

struct MethodCase {
    const char* name;
    const char* method;  // nullptr: no settings row (the goods' cost price)
    bool keepsCost;      // the stock keeps its own cost
    bool restoresBefore; // an un-audit may give back the cost the row had before any price came in (0)
};

class ExactStock : public ld::test::DbTest, public ::testing::WithParamInterface<std::tuple<ExactCase, MethodCase>> {
protected:
    const DocumentKind& in = ld::stock::otherStockInKind();
    const DocumentKind& out = ld::stock::otherStockOutKind();
    const DocumentKind& transfer = ld::stock::transferKind();

    void SetUp() override {
        DbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj) VALUES ('C', '垫片', '个', 0, 0)"_s);
        c.execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('其他入库')"_s);
        setting(c, u"slws"_s, u"数量小数位数"_s, kQuantityDecimals);
        c.execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        if (const char* method = std::get<1>(GetParam()).method) setting(c, u"spcbjsfs"_s, QString::fromUtf8(method));
        takePart(c, {&in, &out, &transfer});
    }

    static QVariantMap line(double sl, double dj) {
        return {{u"spbh"_s, u"C"_s}, {u"spmc"_s, u"垫片"_s}, {u"spdwmc"_s, u"个"_s},
                {u"sl"_s, sl},       {u"dj"_s, dj},         {u"je"_s, ld::dataset::roundTo(sl * dj, 2)}};
    }
    QString save(const DocumentKind& k, double sl, double dj) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
        if (&k == &transfer) {
            d.header.insert(u"rkckbh"_s, u"02"_s);
            d.header.insert(u"rkckmc"_s, u"分仓"_s);
        } else {
            d.header.insert(k.categoryColumn(), u"其他入库"_s);
            d.header.insert(u"wldwbh"_s, QString());
        }
        d.lines.push_back(namedLine(k, line(sl, dj)));
        const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    // Thousandths, so the expected stock is added up exactly.
    static qint64 milli(double v) { return std::llround(v * 1000); }
};

TEST_P(ExactStock, QuantitiesAreExactAndCostsStayWithinThePricesThatWentIn) {
    const ExactCase c = std::get<0>(GetParam());
    const MethodCase m = std::get<1>(GetParam());
    struct Doc {
        const DocumentKind* kind;
        QString djbh;
        qint64 from01 = 0, to02 = 0;  // the stock the audit moves, in thousandths
        bool audited = false;
    };
    QHash<QChar, Doc> docs;
    // The price a line brings in is its amount (at cents) over its quantity,
    // at the ten decimals costs are kept at.
    const auto broughtIn = [](double sl, double dj) {
        return ld::dataset::roundTo(ld::dataset::roundTo(sl * dj, 2) / sl, kCostDecimals);
    };
    const double lo = std::min(broughtIn(c.a, c.pa), broughtIn(c.b, c.pb));
    const double hi = std::max(broughtIn(c.a, c.pa), broughtIn(c.b, c.pb));
    const QStringList steps = QString::fromLatin1(c.steps).split(u' ');
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        const QChar what = step.at(0), which = step.at(1);
        if (what == u'i' || what == u'o' || what == u't') {
            const double sl = which == u'A' ? c.a : c.b;
            const double price = which == u'A' ? c.pa : c.pb;
            const DocumentKind& k = what == u'i' ? in : what == u'o' ? out : transfer;
            const QChar name = what == u'i' ? which : what == u'o' ? u'O' : u'T';
            Doc d{&k, save(k, sl, price)};
            d.from01 = what == u'i' ? milli(sl) : -milli(sl);
            d.to02 = what == u't' ? milli(sl) : 0;
            ASSERT_TRUE(auditDocument(conn(), k, d.djbh, kOperator, 2).ok());
            d.audited = true;
            docs.insert(name, d);
        } else {
            ASSERT_TRUE(docs.contains(which)) << "a step names a document saved before it";
            Doc& d = docs[which];
            const Outcome o = what == u'u' ? unauditDocument(conn(), *d.kind, d.djbh, kOperator, 2)
                                           : voidDocument(conn(), *d.kind, d.djbh, kOperator, 2);
            ASSERT_TRUE(o.ok()) << o.message.toStdString();
            d.audited = false;
        }

        qint64 expected01 = 0, expected02 = 0;
        for (const Doc& d : docs) {
            if (!d.audited) continue;
            expected01 += d.from01;
            expected02 += d.to02;
        }
        const auto costAllowed = [&](double cost) {
            if (!m.keepsCost) return cost == 0;
            return (cost >= lo && cost <= hi) || (m.restoresBefore && cost == 0);
        };
        for (const auto& [ckbh, expected] : {std::pair{u"01"_s, expected01}, std::pair{u"02"_s, expected02}}) {
            auto q = conn().exec(u"SELECT kcsl, kcdj, rksl, cksl FROM sp_spkcb WHERE ckbh = ? AND spbh = 'C'"_s, {ckbh});
            if (!q.next()) {
                EXPECT_EQ(expected, 0) << ckbh.toStdString();
                continue;
            }
            // Exactly the decimal the documents add up to: 0 is 0, not 2.78e-17.
            EXPECT_EQ(q.number(u"kcsl"_s), double(expected) / 1000) << ckbh.toStdString();
            for (const char* column : {"rksl", "cksl"}) {
                const double v = q.number(QString::fromLatin1(column));
                EXPECT_EQ(v, ld::dataset::roundTo(v, kQuantityDecimals)) << ckbh.toStdString() << " " << column;
            }
            const double cost = q.number(u"kcdj"_s);
            // Nothing but the price in 分仓 before a transfer brought goods there.
            if (ckbh == u"01"_s || docs.contains(u'T')) {
                EXPECT_TRUE(costAllowed(cost)) << ckbh.toStdString() << " kcdj " << cost;
            }
            EXPECT_EQ(cost, ld::dataset::roundTo(cost, kCostDecimals)) << ckbh.toStdString();
        }
    }
    // Every ledger row: quantities at their decimals, costs within the prices.
    auto q = conn().exec(u"SELECT id, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj FROM sp_spkclslsb ORDER BY id"_s);
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (const char* column : {"ykcsl", "rksl", "cksl", "hkcsl"}) {
            const double v = q.number(QString::fromLatin1(column));
            EXPECT_EQ(v, ld::dataset::roundTo(v, kQuantityDecimals)) << "ledger row " << rows << " " << column << " " << v;
        }
        for (const char* column : {"ykcdj", "hkcdj"}) {
            const double v = q.number(QString::fromLatin1(column));
            EXPECT_TRUE(v == 0 || (m.keepsCost && v >= lo && v <= hi))
                << "ledger row " << rows << " " << column << " " << v;
        }
    }
    EXPECT_GE(rows, int(steps.size()));
}

const ExactCase kCases[] = {
    {"tenths_first_back_first", 0.1, 10, 0.2, 20, "iA iB uA uB"},
    {"tenths_second_back_first", 0.1, 10, 0.2, 20, "iA iB uB uA"},
    {"tenths_voided_first_first", 0.1, 10, 0.2, 20, "iA iB vA vB"},
    {"tenths_out_of_second_then_first_back", 0.1, 10, 0.2, 20, "iA iB oB uA"},
    {"tenths_out_of_second_then_first_voided", 0.1, 10, 0.2, 20, "iA iB oB vA"},
    {"tenths_out_of_second_taken_back_last", 0.1, 10, 0.2, 20, "iA iB oB uA uO uB"},
    {"thousandths_first_back_first", 20.959, 3.7, 3.796, 9.15, "iA iB uA uB"},
    {"thousandths_out_of_second_then_first_back", 20.959, 3.7, 3.796, 9.15, "iA iB oB uA"},
    {"close_quantities_second_back_first", 3.432, 1.25, 3.208, 7.5, "iA iB uB uA"},
    {"close_quantities_out_of_first_then_second_back", 3.432, 1.25, 3.208, 7.5, "iA iB oA uB"},
    {"one_one_two_two_first_back_first", 1.1, 2.5, 2.2, 3.75, "iA iB uA uB"},
    {"one_one_two_two_out_of_second_then_first_voided", 1.1, 2.5, 2.2, 3.75, "iA iB oB vA"},
    {"seven_tenths_one_tenth_first_back_first", 0.7, 0.33, 0.1, 0.66, "iA iB uA uB"},
    {"seven_tenths_one_tenth_out_of_first_then_second_back", 0.7, 0.33, 0.1, 0.66, "iA iB oA uB"},
    {"six_sixty_four_transferred_then_voided", 6.64, 4.4, 3.432, 1.1, "iA iB tB uA vT uB"},
    {"six_sixty_four_transferred_and_first_back", 6.64, 4.4, 3.432, 1.1, "iA iB tB vA uB"},
    {"tenths_transferred_out_of_second_then_both_back", 0.1, 10, 0.2, 20, "iA iB tB uA vB uT"},
};

const MethodCase kMethods[] = {
    {"goods_cost_price", nullptr, false, false},
    {"purchase_price", "商品进价", false, false},
    {"moving_average", "移动平均法", true, false},
    {"latest_price", "最新进价法", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExactStock, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kMethods)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// A stock row an earlier version left with a residue (a quantity within the
// rounding of 0 and a cost worked out by dividing by it): the next movement
// starts from the rounded quantity, so stock that comes in under the moving
// average brings its own price, and one that goes out leaves exactly its
// negative, on both audit paths.
class StoredResidue : public ld::test::DbTest {};

TEST_F(StoredResidue, TheNextMovementStartsFromTheRoundedQuantity) {
    const DocumentKind& in = ld::stock::otherStockInKind();
    const DocumentKind& out = ld::stock::otherStockOutKind();
    auto& c = conn();
    c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
    c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('C', '垫片', '个'), ('D', '垫圈', '个')"_s);
    c.execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('其他入库')"_s);
    setting(c, u"spcbjsfs"_s, u"移动平均法"_s);
    takePart(c, {&in});
    c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
              " ('01', 'C', ?, ?, 0, 0, 0.3, 0.3), ('01', 'D', ?, ?, 0, 0, 0.3, 0.3)"_s,
              {2.7755575615628914e-17, 2.4019198012642656e16, -4.440892098500626e-16, 7.5});
    const auto move = [&](const DocumentKind& k, const QString& spbh, double sl, double dj) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {k.categoryColumn(), u"其他入库"_s}, {u"wldwbh"_s, QString()}};
        d.lines.push_back(namedLine(k, {{u"spbh"_s, spbh}, {u"spmc"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
                                        {u"dj"_s, dj}, {u"je"_s, sl * dj}}));
        const SaveResult r = saveDocument(c, k, d, kOperator, 2);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        ASSERT_TRUE(auditDocument(c, k, r.djbh, kOperator, 2).ok());
    };
    move(in, u"C"_s, 0.1, 10);   // computes the cost from the stock before
    move(out, u"D"_s, 0.2, 5);   // moves at the stock cost (one statement on PostgreSQL)
    auto q = c.exec(u"SELECT spbh, kcsl, kcdj FROM sp_spkcb WHERE ckbh = '01' ORDER BY spbh"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number(u"kcsl"_s), 0.1);
    EXPECT_EQ(q.number(u"kcdj"_s), 10) << "the cost of the residue is gone with it";
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number(u"kcsl"_s), -0.2);
    EXPECT_EQ(q.number(u"kcdj"_s), 7.5);
    // The ledger starts each movement from the rounded stock.
    auto l = c.exec(u"SELECT spbh, ykcsl, hkcsl FROM sp_spkclslsb ORDER BY spbh"_s);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.number(u"ykcsl"_s), 0);
    EXPECT_EQ(l.number(u"hkcsl"_s), 0.1);
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.number(u"ykcsl"_s), 0);
    EXPECT_EQ(l.number(u"hkcsl"_s), -0.2);
}


// Quantities in another unit and costs worked out at the fixed precision the
// routines keep, whatever decimals the account set shows: goods B kept in
// boxes of 12 pieces, T in pieces of 3 thirds, H in pieces of which 7 boxes
// hold 12, C in pieces. Documents are other stock-in and -out of one line.
class KeptStock : public ld::test::DbTest {
protected:
    const DocumentKind& in = ld::stock::otherStockInKind();
    const DocumentKind& out = ld::stock::otherStockOutKind();

    void SetUp() override {
        DbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('B', '螺栓', '箱'), ('T', '胶带', '个'),"
                  " ('H', '垫圈', '个'), ('C', '垫片', '个')"_s);
        c.execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('B', '个', 12, 1), ('T', '份', 3, 1),"
                  " ('H', '盒', 7, 12)"_s);
        c.execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('其他入库')"_s);
        takePart(c, {&in, &out});
        method("移动平均法");
    }
    void method(const char* name) {
        setting(conn(), u"spcbjsfs"_s, QString::fromUtf8(name));
    }
    // The shown decimals of quantities (slws) or prices (djws).
    void decimals(const QString& gjz, int n) { setting(conn(), gjz, gjz, n); }
    QString save(const DocumentKind& k, const QString& spbh, const QString& unit, double sl, double je) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                    {k.categoryColumn(), u"其他入库"_s}, {u"wldwbh"_s, QString()}};
        d.lines.push_back(namedLine(k, {{u"spbh"_s, spbh}, {u"spmc"_s, spbh}, {u"spdwmc"_s, unit}, {u"sl"_s, sl},
                                        {u"dj"_s, je / sl}, {u"je"_s, je}}));
        const SaveResult r = saveDocument(conn(), k, d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    // Saves and audits; the document's number.
    QString move(const DocumentKind& k, const QString& spbh, const QString& unit, double sl, double je = 0) {
        const QString djbh = save(k, spbh, unit, sl, je);
        const Outcome o = auditDocument(conn(), k, djbh, kOperator, 2);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return djbh;
    }
    void unaudit(const DocumentKind& k, const QString& djbh) {
        const Outcome o = unauditDocument(conn(), k, djbh, kOperator, 2);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
    }
    std::pair<double, double> stock(const QString& spbh) {
        auto q = conn().exec(u"SELECT kcsl, kcdj FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"_s, {spbh});
        return q.next() ? std::pair{q.number(u"kcsl"_s), q.number(u"kcdj"_s)} : std::pair{0.0, 0.0};
    }
    // Saves a stock-out and audits it when the preview finds no negative stock.
    void issueWithoutWarning(const QString& spbh, const QString& unit, double sl) {
        const QString djbh = save(out, spbh, unit, sl, 0);
        const auto rows = previewNegativeStock(conn(), out, djbh, ld::database::StockOperation::Audit);
        EXPECT_TRUE(rows.empty()) << spbh.toStdString() << " would fall to " << (rows.empty() ? 0 : rows[0].hkcsl);
        EXPECT_TRUE(auditDocument(conn(), out, djbh, kOperator, 2).ok());
    }
};

// Whatever the shown quantity decimals, each piece moves a twelfth of a box
// and the box comes back to exactly 0; twelve pieces make exactly a box.
class KeptQuantities : public KeptStock, public ::testing::WithParamInterface<int> {};

TEST_P(KeptQuantities, PiecesOfABoxAddUpExactly) {
    decimals(u"slws"_s, GetParam());
    move(in, u"B"_s, u"箱"_s, 1, 120);
    for (int i = 1; i <= 12; ++i) {
        move(out, u"B"_s, u"个"_s, 1);
        if (i == 6) {
            EXPECT_EQ(stock(u"B"_s).first, 0.5) << "half the box";
        } else if (i == 1) {
            EXPECT_NEAR(stock(u"B"_s).first, 11.0 / 12, 1e-10) << "the first piece moves a twelfth";
        }
    }
    EXPECT_EQ(stock(u"B"_s).first, 0) << "sold piece by piece";
    EXPECT_EQ(stock(u"B"_s).second, 120) << "stock that comes back to 0 keeps its cost";

    for (int i = 0; i < 12; ++i) move(in, u"B"_s, u"个"_s, 1, 10);
    EXPECT_EQ(stock(u"B"_s), std::pair(1.0, 120.0)) << "twelve pieces at 10 make a box at 120";
    issueWithoutWarning(u"B"_s, u"箱"_s, 1);
    EXPECT_EQ(stock(u"B"_s).first, 0);

    for (int i = 0; i < 3; ++i) move(in, u"T"_s, u"份"_s, 1, 1);
    EXPECT_EQ(stock(u"T"_s), std::pair(1.0, 3.0)) << "three thirds at 1 make a piece at 3";
    issueWithoutWarning(u"T"_s, u"个"_s, 1);
    EXPECT_EQ(stock(u"T"_s).first, 0);

    for (int i = 0; i < 7; ++i) move(in, u"H"_s, u"盒"_s, 1, 10);
    EXPECT_EQ(stock(u"H"_s), std::pair(12.0, 5.8333333333)) << "seven boxes of 12/7 at 10: 12 at 70/12";
    // Every ledger row chains on from the one before, at the fixed precision.
    auto q = conn().exec(u"SELECT spbh, ykcsl, hkcsl FROM sp_spkclslsb ORDER BY id"_s);
    QHash<QString, double> last;
    while (q.next()) {
        const QString spbh = q.text(u"spbh"_s);
        EXPECT_EQ(q.number(u"ykcsl"_s), last.value(spbh)) << spbh.toStdString();
        last[spbh] = q.number(u"hkcsl"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(ShownDecimals, KeptQuantities, ::testing::Values(0, 2, 4));

// Moving averages at the fixed precision whatever the shown price decimals:
// 81 over 10,000 pieces is 0.0081, 30,000 more at 369 make 450 / 40,000;
// 3 at 10 and 4 at 11 make 74 / 7.
class KeptCosts : public KeptStock, public ::testing::WithParamInterface<int> {};

TEST_P(KeptCosts, MovingAveragesKeepTheirDecimals) {
    decimals(u"djws"_s, GetParam());
    move(in, u"C"_s, u"个"_s, 10000, 81);
    EXPECT_EQ(stock(u"C"_s).second, 0.0081);
    move(in, u"C"_s, u"个"_s, 30000, 369);
    EXPECT_EQ(stock(u"C"_s), std::pair(40000.0, 0.01125));
    move(in, u"T"_s, u"个"_s, 3, 30);
    move(in, u"T"_s, u"个"_s, 4, 44);
    EXPECT_EQ(stock(u"T"_s), std::pair(7.0, 10.5714285714));
    // An issue leaves the cost as it is.
    move(out, u"T"_s, u"个"_s, 2);
    EXPECT_EQ(stock(u"T"_s), std::pair(5.0, 10.5714285714));
}

INSTANTIATE_TEST_SUITE_P(ShownDecimals, KeptCosts, ::testing::Values(0, 2, 6));

// Lowering the shown quantity decimals changes no stored stock: 1.2345
// received at 4 decimals, then 1 at 2, make 2.2345, and the first taken back
// leaves 1.
TEST_F(KeptStock, LoweredDecimalsRewriteNothing) {
    decimals(u"slws"_s, 4);
    const QString first = move(in, u"C"_s, u"个"_s, 1.2345, 12.35);
    decimals(u"slws"_s, 2);
    decimals(u"djws"_s, 0);
    EXPECT_EQ(stock(u"C"_s).first, 1.2345);
    move(in, u"C"_s, u"个"_s, 1, 10);
    EXPECT_EQ(stock(u"C"_s).first, 2.2345);
    unaudit(in, first);
    EXPECT_EQ(stock(u"C"_s).first, 1);
    // Worked back from averages kept at ten decimals.
    EXPECT_NEAR(stock(u"C"_s).second, 10, 1e-9);
    const QString tiny = move(in, u"C"_s, u"个"_s, 0.0049, 0.01);
    EXPECT_EQ(stock(u"C"_s).first, 1.0049) << "a document of 0.0049 moves it";
    unaudit(in, tiny);
    EXPECT_EQ(stock(u"C"_s).first, 1);
}

// Under the latest price an un-audit gives the cost before back only when no
// audit standing set the cost after it.
TEST_F(KeptStock, TheLatestPriceComesBackOnlyFromTheLastToSetIt) {
    method("最新进价法");
    const QString first = move(in, u"C"_s, u"个"_s, 5, 50);
    const QString second = move(in, u"C"_s, u"个"_s, 5, 50);
    unaudit(in, first);
    EXPECT_EQ(stock(u"C"_s), std::pair(5.0, 10.0)) << "the second receipt still stands at 10";
    unaudit(in, second);
    EXPECT_EQ(stock(u"C"_s), std::pair(0.0, 10.0)) << "the last to set it gives back the cost before it, the first's";
    move(in, u"T"_s, u"个"_s, 5, 40);
    const QString later = move(in, u"T"_s, u"个"_s, 5, 50);
    move(in, u"H"_s, u"个"_s, 1, 1);
    unaudit(in, later);
    EXPECT_EQ(stock(u"T"_s), std::pair(5.0, 8.0)) << "another goods item's audit after it does not count";
}

// A moving average worked back stays within the prices that went into the
// row: the cost an empty row had before opens no range.
struct WorkedBackCase {
    const char* name;
    double firstPrice, secondPrice, issued;
};

class WorkedBack : public KeptStock, public ::testing::WithParamInterface<WorkedBackCase> {};

TEST_P(WorkedBack, StaysWithinThePricesThatWentIn) {
    const WorkedBackCase& w = GetParam();
    const QString first = move(in, u"C"_s, u"个"_s, 10, 10 * w.firstPrice);
    move(in, u"C"_s, u"个"_s, 10, 10 * w.secondPrice);
    move(out, u"C"_s, u"个"_s, w.issued);
    unaudit(in, first);
    const auto [kcsl, kcdj] = stock(u"C"_s);
    EXPECT_EQ(kcsl, 10 - w.issued);
    EXPECT_GE(kcdj, std::min(w.firstPrice, w.secondPrice));
    EXPECT_LE(kcdj, std::max(w.firstPrice, w.secondPrice));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkedBack,
                         ::testing::Values(WorkedBackCase{"twenty_then_ten", 20, 10, 5},
                                           WorkedBackCase{"fifty_then_ten", 50, 10, 3}),
                         [](const auto& i) { return std::string(i.param.name); });


// The statements that move stock keep a value exactly as this PC does, on
// either backend, so both store the same doubles: residues, conversions,
// halves at the tenth decimal, large and negative values.
TEST_F(KeptStock, StatementsKeepValuesAsThisPcDoes) {
    using namespace ld::database::stockwork;
    const double values[] = {0.1 + 0.2 - 0.3, 0.1 + 0.2, 1.0 / 12, 12 * keptQuantity(1.0 / 12), 1 - 12 * keptQuantity(1.0 / 12),
                             -4e-10, 12.0 / 7, 7 * keptQuantity(12.0 / 7), 2.5e-11, 1.00000000015, 0.99999999,
                             -1.2345, 123456.08333333333, 99999999.123456789, 2.4019198012642656e16, -0.0, 0.0081,
                             450.0 / 40000, 74.0 / 7};
    const ld::db::SqlDialect& dialect = conn().dialect();
    const QString type = dialect.isSqlite() ? u"REAL"_s : u"double precision"_s;
    for (const double v : values) {
        for (const bool quantity : {true, false}) {
            auto q = conn().exec(u"SELECT "_s + keptSql(dialect, u"v.x"_s, quantity) + u" AS kept FROM (SELECT CAST(? AS "_s +
                                     type + u") AS x) v"_s,
                                 {v});
            ASSERT_TRUE(q.next());
            const double expected = quantity ? keptQuantity(v) : keptCost(v);
            EXPECT_EQ(q.number(u"kept"_s), expected) << std::setprecision(17) << v << (quantity ? " quantity" : " cost");
        }
    }
    EXPECT_EQ(keptQuantity(12 * keptQuantity(1.0 / 12)), 1);
    EXPECT_EQ(keptQuantity(1 - 12 * keptQuantity(1.0 / 12)), 0);
    EXPECT_EQ(keptCost(1.0 / 12), 0.0833333333);
    EXPECT_EQ(keptQuantity(0.0000001), 0.0000001) << "seven decimals are kept";
}

}  // namespace stock_exact
