// An account set of the first version that kept documents, holding the
// receipts and payments that version's program wrote, is opened through the
// login, brought up to date, and every receipt in it audits, un-audits and
// prints as one made today.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "database/schema_upgrade.h"
#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "kit/report/capitals.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_login.h"
#include "support/earlier_set.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

const ld::family::Operator kOperator{u"00000"_s, u"系统管理员"_s};

QVariantMap line(const QString& spbh, const QString& spmc, double sl, double dj) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, spmc}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
            {u"dj"_s, dj},     {u"je"_s, sl * dj}, {u"zk"_s, 1.0}};
}

// The receipts an operator of that version made: R1 paid 30 in part and
// audited (its audit wrote the payment audited), R2 paid 20 and audited while
// the settings had payments written unaudited, R3 only saved. They are made by the
// operations on a set of today's schema, and copied into the set of that
// version column by column, as far as its tables had columns.
class EarlierSet : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        ld::database::registerBuiltinProcedures();
        ld::test::createFirstDocumentsSet(old());
        ld::test::TestDatabase made;
        auto& c = made.conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A001', '螺丝', '个', 10, 'N'),"
                  " ('B002', '螺母', '个', 2.5, 'N')"_s);
        r1 = save(c, {line(u"A001"_s, u"螺丝"_s, 3, 10), line(u"B002"_s, u"螺母"_s, 4, 2.5)}, 30);
        EXPECT_TRUE(ld::family::auditDocument(c, kind(), r1, kOperator, 2).ok());
        c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_cw', '', 'Y', '2', '')"_s);
        r2 = save(c, {line(u"B002"_s, u"螺母"_s, 8, 2.5)}, 20);
        EXPECT_TRUE(ld::family::auditDocument(c, kind(), r2, kOperator, 2).ok());
        c.execute(u"DELETE FROM sp_kdszb WHERE gjz = 'cgjhgl_cw'"_s);
        r3 = save(c, {line(u"A001"_s, u"螺丝"_s, 1, 10)}, 0);
        QStringList data;
        const QStringList seeded = {u"sp_xtbb"_s,  u"sp_czyb"_s, u"sp_gsxxb"_s, u"sp_xtqxb"_s,
                                    u"sp_sjqkb"_s, u"sp_szb"_s,  u"sp_spcbjsfsb"_s};
        for (const ld::database::Table& t : ld::test::firstDocumentsSchema())
            if (!seeded.contains(t.name)) data << t.name;
        ld::test::copyRows(c, old(), data);
    }
    void TearDown() override {
        delete list.data();
        ld::shell::setBusinessDb(nullptr);
        gSpUser = {};
        gSpSz = {};
        gSpGsxx = {};
    }

    static const ld::family::DocumentKind& kind() { return ld::purchase::purchaseReceiptKind(); }
    ld::db::Connection& old() { return m_old.conn(); }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return old().scalar(sql, v); }
    QString header(const QString& djbh, const char* column) {
        return scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString();
    }
    double stock(const char* spbh) {
        return scalar(u"SELECT COALESCE(SUM(kcsl), 0) FROM sp_spkcb WHERE spbh = ?"_s, {QString::fromLatin1(spbh)})
            .toDouble();
    }

    static QString save(ld::db::Connection& c, std::vector<QVariantMap> lines, double paid) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"wldwbh"_s, u"G001"_s}, {u"wldwmc"_s, u"华南五金"_s},
                    {u"ckbh"_s, u"01"_s},             {u"ckmc"_s, u"总仓"_s},    {u"cxyje"_s, paid},
                    {u"zffs"_s, u"现金"_s}};
        for (auto& l : lines) d.lines.push_back(ld::family::namedLine(kind(), l));
        const auto r = ld::family::saveDocument(c, kind(), d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }

    // The operator logs into the account set, as the start-up does.
    void logIn(ld::test::ScriptedResponder& responder) {
        auto* form = new Tsp_login_frm(old());
        form->show();
        findRequired<QLineEdit>(form, u"Edit1"_s)->setText(u"00000"_s);
        QTest::keyClicks(findRequired<QLineEdit>(form, u"Edit2"_s), ld::test::testAdminPassword());
        QTest::mouseClick(findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
        ASSERT_EQ(form->result(), QDialog::Accepted) << responder.texts().join(u"|"_s).toStdString();
        delete form;
        ld::shell::setBusinessDb(&old());
        list = new Tsp_cgjhgl_frm();
        list->show();
    }

    void click(const char* button) {
        QTest::mouseClick(findRequired<QToolButton>(list, QString::fromLatin1(button)), Qt::LeftButton);
    }

    // The print of a receipt from the list: each line's goods, quantity and
    // amount under their titles, the totals and the number, against the
    // stored lines.
    void expectPrint(const QString& djbh) {
        SCOPED_TRACE(djbh.toStdString());
        ASSERT_TRUE(list->locate(djbh));
        list->N60Click();
        ASSERT_TRUE(list->lastPreview());
        const ld::report::LaidOutReport& r = list->lastPreview()->report();
        const auto placed = [&r](const QString& object) {
            QStringList out;
            for (const auto& i : r.items)
                if (i.object == object) out << i.text;
            return out;
        };
        QStringList spbh, sl, je;
        double quantity = 0, amount = 0;
        auto q = old().exec(u"SELECT spbh, sl, je FROM sp_cgjhjlb WHERE djbh = ? ORDER BY id"_s, {djbh});
        while (q.next()) {
            spbh << q.text(u"spbh"_s);
            sl << ld::report::formatNumber(q.number(u"sl"_s), gSpSz.slgs);
            je << ld::report::formatNumber(q.number(u"je"_s), gSpSz.jegs);
            quantity += q.number(u"sl"_s);
            amount += q.number(u"je"_s);
        }
        EXPECT_EQ(placed(u"Memo_d_spbh"_s), spbh);
        EXPECT_EQ(placed(u"Memo_d_sl"_s), sl);
        EXPECT_EQ(placed(u"Memo_d_je"_s), je);
        EXPECT_EQ(placed(u"Memo_s_sl"_s), QStringList{ld::report::formatNumber(quantity, gSpSz.slgs)});
        EXPECT_EQ(placed(u"Memo_s_je"_s), QStringList{ld::report::formatNumber(amount, gSpSz.jegs)});
        EXPECT_EQ(placed(u"YMemo88"_s), QStringList{ld::report::AmountInCapitals(amount)});
        EXPECT_EQ(placed(u"Memo_h_djbh"_s), QStringList{u"单据编号："_s + djbh});
        delete list->lastPreview();
    }

    QTemporaryDir m_home;
    ld::test::ScratchDatabase m_old;
    QString r1, r2, r3;
    QPointer<Tsp_cgjhgl_frm> list;
};

TEST_F(EarlierSet, EveryReceiptAuditsUnauditsAndPrintsOnceTheLoginUpgradedTheSet) {
    ASSERT_EQ(ld::database::storedSchemaVersion(old()), ld::database::kFirstSchemaVersion);
    ASSERT_EQ(header(r1, "sfsh"), u"Y"_s);
    const QString payment1 = header(r1, "cwdh"), payment2 = header(r2, "cwdh");
    ASSERT_FALSE(payment1.isEmpty());
    ASSERT_FALSE(payment2.isEmpty());
    EXPECT_DOUBLE_EQ(stock("A001"), 3);
    EXPECT_DOUBLE_EQ(stock("B002"), 12);

    ld::test::ScriptedResponder responder;
    logIn(responder);
    EXPECT_TRUE(responder.saw(u"账套数据库已从结构版本 1 升级到结构版本 "_s +
                              QString::number(ld::database::kSchemaVersion) +
                              u",从现在起使用此账套的每台电脑都必须运行本版本的程序!"_s));
    EXPECT_EQ(ld::database::storedSchemaVersion(old()), ld::database::kSchemaVersion);
    // The audit of R1 wrote its payment audited; R2's was written unaudited.
    EXPECT_EQ(header(r1, "cwdhsh"), u"Y"_s);
    EXPECT_EQ(header(r2, "cwdhsh"), u"N"_s);
    EXPECT_EQ(header(r3, "cwdhsh"), u"N"_s);

    // R1 un-audits: its stock and its audited payment go, and with it what
    // the payment had settled.
    ASSERT_TRUE(list->locate(r1));
    click("SpeedButton7");
    EXPECT_EQ(header(r1, "sfsh"), u"N"_s) << responder.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(header(r1, "cwdh"), QString());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {payment1}).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT yje FROM sp_cgjhb WHERE djbh = ?"_s, {r1}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stock("A001"), 0);
    EXPECT_DOUBLE_EQ(stock("B002"), 8);
    // R2 un-audits: its unaudited payment goes, its settled amount was never booked.
    ASSERT_TRUE(list->locate(r2));
    click("SpeedButton7");
    EXPECT_EQ(header(r2, "sfsh"), u"N"_s) << responder.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {payment2}).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("B002"), 0);

    // Every receipt audits again, is printed, and un-audits.
    for (const QString& djbh : {r1, r2, r3}) {
        SCOPED_TRACE(djbh.toStdString());
        ASSERT_TRUE(list->locate(djbh));
        click("SpeedButton60");
        EXPECT_EQ(header(djbh, "sfsh"), u"Y"_s) << responder.texts().join(u"|"_s).toStdString();
        expectPrint(djbh);
    }
    EXPECT_DOUBLE_EQ(stock("A001"), 4);
    EXPECT_DOUBLE_EQ(stock("B002"), 12);
    for (const QString& djbh : {r1, r2}) EXPECT_EQ(header(djbh, "cwdhsh"), u"Y"_s) << "payments are written audited now";
    EXPECT_DOUBLE_EQ(scalar(u"SELECT yje FROM sp_cgjhb WHERE djbh = ?"_s, {r1}).toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT yje FROM sp_cgjhb WHERE djbh = ?"_s, {r2}).toDouble(), 20);
    for (const QString& djbh : {r1, r2, r3}) {
        SCOPED_TRACE(djbh.toStdString());
        ASSERT_TRUE(list->locate(djbh));
        click("SpeedButton7");
        EXPECT_EQ(header(djbh, "sfsh"), u"N"_s) << responder.texts().join(u"|"_s).toStdString();
    }
    EXPECT_DOUBLE_EQ(stock("A001"), 0);
    EXPECT_DOUBLE_EQ(stock("B002"), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgjhb"_s).toInt(), 3);
}

}  // namespace
