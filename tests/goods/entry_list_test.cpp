#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "goods/sp_sp.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spsz.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/report/reportpreview.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

QByteArray samplePicture(QColor colour) {
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setPen(Qt::white);
    p.drawEllipse(QRect(60, 40, 200, 160));
    return ld::picture::encodeJpeg(img, 90);
}

class GoodsEntryAndList : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser = {u"00000"_s, u"管理员"_s, {}};
        gSpSz = {};
        gSpSz.spbh = 0;
        gSpSz.wz = 0;
        gSpSz.sptp = 1;
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('K1', '甲公司', 'N')"_s);
    }
    void TearDown() override {
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    template <class T = QToolButton>
    void click(QWidget* form, const char* name) {
        findRequired<T>(form, QString::fromLatin1(name))->click();
    }
    QLineEdit* line(QWidget* form, const char* name) { return findRequired<QLineEdit>(form, QString::fromLatin1(name)); }
    ld::test::ScriptedResponder responder;
};

TEST_F(GoodsEntryAndList, LinkPagesEditRowsAndTheSaveWritesThem) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    line(&form, "Edit1")->setText(u"SP9"_s);
    line(&form, "Edit2")->setText(u"苹果"_s);
    findRequired<QComboBox>(&form, u"ComboBox1"_s)->setCurrentText(u"个"_s);

    click(&form, "SpeedButton21");
    EXPECT_EQ(responder.lastText(), u"没有要修改的数据!"_s);
    click(&form, "SpeedButton22");
    EXPECT_EQ(responder.lastText(), u"没有要删除的数据!"_s);

    // Customer page: the unit box starts with the stock unit, an empty price becomes 0.
    click(&form, "SpeedButton20");
    EXPECT_FALSE(findRequired<QToolButton>(&form, u"SpeedButton20"_s)->isEnabled());
    EXPECT_EQ(findRequired<QComboBox>(&form, u"ComboBox71"_s)->currentText(), u"个"_s);
    QTest::keyClicks(line(&form, "Edit13"), u"K1"_s);
    QTest::keyClick(line(&form, "Edit13"), Qt::Key_Return);
    EXPECT_TRUE(form.isEditing(Tsp_spadd_frm::Customers) == false);
    ASSERT_EQ(form.rows().customers.size(), 1u);
    EXPECT_EQ(line(&form, "Edit14")->text(), u"甲公司"_s);
    EXPECT_EQ(line(&form, "Edit81")->text(), u"0"_s);

    // The same partner again: "no" keeps the page editing, and the save refuses.
    click(&form, "SpeedButton20");
    line(&form, "Edit13")->setText(u"K1"_s);
    responder.answer(false);
    click(&form, "SpeedButton23");
    EXPECT_EQ(responder.lastText(), u"此客户已经与这个商品关联过了,是否还要关联?"_s);
    EXPECT_TRUE(form.isEditing(Tsp_spadd_frm::Customers));
    click(&form, "SpeedButton1");
    EXPECT_EQ(responder.lastText(), u"客户--商品关联没有保存!"_s);
    click(&form, "SpeedButton24");
    EXPECT_FALSE(form.isEditing(Tsp_spadd_frm::Customers));
    EXPECT_EQ(line(&form, "Edit13")->text(), u"K1"_s) << "cancel shows the current row again";

    // Barcodes: one per line, duplicates ignoring case skipped with a message each.
    click(&form, "SpeedButton40");
    findRequired<QPlainTextEdit>(&form, u"Memo20"_s)->setPlainText(u"A1\n  a1 \n\nB2"_s);
    click(&form, "SpeedButton43");
    EXPECT_TRUE(responder.saw(u"此条码a1已经与这个商品关联过了,将跳过!"_s));
    ASSERT_EQ(form.rows().barcodes.size(), 2u);

    // Units: "数量1" starts at 1; the stock unit is refused.
    click(&form, "SpeedButton50");
    EXPECT_EQ(line(&form, "Edit94")->text(), u"1"_s);
    findRequired<QComboBox>(&form, u"ComboBox95"_s)->setCurrentText(u"个"_s);
    line(&form, "Edit96")->setText(u"12"_s);
    click(&form, "SpeedButton53");
    EXPECT_EQ(responder.lastText(), u"这个单位是商品的库存单位,没有必要再添加!"_s);
    findRequired<QComboBox>(&form, u"ComboBox95"_s)->setCurrentText(u"箱"_s);
    click(&form, "SpeedButton53");
    ASSERT_EQ(form.rows().units.size(), 1u);

    // Sorted by the operator, newest barcode first, the grid still deletes the row it shows.
    auto* barcodes = findRequired<ld::grid::DataGrid>(&form, u"DBGridEh20"_s);
    EXPECT_EQ(barcodes->columnTitle(u"sptxm"_s), u"条码"_s);
    EXPECT_EQ(barcodes->footerText(barcodes->visibleFields().front(), 1), u"2"_s);
    barcodes->sortByField(u"sptxm"_s, true);
    barcodes->selectRow(0);
    EXPECT_EQ(line(&form, "Edit20")->text(), u"B2"_s);
    responder.answer(true);
    click(&form, "SpeedButton42");
    EXPECT_EQ(responder.lastText(), u"真的要删除这条数据吗?"_s);
    ASSERT_EQ(form.rows().barcodes.size(), 1u);
    EXPECT_EQ(form.rows().barcodes.front().sptxm, u"A1"_s);

    responder.answer(false);  // "还要添加数据吗?"
    click(&form, "SpeedButton1");
    EXPECT_EQ(responder.lastText(), u"还要添加数据吗?"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_khb WHERE spbh = 'SP9' AND khbh = 'K1'"_s).toInt(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT sptxm FROM sp_sp_txmb WHERE spbh = 'SP9'"_s).toString(), u"A1"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sntwo FROM sp_sp_dwb WHERE spbh = 'SP9' AND dwmc = '箱'"_s).toDouble(), 12);
}

TEST_F(GoodsEntryAndList, SimilarNameLookupListsAtMostFive) {
    for (int i = 0; i < 7; ++i)
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc) VALUES (?, ?)"_s, {u"G%1"_s.arg(i), u"Red Apple %1"_s.arg(i)});
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    form.show();
    auto* name = line(&form, "Edit2");
    auto* lookup = findRequired<QTableWidget>(&form, u"DBGridEh1"_s);
    QTest::keyClick(name, Qt::Key_F1);
    EXPECT_FALSE(lookup->isVisible()) << "an empty name hides the lookup";
    name->setText(u"apple"_s);
    QTest::keyClick(name, Qt::Key_F1);
    ASSERT_TRUE(lookup->isVisible());
    EXPECT_EQ(lookup->rowCount(), 5);
    lookup->setCurrentCell(2, 0);
    const QString picked = lookup->item(2, 0)->text();
    QTest::keyClick(lookup, Qt::Key_Return);
    EXPECT_EQ(name->text(), picked);
    EXPECT_FALSE(lookup->isVisible());
    name->setText(u"pear"_s);
    QTest::keyClick(name, Qt::Key_F1);
    EXPECT_FALSE(lookup->isVisible()) << "no match hides the lookup";
}

TEST_F(GoodsEntryAndList, DefaultSupplierComesFromThePartnerPicker) {
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<ld::masterdata::PickerBase*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto* view = picker->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(0, 0));
        picker->pick();
    });
    click(&form, "SpeedButton6");
    EXPECT_EQ(line(&form, "Edit86")->text(), u"K1"_s);
    EXPECT_EQ(line(&form, "Edit87")->text(), u"甲公司"_s);
    form.reject();
    EXPECT_TRUE(sp_wldwselect_frm.isNull()) << "the form frees the pickers it created";
}

TEST_F(GoodsEntryAndList, ListShowsPicturePagesPrintsAndExports) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spty) VALUES ('P1', '图片商品', '个', 'N')"_s);
    conn().execute(u"INSERT INTO sp_sp_gqtb (spbh, t01, t03) VALUES ('P1', ?, ?)"_s,
                   {samplePicture(Qt::darkCyan), samplePicture(Qt::darkRed)});
    Tsp_sp_frm list;
    list.resize(1100, 700);
    auto* grid = findRequired<ld::grid::DataGrid>(&list, u"DBGridEh1"_s);
    ASSERT_EQ(grid->rowCount(), 1);
    auto* panel = findRequired<ld::picture::PictureSlot>(&list, u"Panel11"_s);
    EXPECT_FALSE(panel->hasPicture()) << "pictures wait for a click";
    auto* tabs = findRequired<QTabWidget>(&list, u"Ribsetpage"_s);
    tabs->setCurrentWidget(findRequired<QWidget>(&list, u"TabSheet3"_s));
    EXPECT_TRUE(panel->hasPicture());
    EXPECT_FALSE(findRequired<ld::picture::PictureSlot>(&list, u"Image12"_s)->hasPicture());
    EXPECT_TRUE(findRequired<ld::picture::PictureSlot>(&list, u"Image13"_s)->hasPicture()) << "picture 3 in slot 02";
    if (qEnvironmentVariableIsSet("LEDGERDESK_SCREENSHOT_DIR"))
        list.grab().save(qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR") + u"/goods_list.png"_s);

    // 商品打印: a preview of the list rows.
    findRequired<QAction>(&list, u"N60"_s)->trigger();
    ld::report::ReportPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ld::report::ReportPreview*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->pageCount(), 1);
    delete preview;

    // 导出: without pictures into the path the dialog answers.
    struct Answer : ld::grid::SaveDialog {
        QString path;
        QString getSaveFileName(QWidget*, const QString&, const QString&, const QStringList& filters,
                                QString* selected) override {
            if (selected) *selected = filters.front();
            return path;
        }
    } dialog;
    QTemporaryDir dir;
    dialog.path = dir.filePath(u"goods.xlsx"_s);
    list.setSaveDialog(&dialog);
    findRequired<QAction>(&list, u"N63"_s)->trigger();
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    EXPECT_TRUE(QFile::exists(dialog.path));

    // 网格列: the dialog gets the side grid and its layout key.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<Tsp_xslsz_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LayoutKey, u"sp_sp_frmdtxm"_s);
        EXPECT_EQ(d->Grid->objectName(), u"DBGridEh20"_s);
        d->reject();
    });
    findRequired<QAction>(&list, u"N4"_s)->trigger();
}

TEST_F(GoodsEntryAndList, PrintItemsFollowTheirRights) {
    gSpUser = {u"00009"_s, u"操作员"_s, u"03a3f1k6z_0"_s};
    Tsp_sp_frm list;
    EXPECT_FALSE(findRequired<QAction>(&list, u"N60"_s)->isVisible());
    EXPECT_TRUE(findRequired<QAction>(&list, u"N61"_s)->isVisible());
    EXPECT_TRUE(findRequired<QAction>(&list, u"N611"_s)->isVisible());
    EXPECT_FALSE(findRequired<QToolButton>(&list, u"SpeedButton82"_s)->isVisibleTo(&list));
}

TEST_F(GoodsEntryAndList, EntryFormShowsTheDefaultPictureAndLinks) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('P1', '图片商品', '个')"_s);
    conn().execute(u"INSERT INTO sp_sp_gqtb (spbh, t01) VALUES ('P1', ?)"_s, {samplePicture(Qt::darkGreen)});
    conn().execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj, jydw) VALUES ('P1', 'K1', 3.5, '个')"_s);
    Tsp_spadd_frm form;
    form.Mode = u"update"_s;
    form.Rows = {u"P1"_s};
    form.Current = 0;
    form.prepare();
    form.resize(1000, 640);
    EXPECT_TRUE(findRequired<ld::picture::PictureSlot>(&form, u"Image11"_s)->hasPicture());
    findRequired<QTabWidget>(&form, u"Ribsetpage"_s)->setCurrentWidget(findRequired<QWidget>(&form, u"TabSheet2"_s));
    EXPECT_EQ(line(&form, "Edit13")->text(), u"K1"_s);
    EXPECT_EQ(line(&form, "Edit14")->text(), u"甲公司"_s);
    EXPECT_TRUE(line(&form, "Edit13")->isReadOnly()) << "browsing";
    if (qEnvironmentVariableIsSet("LEDGERDESK_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR") + u"/goods_entry.png"_s);

    // Changing the row and saving updates the stored link.
    click(&form, "SpeedButton21");
    line(&form, "Edit81")->setText(u"4.25"_s);
    click(&form, "SpeedButton23");
    click(&form, "SpeedButton1");
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT spdj FROM sp_sp_khb WHERE spbh = 'P1'"_s).toDouble(), 4.25);
}

TEST_F(GoodsEntryAndList, CopyFillsANewItemThatSavesUnderItsOwnCode) {
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj) VALUES ('S1', '样品', '个', 2)"_s);
    conn().execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj, jydw) VALUES ('S1', 'K1', 3, '个')"_s);
    conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('S1', 'T-1')"_s);
    Tsp_spadd_frm form;
    form.Mode = u"add"_s;
    form.prepare();
    EXPECT_TRUE(findRequired<QToolButton>(&form, u"Button7"_s)->isVisibleTo(&form));
    QString asked;
    Tsp_spadd_frm::copyHook = [&asked](Tsp_spadd_frm* f) {
        asked = f->Mode;
        f->copyFrom(u"S1"_s);
    };
    click(&form, "Button7");
    Tsp_spadd_frm::copyHook = nullptr;
    EXPECT_EQ(asked, u"add"_s);
    EXPECT_EQ(line(&form, "Edit2")->text(), u"样品"_s);
    EXPECT_EQ(line(&form, "Edit1")->text(), u"S1"_s) << "codes typed by hand are copied too";
    line(&form, "Edit1")->setText(u"S2"_s);
    responder.defaultAnswer = true;  // the shared name is confirmed
    responder.answer(true);
    responder.answer(false);  // "还要添加数据吗?"
    click(&form, "SpeedButton1");
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_khb WHERE spbh = 'S2'"_s).toInt(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_txmb WHERE spbh IN ('S1', 'S2')"_s).toInt(), 2)
        << "the original keeps its barcode";
}

TEST_F(GoodsEntryAndList, SettingsSearchAndLookMode) {
    ld::goods::ColumnDefinition a{.zdmc = u"颜色"_s, .nx = u"文字(100以内)"_s, .xskd = u"60"_s};
    ld::goods::ColumnDefinition b{.zdmc = u"重量"_s, .nx = u"数字"_s, .xskd = u"60"_s, .bt = true};
    ld::goods::addCustomColumn(conn(), a, u"0.######"_s);
    ld::goods::addCustomColumn(conn(), b, u"0.######"_s);
    Tsp_spsz_frm form;
    ASSERT_TRUE(form.prepare());
    ASSERT_EQ(form.definitions().size(), 2u);
    QTimer::singleShot(0, [] {
        auto* find = qobject_cast<Tsp_spszfind_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->windowTitle(), u"查询自定义列"_s);
        findRequired<QComboBox>(find, u"ComboBox1"_s)->setCurrentText(u"数字"_s);
        findRequired<QToolButton>(find, u"SpeedButton1"_s)->click();
        find->reject();
    });
    click(&form, "SpeedButton7");
    ASSERT_EQ(form.definitions().size(), 1u);
    EXPECT_EQ(form.definitions().front().zdmc, u"重量"_s);

    click(&form, "SpeedButton3");
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<Tsp_spszadd_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), u"查看自定义列"_s);
        EXPECT_TRUE(findRequired<QLineEdit>(editor, u"Edit11"_s)->isReadOnly());
        EXPECT_FALSE(findRequired<QToolButton>(editor, u"SpeedButton57"_s)->isEnabled());
        findRequired<QToolButton>(editor, u"SpeedButton58"_s)->click();
        EXPECT_EQ(findRequired<QLineEdit>(editor, u"Edit11"_s)->text(), u"重量"_s);
        EXPECT_FALSE(findRequired<QToolButton>(editor, u"SpeedButton58"_s)->isEnabled());
        editor->reject();
    });
    click(&form, "SpeedButton82");
    EXPECT_EQ(form.ColumnsChanged, u"N"_s) << "looking and searching change nothing";
}

}  // namespace
