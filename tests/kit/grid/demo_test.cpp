#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMainWindow>
#include <QTest>

#include "kit/dataset/dataset.h"
#include "kit/dataset/routines.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/layout.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::grid;
using ld::dataset::DataSet;
using ld::dataset::FieldType;

namespace {

// A list form as the areas build them: a grid of 100,000 document lines with
// footers, title-click sorting and a saved layout, closed and opened again.
class DemoList : public ld::test::DbTest {
protected:
    static void fill(DataSet& d) {
        d.addField(u"djbh"_s, FieldType::Text);
        d.addField(u"spbh"_s, FieldType::Text);
        d.addField(u"sl"_s, FieldType::Float);
        d.addField(u"dj"_s, FieldType::Float);
        d.addField(u"je"_s, FieldType::Float);
        d.addField(u"rq"_s, FieldType::Date);
        d.addField(u"sfsh"_s, FieldType::Text);
        d.reserve(100000);
        const QDate start(2026, 1, 1);
        for (int i = 0; i < 100000; ++i) {
            const double sl = (qint64(i) * 7919) % 100 + 1;
            const double dj = ((qint64(i) * 104729) % 1000) / 10.0;
            d.appendRow({u"CJ26%1"_s.arg(i / 10, 6, 10, QChar(u'0')),
                         u"SP%1"_s.arg(i % 5000, 5, 10, QChar(u'0')), sl, dj,
                         ld::dataset::roundTo(sl * dj, 2), start.addDays(i % 365), i % 3 ? u"Y"_s : u"N"_s});
        }
    }
    // What the form does when it opens.
    void open(DataGrid& grid, DataSet& data) {
        grid.setDataSet(&data);
        grid.setColumnTitle(u"djbh"_s, u"单据|编号"_s);
        grid.addRowColourRule({u"sfsh"_s, u"Y"_s, Qt::blue});
        ASSERT_TRUE(ld::dataset::SetNumberFormat(data, u"je"_s, u"je"_s,
                                                 {u"0.##"_s, u"0.##"_s, u"0.00"_s, u"0.##"_s}));
        ASSERT_TRUE(ApplyGridLayout(conn(), u"sp_demo_frm"_s, &grid, false));
        ASSERT_TRUE(SetupGridSorting(&grid, QString(), u"cli"_s, true));
        ASSERT_TRUE(SetupGridFooters(&grid, u"记录数"_s, QString(), QString(), false));
        ASSERT_TRUE(SetupGridFooters(&grid, u"合计"_s, u"sl,je"_s, u"0.00"_s, false));
    }
};

TEST_F(DemoList, HundredThousandRowsWithFootersSortingAndSavedLayout) {
    DataSet data;
    fill(data);
    const double total = data.sum(u"je"_s);
    {
        QMainWindow window;
        auto* grid = new DataGrid(&window);
        grid->setObjectName(u"DBGridEh1"_s);
        window.setCentralWidget(grid);
        window.resize(900, 500);
        open(*grid, data);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(grid->footerText(u"djbh"_s, 1), u"100000"_s);
        EXPECT_EQ(grid->footerText(u"je"_s, 1), ld::dataset::formatNumber(total, u"0.00"_s));

        // The operator clicks the amount title twice: largest first.
        QHeaderView* header = grid->horizontalHeader();
        const int x = header->sectionViewportPosition(grid->columnOf(u"je"_s)) + 4;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 4));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 4));
        EXPECT_EQ(grid->sortText(), u"je DESC"_s);
        for (int r = 1; r < data.rowCount(); r += 997)
            ASSERT_GE(data.number(r - 1, data.fieldIndex(u"je"_s)), data.number(r, data.fieldIndex(u"je"_s)));
        EXPECT_EQ(grid->footerText(u"je"_s, 1), ld::dataset::formatNumber(total, u"0.00"_s));
        QTest::qWait(10);  // paint once with the footers and colours

        // The operator arranges the columns and the form saves the layout.
        grid->moveField(u"spbh"_s, 0);
        grid->moveField(u"je"_s, 1);
        grid->setFieldWidth(u"spbh"_s, 140);
        grid->setFieldShown(u"sfsh"_s, false);
        saveGridLayout(conn(), u"sp_demo_frm"_s, u"演示列表"_s, layoutText(grid->columnLayout()));
    }
    // Opened again: the same order, widths and hidden columns, two frozen columns.
    QMainWindow window;
    auto* grid = new DataGrid(&window);
    window.setCentralWidget(grid);
    open(*grid, data);
    window.show();
    EXPECT_EQ(grid->fields().mid(0, 2), (QStringList{u"spbh"_s, u"je"_s}));
    EXPECT_EQ(grid->fieldWidth(u"spbh"_s), 140);
    EXPECT_FALSE(grid->isFieldShown(u"sfsh"_s));
    EXPECT_EQ(grid->frozenColumns(), 2);
    EXPECT_EQ(layoutText(grid->columnLayout()), loadGridLayout(conn(), u"sp_demo_frm"_s).value_or(QString()));
    EXPECT_EQ(grid->footerText(u"spbh"_s, 0), u"记录数"_s);  // under the first shown column
    EXPECT_EQ(grid->footerText(u"spbh"_s, 1), u"100000"_s);
}

}  // namespace
