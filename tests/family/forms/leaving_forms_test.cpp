// What the operator typed in a cell whose editor is still open belongs to
// the form: every way out of every registered kind's entry form and of the
// goods-structure form writes it into its line before deciding whether to
// ask. And a form destroyed while any of its boxes holds the focus goes
// quietly, whatever that box's leaving handler would do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/actions_all.h"
#include "family/documentforms.h"
#include "family/kindforms.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/keys.h"
#include "shell/shell_actions.h"
#include "shell/sp_main.h"
#include "stock/sp_spgzadd.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentEntryForm;
using ld::family::DocumentListForm;
using ld::family::KindForms;

namespace {

const QString kLeave = u"数据没有保存,真的要退出吗?"_s;
const QString kExitProgram = u"真的要退出本系统吗?"_s;

// A shown entry form, the grid and the line whose cell is typed into, and
// the stored rows the form's saving would write.
struct OpenForm {
    std::unique_ptr<DocumentListForm> list;  // goes after the form it opened
    std::unique_ptr<QDialog> form;
    ld::grid::DataGrid* grid = nullptr;
    QString field;
    std::function<QStringList()> stored;
    // Once shown: the line typed into.
    std::function<void()> addLine = [] {};
};

// The rows of `tables`, each row its values joined, table by table.
QStringList rowsOf(ld::db::Connection& c, const QStringList& tables) {
    QStringList out;
    for (const QString& t : tables) {
        auto q = c.exec(u"SELECT * FROM "_s + t + u" ORDER BY 1"_s);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i) values << q.value(i).toString();
            out << t + u": "_s + values.join(u'|');
        }
    }
    return out;
}

class LeavingForms : public ld::test::BusinessDbTest {
public:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spty) VALUES ('A', '螺丝', '个', 10, 12, 'N'), "
                  "('P', '套件', '箱', 20, 30, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) VALUES "
                  "('01', 'A', 10, 10, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'P', '箱', 1)"_s);
        c.execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl) VALUES ('GZ1', 'A', '个', 2)"_s);
    }

protected:
    // The first typed-in number column of the kind's first line set.
    static QString typedNumber(const ld::family::LineSet& set) {
        if (set.rules.editable.contains(set.rules.quantityColumn)) return set.rules.quantityColumn;
        for (const QString& f : set.rules.editable)
            if (set.rules.isNumber(f)) return f;
        return {};
    }

    // Every form the operator types lines into: each registered kind's add
    // form with a line started, and the structure form on a stored structure.
    std::vector<std::pair<std::string, std::function<OpenForm()>>> subjects() {
        std::vector<std::pair<std::string, std::function<OpenForm()>>> out;
        for (const KindForms* k : ld::family::registeredKinds()) {
            const QString field = typedNumber(k->kind.lineSets().front());
            if (field.isEmpty()) continue;
            out.emplace_back(k->kind.list.listForm.toStdString(), [this, k, field] {
                OpenForm o;
                o.list.reset(k->list ? k->list() : new DocumentListForm(*k));
                DocumentEntryForm* f = o.list->createEntry(u"add"_s);
                o.form.reset(f);
                if (!f) return o;
                o.addLine = [f, k] {
                    // A line as the operator adds it: the goods code beside 增行, or
                    // a line of documents given whole.
                    for (size_t role = 0; role < k->kind.warehouses().size(); ++role)
                        if (auto* box = f->findChild<QComboBox*>(DocumentEntryForm::warehouseBoxName(role)))
                            box->setEditText(u"总仓"_s);
                    ld::family::LineSetEditor& lines = f->lineSet(0);
                    if (lines.source().ofGoods()) {
                        lines.codeBox()->setText(u"A"_s);
                        lines.addTypedLine();
                    } else {
                        QVariantList row;
                        for (const QString& c : k->kind.lineSets().front().columns)
                            row << (c == u"rq"_s                   ? QVariant(QDateTime(QDate(2026, 3, 1), QTime()))
                                    : lines.rules().isNumber(c) ? QVariant(1.0)
                                                                 : QVariant(u"X1"_s));
                        lines.appendRow(row);
                    }
                };
                o.grid = f->lineGrid(0);
                o.field = field;
                QStringList tables{k->kind.tables.headerTable};
                for (const ld::family::LineSet& s : k->kind.lineSets()) tables << s.table;
                o.stored = [this, tables] { return rowsOf(conn(), tables); };
                return o;
            });
        }
        out.emplace_back("sp_spgzadd_frm", [this] {
            OpenForm o;
            auto* f = new Tsp_spgzadd_frm(u"update"_s, u"GZ1"_s);
            o.form.reset(f);
            o.grid = ld::test::findRequired<ld::grid::DataGrid>(f, u"DBGridEh1"_s);
            o.field = u"sl"_s;
            o.stored = [this] { return rowsOf(conn(), {u"sp_spgzb"_s, u"sp_spgzjlb"_s}); };
            return o;
        });
        return out;
    }

    // Opens the editor of the typed number's cell on the first line and
    // overtypes it with `text`; the editor, which has the focus.
    static QWidget* overtype(const OpenForm& o, const QString& text) {
        const QModelIndex cell = o.grid->dataModel()->index(0, o.grid->dataModel()->columnOf(o.field));
        if (!cell.isValid())
            ADD_FAILURE() << "no cell of " << o.field.toStdString() << " " << o.grid->dataModel()->columnOf(o.field) << " rows " << o.grid->dataModel()->rowCount() << " " << o.grid->dataSet()->rowCount() << " cols " << o.grid->dataModel()->columnCount();
        o.grid->setFocus();
        o.grid->setCurrentIndex(cell);
        o.grid->edit(cell);
        QWidget* editor = QApplication::focusWidget();
        if (!editor || !o.grid->viewport()->isAncestorOf(editor)) return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    }
    static double lineValue(const OpenForm& o) {
        const ld::dataset::DataSet* d = o.grid->dataSet();
        return d->value(0, o.field).toDouble();
    }
};

// Esc in the open cell, 退出 clicked, Alt+Q, the close box, the main
// window's close and the program's end (every window closed) each write the
// cell into its line and ask: 否 keeps the form with the typed number in the
// line, 是 closes it; the stored rows stay as they were either way.
TEST_F(LeavingForms, EveryWayOutKeepsTheOpenCellsTextAndAsks) {
    Tsp_main_frm main;  // not shown: its close asks whether to end the program
    struct Way {
        const char* name;
        std::function<void(QDialog&, QWidget* editor)> leave;
        QStringList askedOnYes;  // with 否 to ending the program
    };
    const auto waitForQuestion = [](ld::test::ScriptedResponder& r) {
        for (int i = 0; i < 100 && r.texts().isEmpty(); ++i) QTest::qWait(10);
    };
    ld::test::ScriptedResponder responder;
    const Way ways[] = {
        {"esc_in_the_cell", [](QDialog&, QWidget* editor) { QTest::keyClick(editor, Qt::Key_Escape); }, {kLeave}},
        {"exit_button",
         [](QDialog& f, QWidget*) {
             for (QToolButton* b : f.findChildren<QToolButton*>())
                 if (b->isVisible() && b->text().startsWith(u"退出"_s)) return QTest::mouseClick(b, Qt::LeftButton);
             ADD_FAILURE() << "no 退出";
         },
         {kLeave}},
        {"alt_q",
         [&](QDialog&, QWidget* editor) {
             QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);
             waitForQuestion(responder);
         },
         {kLeave}},
        {"close_box", [](QDialog& f, QWidget*) { f.close(); }, {kLeave}},
        {"main_window_close", [&](QDialog&, QWidget*) { main.close(); }, {kLeave, kExitProgram}},
        {"program_end", [](QDialog&, QWidget*) { QApplication::closeAllWindows(); }, {kLeave}},
    };
    int forms = 0;
    QStringList skipped;
    for (const auto& [name, open] : subjects()) {
        for (const Way& w : ways) {
            SCOPED_TRACE(name + " " + w.name);
            responder.clear();
            OpenForm o = open();
            ASSERT_TRUE(o.form) << responder.texts().join(u" | "_s).toStdString();
            o.form->setWindowModality(Qt::ApplicationModal);  // as its opener runs it
            o.form->show();
            o.form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(o.form.get()));
            o.addLine();
            // A kind starting from a scope takes no typing before one is chosen.
            if (o.grid->isReadOnly()) {
                skipped << QString::fromStdString(name);
                continue;
            }
            ASSERT_EQ(o.grid->dataSet()->rowCount(), 1) << responder.texts().join(u" | "_s).toStdString();
            const QStringList stored = o.stored();
            responder.clear();

            QWidget* editor = overtype(o, u"7"_s);
            ASSERT_TRUE(editor) << "the cell's editor is open";
            ASSERT_NE(lineValue(o), 7) << "the line does not hold the number yet";
            responder.answer(false);
            w.leave(*o.form, editor);
            EXPECT_EQ(responder.texts(), QStringList{kLeave}) << "否";
            EXPECT_TRUE(o.form->isVisible()) << "否 keeps the form";
            EXPECT_EQ(lineValue(o), 7) << "the typed number is in its line";
            EXPECT_EQ(o.stored(), stored);

            responder.clear();
            editor = overtype(o, u"8"_s);
            ASSERT_TRUE(editor);
            responder.answer(true);
            if (w.askedOnYes.size() > 1) responder.answer(false);  // the program goes on
            w.leave(*o.form, editor);
            EXPECT_EQ(responder.texts(), w.askedOnYes) << "是";
            EXPECT_FALSE(o.form->isVisible()) << "是 closes the form";
            EXPECT_EQ(o.stored(), stored) << "nothing written";
            ++forms;
        }
    }
    QStringList scoped;
    for (const KindForms* k : ld::family::registeredKinds())
        if (k->kind.forms.startsFromScope)
            for (size_t i = 0; i < std::size(ways); ++i) scoped << k->kind.list.listForm;
    EXPECT_EQ(skipped, scoped) << "only the forms waiting for a scope take no typing";
    EXPECT_EQ(forms, int(subjects().size() * std::size(ways)) - int(skipped.size()));
    EXPECT_GE(forms, int(std::size(ways)) * 25) << "every kind's form and the structure form";
}

// The issue's own walk: a component's quantity overtyped in 修改商品构造表, the
// close box with the editor open, 否, then 保存 stores the new quantity.
TEST_F(LeavingForms, AQuantityStillBeingTypedIsSavedAfterTheCloseBoxAndNo) {
    ld::test::ScriptedResponder responder;
    OpenForm o;
    for (auto& [name, open] : subjects())
        if (name == "sp_spgzadd_frm") o = open();
    ASSERT_TRUE(o.form);
    o.form->show();
    o.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.form.get()));
    ASSERT_TRUE(overtype(o, u"7"_s));
    responder.answer(false);
    o.form->close();
    ASSERT_EQ(responder.texts(), QStringList{kLeave});
    responder.clear();
    responder.answer(true);  // any question of the save
    QTest::mouseClick(ld::test::findRequired<QToolButton>(o.form.get(), u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sl FROM sp_spgzjlb WHERE gzbh = 'GZ1' AND spbh = 'A'"_s).toDouble(), 7)
        << responder.texts().join(u" | "_s).toStdString();
}

// Every way out of an entry form opened from its list inside the main
// window gives the keyboard back to that list, even when the window system
// activated another window as the form went: the main window is active, the
// list's window is the area's active one and its grid has the keys (so the
// list's shortcuts, Alt+N among them, act at once). An opener gone meanwhile
// leaves the keys with the main window.
TEST_F(LeavingForms, TheOpenerTakesTheKeysBackAfterEveryWayOut) {
    ld::test::ScriptedResponder responder;
    QWidget elsewhere;  // the window the window system picks instead
    elsewhere.resize(100, 100);
    elsewhere.show();
    Tsp_main_frm main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const KindForms* kind = ld::family::registeredKinds().front();
    // The goods list open beside it takes the keys into its search box
    // whenever it is activated.
    ASSERT_TRUE(main.runAction(u"jcxx_spxx"_s));
    ASSERT_TRUE(main.runAction(kind->kind.list.action));
    QCoreApplication::processEvents();
    ASSERT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u" | "_s).toStdString();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* list = qobject_cast<DocumentListForm*>(sub->widget());
    ASSERT_TRUE(list);
    QWidget* rows = list->findChild<ld::grid::DataGrid*>(u"DBGridEh1"_s);
    ASSERT_TRUE(rows);
    // Runs `leave` on the entry form as soon as it shows; the window system
    // then activates `elsewhere`.
    int opened = 0;
    QTimer watch;
    watch.setInterval(10);
    std::function<void(QDialog*)> leaving;
    QObject::connect(&watch, &QTimer::timeout, &elsewhere, [&] {
        // The form once it has the keyboard, as the operator finds it.
        auto* f = qobject_cast<DocumentEntryForm*>(QApplication::activeModalWidget());
        if (!f || QApplication::activeWindow() != f) return;
        watch.stop();
        ++opened;
        QObject::connect(f, &QDialog::finished, &elsewhere, [&] { elsewhere.activateWindow(); });
        responder.answer(true);
        leaving(f);
    });
    const auto whenShown = [&](std::function<void(QDialog*)> leave) {
        leaving = std::move(leave);
        watch.start();
    };
    const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
        {"exit_button",
         [](QDialog* f) {
             for (QToolButton* b : f->findChildren<QToolButton*>())
                 if (b->isVisible() && b->text().startsWith(u"退出"_s)) return QTest::mouseClick(b, Qt::LeftButton);
             ADD_FAILURE() << "no 退出";
             f->reject();
         }},
        {"alt_q", [](QDialog* f) { QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Q, Qt::AltModifier); }},
        {"close_box", [](QDialog* f) { f->close(); }},
        {"esc", [](QDialog* f) { QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Escape); }},
    };
    // The keys in the list's rows, or left in the main window's tree by the
    // double click that opened the list: either way they come back to the rows.
    QWidget* tree = nullptr;
    for (QWidget* w : main.findChildren<QWidget*>(u"TreeView1"_s))
        if (!main.mdiArea()->isAncestorOf(w)) tree = w;
    ASSERT_TRUE(tree);
    for (QWidget* keysBefore : {rows, tree})
        for (const auto& [name, leave] : ways) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(keysBefore->objectName().toStdString());
            opened = 0;
            rows->setFocus();
            keysBefore->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), keysBefore);
            whenShown(leave);
            QTest::mouseClick(ld::test::findRequired<QToolButton>(list, u"SpeedButton2"_s), Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(opened, 1);
            EXPECT_EQ(QApplication::activeWindow(), &main);
            EXPECT_EQ(main.mdiArea()->activeSubWindow(), sub);
            EXPECT_EQ(QApplication::focusWidget(), rows);
        }

    // The list's other dialogs (查询, 设置) give the keys back the same way.
    for (const QString& button : {u"SpeedButton5"_s, u"SpeedButton12"_s}) {
        SCOPED_TRACE(button.toStdString());
        rows->setFocus();
        tree->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), tree);
        QDialog* shown = nullptr;
        QTimer::singleShot(0, &elsewhere, [&] {
            shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown) return;
            QObject::connect(shown, &QDialog::finished, &elsewhere, [&] { elsewhere.activateWindow(); });
            shown->reject();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(list, button), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(shown);
        EXPECT_EQ(QApplication::activeWindow(), &main);
        EXPECT_EQ(main.mdiArea()->activeSubWindow(), sub);
        EXPECT_EQ(QApplication::focusWidget(), rows);
    }

    // A form whose opener went while it was open leaves the keys with the main window.
    auto* opener = new QWidget(&main);
    opener->show();
    opener->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), opener);
    QDialog gone(&main);
    QTimer::singleShot(0, [&] {
        delete opener;
        QObject::connect(&gone, &QDialog::finished, &elsewhere, [&] { elsewhere.activateWindow(); });
        gone.reject();
    });
    ld::ui::execFromOpener(&gone);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    main.closeWithoutAsking();
}

// Destroying a shown form while any of its boxes holds the focus (the
// partner box `Edit3`, a warehouse, the line bar's code box, ...) runs no
// box's leaving handler on the parts already gone: nothing crashes and
// nothing is said.
TEST_F(LeavingForms, DestroyingAShownFormWithTheFocusInAnyBoxIsQuiet) {
    ld::test::ScriptedResponder responder;
    int boxes = 0;
    for (const auto& [name, open] : subjects()) {
        QStringList names;
        {
            OpenForm o = open();
            ASSERT_TRUE(o.form) << name;
            for (QWidget* w : o.form->findChildren<QWidget*>())
                if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly() && !w->objectName().isEmpty() &&
                                                            !w->objectName().startsWith(u"qt_"_s))
                    names << w->objectName();
        }
        names.removeDuplicates();
        for (const QString& box : names) {
            SCOPED_TRACE(name + " " + box.toStdString());
            OpenForm o = open();
            ASSERT_TRUE(o.form);
            o.form->show();
            o.form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(o.form.get()));
            o.addLine();
            QWidget* w = o.form->findChild<QLineEdit*>(box);
            if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
            // Something typed, so a leaving handler has work to do.
            static_cast<QLineEdit*>(w)->setText(u"ZZ"_s);
            w->setFocus();
            if (QApplication::focusWidget() != w) continue;
            responder.clear();
            o.form.reset();
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u" | "_s).toStdString();
            ++boxes;
        }
    }
    EXPECT_GE(boxes, 100) << "the boxes of every form";
}

}  // namespace
