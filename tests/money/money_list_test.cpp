// The payment and receipt lists and entry forms as the operator meets them:
// the lists' columns, title and row colours, the entry grid's columns, a contact
// left over from another partner, the lines of a document that cannot be
// read before an audit, and the offset settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/titlebar.h"
#include "money/money_forms.h"
#include "money/money_kind.h"
#include "money/offset_forms.h"
#include "money/offset_ops.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

struct Side {
    const char* name;
    const ld::money::MoneyKind& (*kind)();
    const char* verb;        // 付款, 收款
    const char* orderTitle;  // the order number's column
    const char* table;
    const char* lineTable;
    const char* settled;  // what the lines change, as the questions name it
};

const Side kSides[] = {
    {"payments", &ld::money::paymentKind, "付款", "采购订单号", "sp_fkdb", "sp_fkdjlb", "采购单据的已付金额"},
    {"receipts", &ld::money::receiptKind, "收款", "销售订单号", "sp_skdb", "sp_skdjlb", "销售单据的已收金额"}};

class MoneyList : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        m_currencies = ::gSpSz.bbmc;
        ::gSpSz.bbmc = 1;  // several currencies: every column of the list shows
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P01', '华南五金', 'N'), "
                       u"('P02', '华东机电', 'N')"_s);
        conn().execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm) VALUES ('P01', '张三', '财务部')"_s);
    }
    void TearDown() override {
        ::gSpSz.bbmc = m_currencies;
        BusinessDbTest::TearDown();
    }
    const ld::money::MoneyKind& kind() const { return GetParam().kind(); }
    // A document of the side in a state, the newest last.
    void store(const QString& djbh, const char* sfsh, const char* sfzf) {
        conn().execute(u"INSERT INTO "_s + QString::fromLatin1(GetParam().table) +
                           u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, djlx) "
                           u"VALUES (?, ?, 'P01', '华南五金', ?, 10, ?, ?, '手动生成')"_s,
                       {djbh, QDate(2026, 3, 1), kind().types[1], QString::fromLatin1(sfsh), QString::fromLatin1(sfzf)});
    }
    int m_currencies = 0;
};

// Every column in the designed order with its title and width, widened
// only where the title or a date with its time would not show whole; the
// codes behind the names are carried but not shown.
TEST_P(MoneyList, ShowsItsThirtyThreeColumns) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
    const QString verb = QString::fromUtf8(GetParam().verb);
    const std::vector<std::tuple<QString, QString, int>> want{
        {u"djbh"_s, u"单据编号"_s, 88},     {u"kdrq"_s, verb + u"日期"_s, 70},  {u"wldwbh"_s, u"往来单位编号"_s, 85},
        {u"wldwmc"_s, u"往来单位名称"_s, 120}, {u"lx"_s, verb + u"类型"_s, 60},  {u"ze"_s, u"总额"_s, 70},
        {u"bbmc"_s, u"交易币别"_s, 60},     {u"zffs"_s, u"支付方式"_s, 60},     {u"zhmc"_s, u"帐户名称"_s, 60},
        {u"ysdh"_s, u"原始单号"_s, 88},     {u"dz"_s, u"地址"_s, 120},         {u"yb"_s, u"邮编"_s, 40},
        {u"dh"_s, u"座机"_s, 100},          {u"shouji"_s, u"手机"_s, 100},      {u"zk"_s, u"折扣"_s, 40},
        {u"cz"_s, u"传真"_s, 100},          {u"lxr_xm"_s, u"联系人"_s, 60},     {u"lxr_bm"_s, u"部门"_s, 60},
        {u"lxr_lxdh"_s, u"座机"_s, 100},    {u"lxr_shouji"_s, u"手机"_s, 100},  {u"sfsh"_s, u"审核"_s, 40},
        {u"shrxm"_s, u"审核人"_s, 50},      {u"sfzf"_s, u"作废"_s, 40},         {u"zfrxm"_s, u"作废人"_s, 50},
        {u"jbrxm"_s, u"经办人"_s, 50},      {u"czyxm"_s, u"操作员"_s, 50},      {u"czrq"_s, u"操作日期"_s, 110},
        {u"shrq"_s, u"审核日期"_s, 110},    {u"zfrq"_s, u"作废日期"_s, 110},
        {u"dddh"_s, QString::fromUtf8(GetParam().orderTitle), 88},
        {u"djlx"_s, u"单据类型"_s, 60},     {u"yddh"_s, u"源单单号"_s, 88},     {u"bz"_s, u"备注"_s, 150}};
    ASSERT_EQ(want.size(), 33u);
    ld::grid::DataGrid* g = list.headerGrid();
    QStringList fields;
    for (const auto& [field, title, width] : want) fields << field;
    EXPECT_EQ(g->visibleFields(), fields);
    const QStringList dateTimes{u"czrq"_s, u"shrq"_s, u"zfrq"_s};
    for (const auto& [field, title, width] : want) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(g->columnTitle(field), title);
        EXPECT_EQ(g->fieldWidth(field), std::max(width, ld::grid::LeastColumnWidth(g, title, dateTimes.contains(field))));
    }
    for (const char* hidden : {"jbrbh", "lxr_bh", "czybh", "shrbh", "zfrbh"}) {
        EXPECT_GE(g->columnOf(QString::fromLatin1(hidden)), 0) << hidden;
        EXPECT_FALSE(g->isFieldShown(QString::fromLatin1(hidden))) << hidden;
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
}

// Audited documents are drawn blue, void ones red (a void document is
// audited too), the others in the grid's own colour.
TEST_P(MoneyList, DrawsAuditedRowsBlueAndVoidRowsRed) {
    ld::test::ScriptedResponder responder;
    store(u"D1"_s, "N", "N");
    store(u"D2"_s, "Y", "N");
    store(u"D3"_s, "Y", "Y");
    ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
    ld::grid::DataGrid* g = list.headerGrid();
    ASSERT_EQ(g->rowCount(), 3);
    const ld::dataset::DataSet* d = g->dataSet();
    QHash<QString, QColor> colours;
    for (int row = 0; row < 3; ++row) colours.insert(d->text(row, d->fieldIndex(u"djbh"_s)), g->rowColour(row));
    EXPECT_FALSE(colours.value(u"D1"_s).isValid());
    EXPECT_EQ(colours.value(u"D2"_s), QColor(Qt::blue));
    EXPECT_EQ(colours.value(u"D3"_s), QColor(Qt::red));
}

// Both grids of the list draw their titles blue on sky blue, as the other
// lists of documents do: the colours set, and a title cell as painted.
TEST_P(MoneyList, DrawsItsTitlesBlueOnSkyBlue) {
    ld::test::ScriptedResponder responder;
    store(u"D1"_s, "Y", "N");
    ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
    list.resize(1000, 600);
    list.show();
    QApplication::processEvents();
    const QColor skyBlue(166, 202, 240);
    for (ld::grid::DataGrid* g : {list.headerGrid(), list.lineGrid()}) {
        SCOPED_TRACE(g->objectName().toStdString());
        QHeaderView* titles = g->horizontalHeader();
        EXPECT_EQ(titles->palette().color(QPalette::ButtonText), QColor(Qt::blue));
        EXPECT_EQ(titles->palette().color(QPalette::Button), skyBlue);
        EXPECT_EQ(g->verticalHeader()->palette().color(QPalette::Button), skyBlue);
        // Beside the text of the third title (the first two are frozen), its
        // cell as painted: sky blue, not the grey of a plain title.
        const int column = g->columnOf(g->visibleFields().at(2));
        const QImage shot = titles->grab().toImage();
        const QColor cell = shot.pixelColor(titles->sectionViewportPosition(column) + 4, titles->height() / 2);
        EXPECT_GT(cell.blue() - cell.red(), 40) << cell.name().toStdString();
        EXPECT_GT(cell.blue(), 200) << cell.name().toStdString();
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
}

// The entry form's write-off lines put the remark the operator types
// before the amount left, which the list shows after it.
TEST_P(MoneyList, TheEntryGridPutsTheRemarkBeforeTheAmountLeft) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
    std::unique_ptr<ld::family::DocumentEntryForm> entry(list.createEntry(u"add"_s));
    entry->show();
    QApplication::processEvents();
    EXPECT_EQ(findRequired<ld::grid::DataGrid>(entry.get(), u"DBGridEh1"_s)->visibleFields(),
              (QStringList{u"dh"_s, u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"bz"_s, u"hsje"_s}));
    EXPECT_EQ(list.lineGrid()->visibleFields(),
              (QStringList{u"dh"_s, u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s}));
}

// A partner code typed over and saved at once, the box never left: the
// contact chosen from the former partner's list is refused, nothing saved.
TEST_P(MoneyList, AContactOfTheFormerPartnerIsRefusedAtSaving) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
    std::unique_ptr<ld::family::DocumentEntryForm> entry(list.createEntry(u"add"_s));
    entry->show();
    QApplication::processEvents();
    auto* code = findRequired<QLineEdit>(entry.get(), u"Edit3"_s);
    code->setText(u"P01"_s);
    Q_EMIT code->editingFinished();
    auto* contact = findRequired<QComboBox>(entry.get(), u"ComboBox51"_s);
    ASSERT_EQ(contact->count(), 1);
    contact->setCurrentIndex(0);
    ASSERT_TRUE(contact->currentText().startsWith(u"张三【"_s));
    code->setText(u"P02"_s);
    findRequired<QLineEdit>(entry.get(), u"Edit70"_s)->setText(u"10"_s);
    findRequired<QToolButton>(entry.get(), u"SpeedButton2"_s)->click();
    EXPECT_EQ(responder.texts(), QStringList{u"没有这个联系人,请从下拉框中选择!"_s});
    EXPECT_TRUE(contact->currentText().startsWith(u"张三【"_s)) << "the form keeps what was chosen";
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(GetParam().table)).toInt(), 0);
}

// Audit, un-audit and void read the document's lines first: when they
// cannot be read, the operation ends with its own message and asks nothing.
TEST_P(MoneyList, AuditUnauditAndVoidStopWhenTheLinesCannotBeRead) {
    const struct {
        const char* button;
        const char* sfsh;
    } steps[] = {{"SpeedButton60", "N"}, {"SpeedButton7", "Y"}, {"SpeedButton8", "Y"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        conn().execute(u"DELETE FROM "_s + QString::fromLatin1(GetParam().table));
        store(u"D1"_s, step.sfsh, "N");
        store(u"D2"_s, step.sfsh, "N");
        ld::test::ScriptedResponder responder;
        ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
        ASSERT_TRUE(list.locate(u"D2"_s));
        conn().failStatement(1);  // the next statement: the lines of the document the list moves to
        list.headerGrid()->selectRow(list.headerGrid()->dataSet()->locate({u"djbh"_s}, {u"D1"_s}));
        conn().failStatement(1);
        responder.clear();
        findRequired<QToolButton>(&list, QString::fromLatin1(step.button))->click();
        conn().failStatement(0);
        EXPECT_EQ(responder.texts(), QStringList{u"查询明细信息时出现错误!"_s});
        EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM "_s + QString::fromLatin1(GetParam().table) + u" WHERE djbh = 'D1'"_s)
                      .toString(),
                  QString::fromLatin1(step.sfsh));
    }
}

// The question before audit, un-audit and void names what happens to the
// settled documents' paid amount only when the document has lines; answered
// No, nothing else is shown and the document stays as it was.
TEST_P(MoneyList, TheQuestionsNameTheSettledDocumentsOnlyWithLines) {
    const QString settled = QString::fromUtf8(GetParam().settled);
    const struct {
        const char* button;
        const char* sfsh;
        bool lines;
        QString question;
    } steps[] = {
        {"SpeedButton60", "N", false, u"审核过后,单据将不能修改与删除,真的要审核吗?"_s},
        {"SpeedButton60", "N", true, u"审核过后,"_s + settled + u"将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s},
        {"SpeedButton7", "Y", false, u"反审过后,单据将可以修改与删除,真的要反审吗?"_s},
        {"SpeedButton7", "Y", true, u"反审过后,"_s + settled + u"将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s},
        {"SpeedButton8", "Y", false, u"作废过后,单据将不能反审与删除,真的要作废吗?"_s},
        {"SpeedButton8", "Y", true, u"作废过后,"_s + settled + u"将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s}};
    const QString lineTable = QString::fromLatin1(GetParam().lineTable);
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + (step.lines ? " with lines" : " without lines"));
        conn().execute(u"DELETE FROM "_s + QString::fromLatin1(GetParam().table));
        conn().execute(u"DELETE FROM "_s + lineTable);
        store(u"D1"_s, step.sfsh, "N");
        if (step.lines)
            conn().execute(u"INSERT INTO "_s + lineTable + u" (djbh, dh, ze, yje, wje, bckje, hsje) "
                                                           u"VALUES ('D1', 'X1', 10, 0, 10, 4, 6)"_s);
        ld::test::ScriptedResponder responder;
        ld::family::DocumentListForm list(ld::money::moneyListForms(kind()));
        ASSERT_TRUE(list.locate(u"D1"_s));
        responder.clear();
        responder.answer(false);
        findRequired<QToolButton>(&list, QString::fromLatin1(step.button))->click();
        ASSERT_EQ(responder.messages().size(), 1u) << responder.texts().join(u'|').toStdString();
        EXPECT_EQ(responder.messages().front().kind, u"question"_s);
        EXPECT_EQ(responder.messages().front().text, step.question);
        EXPECT_EQ(conn().scalar(u"SELECT sfsh || sfzf FROM "_s + QString::fromLatin1(GetParam().table) +
                                u" WHERE djbh = 'D1'"_s)
                      .toString(),
                  QString::fromLatin1(step.sfsh) + u"N"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, MoneyList, ::testing::ValuesIn(kSides),
                         [](const auto& i) { return std::string(i.param.name); });

// The offset lists' settings dialog: its title shows whole, and it has its help.
struct OffsetSide {
    const char* name;
    QWidget* (*list)();
};

class OffsetSettings : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<OffsetSide> {};

TEST_P(OffsetSettings, ShowItsTitleWholeAndItsHelp) {
    ld::test::ScriptedResponder responder;
    std::unique_ptr<QWidget> list(GetParam().list());
    auto* offsets = dynamic_cast<ld::family::DocumentListForm*>(list.get());
    ASSERT_TRUE(offsets);
    // The list's 设置 makes the offset's settings dialog.
    std::unique_ptr<QDialog> made(offsets->createSettingsForm());
    auto* dialog = qobject_cast<ld::money::OffsetSettingsForm*>(made.get());
    ASSERT_TRUE(dialog);
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), u"设置"_s);
    EXPECT_GE(dialog->width(), ld::ui::wholeTitleWidth(dialog->windowTitle()));
    QStringList buttons;
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton_help"})
        buttons << findRequired<QToolButton>(dialog, QString::fromLatin1(name))->text();
    EXPECT_EQ(buttons, (QStringList{u"确定&Y"_s, u"退出&Q"_s, u"帮助&K"_s}));
}

INSTANTIATE_TEST_SUITE_P(Lists, OffsetSettings,
                         ::testing::Values(OffsetSide{"prepayments", []() -> QWidget* { return new Tsp_yfcyfgl_frm; }},
                                           OffsetSide{"advance_receipts", []() -> QWidget* { return new Tsp_yscysgl_frm; }}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
