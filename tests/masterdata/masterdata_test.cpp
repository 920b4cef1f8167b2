#include <gtest/gtest.h>

#include "database/document_tables.h"
#include "database/statistics.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/partners_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::masterdata;

namespace {

class MasterData : public ld::test::DbTest {
protected:
    // The kinds whose documents the checks below read, registered as the
    // receipt and delivery kinds register themselves.
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerDocumentTables(
            {.prefix = u"CJ"_s, .headerTable = u"sp_cgjhb"_s, .lineTables = {u"sp_cgjhjlb"_s}});
        ld::database::registerDocumentTables(
            {.prefix = u"XC"_s, .headerTable = u"sp_xschb"_s, .lineTables = {u"sp_xschjlb"_s}});
    }
    // Tables of later areas, created here only as far as a check needs them.
    void createTable(const QString& sql) {
        conn().execute(QString(sql).replace(u"CREATE TABLE "_s, u"CREATE TABLE IF NOT EXISTS "_s));
    }
    int count(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    void addWarehouse(const QString& name) {
        ASSERT_TRUE(addDictEntry(conn(), dictKind(Dict::Warehouse), name).ok());
    }
};

// ---- warehouse entry checks ----

struct NameCase {
    const char* name;
    const char* existing;  // a warehouse present before
    const char* oldName;   // rename from (empty = add)
    const char* typed;
    const char* message;  // expected message, empty = accepted
};

class WarehouseName : public MasterData, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WarehouseName, Checks) {
    const NameCase& p = GetParam();
    if (*p.existing) addWarehouse(QString::fromUtf8(p.existing));
    const Outcome o = checkDictName(conn(), dictKind(Dict::Warehouse), QString::fromUtf8(p.typed),
                                    QString::fromUtf8(p.oldName));
    EXPECT_EQ(o.message, QString::fromUtf8(p.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarehouseName,
    ::testing::Values(
        NameCase{"empty", "", "", "", "仓库名称不能为空!"},
        NameCase{"slash", "", "", "东/西", "仓库名称中不能存在特殊符号/与\\!"},
        NameCase{"backslash", "", "", "东\\西", "仓库名称中不能存在特殊符号/与\\!"},
        NameCase{"duplicate", "总仓", "", "总仓", "已经存在这个仓库名称,请输入另外一个!"},
        NameCase{"duplicate_other_case", "Main", "", "MAIN", "已经存在这个仓库名称,请输入另外一个!"},
        NameCase{"rename_only_case", "Main", "Main", "MAIN", ""},
        NameCase{"rename_onto_other", "总仓", "分仓", "总仓", "已经存在这个仓库名称,请输入另外一个!"},
        NameCase{"new_name", "总仓", "", "分仓", ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MasterData, WarehouseCodesFollowTheHighest) {
    const DictKind& k = dictKind(Dict::Warehouse);
    EXPECT_EQ(addDictEntry(conn(), k, u"总仓"_s).code, u"CK0001"_s);
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('CK0041', '旧仓'), ('XX9999', '外仓')"_s);
    EXPECT_EQ(addDictEntry(conn(), k, u"分仓"_s).code, u"CK0042"_s);
    EXPECT_EQ(conn().scalar(u"SELECT ckbh FROM sp_ckb WHERE ckmc = '分仓'"_s).toString(), u"CK0042"_s);
}

TEST_F(MasterData, WarehouseWithAnyStockRowIsNotDeleted) {
    addWarehouse(u"总仓"_s);
    addWarehouse(u"分仓"_s);
    const DictKind& k = dictKind(Dict::Warehouse);
    // Before the stock table exists nothing can use a warehouse.
    createTable(u"CREATE TABLE sp_spkcb (ckbh TEXT, spbh TEXT, kcsl DOUBLE PRECISION)"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'SP1', 0)"_s);
    const Outcome blocked = deleteDictEntry(conn(), k, u"总仓"_s);
    EXPECT_EQ(blocked.message, u"这个仓库已经有商品库存信息了,不能删除!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ckb"_s), 2);
    EXPECT_TRUE(deleteDictEntry(conn(), k, u"分仓"_s).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ckb"_s), 1);
}

TEST_F(MasterData, UnitUsedByGoodsOrDocumentsIsNotDeletedAndRenameReachesGoodsOnly) {
    const DictKind& k = dictKind(Dict::Unit);
    for (const auto& n : {u"个"_s, u"箱"_s, u"只"_s}) ASSERT_TRUE(addDictEntry(conn(), k, n).ok());
    createTable(u"CREATE TABLE sp_spb (spbh TEXT, spdwmc TEXT, spflbh TEXT, spflmc TEXT)"_s);
    createTable(u"CREATE TABLE sp_cgjhjlb (djbh TEXT, spbh TEXT, spdwmc TEXT)"_s);
    conn().execute(u"INSERT INTO sp_spb (spbh, spdwmc) VALUES ('SP1', '个')"_s);
    conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spdwmc) VALUES ('CJ1', 'SP2', '箱')"_s);
    EXPECT_FALSE(deleteDictEntry(conn(), k, u"个"_s).ok());
    EXPECT_FALSE(deleteDictEntry(conn(), k, u"箱"_s).ok()) << "a document line uses it";
    EXPECT_TRUE(deleteDictEntry(conn(), k, u"只"_s).ok());

    ASSERT_TRUE(updateDictEntry(conn(), k, u"个"_s, u"件"_s).ok());
    ASSERT_TRUE(updateDictEntry(conn(), k, u"箱"_s, u"盒"_s).ok());
    EXPECT_EQ(conn().scalar(u"SELECT spdwmc FROM sp_spb"_s).toString(), u"件"_s);
    EXPECT_EQ(conn().scalar(u"SELECT spdwmc FROM sp_cgjhjlb"_s).toString(), u"箱"_s)
        << "documents keep theirs";
}

// The documents a check reads are those of the kinds registered when it
// runs, every line set of theirs included, whenever the dictionary was built.
TEST_F(MasterData, DocumentsOfAKindRegisteredLaterCountWithEveryLineSet) {
    const DictKind& k = dictKind(Dict::Unit);
    ASSERT_TRUE(addDictEntry(conn(), k, u"套"_s).ok());
    createTable(u"CREATE TABLE t_later_lines (djbh TEXT, spbh TEXT, spdwmc TEXT)"_s);
    conn().execute(u"INSERT INTO t_later_lines (djbh, spbh, spdwmc) VALUES ('LT1', 'SP1', '套')"_s);
    EXPECT_TRUE(findUse(conn(), k.uses, u"套"_s) == nullptr) << "no kind keeps lines there yet";
    ld::database::registerDocumentTables(
        {.prefix = u"LT"_s, .headerTable = u"t_later"_s, .lineTables = {u"t_later_first"_s, u"t_later_lines"_s}});
    const Outcome o = deleteDictEntry(conn(), k, u"套"_s);
    EXPECT_EQ(o.message, u"这个单位已经被商品或单据使用,不能删除!"_s);
    EXPECT_TRUE(conn().exists(u"SELECT 1 FROM sp_dwb WHERE dwmc = '套'"_s));
}

// ---- searches ----

struct SearchCase {
    const char* name;
    const char* text;
    std::vector<const char*> expected;
};

class DictSearchText : public MasterData, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(DictSearchText, FindsExactlyWhatWasTyped) {
    const DictKind& k = dictKind(Dict::StockIn);
    for (const char* n : {"采购入库", "O'Brien", "100%", "100x", "a_b", "axb", "Gift", "盘盈入库"})
        ASSERT_TRUE(addDictEntry(conn(), k, QString::fromUtf8(n)).ok());
    const Statement s = dictSearch(conn().dialect(), k, QString::fromUtf8(GetParam().text));
    QStringList found;
    auto q = conn().exec(s.sql, s.values);
    while (q.next()) found << q.text(u"rklb"_s);
    QStringList expected;
    for (const char* e : GetParam().expected) expected << QString::fromUtf8(e);
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DictSearchText,
    ::testing::Values(SearchCase{"empty_lists_all",
                                 "",
                                 {"采购入库", "O'Brien", "100%", "100x", "a_b", "axb", "Gift", "盘盈入库"}},
                      SearchCase{"quote", "'", {"O'Brien"}}, SearchCase{"percent", "%", {"100%"}},
                      SearchCase{"underscore", "_", {"a_b"}},
                      SearchCase{"chinese", "入库", {"采购入库", "盘盈入库"}},
                      SearchCase{"letter_case", "gIFT", {"Gift"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MasterData, StaffSearchNarrowsByTextAndDepartmentSubtree) {
    const TreeKind& bm = treeKind(Tree::Department);
    const QString sales = addTreeNode(conn(), bm, {}, u"销售部"_s).code;
    const QString east = addTreeNode(conn(), bm, sales, u"华东组"_s).code;
    const QString office = addTreeNode(conn(), bm, {}, u"办公室"_s).code;
    const CodeNumbering n;
    ASSERT_TRUE(saveStaff(conn(), {{u"ryxm"_s, u"张三"_s}, {u"bmbh"_s, east}}, {}, n).ok());
    ASSERT_TRUE(saveStaff(conn(), {{u"ryxm"_s, u"李四_%"_s}, {u"bmbh"_s, office}}, {}, n).ok());
    auto names = [&](const Statement& s) {
        QStringList out;
        auto q = conn().exec(s.sql, s.values);
        while (q.next()) out << q.text(u"ryxm"_s);
        return out;
    };
    EXPECT_EQ(names(staffSearch(conn().dialect(), {}, sales)), QStringList{u"张三"_s});
    EXPECT_EQ(names(staffSearch(conn().dialect(), u"_%"_s, {})), QStringList{u"李四_%"_s});
    EXPECT_EQ(names(staffSearch(conn().dialect(), {}, treeRootCode())).size(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT rybm FROM sp_ryb WHERE ryxm = '张三'"_s).toString(), u"华东组"_s);
}

// ---- trees ----

TEST_F(MasterData, TreeCodesAreFourCharactersPerLevelAndPrefixTheirSubtree) {
    const TreeKind& k = treeKind(Tree::GoodsCategory);
    const Outcome a = addTreeNode(conn(), k, {}, u"食品"_s);
    const Outcome b = addTreeNode(conn(), k, a.code, u"饮料"_s);
    const Outcome c = addTreeNode(conn(), k, b.code, u"果汁"_s);
    const Outcome d = addTreeNode(conn(), k, {}, u"日用"_s);
    EXPECT_EQ(a.code, u"00000001"_s);
    EXPECT_EQ(b.code, u"000000010001"_s);
    EXPECT_EQ(c.code, u"0000000100010001"_s);
    EXPECT_EQ(d.code, u"00000002"_s);
    EXPECT_TRUE(c.code.startsWith(b.code) && b.code.startsWith(a.code));
    EXPECT_EQ(treeParent(c.code), b.code);
    EXPECT_EQ(treeParent(a.code), treeRootCode());
    EXPECT_EQ(addTreeNode(conn(), k, {}, u"食品"_s).message, u"已经存在这个分类名称,请输入另外一个!"_s);

    EXPECT_EQ(deleteTreeNode(conn(), k, a.code).message, u"这个分类名称下面还有下级,不能删除!"_s);
    EXPECT_FALSE(deleteTreeNode(conn(), k, treeRootCode()).ok());
    EXPECT_TRUE(deleteTreeNode(conn(), k, d.code).ok());
    EXPECT_EQ(addTreeNode(conn(), k, {}, u"文具"_s).code, u"00000002"_s);
}

TEST_F(MasterData, TreeCodesFromTwoConnectionsNeverCollide) {
    auto other = database().openAnother();
    const TreeKind& k = treeKind(Tree::Region);
    QStringList codes;
    for (int i = 0; i < 4; ++i) {
        codes << addTreeNode(conn(), k, {}, u"甲"_s + QString::number(i)).code;
        codes << addTreeNode(*other, k, {}, u"乙"_s + QString::number(i)).code;
    }
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 8);
    EXPECT_FALSE(codes.contains(QString()));
}

TEST_F(MasterData, RenamingACategoryRewritesGoodsButNotDocuments) {
    const TreeKind& k = treeKind(Tree::GoodsCategory);
    const QString code = addTreeNode(conn(), k, {}, u"饮料"_s).code;
    createTable(u"CREATE TABLE sp_spb (spbh TEXT, spdwmc TEXT, spflbh TEXT, spflmc TEXT)"_s);
    createTable(u"CREATE TABLE sp_cgjhjlb (djbh TEXT, spbh TEXT, spflbh TEXT, spflmc TEXT)"_s);
    conn().execute(u"INSERT INTO sp_spb (spbh, spflbh, spflmc) VALUES ('SP1', ?, '饮料'), ('SP2', '', '')"_s,
                   {code});
    conn().execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spflbh, spflmc) VALUES ('CJ1', 'SP1', ?, '饮料')"_s,
                   {code});

    ASSERT_TRUE(renameTreeNode(conn(), k, code, u"酒水饮料"_s).ok());
    EXPECT_EQ(conn().scalar(u"SELECT flmc FROM sp_flb WHERE flbh = ?"_s, {code}).toString(), u"酒水饮料"_s);
    EXPECT_EQ(conn().scalar(u"SELECT spflmc FROM sp_spb WHERE spbh = 'SP1'"_s).toString(), u"酒水饮料"_s);
    EXPECT_EQ(conn().scalar(u"SELECT spflmc FROM sp_spb WHERE spbh = 'SP2'"_s).toString(), QString());
    EXPECT_EQ(conn().scalar(u"SELECT spflmc FROM sp_cgjhjlb"_s).toString(), u"饮料"_s);

    EXPECT_EQ(deleteTreeNode(conn(), k, code).message, u"这个分类下已经有商品信息了,不能删除!"_s);
}

TEST_F(MasterData, ReferencesCountOnlyOnceTheirTableExists) {
    const std::vector<Reference> refs = {{.table = u"t_later"_s, .column = u"ckbh"_s},
                                         {.table = u"t_later"_s, .column = u"missing"_s}};
    EXPECT_EQ(findUse(conn(), refs, u"CK0001"_s), nullptr) << "no table yet";
    createTable(u"CREATE TABLE t_later (ckbh TEXT)"_s);
    EXPECT_EQ(findUse(conn(), refs, u"CK0001"_s), nullptr) << "table without rows";
    conn().execute(u"INSERT INTO t_later (ckbh) VALUES ('CK0001')"_s);
    const Reference* r = findUse(conn(), refs, u"CK0001"_s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->column, u"ckbh"_s);
}

// ---- staff and partner numbering, saves and deletes ----

TEST_F(MasterData, NumberingSettingsRoundTripAndDriveTheCodes) {
    EXPECT_TRUE(readNumbering(conn(), CodeKind::Staff).automatic) << "no row: automatic";
    EXPECT_EQ(readNumbering(conn(), CodeKind::Staff).digits, 5);
    saveNumbering(conn(), CodeKind::Staff, {.automatic = true, .prefix = u"RY"_s, .digits = 3});
    saveNumbering(conn(), CodeKind::Partner, {.automatic = false, .prefix = u"KH"_s, .digits = 4});
    const CodeNumbering staff = readNumbering(conn(), CodeKind::Staff);
    EXPECT_EQ(staff.prefix, u"RY"_s);
    EXPECT_EQ(staff.digits, 3);
    EXPECT_EQ(conn().scalar(u"SELECT mc FROM sp_szb WHERE gjz = 'rybh'"_s).toString(), u"RY,3"_s);
    const CodeNumbering partner = readNumbering(conn(), CodeKind::Partner);
    EXPECT_FALSE(partner.automatic);

    EXPECT_EQ(saveStaff(conn(), {{u"ryxm"_s, u"张三"_s}}, {}, staff).code, u"RY001"_s);
    // A typed code is kept, and the automatic ones step over it.
    EXPECT_EQ(saveStaff(conn(), {{u"rybh"_s, u"RY002"_s}, {u"ryxm"_s, u"李四"_s}}, {}, staff).code,
              u"RY002"_s);
    EXPECT_EQ(saveStaff(conn(), {{u"ryxm"_s, u"王五"_s}}, {}, staff).code, u"RY003"_s);
    EXPECT_EQ(saveStaff(conn(), {{u"rybh"_s, u"ry002"_s}, {u"ryxm"_s, u"赵六"_s}}, {}, staff).message,
              u"已经存在这个人员编号,请输入另外一个!"_s);
    EXPECT_EQ(saveStaff(conn(), {{u"rybh"_s, u"X"_s}}, {}, staff).message, u"人员姓名不能为空!"_s);

    EXPECT_EQ(savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}}, {}, {}, partner).message,
              u"往来单位编号不能为空!"_s);
    EXPECT_EQ(
        savePartner(conn(), {{u"wldwbh"_s, u"KH01"_s}, {u"wldwmc"_s, u"甲公司"_s}}, {}, {}, partner).code,
        u"KH01"_s);
}

TEST_F(MasterData, StaffUsedByAPartnerOrDocumentIsNotDeleted) {
    const CodeNumbering n;
    const QString a = saveStaff(conn(), {{u"ryxm"_s, u"张三"_s}}, {}, n).code;
    const QString b = saveStaff(conn(), {{u"ryxm"_s, u"李四"_s}}, {}, n).code;
    const QString c = saveStaff(conn(), {{u"ryxm"_s, u"王五"_s}}, {}, n).code;
    ASSERT_TRUE(savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}, {u"zrbh"_s, a}}, {}, {}, n).ok());
    EXPECT_EQ(conn().scalar(u"SELECT zrxm FROM sp_wldwb"_s).toString(), u"张三"_s)
        << "name copied from the code";
    createTable(u"CREATE TABLE sp_cgjhb (djbh TEXT, jbrbh TEXT, wldwbh TEXT)"_s);
    conn().execute(u"INSERT INTO sp_cgjhb (djbh, jbrbh) VALUES ('CJ1', ?)"_s, {b});
    EXPECT_FALSE(deleteStaff(conn(), a).ok());
    EXPECT_FALSE(deleteStaff(conn(), b).ok());
    EXPECT_TRUE(deleteStaff(conn(), c).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ryb"_s), 2);
    EXPECT_EQ(savePartner(conn(), {{u"wldwmc"_s, u"乙"_s}, {u"zrbh"_s, c}}, {}, {}, n).message,
              u"人员信息中没有这个人员编号!"_s);
}

TEST_F(MasterData, PartnerSavesContactsAndDeleteFollowsUse) {
    const CodeNumbering n;
    const Outcome o =
        savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}, {u"zk"_s, u"0.9"_s}},
                    {{0, u"小王"_s, u"采购"_s, u"123"_s, u""_s}, {0, u"小李"_s, {}, {}, {}}}, {}, n);
    ASSERT_TRUE(o.ok()) << o.message.toStdString();
    QList<Contact> contacts = partnerContacts(conn(), o.code);
    ASSERT_EQ(contacts.size(), 2);
    contacts.removeIf([](const Contact& c) { return c.xm == u"小李"_s; });
    contacts.first().lxdh = u"456"_s;
    contacts << Contact{0, u"小赵"_s, {}, {}, {}};
    ASSERT_TRUE(savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}}, contacts, o.code, n).ok());
    const QList<Contact> after = partnerContacts(conn(), o.code);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).xm, u"小王"_s);
    EXPECT_EQ(after.at(0).lxdh, u"456"_s);
    EXPECT_EQ(after.at(1).xm, u"小赵"_s);
    EXPECT_EQ(savePartner(conn(), {{u"wldwmc"_s, u"甲"_s}, {u"zk"_s, u"abc"_s}}, {}, {}, n).message,
              u"折扣必须是数字!"_s);

    createTable(u"CREATE TABLE sp_xschb (djbh TEXT, wldwbh TEXT)"_s);
    conn().execute(u"INSERT INTO sp_xschb (djbh, wldwbh) VALUES ('XC1', ?)"_s, {o.code});
    EXPECT_FALSE(deletePartner(conn(), o.code).ok());
    conn().execute(u"DELETE FROM sp_xschb"_s);
    EXPECT_TRUE(deletePartner(conn(), o.code).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldw_lxrb"_s), 0) << "contacts go with their partner";
}

// ---- imports ----

QList<QStringList> partnerSheet(const QList<QStringList>& body) {
    QList<QStringList> rows{partnerImportLayout()};
    rows << body;
    return rows;
}

TEST_F(MasterData, PartnerImportIsAllOrNothingAndNamesTheBadRow) {
    ASSERT_TRUE(addDictEntry(conn(), dictKind(Dict::Settlement), u"月结"_s).ok());
    const CodeNumbering n;
    const QStringList good1{u"K1"_s,   u"甲"_s, u"地址"_s, {}, {},        {},    {},
                            u"0.95"_s, u"13"_s, u"月结"_s, {}, u"小王"_s, u"1"_s};
    const QStringList good2{u"K2"_s, u"乙"_s};
    const QStringList bad{u"K3"_s, u"丙"_s, {}, {}, {}, {}, {}, u"x"_s};
    const ImportResult r = importPartners(conn(), partnerSheet({good1, bad, good2}), n);
    EXPECT_EQ(r.ret, 1);
    EXPECT_EQ(r.message, u"第3行:折扣必须是数字!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldwb"_s), 0);

    const ImportResult ok = importPartners(conn(), partnerSheet({good1, {}, good2, {{}, u"丁"_s}}), n);
    ASSERT_EQ(ok.ret, 0) << ok.message.toStdString();
    EXPECT_EQ(ok.imported, 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldwb"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldw_lxrb WHERE wldwbh = 'K1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldwb WHERE wldwbh = '00001'"_s), 1) << "empty code drawn";
}

// A cell longer than its field is a problem of its row naming its column;
// nothing of the sheet is written. A cell of the full width imports.
TEST_F(MasterData, ImportRefusesACellLongerThanItsFieldNamingItsColumn) {
    const CodeNumbering n;
    const QStringList full{u"K1"_s, QString(100, u'名'), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QString(250, u'注')};
    const QStringList longName{u"K2"_s, QString(101, u'名')};
    const QStringList longRemark{u"K3"_s, u"丙"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QString(251, u'注')};
    const ImportResult r = importPartners(conn(), partnerSheet({full, longName, longRemark}), n);
    EXPECT_EQ(r.ret, 1);
    EXPECT_EQ(r.message, u"第3行:第2列(往来单位名称)的长度超过100个字符!"_s);
    ASSERT_EQ(r.problems.size(), 2);
    EXPECT_EQ(r.problems.at(1).row, 4);
    EXPECT_EQ(r.problems.at(1).message, u"第14列(备注)的长度超过250个字符!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_wldwb"_s), 0);
    const ImportResult ok = importPartners(conn(), partnerSheet({full}), n);
    ASSERT_EQ(ok.ret, 0) << ok.message.toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = 'K1'"_s).toString(), QString(100, u'名'));

    const QList<QStringList> staff{staffImportLayout(), {u"R1"_s, u"甲"_s, {}, QString(101, u'职')}};
    EXPECT_EQ(importStaff(conn(), staff, n).message, u"第2行:第4列(职位)的长度超过100个字符!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ryb"_s), 0);
}

TEST_F(MasterData, ImportReportsDuplicatesLayoutAndDictionaryValues) {
    const CodeNumbering n;
    saveStaff(conn(), {{u"rybh"_s, u"R1"_s}, {u"ryxm"_s, u"旧人"_s}}, {}, n);
    QList<QStringList> rows{staffImportLayout(),
                            {u"R2"_s, u"甲"_s},
                            {u"r1"_s, u"乙"_s},
                            {u"R2"_s, u"丙"_s},
                            {u"R4"_s, u"丁"_s, u"不存在的部门"_s}};
    const ImportResult r = checkStaffImport(conn(), rows, n);
    ASSERT_EQ(r.problems.size(), 3);
    EXPECT_EQ(r.problems.at(0).row, 3);
    EXPECT_EQ(r.problems.at(0).message, u"人员编号r1已经存在!"_s);
    EXPECT_EQ(r.problems.at(1).message, u"人员编号R2与第2行重复!"_s);
    EXPECT_EQ(r.problems.at(2).row, 5);
    EXPECT_EQ(importStaff(conn(), rows, n).ret, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ryb"_s), 1);

    QList<QStringList> wrong{{u"编号"_s, u"姓名"_s}};
    EXPECT_EQ(importStaff(conn(), wrong, n).message, u"第1行:第1列的标题应为\"人员编号\"!"_s);
}

// A large import leaves the planner's row count of its table up to date.
TEST_F(MasterData, LargeImportAnalysesItsTable) {
    const CodeNumbering n;
    QList<QStringList> rows{staffImportLayout()};
    for (int i = 1; i <= ld::database::kLargeImport; ++i)
        rows << QStringList{u"R"_s + QString::number(i), u"人"_s + QString::number(i)};
    ASSERT_EQ(importStaff(conn(), rows, n).imported, ld::database::kLargeImport);
    const qint64 planned =
        isPostgres()
            ? conn().scalar(u"SELECT reltuples FROM pg_class WHERE oid = to_regclass('sp_ryb')"_s).toLongLong()
            : conn().scalar(u"SELECT stat FROM sqlite_stat1 WHERE tbl = 'sp_ryb' LIMIT 1"_s)
                  .toString()
                  .section(u' ', 0, 0)
                  .toLongLong();
    EXPECT_EQ(planned, ld::database::kLargeImport);
}

TEST_F(MasterData, ImportFailingWhileWritingLeavesNothing) {
    const CodeNumbering n;
    QList<QStringList> rows{staffImportLayout()};
    for (int i = 1; i <= 5; ++i)
        rows << QStringList{u"R"_s + QString::number(i), u"人"_s + QString::number(i)};
    // The third insert is refused by the server as if the connection dropped.
    const int before = conn().statementCount();
    (void)before;
    conn().failStatement(9);
    const ImportResult r = importStaff(conn(), rows, n);
    conn().failStatement(0);
    EXPECT_EQ(r.ret, 1);
    EXPECT_TRUE(r.message.startsWith(u"第"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM sp_ryb"_s), 0);
}

}  // namespace
