#pragma once

#include <QVariantMap>

#include "family/document_ops.h"
#include "support/testdb.h"

namespace ld::test {

// The world of the stock kinds' tests: warehouse 01 总仓, goods A (a box
// holds 10) and B, and A standing at 20 pieces costing 4 in 总仓; documents
// saved and read back by their kind.
class StockKindTest : public DbTest {
protected:
    const family::Operator kOperator{QStringLiteral("00000"), QStringLiteral("系统管理员")};

    void SetUp() override {
        DbTest::SetUp();
        conn().execute(QStringLiteral("INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"));
        conn().execute(QStringLiteral("INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj) VALUES ('A', '螺丝', '个', 3), "
                                      "('B', '螺母', '个', 1)"));
        conn().execute(QStringLiteral("INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 10)"));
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
};

}  // namespace ld::test
