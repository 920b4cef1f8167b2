// Writes the seed corpus of the fuzz targets: files as the program meets
// them (exported and imported workbooks, templates, layouts, the connection
// and settings files, label data) and every crafted file small enough to
// be a seed. Run once when the seeds change:
//   fuzz_seeds tests/fuzz/corpus

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "biff8writer.h"
#include "craftedfiles.h"
#include "kit/office/export.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/templatestream.h"
#include "kit/settings/scramble.h"
#include "kit/settings/settings.h"
#include "xlsxfile.h"

using namespace Qt::StringLiterals;
using ld::test::sampleXls;

namespace {

QString g_root;

void put(const char* target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(g_root + u'/' + QString::fromLatin1(target));
    QFile f(g_root + u'/' + QString::fromLatin1(target) + u'/' + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook as the grids export it: shared strings, styles, dates, widths.
QByteArray exportedWorkbook() {
    ld::office::ExportTable t;
    t.columns = {{u"spbh"_s, u"商品编号"_s, 90, ld::office::ExportColumn::Kind::Text},
                 {u"spmc"_s, u"商品名称"_s, 120, ld::office::ExportColumn::Kind::Text},
                 {u"sl"_s, u"数量"_s, 70, ld::office::ExportColumn::Kind::Number},
                 {u"rq"_s, u"日期"_s, 100, ld::office::ExportColumn::Kind::Date}};
    t.rowCount = 3;
    const QVariant cells[3][4] = {
        {u"0001"_s, u"苹果 <红>"_s, 12.5, QDate(2026, 1, 5)},
        {u"0002"_s, u"梨&\"雪花\""_s, -3.0, QDateTime(QDate(2026, 2, 1), QTime(10, 30))},
        {u"0003"_s, QVariant(), 1234567890123.0, QVariant()}};
    t.value = [cells](int r, int c) { return cells[r][c]; };
    t.text = [cells](int r, int c) { return cells[r][c].toString(); };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"export.xlsx"_s);
    if (!ld::office::writeTable(path, ld::office::ExportFormat::Xlsx, t)) std::exit(1);
    return fileBytes(path);
}

// Shared strings with rich runs and a phonetic run, a formula's text, a
// logical value and an error value.
QByteArray richWorkbook() {
    using ld::test::CraftedPart;
    const QByteArray rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"str\"><f>A1&amp;B1</f><v>甲乙</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3.5000000000000001E-3</v></c><c r=\"B3\"><v>42</v></c></row>";
    return ld::test::craftedXlsx(
        {ld::test::worksheetPart(rows),
         ld::test::sharedStringsPart(
             "<si><r><rPr><b/></rPr><t>甲</t></r><r><t xml:space=\"preserve\"> 乙 </t></r>"
             "<rPh sb=\"0\" eb=\"1\"><t>こう</t></rPh></si><si><t>&lt;&#x4E19;&#19969;&gt;</t></si>")});
}

// Little-endian pieces of BIFF records.
QByteArray le16(quint16 v) {
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}
QByteArray le32(quint32 v) {
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}
QByteArray leDouble(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    return le32(quint32(bits)) + le32(quint32(bits >> 32));
}
QByteArray cellHead(int row, int column, int xf) {
    return le16(quint16(row)) + le16(quint16(column)) + le16(quint16(xf));
}
// A BIFF8 string with a 16-bit count, in 16-bit characters.
QByteArray wideText(const QString& s) {
    QByteArray out = le16(quint16(s.size())) + char(1);
    for (QChar c : s) out += le16(c.unicode());
    return out;
}
QByteArray xfRecord(quint16 format) {
    return ld::test::biffRecord(0x00E0, le16(0) + le16(format) + QByteArray(16, '\0'));
}

// A bare Excel 2.x-4.0 worksheet, as those versions wrote it: BOF of its
// version, a number, a label, its EOF.
QByteArray oldWorksheet(quint16 bof) {
    using ld::test::biffRecord;
    const QByteArray head = bof == 0x0009 ? le16(2) + le16(0x0010) : le16(0) + le16(0x0010) + le16(0);
    return biffRecord(bof, head) + biffRecord(0x0200, le16(0) + le16(2) + le16(0) + le16(2)) +
           biffRecord(0x0203, cellHead(0, 0, 15) + leDouble(1.5)) +
           biffRecord(0x0204, cellHead(1, 1, 15) + le16(3) + "abc") + biffRecord(0x000A, {});
}

// A book of the 1904 date system whose cells show dates, times of day,
// elapsed times and plain numbers by built-in and written formats, in
// NUMBER, RK and MULRK records.
QByteArray datesOf1904() {
    using ld::test::biffRecord;
    ld::test::XlsOptions options;
    options.globalRecords = biffRecord(0x0022, le16(1)) +
                            biffRecord(0x041E, le16(164) + wideText(u"yyyy\"年\"m\"月\"d\"日\";@"_s)) +
                            biffRecord(0x041E, le16(165) + wideText(u"[h]:mm:ss"_s)) +
                            biffRecord(0x041E, le16(166) + wideText(u"[$-804]h:mm AM/PM;[Red]0.00"_s)) +
                            xfRecord(164) + xfRecord(165) + xfRecord(166) + xfRecord(46) + xfRecord(22);
    QByteArray cells;
    cells += biffRecord(0x0203, cellHead(1, 0, 18) + leDouble(43659));
    cells += biffRecord(0x0203, cellHead(1, 1, 19) + leDouble(12.3));
    cells += biffRecord(0x0203, cellHead(1, 2, 20) + leDouble(0.354166666666667));
    cells += biffRecord(0x027E, cellHead(1, 3, 21) + le32((3u << 2) | 2));
    cells += biffRecord(0x00BD, le16(2) + le16(0) + le16(22) + le32(0x40E56000u) + le16(18) + le32((150u << 2) | 3) +
                                    le16(16) + le32((42u << 2) | 2) + le16(2));
    return ld::test::makeXls({{u"日期"_s, {{0, 0, u"日期"_s}, {0, 1, u"工时"_s}, {0, 2, u"时间"_s}}, {}, cells}},
                             options);
}

// Shared strings cut across many CONTINUE records, characters and all.
QByteArray continuedSharedStrings() {
    std::vector<ld::test::XlsCell> cells;
    for (int i = 0; i < 60; ++i)
        cells.push_back({i / 3, i % 3, QString(5 + i % 11, QChar(u'甲' + i)) + u"码"_s + QString::number(i)});
    ld::test::XlsOptions options;
    options.sstRecordLimit = 41;
    return ld::test::makeXls({{u"商品"_s, cells}}, options);
}

// Rich text (a RSTRING with its runs), a formula's text in a STRING record
// (one going on in a CONTINUE record), a logical value and an error value.
QByteArray richTextAndFormulaStrings() {
    using ld::test::biffRecord;
    QByteArray cells;
    cells += biffRecord(0x00D6, cellHead(0, 0, 16) + wideText(u"粗体和斜体"_s) + le16(2) + le32(0) + le32(0x00010002));
    cells += biffRecord(0x0006, cellHead(0, 1, 16) + QByteArray(6, '\0') + le16(0xFFFF) + QByteArray(10, '\0'));
    cells += biffRecord(0x0207, wideText(u"公式的文本"_s));
    const QString longText(40, QChar(u'长'));
    const QByteArray whole = wideText(longText);
    cells += biffRecord(0x0006, cellHead(0, 2, 16) + QByteArray(6, '\0') + le16(0xFFFF) + QByteArray(10, '\0'));
    cells += biffRecord(0x0207, whole.left(3 + 40));
    cells += biffRecord(0x003C, QByteArray(1, char(1)) + whole.mid(3 + 40));
    cells += biffRecord(0x0205, cellHead(1, 0, 16) + char(1) + char(0));
    cells += biffRecord(0x0205, cellHead(1, 1, 16) + char(0x07) + char(1));
    cells += biffRecord(0x0006, cellHead(1, 2, 16) + leDouble(1.1399999999999999) + QByteArray(10, '\0'));
    return ld::test::makeXls({{u"文本"_s, {{2, 0, u"x"_s}}, {}, cells}});
}

// A package with its parts in a folder of their own, styles of dates and
// elapsed times in the 1904 system, and texts with escapes, line ends and runs.
QByteArray styledPackage() {
    const QByteArray styles =
        "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
        "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"><alignment wrapText=\"1\"/></xf><xf numFmtId=\"46\"/></cellXfs>";
    const QByteArray rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"str\"><f>A1&amp;B1</f><v>a_x000D_b</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>43659</v></c><c r=\"B2\" s=\"2\"><v>12.3</v></c>"
        "<c r=\"C2\" s=\"3\"><v>0</v></c><c r=\"D2\" s=\"4\"><v>1.5</v></c>"
        "<c r=\"E2\"><v>1.1399999999999999</v></c><c r=\"F2\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Hello\r\nFoo</t></is></c></row>";
    return ld::test::makeXlsx({.sheetData = rows,
                               .sharedStrings = "<si><t>_x005F_x0000_ and _x000D_</t></si>"
                                                "<si><r><rPr><b/></rPr><t>甲</t></r><r><t>乙</t></r></si>",
                               .styles = styles,
                               .date1904 = true,
                               .folder = "book/parts"});
}

// Dates of the ISO form, formats showing parts of a date or time, numbers
// beyond the plain digits and a shared-text cell without a value.
QByteArray partsOfDatesPackage() {
    const QByteArray styles =
        "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"d\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"m&quot;月&quot;d&quot;日&quot; h AM/PM\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"mmmm yy [Red]\\-ss\"/></numFmts>"
        "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"166\"/></cellXfs>";
    const QByteArray rows =
        "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2023-07-15T18:30:00</v></c><c r=\"B1\" t=\"s\"/>"
        "<c r=\"C1\" s=\"1\"><v>45122.5</v></c><c r=\"D1\" s=\"2\"><v>45122.75</v></c>"
        "<c r=\"E1\" s=\"3\"><v>45122.0001</v></c><c r=\"F1\"><v>1E+300</v></c></row>";
    return ld::test::makeXlsx({.sheetData = rows, .sharedStrings = "<si><t>甲</t></si>", .styles = styles});
}

QByteArray templateWithEverything() {
    ld::report::ReportTemplate t = ld::report::buildDefaultTemplate(
        {.caption = u"进货单"_s,
         .columns = {{u"spbh"_s, u"商品编号"_s, 90},
                     {u"spmc"_s, u"商品名称"_s, 160},
                     {u"sl"_s, u"数量"_s, 70, u"0.##"_s, true, true},
                     {u"je"_s, u"金额"_s, 80, u"#,##0.00"_s, true, true}},
         .headerFields = {{u"djbh"_s, u"单据编号"_s}, {u"kdrq"_s, u"开单日期"_s}},
         .document = true});
    ld::report::Band& band = t.addBand(ld::report::BandKind::GroupHeader, 6);
    band.groupField = u"spmc"_s;
    ld::report::ReportObject code;
    code.kind = ld::report::ObjectKind::Barcode;
    code.name = u"bar"_s;
    code.rect = QRectF(0, 0, 40, 6);
    code.text = u"[spbh]"_s;
    code.symbology = 8;
    band.objects.push_back(code);
    ld::report::ReportObject picture;
    picture.kind = ld::report::ObjectKind::Picture;
    picture.name = u"logo"_s;
    picture.rect = QRectF(40, 0, 6, 6);
    picture.picture = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    band.objects.push_back(picture);
    return ld::report::writeTemplate(t).toUtf8();
}

QByteArray iniText(const std::vector<std::tuple<QString, QString, QString>>& values) {
    ld::settings::IniData d;
    for (const auto& [section, key, value] : values) d.set(section, key, value);
    return d.text();
}

// A value the common INI readers would take for a serialized list of lists,
// nested `depth` deep: such readers recurse once per level.
QByteArray nestedVariantIni(int depth) {
    QByteArray value = "@Variant(";
    for (int i = 0; i < depth; ++i) value += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    return "[sp]\nym=" + value + "\\0\\0\\0\\n\\0\\0\\0\\x2\\0x)\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    for (const ld::test::CraftedFile& c : ld::test::craftedFiles()) {
        if (!c.seed) continue;
        const QByteArray bytes = c.bytes();
        put(bytes.startsWith("PK") ? "xlsx" : "xls", QString::fromLatin1(c.name), bytes);
    }
    put("xlsx", u"good_partners"_s, ld::test::goodPartnersWorkbook());
    put("xlsx", u"exported"_s, exportedWorkbook());
    put("xlsx", u"rich_shared_strings"_s, richWorkbook());
    put("xls", u"good_goods"_s, ld::test::goodGoodsWorkbook());
    put("xls", u"dates_numbers_two_sheets"_s, sampleXls());
    put("xls", u"old_excel_4_worksheet"_s, oldWorksheet(0x0409));
    put("xls", u"old_excel_2_worksheet"_s, oldWorksheet(0x0009));
    put("xls", u"dates_of_1904_and_elapsed_times"_s, datesOf1904());
    put("xls", u"shared_strings_continued"_s, continuedSharedStrings());
    put("xls", u"rich_text_and_formula_strings"_s, richTextAndFormulaStrings());
    put("xlsx", u"styled_package_elsewhere_of_1904"_s, styledPackage());
    put("xlsx", u"parts_of_dates_and_long_numbers"_s, partsOfDatesPackage());
    // Files of other kinds under an .xls name.
    put("xls", u"web_page"_s, "<html><body><table><tr><td>编号</td></tr></table></body></html>");
    put("xls", u"xml_workbook_of_2003"_s,
        "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?>"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet/></Workbook>");
    put("xls", u"tab_separated_text"_s, "编号\t名称\r\nA1\t苹果\r\n");

    for (const char* fixture : {"simple_list", "grouped_sums", "document_header"})
        put("template", QString::fromLatin1(fixture),
            fileBytes(QStringLiteral(LEDGERDESK_REPORT_FIXTURES) + u'/' + QString::fromLatin1(fixture) +
                      u"/template.txt"_s));
    put("template", u"document_with_barcode_and_picture"_s, templateWithEverything());
    put("template", u"tiny_page_tall_band"_s,
        "ledgerdesk-report 1\npage width=12 height=12 left=1 top=1 right=1 bottom=1\n"
        "band kind=MasterData height=9999\nobject kind=Text name=a x=0 y=0 w=5 h=9999 text=[spmc]\nend\n");

    put("layout", u"three_columns"_s, ";spbh/000901;spmc/001601;sl/000700");
    put("layout", u"odd_entries"_s, ";;a/b/000101;/000011;x/12345;y/-00011;z/00010x;名称/000801");

    put("connection", u"postgres"_s,
        iniText({{u"sp"_s, u"ym"_s, ld::settings::scramble(u"192.168.1.10"_s)},
                 {u"sp"_s, u"dkh"_s, ld::settings::scramble(u"5432"_s)},
                 {u"sp"_s, u"dlm"_s, ld::settings::scramble(u"ledger"_s)},
                 {u"sp"_s, u"sjk"_s, ld::settings::scramble(u"zhangtao_2026"_s)}}));
    put("connection", u"nested_variant_40000"_s, nestedVariantIni(40000));

    put("settings", u"program"_s,
        iniText({{u"sp"_s, u"Initial Catalog"_s, u"演示账套"_s},
                 {u"sp"_s, u"Data Source"_s, u"/home/op/.local/share/ledgerdesk/accounts"_s},
                 {u"sp"_s, u"Password"_s, ld::settings::scramble(u"secret"_s)},
                 {u"programs"_s, u"editor"_s, u" gedit, --new-window ; x"_s},
                 {u"cgjhgl"_s, u"bs"_s, u"@0\t\"a\\b\"\n"_s}}));
    put("settings", u"escapes"_s,
        "; comment\n[General]\nk=v\n[a%20b]\nx%U4E2D=\"q,;=\" ; tail\ny=\\x41\\101\\n\\\"z\n@k=@@at\n"
        "v=@ByteArray(raw)\nw=@Rect(1 2 3 4)\n[a b]\nx=dup\n");

    put("barcode", u"code128"_s, QByteArray(1, char(19)) + "SP00001");
    put("barcode", u"code39_lower_case"_s, QByteArray(1, char(7)) + "abc-123");
    put("barcode", u"ean13"_s, QByteArray(1, char(12)) + "6901234567892");
    put("barcode", u"qr_chinese"_s, QByteArray(1, char(57)) + "条码中文");
    put("barcode", u"dpleit_short"_s, QByteArray(1, char(20)) + "12345");
    return 0;
}
