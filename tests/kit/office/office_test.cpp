#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "biff8writer.h"
#include "xlsxfile.h"
#include "kit/office/export.h"
#include "kit/office/workbook.h"

using namespace Qt::StringLiterals;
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

QByteArray sampleXls() {
    using ld::test::XlsCell;
    return ld::test::makeXls({{u"职员"_s,
                               {{0, 0, u"编号"_s},
                                {0, 1, u"姓名"_s},
                                {0, 2, u"工资"_s},
                                {0, 3, u"入职"_s},
                                {1, 0, u"0001"_s},
                                {1, 1, u"张三"_s},
                                {1, 2, 3500.5},
                                {1, 3, QDate(2024, 3, 1)},
                                {2, 0, u"0002"_s},
                                {2, 1, u"李四"_s},
                                {2, 2, 42.0}}},
                              {u"Sheet2"_s, {{0, 0, u"x"_s}}}});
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
    ASSERT_EQ(s.rows.size(), 3u);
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
                      TypedNumberCase{"tiny", "1E-10", "0.0000000001"}),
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
    EXPECT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.columnCount(), 3);
    EXPECT_EQ(s.text(2, 2), u"乙"_s);
    EXPECT_FALSE(s.cell(2, 1).isValid());
    // The texts keep each row to its own cells, cut at the asked width.
    const std::vector<QStringList> texts = s.texts(2);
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
    // Dates are stored as day numbers with a date format.
    EXPECT_DOUBLE_EQ(s.cell(1, 2).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 5))));
    EXPECT_NEAR(s.cell(3, 2).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 2, 1))) + 10.5 / 24,
                1e-9);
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
    EXPECT_DOUBLE_EQ(s.cell(1, 1).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 14))));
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
    ASSERT_EQ(s.rows.size(), 20'001u);
    EXPECT_EQ(s.texts(10)[20'000], (QStringList{u"19999"_s, u"名称"_s, u"个"_s}));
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
    o.cells = 1000;
    EXPECT_EQ(readWorkbook(path, o).error, u"工作簿中有值的单元格超过1000个的上限,不能读取该文件!"_s);
    o = {};
    o.partBytes = 1 << 20;
    EXPECT_EQ(readWorkbook(path, o).error, u"工作簿中的xl/worksheets/sheet1.xml解压后超过1MB的上限,不能读取该文件!"_s);
}
