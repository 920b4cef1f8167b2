#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "money/money_forms.h"
#include "money/offset_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::grid::DataGrid;
using ld::money::MoneyEntryForm;
using ld::test::findRequired;

namespace {

// The offset list and the entry form over an advance, driven through their
// widgets: the advance of 1000 set against two receipts, saved, changed,
// finished and deleted, with the receipts' paid amounts read back each time.
class OffsetForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) "
                  u"VALUES ('YF1', ?, 'G001', '华南五金', '预付款', 1000, 'Y', 'N'), "
                  u"('YF2', ?, 'G001', '华南五金', '应付款', 300, 'Y', 'N')"_s,
                  {QDate(2026, 3, 1), QDate(2026, 3, 1)});
        for (const auto& [dh, ze] : {std::pair{"CJ1", 600.0}, std::pair{"CJ2", 500.0}})
            c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                      u"VALUES (?, ?, 'G001', '', ?, 0, 'N', 'Y', 'N', 0, '')"_s,
                      {QString::fromLatin1(dh), QDate(2026, 3, 2), ze});
    }
    void TearDown() override {
        m_list.reset();
        BusinessDbTest::TearDown();
    }
    double paid(const char* dh) {
        return conn().scalar(u"SELECT yje FROM sp_cgjhb WHERE djbh = ?"_s, {QString::fromLatin1(dh)}).toDouble();
    }
    QString advanceText(const char* column) {
        return conn()
            .scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM sp_fkdb WHERE djbh = 'YF1'"_s)
            .toString();
    }
    // Types a receipt's number beside 增行 and adds its line.
    void addLine(MoneyEntryForm* f, const QString& dh) {
        findRequired<QLineEdit>(f, u"Edit5"_s)->setText(dh);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    }
    void setAmount(MoneyEntryForm* f, int row, double bckje) {
        ld::dataset::DataSet* d = f->lines();
        d->moveTo(row);
        d->edit();
        d->set(u"bckje"_s, bckje);
        ASSERT_TRUE(d->post()) << d->lastError().toStdString();
    }
    void save(MoneyEntryForm* f) { QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton); }

    std::unique_ptr<ld::money::OffsetListForm> m_list;
};

TEST_F(OffsetForms, AnAdvanceIsOffsetChangedFinishedAndDeleted) {
    ld::test::ScriptedResponder responder;
    m_list = std::make_unique<Tsp_yfcyfgl_frm>();
    DataGrid* advances = findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s);
    ASSERT_EQ(advances->rowCount(), 1) << "only the unfinished advance";
    EXPECT_EQ(m_list->currentNumber(), u"YF1"_s);

    {
        std::unique_ptr<MoneyEntryForm> f(m_list->createEntry(u"update"_s));
        f->show();
        // Offsetting neither starts nor audits a document, and the advance's own boxes stay as audited.
        QApplication::processEvents();  // the tool bar lays its buttons out
        EXPECT_FALSE(findRequired<QToolButton>(f.get(), u"SpeedButton1"_s)->isVisibleTo(f.get()));
        EXPECT_FALSE(findRequired<QToolButton>(f.get(), u"SpeedButton60"_s)->isVisibleTo(f.get()));
        EXPECT_TRUE(findRequired<QToolButton>(f.get(), u"SpeedButton2"_s)->isVisibleTo(f.get()));
        EXPECT_FALSE(findRequired<QLineEdit>(f.get(), u"Edit3"_s)->isEnabled());
        addLine(f.get(), u"CJ1"_s);
        addLine(f.get(), u"CJ2"_s);
        ASSERT_EQ(f->lines()->rowCount(), 2) << responder.lastText().toStdString();
        save(f.get());
        EXPECT_EQ(responder.lastText(), u"本次冲款金额不能大于预付款总额!"_s);
        EXPECT_DOUBLE_EQ(paid("CJ1"), 0);
        setAmount(f.get(), 1, 400);
        save(f.get());
        EXPECT_DOUBLE_EQ(paid("CJ1"), 600);
        EXPECT_DOUBLE_EQ(paid("CJ2"), 400);
        EXPECT_EQ(advanceText("sfone"), u"Y"_s);
        EXPECT_FALSE(findRequired<QToolButton>(f.get(), u"SpeedButton2"_s)->isEnabled());
    }
    // Finished advances leave the default listing; 全部 shows them again.
    m_list->SpeedButton10Click();
    EXPECT_EQ(advances->rowCount(), 0);
    m_list->SpeedButton1Click();
    ASSERT_TRUE(m_list->locate(u"YF1"_s));
    EXPECT_EQ(findRequired<DataGrid>(m_list.get(), u"DBGridEh2"_s)->rowCount(), 2);

    {
        // Changed: the second receipt's line lowered.
        std::unique_ptr<MoneyEntryForm> f(m_list->createEntry(u"update"_s));
        f->show();
        setAmount(f.get(), 1, 300);
        save(f.get());
        EXPECT_DOUBLE_EQ(paid("CJ1"), 600);
        EXPECT_DOUBLE_EQ(paid("CJ2"), 300);
        EXPECT_DOUBLE_EQ(advanceText("ycje").toDouble(), 900);
        EXPECT_EQ(advanceText("sfone"), u"N"_s);
    }
    m_list->SpeedButton1Click();
    ASSERT_TRUE(m_list->locate(u"YF1"_s));
    m_list->SpeedButton33Click();
    EXPECT_EQ(advanceText("sfone"), u"Y"_s);
    EXPECT_DOUBLE_EQ(advanceText("ycje").toDouble(), 900);

    m_list->SpeedButton4Click();
    EXPECT_TRUE(responder.saw(u"删除单据,相关采购单据的付款金额将会相应的调整,真的要删除吗?"_s));
    EXPECT_DOUBLE_EQ(paid("CJ1"), 0);
    EXPECT_DOUBLE_EQ(paid("CJ2"), 0);
    EXPECT_EQ(advanceText("sfone"), u"N"_s);
    EXPECT_DOUBLE_EQ(advanceText("ycje").toDouble(), 0);
    m_list->SpeedButton4Click();
    EXPECT_EQ(responder.lastText(), u"此单据没有冲款,不用删除!"_s);
}

// With 打印 chosen after saving, a save of the offsets prints the advance
// with its new lines at once; in look mode 上一笔 and 下一笔 walk the list.
TEST_F(OffsetForms, SavePrintsWhenSetAndLookWalksTheList) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) "
                   u"VALUES ('YF3', ?, 'G001', '华南五金', '预付款', 50, 'Y', 'N')"_s,
                   {QDate(2026, 3, 3)});
    ld::money::saveOffsetAfterSave(conn(), ld::money::prepaymentOffsetKind(), true);
    m_list = std::make_unique<Tsp_yfcyfgl_frm>();
    ASSERT_TRUE(m_list->locate(u"YF1"_s));
    {
        std::unique_ptr<MoneyEntryForm> f(m_list->createEntry(u"update"_s));
        f->show();
        EXPECT_EQ(f->windowTitle(), u"冲款"_s);
        auto* print = findRequired<QToolButton>(f.get(), u"SpeedButton9"_s);
        EXPECT_FALSE(print->isEnabled()) << "nothing to print before the save";
        addLine(f.get(), u"CJ1"_s);
        save(f.get());
        EXPECT_TRUE(print->isEnabled());
        ASSERT_TRUE(m_list->lastPreview()) << responder.lastText().toStdString();
        QStringList printed;
        for (const auto& i : m_list->lastPreview()->report().items)
            if (i.object == u"Memo_d_dh"_s) printed << i.text;
        EXPECT_EQ(printed, QStringList{u"CJ1"_s});
        EXPECT_EQ(m_list->currentNumber(), u"YF1"_s);
    }
    m_list->SpeedButton1Click();
    ASSERT_TRUE(m_list->locate(u"YF3"_s));
    std::unique_ptr<MoneyEntryForm> f(m_list->createEntry(u"look"_s));
    f->show();
    EXPECT_EQ(f->windowTitle(), u"查看预付冲应付"_s);
    auto* previous = findRequired<QToolButton>(f.get(), u"SpeedButton57"_s);
    auto* next = findRequired<QToolButton>(f.get(), u"SpeedButton58"_s);
    EXPECT_FALSE(previous->isEnabled());
    ASSERT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(m_list->currentNumber(), u"YF1"_s);
    EXPECT_EQ(findRequired<QLineEdit>(f.get(), u"Edit6"_s)->text(), u"YF1"_s);
    EXPECT_EQ(f->lines()->rowCount(), 1);
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
}

// A double click in the offset list and in the payment list looks only for
// an operator holding 查看.
TEST_F(OffsetForms, DoubleClickLooksOnlyWithTheRightToLook) {
    ld::test::ScriptedResponder responder;
    const struct {
        const char* name;
        QString lookRight;
        std::function<QWidget*()> open;
    } lists[] = {{"offsets", ld::money::prepaymentOffsetKind().right("k4"), [] { return new Tsp_yfcyfgl_frm; }},
                 {"payments", ld::money::paymentKind().right("k4"), [] { return new Tsp_fkdgl_frm; }}};
    for (const auto& l : lists) {
        for (const bool mayLook : {false, true}) {
            gSpUser = {u"0001"_s, u"出纳"_s, mayLook ? l.lookRight + u"_2/"_s : u"07a4f1k1z_2/07a2f1k1z_2/"_s};
            std::unique_ptr<QWidget> list(l.open());
            list->show();
            DataGrid* advances = findRequired<DataGrid>(list.get(), u"DBGridEh1"_s);
            ASSERT_GT(advances->rowCount(), 0) << l.name;
            bool opened = false;
            QTimer::singleShot(0, [&] {
                if (auto* f = list->findChild<MoneyEntryForm*>()) {
                    opened = true;
                    f->close();
                }
            });
            emit advances->doubleClicked(advances->dataModel()->index(0, advances->columnOf(u"ze"_s)));
            QCoreApplication::processEvents();
            EXPECT_EQ(opened, mayLook) << l.name << " may look: " << mayLook;
        }
    }
}

}  // namespace
