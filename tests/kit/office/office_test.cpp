#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "biff8writer.h"
#include "xlsxfile.h"
#include "kit/office/export.h"
#include "kit/office/workbook.h"

using namespace Qt::StringLiterals;
using ld::test::sampleXls;
using namespace ld::office;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small sheet's rows as texts, each cut at `width` and at its own last
// value within it.
std::vector<QStringList> textsOf(const Sheet& s, int width) {
    std::vector<QStringList> out;
    for (int r = 0; r < s.rowCount(); ++r) {
        QStringList row;
        for (const Cell& c : s.row(r)) {
            if (c.column >= width) break;
            while (row.size() < c.column) row << QString();
            row << s.text(c);
        }
        out.push_back(row);
    }
    return out;
}

TEST(WorkbookImport, ReadsXlsRowsByColumn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"staff.xls"_s);
    writeFile(path, sampleXls());
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    ASSERT_EQ(wb.sheets.size(), 2u);
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.name, u"职员"_s);
    ASSERT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.columnCount(), 4);
    EXPECT_EQ(s.text(0, 1), u"姓名"_s);
    EXPECT_EQ(s.text(1, 0), u"0001"_s);  // codes stay text
    EXPECT_DOUBLE_EQ(s.cell(1, 2).toDouble(), 3500.5);
    EXPECT_EQ(s.text(2, 2), u"42"_s);
    EXPECT_EQ(s.cell(1, 3).toDate(), QDate(2024, 3, 1));
    EXPECT_FALSE(s.cell(2, 3).isValid());
    EXPECT_FALSE(s.cell(9, 9).isValid());
    EXPECT_EQ(wb.sheets[1].text(0, 0), u"x"_s);
}

// A number cell reads back as the operator typed it: never an exponent, never
// fewer digits than the file holds.
struct TypedNumberCase {
    const char* name;
    const char* written;  // the cell's <v> as a spreadsheet stores it
    const char* text;
};
class TypedNumbers : public ::testing::TestWithParam<TypedNumberCase> {};
TEST_P(TypedNumbers, XlsxCellReadsAsTyped) {
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"n.xlsx"_s);
    writeFile(path, ld::test::makeXlsx(QByteArray("<row r=\"1\"><c r=\"B1\"><v>") + c.written + "</v></c></row>"));
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    EXPECT_EQ(wb.sheets[0].text(0, 1), QString::fromLatin1(c.text));
    EXPECT_EQ(wb.sheets[0].cell(0, 1).typeId(), QMetaType::Double);
}
INSTANTIATE_TEST_SUITE_P(
    Cells, TypedNumbers,
    ::testing::Values(TypedNumberCase{"small_fraction_with_noise", "5.0000000000000002E-5", "0.00005"},
                      TypedNumberCase{"long_barcode_digits", "1234567890123456789", "1234567890123456789"},
                      TypedNumberCase{"fifteen_digits_as_exponent", "1.23456789012345E+18", "1234567890123450000"},
                      TypedNumberCase{"trailing_zero", "3500.50", "3500.5"},
                      TypedNumberCase{"whole", "42", "42"},
                      TypedNumberCase{"negative", "-0.1", "-0.1"},
                      TypedNumberCase{"tiny", "1E-10", "0.0000000001"},
                      TypedNumberCase{"seventeen_digits_of_a_short_decimal", "1.1399999999999999", "1.14"},
                      TypedNumberCase{"seventeen_digits_below_one", "0.10000000000000001", "0.1"},
                      TypedNumberCase{"leading_zeros", "007", "7"},
                      TypedNumberCase{"negative_zero", "-0.0", "0"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(WorkbookImport, XlsNumbersReadAsTyped) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"n.xls"_s);
    writeFile(path, ld::test::makeXls({{u"S"_s, {{0, 0, 0.00005}, {0, 1, 1234567890123450000.0}, {0, 2, 2.5}}}}));
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    EXPECT_EQ(wb.sheets[0].text(0, 0), u"0.00005"_s);
    EXPECT_EQ(wb.sheets[0].text(0, 1), u"1234567890123450000"_s);
    EXPECT_EQ(wb.sheets[0].text(0, 2), u"2.5"_s);
}

// Styled cells without a value stretch the used range to the last column and
// row; they must take no room and add no row or column.
TEST(WorkbookImport, StyledEmptyCellsTakeNoRoom) {
    QByteArray rows = ld::test::xlsxRow(1, {u"编号"_s, u"名称"_s}) + ld::test::xlsxRow(2, {u"A1"_s, u"甲"_s}) +
                      ld::test::xlsxRow(3, {u"A2"_s, QString(), u"乙"_s});
    for (int r = 4; r < 2004; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\" s=\"1\"/></row>";
    rows += "<row r=\"1048576\"><c r=\"A1048576\" s=\"1\"/></row>";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"styled.xlsx"_s);
    writeFile(path, ld::test::makeXlsx(rows));
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.columnCount(), 3);
    EXPECT_EQ(s.text(2, 2), u"乙"_s);
    EXPECT_FALSE(s.cell(2, 1).isValid());
    // The texts keep each row to its own cells, cut at the asked width.
    const std::vector<QStringList> texts = textsOf(s, 2);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], (QStringList{u"编号"_s, u"名称"_s}));
    EXPECT_EQ(texts[2], (QStringList{u"A2"_s}));
}

struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

TEST(WorkbookImport, ForeignAndMissingFilesGiveAMessage) {
    QTemporaryDir dir;
    EXPECT_FALSE(readWorkbook(dir.filePath(u"none.xls"_s)).ok);
    EXPECT_EQ(readWorkbook(dir.filePath(u"none.xls"_s)).error, u"文件不存在!"_s);
    const std::vector<BadFileCase> cases{{"empty", QByteArray()},
                                         {"text", "编号,姓名\n1,2\n"},
                                         {"compound_header_only", sampleXls().left(512)},
                                         {"zip_without_directory", QByteArray("PK\x03\x04garbage", 11)}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + u".xls"_s);
        writeFile(path, c.bytes);
        const Workbook wb = readWorkbook(path);
        EXPECT_FALSE(wb.ok) << c.name;
        EXPECT_FALSE(wb.error.isEmpty()) << c.name;
    }
}

// Flipped bytes and cut-off files must give a workbook or a message, never a crash.
TEST(WorkbookImport, MutatedWorkbooksNeverCrash) {
    QTemporaryDir dir;
    const QByteArray good = sampleXls();
    QRandomGenerator rng(20260314);
    int opened = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        if (round % 4 == 0) {
            bytes.truncate(qsizetype(rng.bounded(quint32(bytes.size()))));
        } else {
            const int flips = 1 + int(rng.bounded(8u));
            for (int i = 0; i < flips; ++i) {
                // Most flips land in the header, tables and records that steer the parser.
                const quint32 at = round % 2 ? rng.bounded(quint32(bytes.size())) : rng.bounded(1024u + 256u);
                bytes[qsizetype(at % quint32(bytes.size()))] = char(rng.bounded(256u));
            }
        }
        const QString path = dir.filePath(u"m.xls"_s);
        writeFile(path, bytes);
        const Workbook wb = readWorkbook(path);
        if (wb.ok)
            ++opened;
        else {
            ++refused;
            EXPECT_FALSE(wb.error.isEmpty());
        }
    }
    EXPECT_EQ(opened + refused, 400);
    EXPECT_GT(refused, 0);
}

ExportTable sampleTable();

TEST(WorkbookImport, MutatedXlsxNeverCrashes) {
    QTemporaryDir dir;
    const QString source = dir.filePath(u"good.xlsx"_s);
    ASSERT_TRUE(writeTable(source, ExportFormat::Xlsx, sampleTable()));
    const QByteArray good = readFile(source);
    ASSERT_TRUE(readWorkbook(source).ok);
    QRandomGenerator rng(7);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        if (round % 3 == 0) {
            bytes.truncate(qsizetype(rng.bounded(quint32(bytes.size()))));
        } else {
            for (int i = 0, n = 1 + int(rng.bounded(6u)); i < n; ++i)
                bytes[qsizetype(rng.bounded(quint32(bytes.size())))] = char(rng.bounded(256u));
        }
        const QString path = dir.filePath(u"m.xlsx"_s);
        writeFile(path, bytes);
        const Workbook wb = readWorkbook(path);
        if (!wb.ok) {
            ++refused;
            EXPECT_FALSE(wb.error.isEmpty());
        }
    }
    EXPECT_GT(refused, 0);
}

ExportTable sampleTable() {
    ExportTable t;
    t.columns = {{u"spbh"_s, u"商品编号"_s, 90, ExportColumn::Kind::Text},
                 {u"sl"_s, u"数量"_s, 70, ExportColumn::Kind::Number},
                 {u"rq"_s, u"日期"_s, 100, ExportColumn::Kind::Date},
                 {u"bz"_s, u"备注"_s, 140, ExportColumn::Kind::Text}};
    t.rowCount = 3;
    const QVariant cells[3][4] = {
        {u"0001"_s, 12.5, QDate(2026, 1, 5), u"a,\"b\" <c>"_s},
        {u"0002"_s, -3.0, QVariant(), u"中文{}\\"_s},
        {u"0003"_s, QVariant(), QDateTime(QDate(2026, 2, 1), QTime(10, 30)), QVariant()}};
    t.value = [cells](int r, int c) { return cells[r][c]; };
    t.text = [cells](int r, int c) {
        const QVariant& v = cells[r][c];
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"yyyy-MM-dd"_s);
        return v.toString();
    };
    return t;
}

TEST(Export, WorkbookKeepsNumbersDatesTitlesAndWidths) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.xlsx"_s);
    QString error;
    ASSERT_TRUE(writeTable(path, ExportFormat::Xlsx, sampleTable(), &error)) << error.toStdString();
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets.at(0);
    EXPECT_EQ(s.text(0, 0), u"商品编号"_s);
    EXPECT_EQ(s.text(1, 0), u"0001"_s);
    EXPECT_EQ(s.cell(1, 1).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.cell(2, 1).toDouble(), -3.0);
    // Dates are stored as day numbers with a date format, and read back as
    // the sheet shows them: dates, and a date with its time.
    EXPECT_EQ(s.cell(1, 2), QVariant(QDate(2026, 1, 5)));
    EXPECT_EQ(s.cell(3, 2), QVariant(QDateTime(QDate(2026, 2, 1), QTime(10, 30))));
    EXPECT_EQ(s.text(3, 2), u"2026-02-01 10:30:00"_s);
    EXPECT_EQ(s.text(2, 3), u"中文{}\\"_s);
    EXPECT_FALSE(s.cell(3, 3).isValid());
    const QByteArray sheetXml = readArchiveMember(path, u"xl/worksheets/sheet1.xml"_s);
    EXPECT_TRUE(sheetXml.contains("<col min=\"4\" max=\"4\" width=\"20.7")) << sheetXml.left(600).constData();
    const QByteArray styles = readArchiveMember(path, u"xl/styles.xml"_s);
    EXPECT_TRUE(styles.contains("yyyy-mm-dd"));
    EXPECT_TRUE(styles.contains("<b/>"));
}

TEST(Export, ACellLongerThanAWorkbookCellIsCutToTheLimitAndCounted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.xlsx"_s);
    ExportTable t;
    t.columns = {{u"bz"_s, u"备注"_s, 140, ExportColumn::Kind::Text},
                 {u"rq"_s, u"日期"_s, 100, ExportColumn::Kind::DateOnly}};
    t.rowCount = 2;
    const QString longText = QString(40000, QChar(u'长'));
    t.value = [&](int r, int c) -> QVariant {
        if (c == 1) return QDateTime(QDate(2026, 12, 14), QTime(9, 30));
        return r == 0 ? longText : u"短"_s;
    };
    int cut = -1;
    QString error;
    ASSERT_TRUE(writeTable(path, ExportFormat::Xlsx, t, &error, &cut)) << error.toStdString();
    EXPECT_EQ(cut, 1);
    const Workbook wb = readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets.at(0);
    EXPECT_TRUE(longText.startsWith(s.text(1, 0)));
    EXPECT_GE(s.text(1, 0).size(), 10000);  // cut, not dropped
    EXPECT_EQ(s.text(2, 0), u"短"_s);
    // A date-only column drops the time of day.
    EXPECT_EQ(s.cell(1, 1), QVariant(QDate(2026, 12, 14)));
}

// A link planted at the chosen name is replaced by the export: its target
// keeps its bytes and the name holds the exported file.
TEST(Export, ALinkAtTheChosenNameIsReplacedNotWrittenThrough) {
    const struct {
        const char* name;
        ExportFormat format;
    } cases[] = {{"a.xlsx", ExportFormat::Xlsx}, {"a.csv", ExportFormat::Csv}, {"a.txt", ExportFormat::Text}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"target"_s);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        ASSERT_TRUE(QFile::link(target, path)) << c.name;
        ASSERT_TRUE(writeTable(path, c.format, sampleTable())) << c.name;
        EXPECT_EQ(readFile(target), QByteArray("kept")) << c.name;
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << c.name;
        EXPECT_GT(readFile(path).size(), 4) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2) << c.name;
    }
}

TEST(Export, TextFormatsReadBack) {
    QTemporaryDir dir;
    const ExportTable t = sampleTable();

    ASSERT_TRUE(writeTable(dir.filePath(u"a.csv"_s), ExportFormat::Csv, t));
    const QByteArray csv = readFile(dir.filePath(u"a.csv"_s));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList csvLines = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_s);
    EXPECT_EQ(csvLines.value(0), u"商品编号,数量,日期,备注"_s);
    EXPECT_EQ(csvLines.value(1), u"0001,12.5,2026-01-05,\"a,\"\"b\"\" <c>\""_s);

    ASSERT_TRUE(writeTable(dir.filePath(u"a.txt"_s), ExportFormat::Text, t));
    const QStringList txt = QString::fromUtf8(readFile(dir.filePath(u"a.txt"_s))).split(u"\r\n"_s);
    EXPECT_EQ(txt.value(2), u"0002\t-3\t\t中文{}\\"_s);
    EXPECT_EQ(txt.size(), 5);  // titles, three rows, the empty rest after the last line end

    ASSERT_TRUE(writeTable(dir.filePath(u"a.htm"_s), ExportFormat::Html, t));
    const QString html = QString::fromUtf8(readFile(dir.filePath(u"a.htm"_s)));
    EXPECT_TRUE(html.contains(u"<th width=\"90\">商品编号</th>"_s));
    EXPECT_TRUE(html.contains(u"<td>a,&quot;b&quot; &lt;c&gt;</td>"_s));
    EXPECT_EQ(html.count(u"<tr>"_s), 4);

    ASSERT_TRUE(writeTable(dir.filePath(u"a.rtf"_s), ExportFormat::Rtf, t));
    const QByteArray rtf = readFile(dir.filePath(u"a.rtf"_s));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\u20013?\\u25991?\\{\\}\\\\"));  // 中文{}\ escaped
    EXPECT_EQ(rtf.count("\\row"), 4);
}

TEST(Export, PicturesGoIntoTheWorkbookAndFailuresRemoveTheFile) {
    QTemporaryDir dir;
    ExportTable t = sampleTable();
    // A 1x1 PNG.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    t.picture = [png](int row) { return row == 1 ? QByteArray() : png; };
    const QString path = dir.filePath(u"pic.xlsx"_s);
    ASSERT_TRUE(writeTable(path, ExportFormat::Xlsx, t));
    EXPECT_FALSE(readArchiveMember(path, u"xl/media/image1.png"_s).isEmpty());
    // Rows 1 and 3 carry the picture (stored once), row 2 has none.
    const QByteArray drawing = readArchiveMember(path, u"xl/drawings/drawing1.xml"_s);
    EXPECT_EQ(drawing.count("<xdr:pic>"), 2);
    EXPECT_TRUE(drawing.contains("<xdr:row>1</xdr:row>"));
    EXPECT_TRUE(drawing.contains("<xdr:row>3</xdr:row>"));
    EXPECT_FALSE(drawing.contains("<xdr:row>2</xdr:row>"));
    EXPECT_TRUE(readWorkbook(path).ok);

    QString error;
    EXPECT_FALSE(
        writeTable(dir.filePath(u"no/such/dir/x.xlsx"_s), ExportFormat::Xlsx, sampleTable(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeTable(dir.filePath(u"no/such/dir/x.csv"_s), ExportFormat::Csv, sampleTable()));
}

TEST(Export, FormatFollowsTheExtension) {
    EXPECT_EQ(formatForPath(u"a.XLS"_s), ExportFormat::Xlsx);
    EXPECT_EQ(formatForPath(u"a.xlsx"_s), ExportFormat::Xlsx);
    EXPECT_EQ(formatForPath(u"a.html"_s), ExportFormat::Html);
    EXPECT_EQ(formatForPath(u"a.csv"_s), ExportFormat::Csv);
    EXPECT_EQ(formatForPath(u"a.rtf"_s), ExportFormat::Rtf);
    EXPECT_EQ(formatForPath(u"a"_s), ExportFormat::Text);
}

}  // namespace

namespace {

// A worksheet of captions in A to C, values right of them, and enough rows
// that reading it takes many progress steps.
QString captionedSheet(QTemporaryDir& dir) {
    const QString path = dir.filePath(u"wide.xlsx"_s);
    const QByteArray rows = ld::test::xlsxRow(1, {u"编号"_s, u"名称"_s, u"单位"_s});
    const auto row = [](qint64 i) {
        return ld::test::xlsxRow(int(i) + 2, {u"%1"_s.arg(i), u"名称"_s, u"个"_s, {}, u"右边"_s});
    };
    EXPECT_TRUE(ld::test::writeCraftedXlsx(path, {ld::test::worksheetPart(rows, row, 20'000)}));
    return path;
}

}  // namespace

TEST(WorkbookBounds, ImportsKeepNothingRightOfTheCaptions) {
    QTemporaryDir dir;
    const QString path = captionedSheet(dir);
    const Workbook all = readWorkbook(path);
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    EXPECT_EQ(all.sheets[0].columnCount(), 5);
    EXPECT_EQ(all.sheets[0].text(1, 4), u"右边"_s);
    const Workbook import = readWorkbook(path, ReadOptions::forImport());
    ASSERT_TRUE(import.ok) << import.error.toStdString();
    const Sheet& s = import.sheets[0];
    EXPECT_EQ(s.columnCount(), 3);
    ASSERT_EQ(s.rowCount(), 20'001);
    EXPECT_EQ(textsOf(s, 10)[20'000], (QStringList{u"19999"_s, u"名称"_s, u"个"_s}));
}

TEST(WorkbookBounds, ProgressRisesToTheEndAndAStopKeepsNothing) {
    QTemporaryDir dir;
    const QString path = captionedSheet(dir);
    ReadOptions o;
    QList<int> seen;
    o.progress = [&seen](int permille) {
        seen << permille;
        return true;
    };
    ASSERT_TRUE(readWorkbook(path, o).ok);
    ASSERT_GT(seen.size(), 10);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1000);

    int calls = 0;
    o.progress = [&calls](int) { return ++calls < 3; };
    const Workbook stopped = readWorkbook(path, o);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.error.isEmpty());
    EXPECT_TRUE(stopped.sheets.empty());
    EXPECT_EQ(calls, 3);
}

TEST(WorkbookBounds, EachBoundNamesItselfWhenPassed) {
    QTemporaryDir dir;
    const QString path = captionedSheet(dir);
    ReadOptions o;
    o.bounds.cells = 1000;
    EXPECT_EQ(readWorkbook(path, o).error, u"工作簿中有值的单元格超过1000个的上限,不能读取该文件!"_s);
    o = {};
    o.bounds.bytes = 1 << 20;
    EXPECT_EQ(readWorkbook(path, o).error, u"工作簿解压后超过1MB的上限,不能读取该文件!"_s);
}

namespace {

QByteArray le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }
QByteArray le32(quint32 v) { return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16)); }
QByteArray leDouble(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    return le32(quint32(bits)) + le32(quint32(bits >> 32));
}
// A BIFF8 string with a 16-bit count, in 16-bit characters.
QByteArray biffText(const QString& s) {
    QByteArray out = le16(quint16(s.size())) + char(1);
    for (QChar c : s) out += le16(c.unicode());
    return out;
}
QByteArray cellHead(int row, int column, int xf) { return le16(quint16(row)) + le16(quint16(column)) + le16(quint16(xf)); }
// A cell format pointing at a number format; the rest of its bytes plain.
QByteArray xfRecord(quint16 format) { return ld::test::biffRecord(0x00E0, le16(0) + le16(format) + QByteArray(16, '\0')); }

Workbook readBytes(const QByteArray& bytes, const ReadOptions& o = {}) { return readWorkbookData(bytes, o); }

}  // namespace

// Every kind of cell record a spreadsheet writes, and the number formats
// that make a number a date, a time or both.
TEST(XlsRecords, EveryCellRecordReadsAsTheSheetShowsIt) {
    using ld::test::biffRecord;
    ld::test::XlsOptions options;
    // Cell formats 18 and 19: a custom date and time format, the built-in h:mm.
    options.globalRecords = biffRecord(0x041E, le16(164) + biffText(u"yyyy\"年\"m\"月\"d\"日\" hh:mm"_s)) +
                            xfRecord(164) + xfRecord(20);
    QByteArray cells;
    cells += biffRecord(0x0204, cellHead(0, 5, 16) + biffText(u"标签"_s));        // LABEL
    cells += biffRecord(0x027E, cellHead(1, 5, 16) + le32((12345u << 2) | 2));    // RK, an integer
    cells += biffRecord(0x027E, cellHead(1, 6, 16) + le32((123u << 2) | 3));      // RK, hundredths
    cells += biffRecord(0x00BD, le16(2) + le16(5) + le16(16) + le32((1u << 2) | 2) + le16(16) +
                                    le32((2u << 2) | 2) + le16(16) + le32((3u << 2) | 2) + le16(7));  // MULRK
    cells += biffRecord(0x0006, cellHead(3, 5, 16) + leDouble(7.5) + QByteArray(10, '\0'));  // FORMULA, a number
    cells += biffRecord(0x0006, cellHead(3, 6, 16) + QByteArray(6, '\0') + le16(0xFFFF) + QByteArray(10, '\0'));
    cells += biffRecord(0x0207, biffText(u"公式"_s));                               // ... its text
    cells += biffRecord(0x0205, cellHead(4, 5, 16) + char(1) + char(0));          // BOOLERR, true
    cells += biffRecord(0x0205, cellHead(4, 6, 16) + char(0x2A) + char(1));       // BOOLERR, #N/A
    cells += biffRecord(0x0203, cellHead(5, 5, 18) + leDouble(45352.5));          // 2024-03-01 12:00
    cells += biffRecord(0x0203, cellHead(5, 6, 19) + leDouble(0.75));             // 18:00
    const Workbook wb = readBytes(ld::test::makeXls({{u"S"_s, {{0, 0, u"x"_s}}, {}, cells}}, options));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets.at(0);
    EXPECT_EQ(s.text(0, 5), u"标签"_s);
    EXPECT_EQ(s.text(1, 5), u"12345"_s);
    EXPECT_DOUBLE_EQ(s.cell(1, 6).toDouble(), 1.23);
    EXPECT_EQ((QStringList{s.text(2, 5), s.text(2, 6), s.text(2, 7)}), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(s.text(3, 5), u"7.5"_s);
    EXPECT_EQ(s.text(3, 6), u"公式"_s);
    EXPECT_EQ(s.text(4, 5), u"1"_s);
    EXPECT_FALSE(s.cell(4, 6).isValid());
    EXPECT_EQ(s.cell(5, 5).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    EXPECT_EQ(s.cell(5, 6).toString(), u"18:00:00"_s);
}

TEST(XlsRecords, TheBookOf1904CountsDaysFromItsOwnBase) {
    ld::test::XlsOptions options;
    options.globalRecords = ld::test::biffRecord(0x0022, le16(1));
    const Workbook wb = readBytes(ld::test::makeXls({{u"S"_s, {{0, 0, QDate(1904, 1, 3)}}}}, options));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    // The writer counts from 1899-12-30; the book says its days start in 1904.
    EXPECT_EQ(wb.sheets[0].cell(0, 0).toDate(), QDate(1904, 1, 1).addDays(QDate(1899, 12, 30).daysTo(QDate(1904, 1, 3))));
}

// A table of shared strings longer than a record goes on in CONTINUE records,
// strings cut anywhere in their characters.
TEST(XlsRecords, SharedStringsGoOnAcrossContinueRecords) {
    std::vector<ld::test::XlsCell> cells;
    QStringList texts;
    for (int i = 0; i < 40; ++i) {
        texts << QString(7 + i % 13, QChar(u'甲' + i)) + QString::number(i);
        cells.push_back({i, 0, texts.back()});
    }
    ld::test::XlsOptions options;
    options.sstRecordLimit = 37;
    const Workbook wb = readBytes(ld::test::makeXls({{u"S"_s, cells}}, options));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    QStringList read;
    for (int i = 0; i < 40; ++i) read << wb.sheets[0].text(i, 0);
    EXPECT_EQ(read, texts);
}

TEST(XlsRecords, APasswordProtectedBookSaysSo) {
    ld::test::XlsOptions options;
    options.globalRecords = ld::test::biffRecord(0x002F, le16(1) + QByteArray(52, '\0'));
    EXPECT_EQ(readBytes(ld::test::makeXls({{u"S"_s, {{0, 0, u"x"_s}}}}, options)).error,
              u"该Excel文件有密码保护,无法读取!"_s);
}

namespace {

QByteArray inlineCell(const QByteArray& inner) {
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + inner + "</is></c></row>";
}

}  // namespace

// Runs of rich text are joined, phonetic runs left out, references resolved.
TEST(XlsxText, RichRunsJoinAndPhoneticRunsStayOut) {
    const QByteArray sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"str\"><f>A1&amp;B1</f><v>甲乙</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" t=\"e\"><v>#N/A</v></c><c r=\"F1\" t=\"inlineStr\"><is><t><![CDATA[<a>&b]]></t></is></c></row>";
    const Workbook wb = readBytes(ld::test::craftedXlsx(
        {ld::test::worksheetPart(sheet),
         ld::test::sharedStringsPart("<si><r><rPr><b/></rPr><t>甲</t></r><r><t xml:space=\"preserve\"> 乙 </t></r>"
                                     "<rPh sb=\"0\" eb=\"1\"><t>こう</t></rPh></si><si><t>&lt;&#x4E19;&#19969;&gt;</t></si>")}));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ((QStringList{s.text(0, 0), s.text(0, 1), s.text(0, 2), s.text(0, 3), s.text(0, 5)}),
              (QStringList{u"甲 乙 "_s, u"<丙丁>"_s, u"甲乙"_s, u"1"_s, u"<a>&b"_s}));
    EXPECT_FALSE(s.cell(0, 4).isValid());
}

struct XmlCase {
    const char* name;
    QByteArray sheetData;
    QString error;  // empty: the cell A1 reads "x"
};

class XlsxXml : public ::testing::TestWithParam<XmlCase> {};

// What the XML reader takes and what it refuses, nesting at the bound's
// edge included: the sheet's own elements open five levels down to <is>.
TEST_P(XlsxXml, ReadsOrRefuses) {
    const XmlCase& c = GetParam();
    const Workbook wb = readBytes(ld::test::makeXlsx(c.sheetData));
    if (c.error.isEmpty()) {
        ASSERT_TRUE(wb.ok) << wb.error.toStdString();
        EXPECT_EQ(wb.sheets[0].text(0, 0), u"x"_s);
    } else {
        EXPECT_FALSE(wb.ok);
        EXPECT_EQ(wb.error, c.error);
    }
}

const QString kTooDeep = u"工作簿中的元素嵌套超过32层的上限,不能读取该文件!"_s;
const QString kUnreadableBook = u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, XlsxXml,
    ::testing::Values(
        XmlCase{"nested_to_the_bound", inlineCell(QByteArray("<r>").repeated(26) + "<t>x</t>" + QByteArray("</r>").repeated(26)), {}},
        XmlCase{"nested_past_the_bound", inlineCell(QByteArray("<r>").repeated(27) + "<t>x</t>" + QByteArray("</r>").repeated(27)),
                kTooDeep},
        XmlCase{"single_quotes_and_spaces", "<row  r = '1' ><c r='A1' t = 'inlineStr' ><is><t >x</t ></is></c></row>", {}},
        XmlCase{"comment_and_instruction", "<!-- a > b --><?pi x?><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>",
                {}},
        XmlCase{"end_tag_of_another_element", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</is></t></c></row>",
                kUnreadableBook},
        XmlCase{"unknown_entity", inlineCell("<t>&bad;</t>"), kUnreadableBook},
        XmlCase{"attribute_without_quotes", "<row r=1><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>",
                kUnreadableBook},
        XmlCase{"text_after_the_root", inlineCell("<t>x</t>") + "</sheetData></worksheet>x<worksheet><sheetData>",
                kUnreadableBook}),
    [](const auto& i) { return std::string(i.param.name); });

// Every member's CRC-32 is checked: one changed byte refuses the workbook.
TEST(XlsxArchive, AMemberThatFailsItsChecksumIsRefused) {
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" +
                             ld::test::xlsxRow(1, {u"3.5"_s}) + "</sheetData></worksheet>";
    const auto part = [](QByteArray bytes, std::optional<quint32> crc) {
        auto given = std::make_shared<bool>(false);
        return ld::test::CraftedPart{"xl/worksheets/sheet1.xml",
                                     [bytes, given] {
                                         if (*given) return QByteArray();
                                         *given = true;
                                         return bytes;
                                     },
                                     {},
                                     true,
                                     crc};
    };
    const Workbook sound = readBytes(ld::test::craftedXlsx({part(sheet, {})}));
    ASSERT_TRUE(sound.ok) << sound.error.toStdString();
    EXPECT_EQ(sound.sheets[0].text(0, 0), u"3.5"_s);
    QByteArray changed = sheet;
    changed.replace("3.5", "9.5");
    const Workbook damaged = readBytes(ld::test::craftedXlsx({part(changed, ld::test::crc32Of(sheet))}));
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.error, kUnreadableBook);
    EXPECT_TRUE(damaged.sheets.empty());
}

// Inline text spends from the same budget of characters as shared text.
TEST(WorkbookBounds, InlineTextCountsAgainstTheTextBound) {
    // The names of the parts and the sheet are text of the read too: a
    // hundred characters or so.
    ReadOptions o;
    o.bounds.chars = 1000;
    const QByteArray within = ld::test::makeXlsx(inlineCell("<t>" + QByteArray(800, 'x') + "</t>"));
    const QByteArray past = ld::test::makeXlsx(inlineCell("<t>" + QByteArray(1001, 'x') + "</t>"));
    EXPECT_TRUE(readBytes(within, o).ok);
    EXPECT_EQ(readBytes(past, o).error, u"工作簿的文本总长超过1000个字符的上限,不能读取该文件!"_s);
}

TEST(ReadBudget, KeepsTheFirstBoundPassed) {
    ld::settings::ReadBudget b({.bytes = 10, .chars = 5, .cells = 2, .depth = 2});
    EXPECT_TRUE(b.spend(ld::settings::Bound::Depth));
    EXPECT_TRUE(b.spend(ld::settings::Bound::Depth));
    b.refund(ld::settings::Bound::Depth);
    EXPECT_TRUE(b.spend(ld::settings::Bound::Depth));
    EXPECT_TRUE(b.spend(ld::settings::Bound::Chars, 5));
    EXPECT_FALSE(b.exceeded());
    EXPECT_FALSE(b.spend(ld::settings::Bound::Chars));
    EXPECT_TRUE(b.exceeded());
    EXPECT_EQ(b.passed(), ld::settings::Bound::Chars);
    EXPECT_EQ(b.limit(), 5);
    // Later spendings fail too, and the first bound stays the one named.
    EXPECT_FALSE(b.spend(ld::settings::Bound::Cells));
    EXPECT_EQ(b.passed(), ld::settings::Bound::Chars);
    ld::settings::ReadBudget wrap({.bytes = 10});
    EXPECT_FALSE(wrap.spend(ld::settings::Bound::Bytes, -1));
    EXPECT_EQ(wrap.spent(ld::settings::Bound::Bytes), 0);
}

namespace {

const QString kOldBook =
    u"该文件是Excel 2.x-4.0格式的工作簿,无法读取,请在新版本的Excel中另存为.xls或.xlsx格式后再导入!"_s;
const QString kWebPage =
    u"该文件是网页文件,不是.xls或.xlsx格式的工作簿,无法读取,请在Excel中另存为.xls或.xlsx格式后再导入!"_s;
const QString kXmlWorkbook = u"该文件是XML电子表格(Excel 2003 XML格式),不是.xls或.xlsx格式的工作簿,无法读取,"
                             u"请在Excel中另存为.xls或.xlsx格式后再导入!"_s;
const QString kText =
    u"该文件是文本文件,不是.xls或.xlsx格式的工作簿,无法读取,请在Excel中另存为.xls或.xlsx格式后再导入!"_s;

// A package whose cell A1 has the attributes `attributes` and holds `inside`.
QByteArray xlsxCell(const QByteArray& attributes, const QByteArray& inside) {
    return ld::test::makeXlsx("<row r=\"1\"><c r=\"A1\" " + attributes + ">" + inside + "</c></row>");
}

// Styles of a package: cell format 0 plain, then each number format in turn
// (cell format 1 shows by the first, 2 by the second, ...).
QByteArray stylesOf(const std::vector<std::pair<int, QByteArray>>& formats) {
    QByteArray codes, cells = "<xf numFmtId=\"0\"/>";
    for (const auto& [id, code] : formats) {
        if (!code.isEmpty())
            codes += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + code + "\"/>";
        cells += "<xf numFmtId=\"" + QByteArray::number(id) + "\" applyNumberFormat=\"1\"><alignment/></xf>";
    }
    // A differential format of the same number stands apart from the cells'.
    return "<numFmts>" + codes + "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>" + cells +
           "</cellXfs><dxfs><dxf><numFmt numFmtId=\"164\" formatCode=\"0.00\"/></dxf></dxfs>";
}

// A package whose cell A1 holds `v` shown by the number format `id` (a
// custom `code` when given).
QByteArray xlsxNumber(const char* v, int id, const QByteArray& code = {}, bool date1904 = false) {
    return ld::test::makeXlsx({.sheetData = QByteArray("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>") + v + "</v></c></row>",
                               .styles = stylesOf({{id, code}}),
                               .date1904 = date1904});
}

// A package whose cell A1 holds the inline text `xml` (bytes as written).
QByteArray xlsxText(const QByteArray& xml) {
    return ld::test::makeXlsx(inlineCell("<t>" + xml + "</t>"));
}

QByteArray xlsxShared(const QByteArray& si, const char* index = "0") {
    return ld::test::makeXlsx({.sheetData = QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>") + index + "</v></c></row>",
                               .sharedStrings = si});
}

// An .xls whose cell A1 holds `v` with cell format 18, which shows by the
// number format `id` (a custom `code` when given).
QByteArray xlsNumber(double v, quint16 id, const QString& code = {}, bool base1904 = false) {
    using ld::test::biffRecord;
    ld::test::XlsOptions options;
    if (base1904) options.globalRecords += biffRecord(0x0022, le16(1));
    if (!code.isEmpty()) options.globalRecords += biffRecord(0x041E, le16(id) + biffText(code));
    options.globalRecords += xfRecord(id);
    return ld::test::makeXls({{u"S"_s, {}, {}, biffRecord(0x0203, cellHead(0, 0, 18) + leDouble(v))}}, options);
}

// A bare Excel 4.0 worksheet: its BOF, a number and its EOF.
QByteArray excel4Sheet() {
    using ld::test::biffRecord;
    return biffRecord(0x0409, le16(0) + le16(0x0010) + le16(0)) +
           biffRecord(0x0203, cellHead(0, 0, 15) + leDouble(1.5)) + biffRecord(0x000A, {});
}

// A compound file holding such an old stream.
QByteArray excel4InCompoundFile() {
    QByteArray book = ld::test::makeXls({{u"S"_s, {{0, 0, u"x"_s}}}});
    // The workbook stream starts in sector 1, right after the header and the table.
    const QByteArray old = excel4Sheet();
    book.replace(1024, old.size(), old);
    return book;
}

struct ShownCase {
    const char* name;
    std::function<QByteArray()> book;
    QString text;      // what A1 shows; empty when the file is refused
    QVariant value;    // A1's value, when it matters what kind it is
    QString error = {};
};

class SheetShows : public ::testing::TestWithParam<ShownCase> {};

// Each cell reads as a spreadsheet shows it, or the file is refused with
// the reason.
TEST_P(SheetShows, CellReadsAsShownOrTheFileIsRefused) {
    const ShownCase& c = GetParam();
    const Workbook wb = readBytes(c.book());
    if (!c.error.isEmpty()) {
        EXPECT_FALSE(wb.ok);
        EXPECT_EQ(wb.error, c.error);
        EXPECT_TRUE(wb.sheets.empty());
        return;
    }
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    ASSERT_FALSE(wb.sheets.empty());
    EXPECT_EQ(wb.sheets[0].text(0, 0), c.text);
    if (c.value.isValid()) {
        const QVariant v = wb.sheets[0].cell(0, 0);
        EXPECT_EQ(v.typeId(), c.value.typeId()) << v.typeName();
        EXPECT_EQ(v, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SheetShows,
    ::testing::Values(
        // Numbers in their short form.
        ShownCase{"xlsx_17_digit_decimal", [] { return xlsxNumber("1.1399999999999999", 0); }, u"1.14"_s, 1.14},
        ShownCase{"xlsx_17_digit_decimal_in_a_number_format", [] { return xlsxNumber("2.2000000000000002", 4); },
                  u"2.2"_s, 2.2},
        ShownCase{"xls_17_digit_decimal", [] { return xlsNumber(1.1399999999999999, 0); }, u"1.14"_s, 1.14},
        // Dates, times and both, by built-in and written formats, in both formats.
        ShownCase{"xlsx_built_in_date", [] { return xlsxNumber("45122", 14); }, u"2023-07-15"_s, QDate(2023, 7, 15)},
        ShownCase{"xls_built_in_date", [] { return xlsNumber(45122, 14); }, u"2023-07-15"_s, QDate(2023, 7, 15)},
        ShownCase{"xlsx_chinese_built_in_date", [] { return xlsxNumber("45122", 31); }, u"2023-07-15"_s,
                  QDate(2023, 7, 15)},
        ShownCase{"xlsx_written_date", [] { return xlsxNumber("45122", 164, "yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;;@"); },
                  u"2023-07-15"_s, QDate(2023, 7, 15)},
        ShownCase{"xls_written_date", [] { return xlsNumber(45122, 164, u"yyyy\"年\"m\"月\"d\"日\";@"_s); }, u"2023-07-15"_s,
                  QDate(2023, 7, 15)},
        ShownCase{"xlsx_date_and_time", [] { return xlsxNumber("45122.75", 22); }, u"2023-07-15 18:00:00"_s,
                  QDateTime(QDate(2023, 7, 15), QTime(18, 0))},
        ShownCase{"xls_date_and_time", [] { return xlsNumber(45122.75, 22); }, u"2023-07-15 18:00:00"_s,
                  QDateTime(QDate(2023, 7, 15), QTime(18, 0))},
        ShownCase{"xlsx_time_of_day", [] { return xlsxNumber("0.3541666666666667", 20); }, u"08:30:00"_s, u"08:30:00"_s},
        ShownCase{"xls_time_of_day", [] { return xlsNumber(0.3541666666666667, 20); }, u"08:30:00"_s, u"08:30:00"_s},
        ShownCase{"xlsx_written_time_minutes_and_seconds", [] { return xlsxNumber("0.5", 164, "mm:ss"); }, u"00:00"_s,
                  u"00:00"_s},
        ShownCase{"xlsx_scientific_is_no_date", [] { return xlsxNumber("45122", 164, "0.00E+00"); }, u"45122"_s, 45122.0},
        ShownCase{"xlsx_month_in_a_number_format_text", [] { return xlsxNumber("3", 164, "0&quot;m&quot;"); }, u"3"_s, 3.0},
        // Elapsed times: numbers of hours, minutes, seconds.
        ShownCase{"xlsx_elapsed_hours", [] { return xlsxNumber("12.3", 164, "[h]"); }, u"295"_s, 295.0},
        ShownCase{"xls_elapsed_hours", [] { return xlsNumber(12.3, 164, u"[HH]"_s); }, u"295"_s, 295.0},
        ShownCase{"xlsx_elapsed_minutes", [] { return xlsxNumber("0.5", 164, "[mm]"); }, u"720"_s, 720.0},
        ShownCase{"xls_elapsed_seconds", [] { return xlsNumber(0.5, 164, u"[s]"_s); }, u"43200"_s, 43200.0},
        ShownCase{"xlsx_elapsed_hours_and_minutes", [] { return xlsxNumber("12.3", 164, "[h]:mm"); }, u"295:12"_s,
                  u"295:12"_s},
        ShownCase{"xls_built_in_elapsed", [] { return xlsNumber(1.5, 46); }, u"36:00:00"_s, u"36:00:00"_s},
        ShownCase{"xlsx_built_in_elapsed", [] { return xlsxNumber("1.5", 46); }, u"36:00:00"_s, u"36:00:00"_s},
        // Minutes run together with hours or seconds are minutes, and the
        // time reads as shown with the digits of its second: 17 minutes 37.4
        // seconds, 7:12 in the morning.
        ShownCase{"xlsx_built_in_minutes_seconds_and_tenths", [] { return xlsxNumber("0.012238425925925927", 47); },
                  u"1737.4"_s, u"1737.4"_s},
        ShownCase{"xls_built_in_minutes_seconds_and_tenths", [] { return xlsNumber(0.012238425925925927, 47); },
                  u"1737.4"_s, u"1737.4"_s},
        ShownCase{"xls_format_47_written_mmss_0", [] { return xlsNumber(0.012238425925925927, 47, u"mmss.0"_s); },
                  u"1737.4"_s, u"1737.4"_s},
        ShownCase{"xlsx_minutes_seconds_and_tenths_with_a_colon", [] {
                      return xlsxNumber("0.012238425925925927", 164, "mm:ss.0");
                  }, u"17:37.4"_s, u"17:37.4"_s},
        ShownCase{"xlsx_tenths_round_up_into_the_minute", [] { return xlsxNumber("0.0006944438", 164, "mmss.0"); },
                  u"0100.0"_s, u"0100.0"_s},
        ShownCase{"xlsx_hours_and_minutes_run_together", [] { return xlsxNumber("0.3", 164, "hhmm"); }, u"0712"_s,
                  u"0712"_s},
        ShownCase{"xls_hours_and_minutes_run_together", [] { return xlsNumber(0.3, 164, u"hhmm"_s); }, u"0712"_s,
                  u"0712"_s},
        ShownCase{"xlsx_hours_and_minutes_with_words_between", [] {
                      return xlsxNumber("0.3", 164, "h&quot;时&quot;mm&quot;分&quot;");
                  }, u"07:12:00"_s, u"07:12:00"_s},
        ShownCase{"xlsx_time_with_thousandths", [] { return xlsxNumber("0.77089409722222222", 164, "hh:mm:ss.000"); },
                  u"18:30:05.250"_s, u"18:30:05.250"_s},
        ShownCase{"xls_date_and_time_with_hundredths", [] {
                      return xlsNumber(45122.77089409722, 164, u"yyyy-mm-dd hh:mm:ss.00"_s);
                  }, u"2023-07-15 18:30:05.25"_s, u"2023-07-15 18:30:05.25"_s},
        ShownCase{"xlsx_elapsed_minutes_seconds_and_tenths", [] {
                      return xlsxNumber("0.012238425925925927", 164, "[mm]:ss.0");
                  }, u"17:37.4"_s, u"17:37.4"_s},
        // The 1904 date system.
        ShownCase{"xlsx_1904", [] { return xlsxNumber("1", 14, {}, true); }, u"1904-01-02"_s, QDate(1904, 1, 2)},
        ShownCase{"xls_1904", [] { return xlsNumber(1, 14, {}, true); }, u"1904-01-02"_s, QDate(1904, 1, 2)},
        // Text as written: line ends and escapes as the format defines them.
        ShownCase{"xlsx_cr_lf", [] { return xlsxText("Hello\r\nFoo"); }, u"Hello\nFoo"_s, u"Hello\nFoo"_s},
        ShownCase{"xlsx_lone_cr", [] { return xlsxText("a\rb"); }, u"a\nb"_s, {}},
        ShownCase{"xlsx_cr_reference", [] { return xlsxText("a&#13;&#10;b"); }, u"a\r\nb"_s, {}},
        ShownCase{"xlsx_cr_escape", [] { return xlsxText("Hello_x000D_\nFoo"); }, u"Hello\r\nFoo"_s, {}},
        ShownCase{"xlsx_escaped_underscore", [] { return xlsxShared("<si><t>_x005F_x0000_</t></si>"); }, u"_x0000_"_s, {}},
        ShownCase{"xlsx_escaped_letters", [] { return xlsxShared("<si><r><t>_x0041_</t></r><r><t>_x4e2d_x</t></r></si>"); },
                  u"A中x"_s, {}},
        ShownCase{"xlsx_not_an_escape", [] { return xlsxText("_x00G1_ _x12_"); }, u"_x00G1_ _x12_"_s, {}},
        ShownCase{"xlsx_formula_text_escape", [] {
                      return ld::test::makeXlsx(QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>B1</f><v>a_x000D_b</v></c></row>"));
                  }, u"a\rb"_s, {}},
        // Malformed text refuses the file.
        ShownCase{"xlsx_invalid_utf8", [] { return xlsxText("好商品二\xff\xfeX"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_cut_utf8_sequence", [] { return xlsxText("好\xe5\xa5"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_overlong_utf8", [] { return xlsxText("a\xc0\xaf"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_utf8_surrogate", [] { return xlsxText("a\xed\xa0\x80"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_control_character", [] { return xlsxText("a\x01" "b"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_control_character_reference", [] { return xlsxText("a&#1;b"); }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_control_character_in_shared_text", [] { return xlsxShared("<si><t>a\x01</t></si>"); }, {}, {},
                  kUnreadableBook},
        ShownCase{"xlsx_invalid_utf8_in_an_attribute", [] {
                      return ld::test::makeXlsx(QByteArray("<row r=\"1\" x=\"\xff\"><c r=\"A1\"><v>1</v></c></row>"));
                  }, {}, {}, kUnreadableBook},
        // Parts found through the relationships.
        ShownCase{"xlsx_parts_in_another_folder", [] {
                      return ld::test::makeXlsx({.sheetData = QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c>"
                                                                         "<c r=\"B1\" s=\"1\"><v>45122</v></c></row>"),
                                                 .sharedStrings = "<si><t>甲</t></si>",
                                                 .styles = stylesOf({{14, {}}}),
                                                 .folder = "book/parts"});
                  }, u"甲"_s, u"甲"_s},
        ShownCase{"xlsx_without_package_relationships", [] {
                      QByteArray b = ld::test::makeXlsx(ld::test::xlsxRow(1, {u"x"_s}));
                      b.replace("_rels/.rels", "_rels/.relx");
                      return b;
                  }, {}, {}, kUnreadableBook},
        // A shared text the table does not hold.
        ShownCase{"xlsx_shared_index_out_of_range", [] { return xlsxShared("<si><t>a</t></si>", "1"); }, {}, {},
                  kUnreadableBook},
        ShownCase{"xlsx_shared_index_not_a_number", [] { return xlsxShared("<si><t>a</t></si>", "x"); }, {}, {},
                  kUnreadableBook},
        ShownCase{"xls_shared_index_out_of_range", [] {
                      return ld::test::makeXls({{u"S"_s, {{1, 0, u"a"_s}}, {},
                                                 ld::test::biffRecord(0x00FD, cellHead(0, 0, 16) + le32(7))}});
                  }, {}, {}, kUnreadableBook},
        // A date or time format showing only some parts gives the text it shows.
        ShownCase{"xlsx_day_of_month", [] { return xlsxNumber("45122", 164, "d"); }, u"15"_s, u"15"_s},
        ShownCase{"xlsx_two_digit_year", [] { return xlsxNumber("45122", 164, "YY"); }, u"23"_s, u"23"_s},
        ShownCase{"xlsx_year_with_text", [] { return xlsxNumber("45122", 164, "yyyy&quot;年&quot;"); }, u"2023年"_s,
                  u"2023年"_s},
        ShownCase{"xlsx_month_and_day", [] { return xlsxNumber("45122", 164, "m&quot;月&quot;d&quot;日&quot;"); },
                  u"7月15日"_s, u"7月15日"_s},
        ShownCase{"xlsx_month_name_and_year", [] { return xlsxNumber("45122", 17); }, u"Jul-23"_s, u"Jul-23"_s},
        ShownCase{"xlsx_hour", [] { return xlsxNumber("0.4375", 164, "H"); }, u"10"_s, u"10"_s},
        ShownCase{"xlsx_hour_of_the_afternoon", [] { return xlsxNumber("0.75", 164, "h AM/PM"); }, u"6 PM"_s,
                  u"6 PM"_s},
        ShownCase{"xlsx_morning_by_its_marker", [] { return xlsxNumber("0.3", 164, "上午/下午h.mm"); }, u"上午7.12"_s,
                  u"上午7.12"_s},
        ShownCase{"xls_noon_by_its_marker", [] { return xlsNumber(0.5, 164, u"上午/下午h.mm"_s); }, u"下午12.00"_s,
                  u"下午12.00"_s},
        ShownCase{"xls_midnight_by_its_marker", [] { return xlsNumber(1, 164, u"上午/下午hh,mm"_s); }, u"上午12,00"_s,
                  u"上午12,00"_s},
        ShownCase{"xlsx_seconds", [] { return xlsxNumber("0.43767361111111114", 164, "S"); }, u"15"_s, u"15"_s},
        ShownCase{"xls_day_of_month", [] { return xlsNumber(45122, 164, u"D"_s); }, u"15"_s, u"15"_s},
        ShownCase{"xls_built_in_minutes_and_seconds", [] { return xlsNumber(0.43767361111111114, 45); }, u"30:15"_s,
                  u"30:15"_s},
        // A number the general format shows with an exponent keeps a short form.
        ShownCase{"xlsx_largest_number", [] { return xlsxNumber("1.7976931348623157E+308", 0); },
                  u"1.7976931348623157E+308"_s, 1.7976931348623157e308},
        ShownCase{"xlsx_tiny_number", [] { return xlsxNumber("-2.5E-300", 0); }, u"-2.5E-300"_s, -2.5e-300},
        ShownCase{"xlsx_thirty_written_digits", [] { return xlsxNumber("123456789012345678901234567890", 0); },
                  u"1.2345678901234568E+29"_s, 123456789012345678901234567890.0},
        ShownCase{"xlsx_twenty_one_written_digits", [] { return xlsxNumber("123456789012345678901", 0); },
                  u"123456789012345678901"_s, 123456789012345678901.0},
        ShownCase{"xls_huge_number", [] { return xlsNumber(1e300, 0); }, u"1E+300"_s, 1e300},
        // A date cell of the ISO form is a date.
        ShownCase{"xlsx_iso_date_cell", [] { return xlsxCell("t=\"d\"", "<v>2023-07-15</v>"); }, u"2023-07-15"_s,
                  QDate(2023, 7, 15)},
        ShownCase{"xlsx_iso_date_cell_at_midnight", [] { return xlsxCell("t=\"d\"", "<v>2023-07-15T00:00:00</v>"); },
                  u"2023-07-15"_s, QDate(2023, 7, 15)},
        ShownCase{"xlsx_iso_date_and_time_cell", [] { return xlsxCell("t=\"d\"", "<v>2023-07-15T18:30:05</v>"); },
                  u"2023-07-15 18:30:05"_s, QDateTime(QDate(2023, 7, 15), QTime(18, 30, 5))},
        // Its zone and the fraction of its second stay as the sheet shows them.
        ShownCase{"xlsx_iso_date_cell_at_midnight_in_utc", [] {
                      return xlsxCell("t=\"d\"", "<v>2023-07-15T00:00:00Z</v>");
                  }, u"2023-07-15 00:00:00Z"_s, u"2023-07-15 00:00:00Z"_s},
        ShownCase{"xlsx_iso_date_and_time_cell_with_milliseconds", [] {
                      return xlsxCell("t=\"d\"", "<v>2023-07-15T18:30:05.250</v>");
                  }, u"2023-07-15 18:30:05.250"_s, u"2023-07-15 18:30:05.250"_s},
        ShownCase{"xlsx_iso_date_and_time_cell_with_an_offset", [] {
                      return xlsxCell("t=\"d\"", "<v>2023-07-15T18:30:05.5+08:00</v>");
                  }, u"2023-07-15 18:30:05.5+08:00"_s, u"2023-07-15 18:30:05.5+08:00"_s},
        ShownCase{"xlsx_iso_time_cell_with_an_offset", [] { return xlsxCell("t=\"d\"", "<v>08:30:00-0530</v>"); },
                  u"08:30:00-0530"_s, u"08:30:00-0530"_s},
        ShownCase{"xlsx_iso_date_cell_with_no_offset", [] {
                      return xlsxCell("t=\"d\"", "<v>2023-07-15T18:30:05+8</v>");
                  }, u"2023-07-15T18:30:05+8"_s, u"2023-07-15T18:30:05+8"_s},
        ShownCase{"xlsx_iso_time_cell", [] { return xlsxCell("t=\"d\"", "<v>08:30:00</v>"); }, u"08:30:00"_s,
                  u"08:30:00"_s},
        ShownCase{"xlsx_date_cell_of_no_date", [] { return xlsxCell("t=\"d\"", "<v>soon</v>"); }, u"soon"_s, u"soon"_s},
        // A shared-text cell without a value is empty.
        ShownCase{"xlsx_empty_shared_text_cell", [] {
                      return ld::test::makeXlsx({.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"/><c r=\"B1\" t=\"s\"><v>0</v></c></row>",
                                                 .sharedStrings = "<si><t>甲</t></si>"});
                  }, QString(), {}},
        // Files that are no workbook of the two formats say what they are.
        ShownCase{"web_page", [] { return QByteArray("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><body><table><tr><td>1</td></tr></table></body></html>"); },
                  {}, {}, kWebPage},
        ShownCase{"web_page_with_its_type", [] { return QByteArray("\xEF\xBB\xBF  <!DOCTYPE html>\n<p>x</p>"); }, {}, {}, kWebPage},
        ShownCase{"xml_workbook_of_2003", [] {
                      return QByteArray("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                                        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"S\"/></Workbook>");
                  }, {}, {}, kXmlWorkbook},
        ShownCase{"tab_separated_text", [] { return QString(u"编号\t名称\nA1\t苹果\n"_s).toLocal8Bit(); }, {}, {}, kText},
        ShownCase{"unicode_text", [] {
                      const QString t = u"编号\t名称\r\nA1\t苹果\r\n"_s;
                      return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
                  }, {}, {}, kText},
        ShownCase{"binary_of_no_kind", [] { return QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9); }, {}, {},
                  kUnreadableBook},
        // Names as the format defines them: elements with their namespace,
        // part names without letter case, worksheets only.
        ShownCase{"xlsx_1904_with_the_extension_element", [] {
                      return ld::test::packageOf(
                          "<workbookPr date1904=\"1\"/><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                          "<extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
                          "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
                          "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>",
                          {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"}},
                          {{"xl/worksheets/sheet1.xml",
                            ld::test::worksheetXml("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45122</v></c></row>")},
                           {"xl/styles.xml", "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                                 stylesOf({{14, {}}}) + "</styleSheet>"}});
                  }, u"2027-07-16"_s, QDate(2027, 7, 16)},
        ShownCase{"xlsx_chart_sheet_first", [] {
                      return ld::test::packageOf(
                          "<sheets><sheet name=\"C\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                          {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "chartsheet", "chartsheets/sheet1.xml"}},
                          {{"xl/worksheets/sheet1.xml", ld::test::worksheetXml(ld::test::xlsxRow(1, {u"甲"_s}))},
                           {"xl/chartsheets/sheet1.xml",
                            "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"}});
                  }, u"甲"_s, u"甲"_s},
        ShownCase{"xlsx_only_a_chart_sheet", [] {
                      return ld::test::packageOf(
                          "<sheets><sheet name=\"C\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                          {{"rId1", "chartsheet", "chartsheets/sheet1.xml"}},
                          {{"xl/chartsheets/sheet1.xml",
                            "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"}});
                  }, {}, {}, kUnreadableBook},
        ShownCase{"xlsx_part_names_in_another_letter_case", [] {
                      return ld::test::packageOf(
                          "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                          {{"rId1", "worksheet", "Worksheets/Sheet1.XML"}},
                          {{"xl/worksheets/sheet1.xml", ld::test::worksheetXml(ld::test::xlsxRow(1, {u"甲"_s}))}});
                  }, u"甲"_s, u"甲"_s},
        ShownCase{"xlsx_cells_of_a_foreign_namespace", [] {
                      return ld::test::makeXlsx(QByteArray(
                          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>甲</t></is></c>"
                          "<x:c xmlns:x=\"urn:other\" r=\"A1\" t=\"inlineStr\"><x:is><x:t>乙</x:t></x:is></x:c></row>"));
                  }, u"甲"_s, u"甲"_s},
        // Excel 2.x-4.0 books say what they are.
        ShownCase{"excel_4_worksheet", excel4Sheet, {}, {}, kOldBook},
        ShownCase{"excel_2_worksheet", [] {
                      return ld::test::biffRecord(0x0009, le16(2) + le16(0x0010)) + ld::test::biffRecord(0x000A, {});
                  }, {}, {}, kOldBook},
        ShownCase{"excel_4_in_a_compound_file", excel4InCompoundFile, {}, {}, kOldBook}),
    [](const auto& i) { return std::string(i.param.name); });

// A package whose parts lie elsewhere reads every cell by its styles.
TEST(XlsxParts, StylesAndSharedTextsFoundThroughTheRelationships) {
    const Workbook wb = readBytes(ld::test::makeXlsx(
        {.sheetData = QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>45122</v></c></row>"),
         .sharedStrings = "<si><t>甲</t></si>",
         .styles = stylesOf({{14, {}}}),
         .folder = "book/parts"}));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    EXPECT_EQ(wb.sheets[0].text(0, 0), u"甲"_s);
    EXPECT_EQ(wb.sheets[0].cell(0, 1), QVariant(QDate(2023, 7, 15)));
}

// Long and repeated texts and a number beside them read as written.
TEST(WorkbookImport, RowsOfLongTextsReadAsWritten) {
    QByteArray rows;
    for (int r = 1; r <= 3000; ++r)
        rows += ld::test::xlsxRow(r, {u"编号%1"_s.arg(r), QString(), u"名称%1"_s.arg(r % 7), QString(400, QChar(u'长'))});
    Workbook wb = readBytes(ld::test::makeXlsx(rows + "<row r=\"3001\"><c r=\"B3001\"><v>1.1399999999999999</v></c></row>"));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    const std::vector<QStringList> read = textsOf(s, 3);
    ASSERT_EQ(read.size(), 3001u);
    EXPECT_EQ(read[2999], (QStringList{u"编号3000"_s, QString(), u"名称4"_s}));
    EXPECT_EQ(read[3000], (QStringList{QString(), u"1.14"_s}));
    EXPECT_EQ(s.text(0, 3), QString(400, QChar(u'长')));
}

// Cells a file gives out of order or twice are kept in order, the last one written.
TEST(WorkbookImport, CellsOutOfOrderAreKeptInOrder) {
    const Workbook wb = readBytes(ld::test::makeXlsx(
        QByteArray("<row r=\"3\"><c r=\"B3\"><v>3</v></c></row><row r=\"1\"><c r=\"C1\"><v>2</v></c><c r=\"A1\"><v>1</v></c>"
                   "<c r=\"C1\"><v>9</v></c></row>")));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(textsOf(s, 5), (std::vector<QStringList>{{u"1"_s, QString(), u"9"_s}, {}, {QString(), u"3"_s}}));
}

}  // namespace

namespace {

struct CaptionRowCase {
    const char* name;
    std::function<QByteArray()> book;
};

class CaptionRowLast : public ::testing::TestWithParam<CaptionRowCase> {};

// The first row holds the captions wherever the file writes it: rows given
// before it keep their cells up to its last caption, and no further.
TEST_P(CaptionRowLast, BoundsTheColumnsOnceKnown) {
    const Workbook wb = readBytes(GetParam().book(), ReadOptions::forImport());
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.columnCount(), 3);
    EXPECT_EQ(textsOf(s, 10), (std::vector<QStringList>{{u"编号"_s, u"名称"_s, u"单位"_s},
                                                        {u"A1"_s, u"苹果"_s, u"个"_s},
                                                        {u"A2"_s, QString(), u"箱"_s}}));
}

const QStringList kCaptions{u"编号"_s, u"名称"_s, u"单位"_s};

INSTANTIATE_TEST_SUITE_P(
    Formats, CaptionRowLast,
    ::testing::Values(
        CaptionRowCase{"xlsx", [] {
                           return ld::test::makeXlsx(
                               ld::test::xlsxRow(2, {u"A1"_s, u"苹果"_s, u"个"_s, QString(), u"右"_s}) +
                               ld::test::xlsxRow(3, {u"A2"_s, QString(), u"箱"_s}) + ld::test::xlsxRow(1, kCaptions));
                       }},
        CaptionRowCase{"xlsx_captions_between_the_rows", [] {
                           return ld::test::makeXlsx(
                               ld::test::xlsxRow(2, {u"A1"_s, u"苹果"_s, u"个"_s, QString(), u"右"_s}) +
                               ld::test::xlsxRow(1, kCaptions) +
                               ld::test::xlsxRow(3, {u"A2"_s, QString(), u"箱"_s, u"右"_s}));
                       }},
        CaptionRowCase{"xls", [] {
                           return ld::test::makeXls({{u"S"_s,
                                                      {{1, 0, u"A1"_s},
                                                       {1, 1, u"苹果"_s},
                                                       {1, 2, u"个"_s},
                                                       {1, 4, u"右"_s},
                                                       {2, 4, 7.0},
                                                       {2, 2, u"箱"_s},
                                                       {2, 0, u"A2"_s},
                                                       {0, 0, u"编号"_s},
                                                       {0, 1, u"名称"_s},
                                                       {0, 2, u"单位"_s}}}});
                       }}),
    [](const auto& i) { return std::string(i.param.name); });

// A caption in the format's last column, and the first row after it out of
// order: every row keeps its own cells, in order.
TEST(WorkbookBounds, ACaptionInTheLastColumnKeepsEveryRowsCells) {
    QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>编号</t></is></c>"
                      "<c r=\"XFD1\" t=\"inlineStr\"><is><t>右</t></is></c></row>"
                      "<row r=\"2\"><c r=\"XFD2\"><v>2</v></c><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>3</v></c></row>";
    // Each row element given twice, the second time empty.
    for (int r = 3; r <= 500; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c><v>" + n + "</v></c></row><row r=\"" + n + "\"/>";
    }
    const Workbook wb = readBytes(ld::test::makeXlsx(rows), ReadOptions::forImport());
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.columnCount(), 16384);
    ASSERT_EQ(s.rowCount(), 500);
    EXPECT_EQ(s.text(1, 0), u"1"_s);
    EXPECT_EQ(s.text(1, 1), u"3"_s);
    EXPECT_EQ(s.text(1, 16383), u"2"_s);
    EXPECT_EQ(s.row(1).size(), 3u);
    for (int r = 2; r < 500; ++r) {
        ASSERT_EQ(s.row(r).size(), 1u) << r;
        EXPECT_EQ(s.text(r, 0), QString::number(r + 1));
    }
}

}  // namespace

namespace {

struct TimeFormatCase {
    const char* name;
    const char* code;   // the format code as a spreadsheet shows it
    const char* shown;  // what the sheet shows for 12345.6789 (1933-10-18 16:17:36.96)
};

class TimeFormats : public ::testing::TestWithParam<TimeFormatCase> {};

// A time reads as the sheet shows it whatever separates its parts: run
// together, a point or a comma as written; a colon or words as a time of day
// (an elapsed time with colons).
TEST_P(TimeFormats, ReadAsShownInBothFormats) {
    const TimeFormatCase& c = GetParam();
    const QString code = QString::fromUtf8(c.code);
    const Workbook xlsx = readBytes(xlsxNumber("12345.6789", 164, code.toHtmlEscaped().toUtf8()));
    const Workbook xls = readBytes(xlsNumber(12345.6789, 164, code));
    for (const Workbook* wb : {&xlsx, &xls}) {
        ASSERT_TRUE(wb->ok) << wb->error.toStdString();
        EXPECT_EQ(wb->sheets[0].text(0, 0), QString::fromUtf8(c.shown)) << (wb == &xlsx ? "xlsx" : "xls");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Separators, TimeFormats,
    ::testing::Values(TimeFormatCase{"hours_point_minutes", "h.mm", "16.17"},
                      TimeFormatCase{"hours_minutes_seconds_by_points", "hh.mm.ss", "16.17.37"},
                      TimeFormatCase{"hours_comma_minutes", "h,mm", "16,17"},
                      TimeFormatCase{"hours_minutes_seconds_by_commas", "hh,mm,ss", "16,17,37"},
                      TimeFormatCase{"minutes_point_seconds", "mm.ss", "17.37"},
                      TimeFormatCase{"points_and_hundredths", "hh.mm.ss.00", "16.17.36.96"},
                      TimeFormatCase{"date_by_points_and_time_by_a_point", "yyyy.mm.dd hh.mm", "1933.10.18 16.17"},
                      TimeFormatCase{"hours_and_minutes_run_together", "hhmm", "1617"},
                      TimeFormatCase{"hours_minutes_seconds_run_together", "hhmmss", "161737"},
                      TimeFormatCase{"colons", "hh:mm:ss", "16:17:37"},
                      TimeFormatCase{"hours_colon_minutes", "h:mm", "16:17:37"},
                      TimeFormatCase{"words_between", "h\"时\"mm\"分\"", "16:17:37"},
                      TimeFormatCase{"date_by_points", "yyyy.mm.dd", "1933-10-18"},
                      TimeFormatCase{"month_and_day_by_a_point", "m.d", "10.18"},
                      TimeFormatCase{"number_with_a_comma_and_a_point", "#,##0.00", "12345.6789"},
                      TimeFormatCase{"elapsed_hours_point_minutes", "[h].mm", "296296.17"},
                      TimeFormatCase{"elapsed_hours_minutes_seconds_by_commas", "[h],mm,ss", "296296,17,37"},
                      TimeFormatCase{"elapsed_minutes_point_seconds", "[mm].ss", "17777777.37"},
                      TimeFormatCase{"elapsed_hours_and_minutes_run_together", "[h]mm", "29629617"},
                      TimeFormatCase{"elapsed_by_colons", "[h]:mm:ss", "296296:17:37"},
                      // A marker of the morning and the afternoon counts the
                      // hours from 1 to 12, and shows as written.
                      TimeFormatCase{"marker_hours_point_minutes", "上午/下午h.mm", "下午4.17"},
                      TimeFormatCase{"marker_hours_comma_minutes", "上午/下午h,mm", "下午4,17"},
                      TimeFormatCase{"marker_and_seconds_by_points", "上午/下午hh.mm.ss", "下午04.17.37"},
                      TimeFormatCase{"marker_and_hours_and_minutes_run_together", "上午/下午hhmm", "下午0417"},
                      TimeFormatCase{"marker_after_the_time", "h.mm 上午/下午", "4.17 下午"},
                      TimeFormatCase{"date_and_marker_by_points", "yyyy.m.d 上午/下午h.mm", "1933.10.18 下午4.17"},
                      TimeFormatCase{"latin_marker_after_a_point", "h.mm AM/PM", "4.17 PM"},
                      TimeFormatCase{"short_marker_after_a_comma", "h,mm a/p", "4,17 p"},
                      TimeFormatCase{"marker_colon", "上午/下午h:mm", "16:17:37"},
                      TimeFormatCase{"marker_words_between", "上午/下午h\"时\"mm\"分\"", "16:17:37"}),
    [](const auto& i) { return std::string(i.param.name); });

struct DateCellCase {
    const char* name;
    const char* written;  // the date cell's value
    int format;           // its number format: 0 the general one
    QByteArray code;      // the code of a custom format (164)
    QVariant value;       // what it reads as
};

class DateCells : public ::testing::TestWithParam<DateCellCase> {};

// A date cell (t="d") shows through its number format as any other date
// does, its zone, the fraction of its second and the end of its day
// included; in the general format it reads as written.
TEST_P(DateCells, ShowThroughTheirNumberFormat) {
    const DateCellCase& c = GetParam();
    const Workbook wb = readBytes(ld::test::makeXlsx(
        {.sheetData = QByteArray("<row r=\"1\"><c r=\"A1\" t=\"d\" s=\"1\"><v>") + c.written + "</v></c></row>",
         .styles = stylesOf({{c.format, QString::fromUtf8(c.code).toHtmlEscaped().toUtf8()}})}));
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const QVariant v = wb.sheets[0].cell(0, 0);
    EXPECT_EQ(v.typeId(), c.value.typeId()) << v.typeName() << " " << v.toString().toStdString();
    EXPECT_EQ(v, c.value) << v.toString().toStdString();
}

const QDateTime kStamp(QDate(2014, 2, 14), QTime(8, 27, 49));

INSTANTIATE_TEST_SUITE_P(
    Cells, DateCells,
    ::testing::Values(
        DateCellCase{"zone_and_fraction_as_a_date", "2014-02-14T08:27:48.765Z", 14, {}, QDate(2014, 2, 14)},
        DateCellCase{"zone_and_fraction_as_a_date_and_time", "2014-02-14T08:27:48.765Z", 22, {}, kStamp},
        DateCellCase{"zone_and_fraction_as_a_time", "2014-02-14T08:27:48.765Z", 20, {}, u"08:27:49"_s},
        DateCellCase{"fraction_shown_by_the_format", "2014-02-14T08:27:48.765Z", 164, "yyyy-mm-dd hh:mm:ss.000",
                     u"2014-02-14 08:27:48.765"_s},
        DateCellCase{"comma_fraction_shown_by_the_format", "2014-02-14T08:27:48,765", 164, "hh:mm:ss.000",
                     u"08:27:48.765"_s},
        DateCellCase{"comma_fraction_as_a_date_and_time", "2014-02-14T08:27:48,765", 22, {}, kStamp},
        DateCellCase{"comma_fraction_in_the_general_format", "2014-02-14T08:27:48,765", 0, {},
                     u"2014-02-14 08:27:48,765"_s},
        DateCellCase{"offset_as_a_date_and_time_written", "2014-02-14T08:27:49+08:00", 22, {}, kStamp},
        DateCellCase{"offset_as_a_date", "2014-02-14T23:30:00-05:00", 14, {}, QDate(2014, 2, 14)},
        DateCellCase{"end_of_day_as_a_date", "2014-02-14T24:00:00", 14, {}, QDate(2014, 2, 15)},
        DateCellCase{"end_of_day_as_a_date_and_time", "2014-02-14T24:00:00", 22, {},
                     QDateTime(QDate(2014, 2, 15), QTime(0, 0))},
        DateCellCase{"end_of_day_in_the_general_format", "2014-02-14T24:00", 0, {}, QDate(2014, 2, 15)},
        DateCellCase{"end_of_day_in_utc_in_the_general_format", "2014-02-14T24:00:00Z", 0, {},
                     u"2014-02-15 00:00:00Z"_s},
        DateCellCase{"end_of_day_with_a_fraction_of_a_date_and_time", "2014-02-14T24:00:00.000Z", 22, {},
                     QDateTime(QDate(2014, 2, 15), QTime(0, 0))},
        DateCellCase{"past_the_end_of_day", "2014-02-14T24:00:01", 14, {}, u"2014-02-14T24:00:01"_s},
        DateCellCase{"a_part_of_the_date", "2014-02-14T08:27:48.765Z", 164, "m\"月\"d\"日\"", u"2月14日"_s},
        // A day before the book's first day number shows through its format too.
        DateCellCase{"before_the_first_day_number", "1899-01-01T10:00:00Z", 14, {}, QDate(1899, 1, 1)},
        DateCellCase{"before_the_first_day_number_as_a_date_and_time", "1899-01-01T10:00:00Z", 22, {},
                     QDateTime(QDate(1899, 1, 1), QTime(10, 0))},
        DateCellCase{"before_the_first_day_number_in_a_written_format", "1899-12-30T23:59:59.6", 164,
                     "yyyy.m.d 上午/下午h.mm.ss", u"1899.12.31 上午12.00.00"_s},
        DateCellCase{"before_the_first_day_number_in_the_general_format", "1899-01-01T10:00:00Z", 0, {},
                     u"1899-01-01 10:00:00Z"_s}),
    [](const auto& i) { return std::string(i.param.name); });

// The captions and data of an interleaved sheet: 21 captions, three rows
// under them, and a value right of the captions in each data row.
constexpr int kCaptionCount = 21;
constexpr int kDataRows = 3;
constexpr int kRightColumn = 23;

struct GridCell {
    int row, column;
    QString text;
};

std::vector<GridCell> interleavedGrid() {
    std::vector<GridCell> cells;
    for (int c = 0; c <= kRightColumn; ++c)
        for (int r = 0; r <= kDataRows; ++r) {
            if (c >= kCaptionCount && (r == 0 || c != kRightColumn)) continue;
            cells.push_back({r, c, r == 0 ? u"列%1"_s.arg(c + 1) : u"%1-%2"_s.arg(r).arg(c + 1)});
        }
    return cells;  // column by column
}

std::vector<GridCell> shuffled(std::vector<GridCell> cells, quint32 seed) {
    QRandomGenerator random(seed);
    for (size_t i = cells.size(); i > 1; --i) std::swap(cells[i - 1], cells[random.bounded(quint32(i))]);
    return cells;
}

QByteArray xlsFromGrid(const std::vector<GridCell>& cells) {
    ld::test::XlsSheet sheet{u"S"_s, {}};
    for (const GridCell& c : cells) sheet.cells.push_back({c.row, c.column, c.text});
    return ld::test::makeXls({sheet});
}

// Each cell in a row element of its own, in the order given.
QByteArray xlsxFromGrid(const std::vector<GridCell>& cells) {
    QByteArray rows;
    for (const GridCell& c : cells) {
        const QByteArray r = QByteArray::number(c.row + 1);
        rows += "<row r=\"" + r + "\"><c r=\"" + char('A' + c.column) + r + "\" t=\"inlineStr\"><is><t>" +
                c.text.toUtf8() + "</t></is></c></row>";
    }
    return ld::test::makeXlsx(rows);
}

// Row 1 split around the data: its first eleven captions, the data rows,
// then the rest of it in another row element.
QByteArray xlsxCaptionRowSplit() {
    std::vector<GridCell> cells = interleavedGrid();
    std::stable_sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
        const auto place = [](const GridCell& g) { return g.row == 0 ? (g.column < 11 ? 0 : 2) : 1; };
        return place(a) != place(b) ? place(a) < place(b) : std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    QByteArray rows;
    int open = -1;
    for (const GridCell& c : cells) {
        const QByteArray r = QByteArray::number(c.row + 1);
        if (c.row != open || (c.row == 0 && c.column == 11)) {
            if (open >= 0) rows += "</row>";
            rows += "<row r=\"" + r + "\">";
            open = c.row;
        }
        rows += "<c r=\"" + QByteArray(1, char('A' + c.column)) + r + "\" t=\"inlineStr\"><is><t>" + c.text.toUtf8() +
                "</t></is></c>";
    }
    return ld::test::makeXlsx(rows + "</row>");
}

class InterleavedCaptions : public ::testing::TestWithParam<CaptionRowCase> {};

// Row 1 holds the captions however the file interleaves its cells with
// other rows' cells: every caption is kept, with every value under it, and
// nothing right of them.
TEST_P(InterleavedCaptions, KeepEveryCaptionAndNothingRightOfThem) {
    const Workbook wb = readBytes(GetParam().book(), ReadOptions::forImport());
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.columnCount(), kCaptionCount);
    std::vector<QStringList> expected(kDataRows + 1);
    for (const GridCell& c : interleavedGrid())
        if (c.column < kCaptionCount) expected[size_t(c.row)] << c.text;
    EXPECT_EQ(textsOf(s, kRightColumn + 1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InterleavedCaptions,
    ::testing::Values(CaptionRowCase{"xls_column_by_column", [] { return xlsFromGrid(interleavedGrid()); }},
                      CaptionRowCase{"xls_random_order_1", [] { return xlsFromGrid(shuffled(interleavedGrid(), 1)); }},
                      CaptionRowCase{"xls_random_order_2", [] { return xlsFromGrid(shuffled(interleavedGrid(), 2)); }},
                      CaptionRowCase{"xls_random_order_3", [] { return xlsFromGrid(shuffled(interleavedGrid(), 3)); }},
                      CaptionRowCase{"xlsx_column_by_column", [] { return xlsxFromGrid(interleavedGrid()); }},
                      CaptionRowCase{"xlsx_random_order", [] { return xlsxFromGrid(shuffled(interleavedGrid(), 4)); }},
                      CaptionRowCase{"xlsx_caption_row_split_around_the_data", xlsxCaptionRowSplit}),
    [](const auto& i) { return std::string(i.param.name); });

// Rows of `width` values of which the first three lie under captions given
// last (none when `captions` is empty), in the order of `cells`.
std::vector<GridCell> captionsLast(int rows, int width, const QStringList& captions) {
    std::vector<GridCell> cells;
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < width; ++c) cells.push_back({r, c, u"%1"_s.arg(r * 100 + c)});
    for (int c = 0; c < captions.size(); ++c) cells.push_back({0, c, captions[c]});
    return cells;
}

struct CellBoundCase {
    const char* name;
    std::function<QByteArray()> book;
    int columns;    // the columns kept; 0 when the read passes the bound
};

class CaptionCellBound : public ::testing::TestWithParam<CellBoundCase> {};

// The cell bound (here 100) counts only the cells kept: cells right of
// captions written last cost nothing once the captions come, however many
// were held; a caption reaching columns given up past twice the bound, or
// captions whose cells pass it, refuse the file by the bound.
TEST_P(CaptionCellBound, CountsOnlyTheCellsKept) {
    const CellBoundCase& c = GetParam();
    ReadOptions o = ReadOptions::forImport();
    o.bounds.cells = 100;
    const Workbook wb = readBytes(c.book(), o);
    if (c.columns == 0) {
        EXPECT_FALSE(wb.ok);
        EXPECT_EQ(wb.error, u"工作簿中有值的单元格超过100个的上限,不能读取该文件!"_s);
        return;
    }
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const Sheet& s = wb.sheets[0];
    EXPECT_EQ(s.columnCount(), c.columns);
    ASSERT_EQ(s.rowCount(), 31);
    for (int r = 1; r <= 30; ++r) {
        ASSERT_EQ(s.row(r).size(), size_t(c.columns)) << r;
        EXPECT_EQ(s.text(r, c.columns - 1), QString::number(r * 100 + c.columns - 1));
    }
}

const QStringList kThreeCaptions{u"编号"_s, u"名称"_s, u"单位"_s};

INSTANTIATE_TEST_SUITE_P(
    Shapes, CaptionCellBound,
    ::testing::Values(
        // 93 kept, 90 right of them: held until the captions come.
        CellBoundCase{"xls_captions_last", [] { return xlsFromGrid(captionsLast(30, 6, kThreeCaptions)); }, 3},
        CellBoundCase{"xlsx_captions_last", [] { return xlsxFromGrid(captionsLast(30, 6, kThreeCaptions)); }, 3},
        // 93 kept, 480 right of them: the right-most columns are given up
        // on the way, the captioned ones kept.
        CellBoundCase{"xls_captions_last_after_many_cells", [] {
                          return xlsFromGrid(captionsLast(30, 19, kThreeCaptions));
                      }, 3},
        CellBoundCase{"xlsx_captions_last_after_many_cells", [] {
                          return xlsxFromGrid(captionsLast(30, 19, kThreeCaptions));
                      }, 3},
        // A caption in a column given up: the cells to keep pass the bound.
        CellBoundCase{"xls_caption_in_a_column_given_up", [] {
                          return xlsFromGrid(captionsLast(30, 19, kThreeCaptions + QStringList(15, u"x"_s)));
                      }, 0},
        // Four captions over 30 rows: 124 cells to keep.
        CellBoundCase{"xlsx_captions_whose_cells_pass_the_bound", [] {
                          return xlsxFromGrid(captionsLast(30, 6, kThreeCaptions + QStringList{u"规格"_s}));
                      }, 0}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
