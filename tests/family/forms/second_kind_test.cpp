#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "database/schema.h"
#include "family/documentforms.h"
#include "family/kindforms.h"
#include "family/line_rules.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
namespace fam = ld::family;

namespace {

// A kind that exists only here: its own tables, no warehouse, no money, no
// procedures. It is a descriptor and nothing else, opened in the generic forms.
const fam::DocumentKind& sampleKind() {
    using fam::ColumnFormat;
    static const fam::DocumentKind kind{
        .identity = {.code = u"ypdj"_s,
                     .noun = u"样品登记"_s,
                     .documentNoun = u"样品登记单"_s,
                     .prefix = u"YP"_s,
                     .sequenceName = u"样品登记"_s},
        .tables = {.headerTable = u"t_ypdjb"_s,
                   .lineTable = u"t_ypdjjlb"_s,
                   .headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"wldwbh"_s, u"wldwmc"_s, u"bz"_s},
                   .lineColumns = {u"spbh"_s, u"spmc"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s}},
        .header = {.hasWarehouse = false},
        .stock = {.hasProcedures = false, .stockSign = 0},
        .finance = {.hasMoney = false},
        .list = {.listForm = u"t_ypdjgl_frm"_s,
                 .listCaption = u"样品登记管理"_s,
                 .action = u"test_ypdj"_s,
                 .settingsPrefix = u"ypdjgl_"_s,
                 .rightsStem = u"99z9f1"_s,
                 .helpChapter = u"测试\\样品登记\\"_s},
        .forms = {.entryForm = u"t_ypdjgladd_frm"_s,
                  .settingsForm = u"t_ypdjglsz_frm"_s,
                  .findForm = u"t_ypdjglfind_frm"_s,
                  .copyPickerForm = u"t_ypdjglselect_frm"_s,
                  .copySection = u"ypdjgl"_s,
                  .dateLabel = u"登记日期"_s,
                  .warehouseLabel = {},
                  .partnerRole = u"客户"_s,
                  .defaultPriceSource = u"6"_s,
                  .lineColumns = {{u"spbh"_s, u"商品编号"_s, 60},
                                  {u"spmc"_s, u"商品名称"_s, 150},
                                  {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                  {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                  {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount}},
                  .entryColumns = {{u"spbh"_s, u"商品编号"_s, 80},
                                   {u"spmc"_s, u"商品名称"_s, 150},
                                   {u"sl"_s, u"数量"_s, 70, ColumnFormat::Quantity},
                                   {u"dj"_s, u"单价"_s, 70, ColumnFormat::Price},
                                   {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount},
                                   {u"spdwmc"_s, u"单位"_s, 60}}},
    };
    return kind;
}

// The same registration kept by a department, without a partner: the
// descriptor lists no partner block and names a department box.
const fam::DocumentKind& departmentKind() {
    static const fam::DocumentKind kind = [] {
        fam::DocumentKind k = sampleKind();
        k.tables.headerColumns = {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"bmbh"_s, u"bmmc"_s, u"bz"_s};
        k.header.hasPartner = false;
        k.list.settingsPrefix = u"ypbmgl_"_s;
        k.forms.departmentItem = u"bm"_s;
        k.forms.departmentLabel = u"登记部门"_s;
        return k;
    }();
    return kind;
}

std::vector<ld::database::Table> sampleTables() {
    using namespace ld::database;
    return {{.name = u"t_ypdjb"_s,
             .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm"), text("wldwbh"),
                         text("wldwmc"), text("bmbh"), text("bmmc"), text("bz"), num("ze"), text("czybh"), text("czyxm"), flag("sfsh"),
                         text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"),
                         date("zfrq")},
             .uniqueKeys = {{u"djbh"_s}}},
            {.name = u"t_ypdjjlb"_s,
             .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spdwmc"), num("sl"), num("dj"),
                         num("je")}}};
}

class SecondKind : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::createTables(conn(), sampleTables());
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = Tsp_sz{};
        conn().execute(u"INSERT INTO sp_ryb (rybh, ryxm, ryty) VALUES ('R01', '李四', 'N')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('K01', '东方商行', 'N')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spty) VALUES ('A1', '样品甲', '件', 3, 8, 'N')"_s);
        list = new fam::DocumentListForm(sampleKind(), nullptr);
        list->show();
    }
    void TearDown() override {
        delete list.data();
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    QPointer<fam::DocumentListForm> list;
};

TEST_F(SecondKind, ADescriptorAloneRunsListEntrySaveAuditAndDelete) {
    ld::test::ScriptedResponder responder;
    EXPECT_EQ(list->objectName(), u"t_ypdjgl_frm"_s);
    EXPECT_EQ(list->windowTitle(), u"样品登记管理"_s);
    EXPECT_EQ(list->headerGrid()->columnTitle(u"wldwmc"_s), u"客户名称"_s);
    EXPECT_FALSE(list->headerGrid()->isFieldShown(u"czybh"_s));
    EXPECT_EQ(list->findChild<QAction*>(u"N60"_s)->text(), u"样品登记打印"_s);

    fam::DocumentEntryForm* f = list->createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), u"t_ypdjgladd_frm"_s);
    EXPECT_EQ(f->windowTitle(), u"添加样品登记"_s);
    EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox120"_s), nullptr);  // no warehouse in this kind
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton111"_s)->isVisibleTo(f));  // no hooks, no menu
    findRequired<QLineEdit>(f, u"Edit1"_s)->setText(u"R01"_s);
    findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"K01"_s);
    f->Edit3Exit();
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A1"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(f->lines()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), 8.0);  // the kind's own price source: retail
    auto* m = f->lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"sl"_s)), 2);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    EXPECT_EQ(djbh, u"YP"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u"0001"_s)
        << responder.texts().join(u'|').toStdString();
    delete f;
    EXPECT_EQ(scalar(u"SELECT jbrxm FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).toString(), u"李四"_s);
    EXPECT_EQ(scalar(u"SELECT wldwmc FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).toString(), u"东方商行"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).toDouble(), 16.0);
    ASSERT_EQ(list->currentNumber(), djbh);
    ASSERT_EQ(list->lineGrid()->rowCount(), 1);

    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton4"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"审核过的单据不能删除!"_s);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton4"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM t_ypdjb"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM t_ypdjjlb"_s).toInt(), 0);
    EXPECT_EQ(list->headerGrid()->rowCount(), 0);
}

TEST_F(SecondKind, RightsHideWhatTheOperatorMayNotUse) {
    delete list.data();
    gSpUser = {u"00007"_s, u"王五"_s, u"99z9f1k4z_0/99z9f1k9z_0/"_s};
    list = new fam::DocumentListForm(sampleKind(), nullptr);
    // The tool bar lays its buttons out as the operator sees the list.
    list->show();
    QApplication::processEvents();
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case& c : {Case{"SpeedButton66", true}, Case{"SpeedButton82", true}, Case{"SpeedButton2", false},
                          Case{"SpeedButton60", false}, Case{"SpeedButton9", true}, Case{"SpeedButton78", false}})
        EXPECT_EQ(findRequired<QToolButton>(list, QString::fromLatin1(c.name))->isVisibleTo(list), c.shown) << c.name;
    EXPECT_FALSE(list->findChild<QAction*>(u"N60"_s)->isVisible());
    EXPECT_TRUE(list->findChild<QAction*>(u"N61"_s)->isVisible());
}

// The same descriptor, declared as data with nothing else, gets its menu
// action, list, entry, settings and search forms under its own names through
// the generic wiring, one window per name.
TEST_F(SecondKind, ADescriptorDeclaredAsDataGetsItsFormsThroughTheGenericWiring) {
    delete list.data();
    static const fam::KindForms forms{.kind = sampleKind()};
    fam::registerKindForms(forms);
    const auto registered = fam::registeredKinds();
    ASSERT_EQ(std::count(registered.begin(), registered.end(), &forms), 1);

    const ld::shell::ActionHandler open = ld::shell::actionHandler(u"test_ypdj"_s);
    ASSERT_TRUE(open);
    open();
    auto* opened = qobject_cast<fam::DocumentListForm*>(fam::formSlot(u"t_ypdjgl_frm"_s).data());
    ASSERT_TRUE(opened);
    list = opened;
    EXPECT_EQ(opened->objectName(), u"t_ypdjgl_frm"_s);
    EXPECT_EQ(&opened->kind(), &sampleKind());
    open();
    EXPECT_EQ(fam::formSlot(u"t_ypdjgl_frm"_s).data(), opened) << "a second use shows the same window";

    struct Role {
        const char* name;
        std::function<QDialog*()> create;
        const char* className;
    };
    const Role roles[] = {
        {"t_ypdjgladd_frm", [&] { return opened->createEntry(u"add"_s); }, "ld::family::DocumentEntryForm"},
        {"t_ypdjglsz_frm", [&] { return opened->createSettingsForm(); }, "ld::family::DocumentSettingsForm"},
        {"t_ypdjglfind_frm", [&] { return opened->createFindForm(); }, "ld::family::DocumentFindForm"},
    };
    for (const Role& r : roles) {
        SCOPED_TRACE(r.name);
        QPointer<QDialog> f = r.create();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->objectName(), QString::fromLatin1(r.name));
        EXPECT_STREQ(f->metaObject()->className(), r.className);
        EXPECT_EQ(fam::formSlot(QString::fromLatin1(r.name)).data(), f.data());
        delete f.data();
        EXPECT_FALSE(fam::formSlot(QString::fromLatin1(r.name))) << "the name empties with its window";
    }
    // The entry form carries the list's hooks: none here, so no "其它信息" menu.
    std::unique_ptr<fam::DocumentEntryForm> entry(opened->createEntry(u"add"_s));
    entry->show();
    EXPECT_FALSE(findRequired<QToolButton>(entry.get(), u"SpeedButton111"_s)->isVisibleTo(entry.get()));
}

// A kind without a partner builds no partner boxes; its department box
// takes the settings' default, is required by its setting, and is saved and
// loaded with the document.
TEST_F(SecondKind, AKindWithoutAPartnerHasADepartmentInstead) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_bmb (bmbh, bmmc) VALUES ('01', '仓储部')"_s);
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('ypbmgl_bm', '登记部门', 'Y', '01', '')"_s);
    delete list.data();
    list = new fam::DocumentListForm(departmentKind(), nullptr);
    list->show();
    fam::DocumentEntryForm* f = list->createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    // The header panel holds no partner box (the goods frame beside it has boxes of its own).
    auto* header = findRequired<QWidget>(f, u"Panel1"_s);
    for (const char* box : {"Edit3", "Edit4", "Edit50", "Edit51", "Edit91", "Edit56"})
        EXPECT_EQ(header->findChild<QLineEdit*>(QString::fromLatin1(box)), nullptr) << box;
    for (const char* box : {"ComboBox51", "ComboBox92", "ComboBox93"})
        EXPECT_EQ(header->findChild<QComboBox*>(QString::fromLatin1(box)), nullptr) << box;
    EXPECT_EQ(header->findChild<QToolButton*>(u"SpeedButton6"_s), nullptr);
    EXPECT_TRUE(findRequired<QLineEdit>(header, u"Edit10"_s)->isVisibleTo(f));
    auto* dept = findRequired<QLineEdit>(f, u"Edit25"_s);
    EXPECT_EQ(dept->text(), u"仓储部"_s);
    EXPECT_EQ(findRequired<QLabel>(f, u"Label25"_s)->styleSheet(), u"color: red"_s);
    EXPECT_TRUE(f->partnerCode().isEmpty());

    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A1"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    auto* m = f->lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"sl"_s)), 2);
    dept->clear();
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"登记部门不能为空!"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM t_ypdjb"_s).toInt(), 0);
    dept->setProperty("bmbh", u"01"_s);
    dept->setText(u"仓储部"_s);
    findRequired<QLineEdit>(f, u"Edit10"_s)->setText(u"样品"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    delete f;
    const struct {
        const char* column;
        QVariant expected;
    } saved[] = {{"bmbh", u"01"_s}, {"bmmc", u"仓储部"_s}, {"bz", u"样品"_s}, {"ze", 16.0}};
    for (const auto& c : saved)
        EXPECT_EQ(scalar(u"SELECT "_s + QString::fromLatin1(c.column) + u" FROM t_ypdjb WHERE djbh = ?"_s, {djbh}),
                  c.expected)
            << c.column;
    EXPECT_TRUE(scalar(u"SELECT wldwbh FROM t_ypdjb WHERE djbh = ?"_s, {djbh}).isNull());

    // The stored department comes back in update mode, not the settings' default.
    conn().execute(u"UPDATE t_ypdjb SET bmbh = '02', bmmc = '质检部' WHERE djbh = ?"_s, {djbh});
    list->reload(djbh);
    f = list->createEntry(u"update"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit25"_s)->text(), u"质检部"_s);
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit25"_s)->property("bmbh").toString(), u"02"_s);
    delete f;
}

// The accepted answer each run of the asking kind's audit was given.
std::vector<int> gAuditRuns;

// An audit that asks before it runs, as a kind whose stock needs the
// operator's word does: each run accepting less than the second answer asks
// again (as when the stock moved once more after the first question), with
// the answer a Yes accepts; the second one audits.
fam::AuditOutcome askingAudit(ld::db::Connection& c, const QString& djbh, const fam::Operator& op,
                              const fam::LineDecimals& d, const std::any& accepted) {
    const int given = accepted.has_value() ? std::any_cast<int>(accepted) : 0;
    gAuditRuns.push_back(given);
    fam::AuditOutcome out;
    if (given < 2) {
        out.question = fam::AuditQuestion{u"问题"_s + QString::number(given + 1), given + 1};
        return out;
    }
    static_cast<fam::Outcome&>(out) = fam::auditDocument(c, sampleKind(), djbh, op, d.amount);
    return out;
}

const fam::DocumentKind& askingKind() {
    static const fam::DocumentKind kind = [] {
        fam::DocumentKind k = sampleKind();
        k.stock.audit = &askingAudit;
        k.questions.confirmAudit = u"真的要审核吗?"_s;
        return k;
    }();
    return kind;
}

// The family's audit asks the kind's confirmation, then each question the
// kind's audit answers with, running it again with what the Yes accepted;
// a No ends it with nothing changed.
TEST_F(SecondKind, TheAuditAsksTheKindsQuestionsAndRunsAgainWithTheAnswer) {
    const struct {
        const char* name;
        std::vector<bool> answers;  // the confirmation's, then each question's
        std::vector<int> runs;
        QStringList asked;
        bool ran;
        const char* sfsh;
    } cases[] = {{"yes_to_both", {true, true, true}, {0, 1, 2}, {u"真的要审核吗?"_s, u"问题1"_s, u"问题2"_s}, true, "Y"},
                 {"no_to_the_second", {true, true, false}, {0, 1}, {u"真的要审核吗?"_s, u"问题1"_s, u"问题2"_s}, false, "N"},
                 {"no_to_the_confirmation", {false}, {}, {u"真的要审核吗?"_s}, false, "N"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(u"DELETE FROM t_ypdjb"_s);
        conn().execute(u"INSERT INTO t_ypdjb (djbh, kdrq, ze, sfsh, sfzf) VALUES ('YP1', ?, 16, 'N', 'N')"_s,
                       {QDate(2026, 3, 1)});
        gAuditRuns.clear();
        ld::test::ScriptedResponder responder;
        responder.defaultAnswer = false;
        for (const bool a : c.answers) responder.answer(a);
        EXPECT_EQ(fam::auditWithQuestions(list, askingKind(), u"YP1"_s), c.ran);
        EXPECT_EQ(gAuditRuns, c.runs);
        EXPECT_EQ(responder.texts(), c.asked);
        EXPECT_EQ(scalar(u"SELECT sfsh FROM t_ypdjb WHERE djbh = 'YP1'"_s).toString(), QString::fromLatin1(c.sfsh));
    }
}

}  // namespace
