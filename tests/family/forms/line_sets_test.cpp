// A kind of three line sets, each with its own columns and footers, in the
// generic list: one lower grid per set with the set's titles, footers and
// stored layout, a grid-column item and an export per set, and a print that
// describes every set with its own totals.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "database/schema.h"
#include "family/documentforms.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/layout.h"
#include "kit/report/layout.h"
#include "kit/report/reportpreview.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/exported_rows.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
namespace fam = ld::family;

namespace {

using fam::ColumnFormat;

// Materials put in, products made and scrap taken back: the products list
// their own titles, the scrap weighs its lines and sums the weight beside
// the quantity; the materials show the kind's columns.
const fam::DocumentKind& threeSetKind() {
    static const fam::DocumentKind kind = [] {
        fam::LineRules scrap = fam::goodsLineRules();
        scrap.numbers.push_back({.column = u"zl"_s, .format = ColumnFormat::Quantity});
        scrap.quantitySums = {u"sl"_s, u"zl"_s};
        const QStringList goods{u"spbh"_s, u"spmc"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s};
        return fam::DocumentKind{
            .identity = {.code = u"sdjg"_s,
                         .noun = u"三段加工"_s,
                         .documentNoun = u"三段加工单"_s,
                         .prefix = u"SD"_s,
                         .sequenceName = u"三段加工"_s},
            .tables = {.headerTable = u"t_sdjgb"_s,
                       .lineTable = u"t_sdjgjlb"_s,
                       .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"bz"_s},
                       .lineColumns = goods,
                       .moreLineSets = {{.table = u"t_sdjgjl02b"_s,
                                         .columns = goods,
                                         .entryColumns = {{u"spbh"_s, u"成品编号"_s, 80},
                                                          {u"spmc"_s, u"成品名称"_s, 150},
                                                          {u"sl"_s, u"产量"_s, 70, ColumnFormat::Quantity},
                                                          {u"spdwmc"_s, u"单位"_s, 60}},
                                         .listColumns = {{u"spbh"_s, u"成品编号"_s, 70},
                                                         {u"spmc"_s, u"成品名称"_s, 140},
                                                         {u"sl"_s, u"产量"_s, 70, ColumnFormat::Quantity},
                                                         {u"je"_s, u"产值"_s, 80, ColumnFormat::Amount}}},
                                        {.table = u"t_sdjgjl03b"_s,
                                         .columns = goods + QStringList{u"zl"_s},
                                         .rules = scrap,
                                         .listColumns = {{u"spbh"_s, u"废料编号"_s, 70},
                                                         {u"sl"_s, u"件数"_s, 60, ColumnFormat::Quantity},
                                                         {u"zl"_s, u"重量"_s, 60, ColumnFormat::Quantity},
                                                         {u"je"_s, u"回收金额"_s, 80,
                                                          ColumnFormat::Amount}}}}},
            .header = {.hasWarehouse = false, .hasPartner = false},
            .stock = {.hasProcedures = false, .stockSign = 0},
            .list = {.listForm = u"t_sdjggl_frm"_s,
                     .listCaption = u"三段加工管理"_s,
                     .action = u"test_sdjg"_s,
                     .settingsPrefix = u"sdjggl_"_s,
                     .rightsStem = u"99z8f1"_s,
                     .helpChapter = u"测试\\三段加工\\"_s},
            .forms = {.entryForm = u"t_sdjggladd_frm"_s,
                      .settingsForm = u"t_sdjgglsz_frm"_s,
                      .findForm = u"t_sdjgglfind_frm"_s,
                      .copyPickerForm = u"t_sdjgglselect_frm"_s,
                      .copySection = u"sdjggl"_s,
                      .dateLabel = u"加工日期"_s,
                      .warehouseLabel = {},
                      .partnerRole = {},
                      .defaultPriceSource = u"6"_s,
                      .lineColumns = {{u"spbh"_s, u"商品编号"_s, 60},
                                      {u"spmc"_s, u"商品名称"_s, 150},
                                      {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                      {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                      {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount}},
                      .entryColumns = {{u"spbh"_s, u"商品编号"_s, 80},
                                       {u"spmc"_s, u"商品名称"_s, 150},
                                       {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                       {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                       {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount},
                                       {u"spdwmc"_s, u"单位"_s, 60}},
                      .lineCaptions = {u"投入材料"_s, u"产出成品"_s, u"回收废料"_s}},
        };
    }();
    return kind;
}

std::vector<ld::database::Table> threeSetTables() {
    using namespace ld::database;
    const auto lines = [](const char* name, bool weighed) {
        Table t{.name = QString::fromLatin1(name),
                .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spdwmc"), num("sl"), num("dj"),
                            num("je")}};
        if (weighed) t.columns.push_back(num("zl"));
        return t;
    };
    return {{.name = u"t_sdjgb"_s,
             .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm"), text("bz"),
                         num("ze"), text("czybh"), text("czyxm"), flag("sfsh"), text("shrbh"), text("shrxm"),
                         date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"), date("zfrq")},
             .uniqueKeys = {{u"djbh"_s}}},
            lines("t_sdjgjlb", false), lines("t_sdjgjl02b", false), lines("t_sdjgjl03b", true)};
}

// One line as the test stores it.
struct Line {
    const char* spbh;
    const char* spmc;
    double sl;
    double dj;
    double zl = 0;
    double je() const { return sl * dj; }
};

// What one set shows, stores and prints: its lower grid, its stored layout,
// its grid-column and export items, the titles of its shown columns in
// order, its lines and the fields its footers sum.
struct SetCase {
    const char* grid;
    const char* layoutKey;
    const char* columnsItem;
    const char* columnsTitle;
    const char* plainExport;
    const char* picturedExport;
    const char* exportText;
    const char* caption;
    const char* table;
    QStringList titles;
    std::vector<Line> lines;
    QStringList quantitySums;
    QStringList amountSums;
};

const std::vector<SetCase>& setCases() {
    static const std::vector<SetCase> cases{
        {"DBGridEh2", "t_sdjggl_frmmx", "N9", "投入材料网格", "N63", "N64", "三段加工投入材料信息", "投入材料",
         "t_sdjgjlb", {u"商品编号"_s, u"商品名称"_s, u"数量"_s, u"单价"_s, u"金额"_s},
         {{"M1", "钢板", 2, 30}, {"M2", "焊条", 0.5, 8}}, {u"sl"_s}, {u"je"_s}},
        {"DBGridEh3", "t_sdjggl_frmmx02", "N1", "产出成品网格", "N631", "N641", "三段加工产出成品信息", "产出成品",
         "t_sdjgjl02b", {u"成品编号"_s, u"成品名称"_s, u"产量"_s, u"产值"_s}, {{"P1", "支架", 4, 25}}, {u"sl"_s},
         {u"je"_s}},
        {"DBGridEh4", "t_sdjggl_frmmx03", "N12", "回收废料网格", "N632", "N642", "三段加工回收废料信息", "回收废料",
         "t_sdjgjl03b", {u"废料编号"_s, u"件数"_s, u"重量"_s, u"回收金额"_s},
         {{"S1", "边角料", 3, 1.5, 7.25}, {"S2", "焊渣", 1, 0.5, 0.5}}, {u"sl"_s, u"zl"_s}, {u"je"_s}},
    };
    return cases;
}

double sumOf(const std::vector<Line>& lines, const QString& field) {
    double total = 0;
    for (const Line& l : lines) total += field == u"sl"_s ? l.sl : field == u"zl"_s ? l.zl : l.je();
    return total;
}

class LineSetsList : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::createTables(conn(), threeSetTables());
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = Tsp_sz{};
        gSpSz.slgs = u"0.00"_s;
        gSpSz.jegs = u"0.00"_s;
        conn().execute(u"INSERT INTO t_sdjgb (djbh, kdrq, sfsh, sfzf, ze) VALUES (?, ?, 'N', 'N', 68)"_s,
                       {djbh, QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
        for (const SetCase& s : setCases())
            for (const Line& l : s.lines)
                conn().execute(u"INSERT INTO "_s + QString::fromLatin1(s.table) +
                                   u" (djbh, spbh, spmc, spdwmc, sl, dj, je"_s +
                                   (s.quantitySums.contains(u"zl"_s) ? u", zl) VALUES (?, ?, ?, '件', ?, ?, ?, ?)"_s
                                                                     : u") VALUES (?, ?, ?, '件', ?, ?, ?)"_s),
                               s.quantitySums.contains(u"zl"_s)
                                   ? QVariantList{djbh, QString::fromLatin1(l.spbh), QString::fromUtf8(l.spmc), l.sl,
                                                  l.dj, l.je(), l.zl}
                                   : QVariantList{djbh, QString::fromLatin1(l.spbh), QString::fromUtf8(l.spmc), l.sl,
                                                  l.dj, l.je()});
        // Each set's grid takes the layout stored under its own key: its
        // goods code as wide as 61, 62, 63.
        int width = 61;
        for (const SetCase& s : setCases())
            ld::grid::saveGridLayout(conn(), QString::fromLatin1(s.layoutKey), u"三段加工管理"_s,
                                     u";spbh/000"_s + QString::number(width++) + u"1"_s);
    }
    void TearDown() override {
        gSpSz = Tsp_sz{};
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    const QString djbh = u"SD2603020001"_s;
};

QString actionText(QWidget* w, const char* name) {
    return findRequired<QAction>(w, QString::fromLatin1(name))->text();
}

TEST_F(LineSetsList, EachSetHasItsGridTitlesFootersLayoutAndColumnsItem) {
    ld::test::ScriptedResponder responder;
    fam::DocumentListForm list(threeSetKind(), nullptr);
    ASSERT_TRUE(list.locate(djbh)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(actionText(&list, "N7"), u"上面网格"_s);
    int width = 61;
    for (size_t set = 0; set < setCases().size(); ++set) {
        const SetCase& s = setCases()[set];
        SCOPED_TRACE(s.grid);
        auto* g = findRequired<ld::grid::DataGrid>(&list, QString::fromLatin1(s.grid));
        EXPECT_EQ(list.linesOf(set), g);
        QStringList titles;
        for (const QString& f : g->visibleFields()) titles << g->columnTitle(f);
        EXPECT_EQ(titles, s.titles);
        EXPECT_EQ(g->fieldWidth(u"spbh"_s), width++) << "the layout stored under " << s.layoutKey;
        ASSERT_EQ(g->rowCount(), int(s.lines.size()));
        EXPECT_EQ(g->footerText(u"spbh"_s, 0), u"记录数"_s);
        EXPECT_EQ(g->footerText(u"spbh"_s, 1), QString::number(s.lines.size()));
        for (const QString& f : s.quantitySums + s.amountSums)
            EXPECT_EQ(g->footerText(f, 1), QString::number(sumOf(s.lines, f), 'f', 2)) << f.toStdString();
        // A shown number the set's rules do not sum has no total.
        for (const QString& f : {u"sl"_s, u"zl"_s, u"dj"_s, u"je"_s}) {
            if (g->isFieldShown(f) && !(s.quantitySums + s.amountSums).contains(f)) {
                EXPECT_EQ(g->footerText(f, 1), QString()) << f.toStdString();
            }
        }
        EXPECT_EQ(actionText(&list, s.columnsItem), QString::fromUtf8(s.columnsTitle));
    }
    EXPECT_EQ(list.linesOf(setCases().size()), nullptr);
}

TEST_F(LineSetsList, EachSetExportsItsOwnLinesUnderItsTitles) {
    ld::test::ScriptedResponder responder;
    fam::DocumentListForm list(threeSetKind(), nullptr);
    ASSERT_TRUE(list.locate(djbh));
    for (const SetCase& s : setCases()) {
        SCOPED_TRACE(s.plainExport);
        EXPECT_EQ(actionText(&list, s.plainExport), QString::fromUtf8(s.exportText) + u"(无默认图)"_s);
        EXPECT_EQ(actionText(&list, s.picturedExport), QString::fromUtf8(s.exportText) + u"(有默认图)"_s);
        const ld::test::ExportedRows out =
            ld::test::exportAsCsv(findRequired<QAction>(&list, QString::fromLatin1(s.plainExport)));
        EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
        EXPECT_EQ(out.proposed, ld::test::proposedName(QString::fromUtf8(s.exportText) + u"(无默认图)"_s));
        ASSERT_EQ(out.rows.size(), s.lines.size());
        for (size_t r = 0; r < s.lines.size(); ++r) {
            const Line& l = s.lines[r];
            const auto& row = out.rows[r];
            EXPECT_EQ(row.value(s.titles.value(0)), QString::fromLatin1(l.spbh));
            // The set's own title of each number column carries that column's value.
            const QHash<QString, double> numbers{{u"数量"_s, l.sl}, {u"产量"_s, l.sl},  {u"件数"_s, l.sl},
                                                 {u"单价"_s, l.dj}, {u"金额"_s, l.je()}, {u"产值"_s, l.je()},
                                                 {u"回收金额"_s, l.je()}, {u"重量"_s, l.zl}};
            int checked = 0;
            for (const QString& title : s.titles) {
                if (!numbers.contains(title)) continue;
                EXPECT_DOUBLE_EQ(row.value(title).toDouble(), numbers.value(title)) << title.toStdString();
                ++checked;
            }
            EXPECT_GE(checked, 2);
        }
    }
}

// The built-in template: every set under its caption with its rows, then a
// totals row per set, each total in its own object, numbered on from
// "YMemo60" through the sets' rules in order.
TEST_F(LineSetsList, ThePrintDescribesEverySetWithItsTotals) {
    ld::test::ScriptedResponder responder;
    fam::DocumentListForm list(threeSetKind(), nullptr);
    ASSERT_TRUE(list.locate(djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    const ld::report::LaidOutReport r = list.lastPreview()->report();
    delete list.lastPreview();
    QHash<QString, QString> printed;
    QStringList paper;
    for (const auto& i : r.items) {
        printed.insert(i.object, i.text);
        if (i.band == ld::report::BandKind::GroupHeader) paper << u"["_s + i.text + u"]"_s;
        if (i.band == ld::report::BandKind::MasterData && i.object == u"Memo_d_spbh"_s) paper << i.text;
    }
    EXPECT_EQ(paper, (QStringList{u"[投入材料]"_s, u"M1"_s, u"M2"_s, u"[产出成品]"_s, u"P1"_s, u"[回收废料]"_s, u"S1"_s,
                                  u"S2"_s}));
    int object = 60;
    for (size_t set = 0; set < setCases().size(); ++set) {
        const SetCase& s = setCases()[set];
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(printed.value(u"Memo_set_total%1"_s.arg(set)), QString::fromUtf8(s.caption) + u"合计"_s);
        for (const QString& f : s.quantitySums + s.amountSums)
            EXPECT_EQ(printed.value(u"YMemo%1"_s.arg(object++)), QString::number(sumOf(s.lines, f), 'f', 2))
                << f.toStdString();
    }
    EXPECT_FALSE(printed.contains(u"YMemo%1"_s.arg(object))) << "no total beyond the sets' rules";
}

// The entry form's grid of each set shows the set's own entry columns; a
// set that names none shows the kind's.
TEST_F(LineSetsList, TheEntryGridsShowEachSetsOwnColumns) {
    ld::test::ScriptedResponder responder;
    fam::DocumentListForm list(threeSetKind(), nullptr);
    std::unique_ptr<fam::DocumentEntryForm> f(list.createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    const std::vector<QStringList> expected{
        {u"商品编号"_s, u"商品名称"_s, u"数量"_s, u"单价"_s, u"金额"_s, u"单位"_s},
        {u"成品编号"_s, u"成品名称"_s, u"产量"_s, u"单位"_s},
        {u"商品编号"_s, u"商品名称"_s, u"数量"_s, u"单价"_s, u"金额"_s, u"单位"_s}};
    for (int set = 0; set < 3; ++set) {
        SCOPED_TRACE(set);
        ld::grid::DataGrid* g = f->lineGrid(set);
        QStringList titles;
        for (const QString& field : g->visibleFields()) titles << g->columnTitle(field);
        EXPECT_EQ(titles, expected[size_t(set)]);
    }
    // Each set's grid and line bar keep names of their own.
    const QStringList gridNames{f->lineGrid(0)->objectName(), f->lineGrid(1)->objectName(), f->lineGrid(2)->objectName()};
    EXPECT_EQ(gridNames, (QStringList{u"DBGridEh1"_s, u"DBGridEh3"_s, u"DBGridEh1_2"_s}));
    for (const char* box : {"Edit51", "Edit71", "Edit5_2", "Edit7_2"})
        EXPECT_EQ(f->findChildren<QLineEdit*>(QString::fromLatin1(box)).size(), 1) << box;
    // The third set's bar buttons too: none takes the first set's name.
    for (const char* button : {"SpeedButton7", "SpeedButton8", "SpeedButton10", "SpeedButton_delall", "SpeedButton7_2",
                               "SpeedButton8_2", "SpeedButton10_2", "SpeedButton_delall_2"})
        EXPECT_EQ(f->findChildren<QToolButton*>(QString::fromLatin1(button)).size(), 1) << button;
}

}  // namespace
