// List prints on paper, read back from what the renderer paints: names and
// specifications get the room the sheets have or wrap onto further lines of
// their row, never cut; figures and short columns keep their screen widths.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <set>

#include "kit/report/defaulttemplate.h"
#include "kit/report/layout.h"
#include "kit/report/templatestream.h"
#include "support/printedtext.h"

using namespace Qt::StringLiterals;
using namespace ld::report;
using ld::test::PrintedRun;

namespace {

constexpr double kMmPerPixel = 25.4 / 96.0;

QString withoutSpaces(QString s) { return s.remove(u' '); }

// A stock-movement list: the columns of the ledger window with their screen
// widths, and rows whose goods names and specifications are as long as the
// case asks, every third row a short one.
struct ListFixture {
    DefaultTemplateSpec spec;
    TableRows rows;
};
ListFixture movementList(int rowCount, const QString& longName, const QString& longSpec) {
    ListFixture f;
    f.spec.caption = u"商品库存历史流水表"_s;
    f.spec.keyField = u"djbh"_s;
    const auto textColumn = [](const char* field, const char* title, int width) {
        return ReportColumn{.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = width};
    };
    const auto figure = [](const QString& field, const QString& title, int width) {
        return ReportColumn{.field = field, .title = title, .width = width, .format = u"#,##0.00"_s, .sum = true,
                            .numeric = true};
    };
    f.spec.columns = {textColumn("ckmc", "仓库名称", 80),   textColumn("czrq", "操作日期", 110),
                      textColumn("djlx", "单据类型", 100),  textColumn("djbh", "单据编号", 88),
                      textColumn("kdrq", "单据日期", 70),   textColumn("cz", "操作", 40),
                      textColumn("spbh", "商品编号", 60),   textColumn("spmc", "商品名称", 150),
                      textColumn("spgg", "商品规格", 80),   textColumn("spflmc", "分类名称", 80),
                      textColumn("spdwmc", "库存单位", 60), figure(u"ykcsl"_s, u"操作前库存数量"_s, 90),
                      figure(u"rksl"_s, u"入库数量"_s, 70), figure(u"cksl"_s, u"出库数量"_s, 70),
                      figure(u"hkcsl"_s, u"操作后库存数量"_s, 90), figure(u"ykcdj"_s, u"操作前库存单价"_s, 90),
                      figure(u"hkcdj"_s, u"操作后库存单价"_s, 90)};
    f.spec.columns.push_back(textColumn("sptxm", "条码", 100));
    QStringList fields;
    for (const ReportColumn& c : f.spec.columns) fields << c.field;
    f.rows = TableRows(fields);
    for (int r = 0; r < rowCount; ++r) {
        const bool shortOne = r % 3 == 2;
        QVariantList row;
        for (const ReportColumn& c : f.spec.columns) {
            const QString& k = c.field;
            if (c.numeric) row << 1234.5 * (r % 7 + 1);
            else if (k == u"ckmc") row << u"总仓"_s;
            else if (k == u"czrq") row << u"2026-12-16 09:%1:00"_s.arg(r % 60, 2, 10, QChar(u'0'));
            else if (k == u"djlx") row << u"采购进货"_s;
            else if (k == u"djbh") row << u"CJ26121600%1"_s.arg(r % 100, 2, 10, QChar(u'0'));
            else if (k == u"kdrq") row << u"2026-12-16"_s;
            else if (k == u"cz") row << u"审核"_s;
            else if (k == u"spbh") row << u"G%1"_s.arg(r % 10);
            else if (k == u"spmc") row << (shortOne ? u"螺母"_s : longName + QString::number(r));
            else if (k == u"spgg") row << (shortOne ? u"M8"_s : longSpec);
            else if (k == u"spflmc") row << u"紧固件"_s;
            else if (k == u"spdwmc") row << u"个"_s;
            else row << u"690123456789%1"_s.arg(r % 10);
        }
        f.rows.addRow(row);
    }
    return f;
}

const ReportColumn& columnOf(const DefaultTemplateSpec& spec, const QString& field) {
    for (const ReportColumn& c : spec.columns)
        if (c.field == field) return c;
    static const ReportColumn none;
    return none;
}

enum class Wrapping { None, Some, Either };
struct ListCase {
    const char* name;
    ListFixture (*make)();
    bool shrunk;        // the list is squeezed onto one sheet: no column keeps its screen width
    Wrapping wrapping;  // whether some cells take more than one line
};

class ListPrint : public ::testing::TestWithParam<ListCase> {};

// Every cell prints its own row's value whole, on as many lines as it
// takes, inside its cell and its page; no text anywhere ends in "…". A list
// continued on further sheets uses no more sheets than its screen widths
// need, figures keep their widths, and no column is narrower than on screen.
TEST_P(ListPrint, PrintsEveryNameWholeWithinThePage) {
    ListFixture f = GetParam().make();
    measureColumns(f.spec, f.rows);
    const ReportTemplate t = buildDefaultTemplate(f.spec);
    const LaidOutReport r = layoutReport(t, f.rows);
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);
    for (const PrintedRun& run : runs) EXPECT_FALSE(run.text.contains(u'…')) << run.text.toStdString();

    const double bottom = t.pageHeight - t.marginBottom;
    std::set<int> pagesOfFirstRow;
    const QString firstKey = f.rows.value(0, f.rows.fieldIndex(u"djbh"_s)).toString();
    int wrappedCells = 0;
    for (const PlacedItem& i : r.items) {
        EXPECT_GE(i.rect.left(), t.marginLeft - 1e-6) << i.object.toStdString();
        EXPECT_LE(i.rect.right(), t.pageWidth - t.marginRight + 0.02) << i.object.toStdString();
        EXPECT_LE(i.rect.bottom(), bottom + 1e-6) << i.object.toStdString();
        if (i.band != BandKind::MasterData) continue;
        const QString field = i.object.mid(7);
        const QString printed = ld::test::printedIn(runs, i.page, i.rect);
        EXPECT_EQ(withoutSpaces(printed).toStdString(), withoutSpaces(i.text).toStdString()) << field.toStdString();
        if (field == u"djbh"_s && i.text == firstKey) pagesOfFirstRow.insert(i.page);
        // The runs of a wrapped cell stay inside it.
        int lines = 0;
        for (const PrintedRun& run : runs) {
            if (run.page != i.page || run.x < i.rect.left() - 0.01 || run.x >= i.rect.right() ||
                run.baseline <= i.rect.top() || run.baseline > i.rect.bottom() + 0.01)
                continue;
            ++lines;
            EXPECT_LE(run.x + run.width, i.rect.right() + 0.01) << run.text.toStdString();
        }
        if (lines > 1) ++wrappedCells;
    }
    // Each cell's text is its own row's value, field by field.
    QHash<QString, QStringList> byField;
    for (const PlacedItem& i : r.items)
        if (i.band == BandKind::MasterData && i.object != u"Memo_d_djbh"_s) byField[i.object.mid(7)] << i.text;
    for (const ReportColumn& c : f.spec.columns) {
        if (c.field == u"djbh"_s) continue;
        QStringList expected;
        for (int row = 0; row < f.rows.rowCount(); ++row) {
            const QVariant v = f.rows.value(row, f.rows.fieldIndex(c.field));
            expected << (c.numeric ? formatNumber(v.toDouble(), c.format) : v.toString());
        }
        EXPECT_EQ(byField.value(c.field), expected) << c.field.toStdString();
    }

    const Band* master = t.band(BandKind::MasterData);
    ASSERT_NE(master, nullptr);
    for (const ReportObject& o : master->objects) {
        const ReportColumn& c = columnOf(f.spec, o.name.mid(7));
        const double screen = c.width * kMmPerPixel;
        if (GetParam().shrunk) continue;
        if (c.numeric) {
            EXPECT_NEAR(o.rect.width(), screen, 1e-6) << "a figure keeps its width: " << c.field.toStdString();
        } else {
            EXPECT_GE(o.rect.width(), screen - 1e-6) << c.field.toStdString();
        }
    }
    if (GetParam().shrunk) {
        EXPECT_EQ(pagesOfFirstRow.size(), 1u) << "a squeezed list fits one sheet";
    } else {
        // As many sheets as the screen widths need, no more.
        DefaultTemplateSpec plain = f.spec;
        for (ReportColumn& c : plain.columns)
            if (c.field != f.spec.keyField) c.contentWidth = 0;
        const ReportTemplate natural = buildDefaultTemplate(plain);
        QList<double> edges;
        double right = 0;
        for (const ReportObject& o : natural.band(BandKind::MasterData)->objects) {
            edges << o.rect.left();
            right = std::max(right, o.rect.right());
        }
        EXPECT_LE(int(pagesOfFirstRow.size()), int(sliceTemplate(edges, right, natural.contentWidth()).starts.size()));
    }
    if (GetParam().wrapping == Wrapping::None) {
        EXPECT_EQ(wrappedCells, 0);
    } else if (GetParam().wrapping == Wrapping::Some) {
        EXPECT_GT(wrappedCells, 0);
    }
}

ListFixture ledgerWithLongNames() {
    // 60 rows: the long names fall on the first page of rows and the next.
    return movementList(60, u"不锈钢六角法兰面螺栓加长型"_s, u"M12×150 GB/T5789 A2-70"_s);
}
ListFixture ledgerWithANameWiderThanASheet() {
    return movementList(8, QString(u"超长商品名称"_s).repeated(20), u"M12×150"_s);
}
ListFixture narrowListWithLongNames() {
    ListFixture f = movementList(12, u"不锈钢六角法兰面螺栓加长型"_s, u"M12×150 GB/T5789 A2-70"_s);
    // Only the goods: a list the page holds at its screen widths.
    std::vector<ReportColumn> kept;
    for (const ReportColumn& c : f.spec.columns)
        if (c.field == u"djbh"_s || c.field == u"spbh"_s || c.field == u"spmc"_s || c.field == u"spgg"_s ||
            c.field == u"rksl"_s)
            kept.push_back(c);
    f.spec.columns = kept;
    return f;
}
ListFixture slightlyTooWideList() {
    // Without its last text columns the list is a little wider than a
    // landscape sheet: it is squeezed onto one.
    ListFixture f = movementList(12, u"不锈钢六角法兰面螺栓加长型"_s, u"M12×150 GB/T5789 A2-70"_s);
    std::erase_if(f.spec.columns, [](const ReportColumn& c) {
        return c.field == u"spflmc"_s || c.field == u"spdwmc"_s || c.field == u"ykcdj"_s || c.field == u"hkcdj"_s;
    });
    return f;
}

// A sales detail list a little wider than a landscape sheet once its codes
// are whole: document numbers, goods codes and 20-digit barcodes wider than
// their screen columns, and names that fit theirs.
ListFixture salesListWithLongCodes(int rowCount, const QString& name) {
    ListFixture f;
    f.spec.caption = u"销售出货明细表"_s;
    f.spec.keyField = u"djbh"_s;
    const auto column = [](const char* field, const char* title, int width, const char* format = "") {
        return ReportColumn{.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = width,
                            .format = QString::fromLatin1(format), .sum = *format != 0, .numeric = *format != 0};
    };
    f.spec.columns = {column("djbh", "单据编号", 88),         column("kdrq", "单据日期", 70),
                      column("wldwmc", "客户名称", 100),      column("spbh", "商品编号", 60),
                      column("spmc", "商品名称", 150),        column("spgg", "商品规格", 80),
                      column("spdwmc", "单位", 40),           column("sl", "数量", 60, "#,##0.00"),
                      column("dj", "单价", 60, "#,##0.00"),   column("je", "金额", 70, "#,##0.00"),
                      column("hsl", "税率(%)", 50, "0.00"),   column("txm", "条码", 100),
                      column("bz", "备注", 120)};
    QStringList fields;
    for (const ReportColumn& c : f.spec.columns) fields << c.field;
    f.rows = TableRows(fields);
    for (int r = 0; r < rowCount; ++r)
        f.rows.addRow({u"SPK-2026-%1"_s.arg(r + 1, 5, 10, QChar(u'0')), u"2026-12-16"_s, u"华东五金商行"_s,
                       u"G-2026-%1"_s.arg(r, 6, 10, QChar(u'0')), name, u"M12×150"_s, u"个"_s, 12.0 + r, 3.5,
                       3.5 * (12.0 + r), 13.0, u"6901234567890%1"_s.arg(r, 7, 10, QChar(u'0')), u"加急"_s});
    return f;
}
ListFixture salesListSlightlyTooWide() { return salesListWithLongCodes(60, u"不锈钢六角法兰面螺栓"_s); }
// The same codes in a list the page holds.
ListFixture salesListThePageHolds() {
    ListFixture f = salesListWithLongCodes(12, u"不锈钢六角法兰面螺栓"_s);
    std::erase_if(f.spec.columns, [](const ReportColumn& c) {
        return c.field == u"wldwmc"_s || c.field == u"spgg"_s || c.field == u"bz"_s || c.field == u"kdrq"_s;
    });
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListPrint,
    ::testing::Values(
        ListCase{"ledger_names_whole_on_every_page", ledgerWithLongNames, false, Wrapping::Either},
        ListCase{"name_wider_than_a_sheet_wraps", ledgerWithANameWiderThanASheet, false, Wrapping::Some},
        ListCase{"list_the_page_holds_widens_its_names", narrowListWithLongNames, false, Wrapping::None},
        ListCase{"list_squeezed_onto_one_sheet_wraps", slightlyTooWideList, true, Wrapping::Some},
        ListCase{"list_with_long_codes_scaled_onto_one_sheet", salesListSlightlyTooWide, true, Wrapping::None},
        ListCase{"list_with_long_codes_the_page_holds", salesListThePageHolds, false, Wrapping::None}),
    [](const auto& i) { return std::string(i.param.name); });

// A goods name of 33 characters: it takes nearly all the spare room of its
// sheet, and fits there beside whole dates.
ListFixture ledgerWithANameFillingItsSheet() {
    return movementList(60, QString(u"不锈钢六角法兰面螺栓加长型全牙"_s).repeated(3).left(33), u"M12×150 GB/T5789 A2-70"_s);
}
// A goods name of 40 characters: more than its sheet's spare room, so it
// wraps, and the dates must still keep theirs.
ListFixture ledgerWithANameCrowdingTheDates() {
    return movementList(60, QString(u"不锈钢六角法兰面螺栓加长型全牙"_s).repeated(3).left(40), u"M12×150 GB/T5789 A2-70"_s);
}

// The ledger as the grid gives it: its dates and times typed, not text.
ListFixture ledgerWithTypedDates() {
    ListFixture text = ledgerWithANameCrowdingTheDates();
    ListFixture f{.spec = text.spec, .rows = TableRows(text.rows.fieldNames())};
    const int czrq = text.rows.fieldIndex(u"czrq"_s), kdrq = text.rows.fieldIndex(u"kdrq"_s);
    for (int r = 0; r < text.rows.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < text.rows.fieldNames().size(); ++c) row << text.rows.value(r, c);
        row[czrq] = QDateTime::fromString(row[czrq].toString(), u"yyyy-MM-dd HH:mm:ss"_s);
        row[kdrq] = QDate::fromString(row[kdrq].toString(), u"yyyy-MM-dd"_s);
        f.rows.addRow(row);
    }
    return f;
}

// A goods list the page holds at its screen widths: narrow columns under
// long titles (one of them empty, one a figure) and specifications of
// digits only, 60 of them on most rows.
ListFixture goodsList() {
    ListFixture f;
    f.spec.caption = u"商品资料"_s;
    const auto column = [](const char* field, const char* title, int width, const char* format = "") {
        return ReportColumn{.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = width,
                            .format = QString::fromLatin1(format), .numeric = *format != 0};
    };
    f.spec.columns = {column("spbh", "商品编号", 60),        column("spmc", "商品名称", 150),
                      column("spgg", "商品规格", 80),        column("spdwmc", "单位", 40),
                      column("spjj", "进价", 60, "0.00"),    column("spzk", "折扣(0到1)", 50, "0.00"),
                      column("mrgysbh", "默认供应商编号", 60), column("mrgysmc", "默认供应商名称", 60),
                      column("sptxm", "条码", 100)};
    QStringList fields;
    for (const ReportColumn& c : f.spec.columns) fields << c.field;
    f.rows = TableRows(fields);
    for (int r = 0; r < 12; ++r)
        f.rows.addRow({u"G%1"_s.arg(r), u"不锈钢六角法兰面螺栓"_s,
                       r % 4 == 3 ? u"M8"_s : QString(u"1234567890"_s).repeated(6), u"个"_s, 12.5 * r, 0.95,
                       u"S%1"_s.arg(r % 3), QString(), u"690123456789%1"_s.arg(r % 10)});
    return f;
}

// Each value or title of a column prints whole: on one line where it is a
// date or time, else on as many lines as it takes, at the cell font (a
// text of digits is not shrunk), inside its cell.
enum class Lines { One, Several, Any };
struct WholeCase {
    const char* name;
    ListFixture (*make)();
    const char* field;  // "": every column
    BandKind band;
    Lines lines;  // One: every value on one line; Several: the longest takes more
};
class WholeValues : public ::testing::TestWithParam<WholeCase> {};
TEST_P(WholeValues, PrintWholeInTheirCells) {
    const WholeCase& c = GetParam();
    ListFixture f = c.make();
    measureColumns(f.spec, f.rows);
    const ReportTemplate t = buildDefaultTemplate(f.spec);
    const LaidOutReport r = layoutReport(t, f.rows);
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);
    const QString prefix = c.band == BandKind::ColumnHeader ? u"Memo_t_"_s : u"Memo_d_"_s;
    const QString object = prefix + QString::fromLatin1(c.field);
    int cells = 0, mostLines = 0;
    for (const PlacedItem& i : r.items) {
        if (i.band != c.band || !(i.object == object || (!*c.field && i.object.startsWith(prefix)))) continue;
        ++cells;
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_TRUE(ld::test::placedWhole(i));
        // At the list's own font: nothing shrunk to fit its cell.
        EXPECT_EQ(i.fontSize, t.findObject(i.object)->fontSize);
        const int lines = int(ld::test::plannedLines(i).size());
        mostLines = std::max(mostLines, lines);
        if (c.lines == Lines::One) {
            EXPECT_EQ(lines, 1);
        }
        // On paper: the cell's text and nothing cut, on the lines planned.
        std::set<double> baselines;
        for (const PrintedRun& run : runs)
            if (run.page == i.page && run.x >= i.rect.left() - 0.01 && run.x < i.rect.right() &&
                run.baseline > i.rect.top() && run.baseline <= i.rect.bottom() + 0.01)
                baselines.insert(std::round(run.baseline * 100));
        EXPECT_EQ(withoutSpaces(ld::test::printedIn(runs, i.page, i.rect)).toStdString(),
                  withoutSpaces(i.text).toStdString());
        EXPECT_EQ(int(baselines.size()), lines);
    }
    EXPECT_GT(cells, 0);
    if (c.lines == Lines::Several) {
        EXPECT_GT(mostLines, 1) << "the case needs a value wider than its column";
    }
}
INSTANTIATE_TEST_SUITE_P(
    Columns, WholeValues,
    ::testing::Values(WholeCase{"date_on_one_line", ledgerWithANameCrowdingTheDates, "kdrq", BandKind::MasterData,
                                Lines::One},
                      WholeCase{"date_time_on_one_line", ledgerWithANameCrowdingTheDates, "czrq", BandKind::MasterData,
                                Lines::One},
                      WholeCase{"typed_date_on_one_line", ledgerWithTypedDates, "kdrq", BandKind::MasterData, Lines::One},
                      WholeCase{"typed_date_time_on_one_line", ledgerWithTypedDates, "czrq", BandKind::MasterData,
                                Lines::One},
                      WholeCase{"narrow_title_wraps", goodsList, "mrgysmc", BandKind::ColumnHeader, Lines::Several},
                      WholeCase{"narrow_figure_title_wraps", goodsList, "spzk", BandKind::ColumnHeader, Lines::Several},
                      WholeCase{"ledger_titles_whole", ledgerWithLongNames, "", BandKind::ColumnHeader, Lines::Any},
                      WholeCase{"goods_titles_whole", goodsList, "", BandKind::ColumnHeader, Lines::Several},
                      WholeCase{"key_of_a_squeezed_list_on_one_line", slightlyTooWideList, "djbh",
                                BandKind::MasterData, Lines::One},
                      WholeCase{"barcode_on_one_line", salesListThePageHolds, "txm", BandKind::MasterData, Lines::One},
                      WholeCase{"goods_code_on_one_line", salesListThePageHolds, "spbh", BandKind::MasterData,
                                Lines::One},
                      WholeCase{"barcode_of_a_scaled_list_on_one_line", salesListSlightlyTooWide, "txm",
                                BandKind::MasterData, Lines::One},
                      WholeCase{"document_number_of_a_scaled_list_on_one_line", salesListSlightlyTooWide, "djbh",
                                BandKind::MasterData, Lines::One},
                      WholeCase{"goods_code_of_a_scaled_list_on_one_line", salesListSlightlyTooWide, "spbh",
                                BandKind::MasterData, Lines::One},
                      WholeCase{"barcode_of_a_continued_ledger_on_one_line", ledgerWithLongNames, "sptxm",
                                BandKind::MasterData, Lines::One},
                      WholeCase{"scaled_titles_whole", salesListSlightlyTooWide, "", BandKind::ColumnHeader, Lines::Any},
                      WholeCase{"digits_only_text_wraps", goodsList, "spgg", BandKind::MasterData, Lines::Several},
                      WholeCase{"long_goods_name_whole", ledgerWithLongNames, "spmc", BandKind::MasterData, Lines::Any},
                      WholeCase{"crowding_goods_name_wraps_whole", ledgerWithANameCrowdingTheDates, "spmc",
                                BandKind::MasterData, Lines::Several},
                      WholeCase{"name_wider_than_a_sheet_whole", ledgerWithANameWiderThanASheet, "spmc",
                                BandKind::MasterData, Lines::Several}),
    [](const auto& i) { return std::string(i.param.name); });

// Long goods names that fit beside whole dates cost the ledger no pages:
// each row of 60 stays one line high, as with short names, so the print
// takes as many sheets as theirs.
TEST(WholeValues, LongNamesTakeNoMorePagesThanShortOnes) {
    const auto pages = [](ListFixture f) {
        measureColumns(f.spec, f.rows);
        return layoutReport(buildDefaultTemplate(f.spec), f.rows).pageCount;
    };
    const int shortNames = pages(movementList(60, u"螺栓"_s, u"M12"_s));
    EXPECT_EQ(pages(ledgerWithLongNames()), shortNames);
    EXPECT_EQ(pages(ledgerWithANameFillingItsSheet()), shortNames);
}

// A list a little wider than its sheet once its codes are whole is scaled
// onto the sheet, font and widths alike: every column keeps its screen
// width's share of the row, a name its screen width holds prints on one
// line, and the list takes the pages of its rows, as many as with the
// shortest names.
TEST(ScaledList, KeepsEveryColumnsShareAndItsPages) {
    const auto laidOut = [](ListFixture f) {
        measureColumns(f.spec, f.rows);
        const ReportTemplate t = buildDefaultTemplate(f.spec);
        return std::pair{t, layoutReport(t, f.rows)};
    };
    const ListFixture f = salesListSlightlyTooWide();
    const auto [t, r] = laidOut(f);
    double screen = 0;
    for (const ReportColumn& c : f.spec.columns) screen += c.width * kMmPerPixel;
    ASSERT_GT(screen, t.contentWidth() * 0.75) << "the case needs a list the sheet holds scaled";
    const Band* master = t.band(BandKind::MasterData);
    ASSERT_NE(master, nullptr);
    const double font = master->objects.front().fontSize;
    EXPECT_LT(font, 9.0);
    EXPECT_GE(font, 9.0 * 0.75) << "a list scaled further continues on following sheets instead";
    for (const ReportObject& o : master->objects) {
        SCOPED_TRACE(o.name.toStdString());
        EXPECT_EQ(o.fontSize, font);
        EXPECT_EQ(t.findObject(u"Memo_t_"_s + o.name.mid(7))->fontSize, font);
        const ReportColumn& c = columnOf(f.spec, o.name.mid(7));
        EXPECT_GE(o.rect.width() - 2 * kCellPadding,
                  (c.width * kMmPerPixel - 2 * kCellPadding) * font / 9.0 - 1e-6);
        EXPECT_FALSE(o.wrap);
    }
    for (const PlacedItem& i : r.items) {
        if (i.band == BandKind::MasterData) {
            EXPECT_NEAR(i.rect.height(), 6.0, 1e-9) << i.text.toStdString();
        }
    }
    EXPECT_EQ(r.pageCount, laidOut(salesListWithLongCodes(60, u"螺栓"_s)).second.pageCount);
    EXPECT_EQ(r.pageCount, 3);
}

// A wrapped text keeps its words where it has spaces, breaks between
// ideographs anywhere, and each line fits the room by the width bound.
struct WrapCase {
    const char* name;
    QString text;
    double room;  // millimetres at 9 pt
    QStringList lines;
};
class WrapLines : public ::testing::TestWithParam<WrapCase> {};
TEST_P(WrapLines, BreakWhereTheRoomEnds) {
    const WrapCase& c = GetParam();
    const QStringList lines = wrapLines(c.text, c.room, 9);
    EXPECT_EQ(lines.join(u'|').toStdString(), c.lines.join(u'|').toStdString());
    for (const QString& line : lines) {
        if (line.size() > 1) {
            EXPECT_LE(textWidthBound(line, 9), c.room + 1e-9) << line.toStdString();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapLines,
    ::testing::Values(
        WrapCase{"fits_as_it_is", u"螺丝 M8"_s, 30, {u"螺丝 M8"_s}},
        WrapCase{"ideographs_anywhere", u"不锈钢六角法兰面螺栓"_s, 14, {u"不锈钢六"_s, u"角法兰面"_s, u"螺栓"_s}},
        WrapCase{"words_at_their_spaces", u"GB/T 5789 A2-70 M12"_s, 20, {u"GB/T 5789"_s, u"A2-70 M12"_s}},
        WrapCase{"a_word_longer_than_the_room", u"KB2612160001234"_s, 14, {u"KB2612"_s, u"1600012"_s, u"34"_s}},
        WrapCase{"no_line_opens_with_a_closing_bracket", u"内六角螺钉（半牙）"_s, 27, {u"内六角螺钉（半"_s, u"牙）"_s}},
        WrapCase{"line_breaks_kept", u"第一行\n第二行"_s, 30, {u"第一行"_s, u"第二行"_s}},
        WrapCase{"a_character_wider_than_the_room", u"螺丝"_s, 1, {u"螺"_s, u"丝"_s}}),
    [](const auto& i) { return std::string(i.param.name); });

// A row whose wrapping text needs more lines grows, its other cells with
// it; the rows before and after keep their height, and a page ends before
// a grown row that no longer fits.
TEST(WrappedRows, GrowOnlyWhereAValueNeedsMoreLines) {
    ReportTemplate t;
    Band& master = t.addBand(BandKind::MasterData, 6);
    master.objects.push_back({.name = u"c"_s, .rect = {0, 0, 20, 6}, .text = u"[c]"_s, .frame = true});
    master.objects.push_back({.name = u"n"_s, .rect = {20, 0, 30, 6}, .text = u"[n]"_s, .frame = true, .wrap = true});
    master.objects.push_back({.name = u"q"_s, .rect = {50, 0, 20, 6}, .text = u"[q]"_s, .frame = true});
    TableRows rows({u"c"_s, u"n"_s, u"q"_s});
    const QString longName = QString(u"不锈钢六角法兰面螺栓"_s).repeated(3);
    for (int i = 0; i < 40; ++i) rows.addRow({u"G%1"_s.arg(i), i % 2 ? longName : u"螺母"_s, i});
    const LaidOutReport r = layoutReport(t, rows);
    const int lines = int(wrapLines(longName, 30 - 2 * kCellPadding, 9).size());
    ASSERT_GT(lines, 2);
    const std::vector<PrintedRun> runs = ld::test::printedRuns(r);
    const double bottom = t.pageHeight - t.marginBottom;
    double rowTop = t.marginTop;
    int page = 0;
    for (size_t k = 0; k + 2 < r.items.size(); k += 3) {
        const int row = int(k / 3);
        SCOPED_TRACE(row);
        const PlacedItem& code = r.items[k];
        const double height = row % 2 ? wrappedHeight(lines, 9) : 6;
        if (code.page != page) {
            EXPECT_GT(rowTop + height, bottom) << "the page ended while the row still fitted";
            page = code.page;
            rowTop = t.marginTop;
        }
        for (size_t j = k; j < k + 3; ++j) {
            EXPECT_EQ(r.items[j].page, page);
            EXPECT_NEAR(r.items[j].rect.top(), rowTop, 1e-6);
            EXPECT_NEAR(r.items[j].rect.height(), height, 1e-6) << r.items[j].object.toStdString();
            EXPECT_LE(r.items[j].rect.bottom(), bottom + 1e-9);
        }
        EXPECT_EQ(ld::test::printedIn(runs, page, r.items[k + 1].rect), rows.value(row, 1).toString());
        rowTop += height;
    }
    EXPECT_GT(r.pageCount, 1);
}

// A template that wraps keeps its wrapping texts through the stream.
TEST(WrappedRows, SurviveTheTemplateStream) {
    ListFixture f = movementList(3, QString(u"超长商品名称"_s).repeated(20), u"M12×150"_s);
    measureColumns(f.spec, f.rows);
    const ReportTemplate t = buildDefaultTemplate(f.spec);
    const ReportObject* name = t.findObject(u"Memo_d_spmc"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->wrap);
    EXPECT_FALSE(t.findObject(u"Memo_d_rksl"_s)->wrap);
    ReportTemplate back;
    QString error;
    ASSERT_TRUE(readTemplate(writeTemplate(t), &back, &error)) << error.toStdString();
    EXPECT_EQ(back, t);
}

}  // namespace
