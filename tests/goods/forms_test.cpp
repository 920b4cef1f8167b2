#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include "goods/sp_sp.h"
#include "goods/sp_spadd.h"
#include "goods/columns_ops.h"
#include "goods/sp_spsz.h"
#include "kit/office/xlsxfile.h"
#include "goods/import_ops.h"
#include "goods/sp_spdr.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class GoodsForms : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = {};
        gSpSz.spbh = 0;
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
    }
    void TearDown() override {
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    // Two goods items A and B, and the entry form showing the first of the codes.
    void openLook(Tsp_spadd_frm& form, const QStringList& rows) {
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '甲', '个'), ('B', '乙', '个')"_s);
        form.Mode = u"look"_s;
        form.Rows = rows;
        form.Current = 0;
        form.prepare();
    }
    ld::test::ScriptedResponder responder;
};

TEST_F(GoodsForms, EntryFormAddsThroughItsBoxesAndShowsRefusals) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    EXPECT_EQ(form.windowTitle(), u"添加商品信息"_s);
    QTest::keyClicks(findRequired<QLineEdit>(&form, u"Edit1"_s), u"SP01"_s);
    QTest::keyClicks(findRequired<QLineEdit>(&form, u"Edit15"_s), u"abc"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"商品名称不能为空!"_s);
    findRequired<QLineEdit>(&form, u"Edit2"_s)->setText(u"苹果"_s);
    findRequired<QComboBox>(&form, u"ComboBox1"_s)->setCurrentText(u"个"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"您输入的不是小数类型的报价!"_s);
    findRequired<QLineEdit>(&form, u"Edit15"_s)->setText(u"3.456"_s);
    responder.answer(false);  // "还要添加数据吗?" no closes the form
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit15"_s)->text(), u"3.46"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT spbj FROM sp_spb WHERE spbh = 'SP01'"_s).toDouble(), 3.46);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// After 是 to "还要添加数据吗?" the form starts the next goods on its first
// shown page, never on the custom-column page it hides without custom columns.
TEST_F(GoodsForms, TheNextGoodsStartsOnTheFirstShownPage) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    form.show();
    auto* pages = findRequired<QTabWidget>(&form, u"Ribsetpage"_s);
    ASSERT_FALSE(pages->isTabVisible(0)) << "no custom columns: their page is hidden";
    EXPECT_EQ(pages->currentWidget()->objectName(), u"TabSheet2"_s);
    pages->setCurrentWidget(findRequired<QWidget>(&form, u"TabSheet4"_s));
    findRequired<QLineEdit>(&form, u"Edit1"_s)->setText(u"SP01"_s);
    findRequired<QLineEdit>(&form, u"Edit2"_s)->setText(u"苹果"_s);
    findRequired<QComboBox>(&form, u"ComboBox1"_s)->setCurrentText(u"个"_s);
    responder.answer(true);  // "还要添加数据吗?"
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    ASSERT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
    EXPECT_EQ(conn().scalar(u"SELECT spmc FROM sp_spb WHERE spbh = 'SP01'"_s).toString(), u"苹果"_s);
    EXPECT_EQ(pages->currentWidget()->objectName(), u"TabSheet2"_s);
    EXPECT_TRUE(pages->isTabVisible(pages->currentIndex()));
    EXPECT_TRUE(pages->currentWidget()->isVisible());
    EXPECT_FALSE(findRequired<QWidget>(&form, u"TabSheet1"_s)->isVisible());
}

// 库存单位 stands after 条码 and before 分类名称, in the header's grid and in
// the tab order, its "▼" with it.
TEST_F(GoodsForms, TheStockUnitStandsBetweenTheBarcodeAndTheCategory) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    form.show();
    const auto at = [&](const char* name) { return findRequired<QWidget>(&form, QString::fromLatin1(name))->mapTo(&form, QPoint(0, 0)); };
    // Three boxes a row, read left to right and down.
    const auto before = [&](const char* a, const char* b) {
        const QPoint pa = at(a), pb = at(b);
        return pa.y() < pb.y() - 5 || (std::abs(pa.y() - pb.y()) <= 5 && pa.x() < pb.x());
    };
    EXPECT_TRUE(before("Edit89", "ComboBox1"));
    EXPECT_TRUE(before("ComboBox1", "Edit12"));
    EXPECT_TRUE(before("ComboBox1", "SpeedButton3"));
    EXPECT_TRUE(before("SpeedButton3", "Edit12"));
    // Tab from the barcode: the unit, its "▼", then the category's box and "▼".
    QStringList chain;
    QWidget* w = findRequired<QWidget>(&form, u"Edit89"_s);
    for (int i = 0; i < 5; ++i) {
        w = w->nextInFocusChain();
        while (w->focusProxy() || w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty()) w = w->nextInFocusChain();
        chain << w->objectName();
    }
    EXPECT_EQ(chain, QStringList({u"ComboBox1"_s, u"SpeedButton3"_s, u"Edit12"_s, u"SpeedButton4"_s, u"Edit7"_s}));
    int captions = 0;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() == findRequired<QComboBox>(&form, u"ComboBox1"_s)) {
            ++captions;
            EXPECT_EQ(l->text(), u"库存单位"_s);
            EXPECT_TRUE(l->styleSheet().contains(u"red"_s)) << "a required box";
        }
    EXPECT_EQ(captions, 1);
}

TEST_F(GoodsForms, LookModeWalksTheRows) {
    Tsp_spadd_frm form;
    openLook(form, {u"A"_s, u"B"_s});
    EXPECT_EQ(form.windowTitle(), u"查看商品信息"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit2"_s)->text(), u"甲"_s);
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton57"_s)->isEnabled());
    findRequired<QToolButton>(&form, u"SpeedButton58"_s)->click();
    EXPECT_EQ(findRequired<QLineEdit>(&form, u"Edit2"_s)->text(), u"乙"_s);
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton58"_s)->isEnabled());
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton57"_s)->isEnabled());
}

TEST_F(GoodsForms, ListSearchesAndDeletes) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, sptxm) VALUES ('A1', 'Apple', '1'), ('B1', 'Banana', '2')"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl) VALUES ('CK0001', 'B1', 3)"_s);
    conn().execute(u"UPDATE sp_spb SET cj_rxm = '管理员', xg_rxm = '管理员', cj_rq = ?, xg_rq = ?"_s,
                   {QDateTime(QDate(2026, 12, 18), QTime(23, 58, 59)), QDateTime(QDate(2026, 12, 28), QTime(20, 8, 8))});
    Tsp_sp_frm list;
    auto* grid = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh1"_s);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnTitle(u"spmc"_s), u"商品名称"_s);
    // The creator and the two dates show whole, title and value, at their first widths.
    for (const char* field : {"cj_rxm", "cj_rq", "xg_rq"}) {
        SCOPED_TRACE(field);
        const int column = grid->columnOf(QString::fromLatin1(field));
        const int width = grid->columnWidth(column);
        const QString value = grid->model()->index(0, column).data().toString();
        EXPECT_FALSE(value.isEmpty());
        EXPECT_GT(width, grid->fontMetrics().horizontalAdvance(value) + 6) << value.toStdString();
        EXPECT_GT(width, grid->horizontalHeader()->fontMetrics().horizontalAdvance(grid->columnTitle(QString::fromLatin1(field))) + 6);
    }
    EXPECT_EQ(grid->columnWidth(grid->columnOf(u"spmc"_s)), 150) << "wide enough already";
    QTest::keyClicks(findRequired<QLineEdit>(&list, u"Edit2"_s), u"apple"_s);
    findRequired<QToolButton>(&list, u"SpeedButton20"_s)->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(list.currentCode(), u"A1"_s);

    findRequired<QLineEdit>(&list, u"Edit2"_s)->setText(u"banana"_s);
    findRequired<QToolButton>(&list, u"SpeedButton20"_s)->click();
    responder.answer(true);
    findRequired<QToolButton>(&list, u"SpeedButton4"_s)->click();
    EXPECT_EQ(responder.lastText(), ld::goods::kGoodsInUse);
    EXPECT_EQ(grid->rowCount(), 1);

    findRequired<QToolButton>(&list, u"SpeedButton1"_s)->click();
    grid->selectRow(1);
    ASSERT_EQ(list.currentCode(), u"A1"_s);
    responder.answer(true);
    findRequired<QToolButton>(&list, u"SpeedButton4"_s)->click();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_spb WHERE spbh = 'A1'"_s));
}

TEST_F(GoodsForms, SettingsSaveNumberingAndAddColumn) {
    Tsp_spsz_frm form;
    ASSERT_TRUE(form.prepare());
    findRequired<QCheckBox>(&form, u"CheckBox1"_s)->setChecked(true);
    findRequired<QLineEdit>(&form, u"Edit30"_s)->setText(u"SP"_s);
    findRequired<QLineEdit>(&form, u"Edit31"_s)->setText(u"4"_s);
    findRequired<QToolButton>(&form, u"SpeedButton1"_s)->click();
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    EXPECT_EQ(gSpSz.spbh_qz, u"SP"_s);
    EXPECT_EQ(gSpSz.spbh_ws, 4);
    findRequired<QLineEdit>(&form, u"Edit30"_s)->setText(u"S-P"_s);
    QTest::keyClick(findRequired<QCheckBox>(&form, u"CheckBox1"_s), Qt::Key_Return);
    EXPECT_EQ(responder.lastText(), u"编号前缀只能是英文或数字!"_s) << "Enter in the box saves";
    EXPECT_EQ(form.ColumnsChanged, u"N"_s);
}

// Leaving the settings after a custom-column change restarts the program as
// re-login does: the message, the restart flag, the log's exit row of the
// operator, and the main window closed once the dialog has gone.
TEST_F(GoodsForms, LeavingAfterAColumnChangeRestartsAndLogsTheExit) {
    QWidget top;
    top.show();
    auto* form = new Tsp_spsz_frm(&top);
    ASSERT_TRUE(form->prepare());
    const QString logged = u"SELECT COUNT(*) FROM sp_czrzb WHERE nr = '退出系统' AND czybh = '00000'"_s;
    ASSERT_EQ(conn().scalar(logged).toInt(), 0);
    responder.clear();
    form->ColumnsChanged = u"Y"_s;
    form->reject();
    EXPECT_EQ(responder.texts(), QStringList{u"由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!"_s});
    EXPECT_TRUE(ld::shell::restartRequested());
    EXPECT_EQ(conn().scalar(logged).toInt(), 1);
    EXPECT_TRUE(top.isVisible()) << "the window closes after the dialog's own close";
    QApplication::processEvents();
    EXPECT_FALSE(top.isVisible());
    ld::shell::clearRestartRequest();
    // Unchanged columns leave without a restart or a row.
    responder.clear();
    auto* again = new Tsp_spsz_frm(&top);
    ASSERT_TRUE(again->prepare());
    again->reject();
    QApplication::processEvents();
    EXPECT_FALSE(ld::shell::restartRequested());
    EXPECT_EQ(conn().scalar(logged).toInt(), 1);
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(GoodsForms, DefinitionEditorKeepsItsEntriesOnlyWhenAsked) {
    Tsp_spszadd_frm editor;
    editor.Mode = u"add"_s;
    editor.prepare();
    EXPECT_EQ(editor.windowTitle(), u"添加自定义列"_s);
    EXPECT_TRUE(findRequired<QCheckBox>(&editor, u"CheckBox33"_s)->isVisibleTo(&editor));
    EXPECT_FALSE(findRequired<QCheckBox>(&editor, u"CheckBox34"_s)->isVisibleTo(&editor));
    findRequired<QLineEdit>(&editor, u"Edit11"_s)->setText(u"产地"_s);
    findRequired<QComboBox>(&editor, u"ComboBox1"_s)->setCurrentText(u"文字(100以内)"_s);
    findRequired<QCheckBox>(&editor, u"CheckBox11"_s)->setChecked(true);
    findRequired<QPlainTextEdit>(&editor, u"Memo1"_s)->setPlainText(u"河北\n山东"_s);
    findRequired<QCheckBox>(&editor, u"CheckBox33"_s)->setChecked(true);
    responder.answer(true);  // "还要添加数据吗?"
    QTest::keyClick(findRequired<QCheckBox>(&editor, u"CheckBox33"_s), Qt::Key_Return);  // Enter presses 确定
    EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
    EXPECT_TRUE(editor.saved());
    EXPECT_TRUE(findRequired<QLineEdit>(&editor, u"Edit10"_s)->text().isEmpty()) << "only the code goes";
    EXPECT_EQ(findRequired<QLineEdit>(&editor, u"Edit11"_s)->text(), u"产地"_s);
    EXPECT_TRUE(findRequired<QCheckBox>(&editor, u"CheckBox11"_s)->isChecked());
    EXPECT_EQ(findRequired<QPlainTextEdit>(&editor, u"Memo1"_s)->toPlainText(), u"河北\n山东"_s);

    // The kept entries make a second definition under a new code.
    findRequired<QLineEdit>(&editor, u"Edit11"_s)->setText(u"品牌"_s);
    findRequired<QCheckBox>(&editor, u"CheckBox33"_s)->setChecked(false);
    responder.answer(true);
    findRequired<QToolButton>(&editor, u"SpeedButton1"_s)->click();
    EXPECT_EQ(conn().scalar(u"SELECT zdbh FROM sp_sp_columnb WHERE zdmc = '品牌'"_s).toString(), u"zd0002"_s);
    EXPECT_EQ(conn().scalar(u"SELECT bt FROM sp_sp_columnb WHERE zdmc = '品牌'"_s).toString(), u"Y"_s);
    EXPECT_TRUE(findRequired<QLineEdit>(&editor, u"Edit11"_s)->text().isEmpty()) << "unticked clears everything";
    EXPECT_FALSE(findRequired<QCheckBox>(&editor, u"CheckBox11"_s)->isChecked());
    EXPECT_TRUE(findRequired<QPlainTextEdit>(&editor, u"Memo1"_s)->toPlainText().isEmpty());
}

class DefinitionEditorUpdate : public GoodsForms {
protected:
    void SetUp() override {
        GoodsForms::SetUp();
        for (const QString& name : {u"颜色"_s, u"尺寸"_s}) {
            ld::goods::ColumnDefinition d{.zdmc = name, .nx = u"文字(100以内)"_s, .xskd = u"60"_s};
            ASSERT_EQ(ld::goods::addCustomColumn(conn(), d, u"0.######"_s).ret, 0);
        }
        editor.Mode = u"update"_s;
        editor.Definitions = ld::goods::listColumnDefinitions(conn());
        editor.Current = 0;
        editor.prepare();
    }
    void rename(const QString& name) {
        findRequired<QLineEdit>(&editor, u"Edit11"_s)->setText(name);
        findRequired<QToolButton>(&editor, u"SpeedButton1"_s)->click();
    }
    Tsp_spszadd_frm editor;
};

TEST_F(DefinitionEditorUpdate, GoesOnToTheNextRowUntilTheLast) {
    EXPECT_EQ(editor.windowTitle(), u"修改自定义列"_s);
    EXPECT_FALSE(findRequired<QCheckBox>(&editor, u"CheckBox33"_s)->isVisibleTo(&editor));
    EXPECT_FALSE(findRequired<QComboBox>(&editor, u"ComboBox1"_s)->isEnabled());
    findRequired<QCheckBox>(&editor, u"CheckBox34"_s)->setChecked(true);
    rename(u"主色"_s);
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&editor, u"Edit11"_s)->text(), u"尺寸"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&editor, u"Edit10"_s)->text(), u"zd0002"_s);
    rename(u"规格"_s);
    EXPECT_EQ(responder.texts().mid(responder.texts().size() - 2),
              (QStringList{u"数据保存成功!"_s, u"已经是最后一笔数据了!"_s}));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(conn().scalar(u"SELECT zdmc FROM sp_sp_columnb WHERE zdbh = 'zd0001'"_s).toString(), u"主色"_s);
    EXPECT_EQ(conn().scalar(u"SELECT zdmc FROM sp_sp_columnb WHERE zdbh = 'zd0002'"_s).toString(), u"规格"_s);
}

TEST_F(DefinitionEditorUpdate, UntickedClosesAfterOneSave) {
    rename(u"主色"_s);
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(editor.saved());
}

TEST_F(GoodsForms, SettingsGridHasItsTitlesFooterAndButtons) {
    ld::goods::ColumnDefinition d{.zdmc = u"颜色"_s, .nx = u"文字(100以内)"_s, .xskd = u"60"_s};
    ASSERT_EQ(ld::goods::addCustomColumn(conn(), d, u"0.######"_s).ret, 0);
    Tsp_spsz_frm form;
    ASSERT_TRUE(form.prepare());
    auto* grid = findRequired<ld::grid::DataGrid>(&form, u"DBGridEh1"_s);
    EXPECT_EQ(grid->visibleFields(), (QStringList{u"px"_s, u"zdbh"_s, u"zdmc"_s, u"nx"_s, u"xskd"_s, u"mrz"_s,
                                                  u"bt"_s, u"zdjzbxs"_s, u"bxwcyz"_s, u"cyz"_s}));
    EXPECT_EQ(grid->columnTitle(u"zdjzbxs"_s), u"在单据中不显示"_s);
    EXPECT_EQ(grid->footerText(u"px"_s, 0), u"记录数"_s);
    EXPECT_EQ(grid->frozenColumns(), 2);
    EXPECT_EQ(findRequired<QToolButton>(&form, u"SpeedButton_wgl"_s)->text(), u"网格列&T"_s);
    EXPECT_EQ(findRequired<QToolButton>(&form, u"SpeedButton_help"_s)->text(), u"帮助&K"_s);
    // 修改&E opens the editor on the row under the cursor.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<Tsp_spszadd_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(findRequired<QLineEdit>(editor, u"Edit11"_s)->text(), u"颜色"_s);
        editor->reject();
    });
    findRequired<QToolButton>(&form, u"SpeedButton5"_s)->click();
}

// Each step of loading a goods item names its own failure and closes the form.
struct LoadFailureCase {
    const char* name;
    const char* breakSql;
    const char* message;
};
class EntryLoadFailure : public GoodsForms, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(EntryLoadFailure, ShowsItsMessageAndCloses) {
    gSpSz.sptp = 1;
    gSpSz.wz = 0;
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '甲', '个')"_s);
    conn().execute(QString::fromUtf8(GetParam().breakSql));
    Tsp_spadd_frm form;
    form.Mode = u"update"_s;
    form.Rows = {u"A"_s};
    form.Current = 0;
    form.prepare();
    QCoreApplication::processEvents();
    EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EntryLoadFailure,
    ::testing::Values(LoadFailureCase{"customer_links", "DROP TABLE sp_sp_khb", "加载客户--商品关联时出现错误!"},
                      LoadFailureCase{"supplier_links", "DROP TABLE sp_sp_gysb", "加载供应商--商品关联时出现错误!"},
                      LoadFailureCase{"barcodes", "DROP TABLE sp_sp_txmb", "加载多条码时出现错误!"},
                      LoadFailureCase{"units", "DROP TABLE sp_sp_dwb", "加载多单位时出现错误!"},
                      LoadFailureCase{"pictures", "DROP TABLE sp_sp_gqtb", "加截商品图片信息时失败!"},
                      LoadFailureCase{"item_gone", "DELETE FROM sp_spb WHERE spbh = 'A'", "加截商品信息时失败!"},
                      LoadFailureCase{"unit_list", "DROP TABLE sp_dwb", "添加单位时出现错误!"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GoodsForms, MovingOntoAnItemAnotherPcDeletedCloses) {
    Tsp_spadd_frm form;
    openLook(form, {u"A"_s, u"B"_s});
    ASSERT_TRUE(responder.messages().empty());
    conn().execute(u"DELETE FROM sp_spb WHERE spbh = 'B'"_s);
    findRequired<QToolButton>(&form, u"SpeedButton58"_s)->click();
    EXPECT_EQ(responder.lastText(), u"加截商品信息时失败!"_s);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(GoodsForms, FromDocumentHidesPricesAndPartnerPagesAndNoPicturesHidesTheirGroup) {
    gSpSz.sptp = 0;
    Tsp_spadd_frm form;
    form.FromDocument = u"Y"_s;
    openLook(form, {u"A"_s});
    for (const char* n : {"Label7", "Edit7", "Label8", "Edit8", "GroupBox1"}) {
        EXPECT_FALSE(findRequired<QWidget>(&form, QString::fromLatin1(n))->isVisibleTo(&form)) << n;
    }
    auto* pages = findRequired<QTabWidget>(&form, u"Ribsetpage"_s);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(findRequired<QWidget>(&form, u"TabSheet2"_s))));
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(findRequired<QWidget>(&form, u"TabSheet3"_s))));
}

// The operator's view of a crafted workbook: refused with the bound it
// passed, nothing imported, and the next good workbook imports.
TEST_F(GoodsForms, ImportRefusesACraftedFileThenImportsAGoodOne) {
    QTemporaryDir dir;
    const QString crafted = dir.filePath(u"crafted.xls"_s), broken = dir.filePath(u"broken.xls"_s),
                  good = dir.filePath(u"good.xls"_s);
    ASSERT_TRUE(ld::test::writeCraftedXlsx(crafted, {ld::test::hugeWorksheetPart(96LL << 20)}));
    ASSERT_TRUE(ld::test::writeCraftedXlsx(broken, {ld::test::hugeWorksheetPart(96LL << 20, 4096)}));
    QStringList apple;
    for (const QString& caption : ld::goods::importCaptions())
        apple << (caption == u"商品编号"_s ? u"A1"_s : caption == u"商品名称"_s ? u"苹果"_s
                                         : caption == u"库存单位"_s ? u"个"_s
                                                                      : QString());
    ASSERT_TRUE(ld::test::writeCraftedXlsx(
        good, {ld::test::worksheetPart(ld::test::xlsxRow(1, ld::goods::importCaptions()) + ld::test::xlsxRow(2, apple))}));
    Tsp_spdr_frm form;
    auto* path = findRequired<QLineEdit>(&form, u"Edit20"_s);
    auto* ok = findRequired<QToolButton>(&form, u"SpeedButton1"_s);

    path->setText(crafted);
    ok->click();
    EXPECT_EQ(responder.texts(), QStringList{u"工作簿解压后超过64MB的上限,不能读取该文件!"_s});
    path->setText(broken);
    ok->click();
    EXPECT_EQ(responder.lastText(), u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spb"_s).toInt(), 0);

    responder.clear();
    path->setText(good);
    ok->click();
    EXPECT_EQ(responder.texts(), QStringList{u"数据导入成功!"_s});
    EXPECT_EQ(form.importedCount(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT spmc FROM sp_spb WHERE spbh = 'A1'"_s).toString(), u"苹果"_s);
}

// The import dialog's note keeps each point whole in one paragraph (no hard
// break inside 名称, 提示 or 修改) and, laid out at widths from narrow to wide,
// never breaks a line inside a Latin word such as "Excel".
TEST_F(GoodsForms, ImportNoteWrapsAtWholeWords) {
    Tsp_spdr_frm form;
    auto* memo = form.findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    QTextDocument* doc = memo->document();
    ASSERT_EQ(doc->blockCount(), 3);
    EXPECT_TRUE(doc->begin().text().contains(u"名称为"_s));
    EXPECT_TRUE(doc->begin().next().text().endsWith(u"将提示是否导入。"_s));
    EXPECT_TRUE(doc->lastBlock().text().endsWith(u"修改功能来修改。"_s));
    const QStringList words{u"Excel"_s, u"excel"_s, u"xls"_s};
    for (const int width : {160, 220, 300, 420}) {
        SCOPED_TRACE(width);
        memo->resize(width, 300);
        form.show();
        QCoreApplication::processEvents();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextLayout* layout = b.layout();
            ASSERT_NE(layout, nullptr);
            EXPECT_GT(layout->lineCount(), 0);
            for (int i = 1; i < layout->lineCount(); ++i) {
                const int cut = layout->lineAt(i).textStart();
                for (const QString& w : words)
                    for (qsizetype at = b.text().indexOf(w); at >= 0; at = b.text().indexOf(w, at + 1))
                        EXPECT_FALSE(cut > at && cut < at + w.size())
                            << "line " << i << " of " << b.text().toStdString() << " splits " << w.toStdString();
            }
        }
        form.hide();
    }
}

}  // namespace

namespace {

// A custom-column value typed over the stored one and saved by 确定&Y without
// leaving the cell is the one stored.
TEST_F(GoodsForms, SaveTakesTheCustomValueStillBeingTyped) {
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, conn().dialect().floatType()));
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, zd0001) VALUES ('A', '甲', '个', 2.5)"_s);
    ld::shell::setCustomColumns({{.zdbh = u"zd0001"_s, .zdmc = u"长度"_s, .nx = u"数字"_s, .zdnx = u"float"_s}});
    Tsp_spadd_frm form;
    form.Mode = u"update"_s;
    form.Rows = {u"A"_s};
    form.Current = 0;
    form.prepare();
    form.show();
    auto* custom = findRequired<QTableWidget>(&form, u"DBGridEh33"_s);
    ASSERT_EQ(custom->rowCount(), 1);
    EXPECT_EQ(custom->item(0, 1)->text(), u"2.5"_s);
    custom->setCurrentCell(0, 1);
    custom->editItem(custom->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(custom->indexWidget(custom->model()->index(0, 1)));
    ASSERT_TRUE(editor) << "the value cell is being edited";
    editor->setText(u"9"_s);
    QTest::mouseClick(findRequired<QToolButton>(&form, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(responder.texts(), QStringList());
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT zd0001 FROM sp_spb WHERE spbh = 'A'"_s).toDouble(), 9);
    ld::shell::setCustomColumns({});
}

TEST_F(GoodsForms, LookModeKeepsTheHelpButton) {
    Tsp_spadd_frm form;
    openLook(form, {u"A"_s});
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"SpeedButton_help"_s)->isEnabled());
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton1"_s)->isVisible());
}

}  // namespace
