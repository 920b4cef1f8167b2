#include "craftedfiles.h"

#include <QDate>
#include <algorithm>

#include "biff8writer.h"
#include "goods/import_ops.h"
#include "masterdata/partners_ops.h"
#include "xlsxfile.h"

using namespace Qt::StringLiterals;

namespace ld::test {

namespace {

const QString kUnreadable = u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s;
const QString kTooDeep = u"工作簿中的元素嵌套超过32层的上限,不能读取该文件!"_s;
// Twenty million levels take more room than a workbook may inflate to: the
// part is refused by its size before a byte of it is read.
const QString kTooLarge = u"工作簿解压后超过64MB的上限,不能读取该文件!"_s;

// One goods item under the import's captions: code, name, unit and retail price.
QStringList goodsCells(const QString& code, const QString& name, const QString& price = {}) {
    QStringList cells;
    for (const QString& caption : goods::importCaptions())
        cells << (caption == u"商品编号"_s   ? code
                  : caption == u"商品名称"_s ? name
                  : caption == u"库存单位"_s ? u"个"_s
                  : caption == u"零售价"_s   ? price
                                             : QString());
    return cells;
}

QByteArray twoGoods() {
    return xlsxRow(1, goods::importCaptions()) + xlsxRow(2, goodsCells(u"A1"_s, u"苹果"_s)) +
           xlsxRow(3, goodsCells(u"A2"_s, u"梨"_s));
}

// `open` repeated `depth` times, then `middle`, then `close` as many times:
// made a thousand at a time, so twenty million levels cost little to make.
std::function<QByteArray(qint64)> nesting(QByteArray open, QByteArray middle, QByteArray close,
                                          qint64 depth) {
    const QByteArray opens = open.repeated(1000), closes = close.repeated(1000);
    const qint64 blocks = depth / 1000;
    return [=](qint64 i) { return i < blocks ? opens : i == blocks ? middle + closes : closes; };
}

CraftedPart sheet(std::function<QByteArray(qint64)> unit = {}, qint64 count = 0,
                  std::optional<quint32> claimed = {}, const QByteArray& head = {},
                  const QByteArray& tail = {}) {
    return worksheetPart(twoGoods() + head, std::move(unit), count, claimed, tail);
}

std::function<QByteArray()> xlsx(std::vector<CraftedPart> parts) {
    return [parts] { return craftedXlsx(parts); };
}

QByteArray inlineTextNested(qint64 depth) {
    return craftedXlsx({sheet(nesting("<r>", "<t>x</t>", "</r>", depth), 2 * (depth / 1000) + 1, {},
                              "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is>", "</is></c></row>")});
}

QByteArray sharedStringNested(qint64 depth) {
    return craftedXlsx({sheet({}, 0, {}, "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>0</v></c></row>"),
                        sharedStringsPart("<si>", nesting("<r>", "<t>x</t>", "</r>", depth),
                                          2 * (depth / 1000) + 1, "</si>")});
}

QByteArray sheetDataNested(qint64 depth) {
    return craftedXlsx(
        {sheet(nesting("<x>", "", "</x>", depth), 2 * (depth / 1000) + 1, {}, "<row r=\"4\">", "</row>")});
}

// An .xls whose first sheet holds the captions and the two goods, and each
// further sheet a cell; with `declared`, every sheet declares 65,536 rows by
// 256 columns whatever it holds.
QByteArray goodsXls(int sheets, bool declared) {
    const std::optional<std::pair<quint32, quint16>> whole =
        declared ? std::optional(std::pair<quint32, quint16>{65536, 256}) : std::nullopt;
    std::vector<XlsSheet> book;
    XlsSheet first{u"商品"_s, {}, whole};
    const QStringList rows[] = {goods::importCaptions(), goodsCells(u"A1"_s, u"苹果"_s),
                                goodsCells(u"A2"_s, u"梨"_s)};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) first.cells.push_back({r, c, rows[r][c]});
    book.push_back(first);
    for (int s = 1; s < sheets; ++s) book.push_back({u"Sheet%1"_s.arg(s + 1), {{0, 0, u"x"_s}}, whole});
    return makeXls(book);
}

// A stored worksheet whose one changed byte the archive's CRC-32 does not
// cover: the retail price 3.5 written, 9.5 stored.
QByteArray storedWithBadCrc() {
    const QByteArray written =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
        xlsxRow(1, goods::importCaptions()) + xlsxRow(2, goodsCells(u"A1"_s, u"苹果"_s, u"3.5"_s)) +
        "</sheetData></worksheet>";
    QByteArray damaged = written;
    damaged.replace(">3.5<", ">9.5<");
    auto given = std::make_shared<bool>(false);
    CraftedPart part{"xl/worksheets/sheet1.xml",
                     [damaged, given] {
                         if (*given) return QByteArray();
                         *given = true;
                         return damaged;
                     },
                     {},
                     true,
                     crc32Of(written)};
    return craftedXlsx({part});
}

// Just under a million partner cells, each text its own.
QByteArray partnerCells() {
    const QStringList layout = masterdata::partnerImportLayout();
    const qint64 rows = (1'000'000 - layout.size()) / layout.size();
    const auto row = [n = int(layout.size())](qint64 i) {
        QByteArray r = "<row>";
        for (int c = 0; c < n; ++c)
            r += "<c t=\"inlineStr\"><is><t>" + QByteArray::number(i * 16 + c, 36) + "</t></is></c>";
        return r + "</row>";
    };
    return craftedXlsx({worksheetPart(xlsxRow(1, layout), row, rows)});
}

// A sheet of 26-character texts typed into every goods column: 47,600 rows
// of 21 inline texts, each its own (a workbook of 2.7 MB), after the two goods.
QByteArray inlineTextsOfEveryColumn() {
    const int columns = int(goods::importCaptions().size());
    return craftedXlsx({sheet(
        [columns](qint64 i) {
            QByteArray r = "<row>";
            for (int c = 0; c < columns; ++c) {
                // Digits of a number that steps unevenly, so the texts differ as typed texts do.
                const quint64 n = quint64(i * columns + c) * 2654435761u % 100000007u;
                const QByteArray text = QByteArray::number(n, 36).rightJustified(6, '0') +
                                        QByteArray::number(i).rightJustified(5, '0') + "-goods-remark-x";
                r += "<c t=\"inlineStr\"><is><t>" + text.left(26) + "</t></is></c>";
            }
            return r + "</row>";
        },
        47'600)});
}


// The captions of an import, with one more value in `column` when that lies
// right of them: a caption row reaching that far.
QStringList captionsReaching(CraftedImport import, int column) {
    QStringList captions = import == CraftedImport::Goods ? goods::importCaptions() : masterdata::partnerImportLayout();
    if (column >= captions.size()) {
        captions.resize(column + 1);
        captions[column] = u"右"_s;
    }
    return captions;
}

// The two partners of the good partner workbook (P1 甲公司, P2 乙公司), as
// rows of the layout.
std::vector<QStringList> twoPartnerRows() {
    const QStringList layout = masterdata::partnerImportLayout();
    QStringList first(layout.size()), second(layout.size());
    first[0] = u"P1"_s;
    first[1] = u"甲公司"_s;
    first[2] = u"北京路1号"_s;
    second[0] = u"P2"_s;
    second[1] = u"乙公司"_s;
    second[13] = u"老客户"_s;
    return {first, second};
}

std::vector<QStringList> twoRowsOf(CraftedImport import) {
    if (import == CraftedImport::Partners) return twoPartnerRows();
    return {goodsCells(u"A1"_s, u"苹果"_s), goodsCells(u"A2"_s, u"梨"_s)};
}

// The cells of a <row> in the reverse order.
QByteArray cellsReversed(const QByteArray& row) {
    const qsizetype first = row.indexOf("<c "), end = row.lastIndexOf("</row>");
    if (first < 0) return row;
    QList<QByteArray> cells;
    for (qsizetype at = first; at < end;) {
        qsizetype next = row.indexOf("<c ", at + 1);
        if (next < 0 || next > end) next = end;
        cells.prepend(row.mid(at, next - at));
        at = next;
    }
    return row.left(first) + cells.join() + row.mid(end);
}

// Whether the first goods' or partners' cells come in column order or in
// the reverse one.
enum class SecondRow { InOrder, Reversed };

// A value far to the right on every row: the caption row reaches `column`
// (or ends there, at the template's width), the two goods or partners
// follow, then `rows` rows each holding one number in that column. A grid of
// texts padded to each row's last value costs rows × columns of it; a
// reader that looks again at what it kept for each later row costs rows ×
// cells once one row is out of order.
QByteArray farRightXlsx(CraftedImport import, int column, qint64 rows, SecondRow second = SecondRow::InOrder) {
    QByteArray head = xlsxRow(1, captionsReaching(import, column));
    const std::vector<QStringList> two = twoRowsOf(import);
    head += second == SecondRow::Reversed ? cellsReversed(xlsxRow(2, two[0])) : xlsxRow(2, two[0]);
    head += xlsxRow(3, two[1]);
    QByteArray name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(char('A' + (c - 1) % 26));
    return craftedXlsx({worksheetPart(
        head,
        [name](qint64 i) {
            const QByteArray row = QByteArray::number(i + 4);
            return "<row r=\"" + row + "\"><c r=\"" + name + row + "\"><v>1</v></c></row>";
        },
        rows)});
}

QByteArray farRightXls(CraftedImport import, int column, int rows, SecondRow second = SecondRow::InOrder) {
    XlsSheet sheet{u"Sheet1"_s, {}};
    std::vector<QStringList> texts = twoRowsOf(import);
    texts.insert(texts.begin(), captionsReaching(import, column));
    for (int r = 0; r < 3; ++r) {
        const auto from = sheet.cells.end() - sheet.cells.begin();
        for (int c = 0; c < texts[size_t(r)].size(); ++c)
            if (!texts[size_t(r)][c].isEmpty()) sheet.cells.push_back({r, c, texts[size_t(r)][c]});
        if (r == 1 && second == SecondRow::Reversed) std::reverse(sheet.cells.begin() + from, sheet.cells.end());
    }
    for (int r = 0; r < rows; ++r) sheet.cells.push_back({r + 3, column, 1.0});
    return makeXls({sheet});
}

// The caption row written after the goods: three goods, then row 1, and a
// value right of the captions on a goods row, which the import leaves out.
QByteArray captionRowLastXlsx() {
    return makeXlsx(xlsxRow(2, goodsCells(u"A1"_s, u"苹果"_s)) + xlsxRow(3, goodsCells(u"A2"_s, u"梨"_s)) +
                    xlsxRow(4, goodsCells(u"A3"_s, u"桃"_s) << QString() << u"右"_s) +
                    xlsxRow(1, goods::importCaptions()));
}

QByteArray captionRowLastXls() {
    XlsSheet sheet{u"商品"_s, {}};
    const QStringList rows[] = {goodsCells(u"A1"_s, u"苹果"_s), goodsCells(u"A2"_s, u"梨"_s),
                                goodsCells(u"A3"_s, u"桃"_s) << QString() << u"右"_s, goods::importCaptions()};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            if (!rows[i][c].isEmpty()) sheet.cells.push_back({i < 3 ? i + 1 : 0, c, rows[i][c]});
    return makeXls({sheet});
}

int remarkColumn() {
    return int(goods::importCaptions().indexOf(u"备注"_s));
}

// The two goods' rows, the first goods' remark the cell `remarkCell` (its
// attributes and what it holds).
QByteArray goodsWithRemark(const QByteArray& remarkCell) {
    QStringList first = goodsCells(u"A1"_s, u"苹果"_s);
    first[remarkColumn()] = QString();
    QByteArray row2 = xlsxRow(2, first);
    const QByteArray name(1, char('A' + remarkColumn()));
    row2.replace("</row>", "<c r=\"" + name + "2\" " + remarkCell + "</c></row>");
    return xlsxRow(1, goods::importCaptions()) + row2 + xlsxRow(3, goodsCells(u"A2"_s, u"梨"_s));
}

// The first goods' remark a number shown by the number format `id` (with
// the code the book writes for it, when given).
QByteArray goodsXlsxWithRemarkIn(const char* number, int id, const QByteArray& code = {}) {
    const QByteArray numFmts = code.isEmpty() ? QByteArray()
                                              : "<numFmts><numFmt numFmtId=\"" + QByteArray::number(id) +
                                                    "\" formatCode=\"" + code + "\"/></numFmts>";
    return makeXlsx({.sheetData = goodsWithRemark(QByteArray("s=\"1\"><v>") + number + "</v>"),
                     .styles = numFmts + "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"" + QByteArray::number(id) +
                               "\" applyNumberFormat=\"1\"/></cellXfs>"});
}

QByteArray goodsXlsWithRemarkIn(double number, quint16 id, const QString& code = {}) {
    XlsSheet sheet{u"商品"_s, {}};
    QStringList first = goodsCells(u"A1"_s, u"苹果"_s);
    const QStringList rows[] = {goods::importCaptions(), first, goodsCells(u"A2"_s, u"梨"_s)};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) sheet.cells.push_back({r, c, rows[r][c]});
    sheet.cells.push_back({1, remarkColumn(), number, id, code});
    return makeXls({sheet});
}

// A 1904 workbook as a spreadsheet of 2010 or later saves it: the book's
// properties, and an extension's element of the same name inside extLst
// that says nothing of the date system. The first goods' remark is the day
// 45122, 2027-07-16 of the 1904 system.
QByteArray goodsOf1904WithExtension() {
    return packageOf(
        "<workbookPr date1904=\"1\"/><sheets><sheet name=\"商品\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
        "<extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
        "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
        "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>",
        {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "styles", "styles.xml"}},
        {{"xl/worksheets/sheet1.xml", worksheetXml(goodsWithRemark("s=\"1\"><v>45122</v>"))},
         {"xl/styles.xml", "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"}});
}

// A chart sheet as the first tab: the goods are on the worksheet after it.
QByteArray goodsAfterAChartSheet() {
    return packageOf(
        "<sheets><sheet name=\"图表1\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"商品\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
        {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "chartsheet", "chartsheets/sheet1.xml"}},
        {{"xl/worksheets/sheet1.xml", worksheetXml(twoGoods())},
         {"xl/chartsheets/sheet1.xml",
          "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><drawing r:id=\"rId1\"/></chartsheet>"}});
}

}  // namespace

const std::vector<CraftedFile>& craftedFiles() {
    using I = CraftedImport;
    static const std::vector<CraftedFile> files = {
        {"inline_text_nested_100000", I::Goods, [] { return inlineTextNested(100'000); }, kTooDeep, true},
        {"inline_text_nested_20000000", I::Goods, [] { return inlineTextNested(20'000'000); }, kTooLarge,
         true},
        {"shared_string_nested_100000", I::Goods, [] { return sharedStringNested(100'000); }, kTooDeep, true},
        {"shared_string_nested_20000000", I::Goods, [] { return sharedStringNested(20'000'000); }, kTooLarge,
         true},
        {"sheet_data_nested_100000", I::Goods, [] { return sheetDataNested(100'000); }, kTooDeep, true},
        {"sheet_data_nested_20000000", I::Goods, [] { return sheetDataNested(20'000'000); }, kTooLarge, true},
        {"xls_1_sheet_declaring_65536x256", I::Goods, [] { return goodsXls(1, true); }, {}, true},
        {"xls_8_sheets_declaring_65536x256", I::Goods, [] { return goodsXls(8, true); }, {}, true},
        {"xls_60_sheets_declaring_65536x256", I::Goods, [] { return goodsXls(60, true); }, {}, true},
        {"inline_string_of_60mb", I::Goods,
         xlsx({sheet([](qint64) { return QByteArray(1 << 20, 'x'); }, 60, {},
                     "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t>", "</t></is></c></row>")}),
         u"工作簿的文本总长超过33554432个字符的上限,不能读取该文件!"_s, true},
        {"stored_member_with_bad_crc", I::Goods, storedWithBadCrc, kUnreadable, true},
        {"entity_expansion", I::Goods,
         xlsx({CraftedPart{
             "xl/worksheets/sheet1.xml",
             repeatedPart("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet><sheetData>"
                          "<row r=\"1\"><c t=\"inlineStr\"><is><t>&b;</t></is></c></row>",
                          {}, 0, "</sheetData></worksheet>"),
             {}}}),
         kUnreadable, true},
        {"huge_inflated_part", I::Goods, xlsx({hugeWorksheetPart(96LL << 20)}), kTooLarge, false},
        {"part_claiming_less_than_it_holds", I::Goods, xlsx({hugeWorksheetPart(96LL << 20, 4096)}),
         kUnreadable, false},
        {"part_claiming_more_than_it_holds", I::Goods, xlsx({sheet({}, 0, 60u << 20)}), kUnreadable, true},
        {"millions_of_value_cells", I::Goods,
         xlsx({sheet(
             [row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(21) + "</row>"](qint64) { return row; },
             150'000)}),
         u"工作簿中有值的单元格超过1000000个的上限,不能读取该文件!"_s, false},
        {"millions_of_value_cells_right_of_the_captions",
         I::Goods,
         xlsx({sheet(
             [cells = QByteArray("<c><v>1</v></c>").repeated(16000)](qint64 i) {
                 return "<row r=\"" + QByteArray::number(i + 4) + "\"><c r=\"Z" + QByteArray::number(i + 4) +
                        "\"><v>1</v></c>" + cells + "</row>";
             },
             150)}),
         {},
         true},
        {"millions_of_shared_strings", I::Goods,
         xlsx({sheet(), sharedStringsPart(
                            {}, [](qint64) { return QByteArray("<si><t>a</t></si>"); }, 2'000'000)}),
         u"工作簿的共享文本超过1000000条的上限,不能读取该文件!"_s, true},
        {"shared_strings_too_long_together", I::Goods,
         xlsx({sheet(),
               sharedStringsPart(
                   {}, [text = "<si><t>" + QByteArray(8 << 20, 'x') + "</t></si>"](qint64) { return text; },
                   5)}),
         u"工作簿的文本总长超过33554432个字符的上限,不能读取该文件!"_s, true},
        {"a_million_styled_empty_rows",
         I::Goods,
         xlsx({sheet(
             [](qint64 i) {
                 return "<row r=\"" + QByteArray::number(i + 4) + "\" s=\"1\" customFormat=\"1\"/>";
             },
             1'000'000)}),
         {},
         false},
        {"partner_preview_of_a_million_cells", I::Partners, partnerCells, {}, false, (1'000'000 - 14) / 14 + 1},
        {"inline_texts_of_47600_rows_of_21_columns", I::Goods, inlineTextsOfEveryColumn, {}, false,
         1 + 2 + 47'600},
        // A value far to the right on every row, at the template's width and
        // in the format's last column, through both imports and both formats.
        {"goods_value_at_the_template_width_on_999000_rows", I::Goods,
         [] { return farRightXlsx(I::Goods, 20, 999'000); }, {}, false, 3 + 999'000},
        {"goods_value_in_column_xfd_on_1000_rows", I::Goods, [] { return farRightXlsx(I::Goods, 16383, 1000); }, {},
         true, 3 + 1000},
        {"goods_value_in_column_xfd_on_999000_rows", I::Goods,
         [] { return farRightXlsx(I::Goods, 16383, 999'000); }, {}, false, 3 + 999'000},
        {"goods_xls_value_at_the_template_width_on_65533_rows", I::Goods,
         [] { return farRightXls(I::Goods, 20, 65'533); }, {}, false, 3 + 65'533},
        {"goods_xls_value_in_column_iv_on_1000_rows", I::Goods, [] { return farRightXls(I::Goods, 255, 1000); }, {},
         true, 3 + 1000},
        {"goods_xls_value_in_column_iv_on_65533_rows", I::Goods, [] { return farRightXls(I::Goods, 255, 65'533); },
         {}, false, 3 + 65'533},
        {"partner_preview_value_at_the_template_width_on_999000_rows", I::Partners,
         [] { return farRightXlsx(I::Partners, 13, 999'000); }, {}, false, 3 + 999'000},
        {"partner_preview_value_in_column_xfd_on_999000_rows", I::Partners,
         [] { return farRightXlsx(I::Partners, 16383, 999'000); }, {}, false, 3 + 999'000},
        {"partner_preview_xls_value_in_column_iv_on_65533_rows", I::Partners,
         [] { return farRightXls(I::Partners, 255, 65'533); }, {}, false, 3 + 65'533},
        // The same with the first goods' or partners' cells out of order:
        // each row still costs its own cells.
        {"goods_value_in_column_xfd_first_goods_reversed_on_1000_rows", I::Goods,
         [] { return farRightXlsx(I::Goods, 16383, 1000, SecondRow::Reversed); }, {}, true, 3 + 1000},
        {"goods_value_in_column_xfd_first_goods_reversed_on_999000_rows", I::Goods,
         [] { return farRightXlsx(I::Goods, 16383, 999'000, SecondRow::Reversed); }, {}, false, 3 + 999'000},
        {"goods_xls_value_in_column_iv_first_goods_reversed_on_1000_rows", I::Goods,
         [] { return farRightXls(I::Goods, 255, 1000, SecondRow::Reversed); }, {}, true, 3 + 1000},
        {"goods_xls_value_in_column_iv_first_goods_reversed_on_65533_rows", I::Goods,
         [] { return farRightXls(I::Goods, 255, 65'533, SecondRow::Reversed); }, {}, false, 3 + 65'533},
        {"partner_preview_value_in_column_xfd_first_partner_reversed_on_999000_rows", I::Partners,
         [] { return farRightXlsx(I::Partners, 16383, 999'000, SecondRow::Reversed); }, {}, false, 3 + 999'000},
        // The caption row written after the goods is still the caption row.
        {"goods_caption_row_after_the_goods", I::Goods, captionRowLastXlsx, {}, true, 4},
        {"goods_xls_caption_row_after_the_goods", I::Goods, captionRowLastXls, {}, true, 4},
        // Shapes of the format other programs write.
        {"goods_of_1904_with_the_extension_element", I::Goods, goodsOf1904WithExtension, {}, true, 0,
         u"2027-07-16"_s},
        // Times shown without a separator, and with tenths of a second, read
        // as shown: 17 minutes 37.4 seconds, and 7:12 in the morning.
        {"goods_remark_in_built_in_format_47", I::Goods,
         [] { return goodsXlsxWithRemarkIn("0.012238425925925927", 47); }, {}, true, 0, u"1737.4"_s},
        {"goods_xls_remark_in_format_47_written_mmss_0", I::Goods,
         [] { return goodsXlsWithRemarkIn(0.012238425925925927, 47, u"mmss.0"_s); }, {}, true, 0, u"1737.4"_s},
        {"goods_remark_in_hhmm", I::Goods, [] { return goodsXlsxWithRemarkIn("0.3", 164, "hhmm"); }, {}, true, 0,
         u"0712"_s},
        {"goods_xls_remark_in_hhmm", I::Goods, [] { return goodsXlsWithRemarkIn(0.3, 164, u"hhmm"_s); }, {}, true, 0,
         u"0712"_s},
        // A date cell keeps its fraction of a second and its zone.
        {"goods_remark_a_date_cell_with_a_zone", I::Goods,
         [] { return makeXlsx(goodsWithRemark("t=\"d\"><v>2023-07-15T18:30:05.250+08:00</v>")); }, {}, true, 0,
         u"2023-07-15 18:30:05.250+08:00"_s},
        {"goods_with_an_empty_shared_text_cell", I::Goods,
         xlsx({sheet({}, 0, {}, "<row r=\"4\"><c r=\"B4\" t=\"s\"/></row>"), sharedStringsPart("<si><t>a</t></si>")}),
         {}, true},
        {"goods_after_a_chart_sheet", I::Goods, goodsAfterAChartSheet, {}, true},
        // A long shared text is held once, whatever uses it.
        {"goods_with_a_shared_text_of_30_mi_characters", I::Goods,
         xlsx({sheet({}, 0, {}, "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>0</v></c><c r=\"C4\" t=\"s\"><v>0</v></c></row>"),
               sharedStringsPart(
                   {}, [](qint64) { return "<si><t>" + QByteArray(30 << 20, 'x') + "</t></si>"; }, 1)}),
         {}, false, 4},
    };
    return files;
}

QByteArray goodGoodsWorkbook() {
    return goodsXls(1, false);
}

QByteArray goodPartnersWorkbook() {
    const std::vector<QStringList> two = twoPartnerRows();
    return makeXlsx(xlsxRow(1, masterdata::partnerImportLayout()) + xlsxRow(2, two[0]) + xlsxRow(3, two[1]));
}

}  // namespace ld::test
