// The report engine without a database: template stream round trips, layout
// against golden files, number formats, amounts in capitals, default
// templates and PDF output.
#include <gtest/gtest.h>

#include <set>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "kit/report/capitals.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/layout.h"
#include "kit/report/renderer.h"
#include "kit/report/templatestream.h"
#include "support/printcheck.h"
#include "support/printedtext.h"

using namespace Qt::StringLiterals;
using namespace ld::report;

namespace {

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Rows from a tab-separated file: field names first; numbers become doubles.
TableRows readRows(const QString& path) {
    const QStringList lines = readText(path).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty()) return TableRows();
    TableRows rows(lines.first().split(u'\t'));
    for (int i = 1; i < lines.size(); ++i) {
        QVariantList row;
        for (const QString& cell : lines[i].split(u'\t')) {
            bool ok = false;
            const double d = cell.toDouble(&ok);
            row << (ok ? QVariant(d) : QVariant(cell));
        }
        rows.addRow(row);
    }
    return rows;
}

Variables readVariables(const QString& path) {
    Variables vars;
    for (const QString& line : readText(path).split(u'\n', Qt::SkipEmptyParts)) {
        const int tab = line.indexOf(u'\t');
        if (tab > 0) vars.insert(line.left(tab), line.mid(tab + 1));
    }
    return vars;
}

TableRows documentLines(int count) {
    TableRows rows({u"spbh"_s, u"spmc"_s, u"sl"_s, u"dj"_s, u"je"_s});
    for (int i = 1; i <= count; ++i) {
        const double sl = i % 7 + 1, dj = 2.5 + i % 3;
        rows.addRow({u"SP%1"_s.arg(i, 5, 10, QChar(u'0')), u"商品%1号"_s.arg(i), sl, dj, sl * dj});
    }
    return rows;
}

DefaultTemplateSpec documentSpec() {
    DefaultTemplateSpec spec;
    spec.caption = u"采购进货单"_s;
    spec.document = true;
    spec.columns = {{.field = u"spbh"_s, .title = u"商品编号"_s, .width = 90},
                    {.field = u"spmc"_s, .title = u"商品名称"_s, .width = 160},
                    {.field = u"sl"_s, .title = u"数量"_s, .width = 70, .format = u"0.##"_s, .sum = true, .numeric = true},
                    {.field = u"dj"_s, .title = u"单价"_s, .width = 70, .format = u"0.00"_s, .numeric = true},
                    {.field = u"je"_s, .title = u"金额"_s, .width = 90, .format = u"0.00"_s, .sum = true, .numeric = true}};
    spec.headerFields = {{u"djbh"_s, u"单据编号"_s}, {u"gysmc"_s, u"供应商"_s}, {u"kdrq"_s, u"开单日期"_s}};
    return spec;
}

}  // namespace

// Every folder under the golden root is one case: template.txt, rows.tsv,
// optional variables.tsv, and expected.txt, the placed items as text.
TEST(ReportGolden, EveryCaseMatchesItsExpectedLayout) {
    const QDir root(QStringLiteral(LEDGERDESK_REPORT_FIXTURES));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(cases.size(), 3) << "golden cases missing in " << root.path().toStdString();
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QDir dir(root.filePath(name));
        ASSERT_TRUE(dir.exists(u"expected.txt"_s)) << "case without expected.txt: " << name.toStdString();
        ReportTemplate t;
        QString error;
        ASSERT_TRUE(readTemplate(readText(dir.filePath(u"template.txt"_s)), &t, &error)) << error.toStdString();
        const TableRows rows = readRows(dir.filePath(u"rows.tsv"_s));
        const LaidOutReport laid = layoutReport(t, rows, readVariables(dir.filePath(u"variables.tsv"_s)));
        const QString actual = laid.dump();
        if (qEnvironmentVariableIsSet("LEDGERDESK_WRITE_GOLDEN")) {
            QFile out(dir.filePath(u"actual.txt"_s));
            if (out.open(QIODevice::WriteOnly)) out.write(actual.toUtf8());
        }
        EXPECT_EQ(actual.toStdString(), readText(dir.filePath(u"expected.txt"_s)).toStdString());
    }
}

TEST(TemplateStream, WriteReadIsIdentical) {
    ReportTemplate t = buildDefaultTemplate(documentSpec());
    Band& group = t.addBand(BandKind::GroupHeader, 7);
    group.groupField = u"gys mc \"x\""_s;
    ReportObject barcode{.kind = ObjectKind::Barcode, .name = u"Bar1"_s, .rect = {1.5, 2, 40, 12}, .text = u"[spbh]"_s};
    barcode.symbology = 58;
    group.objects.push_back(barcode);
    ReportObject pic{.kind = ObjectKind::Picture, .name = u"Pic1"_s, .rect = {50, 0, 20, 20}};
    pic.picture = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    group.objects.push_back(pic);
    t.findObject(u"YMemo100"_s)->text = u"多行\n文本 \\ 和 \"引号\" = [[方括号"_s;
    t.pageWidth = 241.3;

    const QString stream = writeTemplate(t);
    ReportTemplate back;
    QString error;
    ASSERT_TRUE(readTemplate(stream, &back, &error)) << error.toStdString();
    EXPECT_EQ(writeTemplate(back).toStdString(), stream.toStdString());
    EXPECT_TRUE(back == t);
}

struct BadStream {
    const char* name;
    const char* text;
};
class TemplateStreamErrors : public ::testing::TestWithParam<BadStream> {};
TEST_P(TemplateStreamErrors, AreRefusedWithAReason) {
    ReportTemplate t;
    t.pageWidth = 123;
    QString error;
    EXPECT_FALSE(readTemplate(QString::fromUtf8(GetParam().text), &t, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.pageWidth, 123);  // untouched
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateStreamErrors,
    ::testing::Values(BadStream{"empty", ""}, BadStream{"other_format", "hello 1\nend\n"},
                      BadStream{"future_version", "ledgerdesk-report 99\nend\n"},
                      BadStream{"no_end", "ledgerdesk-report 1\npage width=10 height=10\n"},
                      BadStream{"unknown_band", "ledgerdesk-report 1\nband kind=Nope height=3\nend\n"},
                      BadStream{"object_outside_band", "ledgerdesk-report 1\nobject kind=Text name=a\nend\n"},
                      BadStream{"open_quote", "ledgerdesk-report 1\nband kind=MasterData group=\"abc\nend\n"},
                      BadStream{"bad_number", "ledgerdesk-report 1\npage width=abc\nend\n"},
                      BadStream{"not_a_number", "ledgerdesk-report 1\nband kind=MasterData height=nan\nend\n"},
                      BadStream{"endless_page", "ledgerdesk-report 1\npage width=10 height=inf\nend\n"},
                      BadStream{"page_of_a_kilometre", "ledgerdesk-report 1\npage width=1e6 height=10\nend\n"},
                      BadStream{"margins_leave_no_room",
                                "ledgerdesk-report 1\npage width=100 height=100 left=50 right=45\nend\n"},
                      BadStream{"font_of_1e300",
                                "ledgerdesk-report 1\nband kind=MasterData height=5\nobject kind=Text name=a size=1e300\nend\n"},
                      BadStream{"negative_width",
                                "ledgerdesk-report 1\nband kind=MasterData height=5\nobject kind=Text name=a w=-3\nend\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// A template's bands and objects together are bounded, and so is its text:
// past either the read stops with a reason, having kept nothing.
TEST(TemplateStream, ATemplateOfTooManyObjectsIsRefused) {
    QString within = u"ledgerdesk-report 1\nband kind=MasterData height=5\n"_s;
    for (int i = 1; i < int(kTemplateBounds.cells); ++i) within += u"object kind=Line name=l%1\n"_s.arg(i);
    ReportTemplate t;
    QString error;
    ASSERT_TRUE(readTemplate(within + u"end\n"_s, &t, &error)) << error.toStdString();
    EXPECT_EQ(t.bands.at(0).objects.size(), size_t(kTemplateBounds.cells) - 1);
    ReportTemplate untouched;
    EXPECT_FALSE(readTemplate(within + u"object kind=Line name=last\nend\n"_s, &untouched, &error));
    EXPECT_EQ(error, u"第%1行: 栏和对象过多"_s.arg(kTemplateBounds.cells + 2));
    EXPECT_TRUE(untouched.bands.empty());
    EXPECT_FALSE(readTemplate(QString(int(kTemplateBounds.chars) + 1, u' '), &untouched, &error));
    EXPECT_EQ(error, u"第0行: 模板过大"_s);
}

struct CapitalsCase {
    const char* name;
    double amount;
    const char* expected;
};
class Capitals : public ::testing::TestWithParam<CapitalsCase> {};
TEST_P(Capitals, Converts) {
    EXPECT_EQ(AmountInCapitals(GetParam().amount).toStdString(), std::string(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(
    Amounts, Capitals,
    ::testing::Values(CapitalsCase{"zero", 0, "零元"}, CapitalsCase{"below_half_a_cent", 0.004, "零元"},
                      CapitalsCase{"five_cents", 0.05, "伍分"}, CapitalsCase{"one_yuan", 1, "壹元"},
                      CapitalsCase{"ten", 10, "壹拾元"}, CapitalsCase{"hundred_and_a_cent", 100.01, "壹佰元壹分"},
                      CapitalsCase{"with_jiao", 1234.5, "壹仟贰佰叁拾肆元伍角"},
                      CapitalsCase{"a_million_and_ten_cents", 1000000.10, "壹佰万元壹角"},
                      CapitalsCase{"wan_and_units", 10008, "壹万捌元"},
                      CapitalsCase{"yi", 200000000, "贰亿元"},
                      CapitalsCase{"yi_and_wan", 300050000, "叁亿伍万元"},
                      CapitalsCase{"negative", -56.78, "负伍拾陆元柒角捌分"},
                      CapitalsCase{"rounded_to_cents", 2.005000001, "贰元壹分"},
                      CapitalsCase{"too_large", 1e13, ""}),
    [](const auto& i) { return std::string(i.param.name); });

struct FormatCase {
    const char* name;
    double value;
    const char* format;
    const char* expected;
};
class NumberFormat : public ::testing::TestWithParam<FormatCase> {};
TEST_P(NumberFormat, Formats) {
    EXPECT_EQ(formatNumber(GetParam().value, QString::fromUtf8(GetParam().format)).toStdString(),
              std::string(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormat,
    ::testing::Values(FormatCase{"fixed", 3.14159, "0.00", "3.14"}, FormatCase{"optional_dropped", 2.5, "0.##", "2.5"},
                      FormatCase{"optional_all_zero", 2, "0.##", "2"}, FormatCase{"thousands", 1234567.891, "#,##0.00", "1,234,567.89"},
                      FormatCase{"negative", -12.345, "0.00", "-12.35"}, FormatCase{"negative_zero", -0.001, "0.00", "0.00"},
                      FormatCase{"no_decimals", 12.6, "0", "13"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DefaultTemplate, PrintsADocumentWithHeaderSumsCapitalsAndPageNumbers) {
    ReportTemplate t = buildDefaultTemplate(documentSpec());
    ASSERT_TRUE(setMemo(t, u"YMemo100"_s, u"星辰贸易[总部]"_s));
    ASSERT_TRUE(setMemo(t, u"YMemo88"_s, AmountInCapitals(1234.5)));
    EXPECT_FALSE(setMemo(t, u"YMemo999"_s, u"x"_s));
    const TableRows rows = documentLines(3);
    const LaidOutReport r = layoutReport(
        t, rows, {{u"djbh"_s, u"CJ2403010001"_s}, {u"gysmc"_s, u"华东供应商"_s}, {u"kdrq"_s, QDate(2024, 3, 1)}});
    ASSERT_EQ(r.pageCount, 1);
    const QStringList texts = r.pageTexts(0);
    for (const char* expected : {"星辰贸易[总部]", "采购进货单", "单据编号：CJ2403010001", "供应商：华东供应商",
                                 "开单日期：2024-03-01", "商品编号", "商品1号", "SP00003", "合计", "壹仟贰佰叁拾肆元伍角",
                                 "第1页 共1页"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // sums: sl = 2+3+4, je = 2*3.5 + 3*4.5 + 4*2.5
    EXPECT_TRUE(texts.contains(u"9"_s));
    EXPECT_TRUE(texts.contains(u"30.50"_s));
}

TEST(DefaultTemplate, WideGridsTurnThePageAndFitTheColumns) {
    DefaultTemplateSpec spec;
    spec.caption = u"宽报表"_s;
    for (int i = 0; i < 12; ++i) spec.columns.push_back({.field = u"f%1"_s.arg(i), .title = u"列%1"_s.arg(i), .width = 100});
    const ReportTemplate t = buildDefaultTemplate(spec);
    EXPECT_GT(t.pageWidth, t.pageHeight);
    const Band* master = t.band(BandKind::MasterData);
    ASSERT_NE(master, nullptr);
    EXPECT_LE(master->objects.back().rect.right(), t.contentWidth() + 1e-6);
}

TEST(Layout, GroupsAndPageBreaksKeepSumsPerScope) {
    ReportTemplate t;
    t.pageHeight = 60;  // 40 mm of content: page header 5, footer 5 leave room for 5 rows of 6
    t.addBand(BandKind::PageHeader, 5).objects.push_back({.name = u"h"_s, .rect = {0, 0, 50, 5}, .text = u"页眉[PAGE#]"_s});
    Band& gh = t.addBand(BandKind::GroupHeader, 6);
    gh.groupField = u"fl"_s;
    gh.objects.push_back({.name = u"g"_s, .rect = {0, 0, 50, 6}, .text = u"分类[fl]"_s});
    t.addBand(BandKind::MasterData, 6).objects.push_back({.name = u"d"_s, .rect = {0, 0, 50, 6}, .text = u"[spmc] [je]"_s});
    t.addBand(BandKind::GroupFooter, 6).objects.push_back(
        {.name = u"gf"_s, .rect = {0, 0, 50, 6}, .text = u"小计[SUM(je)] [COUNT()]笔"_s});
    t.addBand(BandKind::ReportSummary, 6).objects.push_back(
        {.name = u"s"_s, .rect = {0, 0, 50, 6}, .text = u"总计[SUM(je)] 最大[MAX(je)]"_s});
    t.addBand(BandKind::PageFooter, 5).objects.push_back(
        {.name = u"pf"_s, .rect = {0, 0, 50, 5}, .text = u"本页[SUM(je)] [PAGE#]/[TOTALPAGES]"_s});
    TableRows rows({u"fl"_s, u"spmc"_s, u"je"_s});
    for (int i = 0; i < 7; ++i) rows.addRow({i < 4 ? u"水果"_s : u"蔬菜"_s, u"货%1"_s.arg(i), double(i + 1)});
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_EQ(r.pageCount, 3);
    QStringList all;
    for (int p = 0; p < r.pageCount; ++p) all += r.pageTexts(p);
    EXPECT_TRUE(all.contains(u"小计10 4笔"_s));   // 1+2+3+4
    EXPECT_TRUE(all.contains(u"小计18 3笔"_s));   // 5+6+7
    EXPECT_TRUE(all.contains(u"总计28 最大7"_s));
    EXPECT_TRUE(r.pageTexts(0).contains(u"本页10 1/3"_s));  // the first four rows fill page 1 with the group header
    EXPECT_TRUE(r.pageTexts(2).last().endsWith(u" 3/3"_s));
    for (const PlacedItem& i : r.items) {
        EXPECT_LE(i.rect.bottom(), t.pageHeight - t.marginBottom + 1e-6) << i.text.toStdString();
        EXPECT_GE(i.rect.top(), t.marginTop - 1e-6);
    }
}

TEST(Layout, ABandTallerThanThePageStillEnds) {
    ReportTemplate t;
    t.pageHeight = 30;
    t.addBand(BandKind::MasterData, 50).objects.push_back({.name = u"d"_s, .rect = {0, 0, 10, 50}, .text = u"[a]"_s});
    TableRows rows({u"a"_s});
    for (int i = 0; i < 3; ++i) rows.addRow({i});
    EXPECT_EQ(layoutReport(t, rows).pageCount, 3);
}

TEST(Pdf, ALongDocumentHasAllItsPages) {
    ReportTemplate t = buildDefaultTemplate(documentSpec());
    ASSERT_TRUE(setMemo(t, u"YMemo100"_s, u"星辰贸易"_s));
    const TableRows rows = documentLines(400);
    const LaidOutReport r = layoutReport(t, rows, {{u"djbh"_s, u"CJ1"_s}});
    ASSERT_GT(r.pageCount, 5);
    EXPECT_TRUE(r.pageTexts(0).contains(u"星辰贸易"_s));
    EXPECT_TRUE(r.pageTexts(0).contains(u"商品1号"_s));
    EXPECT_TRUE(r.pageTexts(r.pageCount - 1).contains(u"商品400号"_s));
    EXPECT_TRUE(r.pageTexts(r.pageCount - 1).contains(u"第%1页 共%1页"_s.arg(r.pageCount)));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"单据.pdf"_s);
    QString error;
    ASSERT_TRUE(exportPdf(r, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
                  pdf.count("/Type /Page/") + pdf.count("/Type /Page>"),
              r.pageCount);
}

TEST(Barcode, EncodesCode128AndRefusesWhatItCannot) {
    const QImage img = barcodeImage(20, u"SP00001"_s);
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), 50);
    // bars: both black and white pixels in the middle row
    bool black = false, white = false;
    for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, img.height() / 3);
        black = black || qGray(p) < 64;
        white = white || qGray(p) > 192;
    }
    EXPECT_TRUE(black && white);
    // Without the readable line the encoder returns the bars alone; the
    // renderer draws the text itself so it stays sharp.
    const QImage bars = barcodeImage(20, u"SP00001"_s, nullptr, false);
    ASSERT_FALSE(bars.isNull());
    EXPECT_LT(bars.height(), img.height());
    EXPECT_EQ(bars.width(), img.width());
    QString error;
    EXPECT_TRUE(barcodeImage(13, u"不是数字"_s, &error).isNull());  // EAN takes digits only
    EXPECT_FALSE(error.isEmpty());
}

struct RetailCase {
    const char* name;
    int symbology;
    QString data;
    bool accepted;
};

class RetailBarcode : public ::testing::TestWithParam<RetailCase> {};

// The retail symbologies take their full number with a right check digit and
// nothing else; an accepted number draws bars, a refused one draws none.
TEST_P(RetailBarcode, TakesOnlyTheFullNumberWithItsCheckDigit) {
    const RetailCase& c = GetParam();
    EXPECT_EQ(barcodeRefusal(c.symbology, c.data).isEmpty(), c.accepted) << barcodeRefusal(c.symbology, c.data).toStdString();
    EXPECT_EQ(barcodeImage(c.symbology, c.data, nullptr, false).isNull(), !c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RetailBarcode,
    ::testing::Values(RetailCase{"ean13", 13, u"6901234567892"_s, true},
                      RetailCase{"ean13_checked_variant", 14, u"6901234567892"_s, true},
                      RetailCase{"ean8", 13, u"96385074"_s, true},
                      RetailCase{"ean8_wrong_check", 13, u"96385075"_s, false},
                      RetailCase{"ean_seven_digits", 13, u"9638507"_s, false},
                      RetailCase{"ean_twelve_digits", 13, u"690123456789"_s, false},
                      RetailCase{"ean_with_space", 13, u"690123456789 "_s, false},
                      RetailCase{"upca", 34, u"036000291452"_s, true},
                      RetailCase{"upca_wrong_check", 34, u"036000291453"_s, false},
                      RetailCase{"upca_eleven_digits", 34, u"03600029145"_s, false},
                      RetailCase{"upce", 37, u"04252614"_s, true},
                      RetailCase{"upce_wrong_check", 37, u"04252615"_s, false},
                      RetailCase{"isbn", 69, u"9780306406157"_s, true},
                      RetailCase{"isbn_ten_digits", 69, u"0306406152"_s, false},
                      RetailCase{"itf14", 89, u"15400141288763"_s, true},
                      RetailCase{"itf14_thirteen_digits", 89, u"1540014128876"_s, false},
                      RetailCase{"interleaved_even", 3, u"123456"_s, true},
                      RetailCase{"interleaved_odd", 3, u"12345"_s, false},
                      RetailCase{"code128_digits", 20, u"6901234567"_s, true}),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

bool looksNumeric(const QString& text) {
    static const QRegularExpression re(u"^-?[0-9][0-9,]*(\\.[0-9]+)?$"_s);
    return re.match(text).hasMatch();
}

// Every placed number, its width at its font against its cell less the padding.
void expectNumbersWhole(const LaidOutReport& r) {
    int numbers = 0;
    for (const PlacedItem& i : r.items) {
        if (i.kind != ObjectKind::Text || !looksNumeric(i.text)) continue;
        ++numbers;
        EXPECT_LE(ld::test::printedWidthMm(i), i.rect.width() - 2 * kCellPadding + 1e-6)
            << i.object.toStdString() << " |" << i.text.toStdString() << "| at " << i.fontSize << "pt in "
            << i.rect.width() << "mm";
    }
    EXPECT_GT(numbers, 0);
}

// A list of `count` columns, every third a wide amount, as a report grid has.
struct WideList {
    DefaultTemplateSpec spec;
    TableRows rows;
};
WideList wideList(int count, bool document) {
    WideList w;
    w.spec.caption = u"明细表"_s;
    w.spec.document = document;
    QStringList fields;
    for (int i = 0; i < count; ++i) {
        const bool number = i % 3 == 2;
        w.spec.columns.push_back({.field = u"f%1"_s.arg(i), .title = u"列%1"_s.arg(i), .width = number ? 60 : 80,
                                  .format = number ? u"#,##0.00"_s : QString(), .sum = number, .numeric = number});
        fields << u"f%1"_s.arg(i);
    }
    w.rows = TableRows(fields);
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (int i = 0; i < count; ++i)
            row << (i % 3 == 2 ? QVariant(1162.5 * (i + 1) * (r + 1) + 0.45) : QVariant(u"文字%1行%2"_s.arg(i).arg(r)));
        w.rows.addRow(row);
    }
    return w;
}

}  // namespace

TEST(Layout, AWideTemplateContinuesItsColumnsOnASetOfPages) {
    ReportTemplate t;  // A4 portrait: 190 mm of content
    t.addBand(BandKind::ColumnHeader, 6);
    t.addBand(BandKind::MasterData, 6);
    t.addBand(BandKind::PageFooter, 5).objects.push_back(
        {.name = u"pf"_s, .rect = {0, 0, 60, 5}, .text = u"[PAGE#]/[TOTALPAGES]"_s});
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(i * 120.0, 0, 120, 6);
        t.band(BandKind::ColumnHeader)->objects.push_back({.name = u"t%1"_s.arg(i), .rect = cell, .text = u"列%1"_s.arg(i)});
        t.band(BandKind::MasterData)->objects.push_back({.name = u"d%1"_s.arg(i), .rect = cell, .text = u"[f%1]"_s.arg(i)});
    }
    TableRows rows({u"f0"_s, u"f1"_s, u"f2"_s});
    rows.addRow({u"a0"_s, u"b0"_s, u"c0"_s});
    rows.addRow({u"a1"_s, u"b1"_s, u"c1"_s});
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_EQ(r.pageCount, 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        QStringList cells, titles, footers;
        for (const PlacedItem& i : r.items) {
            if (i.page != page) continue;
            EXPECT_GE(i.rect.left(), t.marginLeft - 1e-6);
            EXPECT_LE(i.rect.right(), t.pageWidth - t.marginRight + 1e-6);
            if (i.band == BandKind::MasterData) cells << i.object + u'=' + i.text;
            if (i.band == BandKind::ColumnHeader) titles << i.text;
            if (i.band == BandKind::PageFooter) footers << i.text;
        }
        const QString d = u"d%1="_s.arg(page);
        const QChar letter(u'a' + page);
        EXPECT_EQ(cells, QStringList({d + letter + u'0', d + letter + u'1'}));
        EXPECT_EQ(titles, QStringList{u"列%1"_s.arg(page)});
        EXPECT_EQ(footers, QStringList{u"%1/3"_s.arg(page + 1)});
    }
}

struct WideCase {
    const char* name;
    int columns;
    bool document;
};
class BuiltInTemplate : public ::testing::TestWithParam<WideCase> {};
TEST_P(BuiltInTemplate, NeverCutsANumberAndPrintsEachValueUnderItsField) {
    const WideList w = wideList(GetParam().columns, GetParam().document);
    const ReportTemplate t = buildDefaultTemplate(w.spec);
    const LaidOutReport r = layoutReport(t, w.rows);
    expectNumbersWhole(r);
    // Field by field: each master cell shows its own row's value.
    QHash<QString, QStringList> byField;
    for (const PlacedItem& i : r.items)
        if (i.band == BandKind::MasterData) byField[i.object.mid(7)] << i.text;
    for (int c = 0; c < GetParam().columns; ++c) {
        const QString f = u"f%1"_s.arg(c);
        QStringList expected;
        // The key column of a wide list shows again on each sheet of its set
        // (the three rows fit one set).
        const int sheets = !GetParam().document && c == 0 ? r.pageCount : 1;
        for (int sheet = 0; sheet < sheets; ++sheet)
            for (int row = 0; row < w.rows.rowCount(); ++row) {
                const QVariant v = w.rows.value(row, c);
                expected << (v.typeId() == QMetaType::Double ? formatNumber(v.toDouble(), u"#,##0.00"_s) : v.toString());
            }
        EXPECT_EQ(byField.value(f), expected) << f.toStdString();
    }
    if (GetParam().document) {
        EXPECT_EQ(r.pageCount, 1);  // a document fits its lines to the page width
        for (const PlacedItem& i : r.items) EXPECT_LE(i.rect.right(), t.pageWidth - t.marginRight + 1e-6);
    } else {
        EXPECT_GT(r.pageCount, 1);  // a wide list continues on a set of pages
        for (int p = 0; p < r.pageCount; ++p) {
            int titles = 0;
            for (const PlacedItem& i : r.items) titles += i.page == p && i.band == BandKind::ColumnHeader;
            EXPECT_GT(titles, 0) << "page " << p + 1 << " without column titles";
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Grids, BuiltInTemplate,
                         ::testing::Values(WideCase{"document_of_twelve_columns", 12, true},
                                           WideCase{"document_of_thirty_columns", 30, true},
                                           WideCase{"list_of_forty_five_columns", 45, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A list the page has room for prints every value whole, however narrow its
// column on screen: with all the room it needs, each column as wide as its
// longest value; with less, the room shared so the list still fits the page.
struct RoomCase {
    const char* name;
    int longValues;  // columns holding a value far wider than their screen width
    bool whole;      // whether every value fits its cell
};
class ListRoom : public ::testing::TestWithParam<RoomCase> {};
TEST_P(ListRoom, ColumnsAreSizedFromTheirValues) {
    DefaultTemplateSpec spec{.caption = u"日报表"_s};
    QStringList fields;
    QVariantList row;
    for (int i = 0; i < 6; ++i) {
        const QString f = u"f%1"_s.arg(i);
        fields << f;
        spec.columns.push_back({.field = f, .title = u"名称"_s, .width = 60});
        row << (i < GetParam().longValues ? QVariant(u"不锈钢六角法兰面螺栓加长型M12×150-8.8"_s) : QVariant(u"短"_s));
    }
    TableRows rows(fields);
    rows.addRow(row);
    measureColumns(spec, rows);
    const ReportTemplate t = buildDefaultTemplate(spec);
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_EQ(r.pageCount, 1);
    int cells = 0;
    for (const PlacedItem& i : r.items) {
        if (i.band != BandKind::MasterData) continue;
        ++cells;
        EXPECT_LE(i.rect.right(), t.pageWidth - t.marginRight + 1e-6) << i.object.toStdString();
        EXPECT_GE(i.rect.width(), 60 * 25.4 / 96 - 1e-6) << "never narrower than on screen";
        const QString value = rows.value(0, rows.fieldIndex(i.object.mid(7))).toString();
        if (GetParam().whole || value == u"短"_s) {
            EXPECT_EQ(i.text, value) << i.object.toStdString();
            EXPECT_LE(ld::test::printedWidthMm(i), i.rect.width() - 2 * kCellPadding + 1e-6) << i.object.toStdString();
        } else {
            EXPECT_GT(ld::test::printedWidthMm(i), i.rect.width() - 2 * kCellPadding)
                << i.object.toStdString() << ": more than the page holds";
        }
    }
    EXPECT_EQ(cells, 6);
}
INSTANTIATE_TEST_SUITE_P(Lists, ListRoom,
                         ::testing::Values(RoomCase{"room_for_every_value", 1, true},
                                           RoomCase{"room_shared_by_many_long_values", 6, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Every sheet of a wide list shows the key column beside the columns it
// continues, and nothing of the continued columns lies under it.
TEST(Layout, FurtherSlicesOfAWideListRepeatTheKeyColumn) {
    const WideList w = wideList(45, false);
    const ReportTemplate t = buildDefaultTemplate(w.spec);
    const LaidOutReport r = layoutReport(t, w.rows);
    ASSERT_GT(r.pageCount, 2);
    QRectF keyOnFirst;
    for (const PlacedItem& i : r.items)
        if (i.page == 0 && i.object == u"Memo_d_f0"_s) keyOnFirst = i.rect;
    for (int p = 0; p < r.pageCount; ++p) {
        SCOPED_TRACE(p);
        QStringList keys, titles;
        for (const PlacedItem& i : r.items) {
            if (i.page != p) continue;
            if (i.object == u"Memo_d_f0"_s) {
                keys << i.text;
                EXPECT_DOUBLE_EQ(i.rect.left(), keyOnFirst.left());
            } else if (i.object == u"Memo_t_f0"_s) {
                titles << i.text;
            } else if (i.band == BandKind::MasterData || i.band == BandKind::ColumnHeader) {
                EXPECT_GE(i.rect.left(), keyOnFirst.right() - 1e-6) << i.object.toStdString();
                EXPECT_LE(i.rect.right(), t.pageWidth - t.marginRight + 1e-6) << i.object.toStdString();
            }
        }
        EXPECT_EQ(keys, (QStringList{u"文字0行0"_s, u"文字0行1"_s, u"文字0行2"_s}));
        EXPECT_EQ(titles, QStringList{u"列0"_s});
    }
}

// A document of many lines carries its number at the top of every further
// page, above the column titles.
TEST(Layout, FurtherPagesOfADocumentRepeatItsNumber) {
    DefaultTemplateSpec spec;
    spec.caption = u"采购进货单"_s;
    spec.document = true;
    spec.headerFields = {{u"djbh"_s, u"单据编号"_s}, {u"wldwmc"_s, u"供应商"_s}};
    spec.columns = {{.field = u"spmc"_s, .title = u"商品名称"_s}, {.field = u"sl"_s, .title = u"数量"_s}};
    const ReportTemplate t = buildDefaultTemplate(spec);
    TableRows rows({u"spmc"_s, u"sl"_s});
    for (int i = 0; i < 120; ++i) rows.addRow({u"商品%1"_s.arg(i), i});
    const LaidOutReport r =
        layoutReport(t, rows, {{u"djbh"_s, u"CJ2403010001"_s}, {u"wldwmc"_s, u"甲供应商"_s}});
    ASSERT_GT(r.pageCount, 2);
    for (int p = 0; p < r.pageCount; ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = r.pageTexts(p);
        EXPECT_EQ(texts.count(u"单据编号：CJ2403010001"_s), 1);
        if (p == 0) continue;
        EXPECT_FALSE(texts.contains(u"供应商：甲供应商"_s));  // only the number repeats
        EXPECT_EQ(texts.value(0), u"单据编号：CJ2403010001"_s);
        EXPECT_EQ(texts.value(1), u"商品名称"_s);
        double numberBottom = 0, titleTop = 0;
        for (const PlacedItem& i : r.items) {
            if (i.page != p) continue;
            if (i.object == u"Memo_h_djbh"_s) numberBottom = i.rect.bottom();
            if (i.object == u"Memo_t_spmc"_s) titleTop = i.rect.top();
        }
        EXPECT_DOUBLE_EQ(numberBottom, titleTop);
    }
}

TEST(Layout, ANumberTooWideForItsCellGetsASmallerFont) {
    ReportTemplate t;
    Band& master = t.addBand(BandKind::MasterData, 6);
    master.objects.push_back({.name = u"n"_s, .rect = {0, 0, 12, 6}, .text = u"[je]"_s, .format = u"#,##0.00"_s});
    master.objects.push_back({.name = u"s"_s, .rect = {12, 0, 12, 6}, .text = u"[mc]"_s});
    TableRows rows({u"je"_s, u"mc"_s});
    rows.addRow({1162.5, u"很长很长的商品名称文字"_s});
    rows.addRow({3.5, u"短"_s});
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_EQ(r.items.size(), 4u);
    EXPECT_EQ(r.items[0].text, u"1,162.50"_s);
    EXPECT_LT(r.items[0].fontSize, 9.0);
    EXPECT_GE(r.items[0].fontSize, kMinimumFontSize);
    EXPECT_EQ(r.items[1].fontSize, 9.0);  // text keeps its font; the renderer ends it with "…"
    EXPECT_EQ(r.items[2].fontSize, 9.0);  // a short number keeps its font
    expectNumbersWhole(r);
}

struct AlteredCase {
    const char* name;
    int symbology;
    QString data;
    bool drawn;  // false: the encoder would print something else, so no bars
};

class AlteredBarcode : public ::testing::TestWithParam<AlteredCase> {};

// Data a symbology would alter (lower case written as capitals, digits
// padded) draws no bars and says why; data it keeps draws them.
TEST_P(AlteredBarcode, DrawsOnlyDataThatReadsBackAsItIs) {
    const AlteredCase& c = GetParam();
    QString error;
    const QImage bars = barcodeImage(c.symbology, c.data, &error, false);
    EXPECT_EQ(!bars.isNull(), c.drawn) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.drawn) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AlteredBarcode,
    ::testing::Values(AlteredCase{"code39_capitals", 8, u"AB-12 $/+%"_s, true},
                      AlteredCase{"code39_lower_case", 8, u"ab-12"_s, false},
                      AlteredCase{"extended_code39_lower_case", 9, u"ab-12"_s, true},
                      AlteredCase{"logmars_lower_case", 50, u"abc123"_s, false},
                      AlteredCase{"codabar_capitals", 18, u"A123B"_s, true},
                      AlteredCase{"codabar_lower_case", 18, u"a123b"_s, false},
                      AlteredCase{"hibc39_lower_case", 99, u"abc123"_s, false},
                      AlteredCase{"royal_mail_lower_case", 70, u"abc123"_s, false},
                      AlteredCase{"royal_mail_capitals", 70, u"ABC123"_s, true},
                      AlteredCase{"code128_lower_case", 20, u"abc-123"_s, true},
                      AlteredCase{"code11_check_digits_appended", 1, u"12345"_s, true},
                      AlteredCase{"leitcode_padded", 21, u"12345"_s, false},
                      AlteredCase{"leitcode_full", 21, u"1234567890123"_s, true},
                      AlteredCase{"qr_lower_case", 58, u"abc 条码"_s, true}),
    [](const auto& i) { return std::string(i.param.name); });

// A label whose data its symbology would alter prints as its text and is
// named with the labels that cannot be encoded at all.
TEST(Barcode, DataTheSymbologyWouldAlterIsNamed) {
    ReportTemplate t;
    ReportObject bar{.kind = ObjectKind::Barcode, .name = u"b"_s, .rect = {0, 0, 50, 15}, .text = u"[sptxm]"_s,
                     .symbology = 8};
    t.addBand(BandKind::MasterData, 16).objects.push_back(bar);
    TableRows rows({u"sptxm"_s});
    for (const QString& code : {u"SP-001"_s, u"sp-002"_s, u"条码"_s}) rows.addRow({code});
    EXPECT_EQ(unencodableBarcodes(layoutReport(t, rows)), (QStringList{u"sp-002"_s, u"条码"_s}));
}

TEST(Barcode, DataTheSymbologyCannotEncodeIsNamedOnce) {
    ReportTemplate t;
    ReportObject bar{.kind = ObjectKind::Barcode, .name = u"b"_s, .rect = {0, 0, 50, 15}, .text = u"[sptxm]"_s};
    t.addBand(BandKind::MasterData, 16).objects.push_back(bar);
    TableRows rows({u"sptxm"_s});
    for (const QString& code : {u"6901234"_s, u"条码中文"_s, u"6905"_s, u"条码中文"_s}) rows.addRow({code});
    const LaidOutReport r = layoutReport(t, rows);
    EXPECT_EQ(unencodableBarcodes(r), QStringList{u"条码中文"_s});
    // The label that cannot be encoded still prints its text, not a blank.
    const QImage page = renderPage(r, 0, 100);
    const auto inked = [&page](double topMm) {
        int dark = 0;
        const int y0 = qRound((10 + topMm) / 25.4 * 100), y1 = qRound((10 + topMm + 15) / 25.4 * 100);
        for (int y = y0; y < y1; ++y)
            for (int x = qRound(10 / 25.4 * 100); x < qRound(60 / 25.4 * 100); ++x) dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(inked(16), 20);
}

// The bound a column that must print whole reserves is never narrower than
// the real font prints the text, whatever its letters.
struct BoundCase {
    const char* name;
    QString text;
};
class TextBound : public ::testing::TestWithParam<BoundCase> {};
TEST_P(TextBound, IsNeverBelowThePrintedWidth) {
    PlacedItem item;
    item.fontFamily = ReportObject().fontFamily;
    item.fontSize = 9;
    item.text = GetParam().text;
    EXPECT_GE(textWidthBound(item.text, 9), ld::test::printedWidthMm(item)) << item.text.toStdString();
    item.bold = true;
    EXPECT_GE(textWidthBound(item.text, 9), ld::test::printedWidthMm(item)) << item.text.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Texts, TextBound,
    ::testing::Values(BoundCase{"every_printable_ascii", [] {
                                    QString s;
                                    for (char16_t c = 32; c < 127; ++c) s += QChar(c);
                                    return s;
                                }()},
                      BoundCase{"widest_latin", u"MMMWWWmmm@@@%%%"_s}, BoundCase{"capitals", u"KB2612160001ABCDEFGHNOQU"_s},
                      BoundCase{"chinese", u"不锈钢内六角圆柱头螺钉（全牙）"_s},
                      BoundCase{"mixed", u"M8×30 A2-70 盒(100只) Φ10 GB/T97.1"_s}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StackedRows, JoinTheirPartsUnderOneFieldListAndNameEachRowsPart) {
    TableRows out({u"spbh"_s, u"sl"_s});
    out.addRow({u"A"_s, 2});
    out.addRow({u"B"_s, 0.5});
    const TableRows none({u"spbh"_s});
    TableRows in({u"SL"_s, u"spbh"_s, u"cbj"_s});
    in.addRow({3, u"P"_s, 7.5});
    StackedRows rows(u"mxlx"_s);
    rows.add(u"出库商品"_s, &out);
    rows.add(u"空"_s, &none);
    rows.add(u"入库商品"_s, &in);
    EXPECT_EQ(rows.fieldNames(), (QStringList{u"spbh"_s, u"sl"_s, u"cbj"_s, u"mxlx"_s}));
    ASSERT_EQ(rows.rowCount(), 3);
    QStringList read;
    for (int r = 0; r < 3; ++r) {
        QStringList cells;
        for (int f = 0; f < 4; ++f) cells << rows.value(r, f).toString();
        read << cells.join(u'|');
    }
    EXPECT_EQ(read, (QStringList{u"A|2||出库商品"_s, u"B|0.5||出库商品"_s, u"P|3|7.5|入库商品"_s}));
    EXPECT_FALSE(rows.value(3, 0).isValid());
    EXPECT_FALSE(rows.value(0, 4).isValid());
}

namespace {
// A count sheet's shape: five texts naming the goods, longer than their
// screen widths, then fourteen figures, then two further texts.
struct CountSheet {
    DefaultTemplateSpec spec;
    TableRows rows;
};
CountSheet countSheet() {
    CountSheet s;
    s.spec.caption = u"商品盘点单"_s;
    s.spec.document = true;
    s.spec.columns = {{.field = u"spbh"_s, .title = u"商品编号"_s, .width = 60, .identifies = true},
                      {.field = u"spmc"_s, .title = u"商品名称"_s, .width = 150, .identifies = true},
                      {.field = u"spgg"_s, .title = u"商品规格"_s, .width = 80, .identifies = true},
                      {.field = u"spflmc"_s, .title = u"分类名称"_s, .width = 80},
                      {.field = u"spdwmc"_s, .title = u"库存单位"_s, .width = 60, .identifies = true}};
    QStringList fields{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"spdwmc"_s};
    for (int i = 0; i < 14; ++i) {
        s.spec.columns.push_back({.field = u"n%1"_s.arg(i), .title = u"数量%1"_s.arg(i), .width = 70,
                                  .format = u"#,##0.00"_s, .sum = true, .numeric = true});
        fields << u"n%1"_s.arg(i);
    }
    s.spec.columns.push_back({.field = u"sptxm"_s, .title = u"条码"_s, .width = 90});
    s.spec.columns.push_back({.field = u"bz"_s, .title = u"备注"_s, .width = 150});
    fields << u"sptxm"_s << u"bz"_s;
    s.rows = TableRows(fields);
    const QStringList names{u"不锈钢内六角圆柱头螺钉（全牙）"_s, u"铜"_s};
    for (int r = 0; r < 2; ++r) {
        QVariantList row{u"SPK-2026-00012%1"_s.arg(r), names[r], u"M8×30 A2-70"_s, u"紧固件"_s, u"盒(100只)"_s};
        for (int i = 0; i < 14; ++i) row << 1234567.5 * (i + 1) + r;
        row << u"6901234567892"_s << u"备注文字"_s;
        s.rows.addRow(row);
    }
    return s;
}
}  // namespace

// The columns that say which goods a row is keep the room their values
// need; the figures that no longer fit beside them move to a second line of
// each row, under titles laid out alike, and nothing leaves the page.
TEST(DefaultTemplate, ADocumentTooWideForItsPageMovesFiguresToASecondLine) {
    CountSheet s = countSheet();
    measureColumns(s.spec, s.rows);
    const ReportTemplate t = buildDefaultTemplate(s.spec);
    EXPECT_GT(t.pageWidth, t.pageHeight);
    const Band* master = t.band(BandKind::MasterData);
    const Band* head = t.band(BandKind::ColumnHeader);
    ASSERT_TRUE(master && head);
    EXPECT_DOUBLE_EQ(master->height, 12);
    EXPECT_DOUBLE_EQ(head->height, 12);
    std::set<double> lines;
    for (const ReportObject& o : master->objects) {
        lines.insert(o.rect.top());
        EXPECT_LE(o.rect.right(), t.contentWidth() + 1e-6) << o.name.toStdString();
        const ReportObject* title = nullptr;
        for (const ReportObject& h : head->objects)
            if (h.name == u"Memo_t_"_s + o.name.mid(7)) title = &h;
        ASSERT_TRUE(title) << o.name.toStdString();
        EXPECT_EQ(title->rect, o.rect) << "a title stands over its column";
        for (const ReportObject& other : master->objects) {
            if (&other != &o) {
                EXPECT_FALSE(other.rect.intersects(o.rect)) << o.name.toStdString();
            }
        }
    }
    EXPECT_EQ(lines, (std::set<double>{0, 6}));

    const LaidOutReport r = layoutReport(t, s.rows);
    const std::vector<ld::test::PrintedRun> runs = ld::test::printedRuns(r);
    int row = -1;
    for (const PlacedItem& i : r.items) {
        if (i.band != BandKind::MasterData) continue;
        const QString field = i.object.mid(7);
        const int f = s.rows.fieldIndex(field);
        if (field == u"spbh"_s) ++row;  // the band's first cell starts a row
        const QVariant v = s.rows.value(row, f);
        EXPECT_EQ(ld::test::printedIn(runs, i.page, i.rect),
                  v.typeId() == QMetaType::Double ? formatNumber(v.toDouble(), u"#,##0.00"_s) : v.toString())
            << field.toStdString();
    }
    expectNumbersWhole(r);
}

// A document whose goods names crowd its lines prints each barcode whole,
// on one line, at the size of the cells beside it, never shrunk to fit a
// column that gave way to the names.
struct BarcodeCase {
    const char* name;
    int nameLength;  // characters of the long goods names
};
class DocumentBarcode : public ::testing::TestWithParam<BarcodeCase> {};
TEST_P(DocumentBarcode, PrintsAtTheRowsSizeBesideLongNames) {
    DefaultTemplateSpec spec{.caption = u"销售出货单"_s, .document = true};
    const auto column = [](const char* field, const char* title, int width) {
        return ReportColumn{.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = width};
    };
    spec.columns = {column("spbh", "商品编号", 60), column("spmc", "商品名称", 150), column("spgg", "商品规格", 80),
                    column("sptxm", "条码", 90),    column("spdwmc", "单位", 40),   column("bz", "备注", 150)};
    for (size_t i : {0u, 1u, 2u, 4u}) spec.columns[i].identifies = true;
    spec.columns[3].oneLine = true;
    for (const char* f : {"sl", "dj", "je"})
        spec.columns.push_back({.field = QString::fromLatin1(f), .title = u"数值"_s, .width = 80,
                                .format = u"#,##0.00"_s, .sum = true, .numeric = true});
    QStringList fields;
    for (const ReportColumn& c : spec.columns) fields << c.field;
    TableRows rows(fields);
    const QString longName = QString(u"不锈钢内六角圆柱头螺钉全牙加长型"_s).repeated(4).left(GetParam().nameLength);
    const QStringList barcodes{u"6901234567892"_s, u"69012345678901234567"_s, u"4006381333931"_s};
    for (int r = 0; r < 3; ++r)
        rows.addRow({u"SPK-2026-00012%1"_s.arg(r), longName + QString::number(r), u"M8×30 A2-70 GB/T70.1"_s, barcodes[r],
                     u"盒(100只)"_s, u"备注文字"_s, 1234.5, 12.25, 15122.63});
    measureColumns(spec, rows);
    const LaidOutReport r = layoutReport(buildDefaultTemplate(spec), rows);
    const std::vector<ld::test::PrintedRun> runs = ld::test::printedRuns(r);
    int barcodesSeen = 0;
    for (const PlacedItem& i : r.items) {
        if (i.band != BandKind::MasterData) continue;
        if (i.object != u"Memo_d_sptxm"_s) continue;
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_EQ(i.fontSize, 9.0) << "the row's cells print at 9 pt";
        EXPECT_TRUE(ld::test::placedWhole(i));
        EXPECT_EQ(ld::test::plannedLines(i).size(), 1);
        EXPECT_EQ(ld::test::printedIn(runs, i.page, i.rect), barcodes[barcodesSeen]);
        ++barcodesSeen;
    }
    EXPECT_EQ(barcodesSeen, 3);
}
INSTANTIATE_TEST_SUITE_P(Names, DocumentBarcode,
                         ::testing::Values(BarcodeCase{"short_names", 4}, BarcodeCase{"long_names", 30},
                                           BarcodeCase{"names_wider_than_the_page", 60}),
                         [](const auto& i) { return std::string(i.param.name); });

// A document of two line sets: each set's caption band and totals label
// reach as far as the columns do, no wider than the table under them.
TEST(DefaultTemplate, LineSetBandsAreAsWideAsTheirTable) {
    DefaultTemplateSpec spec{.caption = u"组装与拆卸单"_s, .document = true};
    spec.columns = {{.field = u"spbh"_s, .title = u"商品编号"_s, .width = 60, .identifies = true},
                    {.field = u"spmc"_s, .title = u"商品名称"_s, .width = 120, .identifies = true},
                    {.field = u"sl"_s, .title = u"数量"_s, .width = 60, .format = u"0.00"_s, .sum = true, .numeric = true},
                    {.field = u"je"_s, .title = u"金额"_s, .width = 70, .format = u"0.00"_s, .sum = true, .numeric = true}};
    spec.lineSetField = u"mxlx"_s;
    spec.lineSets = {{.caption = u"出库商品"_s, .totals = {{u"sl"_s, u"YMemo60"_s}, {u"je"_s, u"YMemo61"_s}}},
                     {.caption = u"入库商品"_s, .totals = {{u"sl"_s, u"YMemo62"_s}}}};
    TableRows rows({u"mxlx"_s, u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s});
    rows.addRow({u"出库商品"_s, u"A"_s, u"螺丝"_s, 2.0, 6.0});
    rows.addRow({u"入库商品"_s, u"P"_s, u"套件"_s, 3.0, 60.0});
    measureColumns(spec, rows);
    const ReportTemplate t = buildDefaultTemplate(spec);
    const LaidOutReport r = layoutReport(t, rows);
    double tableLeft = 1e9, tableRight = 0;
    for (const PlacedItem& i : r.items)
        if (i.band == BandKind::ColumnHeader) {
            tableLeft = std::min(tableLeft, i.rect.left());
            tableRight = std::max(tableRight, i.rect.right());
        }
    ASSERT_LT(tableRight - tableLeft, t.contentWidth() - 20) << "the case needs a table narrower than the page";
    int bands = 0, labels = 0;
    for (const PlacedItem& i : r.items) {
        if (i.band == BandKind::GroupHeader) {
            ++bands;
            EXPECT_NEAR(i.rect.left(), tableLeft, 1e-6);
            EXPECT_NEAR(i.rect.right(), tableRight, 1e-6) << i.text.toStdString();
        }
        if (i.object.startsWith(u"Memo_set_total"_s)) {
            ++labels;
            EXPECT_LE(i.rect.right(), tableRight + 1e-6) << i.text.toStdString();
        }
    }
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(labels, 2);
}

// A list continued on further sheets leads with the column that tells its
// rows apart, wherever the grid shows it, and prints it whole on every sheet.
TEST(DefaultTemplate, AContinuedListLeadsWithItsKeyColumnWholeOnEverySheet) {
    WideList w = wideList(45, false);
    w.spec.keyField = u"f4"_s;  // the fifth column; the first is a text alike on every row
    TableRows rows(w.rows.fieldNames());
    for (int r = 0; r < 40; ++r) {
        QVariantList row;
        for (int c = 0; c < 45; ++c) row << (c == 4 ? QVariant(u"KB26121600%1"_s.arg(r, 2, 10, QChar(u'0')))
                                                    : c == 0 ? QVariant(u"同一供应商"_s) : w.rows.value(0, c));
        rows.addRow(row);
    }
    measureColumns(w.spec, rows);
    const ReportTemplate t = buildDefaultTemplate(w.spec);
    EXPECT_EQ(t.band(BandKind::MasterData)->objects.front().name, u"Memo_d_f4"_s);
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_GT(r.pageCount, 2);
    const std::vector<ld::test::PrintedRun> runs = ld::test::printedRuns(r);
    QMap<int, QStringList> keys;
    for (const PlacedItem& i : r.items)
        if (i.object == u"Memo_d_f4"_s) keys[i.page] << ld::test::printedIn(runs, i.page, i.rect);
    EXPECT_EQ(keys.size(), r.pageCount) << "every sheet shows the key";
    QStringList distinct;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        for (const QString& k : *it)
            if (!distinct.contains(k)) distinct << k;
    QStringList expected;
    for (int i = 0; i < 40; ++i) expected << rows.value(i, 4).toString();
    EXPECT_EQ(distinct, expected);
}

// The paper reader sees what the renderer cuts: a name too long for its cell
// reads back as its beginning and "…", a short one whole.
TEST(PrintedText, ReadsBackATextCutForItsCell) {
    ReportTemplate t;
    t.addBand(BandKind::MasterData, 6).objects.push_back({.name = u"s"_s, .rect = {0, 0, 12, 6}, .text = u"[mc]"_s});
    TableRows rows({u"mc"_s});
    rows.addRow({u"很长很长的商品名称文字"_s});
    rows.addRow({u"短"_s});
    const LaidOutReport r = layoutReport(t, rows);
    ASSERT_EQ(r.items.size(), 2u);
    const std::vector<ld::test::PrintedRun> runs = ld::test::printedRuns(r);
    const QString cut = ld::test::printedIn(runs, 0, r.items[0].rect);
    ASSERT_TRUE(cut.endsWith(u'…')) << cut.toStdString();
    EXPECT_GT(cut.size(), 1);
    EXPECT_TRUE(u"很长很长的商品名称文字"_s.startsWith(cut.chopped(1))) << cut.toStdString();
    EXPECT_EQ(ld::test::printedIn(runs, 0, r.items[1].rect), u"短"_s);
}
