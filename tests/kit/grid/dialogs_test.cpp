#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "kit/dataset/dataset.h"
#include "kit/db/dberror.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/layout.h"
#include "kit/grid/sp_jdt.h"
#include "kit/grid/sp_spfkcstx.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/office/workbook.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::grid;
using ld::dataset::DataSet;
using ld::dataset::FieldType;
using ld::test::findRequired;

namespace {

// Answers the save dialog with a fixed path and filter, counting the calls.
class ScriptedSaveDialog : public SaveDialog {
public:
    QString path;
    QString filter;
    QString proposed;
    QStringList offered;
    int calls = 0;
    QString getSaveFileName(QWidget*, const QString& title, const QString& proposedName,
                            const QStringList& filters, QString* selectedFilter) override {
        ++calls;
        EXPECT_EQ(title, u"导出"_s);
        proposed = proposedName;
        offered = filters;
        if (selectedFilter) *selectedFilter = filter.isEmpty() ? filters.front() : filter;
        return path;
    }
};

void makeGoods(DataSet& d) {
    d.addField(u"spbh"_s, FieldType::Text);
    d.addField(u"spmc"_s, FieldType::Text);
    d.addField(u"sl"_s, FieldType::Float);
    d.addField(u"rq"_s, FieldType::Date);
    d.appendRow({u"0002"_s, u"螺丝"_s, 3.5, QDate(2026, 1, 2)});
    d.appendRow({u"0001"_s, u"螺母"_s, 12.0, QDate(2026, 1, 1)});
}

TEST(ProgressDialog, InterruptTurnsTheFlag) {
    Tsp_jdt_frm dialog;
    EXPECT_EQ(dialog.windowTitle(), u"进度"_s);
    dialog.setRange(0, 10);
    dialog.step(3);
    EXPECT_EQ(findRequired<QProgressBar>(&dialog, u"ProgressBar1"_s)->value(), 3);
    EXPECT_EQ(dialog.Interrupted, u"N"_s);
    QTest::mouseClick(findRequired<QPushButton>(&dialog, u"Button1"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.Interrupted, u"Y"_s);
    dialog.step(20);
    EXPECT_EQ(dialog.position(), 10);
}

class GridColumnDialog : public ld::test::DbTest {};

TEST_F(GridColumnDialog, SavesTheLayoutThatReopensIdentical) {
    ld::test::ScriptedResponder responder;
    DataSet data;
    makeGoods(data);
    DataGrid grid;
    grid.setDataSet(&data);
    grid.setColumnTitle(u"spmc"_s, u"商品名称"_s);
    Tsp_xslsz_frm dialog;
    dialog.Grid = &grid;
    dialog.LayoutKey = u"sp_test_frmmx"_s;
    dialog.LayoutCaption = u"测试单"_s;
    dialog.Conn = &conn();
    dialog.FormShow();
    auto* list = findRequired<QTreeWidget>(&dialog, u"ListView1"_s);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"商品名称"_s);
    // Move "sl" up to the top, width 120, hide "rq".
    list->setCurrentItem(list->topLevelItem(2));
    QTest::mouseClick(findRequired<QToolButton>(&dialog, u"SpeedButton1"_s), Qt::LeftButton);
    QTest::mouseClick(findRequired<QToolButton>(&dialog, u"SpeedButton1"_s), Qt::LeftButton);
    findRequired<QSpinBox>(&dialog, u"SpinEdit1"_s)->setValue(120);
    list->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(findRequired<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const QString text = loadGridLayout(conn(), u"sp_test_frmmx"_s).value_or(QString());
    EXPECT_TRUE(text.startsWith(u";sl/001201;spbh/"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u";rq/"_s + QString::number(grid.fieldWidth(u"rq"_s)).rightJustified(5, u'0') +
                              u"0"_s));
    EXPECT_EQ(
        conn().scalar(u"SELECT jmmc FROM sp_jmwgxslb WHERE jmbh = ?"_s, {u"sp_test_frmmx"_s}).toString(),
        u"测试单"_s);
    EXPECT_EQ(grid.fields().front(), u"sl"_s);
    EXPECT_FALSE(grid.isFieldShown(u"rq"_s));

    // Reopening the form: a fresh grid with the saved layout shows the same.
    DataGrid reopened;
    reopened.setDataSet(&data);
    ASSERT_TRUE(ApplyGridLayout(conn(), u"sp_test_frmmx"_s, &reopened, false));
    EXPECT_EQ(reopened.columnLayout(), grid.columnLayout());
    EXPECT_EQ(layoutText(reopened.columnLayout()), text);
}

TEST_F(GridColumnDialog, AtLeastOneColumnShown) {
    ld::test::ScriptedResponder responder;
    DataSet data;
    makeGoods(data);
    DataGrid grid;
    grid.setDataSet(&data);
    Tsp_xslsz_frm dialog;
    dialog.Grid = &grid;
    dialog.LayoutKey = u"k"_s;
    dialog.Conn = &conn();
    dialog.FormShow();
    auto* list = findRequired<QTreeWidget>(&dialog, u"ListView1"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(findRequired<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"显示的列至少要1项!"_s);
    EXPECT_FALSE(loadGridLayout(conn(), u"k"_s).has_value());
    EXPECT_EQ(grid.visibleColumnCount(), 4);
}

// What the stock routines' preview found: two goods below zero in stock units.
class NegativeStock : public ::testing::Test {
protected:
    const std::vector<ld::dataset::NegativeStockRow> rows{{u"总仓"_s, u"B"_s, u"箱装"_s, u"个"_s, 20, 24, -4},
                                                           {u"总仓"_s, u"C"_s, u"无换算"_s, u"包"_s, 0, 3, -3}};
    NegativeStockFinder found() const {
        return [this] { return rows; };
    }
    static NegativeStockFinder none() {
        return [] { return std::vector<ld::dataset::NegativeStockRow>{}; };
    }
};

// Runs `action` on the negative-stock dialog once it is shown modally.
void whenDialogShows(std::function<void(Tsp_spfkcstx_frm*)> action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Tsp_spfkcstx_frm*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "negative-stock dialog not shown";
            return;
        }
        action(dialog);
    });
}

TEST_F(NegativeStock, DialogAnswersDecide) {
    ld::test::ScriptedResponder responder;
    QString answer;
    // Switched off: goes on without looking.
    EXPECT_TRUE(CheckNegativeStock(nullptr, found(), 0, u"0.##"_s, &answer));
    // Nothing goes below zero: goes on without a dialog.
    EXPECT_TRUE(CheckNegativeStock(nullptr, none(), 1, u"0.##"_s, &answer));

    whenDialogShows([](Tsp_spfkcstx_frm* d) {
        EXPECT_EQ(d->windowTitle(), u"商品负库存时提醒"_s);
        EXPECT_EQ(d->grid()->rowCount(), 2);
        EXPECT_EQ(d->grid()->columnTitle(u"hkcsl"_s), u"操作后库存数量"_s);
        EXPECT_EQ(d->grid()->footerText(u"hkcsl"_s, 1), u"-7"_s);
        EXPECT_EQ(d->grid()->footerText(u"ckmc"_s, 1), u"2"_s);
        QTest::mouseClick(findRequired<QPushButton>(d, u"BitBtn2"_s), Qt::LeftButton);
    });
    EXPECT_FALSE(CheckNegativeStock(nullptr, found(), 1, u"0.##"_s, &answer));
    EXPECT_EQ(answer, u"N"_s);

    // "导出&C" exports the list under its own name; "是(&Y)" then goes on.
    QTemporaryDir dir;
    ScriptedSaveDialog save;
    save.path = dir.filePath(u"neg.csv"_s);
    whenDialogShows([&save](Tsp_spfkcstx_frm* d) {
        d->saveDialog = &save;
        QTest::mouseClick(findRequired<QPushButton>(d, u"BitBtn3"_s), Qt::LeftButton);
        QTest::mouseClick(findRequired<QPushButton>(d, u"BitBtn1"_s), Qt::LeftButton);
    });
    EXPECT_TRUE(CheckNegativeStock(nullptr, found(), 1, u"0.##"_s, &answer));
    EXPECT_EQ(answer, u"Y"_s);
    EXPECT_TRUE(save.proposed.startsWith(u"商品负库存时提醒"_s));
    QFile exported(save.path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(exported.readAll())
                    .contains(u"仓库名称,商品编号,商品名称,库存单位,操作前库存数量"_s));
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    responder.clear();

    whenDialogShows([](Tsp_spfkcstx_frm* d) { QTest::keyClick(d->grid(), Qt::Key_Return); });
    EXPECT_TRUE(CheckNegativeStock(nullptr, found(), 1, u"0.##"_s));

    // Esc and the close box answer nothing: the operation stops as with "否".
    whenDialogShows([](Tsp_spfkcstx_frm* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(CheckNegativeStock(nullptr, found(), 1, u"0.##"_s, &answer));
    EXPECT_EQ(answer, u"N"_s);
    whenDialogShows([](Tsp_spfkcstx_frm* d) { d->close(); });
    EXPECT_FALSE(CheckNegativeStock(nullptr, found(), 1, u"0.##"_s, &answer));
    EXPECT_EQ(answer, u"N"_s);
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(NegativeStock, DatabaseFailureStops) {
    ld::test::ScriptedResponder responder;
    const NegativeStockFinder failing = []() -> std::vector<ld::dataset::NegativeStockRow> {
        throw ld::db::DbError(u"connection lost"_s, u"SELECT kcsl FROM sp_spkcb"_s);
    };
    QString answer;
    EXPECT_FALSE(CheckNegativeStock(nullptr, failing, 1, u"0.##"_s, &answer));
    EXPECT_EQ(answer, u"N"_s);
    EXPECT_EQ(responder.lastText(), u"查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!"_s);
}

class ExportFromGrid : public ::testing::Test {
protected:
    void SetUp() override {
        makeGoods(data);
        data.setDisplayFormat(u"sl"_s, u"0.00"_s);
        grid.setDataSet(&data);
        grid.setColumnTitle(u"spbh"_s, u"商品编号"_s);
        grid.setColumnTitle(u"sl"_s, u"库存|数量"_s);  // two title rows
        grid.setFieldShown(u"spmc"_s, false);
        grid.moveField(u"sl"_s, 0);
        grid.sortByField(u"spbh"_s, false);
    }
    DataSet data;
    DataGrid grid;
    QTemporaryDir dir;
    ld::test::ScriptedResponder responder;
};

TEST_F(ExportFromGrid, EveryFormatWritesShownColumnsInGridOrder) {
    ScriptedSaveDialog save;
    struct Case {
        const char* file;
        const char* filter;
        const char* written;
    };
    const Case cases[] = {{"a.xlsx", "", "a.xlsx"}, {"b", "CSV文件(*.csv)", "b.csv"},
                          {"c.txt", "", "c.txt"},   {"d.html", "", "d.html"},
                          {"e.rtf", "", "e.rtf"},   {"f.xls", "", "f.xlsx"}};
    for (const Case& c : cases) {
        save.path = dir.filePath(QString::fromUtf8(c.file));
        save.filter = QString::fromUtf8(c.filter);
        responder.clear();
        EXPECT_TRUE(ExportGrid(u"N"_s, u"商品列表"_s, &save, &grid)) << c.file;
        EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << c.written;
    }
    EXPECT_EQ(save.proposed, u"商品列表"_s + QDate::currentDate().toString(u"yyyyMMdd"_s));
    EXPECT_EQ(save.offered.size(), 5);

    const ld::office::Workbook wb = ld::office::readWorkbook(dir.filePath(u"a.xlsx"_s));
    ASSERT_TRUE(wb.ok);
    const auto& s = wb.sheets.at(0);
    EXPECT_EQ(s.text(0, 0), u"库存|数量"_s);
    EXPECT_EQ(s.text(0, 1), u"商品编号"_s);
    EXPECT_EQ(s.columnCount(), 3);  // the hidden name is left out
    EXPECT_EQ(s.text(1, 1), u"0001"_s);
    EXPECT_DOUBLE_EQ(s.cell(1, 0).toDouble(), 12.0);

    QFile csv(dir.filePath(u"b.csv"_s));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(),
              QByteArray("\xEF\xBB\xBF") +
                  u"库存|数量,商品编号,rq\r\n12.00,0001,2026-01-01\r\n3.50,0002,2026-01-02\r\n"_s.toUtf8());
}

TEST_F(ExportFromGrid, OverwriteCancelAndFailure) {
    ScriptedSaveDialog save;
    save.path = dir.filePath(u"x.csv"_s);
    QFile existing(save.path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    responder.answer(false);
    EXPECT_FALSE(ExportGrid(u"N"_s, u"x"_s, &save, &grid));
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].caption, u"确认框"_s);
    EXPECT_EQ(responder.messages()[0].text, u"这个文件名已经存在,要覆盖吗?"_s);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("old"));
    existing.close();

    save.path.clear();  // cancelled
    responder.clear();
    EXPECT_FALSE(ExportGrid(u"N"_s, u"x"_s, &save, &grid));
    EXPECT_TRUE(responder.messages().empty());

    save.path = dir.filePath(u"missing/folder/x.csv"_s);
    EXPECT_FALSE(ExportGrid(u"N"_s, u"x"_s, &save, &grid));
    EXPECT_EQ(responder.lastText(), u"数据导出时发生错误!"_s);
}

TEST_F(ExportFromGrid, PictureVariantAsksFirstAndOffersTheWorkbookOnly) {
    ScriptedSaveDialog save;
    save.path = dir.filePath(u"p"_s);
    responder.answer(false);
    EXPECT_FALSE(ExportGrid(u"Y"_s, u"商品(有默认图)"_s, &save, &grid, [](int) { return QByteArray(); }));
    EXPECT_EQ(responder.lastText(), u"您将导出带有图片的2笔数据,可能需要的时间较长,真的要导出吗?"_s);
    EXPECT_EQ(save.calls, 0);

    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    std::vector<int> asked;
    EXPECT_TRUE(ExportGrid(u"Y"_s, u"商品(有默认图)"_s, &save, &grid, [&](int row) {
        asked.push_back(row);
        return png;
    }));
    EXPECT_EQ(save.offered, QStringList{u"Microsoft Excel(*.xlsx)"_s});
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(ld::office::readArchiveMember(dir.filePath(u"p.xlsx"_s), u"xl/drawings/drawing1.xml"_s)
                  .count("<xdr:pic>"),
              2);
}

}  // namespace
