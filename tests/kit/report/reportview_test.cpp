// The report windows through their widgets: preview, designer, the
// report-save dialog and the print, design and restore items end to end.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "kit/report/capitals.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/renderer.h"
#include "kit/report/reportactions.h"
#include "kit/report/reportdesigner.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reportstore.h"
#include "kit/report/sp_reportsave.h"
#include "kit/report/templatestream.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::report;
using ld::test::findRequired;

namespace {

TableRows lines(int count) {
    TableRows rows({u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s});
    for (int i = 1; i <= count; ++i) rows.addRow({u"SP%1"_s.arg(i, 4, 10, QChar(u'0')), u"红富士苹果%1"_s.arg(i), 2.0, 10.0 * i});
    return rows;
}

ReportTemplate documentTemplate() {
    DefaultTemplateSpec spec;
    spec.caption = u"采购进货单"_s;
    spec.document = true;
    spec.columns = {{.field = u"spbh"_s, .title = u"商品编号"_s, .width = 90},
                    {.field = u"spmc"_s, .title = u"商品名称"_s, .width = 200},
                    {.field = u"sl"_s, .title = u"数量"_s, .width = 70, .format = u"0.##"_s, .sum = true, .numeric = true},
                    {.field = u"je"_s, .title = u"金额"_s, .width = 90, .format = u"0.00"_s, .sum = true, .numeric = true}};
    spec.headerFields = {{u"djbh"_s, u"单据编号"_s}, {u"gysmc"_s, u"供应商"_s}};
    return buildDefaultTemplate(spec);
}

ReportContext context(ld::db::Connection& conn) {
    return {.conn = &conn, .key = u"sp_cgjhgl_frm"_s, .caption = u"采购进货管理"_s, .czybh = u"00001"_s,
            .czyxm = u"张三"_s, .gsmc = u"星辰贸易有限公司"_s};
}

// Clicks a button of the modal dialog that opens next.
void clickInNextDialog(const QString& button, const std::function<void(QDialog*)>& prepare = {}) {
    QTimer::singleShot(0, [button, prepare] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (prepare) prepare(dialog);
        findRequired<QPushButton>(dialog, button)->click();
    });
}

class ReportWindows : public ld::test::DbTest {
protected:
    ld::test::ScriptedResponder responder;
};

}  // namespace

TEST_F(ReportWindows, PrintDesignSaveReloadRestore) {
    const TableRows rows = lines(60);
    const Variables vars{{u"djbh"_s, u"CJ2403010001"_s}, {u"gysmc"_s, u"华东供应商"_s}};
    const ReportContext ctx = context(conn());
    const ReportTemplate initial = documentTemplate();

    // Print with the default template: no stored row yet.
    ReportPreview* preview = printReport(nullptr, ctx, initial, rows, vars, {{u"YMemo88"_s, AmountInCapitals(18300)}});
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->pageCount(), 2);
    EXPECT_TRUE(preview->report().pageTexts(0).contains(u"星辰贸易有限公司"_s));
    const QStringList lastTexts = preview->report().pageTexts(preview->pageCount() - 1);
    EXPECT_TRUE(lastTexts.contains(u"壹万捌仟叁佰元"_s));
    EXPECT_TRUE(lastTexts.contains(u"18300.00"_s));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"print.pdf"_s);
    ASSERT_TRUE(preview->exportPdfTo(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // A link planted at the chosen name is replaced; its target keeps its bytes.
    const QString target = dir.filePath(u"target"_s);
    const QString linked = dir.filePath(u"linked.pdf"_s);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    ASSERT_TRUE(QFile::link(target, linked));
    ASSERT_TRUE(preview->exportPdfTo(linked));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(QFileInfo(target).size(), 4);
    EXPECT_GT(QFileInfo(linked).size(), 1000);
    findRequired<QPushButton>(preview, u"btnNext"_s)->click();
    EXPECT_EQ(preview->page(), 1);
    auto* zoom = findRequired<QComboBox>(preview, u"zoomBox"_s);
    // It opens with the page as wide as the window shows it, and follows the window's width.
    preview->show();
    QApplication::processEvents();
    auto* scroll = findRequired<QScrollArea>(preview, u"pageScroll"_s);
    const auto fitted = [&] {
        return scroll->contentsRect().width() - scroll->verticalScrollBar()->sizeHint().width() - 2;
    };
    EXPECT_TRUE(preview->fitsWidth());
    EXPECT_EQ(zoom->currentText(), u"页宽"_s);
    EXPECT_NEAR(preview->shownImage().width(), fitted(), 2);
    preview->resize(1300, 700);
    QApplication::processEvents();
    EXPECT_NEAR(preview->shownImage().width(), fitted(), 2);
    zoom->setCurrentIndex(zoom->findData(1.0));
    const int before = preview->shownImage().width();
    EXPECT_NEAR(before, preview->report().pageWidth * 96 / 25.4, 2) << "the page at its size on a 96 dpi screen";
    zoom->setCurrentIndex(zoom->findData(2.0));
    EXPECT_NEAR(preview->shownImage().width(), before * 2, 2);
    EXPECT_FALSE(preview->fitsWidth());
    preview->close();

    // Design: change the caption through the widgets, then save through the dialog.
    ReportDesigner* designer = designReport(nullptr, ctx, initial, &rows, vars);
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(designer->selectByName(u"Memo_caption"_s));
    auto* text = findRequired<QLineEdit>(designer, u"objText"_s);
    text->selectAll();
    QInputMethodEvent typed;  // Chinese arrives through the input method
    typed.setCommitString(u"采购进货单(设计)"_s);
    QApplication::sendEvent(text, &typed);
    EXPECT_TRUE(designer->preview().pageTexts(0).contains(u"采购进货单(设计)"_s));
    clickInNextDialog(u"btnDatabase"_s);
    findRequired<QPushButton>(designer, u"btnSave"_s)->click();
    designer->close();

    ReportTemplate loaded = initial;
    ASSERT_TRUE(LoadReport(conn(), ctx.key, &loaded).loaded);
    EXPECT_EQ(loaded.findObject(u"Memo_caption"_s)->text, u"采购进货单(设计)"_s);

    // A second design becomes current; the first saved one stays initial.
    designer = designReport(nullptr, ctx, initial, &rows, vars);
    ASSERT_TRUE(designer->selectByName(u"Memo_caption"_s));
    designer->deleteSelected();
    clickInNextDialog(u"btnDatabase"_s);
    designer->save();
    designer->close();
    ASSERT_TRUE(LoadReport(conn(), ctx.key, &loaded).loaded);
    EXPECT_EQ(loaded.findObject(u"Memo_caption"_s), nullptr);

    // Restore: asked, restored, reported.
    responder.answer(true);
    EXPECT_TRUE(restoreReport(nullptr, ctx));
    EXPECT_TRUE(responder.saw(u"将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"_s));
    EXPECT_EQ(responder.lastText(), u"恢复初始报表成功!"_s);
    ASSERT_TRUE(LoadReport(conn(), ctx.key, &loaded).loaded);
    EXPECT_EQ(loaded.findObject(u"Memo_caption"_s)->text, u"采购进货单(设计)"_s);
}

// Nothing designed was stored: the initial template is in use, so the
// restore succeeds and says so; 否 restores nothing and says nothing.
TEST_F(ReportWindows, RestoreWithoutAStoredRowSaysSuccessAndNoIsNo) {
    ReportContext ctx = context(conn());
    ctx.key = u"sp_never_designed_frm"_s;
    responder.answer(false);
    EXPECT_FALSE(restoreReport(nullptr, ctx));
    EXPECT_FALSE(responder.saw(u"恢复初始报表成功!"_s)) << "否";
    responder.clear();
    responder.answer(true);
    EXPECT_TRUE(restoreReport(nullptr, ctx));
    EXPECT_EQ(responder.texts(), QStringList({u"将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"_s,
                                              u"恢复初始报表成功!"_s}));
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_reportb WHERE bbbh = ?"_s, {ctx.key}).toInt(), 0);

    conn().failStatement(1);
    responder.answer(true);
    EXPECT_FALSE(restoreReport(nullptr, ctx));
    conn().failStatement(0);
    const QStringList texts = responder.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2], u"恢复报表时出现错误,可能是数据库连接中断引起的!"_s);
    EXPECT_EQ(texts.last(), u"出现错误,可能是数据库连接中断引起的!"_s);
}

TEST_F(ReportWindows, PrintStopsWhenTheStoredTemplateCannotBeRead) {
    conn().execute(u"INSERT INTO sp_reportb (bbbh, bbmc, zdybb, mrbb) VALUES (?, ?, ?, ?)"_s,
                   {u"sp_cgjhgl_frm"_s, u"x"_s, u"garbage"_s, u"garbage"_s});
    const TableRows rows = lines(1);
    EXPECT_EQ(printReport(nullptr, context(conn()), documentTemplate(), rows), nullptr);
    EXPECT_EQ(responder.texts(), QStringList({u"查询报表出现错误,可能是数据库连接中断引起的!"_s,
                                              u"出现错误,可能是数据库连接中断引起的!"_s}));
}

TEST_F(ReportWindows, SaveDialogWritesFileAndDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"采购.frf"_s);
    const ReportTemplate t = documentTemplate();
    Tsp_reportsave_frm dialog({&conn(), u"sp_x_frm"_s, u"某报表"_s, u"00001"_s, u"张三"_s}, t);
    EXPECT_EQ(dialog.windowTitle(), u"保存报表"_s);
    dialog.setFileChooser([&] { return path; });
    findRequired<QPushButton>(&dialog, u"btnBoth"_s)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ReportTemplate fromFile, fromDb;
    ASSERT_TRUE(loadReportFromFile(path, &fromFile).ok);
    ASSERT_TRUE(LoadReport(conn(), u"sp_x_frm"_s, &fromDb).loaded);
    EXPECT_TRUE(fromFile == t);
    EXPECT_TRUE(fromDb == t);

    // The same name typed without ".frf": asked about, and kept on a no.
    QFile::resize(path, 3);
    Tsp_reportsave_frm again({&conn(), u"sp_x_frm"_s, u"某报表"_s, u"00001"_s, u"张三"_s}, t);
    again.setFileChooser([&] { return dir.filePath(u"采购"_s); });
    responder.clear();
    responder.answer(false);
    findRequired<QPushButton>(&again, u"btnLocal"_s)->click();
    EXPECT_EQ(responder.texts(), QStringList{u"这个文件名已经存在,要覆盖吗?"_s});
    EXPECT_EQ(QFileInfo(path).size(), 3);
    EXPECT_NE(again.result(), QDialog::Accepted);
    responder.answer(true);
    findRequired<QPushButton>(&again, u"btnLocal"_s)->click();
    ASSERT_TRUE(loadReportFromFile(path, &fromFile).ok);
    EXPECT_TRUE(fromFile == t);

    // Cancelling the file choice saves nothing and leaves the dialog open.
    Tsp_reportsave_frm second({&conn(), u"sp_y_frm"_s, u"另一个"_s, u"1"_s, u"2"_s}, t);
    second.setFileChooser([] { return QString(); });
    findRequired<QPushButton>(&second, u"btnBoth"_s)->click();
    EXPECT_NE(second.result(), QDialog::Accepted);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_reportb WHERE bbbh = ?"_s, {u"sp_y_frm"_s}));
}

TEST(ReportDesignerWidget, MouseMovesAndSizesObjectsAndBandsComeAndGo) {
    ReportTemplate t;
    t.addBand(BandKind::MasterData, 20).objects.push_back(
        {.name = u"a"_s, .rect = {10, 2, 30, 6}, .text = u"[spmc]"_s});
    ReportDesigner designer(t);
    designer.resize(1200, 800);
    designer.show();
    auto* canvas = findRequired<DesignCanvas>(&designer, u"designCanvas"_s);
    const QRect r = canvas->objectRect(0, 0);
    const double k = DesignCanvas::kPixelsPerMm;

    // Drag the middle: moves by 15 mm right, 3 mm down.
    QTest::mousePress(canvas, Qt::LeftButton, {}, r.center());
    QTest::mouseMove(canvas, r.center() + QPoint(int(15 * k), int(3 * k)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, r.center() + QPoint(int(15 * k), int(3 * k)));
    ASSERT_NE(designer.selectedObject(), nullptr);
    EXPECT_NEAR(designer.selectedObject()->rect.x(), 25, 0.6);
    EXPECT_NEAR(designer.selectedObject()->rect.y(), 5, 0.6);

    // Drag the lower right corner: 10 mm wider.
    const QRect moved = canvas->objectRect(0, 0);
    const QPoint corner = moved.bottomRight() - QPoint(1, 1);
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas, corner + QPoint(int(10 * k), 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner + QPoint(int(10 * k), 0));
    EXPECT_NEAR(designer.selectedObject()->rect.width(), 40, 0.6);
    EXPECT_NEAR(designer.selectedObject()->rect.x(), 25, 0.6);

    // Font and alignment through the side panel.
    findRequired<QComboBox>(&designer, u"objAlign"_s)->setCurrentIndex(2);
    EXPECT_EQ(designer.selectedObject()->align, Align::Right);

    // Bands and objects come and go; page set-up applies.
    findRequired<QComboBox>(&designer, u"bandKindBox"_s)->setCurrentIndex(0);
    findRequired<QPushButton>(&designer, u"btnAddBand"_s)->click();
    ASSERT_EQ(designer.reportTemplate().bands.size(), 2u);
    EXPECT_EQ(designer.reportTemplate().bands[0].kind, BandKind::ReportTitle);
    findRequired<QPushButton>(&designer, u"btnAddBarcode"_s)->click();
    EXPECT_EQ(designer.reportTemplate().bands[0].objects.size(), 1u);
    EXPECT_EQ(designer.selectedObject()->kind, ObjectKind::Barcode);
    findRequired<QPushButton>(&designer, u"btnDelete"_s)->click();
    EXPECT_TRUE(designer.reportTemplate().bands[0].objects.empty());
    findRequired<QPushButton>(&designer, u"btnDeleteBand"_s)->click();
    EXPECT_EQ(designer.reportTemplate().bands.size(), 1u);
    auto* width = findRequired<QDoubleSpinBox>(&designer, u"pageWidth"_s);
    width->setValue(148);
    EXPECT_EQ(designer.reportTemplate().pageWidth, 148);
    EXPECT_EQ(designer.preview().pageWidth, 148);
}

// Writes report-preview.png beside the test: Chinese text, the company name
// and a barcode, as the preview shows them.
TEST(ReportScreenshot, PreviewShowsChineseTextCompanyAndBarcode) {
    ReportTemplate t = documentTemplate();
    Band* title = t.band(BandKind::ReportTitle);
    ReportObject bar{.kind = ObjectKind::Barcode, .name = u"Barcode1"_s, .rect = {130, 19, 60, 14}, .text = u"[djbh]"_s};
    title->objects.push_back(bar);
    title->height = std::max(title->height, 34.0);
    SetReportCompanyName(t, u"星辰贸易有限公司"_s);
    const TableRows rows = lines(8);
    ReportPreview preview(layoutReport(t, rows, {{u"djbh"_s, u"CJ2403010001"_s}, {u"gysmc"_s, u"华东供应商"_s}}),
                          u"采购进货单"_s);
    preview.resize(1000, 1200);
    preview.show();
    const QImage shot = preview.grab().toImage();
    ASSERT_TRUE(shot.save(QDir::current().filePath(u"report-preview.png"_s)));

    const QImage page = preview.shownImage();
    // The barcode's box holds both dark bars and white gaps, at the zoom the
    // preview shows the page (fitted to its width).
    const double k = 96 / 25.4 * preview.zoom();
    const QRect box(int((t.marginLeft + 130) * k), int((t.marginTop + 19) * k), int(60 * k), int(10 * k));
    int dark = 0, light = 0;
    for (int x = box.left(); x < box.right(); ++x) {
        const int g = qGray(page.pixel(x, box.center().y()));
        (g < 80 ? dark : light) += g < 80 || g > 200;
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
}

TEST(ReportDesignerWidget, PictureObjectsTakeAPictureFileAndPrintIt) {
    ld::test::ScriptedResponder responder;
    QTemporaryDir dir;
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath(u"标志.png"_s);
    ASSERT_TRUE(red.save(png));
    const QString notPicture = dir.filePath(u"readme.txt"_s);
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    ReportTemplate t;
    t.addBand(BandKind::ReportTitle, 30);
    ReportDesigner designer(t);
    designer.show();
    QString chosen;
    designer.setPictureChooser([&] { return chosen; });
    auto* load = findRequired<QPushButton>(&designer, u"btnLoadPicture"_s);
    designer.select(0, -1);
    EXPECT_FALSE(load->isEnabled()) << "no picture object chosen";

    findRequired<QPushButton>(&designer, u"btnAddPicture"_s)->click();
    ASSERT_NE(designer.selectedObject(), nullptr);
    EXPECT_EQ(designer.selectedObject()->kind, ObjectKind::Picture);
    EXPECT_TRUE(load->isEnabled());

    // A file that is no picture is refused and changes nothing.
    chosen = notPicture;
    load->click();
    EXPECT_EQ(responder.lastText(), u"无法读取这个图片文件!"_s);
    EXPECT_TRUE(designer.selectedObject()->picture.isEmpty());

    // Cancelling the file choice changes nothing either.
    chosen.clear();
    load->click();
    EXPECT_TRUE(designer.selectedObject()->picture.isEmpty());

    chosen = png;
    load->click();
    ASSERT_FALSE(designer.selectedObject()->picture.isEmpty());
    const QString name = designer.selectedObject()->name;
    // The live preview places the picture, and the stream keeps it.
    bool placed = false;
    for (const auto& item : designer.preview().items)
        placed = placed || (item.kind == ObjectKind::Picture && !item.picture.isEmpty());
    EXPECT_TRUE(placed);
    ReportTemplate back;
    ASSERT_TRUE(readTemplate(writeTemplate(designer.reportTemplate()), &back));
    ASSERT_NE(back.findObject(name), nullptr);
    EXPECT_EQ(back.findObject(name)->picture, designer.selectedObject()->picture);

    // The canvas shows the picture itself inside the object's box.
    auto* canvas = findRequired<DesignCanvas>(&designer, u"designCanvas"_s);
    const QImage shot = canvas->grab().toImage();
    const QPoint mid = canvas->objectRect(0, 0).center();
    EXPECT_EQ(QColor(shot.pixel(mid)), QColor(Qt::red));

    findRequired<QPushButton>(&designer, u"btnClearPicture"_s)->click();
    EXPECT_TRUE(designer.selectedObject()->picture.isEmpty());
}

TEST(ReportDesignerWidget, KeyboardTextFontAndBandHeightEdit) {
    ReportTemplate t;
    t.addBand(BandKind::MasterData, 20).objects.push_back({.name = u"a"_s, .rect = {10, 2, 30, 6}, .text = u"[spmc]"_s});
    t.band(BandKind::MasterData)->objects.push_back({.name = u"b"_s, .rect = {50, 2, 30, 6}, .text = u"[sl]"_s});
    TableRows rows({u"spmc"_s, u"sl"_s});
    rows.addRow({u"苹果"_s, 3});
    ReportDesigner designer(t);
    designer.setSampleRows(&rows);
    designer.show();
    auto* canvas = findRequired<DesignCanvas>(&designer, u"designCanvas"_s);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 0).center());
    ASSERT_NE(designer.selectedObject(), nullptr);
    EXPECT_EQ(designer.selectedObject()->name, u"a"_s);

    // Arrows move by half a millimetre; with Shift they size.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(designer.selectedObject()->rect.x(), 10.5);
    EXPECT_DOUBLE_EQ(designer.selectedObject()->rect.y(), 2.5);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(designer.selectedObject()->rect.width(), 30.5);

    // Text, expression, format and font through the side panel reach the preview.
    auto* text = findRequired<QLineEdit>(&designer, u"objText"_s);
    text->clear();
    QTest::keyClicks(text, u"Name: [spmc]"_s);
    EXPECT_EQ(designer.selectedObject()->text, u"Name: [spmc]"_s);
    EXPECT_TRUE(designer.preview().pageTexts(0).contains(u"Name: 苹果"_s));
    findRequired<QDoubleSpinBox>(&designer, u"objFontSize"_s)->setValue(14);
    findRequired<QCheckBox>(&designer, u"objBold"_s)->setChecked(true);
    findRequired<QCheckBox>(&designer, u"objItalic"_s)->setChecked(true);
    EXPECT_EQ(designer.selectedObject()->fontSize, 14);
    EXPECT_TRUE(designer.selectedObject()->bold);
    EXPECT_TRUE(designer.selectedObject()->italic);
    findRequired<QDoubleSpinBox>(&designer, u"bandHeight"_s)->setValue(25);
    EXPECT_EQ(designer.reportTemplate().bands[0].height, 25);

    // Delete removes the selected object only.
    QTest::keyClick(canvas, Qt::Key_Delete);
    ASSERT_EQ(designer.reportTemplate().bands[0].objects.size(), 1u);
    EXPECT_EQ(designer.reportTemplate().bands[0].objects[0].name, u"b"_s);
    EXPECT_EQ(designer.selectedObject(), nullptr);
    QTest::keyClick(canvas, Qt::Key_Delete);  // nothing selected: nothing happens
    EXPECT_EQ(designer.reportTemplate().bands[0].objects.size(), 1u);
}

// Writes report-designer.png beside the test: the designer on a document
// template with a picture object, as the operator sees it.
TEST(ReportScreenshot, DesignerShowsBandsObjectsAndPicture) {
    ReportTemplate t = documentTemplate();
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(40, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    t.band(BandKind::ReportTitle)->objects.push_back(
        {.kind = ObjectKind::Picture, .name = u"Picture1"_s, .rect = {0, 0, 24, 12}, .picture = png});
    SetReportCompanyName(t, u"星辰贸易有限公司"_s);
    const TableRows rows = lines(5);
    ReportDesigner designer(t);
    designer.setSampleRows(&rows, {{u"djbh"_s, u"CJ2403010001"_s}, {u"gysmc"_s, u"华东供应商"_s}});
    designer.resize(1280, 800);
    designer.show();
    ASSERT_TRUE(designer.selectByName(u"Memo_caption"_s));
    QApplication::processEvents();
    const QImage shot = designer.grab().toImage();
    ASSERT_TRUE(shot.save(QDir::current().filePath(u"report-designer.png"_s)));
    EXPECT_EQ(findRequired<QLineEdit>(&designer, u"objText"_s)->text(), u"采购进货单"_s);
    EXPECT_TRUE(designer.preview().pageTexts(0).contains(u"星辰贸易有限公司"_s));
}

namespace {

// 导出PDF asks before replacing a file under the name it writes, also when the
// typed name lacks ".pdf" and the dialog saw no file under it.
struct PdfCase {
    const char* name;
    const char* typed;     // what the operator types, relative to the folder
    bool existing;         // "report.pdf" is there before
    bool agree;            // the answer to the overwrite question
    bool asked;
    bool written;          // "report.pdf" holds the new PDF afterwards
};

class PdfExport : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PdfExport, AsksBeforeReplacingTheFileUnderTheNameWritten) {
    const PdfCase& c = GetParam();
    ld::test::ScriptedResponder responder;
    responder.answer(c.agree);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"report.pdf"_s);
    if (c.existing) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older file");
    }
    ReportPreview preview(layoutReport(documentTemplate(), lines(2), {}), u"采购进货单"_s);
    preview.setPathAsker([&](QWidget*, const QString&) { return dir.filePath(QString::fromUtf8(c.typed)); });
    preview.exportPdfWithDialog();
    EXPECT_EQ(responder.saw(u"这个文件名已经存在,要覆盖吗?"_s), c.asked);
    QFile f(target);
    ASSERT_EQ(f.exists(), c.existing || c.written);
    if (f.exists()) {
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().startsWith("%PDF"), c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfExport,
    ::testing::Values(PdfCase{"typed_without_pdf_over_an_existing_file_refused", "report", true, false, true, false},
                      PdfCase{"typed_without_pdf_over_an_existing_file_agreed", "report", true, true, true, true},
                      PdfCase{"typed_with_pdf_over_an_existing_file_refused", "report.pdf", true, false, true, false},
                      PdfCase{"a_new_name_is_written_without_a_question", "report", false, false, false, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
