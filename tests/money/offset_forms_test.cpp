#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "money/money_forms.h"
#include "money/money_formsupport.h"
#include "money/offset_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::grid::DataGrid;
using ld::family::DocumentEntryForm;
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
    void addLine(DocumentEntryForm* f, const QString& dh) {
        findRequired<QLineEdit>(f, u"Edit5"_s)->setText(dh);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    }
    void setAmount(DocumentEntryForm* f, int row, double bckje) {
        ld::dataset::DataSet* d = f->lines();
        d->moveTo(row);
        d->edit();
        d->set(u"bckje"_s, bckje);
        ASSERT_TRUE(d->post()) << d->lastError().toStdString();
    }
    void save(DocumentEntryForm* f) { QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton); }

    std::unique_ptr<ld::family::DocumentListForm> m_list;
};

TEST_F(OffsetForms, AnAdvanceIsOffsetChangedFinishedAndDeleted) {
    ld::test::ScriptedResponder responder;
    m_list = std::make_unique<Tsp_yfcyfgl_frm>();
    DataGrid* advances = findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s);
    ASSERT_EQ(advances->rowCount(), 1) << "only the unfinished advance";
    EXPECT_EQ(m_list->currentNumber(), u"YF1"_s);

    {
        std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"update"_s));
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
        std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"update"_s));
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

// The advances are drawn blue once finished; an audited advance still open
// keeps the grid's own colour (every listed advance is audited).
TEST_F(OffsetForms, FinishedAdvancesAreDrawnBlue) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, sfone) "
                   u"VALUES ('YF3', ?, 'G001', '华南五金', '预付款', 50, 'Y', 'N', 'Y')"_s,
                   {QDate(2026, 3, 3)});
    m_list = std::make_unique<Tsp_yfcyfgl_frm>();
    DataGrid* advances = findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s);
    ASSERT_EQ(advances->rowCount(), 1) << "the unfinished advance alone";
    m_list->SpeedButton1Click();
    ASSERT_EQ(advances->rowCount(), 2);
    const auto colourOf = [&](const QString& djbh) {
        return advances->rowColour(advances->dataSet()->locate({u"djbh"_s}, {djbh}));
    };
    EXPECT_FALSE(colourOf(u"YF1"_s).isValid());
    EXPECT_EQ(colourOf(u"YF3"_s), QColor(Qt::blue));
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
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
        std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"update"_s));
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
    std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"look"_s));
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
                if (auto* f = list->findChild<DocumentEntryForm*>()) {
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

// What tells the two offset lists apart on screen: the list, the advances'
// table and kind, and the titles that follow the side.
struct OffsetSide {
    const char* name;
    std::function<ld::family::DocumentListForm*()> open;
    const char* headerTable;
    const char* lineTable;
    const char* prefix;
    const char* advanceType;
    const char* dateTitle;   // kdrq
    const char* typeTitle;   // lx
    const char* totalTitle;  // ze
    const char* orderTitle;  // dddh
    // The lines' titles of dh, rq, ze, yje and wje.
    std::array<const char*, 5> lineTitles;
};

const OffsetSide kSides[] = {
    {"prepayments", [] { return new Tsp_yfcyfgl_frm; }, "sp_fkdb", "sp_fkdjl02b", "YF", "预付款", "付款日期",
     "付款类型", "预付款总额", "采购订单号", {"采购单据", "进货日期", "进货金额", "已付金额", "未付金额"}},
    {"advance_receipts", [] { return new Tsp_yscysgl_frm; }, "sp_skdb", "sp_skdjl02b", "YS", "预收款", "收款日期",
     "收款类型", "预收款总额", "销售订单号", {"销售单据", "出货日期", "出货金额", "已收金额", "未收金额"}}};

struct Shown {
    QString field;
    QString title;
    int width;
};

// The advances' columns in display order with their titles and widths.
std::vector<Shown> advanceColumnsOf(const OffsetSide& s) {
    const auto t = [](const char* x) { return QString::fromUtf8(x); };
    return {{u"djbh"_s, u"单据编号"_s, 88},     {u"kdrq"_s, t(s.dateTitle), 70},   {u"wldwbh"_s, u"往来单位编号"_s, 85},
            {u"wldwmc"_s, u"往来单位名称"_s, 120}, {u"lx"_s, t(s.typeTitle), 60},     {u"bbmc"_s, u"交易币别"_s, 80},
            {u"ze"_s, t(s.totalTitle), 70},      {u"ycje"_s, u"已冲金额"_s, 70},     {u"sfone"_s, u"已完成"_s, 40},
            {u"ckrxm"_s, u"冲款员"_s, 50},        {u"ckrq"_s, u"冲款日期"_s, 110},    {u"zffs"_s, u"支付方式"_s, 60},
            {u"zhmc"_s, u"帐户名称"_s, 60},       {u"ysdh"_s, u"原始单号"_s, 88},     {u"dz"_s, u"地址"_s, 120},
            {u"yb"_s, u"邮编"_s, 40},             {u"dh"_s, u"座机"_s, 100},          {u"shouji"_s, u"手机"_s, 100},
            {u"zk"_s, u"折扣"_s, 40},             {u"cz"_s, u"传真"_s, 100},          {u"lxr_xm"_s, u"联系人"_s, 60},
            {u"lxr_bm"_s, u"部门"_s, 60},         {u"lxr_lxdh"_s, u"座机"_s, 100},    {u"lxr_shouji"_s, u"手机"_s, 100},
            {u"sfsh"_s, u"审核"_s, 40},           {u"shrxm"_s, u"审核人"_s, 50},      {u"sfzf"_s, u"作废"_s, 40},
            {u"zfrxm"_s, u"作废人"_s, 50},        {u"jbrxm"_s, u"经办人"_s, 50},      {u"czyxm"_s, u"操作员"_s, 50},
            {u"czrq"_s, u"操作日期"_s, 110},      {u"shrq"_s, u"审核日期"_s, 110},    {u"zfrq"_s, u"作废日期"_s, 110},
            {u"dddh"_s, t(s.orderTitle), 88},    {u"djlx"_s, u"单据类型"_s, 60},     {u"yddh"_s, u"源单单号"_s, 88},
            {u"bz"_s, u"备注"_s, 150}};
}

std::vector<Shown> lineColumnsOf(const OffsetSide& s) {
    const auto t = [&](int i) { return QString::fromUtf8(s.lineTitles[size_t(i)]); };
    return {{u"dh"_s, t(0), 88},  {u"rq"_s, t(1), 70},  {u"ze"_s, t(2), 80},
            {u"yje"_s, t(3), 80}, {u"wje"_s, t(4), 80}, {u"bckje"_s, u"本次冲款金额"_s, 80},
            {u"hsje"_s, u"还剩金额"_s, 80}, {u"bz"_s, u"备注"_s, 150}};
}

// The text columns of the advance stored by the fixture, with their values.
const std::pair<const char*, const char*> kAdvanceTexts[] = {
    {"jbrbh", "R01"},        {"jbrxm", "李四"},      {"ysdh", "Y-7"},          {"wldwbh", "P01"},
    {"wldwmc", "华东机电"},  {"dz", "上海路8号"},    {"yb", "200000"},         {"dh", "021-1111"},
    {"shouji", "13900000002"}, {"cz", "021-2222"},   {"lxr_bh", "7"},          {"lxr_xm", "张三"},
    {"lxr_bm", "财务部"},    {"lxr_lxdh", "021-3333"}, {"lxr_shouji", "13700000003"}, {"zffs", "现金"},
    {"zhmc", "基本户"},      {"bbmc", "人民币"},     {"dddh", "DD9"},          {"djlx", "手动生成"},
    {"yddh", "YD3"},         {"bz", "首付"},         {"czybh", "C01"},         {"czyxm", "王五"},
    {"shrbh", "S01"},        {"shrxm", "赵六"},      {"zfrbh", "Z01"},         {"zfrxm", "钱七"},
    {"ckrbh", "K01"},        {"ckrxm", "孙八"}};

// Each offset list over two audited advances of its kind (one partly offset,
// one finished) and one of last year, with every column the list shows filled.
class OffsetSides : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<OffsetSide> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        const OffsetSide& s = GetParam();
        const QString p = QString::fromLatin1(s.prefix);
        const QString type = QString::fromUtf8(s.advanceType);
        QStringList columns{u"djbh"_s, u"kdrq"_s, u"lx"_s, u"ze"_s, u"ycje"_s, u"sfone"_s, u"sfsh"_s, u"sfzf"_s,
                            u"zk"_s, u"ckrq"_s, u"czrq"_s, u"shrq"_s, u"zfrq"_s};
        for (const auto& [column, value] : kAdvanceTexts) columns << QString::fromLatin1(column);
        const QString sql = u"INSERT INTO "_s + QString::fromLatin1(s.headerTable) + u" ("_s + columns.join(u", "_s) +
                            u") VALUES ("_s + QStringList(columns.size(), u"?"_s).join(u", "_s) + u")"_s;
        const QDate today = QDate::currentDate();
        const struct {
            QString djbh;
            QDate kdrq;
            double ze, ycje;
            const char* sfone;
        } advances[] = {{p + u"1"_s, today, 1000, 300, "N"},
                        {p + u"2"_s, today, 500, 0, "N"},
                        {p + u"3"_s, today, 200, 200, "Y"},
                        {p + u"4"_s, QDate(today.year() - 1, 6, 1), 100, 0, "N"}};
        for (const auto& a : advances) {
            QVariantList values{a.djbh, a.kdrq, type, a.ze, a.ycje, QString::fromLatin1(a.sfone), u"Y"_s, u"N"_s,
                                0.95, kStamp, kStamp, kStamp, kStamp};
            for (const auto& [column, value] : kAdvanceTexts) values << QString::fromUtf8(value);
            conn().execute(sql, values);
        }
        conn().execute(u"INSERT INTO "_s + QString::fromLatin1(s.lineTable) +
                           u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES (?, 'D1', ?, 400, 0, 400, 300, 100, '')"_s,
                       {p + u"1"_s, today});
        gSpSz.bbmc = 1;
    }
    void TearDown() override {
        m_list.reset();
        BusinessDbTest::TearDown();
    }
    void open() {
        m_list.reset(GetParam().open());
        m_list->show();
    }
    const QDateTime kStamp{QDate(2026, 3, 4), QTime(9, 30)};
    std::unique_ptr<ld::family::DocumentListForm> m_list;
};

void expectColumns(DataGrid* g, const std::vector<Shown>& want) {
    QStringList fields;
    for (const Shown& c : want) fields << c.field;
    EXPECT_EQ(g->visibleFields(), fields);
    for (const Shown& c : want) {
        EXPECT_EQ(g->columnTitle(c.field), c.title) << c.field.toStdString();
        // A designed width too narrow for the title, or for a date with its time, widens to show it whole.
        const ld::dataset::FieldDef& f = g->dataSet()->field(g->dataSet()->fieldIndex(c.field));
        const bool dateTime = f.type == ld::dataset::FieldType::Date && !f.dateOnly;
        EXPECT_EQ(g->fieldWidth(c.field), std::max(c.width, ld::grid::LeastColumnWidth(g, c.title, dateTime)))
            << c.field.toStdString();
    }
}

// The advances above with every column in its place, title and width, the
// codes behind the names carried but not shown, the totals of the amounts
// below; the offset lines of the current advance beneath.
TEST_P(OffsetSides, TheListShowsItsColumnsTitlesAndTotals) {
    ld::test::ScriptedResponder responder;
    open();
    DataGrid* advances = findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s);
    ASSERT_EQ(advances->rowCount(), 3) << "the unfinished advances, last year's too";
    expectColumns(advances, advanceColumnsOf(GetParam()));
    for (const char* hidden : {"jbrbh", "lxr_bh", "czybh", "shrbh", "zfrbh", "ckrbh"}) {
        EXPECT_GE(advances->columnOf(QString::fromLatin1(hidden)), 0) << hidden;
        EXPECT_FALSE(advances->isFieldShown(QString::fromLatin1(hidden))) << hidden;
    }
    ASSERT_TRUE(m_list->locate(QString::fromLatin1(GetParam().prefix) + u"1"_s));
    for (const auto& [column, value] : kAdvanceTexts)
        EXPECT_EQ(m_list->currentText(QString::fromLatin1(column)), QString::fromUtf8(value)) << column;
    EXPECT_DOUBLE_EQ(advances->footerValue(u"ze"_s, 1), 1600);
    EXPECT_DOUBLE_EQ(advances->footerValue(u"ycje"_s, 1), 300);

    DataGrid* lines = findRequired<DataGrid>(m_list.get(), u"DBGridEh2"_s);
    ASSERT_EQ(lines->rowCount(), 1);
    expectColumns(lines, lineColumnsOf(GetParam()));
    EXPECT_DOUBLE_EQ(lines->footerValue(u"bckje"_s, 1), 300);
    EXPECT_DOUBLE_EQ(lines->footerValue(u"hsje"_s, 1), 100);

    // With one currency the currency column goes, the rest keep their order.
    gSpSz.bbmc = 0;
    open();
    std::vector<Shown> oneCurrency = advanceColumnsOf(GetParam());
    std::erase_if(oneCurrency, [](const Shown& c) { return c.field == u"bbmc"_s; });
    expectColumns(findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s), oneCurrency);
}

// The search first opens on the whole current year with both ranges
// unticked, so 确定 without a change lists every advance of the kind.
TEST_P(OffsetSides, TheSearchOpensOnTheYearUnticked) {
    ld::test::ScriptedResponder responder;
    open();
    const int year = QDate::currentDate().year();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* find = QApplication::activeModalWidget();
        if (!find) return;
        seen = true;
        const struct {
            const char* box;
            QDate date;
        } boxes[] = {{"DateTimePicker1", {year, 1, 1}},
                     {"DateTimePicker2", {year, 12, 31}},
                     {"DateTimePicker5", {year, 1, 1}},
                     {"DateTimePicker6", {year, 12, 31}}};
        for (const auto& b : boxes) {
            const QString name = QString::fromLatin1(b.box);
            EXPECT_EQ(findRequired<QDateEdit>(find, name)->date(), b.date) << b.box;
            EXPECT_FALSE(findRequired<QCheckBox>(find, name + u"Tick"_s)->isChecked()) << b.box;
        }
        findRequired<QPushButton>(find, u"SpeedButton1"_s)->click();
        find->close();
    });
    m_list->SpeedButton5Click();
    ASSERT_TRUE(seen) << "the search dialog did not open";
    EXPECT_EQ(findRequired<DataGrid>(m_list.get(), u"DBGridEh1"_s)->rowCount(), 4) << responder.texts().join(u'|').toStdString();
}

// The entry form over an advance: every header box under its own caption,
// filled from the advance's columns; the lines' titles as the list's.
TEST_P(OffsetSides, TheEntryFormLabelsAndFillsTheAdvance) {
    ld::test::ScriptedResponder responder;
    open();
    const OffsetSide& s = GetParam();
    ASSERT_TRUE(m_list->locate(QString::fromLatin1(s.prefix) + u"1"_s));
    std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"update"_s));
    f->show();
    const auto u = [](const char* x) { return QString::fromUtf8(x); };
    const struct {
        const char* box;
        QString caption;
        QString text;
    } boxes[] = {{"Edit6", u"单据编号"_s, u(s.prefix) + u"1"_s},
                 {"Edit1", u"经办人编号"_s, u"R01"_s},
                 {"Edit2", u"经办人姓名"_s, u"李四"_s},
                 {"Edit69", u"原始单号"_s, u"Y-7"_s},
                 {"Edit3", u"往来单位编号"_s, u"P01"_s},
                 {"Edit4", u"往来单位名称"_s, u"华东机电"_s},
                 {"Edit50", u"地址"_s, u"上海路8号"_s},
                 {"Edit31", u"邮编"_s, u"200000"_s},
                 {"Edit51", u"座机"_s, u"021-1111"_s},
                 {"Edit32", u"手机"_s, u"13900000002"_s},
                 {"Edit52", u"传真"_s, u"021-2222"_s},
                 {"Edit35", u"折扣"_s, u"0.95"_s},
                 {"ComboBox51", u"联系人"_s, u"张三【7】"_s},
                 {"Edit56", u"部门"_s, u"财务部"_s},
                 {"Edit58", u"座机"_s, u"021-3333"_s},
                 {"Edit36", u"手机"_s, u"13700000003"_s},
                 {"Edit10", u"备注"_s, u"首付"_s},
                 {"ComboBox67", u"支付方式"_s, u"现金"_s},
                 {"ComboBox68", u"帐户名称"_s, u"基本户"_s},
                 {"ComboBox75", u(s.typeTitle), u(s.advanceType)},
                 {"ComboBox93", u"交易币别"_s, u"人民币"_s},
                 {"Edit70", u(s.totalTitle), u"1000"_s},
                 {"Edit76", u(s.orderTitle), u"DD9"_s}};
    for (const auto& b : boxes) {
        QWidget* box = findRequired<QWidget>(f.get(), QString::fromLatin1(b.box));
        QStringList captions;
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->buddy() == box) captions << l->text();
        EXPECT_EQ(captions, QStringList{b.caption}) << b.box;
        const QString text = qobject_cast<QComboBox*>(box) ? static_cast<QComboBox*>(box)->currentText()
                                                            : findRequired<QLineEdit>(f.get(), QString::fromLatin1(b.box))->text();
        EXPECT_EQ(text, b.text) << b.box;
    }
    QStringList dateCaptions;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->buddy() == findRequired<QDateEdit>(f.get(), u"DateTimePicker1"_s)) dateCaptions << l->text();
    EXPECT_EQ(dateCaptions, QStringList{u(s.dateTitle)});
    DataGrid* lines = findRequired<DataGrid>(f.get(), u"DBGridEh1"_s);
    for (const Shown& c : lineColumnsOf(s)) EXPECT_EQ(lines->columnTitle(c.field), c.title) << c.field.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OffsetSides, ::testing::ValuesIn(kSides),
                         [](const auto& i) { return std::string(i.param.name); });

// 打印 of the modal entry form, once the offsets are saved, brings the
// preview up in front of the form as the active window, a window of the form.
TEST_F(OffsetForms, ThePrintOfTheModalEntryFormComesUpInFront) {
    ld::test::ScriptedResponder responder;
    m_list = std::make_unique<Tsp_yfcyfgl_frm>();
    m_list->show();
    ASSERT_TRUE(m_list->locate(u"YF1"_s));
    std::unique_ptr<DocumentEntryForm> f(m_list->createEntry(u"update"_s));
    bool modal = false;
    bool previewActive = false;
    QWidget* previewParent = nullptr;
    QString activeAfterPrint;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == f.get();
        addLine(f.get(), u"CJ1"_s);
        save(f.get());
        QTest::mouseClick(findRequired<QToolButton>(f.get(), u"SpeedButton9"_s), Qt::LeftButton);
        QPointer<ld::report::ReportPreview> preview = m_list->lastPreview();
        if (preview) {
            previewActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }, 2000);
            previewParent = preview->parentWidget();
        }
        if (QWidget* w = QApplication::activeWindow()) activeAfterPrint = w->metaObject()->className();
        delete preview.data();
        f->close();
    });
    f->exec();
    EXPECT_TRUE(modal);
    EXPECT_DOUBLE_EQ(paid("CJ1"), 600) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(previewActive) << "the active window is " << activeAfterPrint.toStdString();
    EXPECT_EQ(previewParent, f.get());
}

}  // namespace
