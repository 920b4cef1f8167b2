#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <memory>

#include "kit/dataset/datasetmodel.h"
#include "kit/db/dberror.h"
#include "kit/grid/celledits.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/layout.h"
#include "support/responder.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::grid;
using ld::dataset::DataSet;
using ld::dataset::FieldType;

namespace {

struct LayoutCase {
    const char* name;
    std::vector<ColumnLayout> columns;
    const char* text;
};
class LayoutTextCases : public ::testing::TestWithParam<LayoutCase> {};
TEST_P(LayoutTextCases, WritesAndReadsBackIdentical) {
    const auto& c = GetParam();
    EXPECT_EQ(layoutText(c.columns), QString::fromUtf8(c.text));
    EXPECT_EQ(parseLayoutText(QString::fromUtf8(c.text)), c.columns);
    EXPECT_EQ(layoutText(parseLayoutText(layoutText(c.columns))), layoutText(c.columns));
}
INSTANTIATE_TEST_SUITE_P(Rows, LayoutTextCases,
                         ::testing::Values(LayoutCase{"empty", {}, ""},
                                           LayoutCase{"shown_and_hidden",
                                                      {{u"djbh"_s, 120, true}, {u"sl"_s, 8, false}},
                                                      ";djbh/001201;sl/000080"},
                                           LayoutCase{"widest",
                                                      {{u"bz"_s, 99999, true}, {u"备注"_s, 0, true}},
                                                      ";bz/999991;备注/000001"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LayoutText, MalformedEntriesAreSkippedAndWidthsCapped) {
    EXPECT_EQ(layoutText({{u"bz"_s, 123456, true}}), u";bz/999991"_s);
    const auto cols = parseLayoutText(u";a/001001;broken;b/12x451;c/000700;d/0001"_s);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0], (ColumnLayout{u"a"_s, 100, true}));
    EXPECT_EQ(cols[1], (ColumnLayout{u"c"_s, 70, false}));
}

void makeDocuments(DataSet& d, int rows) {
    d.addField(u"djbh"_s, FieldType::Text);
    d.addField(u"wldwmc"_s, FieldType::Text);
    d.addField(u"sl"_s, FieldType::Float);
    d.addField(u"je"_s, FieldType::Float);
    d.addField(u"sfsh"_s, FieldType::Text);
    d.addField(u"sfzf"_s, FieldType::Text);
    d.addField(u"ywyxm"_s, FieldType::Text);
    for (int i = 0; i < rows; ++i)
        d.appendRow({u"CJ%1"_s.arg(i, 4, 10, QChar(u'0')), u"客户%1"_s.arg(i % 3), i + 0.5, (i % 7) * 10.25,
                     i % 2 ? u"Y"_s : u"N"_s, i == 3 ? u"Y"_s : u"N"_s, u"甲"_s});
}

class GridOverDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        makeDocuments(data, 6);
        grid.resize(700, 300);
        grid.setDataSet(&data);
        grid.show();
    }
    DataSet data;
    DataGrid grid;
};

TEST_F(GridOverDataSet, ColumnsByFieldNameAndLayoutRoundTrip) {
    EXPECT_EQ(grid.fields(), data.fieldNames());
    grid.moveField(u"je"_s, 0);
    grid.setFieldWidth(u"djbh"_s, 130);
    grid.setFieldShown(u"sfzf"_s, false);
    grid.setFieldWidth(u"sfzf"_s, 44);  // width of a hidden column kept
    EXPECT_EQ(grid.fields().front(), u"je"_s);
    EXPECT_EQ(grid.fieldWidth(u"djbh"_s), 130);
    EXPECT_EQ(grid.fieldWidth(u"sfzf"_s), 44);
    EXPECT_FALSE(grid.isFieldShown(u"sfzf"_s));
    EXPECT_EQ(grid.visibleColumnCount(), 6);
    const auto layout = grid.columnLayout();

    // The same layout applied to a fresh grid gives the same columns.
    DataGrid other;
    other.setDataSet(&data);
    other.applyColumnLayout(layout, false);
    EXPECT_EQ(other.columnLayout(), layout);
    // Ignoring visibility keeps every column shown.
    DataGrid third;
    third.setDataSet(&data);
    third.applyColumnLayout(layout, true);
    EXPECT_TRUE(third.isFieldShown(u"sfzf"_s));
    EXPECT_EQ(third.fields(), other.fields());
}

TEST_F(GridOverDataSet, FootersCountAndSumFollowChanges) {
    ASSERT_TRUE(SetupGridFooters(&grid, u"记录数"_s, QString(), QString(), false));
    ASSERT_TRUE(SetupGridFooters(&grid, u"合计"_s, u"sl,je"_s, u"0.00"_s, false));
    EXPECT_EQ(grid.footerText(u"djbh"_s, 0), u"记录数"_s);
    EXPECT_EQ(grid.footerText(u"djbh"_s, 1), u"6"_s);
    EXPECT_EQ(grid.footerText(u"je"_s, 0), u"合计"_s);
    EXPECT_EQ(grid.footerText(u"sl"_s, 1), u"18.00"_s);
    data.appendRow({u"X"_s, u"x"_s, 2.0, 1.0});
    EXPECT_EQ(grid.footerText(u"djbh"_s, 1), u"7"_s);
    EXPECT_DOUBLE_EQ(grid.footerValue(u"sl"_s, 1), 20.0);
    // The count goes under the first shown column, which may have moved.
    grid.moveField(u"wldwmc"_s, 0);
    grid.clearFooters();
    ASSERT_TRUE(SetupGridFooters(&grid, u"记录数"_s, QString(), QString(), false));
    EXPECT_EQ(grid.footerText(u"wldwmc"_s, 1), u"7"_s);
    ASSERT_TRUE(SetupGridFooters(&grid, u"记录数"_s, QString(), QString(), true));
    EXPECT_EQ(grid.footerText(u"djbh"_s, 1), u"7"_s);  // column 0 with the flag
    EXPECT_FALSE(SetupGridFooters(&grid, u"合计"_s, u"sl,none"_s, u"0.00"_s, false));
    EXPECT_FALSE(SetupGridFooters(&grid, u"平均"_s, u"sl"_s, u"0.00"_s, false));
    EXPECT_TRUE(grid.findChild<QWidget*>(u"footer"_s)->isVisible());
}

TEST_F(GridOverDataSet, DetachingTheDataShowsNothingAndReattachingWorks) {
    ASSERT_TRUE(SetupGridFooters(&grid, u"合计"_s, u"sl"_s, u"0.00"_s, false));
    grid.setDataSet(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(grid.model(), nullptr);
    EXPECT_EQ(grid.columnOf(u"sl"_s), -1);
    grid.sortByField(u"sl"_s, false, false);
    grid.grab();  // paints the footer without data
    grid.setDataSet(&data);
    EXPECT_DOUBLE_EQ(grid.footerValue(u"sl"_s, 1), 18.0);
}

TEST_F(GridOverDataSet, TitleClickSortsLocallyAndKeepsLayout) {
    ASSERT_TRUE(SetupGridSorting(&grid, u"sfsh"_s, u"cli"_s, true));
    EXPECT_FALSE(grid.isSortable(u"sfsh"_s));
    EXPECT_TRUE(grid.isSortable(u"je"_s));
    grid.setFieldWidth(u"je"_s, 77);
    grid.moveField(u"je"_s, 1);
    QHeaderView* header = grid.horizontalHeader();
    const int x = header->sectionViewportPosition(grid.columnOf(u"je"_s)) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(grid.sortText(), u"je"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(grid.sortText(), u"je DESC"_s);
    EXPECT_DOUBLE_EQ(data.number(0, data.fieldIndex(u"je"_s)), 51.25);
    grid.sortByField(u"wldwmc"_s, false, true);
    EXPECT_EQ(grid.sortText(), u"je DESC, wldwmc"_s);
    EXPECT_EQ(grid.fieldWidth(u"je"_s), 77);
    EXPECT_EQ(grid.fields().at(1), u"je"_s);
    // A column left out of sorting ignores clicks.
    const int y = header->sectionViewportPosition(grid.columnOf(u"sfsh"_s)) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(y, 5));
    EXPECT_EQ(grid.sortText(), u"je DESC, wldwmc"_s);
    ASSERT_TRUE(SetupGridSorting(&grid, u"djbh"_s, u"cli"_s, false));
    EXPECT_TRUE(grid.isSortable(u"djbh"_s));
    EXPECT_FALSE(grid.isSortable(u"je"_s));
    EXPECT_FALSE(SetupGridSorting(&grid, QString(), u"xyz"_s, true));
}

TEST_F(GridOverDataSet, RowColoursTitlesCopyAndEditingPerCell) {
    grid.addRowColourRule({u"sfzf"_s, u"Y"_s, Qt::red});
    grid.addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
    EXPECT_EQ(grid.rowColour(3), QColor(Qt::red));  // void wins over audited
    EXPECT_EQ(grid.rowColour(1), QColor(Qt::blue));
    EXPECT_FALSE(grid.rowColour(0).isValid());

    grid.setColumnTitle(u"sl"_s, u"数量|合计"_s);
    EXPECT_EQ(grid.model()->headerData(grid.columnOf(u"sl"_s), Qt::Horizontal).toString(), u"数量\n合计"_s);

    grid.setFieldShown(u"wldwmc"_s, false);
    grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 0), grid.model()->index(1, 2)),
                                  QItemSelectionModel::Select);
    EXPECT_EQ(grid.selectedText(), u"CJ0000\t0.5\nCJ0001\t1.5"_s);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"CJ0000\t0.5\nCJ0001\t1.5"_s);

    // Read-only by default; editable only on the listed field's cells.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    grid.setReadOnly(false);
    grid.setEditableFields({u"sl"_s});
    grid.setCurrentIndex(grid.model()->index(2, grid.columnOf(u"djbh"_s)));
    EXPECT_FALSE(grid.canEditCurrentCell());
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    grid.setCurrentIndex(grid.model()->index(2, grid.columnOf(u"sl"_s)));
    EXPECT_TRUE(grid.canEditCurrentCell());
    EXPECT_NE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(data.current(), 2);
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(2, grid.columnOf(u"sl"_s)), 9.0));
    EXPECT_DOUBLE_EQ(data.number(2, grid.columnOf(u"sl"_s)), 9.0);
}

TEST_F(GridOverDataSet, FrozenColumnsAndSalesPerformance) {
    grid.setFrozenColumns(2);
    auto* frozen = grid.findChild<QTableView*>(u"frozenColumns"_s);
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    int shown = 0;
    for (int c = 0; c < frozen->model()->columnCount(); ++c) shown += frozen->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(frozen->isColumnHidden(grid.columnOf(u"djbh"_s)));

    EXPECT_TRUE(HideSalesPerformanceColumns(&grid, 1));
    EXPECT_TRUE(grid.isFieldShown(u"ywyxm"_s));
    EXPECT_TRUE(HideSalesPerformanceColumns(&grid, 0));
    EXPECT_FALSE(grid.isFieldShown(u"ywyxm"_s));
    EXPECT_EQ(grid.frozenColumns(), 2);
    grid.setFrozenColumns(0);
    EXPECT_FALSE(frozen->isVisible());
}

// An editable frozen column is edited where it shows: its editor opens on
// the frozen view (the grid's own cells lie beneath it), typing reaches the
// row, and a column's own delegate serves the frozen view too.
TEST_F(GridOverDataSet, FrozenCellsAreEditedWhereTheyShow) {
    grid.setReadOnly(false);
    grid.setEditableFields({u"djbh"_s, u"sl"_s});
    auto* own = new QStyledItemDelegate(&grid);
    grid.setItemDelegateForColumn(grid.columnOf(u"djbh"_s), own);
    grid.setFrozenColumns(2);
    QApplication::processEvents();
    auto* frozen = grid.findChild<QTableView*>(u"frozenColumns"_s);
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->itemDelegateForColumn(grid.columnOf(u"djbh"_s)), own);

    const QModelIndex cell = grid.model()->index(1, grid.columnOf(u"djbh"_s));
    grid.setCurrentIndex(cell);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = frozen->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the editor of a frozen cell opens on the frozen view";
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>(), nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, u"CJ9999"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(data.text(1, grid.columnOf(u"djbh"_s)), u"CJ9999"_s);

    // A cell right of the frozen ones still edits on the grid itself.
    grid.setCurrentIndex(grid.model()->index(1, grid.columnOf(u"sl"_s)));
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_NE(grid.viewport()->findChild<QLineEdit*>(), nullptr);
}

// Clicks, double clicks and presses on frozen cells are the grid's own: they
// reach the grid's signals with the cell's index and move its current row.
TEST_F(GridOverDataSet, ClicksOnFrozenColumnsAreTheGridsClicks) {
    grid.setFrozenColumns(2);
    QApplication::processEvents();
    auto* frozen = grid.findChild<QTableView*>(u"frozenColumns"_s);
    ASSERT_NE(frozen, nullptr);
    QList<QModelIndex> pressed, clicked, doubled;
    QObject::connect(&grid, &QAbstractItemView::pressed, [&](const QModelIndex& i) { pressed << i; });
    QObject::connect(&grid, &QAbstractItemView::clicked, [&](const QModelIndex& i) { clicked << i; });
    QObject::connect(&grid, &QAbstractItemView::doubleClicked, [&](const QModelIndex& i) { doubled << i; });
    const QModelIndex cell = grid.model()->index(3, grid.columnOf(u"djbh"_s));
    const QPoint at = frozen->visualRect(cell).center();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front(), cell);
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(data.current(), 3);
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled.front(), cell);
}

// A button of the grid's window pressed while a cell is still being typed in
// finds the typed value in the rows; a value the rows refuse stops the press.
TEST_F(GridOverDataSet, AButtonFirstWritesTheCellBeingTyped) {
    QWidget window;
    auto* g = new DataGrid(&window);
    g->setDataSet(&data);
    g->setReadOnly(false);
    g->setFrozenColumns(1);
    // A push button takes the focus from the editor when pressed, a tool button does not.
    auto* push = new QPushButton(u"保存"_s, &window);
    push->move(0, 320);
    auto* tool = new QToolButton(&window);
    tool->setText(u"确定"_s);
    tool->move(100, 320);
    g->resize(700, 300);
    window.resize(720, 360);
    window.show();
    QApplication::processEvents();
    QStringList refusals;
    QObject::connect(g->dataModel(), &ld::dataset::DataSetModel::postRefused, [&](const QString& m) { refusals << m; });
    double seen = -1;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{push, tool})
        QObject::connect(b, &QAbstractButton::clicked, [&] { seen = data.number(2, g->columnOf(u"sl"_s)); });

    const struct {
        QAbstractButton* button;
        const char* field;  // djbh lies under the frozen view, sl on the grid
        const char* typed;
        double sl;          // what the rows hold for sl afterwards
    } cases[] = {{push, "sl", "7.5", 7.5},        {push, "djbh", "CJ7777", 7.5}, {push, "sl", "abc", 7.5},
                 {tool, "sl", "8.5", 8.5},        {tool, "djbh", "CJ8888", 8.5}, {tool, "sl", "abc", 8.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString() + " " + c.typed);
        refusals.clear();
        seen = -1;
        const QModelIndex cell = g->model()->index(2, g->columnOf(QString::fromLatin1(c.field)));
        g->setCurrentIndex(cell);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (auto* e : window.findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(data.number(2, g->columnOf(u"sl"_s)), c.sl);
        if (QString::fromLatin1(c.typed) != u"abc"_s) {
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_EQ(data.text(2, g->columnOf(QString::fromLatin1(c.field))), QString::fromLatin1(c.typed));
            EXPECT_DOUBLE_EQ(seen, c.sl) << "the handler read the typed value";
        } else {
            EXPECT_EQ(refusals.size(), 1);
            EXPECT_DOUBLE_EQ(seen, -1) << "a refused value stops the press";
        }
    }
}

// A database fault (not a refusal) raised by a row's hooks while the grid
// posts a typed cell is shown with the grid's fixed message, as every
// handler's fault is; the row stays as typed and unposted, a button pressed
// meanwhile is stopped, and the grid goes on: once the fault is gone the row posts.
TEST_F(GridOverDataSet, ADatabaseFaultWhilePostingIsShownAndTheRowStaysAsTyped) {
    ld::test::ScriptedResponder responder;
    bool failing = true;
    data.addBeforePost([&failing](DataSet&, QString&) {
        if (failing) throw ld::db::DbError(u"读取商品时连接中断"_s, u"SELECT 1"_s);
        return true;
    });
    QWidget window;
    auto* g = new DataGrid(&window);
    g->setDataSet(&data);
    g->setReadOnly(false);
    g->resize(700, 300);
    window.resize(720, 320);
    window.show();
    QApplication::processEvents();
    const int sl = g->columnOf(u"sl"_s);
    QStringList refusals;
    QObject::connect(g->dataModel(), &ld::dataset::DataSetModel::postRefused, [&](const QString& m) { refusals << m; });
    QLineEdit* editor = nullptr;
    const auto type = [&](const char* text) {
        QApplication::processEvents();  // the editor closed before is gone
        g->setCurrentIndex(g->model()->index(2, sl));
        QTest::keyClick(g, Qt::Key_F2);
        editor = nullptr;
        for (auto* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(text));
    };

    type("7.5");
    EXPECT_FALSE(commitCellEditors(&window)) << "the press waits for a row that did not post";
    EXPECT_EQ(responder.texts(), QStringList{ld::ui::kDatabaseFault});
    EXPECT_TRUE(refusals.isEmpty()) << "a fault is no refusal";
    EXPECT_NE(data.state(), ld::dataset::State::Browse) << "the row is not posted";
    EXPECT_EQ(data.current(), 2);
    EXPECT_DOUBLE_EQ(data.number(2, sl), 7.5) << "and keeps what was typed";

    // Typed through the editor's own Return, the same.
    responder.clear();
    type("8.5");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(responder.texts(), QStringList{ld::ui::kDatabaseFault});
    EXPECT_DOUBLE_EQ(data.number(2, sl), 8.5);
    EXPECT_NE(data.state(), ld::dataset::State::Browse);

    failing = false;
    responder.clear();
    type("9.5");
    EXPECT_TRUE(commitCellEditors(&window));
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(data.state(), ld::dataset::State::Browse);
    EXPECT_DOUBLE_EQ(data.number(2, sl), 9.5);
}

// A form frees its rows before its grid when it declared them first; the
// grid (frozen columns, footers and all) then shows nothing and is destroyed
// without reading the freed rows.
TEST(GridLifetime, RowsFreedBeforeTheGridLeaveItEmptyAndSafeToDestroy) {
    auto data = std::make_unique<DataSet>();
    makeDocuments(*data, 6);
    auto grid = std::make_unique<DataGrid>();
    grid->resize(700, 300);
    grid->setDataSet(data.get());
    ASSERT_TRUE(SetupGridFooters(grid.get(), u"合计"_s, u"sl"_s, u"0.00"_s, false));
    grid->setFrozenColumns(2);
    grid->show();
    QApplication::processEvents();
    data.reset();
    EXPECT_EQ(grid->dataSet(), nullptr);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_EQ(grid->columnOf(u"sl"_s), -1);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sl"_s, 1), 0.0);
    grid->sortByField(u"sl"_s, false, false);
    grid->grab();
    // A fresh dataset shows again.
    DataSet again;
    makeDocuments(again, 2);
    grid->setDataSet(&again);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sl"_s, 1), 2.0);
    grid.reset();
}

TEST(GridRoutines, CustomColumnsAndReadOnlyForm) {
    DataSet data;
    makeDocuments(data, 3);
    DataSet second;
    const std::vector<ld::dataset::CustomColumn> cols{
        {u"zd01"_s, u"颜色"_s, u"nvarchar"_s, 10, 90, u"N"_s},
        {u"zd02"_s, u"重量"_s, u"FLOAT"_s, 0, 66, u"N"_s},
        {u"zd03"_s, u"内部码"_s, u"nvarchar"_s, 10, 50, u"Y"_s}};
    DataGrid grid;
    grid.setDataSet(&data);
    AddCustomColumns(&data, &grid, u"Y"_s, u"N"_s, u"Y"_s, &second, cols, u"0.###"_s);
    EXPECT_TRUE(second.hasField(u"zd03"_s));
    EXPECT_EQ(grid.columnTitle(u"zd01"_s), u"颜色"_s);
    EXPECT_EQ(grid.fieldWidth(u"zd02"_s), 66);
    EXPECT_TRUE(grid.isFieldShown(u"zd02"_s));
    EXPECT_FALSE(grid.isFieldShown(u"zd03"_s));  // picker-only, grid flag "N"
    data.moveTo(0);
    data.set(u"zd02"_s, 1.5);
    data.post();
    data.moveTo(1);
    data.set(u"zd02"_s, 0.25);
    data.post();
    EXPECT_EQ(grid.footerText(u"zd02"_s, 0), u"合计"_s);
    EXPECT_EQ(grid.footerText(u"zd02"_s, 1), u"1.75"_s);

    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    auto* check = new QCheckBox(&form);
    auto* date = new QDateEdit(&form);
    auto* button = new QPushButton(&form);
    auto* frame = new QWidget(&form);
    frame->setProperty("embeddedFrame", true);
    auto* frameEdit = new QLineEdit(frame);
    auto* formGrid = new DataGrid(&form);
    formGrid->setDataSet(&data);
    formGrid->setReadOnly(false);
    int changes = 0;
    QObject::connect(edit, &QLineEdit::textChanged, &form, [&] { ++changes; });
    EXPECT_TRUE(MakeFormReadOnly(&form));
    EXPECT_TRUE(edit->isReadOnly());
    edit->setText(u"x"_s);
    EXPECT_EQ(changes, 0);  // the form's handler is gone
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(frameEdit->isReadOnly());
    EXPECT_TRUE(formGrid->isReadOnly());
    EXPECT_FALSE(MakeFormReadOnly(nullptr));
}

class GridOverQuery : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"CREATE TABLE t_docs (djbh TEXT, wldwmc TEXT, je "_s + conn().dialect().floatType() +
                       u", sfsh TEXT)"_s);
        for (int i = 0; i < 5; ++i)
            conn().execute(u"INSERT INTO t_docs VALUES (?, ?, ?, ?)"_s,
                           {u"CJ%1"_s.arg(i), u"单位%1"_s.arg(4 - i), i * 1.5, i % 2 ? u"Y"_s : u"N"_s});
    }
};

TEST_F(GridOverQuery, ServerSortFootersAndLayoutLikeADataSet) {
    DataGrid grid;
    grid.setQuery(conn(), u"SELECT djbh, wldwmc, je, sfsh FROM t_docs WHERE je >= ?"_s, {1.0});
    ASSERT_TRUE(grid.isQueryResult());
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(SetupGridFooters(&grid, u"合计"_s, u"je"_s, u"0.0"_s, false));
    ASSERT_TRUE(SetupGridFooters(&grid, u"记录数"_s, QString(), QString(), false));
    EXPECT_EQ(grid.footerText(u"je"_s, 1), u"15.0"_s);
    ASSERT_TRUE(SetupGridSorting(&grid, QString(), u"ado"_s, true));
    grid.setFieldWidth(u"wldwmc"_s, 150);
    grid.setFieldShown(u"sfsh"_s, false);
    grid.moveField(u"je"_s, 0);

    const int before = conn().statementCount();
    grid.sortByField(u"wldwmc"_s, false);
    EXPECT_GT(conn().statementCount(), before);  // asked the server again
    EXPECT_EQ(grid.dataSet()->text(0, grid.columnOf(u"wldwmc"_s)), u"单位0"_s);
    grid.sortByField(u"je"_s, true);
    EXPECT_DOUBLE_EQ(grid.dataSet()->number(0, grid.columnOf(u"je"_s)), 6.0);
    EXPECT_EQ(grid.footerText(u"djbh"_s, 1), u"4"_s);
    EXPECT_EQ(grid.fieldWidth(u"wldwmc"_s), 150);
    EXPECT_FALSE(grid.isFieldShown(u"sfsh"_s));
    EXPECT_EQ(grid.fields().front(), u"je"_s);

    EXPECT_TRUE(QueryHasValueBelow(&grid, u"je"_s, u"2"_s));
    EXPECT_FALSE(QueryHasValueBelow(&grid, u"je"_s, u"1.5"_s));
    EXPECT_TRUE(QueryHasValueBelow(conn(), u"SELECT je FROM t_docs"_s, {}, u"je"_s, u"0.5"_s));
    EXPECT_FALSE(QueryHasValueBelow(conn(), u"SELECT je FROM t_docs WHERE je > ?"_s, {2.0}, u"je"_s, u"3"_s));

    // New criteria with the same columns keep the layout.
    grid.setQuery(conn(), u"SELECT djbh, wldwmc, je, sfsh FROM t_docs WHERE je < ?"_s, {3.0});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.fieldWidth(u"wldwmc"_s), 150);
    EXPECT_EQ(grid.fields().front(), u"je"_s);
    EXPECT_THROW(grid.setQuery(conn(), u"SELECT nosuch FROM t_docs"_s), ld::db::DbError);
}

TEST_F(GridOverQuery, ApplyGridLayoutFromTheTable) {
    DataGrid grid;
    grid.setQuery(conn(), u"SELECT djbh, wldwmc, je, sfsh FROM t_docs"_s);
    // No saved row: the designed layout stays, true.
    const auto designed = grid.columnLayout();
    EXPECT_TRUE(ApplyGridLayout(conn(), u"sp_test_frm"_s, &grid, false));
    EXPECT_EQ(grid.columnLayout(), designed);
    EXPECT_EQ(grid.frozenColumns(), 2);

    saveGridLayout(conn(), u"sp_test_frm"_s, u"测试"_s, u";je/000901;sfsh/000500;nosuch/001001"_s);
    EXPECT_EQ(*loadGridLayout(conn(), u"sp_test_frm"_s), u";je/000901;sfsh/000500;nosuch/001001"_s);
    saveGridLayout(conn(), u"sp_test_frm"_s, u"测试"_s, u";je/000901;sfsh/000500"_s);  // replaced, not added
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_jmwgxslb WHERE jmbh = ?"_s, {u"sp_test_frm"_s}).toInt(),
              1);
    EXPECT_TRUE(ApplyGridLayout(conn(), u"sp_test_frm"_s, &grid, false));
    EXPECT_EQ(grid.fields().mid(0, 2), (QStringList{u"je"_s, u"sfsh"_s}));
    EXPECT_EQ(grid.fieldWidth(u"je"_s), 90);
    EXPECT_FALSE(grid.isFieldShown(u"sfsh"_s));
    EXPECT_EQ(grid.frozenColumns(), 0);  // three shown

    conn().execute(u"DROP TABLE sp_jmwgxslb"_s);
    EXPECT_FALSE(ApplyGridLayout(conn(), u"sp_test_frm"_s, &grid, false));
}

}  // namespace
