#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "database/stock_routines.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "money/money_forms.h"
#include "money/money_reports.h"
#include "money/offset_forms.h"
#include "money/offset_ops.h"
#include "family/reports/reportform.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Saves a picture of the widget when LEDGERDESK_SHOTS names a folder.
void shot(QWidget* w, const char* name) {
    if (!qEnvironmentVariableIsSet("LEDGERDESK_SHOTS")) return;
    w->grab().save(QString::fromLocal8Bit(qgetenv("LEDGERDESK_SHOTS")) + u"/"_s + QString::fromLatin1(name) + u".png"_s);
}

class MoneyForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N'), ('K001', '客户甲', 'N')"_s);
        c.execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
        for (const auto& [djbh, table, wldwbh] : {std::tuple{"CJ1", "sp_cgjhb", "G001"}, std::tuple{"CJ2", "sp_cgjhb", "G001"},
                                                  std::tuple{"CT1", "sp_cgjhb", "G001"}, std::tuple{"XC1", "sp_xschb", "K001"}}) {
            c.execute(u"INSERT INTO "_s + QString::fromLatin1(table) +
                          u" (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                          u"VALUES (?, ?, ?, '', 100, 20, 'N', 'Y', 'N', 0, '')"_s,
                      {QString::fromLatin1(djbh), QDate(2026, 3, 1), QString::fromLatin1(wldwbh)});
        }
    }
    void TearDown() override {
        BusinessDbTest::TearDown();
    }
    double yje(const QString& table, const QString& djbh) {
        return conn().scalar(u"SELECT yje FROM "_s + table + u" WHERE djbh = ?"_s, {djbh}).toDouble();
    }
    // Runs `body` on the entry form the list opens modally, then closes it.
    void withEntry(ld::family::DocumentListForm* list, const char* button, const std::function<void(QDialog*)>& body) {
        QTimer::singleShot(0, [&] {
            auto* entry = list->findChild<QDialog*>(list->kind().forms.entryForm);
            ASSERT_NE(entry, nullptr);
            body(entry);
            entry->close();
        });
        findRequired<QToolButton>(list, button)->click();
    }
};

TEST_F(MoneyForms, APaymentWritesOffTwoReceiptsAndAReturnThroughTheEntryForm) {
    ld::test::ScriptedResponder responder;
    QPointer<Tsp_fkdgl_frm> list = new Tsp_fkdgl_frm();
    list->show();
    withEntry(list, "SpeedButton2", [&](QDialog* entry) {
        findRequired<QLineEdit>(entry, "Edit3")->setText(u"G001"_s);
        auto* typed = findRequired<QLineEdit>(entry, "Edit5");
        for (const char* dh : {"cj1", "CJ2", "CT1", "XC1", "CJ1"}) {
            typed->setText(QString::fromLatin1(dh));
            findRequired<QToolButton>(entry, "SpeedButton7")->click();
        }
        EXPECT_TRUE(responder.saw(u"无此采购单据!"_s));
        EXPECT_TRUE(responder.saw(u"付款单中已经添加了这个采购单据,不能重复添加!"_s));
        auto* lines = static_cast<ld::family::DocumentEntryForm*>(entry)->lines();
        ASSERT_EQ(lines->rowCount(), 3);
        EXPECT_DOUBLE_EQ(lines->number(2, lines->fieldIndex(u"bckje"_s)), -80);
        EXPECT_FALSE(findRequired<QLineEdit>(entry, "Edit70")->isVisibleTo(entry)) << "the total follows the lines";
        findRequired<QToolButton>(entry, "SpeedButton2")->click();
        const QString djbh = findRequired<QLineEdit>(entry, "Edit6")->text();
        ASSERT_TRUE(djbh.startsWith(u"YF"_s)) << responder.lastText().toStdString();
        EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM sp_fkdb WHERE djbh = ?"_s, {djbh}).toDouble(), 80);
        findRequired<QToolButton>(entry, "SpeedButton60")->click();
        EXPECT_TRUE(responder.saw(u"审核过后,采购单据的已付金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s));
        EXPECT_FALSE(findRequired<QToolButton>(entry, "SpeedButton60")->isEnabled());
        shot(entry, "payment_entry");
    });
    EXPECT_DOUBLE_EQ(yje(u"sp_cgjhb"_s, u"CJ1"_s), 100);
    EXPECT_DOUBLE_EQ(yje(u"sp_cgjhb"_s, u"CT1"_s), 100);
    EXPECT_EQ(conn().scalar(u"SELECT sfcw FROM sp_cgjhb WHERE djbh = 'CT1'"_s).toString(), u"Y"_s);
    auto* headers = findRequired<ld::grid::DataGrid>(list, "DBGridEh1");
    ASSERT_EQ(headers->rowCount(), 1);
    EXPECT_EQ(findRequired<ld::grid::DataGrid>(list, "DBGridEh2")->rowCount(), 3);
    EXPECT_EQ(list->currentText(u"sfsh"_s), u"Y"_s);
    list->resize(1200, 600);
    shot(list, "payment_list");
    responder.clear();
    findRequired<QToolButton>(list, "SpeedButton7")->click();
    EXPECT_TRUE(responder.saw(u"反审过后,采购单据的已付金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s));
    EXPECT_DOUBLE_EQ(yje(u"sp_cgjhb"_s, u"CJ1"_s), 20);
    EXPECT_DOUBLE_EQ(yje(u"sp_cgjhb"_s, u"CT1"_s), 20);
    EXPECT_EQ(list->currentText(u"sfsh"_s), u"N"_s);
    delete list.data();
}

TEST_F(MoneyForms, AReceiptPicksADeliveryThroughThePicker) {
    ld::test::ScriptedResponder responder;
    QPointer<Tsp_skdgl_frm> list = new Tsp_skdgl_frm();
    list->show();
    withEntry(list, "SpeedButton2", [&](QDialog* entry) {
        findRequired<QLineEdit>(entry, "Edit3")->setText(u"K001"_s);
        QTimer::singleShot(0, [&] {
            auto* picker = entry->findChild<ld::money::SettledDocumentPicker*>();
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->grid()->rowCount(), 1);
            picker->SpeedButton55Click();
            picker->close();
        });
        findRequired<QToolButton>(entry, "SpeedButton8")->click();
        auto* lines = static_cast<ld::family::DocumentEntryForm*>(entry)->lines();
        ASSERT_EQ(lines->rowCount(), 1);
        lines->moveTo(0);
        lines->edit();
        lines->set(u"bckje"_s, 30.0);
        ASSERT_TRUE(lines->post());
        EXPECT_DOUBLE_EQ(lines->number(0, lines->fieldIndex(u"hsje"_s)), 50);
        findRequired<QToolButton>(entry, "SpeedButton2")->click();
        findRequired<QToolButton>(entry, "SpeedButton60")->click();
    });
    EXPECT_DOUBLE_EQ(yje(u"sp_xschb"_s, u"XC1"_s), 50);
    findRequired<QToolButton>(list, "SpeedButton8")->click();
    EXPECT_DOUBLE_EQ(yje(u"sp_xschb"_s, u"XC1"_s), 20);
    EXPECT_EQ(list->currentText(u"sfzf"_s), u"Y"_s);
    delete list.data();
}

}  // namespace

namespace {

TEST_F(MoneyForms, TheListSearchSelectsByItsCriteria) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, bz) VALUES "
              "('YF1', '2026-03-01 00:00:00', 'G001', '华南五金', '应付款', 10, 'Y', 'N', 'it''s'), "
              "('YF2', '2026-03-31 00:00:00', 'G002', '别家', '预付款', 20, 'N', 'N', ''), "
              "('YF3', '2026-04-01 00:00:00', 'G001', '华南五金', '应付款', 30, 'Y', 'Y', '')"_s);
    QPointer<Tsp_fkdgl_frm> list = new Tsp_fkdgl_frm();
    EXPECT_EQ(list->headerGrid()->rowCount(), 3);
    struct Case {
        const char* name;
        ld::family::reports::ReportSearch search;
        QStringList expected;
    };
    using S = ld::family::reports::ReportSearch;
    const std::vector<Case> cases{
        {"nothing", S{}, {u"YF3"_s, u"YF2"_s, u"YF1"_s}},
        {"partner", S{.texts = {{u"wldwbh"_s, u"G001"_s}}}, {u"YF3"_s, u"YF1"_s}},
        {"quote_in_remark", S{.texts = {{u"bz"_s, u"it's"_s}}}, {u"YF1"_s}},
        {"unaudited_unvoided", S{.texts = {{u"sfsh"_s, u"N"_s}, {u"sfzf"_s, u"N"_s}}}, {u"YF2"_s}},
        {"march_last_day_included", S{.dates = {{u"kdrq_from"_s, QDate(2026, 3, 1)}, {u"kdrq_to"_s, QDate(2026, 3, 31)}}},
         {u"YF2"_s, u"YF1"_s}},
        {"type", S{.texts = {{u"lx"_s, u"预付款"_s}}}, {u"YF2"_s}},
    };
    for (const Case& t : cases) {
        ASSERT_TRUE(list->showSearch(t.search)) << t.name;
        QStringList got;
        const auto* d = list->headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) got << d->text(r, d->fieldIndex(u"djbh"_s));
        EXPECT_EQ(got, t.expected) << t.name;
    }
    delete list.data();
}

}  // namespace

namespace {

TEST_F(MoneyForms, ThePickerTakesAllOrNothingAndFinishesADocument) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"UPDATE sp_cgjhb SET sfsh = 'N' WHERE djbh = 'CJ2'"_s);
    QPointer<Tsp_fkdgl_frm> list = new Tsp_fkdgl_frm();
    auto* entry = list->createEntry(u"add"_s);
    entry->show();
    findRequired<QLineEdit>(entry, "Edit3")->setText(u"G001"_s);
    {
        ld::money::SettledDocumentPicker picker(ld::money::paymentKind(), u"G001"_s, entry);
        EXPECT_EQ(picker.grid()->rowCount(), 2) << "open documents: CJ1 and CT1";
        picker.SpeedButton1Click();
        EXPECT_EQ(picker.grid()->rowCount(), 3);
        picker.SpeedButton2Click();
        EXPECT_TRUE(responder.saw(u"单据编号:CJ2还没有审核!"_s));
        EXPECT_EQ(entry->lines()->rowCount(), 0) << "the run's lines are taken back";
        picker.setTab(2);  // 采购退货: amounts as stored, the line negated
        ASSERT_EQ(picker.grid()->rowCount(), 1);
        EXPECT_DOUBLE_EQ(picker.grid()->dataSet()->getNumber(u"ze"_s), 100);
        picker.SpeedButton55Click();
        ASSERT_EQ(entry->lines()->rowCount(), 1);
        EXPECT_DOUBLE_EQ(entry->lines()->number(0, entry->lines()->fieldIndex(u"bckje"_s)), -80);
        picker.SpeedButton55Click();
        EXPECT_EQ(responder.lastText(), u"已经添加了这个采购单据:CT1,不能重复添加!"_s);
        picker.setTab(1);
        shot(&picker, "settled_picker");
        picker.SpeedButton12Click();
        EXPECT_EQ(conn().scalar(u"SELECT sfcw FROM sp_cgjhb WHERE djbh = 'CJ1'"_s).toString(), u"Y"_s);
        EXPECT_DOUBLE_EQ(yje(u"sp_cgjhb"_s, u"CJ1"_s), 20) << "settled without money";
        picker.SpeedButton55Click();
        EXPECT_EQ(responder.lastText(),
                  u"选中的单据编号为CJ1已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s);
    }
    entry->close();
    delete entry;
    delete list.data();
}

TEST_F(MoneyForms, SettingsAreStoredAndStartTheNextDocument) {
    ld::test::ScriptedResponder responder;
    {
        ld::family::DocumentSettingsForm form(ld::money::paymentKind().document);
        form.show();  // the form reads its lists and stored choices as it shows
        findRequired<QCheckBox>(&form, "CheckBox4")->setChecked(true);
        findRequired<QComboBox>(&form, "ComboBox75")->setCurrentText(u"付款"_s);
        form.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"没有这个付款类型,请从下拉框中选择!"_s);
        findRequired<QComboBox>(&form, "ComboBox75")->setCurrentText(u"预付款"_s);
        findRequired<QLineEdit>(&form, "Edit3")->setText(u"G001"_s);
        findRequired<QComboBox>(&form, "ComboBox67")->setCurrentText(u"现金"_s);
        findRequired<QRadioButton>(&form, "RadioButton10")->setChecked(true);
        shot(&form, "settings");
        form.SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    }
    QStringList rows;
    auto q = conn().exec(u"SELECT gjz, bt, sz FROM sp_kdszb WHERE gjz LIKE 'fkdgl_%' ORDER BY gjz"_s);
    while (q.next()) rows << q.text(u"gjz"_s) + u"|"_s + q.text(u"bt"_s) + u"|"_s + q.text(u"sz"_s);
    EXPECT_EQ(rows, (QStringList{u"fkdgl_bcwdjh|N|1"_s, u"fkdgl_lx|N|预付款"_s, u"fkdgl_lxr|Y|"_s,
                                 u"fkdgl_wldw|N|G001"_s, u"fkdgl_zffs|N|现金"_s}));
    QPointer<Tsp_fkdgl_frm> list = new Tsp_fkdgl_frm();
    auto* entry = list->createEntry(u"add"_s);
    entry->show();  // the form fills itself as it shows
    EXPECT_EQ(findRequired<QLineEdit>(entry, "Edit3")->text(), u"G001"_s);
    EXPECT_EQ(findRequired<QComboBox>(entry, "ComboBox75")->currentText(), u"预付款"_s);
    EXPECT_EQ(findRequired<QComboBox>(entry, "ComboBox67")->currentText(), u"现金"_s);
    EXPECT_TRUE(findRequired<QLineEdit>(entry, "Edit76")->isVisibleTo(entry));
    delete entry;
    delete list.data();
}

// The stored rows of a side (as any earlier settings form wrote them) show in
// their boxes, and saving without a change writes the same rows back. The
// goods documents' boxes (price source, cursor, tax rate, settlement method)
// have no meaning for money and stay hidden, writing nothing.
TEST_F(MoneyForms, StoredSettingsShowInTheirBoxesAndSaveBackUnchanged) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_ryb (rybh, ryxm, ryty) VALUES ('R1', '张三', 'N')"_s);
    c.execute(u"INSERT INTO sp_zhxxb (zhmc) VALUES ('基本户')"_s);
    struct Row {
        const char* item;
        const char* bt;
        const char* sz;
    };
    const std::vector<Row> stored{{"bcwdjh", "N", "2"}, {"jbr", "Y", "R1"},  {"lx", "Y", "其它收款"}, {"lxr", "Y", ""},
                                  {"wldw", "N", "K001"}, {"zffs", "N", "现金"}, {"zhmc", "Y", "基本户"}};
    for (const Row& r : stored)
        c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, '', ?, ?)"_s,
                  {u"skdgl_"_s + QString::fromLatin1(r.item), QString::fromLatin1(r.bt), QString::fromUtf8(r.sz)});
    const auto rows = [&] {
        QStringList out;
        auto q = c.exec(u"SELECT gjz, bt, sz FROM sp_kdszb WHERE gjz LIKE 'skdgl_%' ORDER BY gjz"_s);
        while (q.next()) out << q.text(u"gjz"_s) + u"|"_s + q.text(u"bt"_s) + u"|"_s + q.text(u"sz"_s);
        return out;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 7);
    ld::family::DocumentSettingsForm form(ld::money::receiptKind().document);
    form.show();
    EXPECT_EQ(form.objectName(), u"sp_skdglsz_frm"_s);
    struct Box {
        const char* name;
        bool ticked;
        const char* text;  // the default's box ("" for a tick alone)
        const char* box;
    };
    for (const Box& b : {Box{"CheckBox1", true, "R1", "Edit1"}, Box{"CheckBox3", false, "K001", "Edit3"},
                         Box{"CheckBox4", true, "", ""}, Box{"CheckBox67", false, "现金", "ComboBox67"},
                         Box{"CheckBox68", true, "基本户", "ComboBox68"}, Box{"CheckBox75", true, "其它收款", "ComboBox75"}}) {
        EXPECT_EQ(findRequired<QCheckBox>(&form, b.name)->isChecked(), b.ticked) << b.name;
        if (qstrlen(b.box) == 0) continue;
        QWidget* box = findRequired<QWidget>(&form, b.box);
        const QString text = qobject_cast<QLineEdit*>(box) ? static_cast<QLineEdit*>(box)->text()
                                                           : static_cast<QComboBox*>(box)->currentText();
        EXPECT_EQ(text, QString::fromUtf8(b.text)) << b.box;
    }
    EXPECT_EQ(findRequired<QLineEdit>(&form, "Edit2")->text(), u"张三"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, "Edit4")->text(), u"客户甲"_s);
    EXPECT_EQ(findRequired<QComboBox>(&form, "ComboBox75")->count(), 3) << "the three receipt types";
    EXPECT_TRUE(findRequired<QRadioButton>(&form, "RadioButton11")->isChecked()) << "print after saving";
    for (const char* hidden : {"RadioButton1", "RadioButton8", "Edit91", "ComboBox2", "CheckBox5", "CheckBox6", "Edit92"})
        EXPECT_FALSE(findRequired<QWidget>(&form, hidden)->isVisibleTo(&form)) << hidden;
    form.SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    EXPECT_EQ(rows(), before);
}

}  // namespace

namespace {

TEST_F(MoneyForms, LookModeWalksTheListAndModifyKeepsTheDocumentsOwnValues) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, djlx) VALUES "
              "('YF1', '2026-03-01 00:00:00', 'G001', '旧名称', '应付款', 10, 'Y', 'N', '手动生成'), "
              "('YF2', '2026-03-02 00:00:00', 'G001', '旧名称', '应付款', 20, 'N', 'N', '自动生成')"_s);
    QPointer<Tsp_fkdgl_frm> list = new Tsp_fkdgl_frm();
    ASSERT_EQ(list->currentNumber(), u"YF2"_s);
    auto* look = list->createEntry(u"look"_s);
    look->show();
    EXPECT_EQ(findRequired<QLineEdit>(look, "Edit4")->text(), u"旧名称"_s);
    EXPECT_EQ(findRequired<QLineEdit>(look, "Edit70")->text(), u"20"_s);
    EXPECT_FALSE(findRequired<QToolButton>(look, "SpeedButton57")->isEnabled());
    findRequired<QToolButton>(look, "SpeedButton58")->click();
    EXPECT_EQ(findRequired<QLineEdit>(look, "Edit6")->text(), u"YF1"_s);
    EXPECT_FALSE(findRequired<QToolButton>(look, "SpeedButton58")->isEnabled());
    EXPECT_TRUE(findRequired<QToolButton>(look, "SpeedButton57")->isEnabled());
    delete look;

    list->locate(u"YF1"_s);
    findRequired<QToolButton>(list, "SpeedButton3")->click();
    EXPECT_EQ(responder.lastText(), u"审核过的单据不能修改!"_s);
    findRequired<QToolButton>(list, "SpeedButton4")->click();
    EXPECT_EQ(responder.lastText(), u"审核过的单据不能删除!"_s);
    list->locate(u"YF2"_s);
    responder.answer(false);
    findRequired<QToolButton>(list, "SpeedButton3")->click();
    EXPECT_EQ(responder.lastText(), u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s);
    responder.answer(true);
    findRequired<QToolButton>(list, "SpeedButton4")->click();
    EXPECT_EQ(responder.lastText(), u"真的要删除这条数据吗?"_s);
    EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM sp_fkdb"_s).toInt(), 1);
    delete list.data();
}

}  // namespace

namespace {

TEST_F(MoneyForms, TheReportWindowsTotalTheirRows) {
    ld::test::ScriptedResponder responder;
    auto& c = conn();
    c.execute(u"INSERT INTO sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, djlx, bbmc) VALUES "
              "('YS1', '2026-03-01 00:00:00', 'K001', '客户甲', '应收款', 70, 'Y', 'N', '手动生成', ''), "
              "('YS2', '2026-03-02 00:00:00', 'K001', '客户甲', '预收款', 30, 'Y', 'N', '手动生成', '')"_s);
    c.execute(u"INSERT INTO sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) VALUES "
              "('YS1', 'XC1', '2026-03-01 00:00:00', 100, 20, 80, 70, 10)"_s);
    QPointer<Tsp_skdmx_frm> detail = new Tsp_skdmx_frm();
    ASSERT_TRUE(detail->runSearch({}));
    EXPECT_EQ(detail->grid()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(detail->grid()->footerValue(u"bckje"_s, 1), 100);
    EXPECT_EQ(detail->grid()->columnTitle(u"djdh"_s), u"销售单据"_s);
    EXPECT_FALSE(detail->grid()->isFieldShown(u"sumbckje"_s)) << "one currency: no base-currency columns";
    detail->resize(1200, 400);
    shot(detail, "receipt_detail");
    QPointer<Tsp_skdhz_frm> summary = new Tsp_skdhz_frm();
    ASSERT_TRUE(summary->runSearch({}));
    ASSERT_EQ(summary->grid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(summary->grid()->footerValue(u"sumwqsje"_s, 1), 100);
    delete detail.data();
    delete summary.data();
}

// With one currency every amount is in it: the searches offer no 交易币别
// (a currency left in a hidden box narrows nothing) and the summaries' amount
// titles lose their base-currency band, on screen and in the export; with
// several both come back.
TEST_F(MoneyForms, OneCurrencySearchesHaveNoCurrencyAndSummariesNoBaseCurrencyBand) {
    ld::test::ScriptedResponder responder;
    struct Case {
        const char* name;
        int currencies;
        bool currencyBox;
        const char* paid;
        const char* advance;
        const char* offset;
    };
    const Case cases[] = {
        {"one_currency", 0, false, "付款金额", "预付款金额", "已冲金额"},
        {"several_currencies", 1, true, "本位币|付款金额", "本位币|预付款金额", "本位币|已冲金额"},
    };
    const auto searchHasCurrency = [](const ld::family::reports::ReportKind& k) {
        ld::family::reports::ReportSearchDialog d(nullptr, k, [](const auto&) { return true; });
        return d.findChild<QComboBox*>(u"ComboBox93"_s) != nullptr;
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        gSpSz.bbmc = t.currencies;
        EXPECT_EQ(searchHasCurrency(ld::money::listSearch(ld::money::paymentKind())), t.currencyBox) << "payment list";
        EXPECT_EQ(searchHasCurrency(ld::money::listSearch(ld::money::receiptKind())), t.currencyBox) << "receipt list";
        EXPECT_EQ(searchHasCurrency(ld::money::summaryReport(ld::money::paymentKind())), t.currencyBox) << "summary";
        EXPECT_EQ(searchHasCurrency(ld::money::offsetListSearch(ld::money::prepaymentOffsetKind())), t.currencyBox)
            << "offset list";
        QPointer<Tsp_fkdhz_frm> summary = new Tsp_fkdhz_frm();
        EXPECT_EQ(summary->grid()->columnTitle(u"sumwqsje"_s), QString::fromUtf8(t.paid));
        QPointer<Tsp_yfcyfhz_frm> offsets = new Tsp_yfcyfhz_frm();
        EXPECT_EQ(offsets->grid()->columnTitle(u"sumwqsje"_s), QString::fromUtf8(t.advance));
        EXPECT_EQ(offsets->grid()->columnTitle(u"sumwqsycje"_s), QString::fromUtf8(t.offset));
        delete summary.data();
        delete offsets.data();
    }
    gSpSz.bbmc = 0;
}

}  // namespace
