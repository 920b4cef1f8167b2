// The goods structure entry form's line controls, on the line editor every
// document's lines use: the line bar and the goods pickers, the product and
// unit pickers, the look panel's walk through the list, the goods frame, and
// a failed save naming its line.
#include "stock/structure_forms.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "family/formsupport.h"
#include "family/linesetedit.h"
#include "family/linesource.h"
#include "family/tradehooks.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// P is made of A and B; S is stopped. B also carries the barcode 6912.
class StructureEntry : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spflmc, spjj, spty) VALUES "
                       "('P', '套件', '大号', '箱', '6900', '成品', 50, 'N'), "
                       "('A', '螺丝', 'M3', '个', '6901', '五金', 2.5, 'N'), "
                       "('B', '螺母', 'M4', '袋', '6902', '五金', 1, 'N'), "
                       "('S', '垫圈', 'M5', '个', '6909', '五金', 1, 'Y')"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('B', '6912')"_s);
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('箱'), ('个'), ('袋')"_s);
        ::gSpSz.spxjl = 1;
        ld::family::installGoodsPicker();  // as the program's start installs it
    }
    void TearDown() override {
        ld::family::setGoodsPicker({});
        BusinessDbTest::TearDown();
    }
    static QString lineText(const Tsp_spgzadd_frm& f, int row, const char* field) {
        return f.lines()->value(row, QString::fromLatin1(field)).toString();
    }
    static void typeCode(Tsp_spgzadd_frm& f, const char* box, const QString& text) {
        findRequired<QLineEdit>(&f, QString::fromLatin1(box))->setText(text);
        f.SpeedButton7Click();
        findRequired<QLineEdit>(&f, QString::fromLatin1(box))->clear();
    }
};

// Picks the goods item `spbh` in the next modal picker; `opened` tells whether one came.
void pickInNextPicker(const QString& spbh, bool* opened) {
    QTimer::singleShot(0, [spbh, opened] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        *opened = true;
        for (auto* g : w->findChildren<ld::grid::DataGrid*>()) {
            const ld::dataset::DataSet* d = g->dataSet();
            const int at = d ? d->fieldIndex(u"spbh"_s) : -1;
            for (int row = 0; at >= 0 && row < d->rowCount(); ++row)
                if (d->text(row, at) == spbh) g->setCurrentIndex(g->model()->index(row, at));
        }
        findRequired<QAbstractButton>(w, u"SpeedButton55"_s)->click();
        if (w->isVisible()) w->close();
    });
}

// Each control by its name and caption, shown in the modes that use it: the
// line bar, the goods and unit pickers and the tool bar while structures are
// typed, the look panel while one is looked at.
TEST_F(StructureEntry, EachControlIsNamedAndShownInItsModes) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2)"_s);
    struct Control {
        const char* name;
        const char* text;  // a button's caption; empty for a box
        bool typing;       // shown in "add" and "update"
        bool looking;      // shown in "look"
    };
    const Control controls[] = {
        {"Edit5", "", true, false},
        {"Edit7", "", true, false},
        {"SpeedButton7", "增行&Y", true, false},
        {"SpeedButton10", "删行&D", true, false},
        {"SpeedButton8", "商品信息&A", true, false},
        {"SpeedButton_delall", "删除全部&C", true, false},
        {"SpeedButton21", "▼", true, true},
        {"SpeedButton70", "▼", true, true},
        {"SpeedButton2", "保存&S", true, false},
        {"SpeedButton_help", "帮助&K", true, false},
        {"SpeedButton4", "退出&Q", true, false},
        {"SpeedButton57", "上一笔&F", false, true},
        {"SpeedButton58", "下一笔&N", false, true},
        {"SpeedButton59", "退出&Q", false, true},
        {"DBGridEh1", "", true, true},
        {"Panel99", "", true, true},
    };
    for (const char* mode : {"add", "update", "look"}) {
        SCOPED_TRACE(mode);
        const bool look = QString::fromLatin1(mode) == u"look"_s;
        Tsp_spgzadd_frm f(QString::fromLatin1(mode), look || *mode == 'u' ? u"GZ1"_s : QString());
        f.show();
        for (const Control& c : controls) {
            auto* w = findRequired<QWidget>(&f, QString::fromLatin1(c.name));
            if (*c.text) {
                EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->text(), QString::fromUtf8(c.text)) << c.name;
            }
            EXPECT_EQ(w->isVisibleTo(&f), look ? c.looking : c.typing) << c.name;
        }
        EXPECT_EQ(findRequired<Tsp_sp01_frm>(&f, u"sp_sp01_frm1"_s)->parentWidget()->objectName(), u"Panel99"_s);
        // The goods code cell carries the button that picks its goods.
        auto* grid = findRequired<ld::grid::DataGrid>(&f, u"DBGridEh1"_s);
        EXPECT_TRUE(dynamic_cast<ld::family::forms::CellButtonDelegate*>(
            grid->itemDelegateForColumn(grid->columnOf(u"spbh"_s))));
        // 保存, 删行 and 删除全部 wait for a component in a new structure.
        if (look) continue;
        for (const char* name : {"SpeedButton2", "SpeedButton10", "SpeedButton_delall"})
            EXPECT_EQ(findRequired<QToolButton>(&f, QString::fromLatin1(name))->isEnabled(), !f.lines()->isEmpty())
                << name;
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
}

// A scanned barcode, the goods' own or an extra one, adds a component of
// quantity 0 without a price, showing the goods' own barcode; an unknown or
// a stopped one adds nothing.
TEST_F(StructureEntry, TheBarcodeBoxAddsAComponentFromItsGoods) {
    struct Case {
        const char* name;
        const char* barcode;
        const char* message;  // empty: the line is added
        const char* spbh;
        const char* spmc;
        const char* spgg;
        const char* spdwmc;
        const char* sptxm;  // the line's barcode: always the goods' own
    };
    const Case cases[] = {
        {"own_barcode", "6901", "", "A", "螺丝", "M3", "个", "6901"},
        {"extra_barcode", "6912", "", "B", "螺母", "M4", "袋", "6902"},
        {"unknown", "0000", "没有这个条码的商品信息!", "", "", "", "", ""},
        {"stopped", "6909", "此条码的商品信息已停用!", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(u"add"_s, {});
        f.show();
        typeCode(f, "Edit7", QString::fromLatin1(c.barcode));
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message));
        if (*c.message) {
            EXPECT_TRUE(f.lines()->isEmpty());
            EXPECT_FALSE(findRequired<QToolButton>(&f, u"SpeedButton2"_s)->isEnabled());
            continue;
        }
        ASSERT_EQ(f.lines()->rowCount(), 1);
        EXPECT_EQ(lineText(f, 0, "spbh"), QString::fromLatin1(c.spbh));
        EXPECT_EQ(lineText(f, 0, "spmc"), QString::fromUtf8(c.spmc));
        EXPECT_EQ(lineText(f, 0, "spgg"), QString::fromUtf8(c.spgg));
        EXPECT_EQ(lineText(f, 0, "spdwmc"), QString::fromUtf8(c.spdwmc));
        EXPECT_EQ(lineText(f, 0, "sptxm"), QString::fromLatin1(c.sptxm)) << "the goods' own barcode";
        EXPECT_EQ(lineText(f, 0, "spflmc"), u"五金"_s);
        EXPECT_DOUBLE_EQ(f.lines()->value(0, u"sl"_s).toDouble(), 0);
        EXPECT_LT(f.lines()->fieldIndex(u"dj"_s), 0) << "a component has no price";
        for (const char* name : {"SpeedButton2", "SpeedButton10", "SpeedButton_delall"})
            EXPECT_TRUE(findRequired<QToolButton>(&f, QString::fromLatin1(name))->isEnabled()) << name;
    }
}

// 删除全部 asks first; No keeps every component, Yes removes them all and 保存
// waits for a component again; with none there is nothing to delete.
TEST_F(StructureEntry, DeleteAllAsksThenClearsEveryComponent) {
    struct Case {
        const char* name;
        bool yes;
        int left;
    };
    const Case cases[] = {{"no_keeps_them", false, 2}, {"yes_clears_them", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(u"add"_s, {});
        f.show();
        typeCode(f, "Edit5", u"A"_s);
        typeCode(f, "Edit5", u"B"_s);
        ASSERT_EQ(f.lines()->rowCount(), 2);
        responder.answer(c.yes);
        QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton_delall"_s), Qt::LeftButton);
        EXPECT_EQ(responder.texts(), QStringList{u"真的要删除全部数据吗?"_s});
        EXPECT_EQ(f.lines()->rowCount(), c.left);
        for (const char* name : {"SpeedButton2", "SpeedButton10", "SpeedButton_delall"})
            EXPECT_EQ(findRequired<QToolButton>(&f, QString::fromLatin1(name))->isEnabled(), c.left > 0) << name;
        if (c.left > 0) continue;
        responder.clear();
        f.SpeedButton_delallClick();
        EXPECT_EQ(responder.texts(), QStringList{u"没有要删除的数据!"_s});
    }
}

// The look panel walks the list's structures, newest first: 上一笔 is off on
// the first, 下一笔 on the last, and each step shows that structure with its
// components; 退出 closes the form.
TEST_F(StructureEntry, LookModeWalksTheListsStructures) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1), "
                   "('GZ2', 'A', '个', 2), ('GZ3', 'B', '袋', 3)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 4), "
                   "('GZ1', 'B', '袋', 1), ('GZ2', 'B', '袋', 2), ('GZ3', 'A', '个', 5)"_s);
    Tsp_spgz_frm list;
    list.reload(u"GZ2"_s);
    Tsp_spgzadd_frm f(u"look"_s, u"GZ2"_s, &list);
    f.HeaderQuery = list.headerGrid();
    f.show();
    auto* previous = findRequired<QToolButton>(&f, u"SpeedButton57"_s);
    auto* next = findRequired<QToolButton>(&f, u"SpeedButton58"_s);
    struct Step {
        const char* name;
        QToolButton* button;  // none: the form as it opened
        const char* gzbh;
        QStringList components;
        bool previousOn, nextOn;
    };
    const Step steps[] = {
        {"opened", nullptr, "GZ2", {u"B"_s}, true, true},
        {"next_to_the_last", next, "GZ1", {u"A"_s, u"B"_s}, true, false},
        {"back", previous, "GZ2", {u"B"_s}, true, true},
        {"back_to_the_first", previous, "GZ3", {u"A"_s}, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.button) QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(f.code(), QString::fromLatin1(s.gzbh));
        EXPECT_EQ(list.currentCode(), QString::fromLatin1(s.gzbh)) << "the list stands on it too";
        QStringList components;
        for (int r = 0; r < f.lines()->rowCount(); ++r) components << lineText(f, r, "spbh");
        EXPECT_EQ(components, s.components);
        EXPECT_EQ(previous->isEnabled(), s.previousOn);
        EXPECT_EQ(next->isEnabled(), s.nextOn);
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
    QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton59"_s), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

// The goods frame shows the goods of the line the grid stands on.
TEST_F(StructureEntry, TheGoodsFrameFollowsTheCurrentLine) {
    ld::test::ScriptedResponder responder;
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    typeCode(f, "Edit5", u"A"_s);
    typeCode(f, "Edit5", u"B"_s);
    ld::grid::DataGrid* g = f.lineSet().grid();
    QLineEdit* shown = f.goodsInfo()->codeBox();
    EXPECT_EQ(shown->text(), u"B"_s) << "the line just added";
    for (const auto& [row, spbh] : {std::pair{0, "A"}, std::pair{1, "B"}, std::pair{0, "A"}}) {
        g->setCurrentIndex(g->model()->index(row, g->columnOf(u"spmc"_s)));
        EXPECT_EQ(shown->text(), QString::fromLatin1(spbh)) << "row " << row;
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
}

// The goods picker behind 商品信息 appends a component, the one behind the
// code cell's button puts its goods on the current line, and the one behind
// ▼ by 商品编号 chooses the product; each fills what a typed code fills.
TEST_F(StructureEntry, ThePickersFillComponentsAndTheProduct) {
    ld::test::ScriptedResponder responder;
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    struct Route {
        const char* name;
        void (Tsp_spgzadd_frm::*click)();
        const char* pick;
        QStringList components;
    };
    const Route routes[] = {
        {"goods_button_appends", &Tsp_spgzadd_frm::SpeedButton8Click, "A", {u"A"_s}},
        {"goods_button_appends_again", &Tsp_spgzadd_frm::SpeedButton8Click, "B", {u"A"_s, u"B"_s}},
        {"code_cell_button_replaces", &Tsp_spgzadd_frm::DBGridEh1Columns0EditButtonClick, "P", {u"P"_s, u"B"_s}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        ld::grid::DataGrid* g = f.lineSet().grid();
        if (!f.lines()->isEmpty()) g->setCurrentIndex(g->model()->index(0, g->columnOf(u"spbh"_s)));
        bool opened = false;
        pickInNextPicker(QString::fromLatin1(r.pick), &opened);
        (f.*r.click)();
        EXPECT_TRUE(opened);
        QStringList components;
        for (int row = 0; row < f.lines()->rowCount(); ++row) {
            components << lineText(f, row, "spbh");
            EXPECT_DOUBLE_EQ(f.lines()->value(row, u"sl"_s).toDouble(), 0) << row;
        }
        EXPECT_EQ(components, r.components);
    }
    EXPECT_EQ(lineText(f, 0, "spmc"), u"套件"_s);
    EXPECT_EQ(lineText(f, 0, "spdwmc"), u"箱"_s);

    bool opened = false;
    pickInNextPicker(u"P"_s, &opened);
    f.SpeedButton21Click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit21"_s)->text(), u"P"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit22"_s)->text(), u"套件"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit23"_s)->text(), u"大号"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit26"_s)->text(), u"1"_s);
    EXPECT_EQ(findRequired<QComboBox>(&f, u"ComboBox70"_s)->currentText(), u"箱"_s);
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
}

// A save that fails while a component is written names that component and
// leaves nothing behind; the form keeps everything, so the next save stores it.
TEST_F(StructureEntry, ASaveFailingOnAComponentNamesIt) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('gzbh', 'K,3', 1)"_s);
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    findRequired<QLineEdit>(&f, u"Edit21"_s)->setText(u"P"_s);
    f.Edit21Exit();
    typeCode(f, "Edit5", u"A"_s);
    typeCode(f, "Edit5", u"B"_s);
    for (int row = 0; row < 2; ++row) {
        f.lines()->moveTo(row);
        f.lines()->edit();
        f.lines()->set(u"sl"_s, row + 1.0);
        ASSERT_TRUE(f.lines()->post());
    }
    QStringList texts;
    for (int n = 1; n < 100 && !f.saved(); ++n) {
        ld::test::ScriptedResponder responder;
        responder.answer(false);  // no further structure
        conn().failStatement(n);
        f.SpeedButton2Click();
        conn().failStatement(0);
        if (f.saved()) break;
        ASSERT_EQ(responder.messages().size(), 1u) << "statement " << n;
        texts << responder.lastText();
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzb"_s).toInt(), 0) << "statement " << n;
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb"_s).toInt(), 0) << "statement " << n;
    }
    ASSERT_TRUE(f.saved());
    EXPECT_TRUE(texts.contains(u"保存商品编号A时出现错误!"_s)) << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"保存商品编号B时出现错误!"_s)) << texts.join(u" | "_s).toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb WHERE gzbh = 'K001'"_s).toInt(), 2);
}

// Every row of the structure tables, to show that nothing was written.
QStringList storedStructures(ld::db::Connection& c) {
    QStringList out;
    auto h = c.exec(u"SELECT gzbh, spbh, spdwmc, sl, bz FROM sp_spgzb ORDER BY gzbh"_s);
    while (h.next())
        out << u"H "_s + h.text(u"gzbh"_s) + u'|' + h.text(u"spbh"_s) + u'|' + h.text(u"spdwmc"_s) + u'|' +
                   QString::number(h.number(u"sl"_s)) + u'|' + h.text(u"bz"_s);
    auto l = c.exec(u"SELECT gzbh, spbh, spdwmc, sl, bz FROM sp_spgzjlb ORDER BY id"_s);
    while (l.next())
        out << u"L "_s + l.text(u"gzbh"_s) + u'|' + l.text(u"spbh"_s) + u'|' + l.text(u"spdwmc"_s) + u'|' +
                   QString::number(l.number(u"sl"_s)) + u'|' + l.text(u"bz"_s);
    return out;
}

// A structure as the operator types it: the product, its yield and unit,
// and three components by code.
void typeStructure(Tsp_spgzadd_frm& f) {
    findRequired<QLineEdit>(&f, u"Edit21"_s)->setText(u"P"_s);
    f.Edit21Exit();
    findRequired<QLineEdit>(&f, u"Edit26"_s)->setText(u"2"_s);
    for (const QString& code : {u"A"_s, u"B"_s, u"A"_s}) {
        findRequired<QLineEdit>(&f, u"Edit5"_s)->setText(code);
        f.SpeedButton7Click();
    }
    findRequired<QLineEdit>(&f, u"Edit5"_s)->clear();
}

// Esc in a header box or in the line bar, 退出 (Alt+Q) and the close box all
// ask while the header or the components changed since the last save, in a
// new structure and in a stored one: 否 keeps the form with all it holds, 是
// closes it; nothing is written either way.
TEST_F(StructureEntry, EveryWayOutAsksWhileTheStructureIsUnsaved) {
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2)"_s);
    const QStringList stored = storedStructures(conn());
    const QString question = u"数据没有保存,真的要退出吗?"_s;
    struct Way {
        const char* name;
        std::function<void(Tsp_spgzadd_frm&)> leave;
    };
    const Way ways[] = {
        {"esc_in_product", [](Tsp_spgzadd_frm& f) { QTest::keyClick(findRequired<QLineEdit>(&f, u"Edit21"_s), Qt::Key_Escape); }},
        {"esc_in_code_box", [](Tsp_spgzadd_frm& f) { QTest::keyClick(findRequired<QLineEdit>(&f, u"Edit5"_s), Qt::Key_Escape); }},
        {"exit_button", [](Tsp_spgzadd_frm& f) { QTest::mouseClick(findRequired<QToolButton>(&f, u"SpeedButton4"_s), Qt::LeftButton); }},
        {"close_box", [](Tsp_spgzadd_frm& f) { f.close(); }},
    };
    struct Change {
        const char* name;
        const char* mode;
        std::function<void(Tsp_spgzadd_frm&)> type;
        int lines;  // the components the form holds once typed
    };
    const Change changes[] = {
        {"add_three_components", "add", typeStructure, 3},
        {"update_remark", "update", [](Tsp_spgzadd_frm& f) { findRequired<QLineEdit>(&f, u"Edit27"_s)->setText(u"改过"_s); }, 1},
        {"update_component_deleted", "update", [](Tsp_spgzadd_frm& f) { f.lines()->moveTo(0); f.lines()->remove(); }, 0},
    };
    {
        Tsp_spgzadd_frm f(u"add"_s, {});
        EXPECT_EQ(findRequired<QToolButton>(&f, u"SpeedButton4"_s)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q))
            << "Alt+Q presses 退出";
    }
    for (const Change& c : changes) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(c.name) + " " + w.name);
            ld::test::ScriptedResponder responder;
            Tsp_spgzadd_frm f(QString::fromLatin1(c.mode), *c.mode == 'u' ? u"GZ1"_s : QString());
            f.show();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            c.type(f);
            const QString remark = findRequired<QLineEdit>(&f, u"Edit27"_s)->text();
            responder.clear();
            responder.answer(false);
            w.leave(f);
            EXPECT_EQ(responder.texts(), QStringList{question});
            EXPECT_TRUE(f.isVisible()) << "否 keeps the form open";
            EXPECT_EQ(f.lines()->rowCount(), c.lines) << "nothing lost";
            EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit21"_s)->text(), u"P"_s);
            EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit27"_s)->text(), remark);
            EXPECT_EQ(storedStructures(conn()), stored);
            responder.clear();
            responder.answer(true);
            w.leave(f);
            EXPECT_EQ(responder.texts(), QStringList{question});
            EXPECT_FALSE(f.isVisible()) << "是 closes it";
            EXPECT_EQ(storedStructures(conn()), stored) << "nothing written";
        }
    }
}

// Nothing typed since the form opened or since the last save: every way
// out closes at once; look mode never asks.
TEST_F(StructureEntry, AFormWithNothingNewClosesWithoutAsking) {
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2)"_s);
    const struct {
        const char* name;
        const char* mode;
        bool savedFirst;  // a structure saved, then 还要添加数据吗? answered 是
    } cases[] = {{"add_untouched", "add", false}, {"update_untouched", "update", false},
                 {"look", "look", false}, {"add_after_a_save", "add", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(QString::fromLatin1(c.mode), *c.mode == 'a' ? QString() : u"GZ1"_s);
        f.show();
        if (c.savedFirst) {
            typeStructure(f);
            for (int row = 0; row < f.lines()->rowCount(); ++row) {
                f.lines()->moveTo(row);
                f.lines()->edit();
                f.lines()->set(u"sl"_s, 1.0);
                ASSERT_TRUE(f.lines()->post());
            }
            responder.answer(true);  // another structure of P
            responder.answer(true);  // 还要添加数据吗?
            f.SpeedButton2Click();
            ASSERT_TRUE(f.saved()) << responder.texts().join(u'|').toStdString();
            ASSERT_TRUE(f.isVisible());
            EXPECT_TRUE(f.lines()->isEmpty());
        }
        responder.clear();
        QTest::keyClick(findRequired<QLineEdit>(&f, u"Edit27"_s), Qt::Key_Escape);
        EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
        EXPECT_FALSE(f.isVisible());
    }
}

// The focus is where typing starts: in 构造编号 while codes are typed, else
// in 商品编号; the same again after 还要添加数据吗? → 是.
TEST_F(StructureEntry, TheFocusStartsInTheFirstBoxThatTakesTyping) {
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
    conn().execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2)"_s);
    const struct {
        const char* name;
        const char* mode;
        bool typedCodes;
        const char* focus;
    } cases[] = {{"add_typed_codes", "add", true, "Edit20"},
                 {"add_automatic_codes", "add", false, "Edit21"},
                 {"update", "update", true, "Edit21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'gzbh'"_s);
        if (c.typedCodes) conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('gzbh', ',5', 0)"_s);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(QString::fromLatin1(c.mode), *c.mode == 'u' ? u"GZ1"_s : QString());
        f.show();
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.focus));
        if (*c.mode != 'a') continue;
        if (c.typedCodes) findRequired<QLineEdit>(&f, u"Edit20"_s)->setText(u"T1"_s);
        typeStructure(f);
        findRequired<QLineEdit>(&f, u"Edit5"_s)->setFocus();
        responder.answer(true);  // the zero quantities
        responder.answer(true);  // another structure of P
        responder.answer(true);  // 还要添加数据吗?
        f.SpeedButton2Click();
        ASSERT_TRUE(f.saved()) << responder.texts().join(u'|').toStdString();
        EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
        EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.focus)) << "after 是";
    }
}

// A refused save puts the focus in the box its message names; the product
// among its components is refused only after the zero quantities were asked
// about, and 否 there ends the save without that refusal.
TEST_F(StructureEntry, ARefusedSaveFocusesTheBoxItNames) {
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('gzbh', ',5', 0)"_s);
    const struct {
        const char* name;
        const char* box;  // emptied or given `text`
        const char* text;
        const char* message;
        const char* focus;
    } cases[] = {
        {"no_code", "Edit20", "", "构造编号不能为空!", "Edit20"},
        {"no_product", "Edit21", "", "商品编号不能为空!", "Edit21"},
        {"unknown_product", "Edit21", "X9", "商品信息中没有这个商品编号!", "Edit21"},
        {"stopped_product", "Edit21", "S", "这个商品编号已经被停用,不能再用!", "Edit21"},
        {"no_quantity", "Edit26", "", "数量不能为空!", "Edit26"},
        {"quantity_not_a_number", "Edit26", "两", "您输入的不是小数类型的数量!", "Edit26"},
        {"quantity_zero", "Edit26", "0", "数量要大于零!", "Edit26"},
        {"no_unit", "ComboBox70", "", "单位不能为空!", "ComboBox70"},
        {"unit_not_listed", "ComboBox70", "吨", "没有这个单位,请从下拉框中选择!", "ComboBox70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(u"add"_s, {});
        f.show();
        findRequired<QLineEdit>(&f, u"Edit20"_s)->setText(u"T1"_s);
        typeStructure(f);
        const QString text = QString::fromUtf8(c.text);
        if (auto* unit = qobject_cast<QComboBox*>(findRequired<QWidget>(&f, QString::fromLatin1(c.box))))
            unit->setEditText(text);
        else
            findRequired<QLineEdit>(&f, QString::fromLatin1(c.box))->setText(text);
        findRequired<QLineEdit>(&f, u"Edit5"_s)->setFocus();
        f.SpeedButton2Click();
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(c.message)});
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_TRUE(storedStructures(conn()).isEmpty());
    }

    const struct {
        const char* name;
        bool zeroAnswer;
        QStringList texts;
    } order[] = {
        {"zero_question_yes", true,
         {u"存在着一些商品的数量等于零,是否真的要保存?"_s, u"商品编号P不应出现在商品构造明细里面!"_s}},
        {"zero_question_no", false, {u"存在着一些商品的数量等于零,是否真的要保存?"_s}},
    };
    for (const auto& o : order) {
        SCOPED_TRACE(o.name);
        ld::test::ScriptedResponder responder;
        Tsp_spgzadd_frm f(u"add"_s, {});
        f.show();
        findRequired<QLineEdit>(&f, u"Edit20"_s)->setText(u"T1"_s);
        typeStructure(f);
        f.lines()->moveTo(1);
        f.lines()->edit();
        f.lines()->set(u"spbh"_s, u"P"_s);
        ASSERT_TRUE(f.lines()->post()) << responder.texts().join(u'|').toStdString();
        responder.clear();
        responder.answer(o.zeroAnswer);
        f.SpeedButton2Click();
        EXPECT_EQ(responder.texts(), o.texts);
        EXPECT_TRUE(storedStructures(conn()).isEmpty());
    }
}

// Typing takes the whole screen, looking the screen less 100 × 50; the
// captions of the required boxes are red, the others blue, the boxes that
// only show the product aqua; a stored structure's code box is off, not
// read-only, and automatic codes leave it read-only, aqua, under a blue caption.
TEST_F(StructureEntry, TheFormsPlaceColoursAndCodeBoxFollowTheMode) {
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
    const auto colour = [](QWidget* f, const char* label) {
        return findRequired<QLabel>(f, QString::fromLatin1(label))->styleSheet();
    };
    for (const char* mode : {"add", "update", "look"}) {
        SCOPED_TRACE(mode);
        ld::test::ScriptedResponder responder;
        const QString m = QString::fromLatin1(mode);
        Tsp_spgzadd_frm f(m, m == u"add"_s ? QString() : u"GZ1"_s);
        f.show();
        if (m == u"look"_s) {
            const QRect screen = f.screen()->geometry();
            EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
            // The test screen is narrower than the form's least width, which then holds.
            EXPECT_EQ(f.size(), QSize(std::max(screen.width() - 100, f.minimumSizeHint().width()), screen.height() - 50));
        } else {
            EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        }
        for (const char* red : {"Label21", "Label26", "Label70"}) EXPECT_EQ(colour(&f, red), u"color: red"_s) << red;
        for (const char* blue : {"Label22", "Label23", "Label24", "Label25", "Label27"})
            EXPECT_EQ(colour(&f, blue), u"color: blue"_s) << blue;
        for (const char* shown : {"Edit22", "Edit23", "Edit24", "Edit25"}) {
            auto* e = findRequired<QLineEdit>(&f, QString::fromLatin1(shown));
            EXPECT_TRUE(e->isReadOnly()) << shown;
            EXPECT_TRUE(e->styleSheet().contains(u"aqua"_s)) << shown;
        }
        auto* code = findRequired<QLineEdit>(&f, u"Edit20"_s);
        if (m == u"update"_s) {
            EXPECT_FALSE(code->isEnabled());
            EXPECT_FALSE(code->isReadOnly());
            EXPECT_FALSE(findRequired<QLabel>(&f, u"Label20"_s)->isEnabled());
        } else if (m == u"add"_s) {  // no numbering row: automatic codes
            EXPECT_TRUE(code->isEnabled());
            EXPECT_TRUE(code->isReadOnly());
            EXPECT_TRUE(code->styleSheet().contains(u"aqua"_s));
            EXPECT_EQ(colour(&f, "Label20"), u"color: blue"_s);
        }
    }
    conn().execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('gzbh', ',5', 0)"_s);
    ld::test::ScriptedResponder responder;
    Tsp_spgzadd_frm typed(u"add"_s, {});
    typed.show();
    EXPECT_FALSE(findRequired<QLineEdit>(&typed, u"Edit20"_s)->isReadOnly());
    EXPECT_EQ(colour(&typed, "Label20"), u"color: red"_s) << "a typed code is required";
}

// A product code typed in other letter case is found as the line bar finds
// a component's code: the box shows the stored code and the product's names,
// and the save stores that code.
TEST_F(StructureEntry, ACodeInOtherLetterCaseFindsTheProductAndTheComponent) {
    ld::test::ScriptedResponder responder;
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    findRequired<QLineEdit>(&f, u"Edit21"_s)->setText(u"p"_s);
    f.Edit21Exit();
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit21"_s)->text(), u"P"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit22"_s)->text(), u"套件"_s);
    EXPECT_EQ(findRequired<QComboBox>(&f, u"ComboBox70"_s)->currentText(), u"箱"_s);
    typeCode(f, "Edit5", u"a"_s);
    ASSERT_EQ(f.lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(lineText(f, 0, "spbh"), u"A"_s);
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();

    // Typed and saved without leaving the box: the save finds it too.
    findRequired<QLineEdit>(&f, u"Edit21"_s)->setText(u"p"_s);
    responder.answer(true);  // the zero quantity
    responder.answer(false);  // 还要添加数据吗?
    f.SpeedButton2Click();
    ASSERT_TRUE(f.saved()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT spbh FROM sp_spgzb"_s).toString(), u"P"_s);
}

// 选中 in the goods picker behind the code cell's button takes the row the
// picker stands on when it opens, with no row clicked first.
TEST_F(StructureEntry, TheCodeCellsPickerTakesItsCurrentRowUnclicked) {
    ld::test::ScriptedResponder responder;
    Tsp_spgzadd_frm f(u"add"_s, {});
    f.show();
    typeCode(f, "Edit5", u"A"_s);
    typeCode(f, "Edit5", u"B"_s);
    ld::grid::DataGrid* g = f.lineSet().grid();
    g->setCurrentIndex(g->model()->index(1, g->columnOf(u"spbh"_s)));
    QString offered;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        opened = true;
        for (auto* pg : w->findChildren<ld::grid::DataGrid*>())
            if (pg->objectName() == u"DBGridEh1"_s && pg->dataSet() && pg->currentIndex().isValid())
                offered = pg->dataSet()->text(pg->currentIndex().row(), pg->dataSet()->fieldIndex(u"spbh"_s));
        findRequired<QAbstractButton>(w, u"SpeedButton55"_s)->click();
        if (w->isVisible()) w->close();
    });
    f.DBGridEh1Columns0EditButtonClick();
    ASSERT_TRUE(opened);
    ASSERT_FALSE(offered.isEmpty()) << "the picker stands on a row";
    ASSERT_EQ(f.lines()->rowCount(), 2);
    EXPECT_EQ(lineText(f, 0, "spbh"), u"A"_s);
    EXPECT_EQ(lineText(f, 1, "spbh"), offered) << responder.texts().join(u'|').toStdString();
}

}  // namespace
