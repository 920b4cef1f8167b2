// The first pages of the stock screens and the stock alarm's whole list are
// statements shaped for speed; each must give exactly the rows and footers of
// the plain statement that says what the screen lists, for every page size
// around the sizes of the warehouses, under every stock cost method, with a
// goods custom column, a stock row whose warehouse is gone and stock rows
// with missing numbers.
#include <gtest/gtest.h>

#include "family/reports/report_query.h"
#include "stock/stock_alarm.h"
#include "stock/stock_cost.h"
#include "stock/stock_views_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace {

const QStringList kCustom{u"zd0001"_s};

class StockPages : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, conn().dialect().floatType()));
        // Names sort 分仓, 北仓, 总仓; codes sort the other way round.
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '北仓'), ('03', '分仓')"_s);
        for (int g = 1; g <= 9; ++g) {
            conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spflmc, spdwmc, sptxm, spty, spms, spcbj, spjj,"
                           u" spkcxx, spkcsx, zd0001) VALUES (?, ?, ?, '五金', '个', ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {u"G0"_s + QString::number(g), u"商品"_s + QString::number(g), u"规格"_s,
                            u"69"_s + QString::number(g), g == 4 ? u"Y"_s : u"N"_s, u"描述"_s,
                            g == 7 ? QVariant() : QVariant(1.25 * g), 0.5 + g, g % 3 == 0 ? 1000.0 : 0.0,
                            g % 2 == 0 ? 5.0 : 0.0, 10.0 * g});
        }
        // 总仓 holds six goods, 北仓 one, 分仓 three; 09 is gone and holds two.
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES"
                       u" ('01', 'G01', 4, 2.75, 2, 1.25, 5, 3), ('01', 'G02', 1.5, NULL, NULL, 2, 1.5, NULL),"
                       u" ('01', 'G03', -2, 3, 1, 1, 0, 3), ('01', 'G05', 8, 1, 0, 0, 8, 0),"
                       u" ('01', 'G07', 3, 4.5, 3, 4, 0, 0), ('01', 'G09', 0, 0, 0, 0, 2, 2),"
                       u" ('02', 'G04', 6, 2, 6, 2, 0, 0),"
                       u" ('03', 'G02', 2, 1.5, 0, 0, 2, 0), ('03', 'G06', 9, 0.5, 1, 0.5, 8, 0),"
                       u" ('03', 'G08', 1, 1, 1, 1, 0, 0),"
                       u" ('09', 'G01', 1, 4, 0, 0, 1, 0), ('09', 'Z', 2, 3, 0, 0, 2, NULL)"_s);
    }

    ReportRows run(const QString& sql, const QVariantList& values = {}) { return runStatement(conn(), {.sql = sql, .values = values}); }
    ReportRows run(const Statement& st) {
        EXPECT_TRUE(st.ok());
        return runStatement(conn(), st);
    }

    // A first page carries values, so a connection prepares it at the first
    // opening and keeps it for every later one instead of planning it again.
    void expectPreparedOnce(const Statement& st);

    void setMethod(const QString& method) {
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
        if (!method.isEmpty()) conn().execute(u"INSERT INTO sp_szb (gjz, mc) VALUES ('spcbjsfs', ?)"_s, {method});
    }
};

// Every field of every row, in order, and the footers of `kind` over them.
void expectSameRows(const ReportRows& got, const ReportRows& want, const ReportKind* kind = nullptr) {
    ASSERT_EQ(got.fields, want.fields);
    ASSERT_EQ(got.rows.size(), want.rows.size());
    for (size_t r = 0; r < got.rows.size(); ++r) {
        for (int f = 0; f < int(got.fields.size()); ++f) {
            const QVariant a = got.rows[r][f], b = want.rows[r][f];
            SCOPED_TRACE("row " + std::to_string(r) + ", " + got.fields[f].toStdString());
            EXPECT_EQ(a.isNull(), b.isNull());
            if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(a.toDouble(), b.toDouble());
            else
                EXPECT_EQ(a.toString(), b.toString());
        }
    }
    if (!kind) return;
    const QHash<QString, double> a = footerTotals(*kind, got), b = footerTotals(*kind, want);
    EXPECT_FALSE(a.isEmpty());
    for (auto it = b.cbegin(); it != b.cend(); ++it) EXPECT_DOUBLE_EQ(a.value(it.key()), it.value()) << it.key().toStdString();
}

// 商品库存信息, 区分仓库: the first page of every size is the start of the
// stock of the warehouses in name order, goods in code order.
TEST_F(StockPages, PerWarehousePageIsTheStartOfTheWholeList) {
    const QString whole =
        u"SELECT b.spbh, d.ckmc, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx,"
        u" hh.spkcsx, COALESCE(b.kcsl, 0) AS sumkcsl, hh.\"zd0001\" FROM sp_ckb d INNER JOIN sp_spkcb b"
        u" ON b.ckbh = d.ckbh LEFT JOIN sp_spb hh ON hh.spbh = b.spbh ORDER BY d.ckmc, b.spbh LIMIT ?"_s;
    for (int limit = 1; limit <= 12; ++limit) {
        SCOPED_TRACE(limit);
        ld::stock::StockFilter page;
        page.limit = limit;
        const ReportRows rows = run(
            ld::stock::stockStatement(ld::stock::StockList::PerWarehouse, page, kCustom, conn().backend()));
        expectSameRows(rows, run(whole, {limit}));
        EXPECT_EQ(int(rows.rows.size()), std::min(limit, 10));
    }
    // The whole list, and the whole list the page's shape begins, are the same.
    expectSameRows(
        run(ld::stock::stockStatement(ld::stock::StockList::PerWarehouse, {}, kCustom, conn().backend())),
        run(whole, {100}));
}

// 商品库存成本分析表: every stock row, its warehouse gone or not, valued by the
// method in force, the rows of a warehouse that is gone after the others; the
// first page of any size is the start of that list.
TEST_F(StockPages, CostAnalysisPageIsTheStartOfTheWholeListUnderEveryMethod) {
    const ReportKind& kind = ld::stock::stockCostAnalysisReport();
    const auto whole = [](const QString& where, const QString& limit) {
        return u"SELECT t.*, t.kcsl * t.kcdj AS kcje, t.qcsl * t.qcdj AS qcje, t.rksl * t.kcdj AS rkje,"
               u" t.cksl * t.kcdj AS ckje FROM (SELECT b.spbh, d.ckmc, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc,"
               u" hh.sptxm, hh.spty, hh.spms, COALESCE(b.kcsl, 0) AS kcsl, COALESCE(b.qcsl, 0) AS qcsl,"
               u" COALESCE(b.qcdj, 0) AS qcdj, COALESCE(b.rksl, 0) AS rksl, COALESCE(b.cksl, 0) AS cksl,"
               u" CASE m.mc WHEN '商品成本价' THEN COALESCE(hh.spcbj, 0) WHEN '商品进价' THEN COALESCE(hh.spjj, 0)"
               u" ELSE COALESCE(b.kcdj, 0) END AS kcdj, hh.\"zd0001\" FROM sp_spkcb b"
               u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh LEFT JOIN sp_ckb d ON d.ckbh = b.ckbh"
               u" CROSS JOIN (SELECT COALESCE((SELECT s.mc FROM sp_szb s WHERE s.gjz = 'spcbjsfs'), '商品成本价') AS mc) m"_s +
               where + u") t ORDER BY (t.ckmc IS NULL), t.ckmc, t.spbh"_s + limit;
    };
    const QString tail = customSelectTail(kCustom);
    for (const QString& method : {QString(), u"商品成本价"_s, u"商品进价"_s, u"移动平均法"_s}) {
        SCOPED_TRACE(method.toStdString());
        setMethod(method);
        for (int limit = 1; limit <= 14; ++limit) {
            SCOPED_TRACE(limit);
            const ComposedStatement page = kind.compose(QString(), tail, limit);
            const ReportRows rows = run(page.sql, page.values);
            expectSameRows(rows, run(whole({}, u" LIMIT "_s + QString::number(limit))), &kind);
            EXPECT_EQ(int(rows.rows.size()), std::min(limit, 12));
        }
        expectSameRows(run(openingStatement(kind, kCustom, conn().backend())), run(whole({}, {})), &kind);
        const ReportRows all = run(reportStatement(kind, {}, kCustom));
        expectSameRows(all, run(whole({}, {})), &kind);
        ASSERT_EQ(all.rows.size(), 12u);
        EXPECT_EQ(all.value(10, u"spbh"_s).toString(), u"G01"_s) << "the warehouse that is gone comes last";
        EXPECT_TRUE(all.value(11, u"ckmc"_s).isNull());
        // A search walks no pages: with a condition the page is the start of what it finds.
        ReportSearch s;
        s.texts.insert(u"spmc"_s, u"商品"_s);
        const Statement searched = reportStatement(kind, s, kCustom);
        expectSameRows(run(searched), run(whole(u" WHERE hh.spmc LIKE ? ESCAPE '\\'"_s, {}), {u"%商品%"_s}), &kind);
    }
}

void StockPages::expectPreparedOnce(const Statement& st) {
    ASSERT_FALSE(st.values.isEmpty());
    const int before = conn().keptStatements();
    const ReportRows first = run(st);
    EXPECT_EQ(conn().keptStatements(), before + 1);
    for (int i = 0; i < 3; ++i) expectSameRows(run(st), first);
    EXPECT_EQ(conn().keptStatements(), before + 1);
}

TEST_F(StockPages, CostAnalysisFirstPageIsPreparedOncePerConnection) {
    expectPreparedOnce(openingStatement(ld::stock::stockCostAnalysisReport(), kCustom, conn().backend()));
}

TEST_F(StockPages, PerWarehouseFirstPageIsPreparedOncePerConnection) {
    ld::stock::StockFilter page;
    page.limit = 100;
    expectPreparedOnce(
        ld::stock::stockStatement(ld::stock::StockList::PerWarehouse, page, kCustom, conn().backend()));
}

// 库存报警信息, 全部: both pages, all goods and a search, against the
// statement that totals only the chosen goods' stock.
TEST_F(StockPages, AlarmListsTheSameRowsWhateverTheShape) {
    const struct Page {
        const char* name;
        const ReportKind& kind;
        QString goods;       // the page's own goods condition
        QString difference;
        QString row;
    } pages[] = {{"below", ld::stock::stockBelowLowerLimitReport(), u"1 = 1"_s, u"t.spkcxx - t.sumkcsl"_s,
                  u"t.sumkcsl < t.spkcxx"_s},
                 {"above", ld::stock::stockAboveUpperLimitReport(), u"hh.spkcsx > 0"_s, u"t.sumkcsl - t.spkcsx"_s,
                  u"t.sumkcsl > t.spkcsx"_s}};
    for (const Page& p : pages) {
        for (const bool searched : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (searched ? ", searched" : ""));
            ReportSearch s;
            QString chosen = p.goods;
            QVariantList values;
            if (searched) {
                s.texts.insert(u"spmc"_s, u"商品"_s);
                chosen += u" AND hh.spmc LIKE ? ESCAPE '\\'"_s;
                values << u"%商品%"_s;
            }
            const QString sql =
                u"WITH g AS (SELECT hh.* FROM sp_spb hh WHERE "_s + chosen + u") SELECT t.*, "_s + p.difference +
                u" AS cysl FROM (SELECT hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms,"
                u" hh.spkcxx, hh.spkcsx, COALESCE(s.sumkcsl, 0) AS sumkcsl, hh.\"zd0001\" FROM g hh LEFT JOIN"
                u" (SELECT k.spbh, SUM(k.kcsl) AS sumkcsl FROM sp_spkcb k WHERE k.spbh IN (SELECT spbh FROM g)"
                u" GROUP BY k.spbh) s ON s.spbh = hh.spbh) t WHERE "_s +
                p.row + u" ORDER BY t.spbh"_s;
            const ReportRows rows = run(reportStatement(p.kind, s, kCustom));
            expectSameRows(rows, run(sql, values), &p.kind);
            EXPECT_FALSE(rows.rows.empty());
        }
    }
}

}  // namespace
