// The assembly entry form driven through its widgets: two grids, each with
// its own line bar and warehouse, 保存 only with lines in both, a goods
// structure filling both grids for a number of products, the save writing
// both line tables and the audit moving both warehouses.
#include "stock/assembly_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/datasetmodel.h"
#include "family/document_ops.h"
#include "kit/grid/datagrid.h"
#include "kit/report/capitals.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reportstore.h"
#include "shell/globals.h"
#include "stock/assembly_kind.h"
#include "stock/exported_rows.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Warehouses 总仓 and 成品仓; A and B (retail prices 3 and 2) make P (retail
// 20) by the structure GZ1: a yield of 3 boxes of P from 2 A and 0.5 B.
class AssemblyForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ::gSpSz.slgs = u"0.00"_s;
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '成品仓')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spsj, spty) VALUES ('A', '螺丝', '个', 3, 'N'), "
                  "('B', '螺母', '个', 2, 'N'), ('P', '套件', '箱', 20, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                  "('01', 'A', 10, 3, 0, 0, 0, 0), ('01', 'B', 10, 2, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 3)"_s);
        c.execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2), ('GZ1', 'B', '个', 0.5)"_s);
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
    static QStringList lines(const ld::family::DocumentEntryForm* f, int set) {
        QStringList out;
        const ld::dataset::DataSet* d = f->lines(set);
        for (int r = 0; r < d->rowCount(); ++r)
            out << d->value(r, u"spbh"_s).toString() + u" "_s + QString::number(d->value(r, u"sl"_s).toDouble()) +
                       u" "_s + d->value(r, u"spdwmc"_s).toString();
        return out;
    }
    // Picks GZ1 through a grid's "其它信息" entry for `count` products.
    static void pick(ld::family::DocumentEntryForm* f, const char* menu, const char* item, const QString& count) {
        QAction* action = nullptr;
        for (QAction* a : findRequired<QMenu>(f, QString::fromLatin1(menu))->actions())
            if (a->objectName() == QString::fromLatin1(item)) action = a;
        ASSERT_TRUE(action) << item;
        ld::test::whileModal([count](QWidget* w) {
            auto* picker = qobject_cast<Tsp_spgzselect_frm*>(w);
            ASSERT_TRUE(picker);
            picker->headerGrid()->selectRow(0);
            ld::test::whileModal([count](QWidget* q) {
                findRequired<QLineEdit>(q, u"Edit1"_s)->setText(count);
                QTest::mouseClick(findRequired<QToolButton>(q, u"SpeedButton1"_s), Qt::LeftButton);
            });
            picker->SpeedButton55Click();
        });
        action->trigger();
    }
};

TEST_F(AssemblyForms, TwoGridsFilledFromAStructureSaveBothTablesAndAuditMovesBothWarehouses) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    list.show();
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), u"sp_zzycxgladd_frm"_s);
    EXPECT_EQ(f->windowTitle(), u"添加组装与拆卸"_s);
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox1"_s)->title(), u"出库商品"_s);
    EXPECT_EQ(findRequired<QGroupBox>(f, u"GroupBox2"_s)->title(), u"入库商品"_s);
    EXPECT_EQ(f->lineGrid(1), findRequired<ld::grid::DataGrid>(f, u"DBGridEh3"_s));
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QComboBox>(f, u"ComboBox121"_s)->setEditText(u"成品仓"_s);
    auto* save = findRequired<QToolButton>(f, u"SpeedButton2"_s);

    // A line in one grid is not enough to save.
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(lines(f, 0), QStringList{u"A 0 个"_s});
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton_delall"_s), Qt::LeftButton);
    EXPECT_TRUE(f->lines(0)->isEmpty());

    // 组装 from the produced grid's menu: the product into the produced lines,
    // the components scaled into the consumed ones (2 ÷ 3 × 4 and 0.5 ÷ 3 × 4).
    pick(f, "PopupMenu41", "MenuItem1", u"4"_s);
    EXPECT_EQ(lines(f, 1), QStringList{u"P 4 箱"_s});
    EXPECT_EQ(lines(f, 0), (QStringList{u"A 2.67 个"_s, u"B 0.67 个"_s}));
    EXPECT_DOUBLE_EQ(f->lines(0)->value(0, u"dj"_s).toDouble(), 3) << "the kind's price source: retail";
    EXPECT_DOUBLE_EQ(f->lines(0)->value(0, u"je"_s).toDouble(), 8.01);
    EXPECT_TRUE(save->isEnabled());

    QTest::mouseClick(save, Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(u"KX"_s)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(u"SELECT ckbh || '>' || rkckbh FROM sp_zzycxb WHERE djbh = ?"_s, {djbh}).toString(), u"01>02"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_zzycxjlb WHERE djbh = ?"_s, {djbh}).toInt(), 2);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM sp_zzycxjl02b WHERE djbh = ?"_s, {djbh}).toDouble(), 4);

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(ld::stock::assemblyKind().questions.confirmAudit));
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A'"_s).toDouble(), 7.33);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '02' AND spbh = 'P'"_s).toDouble(), 4);
    delete f;

    // The list shows the produced lines in its second lines grid.
    ASSERT_TRUE(list.locate(djbh));
    list.LoadDetailLines();
    EXPECT_EQ(list.lineGrid()->rowCount(), 2);
    auto* produced = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh3"_s);
    ASSERT_EQ(produced->rowCount(), 1);
    EXPECT_EQ(produced->dataSet()->value(0, u"spbh"_s).toString(), u"P"_s);
    // Opened again, the document shows both sets of lines and both warehouses.
    auto* look = list.createEntry(u"look"_s);
    ASSERT_TRUE(look);
    look->show();
    EXPECT_EQ(lines(look, 1), QStringList{u"P 4 箱"_s});
    EXPECT_EQ(lines(look, 0).size(), 2);
    EXPECT_EQ(findRequired<QComboBox>(look, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    delete look;
}

// Both line bars carry 删行&D and 删除全部&C: the key acts on the line set
// whose grid or bar holds the focus, and on nothing while that set has no
// line (its button is off), never on the other set's lines.
TEST_F(AssemblyForms, ABarsAcceleratorActsOnTheLineSetHoldingTheFocus) {
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        int asked;  // questions answered 是
        QStringList consumed;
        QStringList produced;
    };
    const QStringList consumed{u"A 2.67 个"_s, u"B 0.67 个"_s};
    const QStringList produced{u"P 4 箱"_s};
    const Case cases[] = {
        {"alt_d_in_the_consumed_grid", "DBGridEh1", Qt::Key_D, 1, {u"B 0.67 个"_s}, produced},
        {"alt_d_in_the_consumed_code_box", "Edit5", Qt::Key_D, 1, {u"B 0.67 个"_s}, produced},
        {"alt_d_in_the_produced_grid", "DBGridEh3", Qt::Key_D, 1, consumed, {}},
        {"alt_d_in_the_produced_barcode_box", "Edit71", Qt::Key_D, 1, consumed, {}},
        {"alt_c_in_the_produced_grid", "DBGridEh3", Qt::Key_C, 1, consumed, {}},
        {"alt_c_in_the_consumed_grid", "DBGridEh1", Qt::Key_C, 1, {}, produced},
        {"alt_d_in_a_set_without_lines", "DBGridEh3", Qt::Key_D, 2, consumed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        ld::family::DocumentListForm list(ld::stock::assemblyForms());
        std::unique_ptr<ld::family::DocumentEntryForm> f(list.createEntry(u"add"_s));
        ASSERT_TRUE(f);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        findRequired<QComboBox>(f.get(), u"ComboBox120"_s)->setEditText(u"总仓"_s);
        findRequired<QComboBox>(f.get(), u"ComboBox121"_s)->setEditText(u"成品仓"_s);
        pick(f.get(), "PopupMenu41", "MenuItem1", u"4"_s);
        ASSERT_EQ(lines(f.get(), 0), consumed);
        ASSERT_EQ(lines(f.get(), 1), produced);
        for (int set : {0, 1}) f->lineGrid(set)->setCurrentIndex(f->lineGrid(set)->model()->index(0, 0));
        f->activateWindow();  // the structure picker had it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QWidget* focus = findRequired<QWidget>(f.get(), QString::fromLatin1(c.focus));
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        responder.clear();
        for (int i = 0; i < c.asked; ++i) {
            responder.answer(true);
            QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
            // A shortcut presses its button as a click does, a moment later.
            for (int wait = 0; wait < 50 && responder.texts().size() <= i; ++wait) QTest::qWait(10);
        }
        EXPECT_EQ(responder.texts().size(), 1) << responder.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(lines(f.get(), 0), c.consumed);
        EXPECT_EQ(lines(f.get(), 1), c.produced);
        EXPECT_EQ(QApplication::focusWidget(), focus) << "the key presses the button without taking the focus";
    }
}

// The list of a kind of two line sets: a saved document of 总仓 → 成品仓
// consuming 2 A at 3 and 0.5 B at 2 (7.00) and producing 3 P at 20 (60.00).
class AssemblyList : public AssemblyForms {
protected:
    void SetUp() override {
        AssemblyForms::SetUp();
        ::gSpSz.jegs = u"0.00"_s;
        ::gSpSz.sptp = 1;
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s},     {u"ckmc"_s, u"总仓"_s},
                    {u"rkckbh"_s, u"02"_s},           {u"rkckmc"_s, u"成品仓"_s}};
        const auto line = [](const char* spbh, double sl, double dj) {
            return ld::family::namedLine(ld::stock::assemblyKind(), {{u"spbh"_s, QString::fromLatin1(spbh)}, {u"spdwmc"_s, u"个"_s},
                                             {u"sl"_s, sl}, {u"dj"_s, dj}, {u"je"_s, sl * dj}});
        };
        d.lines = {line("A", 2, 3), line("B", 0.5, 2)};
        d.moreLines = {{line("P", 3, 20)}};
        const auto r = ld::family::saveDocument(conn(), ld::stock::assemblyKind(), d, {u"00000"_s, u"管理员"_s}, 2);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        djbh = r.djbh;
    }
    void TearDown() override {
        ::gSpSz.jegs = {};
        ::gSpSz.sptp = 0;
        AssemblyForms::TearDown();
    }
    static QString caption(QWidget* w, const char* item) {
        return findRequired<QAction>(w, QString::fromLatin1(item))->text();
    }
    QString djbh;
};

TEST_F(AssemblyList, ThePrintFillsEachLineSetsTotalsAndTheOutAmountInWords) {
    using ld::report::BandKind;
    ld::test::ScriptedResponder responder;
    ld::report::ReportTemplate designed;
    auto& title = designed.addBand(BandKind::ReportTitle, 40);
    double y = 0;
    for (const char* name : {"YMemo60", "YMemo61", "YMemo62", "YMemo63", "YMemo88"}) {
        title.objects.push_back({.name = QString::fromLatin1(name), .rect = {0, y, 100, 6}, .text = u"?"_s});
        y += 6;
    }
    designed.addBand(BandKind::MasterData, 6).objects.push_back(
        {.name = u"Memo_d_spbh"_s, .rect = {0, 0, 40, 6}, .text = u"[spbh]"_s});
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    ASSERT_TRUE(ld::report::saveReportToDatabase(conn(), list.objectName(), list.windowTitle(), designed, u"00000"_s,
                                                 u"管理员"_s).ok);
    ASSERT_TRUE(list.locate(djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    QHash<QString, QString> printed;
    QStringList goods;
    for (const auto& item : list.lastPreview()->report().items) {
        printed.insert(item.object, item.text);
        if (item.object == u"Memo_d_spbh"_s) goods << item.text;
    }
    EXPECT_EQ(printed.value(u"YMemo60"_s), u"2.50"_s);   // consumed quantity
    EXPECT_EQ(printed.value(u"YMemo61"_s), u"7.00"_s);   // consumed amount
    EXPECT_EQ(printed.value(u"YMemo62"_s), u"3.00"_s);   // produced quantity
    EXPECT_EQ(printed.value(u"YMemo63"_s), u"60.00"_s);  // produced amount
    EXPECT_EQ(printed.value(u"YMemo88"_s), ld::report::AmountInCapitals(7));
    EXPECT_EQ(goods, (QStringList{u"A"_s, u"B"_s, u"P"_s})) << "the consumed lines, then the produced ones";
    delete list.lastPreview();
}

TEST_F(AssemblyList, EachLineSetHasItsExportAndGridColumnItems) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    EXPECT_EQ(caption(&list, "N62"), u"组装与拆卸列表"_s);
    EXPECT_EQ(caption(&list, "N63"), u"组装与拆卸出库商品信息(无默认图)"_s);
    EXPECT_EQ(caption(&list, "N631"), u"组装与拆卸入库商品信息(无默认图)"_s);
    EXPECT_EQ(caption(&list, "N64"), u"组装与拆卸出库商品信息(有默认图)"_s);
    EXPECT_EQ(caption(&list, "N641"), u"组装与拆卸入库商品信息(有默认图)"_s);
    EXPECT_EQ(caption(&list, "N9"), u"中间网格"_s);
    EXPECT_EQ(caption(&list, "N1"), u"下面网格"_s);

    // Without goods pictures the picture exports go and the others lose "(无默认图)".
    ::gSpSz.sptp = 0;
    ld::family::DocumentListForm plain(ld::stock::assemblyForms());
    EXPECT_EQ(caption(&plain, "N631"), u"组装与拆卸入库商品信息"_s);
    EXPECT_FALSE(findRequired<QAction>(&plain, u"N641"_s)->isVisible());
    EXPECT_FALSE(findRequired<QAction>(&plain, u"N64"_s)->isVisible());
    ::gSpSz.sptp = 1;

    // An operator with export right l1 alone sees the two plain line exports.
    const auto restore = qScopeGuard([saved = ::gSpUser] { ::gSpUser = saved; });
    ::gSpUser = {u"00009"_s, u"操作员"_s, u"06b8f1l1z_0"_s};
    ld::family::DocumentListForm limited(ld::stock::assemblyForms());
    EXPECT_TRUE(findRequired<QAction>(&limited, u"N631"_s)->isVisible());
    EXPECT_FALSE(findRequired<QAction>(&limited, u"N641"_s)->isVisible());
}

TEST_F(AssemblyList, TheProducedLinesExportUnderTheirOwnName) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    ASSERT_TRUE(list.locate(djbh));
    const ld::test::ExportedRows out = ld::test::exportAsCsv(findRequired<QAction>(&list, u"N631"_s));
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    EXPECT_EQ(out.proposed, ld::test::proposedName(u"组装与拆卸入库商品信息(无默认图)"_s));
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows[0].value(u"商品编号"_s), u"P"_s);
    EXPECT_DOUBLE_EQ(out.rows[0].value(u"数量"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(out.rows[0].value(u"单价"_s).toDouble(), 20);
    EXPECT_DOUBLE_EQ(out.rows[0].value(u"金额"_s).toDouble(), 60);
}

// The search's 入库仓库 narrows by the in warehouse as the 出库仓库 does by
// the out warehouse: a name, a multi-choice list, and a malformed list refused.
TEST_F(AssemblyList, TheSearchNarrowsByTheInWarehouse) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"02"_s},   {u"ckmc"_s, u"成品仓"_s},
                {u"rkckbh"_s, u"01"_s},           {u"rkckmc"_s, u"总仓"_s}};
    d.lines = {ld::family::namedLine(ld::stock::assemblyKind(), {{u"spbh"_s, u"P"_s}, {u"spdwmc"_s, u"箱"_s}, {u"sl"_s, 1.0}, {u"dj"_s, 20.0}, {u"je"_s, 20.0}})};
    d.moreLines = {{ld::family::namedLine(ld::stock::assemblyKind(), {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 1.0}, {u"dj"_s, 3.0}, {u"je"_s, 3.0}}, 1)}};
    const auto back = ld::family::saveDocument(conn(), ld::stock::assemblyKind(), d, {u"00000"_s, u"管理员"_s}, 2);
    ASSERT_TRUE(back.ok());
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    ld::family::DocumentFindForm find(ld::stock::assemblyKind());
    find.Target = &list;
    find.show();
    auto* in = findRequired<QComboBox>(&find, u"ComboBox121"_s);
    EXPECT_TRUE(findRequired<QPushButton>(&find, u"SpeedButton121"_s)->isVisibleTo(&find));
    const auto listed = [&] {
        QStringList out;
        const ld::dataset::DataSet* h = list.headerGrid()->dataSet();
        for (int r = 0; r < h->rowCount(); ++r) out << h->value(r, u"djbh"_s).toString();
        return out;
    };
    struct Case {
        QString text;
        QStringList found;
    };
    for (const Case& c : {Case{u"成品仓"_s, {djbh}}, Case{u"/总仓/"_s, {back.djbh}}, Case{u"\\总仓\\"_s, {djbh}},
                          Case{u"/总仓/成品仓/"_s, {back.djbh, djbh}}}) {
        SCOPED_TRACE(c.text.toStdString());
        in->setEditText(c.text);
        find.SpeedButton1Click();
        EXPECT_EQ(listed(), c.found);
    }
    in->setEditText(u"总仓/"_s);
    find.SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"入库仓库不规范!"_s);
    EXPECT_EQ(listed(), (QStringList{back.djbh, djbh})) << "the list keeps its rows";
}

// Each grid names itself in the save's messages; a pick that cannot price
// every line adds none.
TEST_F(AssemblyForms, SaveMessagesNameTheGridAndAPickIsAllOrNone) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    findRequired<QComboBox>(f, u"ComboBox121"_s)->setEditText(u"总仓"_s);
    // 拆卸 from the consumed grid's menu: the product out, the components in.
    pick(f, "PopupMenu4", "N2", u"3"_s);
    EXPECT_EQ(lines(f, 0), QStringList{u"P 3 箱"_s});
    EXPECT_EQ(lines(f, 1), (QStringList{u"A 2 个"_s, u"B 0.5 个"_s}));
    auto* m = f->lineGrid(1)->dataModel();
    m->setData(m->index(1, m->columnOf(u"sl"_s)), 0);
    responder.answer(false);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"入库商品存在着一些数量等于零,是否真的要保存?"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_zzycxb"_s).toInt(), 0);

    // A component stopped since: nothing of the structure is appended.
    conn().execute(u"UPDATE sp_spb SET spty = 'Y' WHERE spbh = 'B'"_s);
    ld::test::whileModal([](QWidget* w) {
        auto* picker = qobject_cast<Tsp_spgzselect_frm*>(w);
        ASSERT_TRUE(picker);
        picker->headerGrid()->selectRow(0);
        picker->SpeedButton55Click();
    });
    for (QAction* a : findRequired<QMenu>(f, u"PopupMenu4"_s)->actions())
        if (a->objectName() == u"N1"_s) a->trigger();
    EXPECT_EQ(responder.lastText(), u"商品编号B已经停用!"_s);
    EXPECT_EQ(lines(f, 0).size(), 1);
    EXPECT_EQ(lines(f, 1).size(), 2);
    delete f;
}

// The settings keep a default in-warehouse in its own row, which a new
// document takes; the default (no warehouse) is no row at all.
TEST_F(AssemblyForms, SettingsKeepTheInWarehouseAndANewDocumentTakesIt) {
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::assemblyForms());
    std::unique_ptr<QDialog> settings(list.createSettingsForm());
    auto* form = qobject_cast<ld::family::DocumentSettingsForm*>(settings.get());
    ASSERT_TRUE(form);
    form->show();
    findRequired<QComboBox>(form, u"ComboBox121"_s)->setEditText(u"成品仓"_s);
    form->SpeedButton1Click();
    EXPECT_EQ(scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = 'zzycxgl_rkckmc'"_s).toString(), u"成品仓"_s);
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox120"_s)->currentText(), QString());
    delete f;
    form->FormShow();
    EXPECT_EQ(findRequired<QComboBox>(form, u"ComboBox121"_s)->currentText(), u"成品仓"_s);
    findRequired<QComboBox>(form, u"ComboBox121"_s)->setEditText({});
    form->SpeedButton1Click();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz = 'zzycxgl_rkckmc'"_s).toInt(), 0);
}

}  // namespace
