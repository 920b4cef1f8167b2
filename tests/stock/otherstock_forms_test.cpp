// The other stock-in and stock-out list, entry form, settings and search
// driven through their widgets.
#include "stock/otherstock_forms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "database/procedures.h"
#include "family/reports/namefilterpicker.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/otherstock_kind.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Goods A001 (purchase price 10, retail price 15) with 5 in stock in 总仓;
// the categories 盘盈入库 and 报损出库.
class OtherStockForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                       "VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A001', 5, 8, 0, 0, 0, 0)"_s);
        conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('盘盈入库')"_s);
        conn().execute(u"INSERT INTO sp_cklbb (cklb) VALUES ('报损出库')"_s);
    }
    void TearDown() override {
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    // Fills a new document of 2 × A001 into 总仓 under `category` and presses 保存.
    void fill(ld::family::DocumentEntryForm* f, const QString& category) {
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
        findRequired<QComboBox>(f, u"ComboBox13"_s)->setEditText(category);
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(0, m->columnOf(u"sl"_s)), 2);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    }
    double stock() { return scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(); }
};

// Both directions through one entry form class: the kind decides the
// captions, the category, the price source and which way stock moves.
struct DirectionCase {
    const char* name;
    bool stockIn;
    const char* entryName;
    const char* caption;
    const char* categoryLabel;
    const char* category;
    const char* requiredMessage;
    const char* unknownMessage;
    double price;
    double stockAfterAudit;
};

class Directions : public OtherStockForms, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Directions, SaveChecksTheCategoryAndAuditMovesStock) {
    const DirectionCase& c = GetParam();
    const ld::family::DocumentKind& k = c.stockIn ? ld::stock::otherStockInKind() : ld::stock::otherStockOutKind();
    ld::test::ScriptedResponder responder;
    // The category is required by its settings row.
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, ?, 'Y', '')"_s,
                   {k.list.settingsPrefix + k.categoryColumn(), QString::fromUtf8(c.categoryLabel)});
    std::unique_ptr<ld::family::DocumentListForm> list(
        c.stockIn ? static_cast<ld::family::DocumentListForm*>(new Tsp_sprkgl_frm)
                  : static_cast<ld::family::DocumentListForm*>(new Tsp_spckgl_frm));
    list->show();
    auto* f = qobject_cast<Tsp_otherstockadd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), QString::fromLatin1(c.entryName));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(f->findChild<QLineEdit*>(u"Edit35"_s), nullptr) << "no partner discount";
    EXPECT_EQ(findRequired<QLabel>(f, u"Label13"_s)->text(), QString::fromUtf8(c.categoryLabel));
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox13"_s)->count(), 1);

    const struct {
        const char* typed;
        const char* message;
    } refusals[] = {{"", c.requiredMessage}, {"不存在的类别", c.unknownMessage}};
    for (const auto& r : refusals) {
        fill(f, QString::fromUtf8(r.typed));
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message)) << r.typed;
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable).toInt(), 0) << r.typed;
        f->lines()->emptyDataSet();
    }
    fill(f, QString::fromUtf8(c.category));
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(k.identity.prefix)) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), c.price) << "the kind's own price source";
    EXPECT_EQ(
        scalar(u"SELECT "_s + k.categoryColumn() + u" FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s,
               {djbh})
            .toString(),
        QString::fromUtf8(c.category));
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT ze FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toDouble(),
        2 * c.price);
    EXPECT_DOUBLE_EQ(stock(), 5) << "saving never moves stock";

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmAudit));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(), c.stockAfterAudit);
    delete f;

    ASSERT_TRUE(list->locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(list.get(), u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmUnaudit));
    EXPECT_DOUBLE_EQ(stock(), 5);
    QTest::mouseClick(findRequired<QToolButton>(list.get(), u"SpeedButton60"_s), Qt::LeftButton);
    QTest::mouseClick(findRequired<QToolButton>(list.get(), u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmVoid));
    EXPECT_EQ(scalar(u"SELECT sfzf FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(), 5);
    EXPECT_FALSE(responder.saw(u"存在着一些商品的金额为负数,代表收款的意思,是否真的要保存?"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Directions,
    ::testing::Values(DirectionCase{"stock_in", true, "sp_sprkgladd_frm", "添加其它入库", "入库类别", "盘盈入库",
                                    "入库类别不能为空!", "没有这个入库类别,请从下拉框中选择!", 10, 7},
                      DirectionCase{"stock_out", false, "sp_spckgladd_frm", "添加其它出库", "出库类别", "报损出库",
                                    "出库类别不能为空!", "没有这个出库类别,请从下拉框中选择!", 15, 3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(OtherStockForms, ANegativeStockOutLineAsksAboutGoodsComingIn) {
    ld::test::ScriptedResponder responder;
    responder.answer(false);
    Tsp_spckgl_frm list;
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    auto* m = f->lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"sl"_s)), -2);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_spckb"_s).toInt(), 0) << "No stops the save";
    delete f;
}

TEST_F(OtherStockForms, SettingsWriteTheCategoryRowAndNoDiscount) {
    ld::test::ScriptedResponder responder;
    Tsp_sprkgl_frm list;
    auto* s = qobject_cast<ld::family::DocumentSettingsForm*>(list.createSettingsForm());
    ASSERT_TRUE(s);
    s->show();
    findRequired<QCheckBox>(s, u"CheckBox13"_s)->setChecked(true);
    auto* category = findRequired<QComboBox>(s, u"ComboBox13"_s);
    category->setEditText(u"报损出库"_s);
    s->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"没有这个入库类别,请从下拉框中选择!"_s) << "only the in-stock categories";
    category->setEditText(u"盘盈入库"_s);
    s->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    EXPECT_EQ(scalar(u"SELECT bt || '/' || sz FROM sp_kdszb WHERE gjz = 'sprkgl_rklb'"_s).toString(), u"Y/盘盈入库"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz = 'sprkgl_zk'"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz = 'sprkgl_dj'"_s).toInt(), 0)
        << "the purchase price is the stock-in's built-in source";
    delete s;
    // A new document starts with the default category.
    auto* f = list.createEntry(u"add"_s);
    f->show();
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox13"_s)->currentText(), u"盘盈入库"_s);
    delete f;
}

TEST_F(OtherStockForms, TheListSearchFiltersByCategoryList) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('赠品入库')"_s);
    Tsp_sprkgl_frm list;
    list.show();
    QStringList numbers;
    for (const char* category : {"盘盈入库", "赠品入库"}) {
        auto* f = list.createEntry(u"add"_s);
        f->show();
        fill(f, QString::fromUtf8(category));
        numbers << f->number();
        delete f;
    }
    auto* find = qobject_cast<ld::family::DocumentFindForm*>(list.createFindForm());
    ASSERT_TRUE(find);
    find->Target = &list;
    find->show();
    const struct {
        const char* text;
        QStringList expected;
        const char* message;
    } cases[] = {{"/赠品入库/", {numbers[1]}, ""},
                 {"\\赠品入库\\", {numbers[0]}, ""},
                 {"盘盈入库", {numbers[0]}, ""},
                 {"/赠品入库", {}, "入库类别不规范!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        responder.clear();
        list.reload();
        findRequired<QComboBox>(find, u"ComboBox13"_s)->setEditText(QString::fromUtf8(c.text));
        find->SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message));
        if (*c.message) continue;
        QStringList shown;
        auto* d = list.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) shown << d->text(r, d->fieldIndex(u"djbh"_s));
        EXPECT_EQ(shown, c.expected);
    }
    delete find;
}

}  // namespace

namespace {

// The category multi-choice picker turns its ticks into the filter text the
// searches read: any of them, or none of them.
TEST_F(OtherStockForms, TheCategoryPickerWritesAFilterText) {
    conn().execute(u"INSERT INTO sp_rklbb (rklb) VALUES ('赠品入库')"_s);
    ld::family::reports::NameFilterPicker p(u"sp_rklbb"_s, u"rklb"_s, u"选择入库类别"_s, u"入库类别"_s);
    p.show();
    EXPECT_EQ(p.objectName(), u"sp_find_rklb_select_frm"_s);
    ASSERT_EQ(p.list()->rowCount(), 2);
    const struct {
        const char* name;
        const char* button;   // pressed before 确定
        bool exclude;
        const char* filter;
    } cases[] = {{"all", "SpeedButton3", false, "/盘盈入库/赠品入库/"},
                 {"none_ticked", "SpeedButton4", false, ""},
                 {"inverted_none_is_all_excluded", "SpeedButton5", true, "\\盘盈入库\\赠品入库\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(findRequired<QPushButton>(&p, QString::fromLatin1(c.button)), Qt::LeftButton);
        findRequired<QRadioButton>(&p, c.exclude ? u"RadioButton2"_s : u"RadioButton1"_s)->setChecked(true);
        p.SpeedButton1Click();
        EXPECT_EQ(p.filter(), QString::fromUtf8(c.filter));
    }
}

}  // namespace
