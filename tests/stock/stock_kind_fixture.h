#pragma once

#include <QDate>
#include <QVariantMap>
#include <vector>

#include "family/document_ops.h"
#include "family/reports/report_query.h"
#include "support/testdb.h"

namespace ld::test {

// A line of the report fixtures: its unit's factor to the stock unit.
struct FixtureLine {
    QString spbh, unit;
    double sl, je, factor;
};

// What the reports should total over the lines a search keeps, worked
// out line by line: stock units, the base currency, tax taken out.
struct Totals {
    int lines = 0;
    double sl = 0, sumsl = 0, je = 0, sumwqsje = 0, sumyqsje = 0;
    void add(const FixtureLine& l, double rate, double hsl) {
        ++lines;
        sl += l.sl;
        sumsl += l.sl * l.factor;
        je += l.je;
        sumwqsje += l.je * rate;
        sumyqsje += l.je * rate * 100 / (100 + hsl);
    }
};

// The world of the stock kinds' tests: warehouse 01 (总仓 unless a kind's
// test names it), goods A (a box holds 10 unless named) and B, and A
// standing at 20 pieces costing 4 in it; documents saved and read back by
// their kind.
class StockKindTest : public DbTest {
protected:
    explicit StockKindTest(QString warehouse = QStringLiteral("总仓"), int boxSize = 10)
        : m_warehouse(std::move(warehouse)), m_boxSize(boxSize) {}

    const family::Operator kOperator{QStringLiteral("00000"), QStringLiteral("系统管理员")};

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(QStringLiteral("INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', ?)"), {m_warehouse});
        conn().execute(QStringLiteral("INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj) VALUES ('A', '螺丝', '个', 3), "
                                      "('B', '螺母', '个', 1)"));
        conn().execute(QStringLiteral("INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, ?)"),
                       {m_boxSize});
        conn().execute(QStringLiteral("INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                                      "VALUES ('01', 'A', 20, 4, 0, 0, 0, 0)"));
    }

    static QVariantMap line(const QString& spbh, double sl, double dj, const QString& unit = QStringLiteral("个")) {
        return {{QStringLiteral("spbh"), spbh}, {QStringLiteral("spmc"), QStringLiteral("商品") + spbh},
                {QStringLiteral("spdwmc"), unit}, {QStringLiteral("sl"), sl},
                {QStringLiteral("dj"), dj},       {QStringLiteral("je"), sl * dj}};
    }
    QString save(const family::DocumentKind& k, const family::DocumentDraft& d) {
        const family::SaveResult r = family::saveDocument(conn(), k, d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    double stock(const QString& spbh) {
        return conn()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb WHERE spbh = ?"), {spbh})
            .toDouble();
    }
    double cost(const QString& spbh) {
        return conn()
            .scalar(QStringLiteral("SELECT kcdj FROM sp_spkcb WHERE ckbh = '01' AND spbh = ?"), {spbh})
            .toDouble();
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    // One header column of a saved document.
    QString headerValue(const family::DocumentKind& k, const char* column, const QString& djbh) {
        return conn()
            .scalar(QStringLiteral("SELECT ") + QString::fromLatin1(column) + QStringLiteral(" FROM ") +
                        k.tables.headerTable + QStringLiteral(" WHERE djbh = ?"),
                    {djbh})
            .toString();
    }
    // The moving average as the cost method, with the kind ticked for the
    // cost calculation or not.
    void useMovingAverage(const family::DocumentKind& k, bool ticked) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM sp_szb WHERE gjz = 'spcbjsfs'")) == 0)
            conn().execute(QStringLiteral("INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM sp_spcbjsfsb WHERE djh = ?"), {k.identity.code}) == 0)
            conn().execute(
                QStringLiteral("INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, 'N', 99)"),
                {k.identity.code, k.identity.noun});
        conn().execute(QStringLiteral("UPDATE sp_spcbjsfsb SET bs = ? WHERE lx = 'spcbjs' AND djh = ?"),
                       {ticked ? QStringLiteral("Y") : QStringLiteral("N"), k.identity.code});
    }
    // Audits a saved document and expects A's stock cost it leaves; the
    // un-audit gives back the cost of 4.
    void expectCostAfterAudit(const family::DocumentKind& k, const QString& djbh, double expected) {
        ASSERT_TRUE(family::auditDocument(conn(), k, djbh, kOperator, 2).ok());
        EXPECT_NEAR(cost(QStringLiteral("A")), expected, 1e-9);
        ASSERT_TRUE(family::unauditDocument(conn(), k, djbh, kOperator, 2).ok());
        EXPECT_NEAR(cost(QStringLiteral("A")), 4, 1e-9) << "un-audit restores the cost";
    }

    // Saves a report fixture's document of March 10 in a currency with a
    // tax rate, then audits and voids it as asked.
    void saveFixture(const family::DocumentKind& k, family::DocumentDraft d, const QString& bbmc, double hsl,
                     const std::vector<FixtureLine>& lines, bool audited, bool voided) {
        d.header.insert(QStringLiteral("bbmc"), bbmc);
        d.header.insert(QStringLiteral("hsl"), hsl);
        d.header.insert(QStringLiteral("kdrq"), QDate(2026, 3, 10));
        for (const FixtureLine& l : lines) {
            QVariantMap v = line(l.spbh, l.sl, l.sl == 0 ? 0 : l.je / l.sl, l.unit);
            v.insert(QStringLiteral("je"), l.je);
            d.lines.push_back(ld::family::namedLine(k, v));
        }
        const QString djbh = save(k, d);
        if (audited) {
            ASSERT_TRUE(family::auditDocument(conn(), k, djbh, kOperator, 2).ok());
        }
        if (voided) {
            ASSERT_TRUE(family::voidDocument(conn(), k, djbh, kOperator, 2).ok());
        }
    }
    family::reports::ReportRows run(const family::reports::ReportKind& k, const family::reports::ReportSearch& s) {
        const family::reports::Statement st = family::reports::reportStatement(k, s, {});
        EXPECT_TRUE(st.ok()) << st.message.toStdString();
        return family::reports::runStatement(conn(), st);
    }

private:
    QString m_warehouse;
    int m_boxSize;
};

}  // namespace ld::test
