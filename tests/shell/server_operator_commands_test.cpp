// The operators' commands that write, each run through the program's own
// code as an operator's own login on the server (not the administrator's,
// not the tests' superuser): what the server grants the working operators
// must let every one of them through. The administrator's login checks what
// each wrote.
#include <functional>

#include "goods/goods_ops.h"
#include "kit/grid/layout.h"
#include "kit/report/reportstore.h"
#include "masterdata/partners_ops.h"
#include "server_setup.h"
#include "stock/stocktake_ops.h"

using namespace server_test;

namespace {

const QString kCommandsOperator = u"00049"_s;
const QString kCommandsPassword = u"op-pass-49"_s;

struct CommandCase {
    const char* name;
    std::function<void(Connection& op, Connection& admin)> run;
};

// 商品自定义字段's 修改: what it changes is changed; the code and the kind
// stay, and the operator's login cannot change them, nor add or remove a
// definition (the administrator's steps, which change sp_spb with them).
void changeCustomColumn(Connection& op, Connection& admin) {
    using namespace ld::goods;
    ColumnDefinition added{.zdmc = u"批次"_s, .nx = u"文字(100以内)"_s, .xskd = u"80"_s};
    ASSERT_EQ(addCustomColumn(admin, added, u"0.##"_s).ret, 0);
    const qint64 id =
        admin.scalar(u"SELECT id FROM sp_sp_columnb WHERE zdbh = ?"_s, {added.zdbh}).toLongLong();
    struct Remove {
        Connection& admin;
        qint64 id;
        ~Remove() { deleteCustomColumn(admin, id); }
    } remove{admin, id};

    ColumnDefinition changed = listColumnDefinitions(op, u" WHERE id = ?"_s, {id}).at(0);
    changed.zdmc = u"批号"_s;
    changed.xskd = u"120"_s;
    changed.px = u"3"_s;
    changed.mrz = u"A"_s;
    changed.bt = true;
    changed.zdjzbxs = true;
    changed.bxwcyz = true;
    changed.cyz = u"A\nB"_s;
    // A kind other than the stored one is neither checked against nor written.
    changed.nx = u"数字"_s;
    const ColumnOutcome o = updateCustomColumn(op, changed, u"批次"_s, u"0.##"_s);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    auto q = admin.exec(
        u"SELECT zdbh, zdmc, nx, zdnx, zdcd, xskd, px, mrz, bt, zdjzbxs, bxwcyz, cyz "
        u"FROM sp_sp_columnb WHERE id = ?"_s,
        {id});
    ASSERT_TRUE(q.next());
    QStringList stored;
    for (int i = 0; i < q.columnCount(); ++i) stored << q.value(i).toString();
    EXPECT_EQ(stored, (QStringList{added.zdbh, u"批号"_s, u"文字(100以内)"_s, u"nvarchar"_s, u"100"_s,
                                   u"120"_s, u"3"_s, u"A"_s, u"Y"_s, u"Y"_s, u"Y"_s, u"A\nB"_s}));

    struct Refused {
        const char* name;
        QString sql;
    };
    const Refused refused[] = {
        {"code", u"UPDATE sp_sp_columnb SET zdbh = 'zd9999' WHERE id = ?"_s},
        {"kind", u"UPDATE sp_sp_columnb SET nx = '数字' WHERE id = ?"_s},
        {"type", u"UPDATE sp_sp_columnb SET zdnx = 'float' WHERE id = ?"_s},
        {"length", u"UPDATE sp_sp_columnb SET zdcd = 8 WHERE id = ?"_s},
        {"delete", u"DELETE FROM sp_sp_columnb WHERE id = ?"_s},
        {"add",
         u"INSERT INTO sp_sp_columnb (zdbh, zdmc, nx) SELECT 'zd9998', 'x', nx FROM sp_sp_columnb "
         u"WHERE id = ?"_s},
    };
    for (const Refused& r : refused) EXPECT_THROW(op.execute(r.sql, {id}), DbError) << r.name;
    EXPECT_NE(deleteCustomColumn(op, id).ret, 0);
    EXPECT_TRUE(
        admin.exists(u"SELECT 1 FROM sp_sp_columnb WHERE id = ? AND zdbh = ? AND nx = '文字(100以内)'"_s,
                     {id, added.zdbh}));
}

void numberGoods(Connection& op, Connection& admin) {
    const auto o = ld::goods::saveCodeNumbering(op, true, u"SP"_s, u"6"_s);
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    const ld::database::CodeNumbering stored = ld::goods::readCodeNumbering(admin);
    EXPECT_EQ(stored.prefix, u"SP"_s);
    EXPECT_EQ(stored.digits, 6);
    EXPECT_EQ(ld::goods::saveCodeNumbering(op, true, {}, u"5"_s).ret, 0);
}

void numberMasterData(Connection& op, Connection& admin) {
    using namespace ld::masterdata;
    for (const CodeKind k : {CodeKind::Staff, CodeKind::Partner, CodeKind::Structure}) {
        const auto o = saveNumberingTexts(op, k, true, u"N"_s, u"4"_s);
        ASSERT_EQ(o.ret, 0) << numberingKey(k).toStdString() << ": " << o.message.toStdString();
        EXPECT_EQ(readNumbering(admin, k).prefix, u"N"_s) << numberingKey(k).toStdString();
        EXPECT_EQ(saveNumberingTexts(op, k, true, {}, u"5"_s).ret, 0) << numberingKey(k).toStdString();
    }
}

void saveStaffAndPartner(Connection& op, Connection& admin) {
    using namespace ld::masterdata;
    const auto staff = saveStaff(op, {{u"rybh"_s, u"R049"_s}, {u"ryxm"_s, u"测试员"_s}}, {},
                                 readNumbering(op, CodeKind::Staff));
    ASSERT_EQ(staff.ret, 0) << staff.message.toStdString();
    EXPECT_EQ(admin.scalar(u"SELECT ryxm FROM sp_ryb WHERE rybh = 'R049'"_s).toString(), u"测试员"_s);
    EXPECT_EQ(deleteStaff(op, u"R049"_s).ret, 0);
    const auto partner = savePartner(op, {{u"wldwbh"_s, u"W049"_s}, {u"wldwmc"_s, u"测试单位"_s}},
                                     {Contact{.xm = u"联系人"_s}}, {}, readNumbering(op, CodeKind::Partner));
    ASSERT_EQ(partner.ret, 0) << partner.message.toStdString();
    EXPECT_EQ(partnerContacts(admin, u"W049"_s).size(), 1);
    EXPECT_EQ(deletePartner(op, u"W049"_s).ret, 0);
    EXPECT_FALSE(admin.exists(u"SELECT 1 FROM sp_wldwb WHERE wldwbh = 'W049'"_s));
}

void saveAndDeleteGoods(Connection& op, Connection& admin) {
    using namespace ld::goods;
    if (!op.exists(u"SELECT 1 FROM sp_dwb WHERE dwmc = '个'"_s))
        op.execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
    GoodsSettings settings;
    settings.spbh = 0;
    settings.sptp = 0;
    GoodsDraft d;
    d.spbh = u"G049"_s;
    d.spmc = u"测试商品"_s;
    d.spdwmc = u"个"_s;
    const SaveOutcome o = saveGoods(op, SaveMode::Add, d, settings, {kCommandsOperator, u"操作员"_s},
                                    [](const QString&) { return true; });
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(admin.scalar(u"SELECT spmc FROM sp_spb WHERE spbh = 'G049'"_s).toString(), u"测试商品"_s);
    EXPECT_EQ(deleteGoods(op, u"G049"_s, {}).ret, 0);
    EXPECT_FALSE(admin.exists(u"SELECT 1 FROM sp_spb WHERE spbh = 'G049'"_s));
}

void saveLayoutAndTemplate(Connection& op, Connection& admin) {
    ld::grid::saveGridLayout(op, u"sp_test049"_s, u"测试"_s, u"layout-049"_s);
    EXPECT_EQ(ld::grid::loadGridLayout(admin, u"sp_test049"_s).value_or(QString()), u"layout-049"_s);
    const auto stored = ld::report::saveReportToDatabase(
        op, u"test049"_s, u"测试报表"_s, ld::report::ReportTemplate{}, kCommandsOperator, u"操作员"_s);
    EXPECT_TRUE(stored.ok) << stored.message.toStdString();
    EXPECT_TRUE(admin.exists(u"SELECT 1 FROM sp_reportb WHERE bbbh = 'test049'"_s));
}

void chooseCostMethod(Connection& op, Connection& admin) {
    using namespace ld::stock;
    const CostMethodSetting before = readCostMethod(op);
    const auto o = saveCostMethod(op, {u"移动平均法"_s, before.kinds});
    ASSERT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(readCostMethod(admin).method, u"移动平均法"_s);
    EXPECT_EQ(saveCostMethod(op, before).ret, 0);
}

class OperatorCommands : public ServerLogins, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(OperatorCommands, RunUnderTheOperatorsOwnLogin) {
    auto a = admin();
    ASSERT_TRUE(a);
    if (!a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = ?"_s, {kCommandsOperator}))
        addOperator(*a, kCommandsOperator, kCommandsPassword);
    auto op = login(kCommandsOperator, kCommandsPassword);
    ASSERT_TRUE(op);
    ASSERT_EQ(op->scalar(u"SELECT current_user"_s).toString(),
              ld::database::operatorRoleName(kSet, kCommandsOperator));
    GetParam().run(*op, *a);
}

INSTANTIATE_TEST_SUITE_P(Commands, OperatorCommands,
                         ::testing::Values(CommandCase{"custom_column_change", changeCustomColumn},
                                           CommandCase{"goods_numbering", numberGoods},
                                           CommandCase{"staff_partner_structure_numbering", numberMasterData},
                                           CommandCase{"staff_and_partner", saveStaffAndPartner},
                                           CommandCase{"goods", saveAndDeleteGoods},
                                           CommandCase{"grid_layout_and_report_template",
                                                       saveLayoutAndTemplate},
                                           CommandCase{"cost_method", chooseCostMethod}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
