#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include "goods/columns_ops.h"
#include "goods/goods_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::goods;

namespace {

struct RoundCase {
    const char* name;
    double value;
    const char* format;
    const char* expected;
};
class FormatNumber : public ::testing::TestWithParam<RoundCase> {};
TEST_P(FormatNumber, RoundsHalfAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.expected));
}
INSTANTIATE_TEST_SUITE_P(Rows, FormatNumber,
                         ::testing::Values(RoundCase{"up", 2.456, "0.##", "2.46"},
                                           RoundCase{"binary_half", 2.675, "0.##", "2.68"},
                                           RoundCase{"negative_half", -2.455, "0.##", "-2.46"},
                                           RoundCase{"trailing_zeros_dropped", 1.50, "0.######", "1.5"},
                                           RoundCase{"whole", 3.0, "0.##", "3"},
                                           RoundCase{"fixed_zeros_kept", 1.5, "0.00", "1.50"},
                                           RoundCase{"no_decimals", 2.5, "0", "3"},
                                           RoundCase{"price_12_346", 12.346, "0.##", "12.35"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ReadDecimal, AcceptsPlainDecimalsOnly) {
    EXPECT_EQ(readDecimal(u" 1.25 "_s), 1.25);
    EXPECT_EQ(readDecimal(u"-0.1"_s), -0.1);
    EXPECT_EQ(readDecimal(u".5"_s), 0.5);
    for (const QString& bad : {u""_s, u"1,5"_s, u"1e3"_s, u"abc"_s, u"inf"_s, u"1.2.3"_s, u"１２"_s}) {
        EXPECT_FALSE(readDecimal(bad)) << bad.toStdString();
    }
}

TEST(CustomColumnCode, OnlyTheProgramsOwnShape) {
    EXPECT_TRUE(isCustomColumnCode(u"zd0001"_s));
    EXPECT_TRUE(isCustomColumnCode(u"zd12345"_s));
    for (const QString& bad : {u"zd01"_s, u"ZD0001"_s, u"zd0001; drop table sp_spb"_s, u"spmc"_s, u"zd0001\""_s}) {
        EXPECT_FALSE(isCustomColumnCode(bad)) << bad.toStdString();
    }
}

TEST(PictureFolder, StaysInsideTheRoot) {
    EXPECT_EQ(pictureFolder(u"/data/pics/"_s, u"SP001"_s), u"/data/pics/sp_picture/SP001"_s);
    EXPECT_EQ(pictureFile(u"/data/pics"_s, u"SP001"_s, 5), u"/data/pics/sp_picture/SP001/SP001-05.jpg"_s);
    for (const QString& bad : {u".."_s, u"../x"_s, u"a/b"_s, u"a\\b"_s, u""_s, u"."_s}) {
        EXPECT_TRUE(pictureFolder(u"/data/pics"_s, bad).isEmpty()) << bad.toStdString();
    }
}

class GoodsSave : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱'), ('Kg')"_s);
        conn().execute(u"INSERT INTO sp_flb (flbh, flmc) VALUES ('0001', '食品'), ('00010001', '饼干')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '甲供应商', 'N'), "
                       "('G002', '停用供应商', 'Y')"_s);
        settings.spbh = 0;
    }
    GoodsDraft draft(const QString& code, const QString& name) {
        GoodsDraft d;
        d.spbh = code;
        d.spmc = name;
        d.spdwmc = u"个"_s;
        return d;
    }
    SaveOutcome add(GoodsDraft& d, bool answer = true) {
        asked.clear();
        return saveGoods(conn(), SaveMode::Add, d, settings, op, [&](const QString& q) {
            asked << q;
            return answer;
        });
    }
    QVariant goods(const QString& code, const QString& field) {
        return conn().scalar(u"SELECT "_s + field + u" FROM sp_spb WHERE spbh = ?"_s, {code});
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }

    GoodsSettings settings;
    Operator op{u"00001"_s, u"张三"_s};
    QStringList asked;
};

TEST_F(GoodsSave, AddWritesRowLinksAndStampsInOneGo) {
    GoodsDraft d = draft(u" SP1 "_s, u" 苹果 "_s);
    d.spcbj = u"2.456"_s;
    d.spkcxx = u"10"_s;
    d.spkcsx = u"0"_s;
    d.spzk = u""_s;
    d.spflbh = u"00010001"_s;
    d.spflmc = u"饼干"_s;
    d.mrgysbh = u"G001"_s;
    d.customers.push_back({.partner = u"G001"_s, .spdj = 3, .jydw = u"箱"_s, .partNumber = u"K-1"_s});
    d.suppliers.push_back({.partner = u"G001"_s, .spdj = 2, .jydw = u"个"_s});
    d.barcodes.push_back({0, u"690001"_s});
    d.units.push_back({0, u"箱"_s, 1, 12});
    const SaveOutcome o = add(d);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.spbh, u"SP1"_s);
    EXPECT_EQ(d.spcbj, u"2.46"_s) << "the box shows the rounded price";
    EXPECT_EQ(d.spjj, u"0"_s);
    EXPECT_DOUBLE_EQ(goods(u"SP1"_s, u"spcbj"_s).toDouble(), 2.46);
    EXPECT_EQ(goods(u"SP1"_s, u"spmc"_s).toString(), u"苹果"_s);
    EXPECT_TRUE(goods(u"SP1"_s, u"spzk"_s).isNull()) << "an empty discount stays NULL";
    EXPECT_EQ(goods(u"SP1"_s, u"mrgysmc"_s).toString(), u"甲供应商"_s);
    EXPECT_EQ(goods(u"SP1"_s, u"cj_rxm"_s).toString(), u"张三"_s);
    EXPECT_EQ(goods(u"SP1"_s, u"spbdz"_s).toString(), u"N"_s);
    EXPECT_EQ(ld::db::toDateTime(goods(u"SP1"_s, u"cj_rq"_s)), ld::db::toDateTime(goods(u"SP1"_s, u"xg_rq"_s)));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_khb WHERE spbh = 'SP1' AND khlh = 'K-1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_gysb WHERE spbh = 'SP1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_txmb WHERE spbh = 'SP1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_dwb WHERE spbh = 'SP1' AND sntwo = 12"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_gqtb WHERE spbh = 'SP1'"_s), 1)
        << "a new item always gets its picture row in the database store";
}

struct RefusalCase {
    const char* name;
    std::function<void(GoodsDraft&)> change;
    const char* message;
    const char* focus;
};
class GoodsSaveRefusal : public GoodsSave, public ::testing::WithParamInterface<RefusalCase> {};
TEST_P(GoodsSaveRefusal, RefusesWithItsMessageAndWritesNothing) {
    const auto& c = GetParam();
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES ('OLD', '旧')"_s);
    GoodsDraft d = draft(u"NEW"_s, u"新"_s);
    c.change(d);
    const SaveOutcome o = add(d);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    EXPECT_EQ(o.focus, QString::fromLatin1(c.focus));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb"_s), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsSaveRefusal,
    ::testing::Values(
        RefusalCase{"empty_code", [](GoodsDraft& d) { d.spbh = u"  "_s; }, "商品编号不能为空!", "Edit1"},
        RefusalCase{"code_taken", [](GoodsDraft& d) { d.spbh = u"OLD"_s; }, "已经存在这个商品编号,请输入另外一个!",
                    "Edit1"},
        RefusalCase{"empty_name", [](GoodsDraft& d) { d.spmc = u" "_s; }, "商品名称不能为空!", "Edit2"},
        RefusalCase{"empty_unit", [](GoodsDraft& d) { d.spdwmc.clear(); }, "库存单位不能为空!", "ComboBox1"},
        RefusalCase{"unknown_unit", [](GoodsDraft& d) { d.spdwmc = u"桶"_s; }, "没有这个库存单位,请从下拉框中选择!",
                    "ComboBox1"},
        RefusalCase{"unknown_category",
                    [](GoodsDraft& d) {
                        d.spflmc = u"x"_s;
                        d.spflbh = u"9999"_s;
                    },
                    "没有这个分类名称!", "Edit12"},
        RefusalCase{"price_text", [](GoodsDraft& d) { d.spbj = u"abc"_s; }, "您输入的不是小数类型的报价!", "Edit15"},
        RefusalCase{"price_negative", [](GoodsDraft& d) { d.spsj = u"-1"_s; }, "零售价不能小于零!", "Edit9"},
        RefusalCase{"limits_crossed",
                    [](GoodsDraft& d) {
                        d.spkcxx = u"10"_s;
                        d.spkcsx = u"5"_s;
                    },
                    "库存下限不能大于库存上限!", "Edit6"},
        RefusalCase{"no_such_supplier", [](GoodsDraft& d) { d.mrgysbh = u"NONE"_s; },
                    "供应商信息中没有这个默认供应商编号!", "Edit86"},
        RefusalCase{"stopped_supplier", [](GoodsDraft& d) { d.mrgysbh = u"G002"_s; },
                    "这个默认供应商编号已经被停用,不能再用!", "Edit86"},
        RefusalCase{"discount_text", [](GoodsDraft& d) { d.spzk = u"x"_s; }, "您输入的不是小数类型的折扣(0到1)!",
                    "Edit88"},
        RefusalCase{"discount_above_one", [](GoodsDraft& d) { d.spzk = u"1.01"_s; }, "折扣(0到1)不能大于1!", "Edit88"},
        RefusalCase{"discount_negative", [](GoodsDraft& d) { d.spzk = u"-0.1"_s; }, "折扣(0到1)不能小于零!",
                    "Edit88"},
        RefusalCase{"required_custom_blank",
                    [](GoodsDraft& d) {
                        d.customValues.push_back({.zdbh = u"zd0001"_s, .zdmc = u"产地"_s, .nx = u"文字(100以内)"_s,
                                                  .bt = u"Y"_s, .zdnr = u"   "_s});
                    },
                    "产地是必填项!", "DBGridEh33"},
        RefusalCase{"custom_not_common",
                    [](GoodsDraft& d) {
                        d.customValues.push_back({.zdbh = u"zd0001"_s, .zdmc = u"颜色"_s, .nx = u"文字(100以内)"_s,
                                                  .bxwcyz = u"Y"_s, .cyz = u"红\n 蓝 "_s, .zdnr = u"绿"_s});
                    },
                    "没有这个颜色,请从下拉框中选择!", "DBGridEh33"},
        RefusalCase{"custom_not_number",
                    [](GoodsDraft& d) {
                        d.customValues.push_back(
                            {.zdbh = u"zd0001"_s, .zdmc = u"重量"_s, .nx = u"数字"_s, .zdnr = u"重"_s});
                    },
                    "您输入的不是小数类型的重量!", "DBGridEh33"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GoodsSave, LimitsWithZeroUpperAndDiscountOneAreAccepted) {
    GoodsDraft d = draft(u"A"_s, u"甲"_s);
    d.spkcxx = u"10"_s;
    d.spkcsx = u"0"_s;
    d.spzk = u"1"_s;
    ASSERT_EQ(add(d).ret, 0);
    EXPECT_DOUBLE_EQ(goods(u"A"_s, u"spzk"_s).toDouble(), 1.0);
}

TEST_F(GoodsSave, DuplicateNameAsksAndNoStops) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES ('OLD', '苹果')"_s);
    GoodsDraft d = draft(u"B"_s, u"苹果"_s);
    SaveOutcome o = add(d, false);
    EXPECT_TRUE(o.cancelled);
    EXPECT_EQ(asked, QStringList{u"已经存在这个商品名称了,还要添加吗?"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb"_s), 1);
    o = add(d, true);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb WHERE spmc = '苹果'"_s), 2);
}

TEST_F(GoodsSave, AutomaticCodesComeFromTheSequenceAndFailureRollsBack) {
    settings.spbh = 1;
    settings.spbh_qz = u"SP"_s;
    settings.spbh_ws = 3;
    GoodsDraft d = draft(u"ignored"_s, u"一"_s);
    ASSERT_EQ(add(d).ret, 0);
    EXPECT_EQ(d.spbh, u"SP001"_s);

    // Whichever statement fails, nothing of the save stays and no code is used up.
    int failures = 0;
    for (int n = 1; n < 80; ++n) {
        GoodsDraft e = draft({}, u"二"_s);
        e.barcodes.push_back({0, u"1"_s});
        e.units.push_back({0, u"箱"_s, 1, 2});
        conn().failStatement(n);
        SaveOutcome o;
        try {
            o = add(e);
        } catch (const ld::db::DbError&) {
            o.ret = 1;  // a check's own query failed: the form's guard reports it
        }
        conn().failStatement(0);
        if (o.ret == 0) {
            EXPECT_EQ(e.spbh, u"SP002"_s) << "no failed save used up a code";
            break;
        }
        ++failures;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb"_s), 1) << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_txmb"_s), 0) << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_dwb"_s), 0) << n;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_gqtb"_s), 1) << n;
    }
    EXPECT_GT(failures, 5);
}

TEST_F(GoodsSave, UpdateSyncsLinksAndKeepsClearedNumberCustomValue) {
    ColumnDefinition weight{.zdmc = u"重量"_s, .nx = u"数字"_s, .xskd = u"60"_s};
    ASSERT_EQ(addCustomColumn(conn(), weight, settings.tygs).ret, 0);
    ColumnDefinition origin{.zdmc = u"产地"_s, .nx = u"文字(100以内)"_s, .xskd = u"60"_s};
    ASSERT_EQ(addCustomColumn(conn(), origin, settings.tygs).ret, 0);
    const std::vector<CustomValue> defs{{.zdbh = weight.zdbh, .zdmc = u"重量"_s, .nx = u"数字"_s},
                                        {.zdbh = origin.zdbh, .zdmc = u"产地"_s, .nx = u"文字(100以内)"_s}};

    GoodsDraft d = draft(u"U1"_s, u"梨"_s);
    d.customValues = defs;
    d.customValues[0].zdnr = u"2.5"_s;
    d.customValues[1].zdnr = u"河北"_s;
    d.barcodes = {{0, u"111"_s}, {0, u"222"_s}};
    d.units = {{0, u"箱"_s, 1, 10}};
    ASSERT_EQ(add(d).ret, 0);

    GoodsDraft u = loadGoods(conn(), u"U1"_s, defs, settings);
    EXPECT_EQ(u.customValues[0].zdnr, u"2.5"_s);
    EXPECT_EQ(u.customValues[1].zdnr, u"河北"_s);
    ASSERT_EQ(u.barcodes.size(), 2u);
    u.barcodes.erase(u.barcodes.begin());                 // delete 111
    u.barcodes[0].sptxm = u"333"_s;                       // change 222
    u.barcodes.push_back({0, u"444"_s});                  // add
    u.customValues[0].zdnr.clear();                       // cleared number is written NULL
    u.customValues[1].zdnr.clear();                       // cleared text is written empty
    u.spmc = u"梨"_s;
    const SaveOutcome o = saveGoods(conn(), SaveMode::Update, u, settings, op, {});
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_TRUE(goods(u"U1"_s, weight.zdbh).isNull()) << "a cleared number must not come back";
    EXPECT_EQ(goods(u"U1"_s, origin.zdbh).toString(), QString());
    auto q = conn().exec(u"SELECT sptxm FROM sp_sp_txmb WHERE spbh = 'U1' ORDER BY sptxm"_s);
    QStringList codes;
    while (q.next()) codes << q.text(u"sptxm"_s);
    EXPECT_EQ(codes, (QStringList{u"333"_s, u"444"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_dwb WHERE spbh = 'U1'"_s), 1);
}

TEST_F(GoodsSave, UpdateNameTestIgnoresOwnNameInOtherCase) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES ('X1', 'Apple'), ('X2', 'Pear')"_s);
    GoodsDraft d = loadGoods(conn(), u"X1"_s, {}, settings);
    d.spmc = u"APPLE"_s;
    d.spdwmc = u"个"_s;
    bool askedAny = false;
    EXPECT_EQ(saveGoods(conn(), SaveMode::Update, d, settings, op, [&](const QString&) { return askedAny = true; }).ret,
              0);
    EXPECT_FALSE(askedAny);
    d.spmc = u"Pear"_s;
    const SaveOutcome o =
        saveGoods(conn(), SaveMode::Update, d, settings, op, [&](const QString& q) {
            EXPECT_EQ(q, u"已经存在这个商品名称了,还要修改吗?"_s);
            return false;
        });
    EXPECT_TRUE(o.cancelled);
}

TEST_F(GoodsSave, PicturesGoToTheStoreInUse) {
    QTemporaryDir root;
    GoodsDraft d = draft(u"P1"_s, u"图"_s);
    d.pictures.jpeg[0] = QByteArray("\xFF\xD8jpeg-one", 10);
    d.pictures.jpeg[4] = QByteArray("\xFF\xD8jpeg-five", 11);
    d.pictures.urls[0] = u"https://example.invalid/1.jpg"_s;

    ASSERT_EQ(add(d).ret, 0);
    EXPECT_EQ(conn().scalar(u"SELECT t05 FROM sp_sp_gqtb WHERE spbh = 'P1'"_s).toByteArray(), d.pictures.jpeg[4]);
    EXPECT_TRUE(conn().scalar(u"SELECT t02 FROM sp_sp_gqtb WHERE spbh = 'P1'"_s).isNull());

    settings.wz = 1;
    GoodsDraft w = draft(u"P2"_s, u"网"_s);
    w.pictures.urls[2] = u"https://example.invalid/3.jpg"_s;
    ASSERT_EQ(add(w).ret, 0);
    EXPECT_EQ(conn().scalar(u"SELECT wz03 FROM sp_sp_gqtb WHERE spbh = 'P2'"_s).toString(), w.pictures.urls[2]);

    settings.wz = 2;
    settings.lj = root.path();
    GoodsDraft f = draft(u"P3"_s, u"夹"_s);
    f.pictures.jpeg[4] = QByteArray("five");
    ASSERT_EQ(add(f).ret, 0);
    const QString five = pictureFile(root.path(), u"P3"_s, 5);
    EXPECT_TRUE(QFile::exists(five));

    // Update without a changed picture leaves the file; with one, an empty slot deletes it.
    GoodsDraft g = loadGoods(conn(), u"P3"_s, {}, settings);
    EXPECT_EQ(g.pictures.jpeg[4], QByteArray("five"));
    g.pictures.jpeg[4].clear();
    ASSERT_EQ(saveGoods(conn(), SaveMode::Update, g, settings, op, {}).ret, 0);
    EXPECT_TRUE(QFile::exists(five));
    g.picturesChanged = true;
    ASSERT_EQ(saveGoods(conn(), SaveMode::Update, g, settings, op, {}).ret, 0);
    EXPECT_FALSE(QFile::exists(five));
}

// The folder store changes its files only with a save that commits: a save
// failing at any statement leaves the picture as it was and no file beside it.
TEST_F(GoodsSave, FolderPicturesChangeOnlyWithACommittedSave) {
    QTemporaryDir root;
    settings.wz = 2;
    settings.lj = root.path();
    GoodsDraft d = draft(u"P4"_s, u"夹"_s);
    d.pictures.jpeg[0] = QByteArray("old");
    ASSERT_EQ(add(d).ret, 0);
    const QString file = pictureFile(root.path(), u"P4"_s, 1);
    const QDir folder = QFileInfo(file).dir();
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_EQ(contents(), QByteArray("old"));

    GoodsDraft g = loadGoods(conn(), u"P4"_s, {}, settings);
    g.pictures.jpeg[0] = QByteArray("new");
    g.pictures.jpeg[1] = QByteArray("two");
    g.picturesChanged = true;
    int failures = 0;
    for (int n = 1;; ++n) {
        conn().failStatement(n);
        SaveOutcome o;
        try {
            o = saveGoods(conn(), SaveMode::Update, g, settings, op, {});
        } catch (const ld::db::DbError&) {
            o.ret = 1;  // a read before the save's transaction; the form's handler shows it
        }
        conn().failStatement(0);
        if (o.ret == 0) break;
        ++failures;
        EXPECT_EQ(contents(), QByteArray("old")) << "statement " << n;
        EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QFileInfo(file).fileName()}) << "statement " << n;
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(contents(), QByteArray("new"));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
}

class GoodsDelete : public GoodsSave {};

TEST_F(GoodsDelete, RemovesCompanionRowsAndPictureFolder) {
    QTemporaryDir root;
    settings.wz = 2;
    settings.lj = root.path();
    GoodsDraft d = draft(u"D1"_s, u"删"_s);
    d.barcodes.push_back({0, u"1"_s});
    d.units.push_back({0, u"箱"_s, 1, 6});
    d.pictures.jpeg[0] = QByteArray("x");
    ASSERT_EQ(add(d).ret, 0);
    ASSERT_TRUE(QDir(pictureFolder(root.path(), u"D1"_s)).exists());
    const Outcome o = deleteGoods(conn(), u"D1"_s, root.path());
    EXPECT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_txmb"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_sp_dwb"_s), 0);
    EXPECT_FALSE(QDir(pictureFolder(root.path(), u"D1"_s)).exists());
}

struct UseCase {
    const char* name;
    const char* insert;
};
class GoodsInUse : public GoodsSave, public ::testing::WithParamInterface<UseCase> {};
TEST_P(GoodsInUse, IsKept) {
    GoodsDraft d = draft(u"D2"_s, u"留"_s);
    ASSERT_EQ(add(d).ret, 0);
    conn().execute(QString::fromLatin1(GetParam().insert));
    const Outcome o = deleteGoods(conn(), u"D2"_s, {});
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, kGoodsInUse);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_spb"_s), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsInUse,
    ::testing::Values(UseCase{"stock_row", "INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'D2', 0)"},
                      UseCase{"document_line", "INSERT INTO sp_cgjhjlb (djbh, spbh, sl) VALUES ('CJ1', 'D2', 1)"}),
    [](const auto& i) { return std::string(i.param.name); });

class GoodsSearch : public GoodsSave {
protected:
    void SetUp() override {
        GoodsSave::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, sptxm, spflbh, spzk, spbdz, cj_rq) VALUES "
                       "('A100', 'Apple red', '111', '0001', 0.5, 'N', ?), "
                       "('A200', 'apple_green', '222', '00010001', 0.9, 'Y', ?), "
                       "('B300', 'Banana 50%', '333', '0002', NULL, 'N', ?)"_s,
                       {QDateTime({2024, 3, 1}, {9, 0}), QDateTime({2024, 3, 31}, {23, 59}),
                        QDateTime({2024, 4, 1}, {0, 0})});
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('B300', 'XB-77')"_s);
    }
    QStringList run(const Statement& s) {
        auto q = conn().exec(s.sql, s.values);
        QStringList out;
        while (q.next()) out << q.text(u"spbh"_s);
        return out;
    }
};

TEST_F(GoodsSearch, QuickSearchIsCaseInsensitiveAndLiteral) {
    const auto& d = conn().dialect();
    EXPECT_EQ(run(quickSearch(d, {}, u"APPLE"_s, {})), (QStringList{u"A200"_s, u"A100"_s}));
    EXPECT_EQ(run(quickSearch(d, {}, u"e_g"_s, {})), QStringList{u"A200"_s}) << "_ matches itself";
    EXPECT_EQ(run(quickSearch(d, {}, u"50%"_s, {})), QStringList{u"B300"_s}) << "% matches itself";
    EXPECT_EQ(run(quickSearch(d, {}, {}, u"xb-7"_s)), QStringList{u"B300"_s}) << "extra barcodes count";
    EXPECT_EQ(run(quickSearch(d, {}, {}, {})).size(), 3);
    EXPECT_EQ(run(quickSearch(d, u"a1"_s, u"'; DROP TABLE sp_spb; --"_s, {})), QStringList{});
}

TEST_F(GoodsSearch, CategoryAndCriteria) {
    EXPECT_EQ(run(goodsOfCategory(u"0001"_s)), (QStringList{u"A200"_s, u"A100"_s}));
    EXPECT_EQ(run(goodsOfCategory(u"0000"_s)).size(), 3);
    const auto& d = conn().dialect();
    GoodsCriteria k;
    k.zkFrom = 0.9;
    k.zkTo = 0.5;  // bounds given the wrong way round still make a range
    EXPECT_EQ(run(searchGoods(d, k)), (QStringList{u"A200"_s, u"A100"_s}));
    k = {};
    k.spbdz = u"N"_s;
    EXPECT_EQ(run(searchGoods(d, k)), (QStringList{u"B300"_s, u"A100"_s}));
    k = {};
    k.cjFrom = QDate(2024, 3, 1);
    k.cjTo = QDate(2024, 3, 31);
    EXPECT_EQ(run(searchGoods(d, k)), (QStringList{u"A200"_s, u"A100"_s})) << "the whole last day counts";
}

TEST_F(GoodsSearch, RecentListHasAtMostOneHundred) {
    for (int i = 0; i < 105; ++i) {
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES (?, ?)"_s, {u"N%1"_s.arg(i), u"n"_s});
    }
    const QStringList rows = run(recentGoods());
    EXPECT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first(), u"N104"_s);
}

}  // namespace
