#include <gtest/gtest.h>

#include "goods/import_ops.h"
#include "kit/office/workbook.h"
#include "kit/office/xlsxfile.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::goods;

namespace {

class GoodsImport : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
        conn().execute(u"INSERT INTO sp_flb (flbh, flmc) VALUES ('0001', '食品')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('G001', '甲供应商')"_s);
        options.settings.spbh = 0;
        options.op = {u"00001"_s, u"张三"_s};
        options.confirm = [this](const QString& q) {
            asked << q;
            return answer;
        };
    }
    // A sheet with the captions in a shuffled order; rows give values by caption.
    std::vector<QStringList> sheet(const std::vector<QHash<QString, QString>>& rows) {
        QStringList captions = importCaptions();
        std::reverse(captions.begin(), captions.end());
        captions.prepend(u"序号"_s);
        std::vector<QStringList> out{captions};
        for (const auto& r : rows) {
            QStringList cells;
            for (const QString& c : captions) cells << r.value(c);
            out.push_back(cells);
        }
        return out;
    }
    QHash<QString, QString> item(const QString& code, const QString& name) {
        return {{u"商品编号"_s, code}, {u"商品名称"_s, name}, {u"库存单位"_s, u"个"_s}};
    }
    int goodsCount() { return conn().scalar(u"SELECT COUNT(*) FROM sp_spb"_s).toInt(); }

    ImportOptions options;
    QStringList asked;
    bool answer = true;
};

TEST_F(GoodsImport, ImportsRowsWithLookupsFormatsAndStamps) {
    auto a = item(u"A1"_s, u"苹果"_s);
    a[u"分类名称"_s] = u"食品"_s;
    a[u"报价"_s] = u" 12.346 "_s;
    a[u"库存上限"_s] = u"0"_s;
    a[u"库存下限"_s] = u"5"_s;
    a[u"默认供应商编号"_s] = u"G001"_s;
    a[u"默认供应商名称"_s] = u"not read"_s;
    auto b = item(u"A2"_s, u"梨"_s);
    b[u"折扣(0到1)"_s] = u"0.8"_s;
    b[u"不打折"_s] = u"Y"_s;
    const ImportOutcome o = importGoods(conn(), sheet({a, {}, b}), options);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.imported, 2);
    auto q = conn().exec(u"SELECT * FROM sp_spb ORDER BY spbh"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spflbh"_s), u"0001"_s);
    EXPECT_DOUBLE_EQ(q.number(u"spbj"_s), 12.35);
    EXPECT_EQ(q.text(u"mrgysmc"_s), u"甲供应商"_s);
    EXPECT_TRUE(q.isNull(u"spzk"_s));
    EXPECT_EQ(q.text(u"spbdz"_s), u"N"_s);
    EXPECT_EQ(q.text(u"spty"_s), u"N"_s);
    EXPECT_EQ(q.text(u"cj_rxm"_s), u"张三"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"spzk"_s), 0.8);
    EXPECT_EQ(q.text(u"spbdz"_s), u"Y"_s);
}

struct ImportRefusal {
    const char* name;
    const char* caption;
    const char* value;
    const char* message;
};
class GoodsImportRefusal : public GoodsImport, public ::testing::WithParamInterface<ImportRefusal> {};
TEST_P(GoodsImportRefusal, NamesRowAndColumnAndWritesNothing) {
    const auto& c = GetParam();
    auto bad = item(u"B1"_s, u"坏"_s);
    bad[QString::fromUtf8(c.caption)] = QString::fromUtf8(c.value);
    const auto rows = sheet({item(u"OK1"_s, u"好"_s), bad});
    const ImportOutcome o = importGoods(conn(), rows, options);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    EXPECT_EQ(o.row, 3);
    EXPECT_EQ(rows[0].value(o.column - 1), QString::fromUtf8(c.caption));
    EXPECT_EQ(goodsCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsImportRefusal,
    ::testing::Values(
        ImportRefusal{"empty_code", "商品编号", "", "Excel第3行:商品名称为:坏的商品编号不能为空!"},
        ImportRefusal{"code_twice", "商品编号", "OK1", "Excel第3行:系统已经存在一个商品编号为:OK1的信息了!"},
        ImportRefusal{"empty_name", "商品名称", "", "Excel第3行:商品编号为:B1的商品名称不能为空!"},
        ImportRefusal{"no_category", "分类名称", "玩具",
                      "Excel第3行:商品名称为:坏的分类名称:玩具不存在,请先将此分类名称加到商品分类信息界面中去!"},
        ImportRefusal{"empty_unit", "库存单位", "", "Excel第3行:商品名称为:坏的库存单位不能为空!"},
        ImportRefusal{"no_unit", "库存单位", "桶",
                      "Excel第3行:商品名称为:坏的库存单位:桶不存在,请先将此库存单位加到商品单位信息界面中去!"},
        ImportRefusal{"price_text", "进价", "x", "Excel第3行:商品名称为:坏的进价不是小数类型!"},
        ImportRefusal{"price_negative", "零售价", "-2", "Excel第3行:商品名称为:坏的零售价不能小于零!"},
        ImportRefusal{"no_supplier", "默认供应商编号", "G9",
                      "Excel第3行:商品名称为:坏的默认供应商编号:G9不存在,请先将此供应商编号加到往来单位信息界面中去!"},
        ImportRefusal{"discount_text", "折扣(0到1)", "x", "Excel第3行:商品名称为:坏的折扣(0到1)不是小数类型!"},
        ImportRefusal{"discount_above", "折扣(0到1)", "1.5", "Excel第3行:商品名称为:坏的折扣(0到1)不能大于1!"},
        ImportRefusal{"no_discount_flag", "不打折", "是", "Excel第3行:商品名称为:坏的不打折不正确,只能填写Y或N!"}),
    [](const auto& i) { return std::string(i.param.name); });

struct OverlongCase {
    const char* name;
    const char* caption;
    int width;
    bool freeText;  // any text of the full width imports (no lookup of it)
};
class GoodsImportOverlong : public GoodsImport, public ::testing::WithParamInterface<OverlongCase> {};

// A text one character longer than its field is refused naming its row and
// column, before anything is looked up; nothing of the sheet is written. A
// free text of the full width imports whole.
TEST_P(GoodsImportOverlong, ATextLongerThanItsFieldIsRefusedNamingItsCell) {
    const auto& c = GetParam();
    const QString caption = QString::fromUtf8(c.caption);
    auto full = item(u"F1"_s, u"满"_s), over = item(u"B1"_s, u"坏"_s);
    full[caption] = QString(c.width, u'长');
    over[caption] = u"  "_s + QString(c.width + 1, u'长');
    const auto rows = sheet({item(u"OK1"_s, u"好"_s), over});
    const ImportOutcome o = importGoods(conn(), rows, options);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.row, 3);
    ASSERT_EQ(rows[0].value(o.column - 1), caption);
    EXPECT_EQ(o.message, u"Excel第3行第%1列:%2的长度超过%3个字符!"_s.arg(o.column).arg(caption).arg(c.width));
    EXPECT_EQ(goodsCount(), 0);
    if (!c.freeText) return;
    const ImportOutcome fits = importGoods(conn(), sheet({full}), options);
    ASSERT_EQ(fits.ret, 0) << fits.message.toStdString();
    const QString field = caption == u"商品编号"_s ? u"spbh"_s
                          : caption == u"商品名称"_s ? u"spmc"_s
                          : caption == u"商品规格"_s ? u"spgg"_s
                          : caption == u"条码"_s     ? u"sptxm"_s
                          : caption == u"商品描述"_s ? u"spms"_s
                                                     : u"spbz"_s;
    EXPECT_EQ(conn().scalar(u"SELECT "_s + field + u" FROM sp_spb"_s).toString(), QString(c.width, u'长'));
}
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsImportOverlong,
    ::testing::Values(OverlongCase{"code", "商品编号", 100, true}, OverlongCase{"name", "商品名称", 100, true},
                      OverlongCase{"specification", "商品规格", 100, true}, OverlongCase{"barcode", "条码", 100, true},
                      OverlongCase{"description", "商品描述", 1000, true}, OverlongCase{"remark", "备注", 1000, true},
                      OverlongCase{"unit", "库存单位", 100, false}, OverlongCase{"category", "分类名称", 100, false},
                      OverlongCase{"supplier", "默认供应商编号", 100, false},
                      OverlongCase{"no_discount_flag", "不打折", 100, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GoodsImport, LowerLimitAboveUpperNeedsALowerLimit) {
    auto r = item(u"L1"_s, u"限"_s);
    r[u"库存上限"_s] = u"3"_s;
    r[u"库存下限"_s] = u"5"_s;
    EXPECT_EQ(importGoods(conn(), sheet({r}), options).message,
              u"Excel第2行:商品名称为:限的库存下限不能大于库存上限!"_s);
}

TEST_F(GoodsImport, MissingCaptionAndEmptySheets) {
    std::vector<QStringList> rows = sheet({item(u"A"_s, u"甲"_s)});
    const int at = int(rows[0].indexOf(u"默认供应商名称"_s));
    rows[0][at] = u"别的"_s;
    EXPECT_EQ(importGoods(conn(), rows, options).message, u"Excel的列不规范!"_s);
    const ImportOutcome empty = importGoods(conn(), sheet({}), options);
    EXPECT_TRUE(empty.empty);
    EXPECT_EQ(empty.ret, 0);
    EXPECT_EQ(goodsCount(), 0);
}

TEST_F(GoodsImport, AutomaticCodesIgnoreTheSheetAndRecordCountRowEnds) {
    options.settings.spbh = 1;
    options.settings.spbh_qz = u"SP"_s;
    options.settings.spbh_ws = 3;
    auto end = item(u"x"_s, u"y"_s);
    end[u"序号"_s] = u"记录数"_s;
    const ImportOutcome o =
        importGoods(conn(), sheet({item({}, u"甲"_s), item(u"typed"_s, u"乙"_s), end, item({}, u"丙"_s)}), options);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.imported, 2);
    auto q = conn().exec(u"SELECT spbh FROM sp_spb ORDER BY spbh"_s);
    QStringList codes;
    while (q.next()) codes << q.text(u"spbh"_s);
    EXPECT_EQ(codes, (QStringList{u"SP001"_s, u"SP002"_s}));
}

TEST_F(GoodsImport, DuplicateNamesAskAndYesSkips) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES ('OLD', '甲')"_s);
    answer = true;
    ImportOutcome o = importGoods(conn(), sheet({item(u"N1"_s, u"甲"_s), item(u"N2"_s, u"乙"_s)}), options);
    EXPECT_EQ(o.imported, 1);
    EXPECT_EQ(asked, QStringList{u"系统已经存在一个商品名称为:甲的信息了,系统将省略这条商品信息,确定吗?"_s});
    answer = false;
    o = importGoods(conn(), sheet({item(u"N3"_s, u"甲"_s)}), options);
    EXPECT_EQ(o.imported, 1);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spb WHERE spmc = '甲'"_s).toInt(), 2);
}

TEST_F(GoodsImport, InterruptRollsEverythingBack) {
    options.progress = [](int done, int) { return done < 2; };
    const ImportOutcome o =
        importGoods(conn(), sheet({item(u"A"_s, u"甲"_s), item(u"B"_s, u"乙"_s), item(u"C"_s, u"丙"_s)}), options);
    EXPECT_TRUE(o.interrupted);
    EXPECT_EQ(goodsCount(), 0);
}

// The checks report every row, so a long sheet shows its progress before the
// first write; stopping there writes nothing.
TEST_F(GoodsImport, CheckingReportsEachRowAndCanBeInterrupted) {
    const auto rows = sheet({item(u"A"_s, u"甲"_s), item(u"B"_s, u"乙"_s), item(u"C"_s, u"丙"_s)});
    QList<int> checked;
    options.checking = [&](int n) {
        checked << n;
        return true;
    };
    EXPECT_EQ(importGoods(conn(), rows, options).imported, 3);
    EXPECT_EQ(checked, (QList<int>{1, 2, 3}));
    conn().execute(u"DELETE FROM sp_spb"_s);
    options.checking = [](int n) { return n < 2; };
    const ImportOutcome o = importGoods(conn(), rows, options);
    EXPECT_TRUE(o.interrupted);
    EXPECT_EQ(goodsCount(), 0);
}

// A number typed with many decimals arrives from the reader as plain digits
// and passes the decimal check.
TEST_F(GoodsImport, SmallNumbersPassTheDecimalCheck) {
    auto row = item(u"A"_s, u"甲"_s);
    row.insert(u"折扣(0到1)"_s, u"0.00005"_s);
    row.insert(u"条码"_s, u"1234567890123456789"_s);
    const ImportOutcome o = importGoods(conn(), sheet({row}), options);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT spzk FROM sp_spb"_s).toDouble(), 0.00005);
    EXPECT_EQ(conn().scalar(u"SELECT sptxm FROM sp_spb"_s).toString(), u"1234567890123456789"_s);
}

// A decimal the workbook holds in 17 digits (1.14 is stored as
// 1.1399999999999999) imports as the sheet shows it, into a text column and
// a number column alike.
TEST_F(GoodsImport, ASeventeenDigitCellStoresItsShortForm) {
    const QStringList captions = importCaptions();
    QByteArray cells;
    const auto column = [](qsizetype i) { return QByteArray(1, char('A' + i)); };
    for (const QString& field : {u"商品规格"_s, u"备注"_s, u"报价"_s})
        cells += "<c r=\"" + column(captions.indexOf(field)) + "2\"><v>1.1399999999999999</v></c>";
    cells += "<c r=\"" + column(captions.indexOf(u"商品编号"_s)) + "2\" t=\"inlineStr\"><is><t>A1</t></is></c>";
    cells += "<c r=\"" + column(captions.indexOf(u"商品名称"_s)) + "2\" t=\"inlineStr\"><is><t>苹果</t></is></c>";
    cells += "<c r=\"" + column(captions.indexOf(u"库存单位"_s)) + "2\" t=\"inlineStr\"><is><t>个</t></is></c>";
    ld::office::Workbook wb = ld::office::readWorkbookData(
        ld::test::makeXlsx(ld::test::xlsxRow(1, captions) + "<row r=\"2\">" + cells + "</row>"),
        ld::office::ReadOptions::forImport());
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const ld::office::Sheet& sheet = wb.sheets.front();
    ASSERT_EQ(sheet.rowCount(), 2);
    const ImportOutcome o = importGoods(conn(), sheet, options);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    auto q = conn().exec(u"SELECT spbh, spgg, spbz, spbj FROM sp_spb"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spbh"_s), u"A1"_s);
    EXPECT_EQ(q.text(u"spgg"_s), u"1.14"_s);
    EXPECT_EQ(q.text(u"spbz"_s), u"1.14"_s);
    EXPECT_DOUBLE_EQ(q.number(u"spbj"_s), 1.14);
}

}  // namespace
