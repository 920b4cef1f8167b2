#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "purchase/receipt_kind.h"
#include "stock/stock_views_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using namespace ld::family::reports;
using namespace ld::stock;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};

class StockViews : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓'), ('03', '门店')"_s);
        conn().execute(
            u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm, spms, spkcxx, spkcsx, spty) VALUES"
            u" ('A', '螺丝', 'M3', '个', '00010001', '五金', '690001', '不锈钢', 5, 100, 'N'),"
            u" ('B', '螺母', 'M4', '个', '00010002', '紧固', '690002', '镀锌', NULL, NULL, 'N'),"
            u" ('C', '垫片', 'M5', '个', '00020001', '其它', '690003', '', NULL, NULL, 'Y'),"
            u" ('D', '弹簧', 'M6', '个', '00020002', '其它', '690004', '', NULL, NULL, 'N')"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('B', '777888')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        // Stock comes only from audited receipts, as in the running program.
        A1 = receive(u"01"_s, u"总仓"_s, {2026, 3, 1}, {{u"A"_s, u"箱"_s, 1, 6}, {u"B"_s, u"个"_s, 4, 2}});
        A2 = receive(u"02"_s, u"分仓"_s, {2026, 3, 9}, {{u"A"_s, u"个"_s, 3, 0.6}, {u"C"_s, u"个"_s, 2, 1}});
    }

    struct Line {
        QString spbh, unit;
        double sl, dj;
    };
    QString receive(const QString& ckbh, const QString& ckmc, QDate day, const std::vector<Line>& lines,
                    const QString& supplier = u"S01"_s, bool audit = true) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, day}, {u"wldwbh"_s, supplier}, {u"ckbh"_s, ckbh}, {u"ckmc"_s, ckmc}, {u"hsl"_s, 0}};
        for (const Line& l : lines)
            d.lines.push_back(ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, l.spbh}, {u"spdwmc"_s, l.unit}, {u"sl"_s, l.sl}, {u"dj"_s, l.dj},
                                {u"zk"_s, 0.9}, {u"je"_s, l.sl * l.dj}}));
        const SaveResult s = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, kOperator, 2);
        EXPECT_TRUE(s.ok()) << s.message.toStdString();
        if (audit) {
            EXPECT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), s.djbh, kOperator, 2).ok());
        }
        return s.djbh;
    }

    ReportRows list(StockList l, const StockFilter& f) {
        const Statement s = stockStatement(l, f, {}, conn().backend());
        EXPECT_TRUE(s.ok()) << s.message.toStdString();
        return runStatement(conn(), s);
    }
    static QStringList column(const ReportRows& rows, const QString& field) {
        QStringList out;
        for (int i = 0; i < int(rows.rows.size()); ++i) out << rows.value(i, field).toString();
        return out;
    }

    // 130 more goods with stock spread over the warehouses, one with no goods
    // master row and some with empty quantities; the fixture's own receipts
    // stay in the lists too.
    void spreadStock() {
        for (int i = 1; i <= 130; ++i) {
            const QString spbh = u"P"_s + QString::number(i).rightJustified(3, u'0');
            if (i != 7)
                conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spflbh, spty) VALUES (?, ?, ?, 'N')"_s,
                               {spbh, u"零件"_s + QString::number(i), i % 3 == 0 ? u"00010003"_s : u"00020003"_s});
            for (const char* ck : {"01", "02", "03"}) {
                if ((i + ck[1]) % 4 == 0) continue;  // not every goods item in every warehouse
                const QVariant kcsl = i % 11 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(double(i % 9 - 2));
                conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES (?, ?, ?)"_s,
                               {QString::fromLatin1(ck), spbh, kcsl});
            }
        }
    }

    QString A1, A2;
};

TEST_F(StockViews, TotalsSumTheWarehousesAndPerWarehouseListsEachRow) {
    const ReportRows totals = list(StockList::GoodsTotals, {});
    EXPECT_EQ(column(totals, u"spbh"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s})) << "goods without stock rows stay out";
    EXPECT_DOUBLE_EQ(totals.value(0, u"sumkcsl"_s).toDouble(), 15) << "12 from one box and 3 pieces";
    const ReportRows per = list(StockList::PerWarehouse, {});
    EXPECT_EQ(column(per, u"ckmc"_s).size(), 4);
    EXPECT_EQ(column(per, u"spbh"_s).count(u"A"_s), 2);

    StockFilter top;
    top.limit = 2;
    EXPECT_EQ(list(StockList::PerWarehouse, top).rows.size(), 2u);
}

TEST_F(StockViews, SearchCriteriaNarrowTheRows) {
    struct Case {
        const char* name;
        const char* key;
        const char* text;
        StockList list;
        QStringList spbh;
    };
    const std::vector<Case> cases = {
        {"code_is_exact", "spbh", "A", StockList::GoodsTotals, {u"A"_s}},
        {"code_never_partial", "spbh", "a", StockList::GoodsTotals, {}},
        {"name_contains", "spmc", "母", StockList::GoodsTotals, {u"B"_s}},
        {"extra_barcode_finds_goods", "sptxm", "7888", StockList::GoodsTotals, {u"B"_s}},
        {"own_barcode", "sptxm", "690003", StockList::GoodsTotals, {u"C"_s}},
        {"category_and_below", "spflbh", "0001", StockList::GoodsTotals, {u"A"_s, u"B"_s}},
        {"description_contains", "spms", "锈", StockList::GoodsTotals, {u"A"_s}},
        {"one_warehouse", "ckmc", "分仓", StockList::PerWarehouse, {u"A"_s, u"C"_s}},
        {"excluded_warehouse", "ckmc", "\\分仓\\", StockList::PerWarehouse, {u"A"_s, u"B"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockFilter f;
        f.search.texts = {{QString::fromLatin1(c.key), QString::fromUtf8(c.text)}};
        EXPECT_EQ(column(list(c.list, f), u"spbh"_s), c.spbh);
    }
    StockFilter f;
    f.search.texts = {{u"ckmc"_s, u"/分仓/"_s}};
    const ReportRows totals = list(StockList::GoodsTotals, f);
    EXPECT_DOUBLE_EQ(totals.value(0, u"sumkcsl"_s).toDouble(), 3) << "totals over the chosen warehouses only";
    f.search.texts = {{u"ckmc"_s, u"分仓/"_s}};
    EXPECT_EQ(stockStatement(StockList::GoodsTotals, f, {}, conn().backend()).message, u"仓库名称不规范!"_s);
}

TEST_F(StockViews, TreesAndTheOpenersWarehouseNarrowThePicker) {
    StockFilter f;
    f.warehouseName = u"总仓"_s;
    const ReportRows rows = list(StockList::Picker, f);
    EXPECT_EQ(column(rows, u"spbh"_s), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(rows.fieldIndex(u"spjj"_s) >= 0, true);
    f.categoryCode = u"00010002"_s;
    EXPECT_EQ(column(list(StockList::Picker, f), u"spbh"_s), (QStringList{u"B"_s}));
    f.categoryCode = u"0000"_s;
    f.warehouseName.clear();
    EXPECT_EQ(list(StockList::Picker, f).rows.size(), 4u) << "the roots lift both conditions";
}

TEST_F(StockViews, LatestPurchaseIsTheLineSavedLast) {
    // Saved later with an earlier date: it still is the latest purchase.
    receive(u"01"_s, u"总仓"_s, {2026, 2, 1}, {{u"A"_s, u"个"_s, 1, 0.7}});
    receive(u"01"_s, u"总仓"_s, {2026, 4, 1}, {{u"A"_s, u"个"_s, 1, 0.1}}, u"S01"_s, false);  // unaudited
    receive(u"01"_s, u"总仓"_s, {2026, 4, 1}, {{u"B"_s, u"个"_s, 0, 9}});                     // quantity 0
    receive(u"01"_s, u"总仓"_s, {2026, 4, 1}, {{u"D"_s, u"个"_s, 1, 3}}, u"S02"_s);           // other supplier
    const Statement s = latestPurchaseStatement(u"S01"_s, {}, {});
    ASSERT_TRUE(s.ok());
    const ReportRows rows = runStatement(conn(), s);
    EXPECT_EQ(column(rows, u"spbh"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_DOUBLE_EQ(rows.value(0, u"avgwqszjdj"_s).toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(rows.value(1, u"avgwqszjdj"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(rows.value(1, u"zk"_s).toDouble(), 0.9);
    EXPECT_EQ(ld::db::toDateTime(rows.value(0, u"zjkdrq"_s)).date(), QDate(2026, 2, 1));

    StockFilter f;
    f.categoryCode = u"0002"_s;
    EXPECT_EQ(column(runStatement(conn(), latestPurchaseStatement(u"S01"_s, f, {})), u"spbh"_s), QStringList{u"C"_s});
    EXPECT_TRUE(runStatement(conn(), latestPurchaseStatement(u"S9'9"_s, {}, {})).rows.empty());
}

// The first page stops after its goods; it must hold exactly the
// full list's first rows, whatever narrows the list.
TEST_F(StockViews, FirstPageEqualsTheFullListsFirstRows) {
    spreadStock();
    struct Case {
        const char* name;
        int limit;
        const char* key;
        const char* text;
        const char* category;
        const char* warehouse;
    };
    const std::vector<Case> cases = {
        {"first_hundred", 100, "", "", "", ""},
        {"page_longer_than_list", 500, "", "", "", ""},
        {"one_warehouse_of_the_tree", 100, "", "", "", "分仓"},
        {"warehouses_left_out", 50, "ckmc", "\\总仓\\", "", ""},
        {"category_node", 20, "", "", "0001", ""},
        {"name_search", 10, "spmc", "零件1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockFilter full;
        if (*c.key) full.search.texts = {{QString::fromLatin1(c.key), QString::fromUtf8(c.text)}};
        full.categoryCode = QString::fromLatin1(c.category);
        full.warehouseName = QString::fromUtf8(c.warehouse);
        StockFilter page = full;
        page.limit = c.limit;
        const ReportRows all = list(StockList::GoodsTotals, full);
        const ReportRows first = list(StockList::GoodsTotals, page);
        ASSERT_GT(all.rows.size(), 3u);
        EXPECT_EQ(first.fields, all.fields);
        ASSERT_EQ(first.rows.size(), std::min(all.rows.size(), size_t(c.limit)));
        for (size_t r = 0; r < first.rows.size(); ++r)
            for (int f = 0; f < all.fields.size(); ++f)
                EXPECT_EQ(first.rows[r][f].toString(), all.rows[r][f].toString())
                    << "row " << r << " " << all.fields[f].toStdString();
    }
}

// The lists total and join in their own order; their rows must be exactly those
// of the plain statements that join every stock row to its goods and warehouse
// first and then total or sort.
TEST_F(StockViews, ListsEqualThePlainJoinedStatements) {
    spreadStock();
    const QString goods = u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, hh.spkcsx"_s;
    const QString joins =
        u" FROM sp_spkcb b LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"_s;
    struct Case {
        const char* name;
        StockList list;
        int limit;
        const char* category;
        const char* warehouse;
        const char* where;  // the same condition written out
        QVariantList values;
    };
    const std::vector<Case> cases = {
        {"totals_all", StockList::GoodsTotals, 0, "", "", "", {}},
        {"totals_first_page", StockList::GoodsTotals, 100, "", "", "", {}},
        {"totals_one_warehouse", StockList::GoodsTotals, 0, "", "分仓", " WHERE d.ckmc = ?", {u"分仓"_s}},
        {"totals_category", StockList::GoodsTotals, 30, "0001", "", " WHERE hh.spflbh LIKE ?", {u"0001%"_s}},
        {"per_warehouse_all", StockList::PerWarehouse, 0, "", "", "", {}},
        {"per_warehouse_first_page", StockList::PerWarehouse, 100, "", "", "", {}},
        {"per_warehouse_one", StockList::PerWarehouse, 40, "", "门店", " WHERE d.ckmc = ?", {u"门店"_s}},
        {"per_warehouse_category", StockList::PerWarehouse, 0, "0002", "", " WHERE hh.spflbh LIKE ?", {u"0002%"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockFilter f;
        f.limit = c.limit;
        f.categoryCode = QString::fromLatin1(c.category);
        f.warehouseName = QString::fromUtf8(c.warehouse);
        const QString where = QString::fromLatin1(c.where);
        const QString limit = c.limit > 0 ? u" LIMIT "_s + QString::number(c.limit) : QString();
        const QString plain =
            c.list == StockList::GoodsTotals
                ? u"SELECT b.spbh, "_s + goods + u", SUM(COALESCE(b.kcsl, 0)) AS sumkcsl"_s + joins + where +
                      u" GROUP BY b.spbh, "_s + goods + u" ORDER BY b.spbh"_s + limit
                : u"SELECT b.spbh, d.ckmc, "_s + goods + u", COALESCE(b.kcsl, 0) AS sumkcsl"_s + joins + where +
                      u" ORDER BY d.ckmc, b.spbh"_s + limit;
        const ReportRows want = runStatement(conn(), {.sql = plain, .values = c.values});
        const ReportRows got = list(c.list, f);
        ASSERT_GT(want.rows.size(), 3u);
        EXPECT_EQ(got.fields, want.fields);
        ASSERT_EQ(got.rows.size(), want.rows.size());
        for (size_t r = 0; r < want.rows.size(); ++r)
            for (int i = 0; i < want.fields.size(); ++i)
                EXPECT_EQ(got.rows[r][i].toString(), want.rows[r][i].toString())
                    << "row " << r << " " << want.fields[i].toStdString();
    }
}

TEST(StockQuantityFilter, EachChoice) {
    struct Case {
        const char* item;
        double value;
        bool passes;
    };
    for (const Case& c : {Case{"  ", -1, true}, Case{">0", 0, false}, Case{">0", 1, true}, Case{">=0", 0, true},
                          Case{"=0", 0, true}, Case{"=0", 2, false}, Case{"<=0", -1, true}, Case{"<0", 0, false}})
        EXPECT_EQ(passesQuantityFilter(QString::fromLatin1(c.item), c.value), c.passes) << c.item << " " << c.value;
    EXPECT_EQ(quantityFilterItems().size(), 6);
}

TEST(StockColours, LastRuleWins) {
    struct Case {
        const char* name;
        const char *kcsl, *xx, *sx, *ty;
        StockColour colour;
    };
    for (const Case& c : {Case{"below_lower", "4", "5", "", "N", StockColour::Green},
                          Case{"equal_lower_is_fine", "5", "5", "", "N", StockColour::None},
                          Case{"negative_below_zero_lower", "-1", "0", "", "N", StockColour::Green},
                          Case{"above_upper", "11", "", "10", "N", StockColour::Blue},
                          Case{"upper_zero_never_blue", "11", "", "0", "N", StockColour::None},
                          Case{"stopped_wins", "4", "5", "", "Y", StockColour::Red},
                          Case{"empty_limits", "4", "", "", "N", StockColour::None}})
        EXPECT_EQ(stockRowColour(QString::fromLatin1(c.kcsl), QString::fromLatin1(c.xx), QString::fromLatin1(c.sx),
                                 QString::fromLatin1(c.ty)),
                  c.colour)
            << c.name;
}

}  // namespace
