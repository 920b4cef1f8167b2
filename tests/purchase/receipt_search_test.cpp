// The receipt list's search dialog: each box under its own name and caption,
// with its button beside it, and each narrowing the list by its own column.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPoint>
#include <memory>

#include "kit/grid/datagrid.h"
#include "purchase/receipt_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Where a box stands in the dialog's grid: its caption before it, its
// button after it.
struct Placed {
    QString caption;
    QString button;
    QString buttonText;
};

Placed placeOf(QWidget* dialog, QWidget* box) {
    for (QGridLayout* g : dialog->findChildren<QGridLayout*>()) {
        for (int index = 0; index < g->count(); ++index) {
            QLayoutItem* item = g->itemAt(index);
            if (item->widget() != box && !(item->layout() && item->layout()->indexOf(box) >= 0)) continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            g->getItemPosition(index, &row, &column, &rows, &columns);
            Placed p;
            // A caption is a label, or the tick of a date range.
            if (QLayoutItem* c = g->itemAtPosition(row, 0); c && c->widget()) {
                if (auto* label = qobject_cast<QLabel*>(c->widget())) p.caption = label->text();
                else if (auto* tick = qobject_cast<QAbstractButton*>(c->widget())) p.caption = tick->text();
            }
            if (QLayoutItem* b = g->itemAtPosition(row, 2); b && b->widget())
                if (auto* button = qobject_cast<QPushButton*>(b->widget())) {
                    p.button = button->objectName();
                    p.buttonText = button->text();
                }
            return p;
        }
    }
    ADD_FAILURE() << box->objectName().toStdString() << " is in no grid of the dialog";
    return {};
}

class ReceiptSearch : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        gSpSz.bbmc = 1;  // 交易币别 is shown and searched by
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
        const QString insert =
            u"INSERT INTO sp_cgjhb (djbh, kdrq, bz, wldwbh, wldwmc, jbrbh, jbrxm, jzfs, bbmc, ckmc, wldwdh, sfsh, sfzf) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
        const QDateTime day(QDate(2026, 3, 1), QTime(0, 0));
        c.execute(insert, {u"CJ2603010001"_s, day, u"常规"_s, u"G001"_s, u"华南五金"_s, u"001"_s, u"张三"_s, u"现金"_s,
                           u"人民币"_s, u"总仓"_s, u"GD-1"_s, u"N"_s, u"N"_s});
        c.execute(insert, {u"CJ2603010002"_s, day, u"加急件"_s, u"G002"_s, u"华北机电"_s, u"002"_s, u"李四"_s,
                           u"月结"_s, u"美元"_s, u"分仓"_s, u"HB-7"_s, u"Y"_s, u"Y"_s});
        list = std::make_unique<Tsp_cgjhgl_frm>();
        list->show();
        find.reset(qobject_cast<Tsp_cgjhglfind_frm*>(list->createFindForm()));
        ASSERT_TRUE(find);
        find->Target = list.get();
        find->show();
    }
    void TearDown() override {
        find.reset();
        list.reset();
        gSpSz.bbmc = 0;
        BusinessDbTest::TearDown();
    }

    std::unique_ptr<Tsp_cgjhgl_frm> list;
    std::unique_ptr<Tsp_cgjhglfind_frm> find;
};

struct NamedBox {
    const char* name;
    const char* caption;
    const char* button = "";
    const char* buttonText = "";
    // A text that finds the second receipt alone.
    const char* second = "";
};

class ReceiptSearchBoxes : public ReceiptSearch, public ::testing::WithParamInterface<NamedBox> {};

// The box stands under its name with its caption and its button, and what is
// typed in it narrows the list to the receipt that has it.
TEST_P(ReceiptSearchBoxes, StandUnderTheirNamesAndSearchTheirColumns) {
    ld::test::ScriptedResponder responder;
    const NamedBox& c = GetParam();
    auto* box = findRequired<QWidget>(find.get(), QString::fromLatin1(c.name));
    EXPECT_TRUE(box->isVisibleTo(find.get()));
    const Placed p = placeOf(find.get(), box);
    EXPECT_EQ(p.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(p.button, QString::fromLatin1(c.button));
    EXPECT_EQ(p.buttonText, QString::fromUtf8(c.buttonText));
    if (!*c.second) return;
    find->SpeedButton1Click();
    ASSERT_EQ(list->headerGrid()->rowCount(), 2);
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(QString::fromUtf8(c.second));
    else findRequired<QLineEdit>(find.get(), QString::fromLatin1(c.name))->setText(QString::fromUtf8(c.second));
    find->SpeedButton1Click();
    ASSERT_EQ(list->headerGrid()->rowCount(), 1);
    EXPECT_EQ(list->currentNumber(), u"CJ2603010002"_s);
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Receipt, ReceiptSearchBoxes,
    ::testing::Values(NamedBox{"Edit1", "单据编号", "", "", "CJ2603010002"},
                      NamedBox{"Edit2", "备注%", "", "", "加急"},
                      NamedBox{"Edit3", "供应商编号", "SpeedButton3", "▼", "G002"},
                      NamedBox{"Edit4", "供应商名称%", "", "", "华北"},
                      NamedBox{"Edit5", "经办人编号", "SpeedButton4", "▼", "002"},
                      NamedBox{"Edit6", "经办人姓名", "", "", "李四"},
                      NamedBox{"ComboBox92", "结帐方式", "", "", "月结"},
                      NamedBox{"ComboBox93", "交易币别", "", "", "美元"},
                      NamedBox{"ComboBox120", "入库仓库", "SpeedButton81", "多仓库", "分仓"},
                      NamedBox{"Edit77", "供应商单号%", "", "", "HB"},
                      NamedBox{"ComboBox51", "审核", "", "", "Y"},
                      NamedBox{"ComboBox2", "作废", "", "", "Y"},
                      NamedBox{"DateTimePicker1", "进货日期"},
                      NamedBox{"DateTimePicker3", "付款期限"}),
    [](const auto& i) { return std::string(i.param.name); });

// The criteria stand top to bottom in the receipt search's order, and Tab
// walks the boxes in that order.
TEST_F(ReceiptSearch, TheCriteriaStandAndTabInTheirOrder) {
    const QStringList boxes{u"Edit1"_s,      u"Edit2"_s,       u"Edit3"_s,      u"Edit4"_s,
                            u"Edit5"_s,      u"Edit6"_s,       u"ComboBox92"_s, u"ComboBox93"_s,
                            u"ComboBox120"_s, u"Edit77"_s,     u"ComboBox51"_s, u"ComboBox2"_s,
                            u"DateTimePicker1"_s, u"DateTimePicker3"_s};
    QStringList captions;
    for (const QString& name : boxes) captions << placeOf(find.get(), findRequired<QWidget>(find.get(), name)).caption;
    EXPECT_EQ(captions, (QStringList{u"单据编号"_s, u"备注%"_s, u"供应商编号"_s, u"供应商名称%"_s, u"经办人编号"_s,
                                     u"经办人姓名"_s, u"结帐方式"_s, u"交易币别"_s, u"入库仓库"_s, u"供应商单号%"_s,
                                     u"审核"_s, u"作废"_s, u"进货日期"_s, u"付款期限"_s}));
    // Each box stands below the one before it.
    for (qsizetype i = 1; i < boxes.size(); ++i)
        EXPECT_GT(findRequired<QWidget>(find.get(), boxes[i])->mapTo(find.get(), QPoint(0, 0)).y(),
                  findRequired<QWidget>(find.get(), boxes[i - 1])->mapTo(find.get(), QPoint(0, 0)).y())
            << boxes[i].toStdString() << " below " << boxes[i - 1].toStdString();
    QStringList tabbed;
    QWidget* w = findRequired<QWidget>(find.get(), u"Edit1"_s);
    for (int step = 0; step < 200 && tabbed.size() < boxes.size(); ++step, w = w->nextInFocusChain())
        if (boxes.contains(w->objectName()) && !tabbed.contains(w->objectName())) tabbed << w->objectName();
    EXPECT_EQ(tabbed, boxes);
}

// The captions of the boxes that may be hidden carry the boxes' numbers, the
// flags offer Y and N, and the two buttons of the dialog are its own.
TEST_F(ReceiptSearch, TheCaptionsFlagsAndButtonsAreNamed) {
    EXPECT_EQ(findRequired<QLabel>(find.get(), u"Label93"_s)->text(), u"交易币别"_s);
    EXPECT_EQ(findRequired<QLabel>(find.get(), u"Label120"_s)->text(), u"入库仓库"_s);
    for (const char* flag : {"ComboBox51", "ComboBox2"}) {
        auto* box = findRequired<QComboBox>(find.get(), QString::fromLatin1(flag));
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, (QStringList{u"Y"_s, u"N"_s})) << flag;
    }
    for (const auto& [name, dates] : {std::pair{"DateTimePicker1", "DateTimePicker2"},
                                      std::pair{"DateTimePicker3", "DateTimePicker4"}}) {
        findRequired<QDateEdit>(find.get(), QString::fromLatin1(name));
        findRequired<QDateEdit>(find.get(), QString::fromLatin1(dates));
    }
    EXPECT_EQ(findRequired<QPushButton>(find.get(), u"SpeedButton1"_s)->text(), u"确定&Y"_s);
    EXPECT_EQ(findRequired<QPushButton>(find.get(), u"SpeedButton2"_s)->text(), u"退出&Q"_s);
}

}  // namespace
