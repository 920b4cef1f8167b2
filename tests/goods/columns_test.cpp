#include <gtest/gtest.h>

#include "goods/columns_ops.h"
#include "goods/goods_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::goods;

namespace {

const QString kTygs = u"0.######"_s;

class CustomColumns : public ld::test::DbTest {
protected:
    ColumnDefinition def(const QString& name, const QString& kind = u"文字(100以内)"_s) {
        return {.zdmc = name, .nx = kind, .xskd = u"80"_s};
    }
    QString addOk(ColumnDefinition d) {
        const ColumnOutcome o = addCustomColumn(conn(), d, kTygs);
        EXPECT_EQ(o.ret, 0) << o.message.toStdString();
        return o.zdbh;
    }
};

TEST_F(CustomColumns, CodesCountUpAndSkipColumnsThatExist) {
    EXPECT_EQ(nextColumnCode(conn()), u"zd0001"_s);
    EXPECT_EQ(addOk(def(u"产地"_s)), u"zd0001"_s);
    EXPECT_EQ(addOk(def(u"重量"_s, u"数字"_s)), u"zd0002"_s);
    EXPECT_EQ(addOk(def(u"描述"_s, u"文字(1000以内)"_s)), u"zd0003"_s);
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0004"_s, u"TEXT"_s));
    EXPECT_EQ(nextColumnCode(conn()), u"zd0005"_s);
    auto q = conn().exec(u"SELECT zdnx, zdcd FROM sp_sp_columnb WHERE zdbh = 'zd0002'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"zdnx"_s), u"float"_s);
    EXPECT_EQ(q.integer(u"zdcd"_s), 8);
}

TEST_F(CustomColumns, AddAndDropKeepEveryRowsOtherValues) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spjj) VALUES ('A', '甲', 1.5), ('B', '乙', 2.5)"_s);
    const QString first = addOk(def(u"产地"_s));
    const QString weight = addOk(def(u"重量"_s, u"数字"_s));
    conn().execute(u"UPDATE sp_spb SET "_s + ld::db::SqlDialect::quoteIdentifier(first) + u" = '河北', "_s +
                   ld::db::SqlDialect::quoteIdentifier(weight) + u" = 3 WHERE spbh = 'A'"_s);
    EXPECT_TRUE(conn().columns(u"sp_spb"_s).contains(weight));

    const qint64 id = conn().scalar(u"SELECT id FROM sp_sp_columnb WHERE zdbh = ?"_s, {first}).toLongLong();
    const ColumnOutcome o = deleteCustomColumn(conn(), id);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_FALSE(conn().columns(u"sp_spb"_s).contains(first));
    auto q = conn().exec(u"SELECT spbh, spmc, spjj, "_s + weight + u" AS w FROM sp_spb ORDER BY spbh"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spmc"_s), u"甲"_s);
    EXPECT_DOUBLE_EQ(q.number(u"spjj"_s), 1.5);
    EXPECT_DOUBLE_EQ(q.number(u"w"_s), 3.0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"spmc"_s), u"乙"_s);
    EXPECT_TRUE(q.isNull(u"w"_s));
}

TEST_F(CustomColumns, DeletingADefinitionWithoutItsColumnIsNoError) {
    conn().execute(u"INSERT INTO sp_sp_columnb (zdbh, zdmc, nx, xskd) VALUES ('zd0009', '孤', '数字', 50)"_s);
    conn().execute(u"INSERT INTO sp_sp_columnb (zdbh, zdmc, nx, xskd) VALUES ('spmc', '坏', '数字', 50)"_s);
    for (const char* code : {"zd0009", "spmc"}) {
        const qint64 id =
            conn().scalar(u"SELECT id FROM sp_sp_columnb WHERE zdbh = ?"_s, {QString::fromLatin1(code)}).toLongLong();
        EXPECT_EQ(deleteCustomColumn(conn(), id).ret, 0);
    }
    EXPECT_TRUE(conn().columns(u"sp_spb"_s).contains(u"spmc"_s)) << "a code of another shape never drops a column";
}

TEST_F(CustomColumns, AFailedAlterLeavesNoDefinition) {
    ColumnDefinition d = def(u"产地"_s);
    ColumnOutcome o;
    for (int n = 1; n < 10; ++n) {
        ColumnDefinition e = d;
        conn().failStatement(n);
        try {
            o = addCustomColumn(conn(), e, kTygs);
        } catch (const ld::db::DbError&) {
            o.ret = 1;
        }
        conn().failStatement(0);
        if (o.ret == 0) break;
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_columnb"_s).toInt(), 0) << n;
        EXPECT_FALSE(conn().columns(u"sp_spb"_s).contains(u"zd0001"_s)) << n;
    }
    EXPECT_EQ(o.ret, 0);
}

struct DefCase {
    const char* name;
    std::function<void(ColumnDefinition&)> change;
    const char* message;
    const char* focus;
};
class ColumnChecks : public CustomColumns, public ::testing::WithParamInterface<DefCase> {};
TEST_P(ColumnChecks, Refuses) {
    addOk(def(u"已有"_s));
    ColumnDefinition d = def(u"新列"_s);
    GetParam().change(d);
    const ColumnOutcome o = addCustomColumn(conn(), d, kTygs);
    EXPECT_EQ(o.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(o.focus, QString::fromLatin1(GetParam().focus));
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_columnb"_s).toInt(), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, ColumnChecks,
    ::testing::Values(
        DefCase{"empty_name", [](ColumnDefinition& d) { d.zdmc.clear(); }, "列名称不能为空!", "Edit11"},
        DefCase{"name_taken", [](ColumnDefinition& d) { d.zdmc = u"已有"_s; }, "已经存在这个列名称,请输入另外一个!",
                "Edit11"},
        DefCase{"empty_kind", [](ColumnDefinition& d) { d.nx.clear(); }, "列类型不能为空!", "ComboBox1"},
        DefCase{"unknown_kind", [](ColumnDefinition& d) { d.nx = u"日期"_s; }, "没有这个列类型,请从下拉框中选择!",
                "ComboBox1"},
        DefCase{"width_empty", [](ColumnDefinition& d) { d.xskd.clear(); }, "显示宽度不能为空!", "ComboBox2"},
        DefCase{"width_text", [](ColumnDefinition& d) { d.xskd = u"abc"_s; }, "您输入的不是整数类型的显示宽度!",
                "ComboBox2"},
        DefCase{"width_negative", [](ColumnDefinition& d) { d.xskd = u"-1"_s; }, "显示宽度不能小于零!", "ComboBox2"},
        DefCase{"width_1000", [](ColumnDefinition& d) { d.xskd = u"1000"_s; }, "显示宽度不能大于999!", "ComboBox2"},
        DefCase{"order_text", [](ColumnDefinition& d) { d.px = u"x"_s; }, "您输入的不是整数类型的显示序号!",
                "ComboBox3"},
        DefCase{"order_1000", [](ColumnDefinition& d) { d.px = u"1000"_s; }, "显示序号不能大于999!", "ComboBox3"},
        DefCase{"number_default_text",
                [](ColumnDefinition& d) {
                    d.nx = u"数字"_s;
                    d.mrz = u"abc"_s;
                },
                "由于列类型选择了数字,请输入小数类型的默认值!", "Edit12"},
        DefCase{"number_common_text",
                [](ColumnDefinition& d) {
                    d.nx = u"数字"_s;
                    d.cyz = u"1\nx"_s;
                },
                "由于列类型选择了数字,请输入小数类型的常用值!", "Memo1"},
        DefCase{"must_be_common_without_values", [](ColumnDefinition& d) { d.bxwcyz = true; },
                "由于选择了必须为常用值,请在常用值框中输入内容!", "Memo1"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CustomColumns, NumberDefaultsAndCommonValuesAreNormalised) {
    ColumnDefinition d = def(u"重量"_s, u"数字"_s);
    d.mrz = u" 2.500 "_s;
    d.cyz = u"  1  \n\n3.0\n"_s;
    d.px.clear();
    ASSERT_EQ(addCustomColumn(conn(), d, kTygs).ret, 0);
    auto q = conn().exec(u"SELECT mrz, cyz, px FROM sp_sp_columnb"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"mrz"_s), u"2.5"_s);
    EXPECT_EQ(q.text(u"cyz"_s), u"1\n3"_s);
    EXPECT_TRUE(q.isNull(u"px"_s));
}

TEST_F(CustomColumns, RenameInOtherCaseNeedsNoUniquenessAndListSortsEmptyOrderFirst) {
    ColumnDefinition a = def(u"color"_s);
    a.px = u"2"_s;
    addOk(a);
    ColumnDefinition b = def(u"size"_s);
    addOk(b);
    std::vector<ColumnDefinition> all = listColumnDefinitions(conn());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].zdmc, u"size"_s);
    ColumnDefinition e = all[1];
    e.zdmc = u"COLOR"_s;
    EXPECT_EQ(updateCustomColumn(conn(), e, u"color"_s, kTygs).ret, 0);
    ColumnCriteria k;
    k.zdmc = u"COL"_s;
    ASSERT_EQ(searchColumnDefinitions(conn(), k).size(), 1u);
    EXPECT_EQ(searchColumnDefinitions(conn(), k)[0].zdmc, u"COLOR"_s);
    e.zdmc = u"size"_s;
    EXPECT_EQ(updateCustomColumn(conn(), e, u"COLOR"_s, kTygs).message, u"已经存在这个列名称,请输入另外一个!"_s);
}

class Numbering : public ld::test::DbTest {};

TEST_F(Numbering, DefaultStateHasNoRow) {
    const CodeNumbering n = readCodeNumbering(conn());
    EXPECT_TRUE(n.automatic);
    EXPECT_EQ(n.digits, 5);
    ASSERT_EQ(saveCodeNumbering(conn(), true, u"SP"_s, u"6"_s).ret, 0);
    CodeNumbering r = readCodeNumbering(conn());
    EXPECT_EQ(r.prefix, u"SP"_s);
    EXPECT_EQ(r.digits, 6);
    ASSERT_EQ(saveCodeNumbering(conn(), true, {}, u"5"_s).ret, 0);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_szb WHERE gjz = 'spbh'"_s));
    ASSERT_EQ(saveCodeNumbering(conn(), false, u"ignored"_s, u"x"_s).ret, 0);
    auto q = conn().exec(u"SELECT mc, sz FROM sp_szb WHERE gjz = 'spbh'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"mc"_s), u",5"_s);
    EXPECT_EQ(q.integer(u"sz"_s), 0);
    EXPECT_FALSE(readCodeNumbering(conn()).automatic);
}

TEST_F(Numbering, Refusals) {
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"S-P"_s, u"5"_s).message, u"编号前缀只能是英文或数字!"_s);
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"ABCDEFGHIJ"_s, u"5"_s).message, u"编号前缀最多为九位的英文或数字!"_s);
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"SP"_s, u""_s).message, u"编号流水号位数不能为空!"_s);
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"SP"_s, u"a"_s).message, u"您输入的不是整数类型的编号流水号位数!"_s);
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"SP"_s, u"0"_s).message, u"编号流水号位数要大于零!"_s);
    EXPECT_EQ(saveCodeNumbering(conn(), true, u"SP"_s, u"10"_s).message, u"编号流水号位数不能大于9!"_s);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_szb WHERE gjz = 'spbh'"_s));
}

}  // namespace
