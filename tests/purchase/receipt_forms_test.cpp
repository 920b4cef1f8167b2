#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <cmath>
#include <limits>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/document_ops.h"
#include "goods/pickers/sp_gys_spglselect.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/office/workbook.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/report/capitals.h"
#include "kit/report/layout.h"
#include "kit/report/reportdesigner.h"
#include "shell/sp_public.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class ReceiptForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, zk, ty) VALUES ('G001', '华南五金', '广州', 0.9, 'N')"_s);
        c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh) VALUES ('G001', '张【99】三', '采购部', '020-1')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spbj, sptxm, spty) "
                  u"VALUES ('A001', '螺丝', '个', 10, 12, '6901', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spbj, spty) VALUES ('B002', '螺母', '个', 2.5, 3, 'N')"_s);
        c.execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('B002', '6902')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('C003', '停用件', '个', 1, 'Y')"_s);
        list = new Tsp_cgjhgl_frm();
        list->show();
    }
    void TearDown() override {
        delete list.data();
        ld::family::setGoodsPicker({});  // the real picker would wait for an operator
        ld::shell::setCustomColumns({});
        BusinessDbTest::TearDown();
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    // Opens the entry form as the list's add button does and fills a receipt.
    Tsp_cgjhgladd_frm* newReceipt(const QString& paid) {
        auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
        EXPECT_TRUE(f);
        f->show();
        auto* supplier = findRequired<QLineEdit>(f, u"Edit3"_s);
        supplier->setText(u"G001"_s);
        f->Edit3Exit();
        findRequired<QComboBox>(f, u"ComboBox51"_s)->setCurrentIndex(0);
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        // The code box keeps its code, which would win over the scan.
        findRequired<QLineEdit>(f, u"Edit5"_s)->clear();
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit7"_s), u"6902"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        f->findChild<QLineEdit*>(u"Edit70"_s)->setText(paid);
        return f;
    }

    // Types a quantity into a line through the grid's model, as editing a cell does.
    static void setCell(Tsp_cgjhgladd_frm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }

    QString saveNew(const QString& paid = u"0"_s) {
        Tsp_cgjhgladd_frm* f = newReceipt(paid);
        setCell(f, 0, u"sl"_s, 3);
        setCell(f, 1, u"sl"_s, 4);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        const QString djbh = f->number();
        delete f;
        return djbh;
    }

    QPointer<Tsp_cgjhgl_frm> list;
};

TEST_F(ReceiptForms, TheRoadOfOneReceiptThroughTheWidgets) {
    ld::test::ScriptedResponder responder;
    EXPECT_EQ(list->objectName(), u"sp_cgjhgl_frm"_s);
    EXPECT_EQ(list->windowTitle(), u"采购进货管理"_s);

    Tsp_cgjhgladd_frm* f = newReceipt(u"30"_s);
    EXPECT_EQ(f->windowTitle(), u"添加采购进货"_s);
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit4"_s)->text(), u"华南五金"_s);
    // The contact's name holds brackets; the id still comes from the item's data.
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit56"_s)->text(), u"采购部"_s);
    ld::dataset::DataSet* lines = f->lines();
    ASSERT_EQ(lines->rowCount(), 2) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(lines->value(0, u"spbh"_s).toString(), u"A001"_s);
    EXPECT_EQ(lines->value(1, u"spbh"_s).toString(), u"B002"_s);
    EXPECT_EQ(lines->value(1, u"sptxm"_s).toString(), u"6902"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"dj"_s).toDouble(), 10.0);  // the purchase price by default
    EXPECT_DOUBLE_EQ(lines->value(1, u"dj"_s).toDouble(), 2.5);
    setCell(f, 0, u"sl"_s, 3);
    setCell(f, 1, u"sl"_s, 4);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 30.0);

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    EXPECT_EQ(djbh, u"CJ"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u"0001"_s)
        << responder.texts().join(u'|').toStdString();
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton2"_s)->isEnabled());
    EXPECT_TRUE(findRequired<QToolButton>(f, u"SpeedButton60"_s)->isEnabled());
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toDouble(), 40.0);
    EXPECT_EQ(scalar(u"SELECT lxr_xm FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"张【99】三"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT cxyje FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toDouble(), 30.0);
    delete f;
    EXPECT_EQ(list->currentNumber(), djbh);

    // Audit: stock rises and an audited payment document appears.
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(ld::purchase::purchaseReceiptKind().questions.confirmAudit));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 3.0);
    const QString cwdh = scalar(u"SELECT cwdh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString();
    EXPECT_TRUE(cwdh.startsWith(u"YF"_s));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {cwdh}).toInt(), 1);

    // Print preview: the laid-out document carries its lines and the total in capitals.
    list->N60Click();
    ASSERT_TRUE(list->lastPreview());
    const QString dump = list->lastPreview()->report().dump();
    EXPECT_TRUE(dump.contains(ld::report::AmountInCapitals(40.0))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"螺丝"_s));
    EXPECT_TRUE(dump.contains(u"采购进货单"_s));
    delete list->lastPreview();

    // An audited receipt is neither changed nor deleted.
    responder.clear();
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton4"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"审核过的单据不能删除!"_s);
    EXPECT_EQ(list->createEntry(u"update"_s), nullptr);
    EXPECT_EQ(responder.lastText(), u"审核过的单据不能修改!"_s);

    // Un-audit takes back the stock and the payment document.
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 0.0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb"_s).toInt(), 0);

    // Void needs an audited receipt; afterwards it can be neither un-audited nor deleted.
    responder.clear();
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"此单据还没有审核,不能作废,如不需要请直接删除!"_s);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT sfzf FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 0.0);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"此单据已经作废,不能进行反审操作!"_s);
    EXPECT_EQ(list->headerGrid()->rowColour(0), QColor(Qt::red));

    // A second, unaudited receipt is deleted with its lines.
    const QString second = saveNew();
    EXPECT_TRUE(second.endsWith(u"0002"_s));
    ASSERT_TRUE(list->locate(second));
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton4"_s), Qt::LeftButton);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgjhb WHERE djbh = ?"_s, {second}).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ?"_s, {second}).toInt(), 0);
}

namespace {

// The placed texts of one object, in placing order.
QStringList placed(const ld::report::LaidOutReport& r, const QString& object) {
    QStringList out;
    for (const auto& i : r.items)
        if (i.object == object) out << i.text;
    return out;
}

const ld::report::PlacedItem* firstPlaced(const ld::report::LaidOutReport& r, const QString& object) {
    for (const auto& i : r.items)
        if (i.object == object) return &i;
    return nullptr;
}

}  // namespace

// A three-line receipt printed from the list: under each title the value of
// its own field, as the lines grid shows it, and the database's totals.
TEST_F(ReceiptForms, ThePrintShowsEachLineValueUnderItsTitleAndTheTotals) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, sptxm, spty) "
                   u"VALUES ('D004', '垫片', '片', 12.5, '6904', 'N')"_s);
    Tsp_cgjhgladd_frm* f = newReceipt(u"0"_s);
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"D004"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(f->lines()->rowCount(), 3);
    const double quantities[] = {10, 20, 5};
    for (int row = 0; row < 3; ++row) setCell(f, row, u"sl"_s, quantities[row]);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    delete f;
    ASSERT_TRUE(list->locate(djbh));

    list->N60Click();
    ASSERT_TRUE(list->lastPreview());
    const ld::report::LaidOutReport& r = list->lastPreview()->report();
    ld::grid::DataGrid* g = list->lineGrid();
    const ld::dataset::DataSet* d = g->dataSet();
    ASSERT_EQ(d->rowCount(), 3);
    const QStringList shown = g->visibleFields();
    for (const char* must : {"spbh", "spmc", "sl", "dj", "je", "sptxm", "spdwmc"}) ASSERT_TRUE(shown.contains(QLatin1String(must)));
    for (const QString& field : shown) {
        SCOPED_TRACE(field.toStdString());
        QStringList expected;
        for (int row = 0; row < 3; ++row) expected << d->displayText(row, d->fieldIndex(field));
        EXPECT_EQ(placed(r, u"Memo_d_"_s + field), expected);
        const auto* title = firstPlaced(r, u"Memo_t_"_s + field);
        const auto* cell = firstPlaced(r, u"Memo_d_"_s + field);
        ASSERT_TRUE(title && cell);
        EXPECT_EQ(title->text, g->columnTitle(field));
        EXPECT_DOUBLE_EQ(title->rect.left(), cell->rect.left());  // the value stands under its title
    }
    const double sl = scalar(u"SELECT SUM(sl) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}).toDouble();
    const double je = scalar(u"SELECT SUM(je) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}).toDouble();
    EXPECT_DOUBLE_EQ(sl, 35.0);
    EXPECT_EQ(placed(r, u"Memo_s_sl"_s), QStringList{ld::report::formatNumber(sl, gSpSz.slgs)});
    EXPECT_EQ(placed(r, u"Memo_s_je"_s), QStringList{ld::report::formatNumber(je, gSpSz.jegs)});
    EXPECT_EQ(placed(r, u"YMemo88"_s), QStringList{ld::report::AmountInCapitals(je)});
    EXPECT_EQ(placed(r, u"Memo_h_djbh"_s), QStringList{u"单据编号："_s + djbh});
    EXPECT_EQ(placed(r, u"Memo_h_kdrq"_s), QStringList{u"进货日期："_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)});
    delete list->lastPreview();
}

// The designer starts from the template the print uses; what it saves keeps
// the document header and prints with the change.
TEST_F(ReceiptForms, TheDesignerStartsFromThePrintedTemplateAndItsSaveKeepsTheHeader) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew();
    ASSERT_TRUE(list->locate(djbh));
    list->N61Click();
    ld::report::ReportDesigner* designer = ld::shell::frDesigner1();
    ASSERT_NE(designer, nullptr);
    for (const char* header : {"Memo_h_djbh", "Memo_h_kdrq", "Memo_h_ckmc", "Memo_h_wldwmc"})
        EXPECT_NE(designer->reportTemplate().findObject(QString::fromLatin1(header)), nullptr) << header;
    ASSERT_TRUE(designer->selectByName(u"Memo_caption"_s));
    auto* text = findRequired<QLineEdit>(designer, u"objText"_s);
    text->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(u"进货单(本公司)"_s);
    QApplication::sendEvent(text, &typed);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        findRequired<QPushButton>(dialog, u"btnDatabase"_s)->click();
    });
    findRequired<QPushButton>(designer, u"btnSave"_s)->click();
    designer->close();
    delete designer;

    list->N60Click();
    ASSERT_TRUE(list->lastPreview());
    const ld::report::LaidOutReport& r = list->lastPreview()->report();
    EXPECT_EQ(placed(r, u"Memo_caption"_s), QStringList{u"进货单(本公司)"_s});
    EXPECT_EQ(placed(r, u"Memo_h_djbh"_s), QStringList{u"单据编号："_s + djbh});
    EXPECT_EQ(placed(r, u"Memo_h_ckmc"_s), QStringList{u"入库仓库：总仓"_s});
    EXPECT_EQ(placed(r, u"Memo_h_wldwmc"_s), QStringList{u"供应商名称：华南五金"_s});
    delete list->lastPreview();
}

TEST_F(ReceiptForms, LinesRefuseUnknownStoppedAndBadValuesAndStayOpenForCorrection) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    ld::dataset::DataSet* lines = f->lines();
    ASSERT_EQ(lines->rowCount(), 2);
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    };
    const Case cases[] = {{"spbh", u"NOPE"_s, "没有这个商品编号的商品信息!"},
                          {"spbh", u"C003"_s, "此商品信息已停用!"},
                          {"dj", -1, "必须为不能小于零的小数类型的单价!"},
                          {"zk", 1.5, "必须为不能大于1的小数类型的折扣!"}};
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        const QVariant before = lines->value(0, field);
        setCell(f, 0, field, c.value);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message)) << c.field;
        // The refused line stays open with what was typed, for correction.
        EXPECT_EQ(lines->state(), ld::dataset::State::Edit) << c.field;
        EXPECT_EQ(lines->value(0, field), c.value) << c.field;
        EXPECT_EQ(lines->rowCount(), 2);
        setCell(f, 0, field, before);
        EXPECT_EQ(lines->state(), ld::dataset::State::Browse) << c.field;
        EXPECT_EQ(lines->value(0, u"spbh"_s).toString(), u"A001"_s);
    }
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"ZZZ"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"没有这个商品编号!"_s);
    // Both boxes empty (the barcode box keeps the last scan until cleared).
    findRequired<QLineEdit>(f, u"Edit5"_s)->clear();
    findRequired<QLineEdit>(f, u"Edit7"_s)->clear();
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"请输入商品编号或条码!"_s);
    EXPECT_EQ(lines->rowCount(), 2);
    // The paid amount may not exceed the total.
    f->findChild<QLineEdit*>(u"Edit70"_s)->setText(u"9999"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgjhb"_s).toInt(), 0);
    responder.defaultAnswer = true;
    delete f;
}

TEST_F(ReceiptForms, AnUpdateSaveRefusesAReceiptAnotherPcAuditedMeanwhile) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew();
    ASSERT_FALSE(djbh.isEmpty());
    list->reload(djbh);
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"update"_s));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->windowTitle(), u"修改采购进货"_s);
    ASSERT_EQ(f->lines()->rowCount(), 2);
    auto other = database().openAnother();
    ASSERT_TRUE(ld::family::auditDocument(*other, ld::purchase::purchaseReceiptKind(), djbh, {u"00001"_s, {}}, 2).ok());
    setCell(f, 0, u"sl"_s, 7);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"此单据已经审核了,不能修改!"_s);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT SUM(sl) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 3.0 + 4.0);
    delete f;
}

TEST_F(ReceiptForms, SettingsRoundTripAndTheEntryFollowsThem) {
    ld::test::ScriptedResponder responder;
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz LIKE 'cgjhgl_%'"_s).toInt(), 0);

    auto* s = qobject_cast<Tsp_cgjhglsz_frm*>(list->createSettingsForm());
    ASSERT_TRUE(s);
    s->show();
    EXPECT_EQ(s->windowTitle(), u"设置"_s);
    EXPECT_TRUE(findRequired<QRadioButton>(s, u"RadioButton2"_s)->isChecked());
    findRequired<QCheckBox>(s, u"CheckBox1"_s)->setChecked(true);
    findRequired<QLineEdit>(s, u"Edit92"_s)->setText(u"5"_s);
    findRequired<QRadioButton>(s, u"RadioButton3"_s)->setChecked(true);
    findRequired<QRadioButton>(s, u"RadioButton22"_s)->setChecked(true);
    findRequired<QLineEdit>(s, u"Edit22"_s)->setText(u"0.8"_s);
    findRequired<QRadioButton>(s, u"RadioButton54"_s)->setChecked(true);
    findRequired<QComboBox>(s, u"ComboBox120"_s)->setEditText(u"分仓"_s);
    QTest::mouseClick(findRequired<QPushButton>(s, u"SpeedButton1"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    delete s;
    EXPECT_EQ(scalar(u"SELECT bt FROM sp_kdszb WHERE gjz = 'cgjhgl_jbr'"_s).toString(), u"Y"_s);
    EXPECT_EQ(scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = 'cgjhgl_cw'"_s).toString(), u"2"_s);
    EXPECT_EQ(scalar(u"SELECT cs FROM sp_kdszb WHERE gjz = 'cgjhgl_zk'"_s).toString(), u"0.8"_s);

    auto* again = new Tsp_cgjhglsz_frm();
    again->show();
    EXPECT_TRUE(findRequired<QCheckBox>(again, u"CheckBox1"_s)->isChecked());
    EXPECT_EQ(findRequired<QLineEdit>(again, u"Edit92"_s)->text(), u"5"_s);
    EXPECT_TRUE(findRequired<QRadioButton>(again, u"RadioButton3"_s)->isChecked());
    EXPECT_TRUE(findRequired<QRadioButton>(again, u"RadioButton22"_s)->isChecked());
    EXPECT_TRUE(findRequired<QRadioButton>(again, u"RadioButton54"_s)->isChecked());
    EXPECT_EQ(findRequired<QComboBox>(again, u"ComboBox120"_s)->currentText(), u"分仓"_s);
    delete again;

    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    EXPECT_EQ(f->lines()->value(0, u"sl"_s).toDouble(), 5.0);
    EXPECT_EQ(f->lines()->value(0, u"dj"_s).toDouble(), 12.0);  // 商品报价
    EXPECT_EQ(f->lines()->value(0, u"zk"_s).toDouble(), 0.8);
    EXPECT_TRUE(f->findChild<QLabel*>(u"Label53"_s)->text().contains(u"未审核的付款单"_s));
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), u"经办人编号不能为空!"_s);
    delete f;
}

// Choosing 统一折扣为 enables its factor box and moves the keys there; the
// other rules disable it again, its text kept.
TEST_F(ReceiptForms, TheUniformDiscountTakesItsFactorsFocus) {
    ld::test::ScriptedResponder responder;
    std::unique_ptr<QDialog> s(list->createSettingsForm());
    s->show();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    auto* factor = findRequired<QLineEdit>(s.get(), u"Edit22"_s);
    auto* uniform = findRequired<QRadioButton>(s.get(), u"RadioButton22"_s);
    QTest::mouseClick(findRequired<QRadioButton>(s.get(), u"RadioButton21"_s), Qt::LeftButton);
    EXPECT_FALSE(factor->isEnabled());
    QTest::mouseClick(uniform, Qt::LeftButton);
    EXPECT_TRUE(uniform->isChecked());
    EXPECT_TRUE(factor->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), factor);
    factor->setText(u"0.9"_s);
    QTest::mouseClick(findRequired<QRadioButton>(s.get(), u"RadioButton23"_s), Qt::LeftButton);
    EXPECT_FALSE(factor->isEnabled());
    EXPECT_EQ(factor->text(), u"0.9"_s);
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(ReceiptForms, ListSearchNarrowsByPartnerWarehouseAndState) {
    ld::test::ScriptedResponder responder;
    const QString first = saveNew();
    const QString second = saveNew();
    ASSERT_TRUE(ld::family::auditDocument(conn(), ld::purchase::purchaseReceiptKind(), second, {u"00000"_s, {}}, 2).ok());
    list->reload();
    ASSERT_EQ(list->headerGrid()->rowCount(), 2);
    auto* find = qobject_cast<Tsp_cgjhglfind_frm*>(list->createFindForm());
    ASSERT_TRUE(find);
    find->Target = list;
    find->show();
    findRequired<QComboBox>(find, u"ComboBox51"_s)->setEditText(u"Y"_s);
    find->SpeedButton1Click();
    ASSERT_EQ(list->headerGrid()->rowCount(), 1);
    EXPECT_EQ(list->currentNumber(), second);
    findRequired<QComboBox>(find, u"ComboBox51"_s)->setEditText({});
    findRequired<QComboBox>(find, u"ComboBox120"_s)->setEditText(u"/分仓/总仓/"_s);
    find->SpeedButton1Click();
    EXPECT_EQ(list->headerGrid()->rowCount(), 2);
    findRequired<QComboBox>(find, u"ComboBox120"_s)->setEditText(u"\\总仓\\"_s);
    find->SpeedButton1Click();
    EXPECT_EQ(list->headerGrid()->rowCount(), 0);
    findRequired<QComboBox>(find, u"ComboBox120"_s)->setEditText(u"/总仓"_s);
    find->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"入库仓库不规范!"_s);
    EXPECT_EQ(Tsp_find_ck_select_frm::filterText({u"总仓"_s, u"分仓"_s}, false), u"\\总仓\\分仓\\"_s);
    delete find;
    (void)first;
}

// 交易币别 is searched by only while several currencies are in use: with one
// the box is hidden and what it holds narrows nothing.
TEST_F(ReceiptForms, ListSearchOffersTheCurrencyOnlyWithSeveralCurrencies) {
    ld::test::ScriptedResponder responder;
    saveNew();
    const QString dollars = saveNew();
    conn().execute(u"UPDATE sp_cgjhb SET bbmc = 'USD' WHERE djbh = ?"_s, {dollars});
    struct Case {
        const char* name;
        int currencies;
        bool shown;
        int rows;
    };
    for (const Case& t : {Case{"one_currency", 0, false, 2}, Case{"several_currencies", 1, true, 1}}) {
        SCOPED_TRACE(t.name);
        gSpSz.bbmc = t.currencies;
        std::unique_ptr<Tsp_cgjhglfind_frm> find(qobject_cast<Tsp_cgjhglfind_frm*>(list->createFindForm()));
        ASSERT_TRUE(find);
        find->Target = list;
        find->show();
        // The warehouse box lists the warehouses' names.
        auto* warehouse = findRequired<QComboBox>(find.get(), u"ComboBox120"_s);
        QStringList names;
        for (int i = 0; i < warehouse->count(); ++i) names << warehouse->itemText(i);
        EXPECT_EQ(names, (QStringList{u"分仓"_s, u"总仓"_s}));
        auto* currency = findRequired<QComboBox>(find.get(), u"ComboBox93"_s);
        EXPECT_EQ(currency->isVisibleTo(find.get()), t.shown);
        currency->setEditText(u"USD"_s);
        find->SpeedButton1Click();
        EXPECT_EQ(list->headerGrid()->rowCount(), t.rows);
    }
    gSpSz.bbmc = 0;
}

TEST_F(ReceiptForms, CopyPickerCopiesLinesWithoutTheirLinkAndTheSupplier) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew();
    conn().execute(u"UPDATE sp_cgjhjlb SET yddh = 'CD0001', ydid = 5 WHERE djbh = ?"_s, {djbh});
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    f->show();
    Tsp_cgjhglselect_cgjh_frm picker(f);
    EXPECT_EQ(picker.objectName(), u"sp_cgjhglselect_cgjh_frm"_s);
    ASSERT_EQ(picker.lineGrid()->rowCount(), 2);
    picker.SpeedButton2Click();
    ASSERT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(f->partnerCode(), u"G001"_s);
    EXPECT_TRUE(f->lines()->value(0, u"yddh"_s).toString().isEmpty());
    EXPECT_DOUBLE_EQ(f->lines()->value(1, u"sl"_s).toDouble(), 4.0);
    delete f;
}

}  // namespace

namespace {

TEST_F(ReceiptForms, LookModeIsReadOnlyAndStopsAtANeighbourOfAnotherKind) {
    ld::test::ScriptedResponder responder;
    const QString first = saveNew();
    const QString second = saveNew();
    // A neighbour sharing the tables under another prefix.
    conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, sfsh, sfzf) VALUES ('CT0001', ?, 'N', 'N')"_s,
                   {QDateTime::currentDateTime()});
    list->SpeedButton1Click();
    ASSERT_TRUE(list->locate(second));
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"look"_s));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->windowTitle(), u"查看采购进货"_s);
    EXPECT_TRUE(findRequired<QLineEdit>(f, u"Edit3"_s)->isReadOnly());
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton7"_s)->isEnabled());
    EXPECT_EQ(f->number(), second);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton58"_s), Qt::LeftButton);
    EXPECT_EQ(f->number(), first);
    // The list holds receipts only, newest first: back on the newest, 上一笔
    // is off, and its handler run there says there is no receipt before it.
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton57"_s), Qt::LeftButton);
    EXPECT_EQ(f->number(), second);
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton57"_s)->isEnabled());
    f->SpeedButton57Click();
    EXPECT_EQ(responder.lastText(), u"上一笔不是采购进货单!"_s);
    delete f;
}

TEST_F(ReceiptForms, PrintAfterSaveNeedsThePrintRight) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_bcwdjh', '保存完单据后', 'N', '2', '')"_s);
    gSpUser = {u"00009"_s, u"赵六"_s, u"04a3f1k1z_0/04a3f1k4z_0/"_s};
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_FALSE(f->number().isEmpty());
    EXPECT_EQ(list->lastPreview(), nullptr);
    delete f;
    gSpUser.czyqx += u"04a3f1k8z_0/"_s;
    f = newReceipt(u""_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    ASSERT_NE(list->lastPreview(), nullptr);
    EXPECT_TRUE(list->lastPreview()->report().dump().contains(f->number()) ||
                list->lastPreview()->report().dump().contains(u"螺丝"_s));
    delete list->lastPreview();
    delete f;
}

TEST_F(ReceiptForms, TheActionOpensOneList) {
    ld::purchase::registerReceiptActions();
    ld::family::setGoodsPicker({});
    delete list.data();
    ld::shell::actionHandler(u"cggl_cgjhgl"_s)();
    ASSERT_TRUE(sp_cgjhgl_frm);
    Tsp_cgjhgl_frm* opened = sp_cgjhgl_frm;
    ld::shell::actionHandler(u"cggl_cgjhgl"_s)();
    EXPECT_EQ(sp_cgjhgl_frm.data(), opened);
    list = sp_cgjhgl_frm.data();
}

}  // namespace

namespace {

TEST_F(ReceiptForms, SeveralMatchesOfATypedCodeGoToTheGoodsPicker) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A0012', '长螺丝', '个', 20, 'N')"_s);
    // Without a picker the exact code wins.
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton8"_s)->isVisibleTo(f));
    ASSERT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(f->lines()->value(0, u"spbh"_s).toString(), u"A001"_s);
    delete f;

    std::vector<ld::family::GoodsPickRequest> asked;
    ld::family::setGoodsPicker([&asked](QWidget*, const ld::family::GoodsPickRequest& r) {
        asked.push_back(r);
        r.lines->append();
        r.lines->set(u"spbh"_s, u"A0012"_s);
        r.lines->set(u"sl"_s, 2);
        r.lines->set(u"dj"_s, 20);
        r.lines->post();
    });
    f = newReceipt(u""_s);
    EXPECT_TRUE(findRequired<QToolButton>(f, u"SpeedButton8"_s)->isVisibleTo(f));
    QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A00"_s);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2u);  // the receipt's typed "A001" matched two as well
    EXPECT_EQ(asked.back().code, u"A00"_s);
    EXPECT_EQ(asked.back().mode, 1);
    EXPECT_TRUE(asked.back().once);
    EXPECT_EQ(asked.back().warehouseName, u"总仓"_s);
    EXPECT_EQ(asked.back().discountBox, f->findChild<QLineEdit*>(u"Edit35"_s));
    ASSERT_EQ(f->lines()->rowCount(), 3);
    EXPECT_EQ(f->lines()->value(2, u"spmc"_s).toString(), u"长螺丝"_s);  // completed by the before-post
    EXPECT_DOUBLE_EQ(f->lines()->value(2, u"je"_s).toDouble(), 40.0);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_FALSE(asked.back().once);
    EXPECT_TRUE(asked.back().code.isEmpty());
    ld::family::setGoodsPicker({});
    delete f;
}

}  // namespace

namespace {

// Answers the next modal dialog once the event loop runs: `act` gets it and
// closes it (or leaves it open for a nested answer).
template <class Act>
void answerModal(Act act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* w = QApplication::activeModalWidget()) act(w);
    });
}

TEST_F(ReceiptForms, OtherInformationItemsOpenTheirPickersWithTheFormsParameters) {
    ld::test::ScriptedResponder responder;
    ld::purchase::installGoodsPicker();
    conn().execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj, jydw) VALUES ('A001', 'G001', 8, '盒')"_s);
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    auto* menu = findRequired<QMenu>(f, u"PopupMenu4"_s);
    const auto action = [&](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QString::fromLatin1(name)) return a;
        ADD_FAILURE() << name;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_EQ(action("MenuItem2")->text(), u"供应商--商品关联"_s);
    EXPECT_EQ(action("N4")->text(), u"供应商--商品最近进货记录"_s);
    EXPECT_EQ(action("N1")->text(), u"库存报警信息"_s);
    EXPECT_EQ(action("N3")->text(), u"商品库存信息"_s);

    // Both supplier items need a supplier.
    action("MenuItem2")->trigger();
    EXPECT_EQ(responder.lastText(), u"供应商编号不能为空!"_s);
    responder.clear();
    action("N4")->trigger();
    EXPECT_EQ(responder.lastText(), u"供应商编号不能为空!"_s);

    findRequired<QLineEdit>(f, u"Edit3"_s)->setText(u"G001"_s);
    f->Edit3Exit();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    // The supplier-goods pick appends at the link's price, in the link's unit.
    answerModal([](QWidget* w) {
        auto* picker = qobject_cast<Tsp_gys_spglselect_frm*>(w);
        ASSERT_TRUE(picker);
        picker->SpeedButton55Click();
        if (picker->isVisible()) picker->close();
    });
    action("MenuItem2")->trigger();
    EXPECT_EQ(gGlBs.gysbh, u"G001"_s);
    EXPECT_EQ(gGlBs.gysms, 1);
    EXPECT_EQ(gPickEdit.data(), f->findChild<QLineEdit*>(u"Edit35"_s));
    EXPECT_EQ(gPickTarget, nullptr);  // cleared once the picker is back
    ASSERT_EQ(f->lines()->rowCount(), 1) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), 8.0);
    EXPECT_EQ(f->lines()->value(0, u"spdwmc"_s).toString(), u"盒"_s);
    QPointer<Tsp_gys_spglselect_frm> kept = sp_gys_spglselect_frm;
    EXPECT_TRUE(kept);  // kept, hidden, until the entry form goes

    struct Item {
        const char* name;
        const char* className;
    };
    for (const Item& item : {Item{"N4", "Tsp_gysspzjjhjlselect_frm"}, Item{"N1", "Tsp_kcbjselect_frm"},
                             Item{"N3", "Tsp_spkcselect_frm"}}) {
        QString opened;
        answerModal([&opened](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        action(item.name)->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(item.className)) << item.name;
    }
    EXPECT_EQ(gGlBs.gysbh_zj, u"G001"_s);
    EXPECT_EQ(gGlBs.gysms_zj, 1);
    EXPECT_EQ(gSpSpbs.qtxzms, 1);
    EXPECT_EQ(gLszfc.ckmc, u"总仓"_s);  // the stock picker lists the form's warehouse
    responder.defaultAnswer = true;
    delete f;
    EXPECT_FALSE(kept);
}

TEST_F(ReceiptForms, TheGoodsCodeButtonReplacesTheCurrentLineOnlyWhileEditable) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = nullptr;
    std::vector<ld::family::GoodsPickRequest> asked;
    ld::family::setGoodsPicker([&asked](QWidget*, const ld::family::GoodsPickRequest& r) { asked.push_back(r); });
    f = newReceipt(u""_s);
    f->lineGrid()->setCurrentIndex(f->lineGrid()->model()->index(1, f->lineGrid()->columnOf(u"spbh"_s)));
    f->DBGridEh1Columns0EditButtonClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().mode, 100);
    EXPECT_TRUE(asked.back().once);
    EXPECT_EQ(asked.back().lines, f->lines());
    EXPECT_EQ(f->lines()->current(), 1);
    f->lineGrid()->setReadOnly(true);
    f->DBGridEh1Columns0EditButtonClick();
    EXPECT_EQ(asked.size(), 1u);
    responder.defaultAnswer = true;
    delete f;
}

// Whatever became of a code or a scan, the box it came from has the focus
// with its whole text selected, so the next one typed replaces it; with
// both boxes empty the code box is asked for.
TEST_F(ReceiptForms, TheBoxACodeCameFromKeepsTheFocusWithItsTextSelected) {
    ld::test::ScriptedResponder responder;
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    auto* code = findRequired<QLineEdit>(f, u"Edit5"_s);
    auto* barcode = findRequired<QLineEdit>(f, u"Edit7"_s);
    struct Case {
        const char* name;
        const char* code;
        const char* barcode;
        QLineEdit* focused;
        const char* message;  // empty: the line was added
    };
    const Case cases[] = {
        {"code_added", "A001", "", code, ""},
        {"code_unknown", "ZZZ", "", code, "没有这个商品编号!"},
        {"code_stopped", "C003", "", code, "此商品信息已停用!"},
        {"code_wins_over_scan", "B002", "6901", code, ""},
        {"scan_added", "", "6902", barcode, ""},
        {"scan_unknown", "", "0000", barcode, "没有这个条码的商品信息!"},
        {"nothing_typed", "", "", code, "请输入商品编号或条码!"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        code->setText(QString::fromUtf8(t.code));
        barcode->setText(QString::fromUtf8(t.barcode));
        f->lineGrid()->setFocus();  // the focus elsewhere, as after a click in the grid
        const int before = f->lines()->rowCount();
        const size_t messages = responder.messages().size();
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        if (*t.message) {
            EXPECT_EQ(responder.lastText(), QString::fromUtf8(t.message));
            EXPECT_EQ(f->lines()->rowCount(), before);
        } else {
            EXPECT_EQ(responder.messages().size(), messages) << responder.lastText().toStdString();
            EXPECT_EQ(f->lines()->rowCount(), before + 1);
        }
        EXPECT_EQ(QApplication::focusWidget(), t.focused);
        EXPECT_EQ(t.focused->selectedText(), t.focused->text());
        EXPECT_EQ(t.focused->text(), QString::fromUtf8(t.focused == code ? t.code : t.barcode)) << "kept";
    }
    delete f;
}

// 增行 puts the grid on the new line, so the goods frame shows it, the
// first line of an empty grid included.
TEST_F(ReceiptForms, TheGoodsFrameShowsEachLineAddedByCode) {
    ld::test::ScriptedResponder responder;
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
    ASSERT_TRUE(f->lines()->isEmpty());
    ASSERT_TRUE(f->goodsInfo());
    for (const QString& code : {u"A001"_s, u"B002"_s}) {
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), code);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        const int last = f->lines()->rowCount() - 1;
        EXPECT_EQ(f->lines()->value(last, u"spbh"_s).toString(), code);
        EXPECT_EQ(f->lineGrid()->currentIndex().row(), last) << code.toStdString();
        EXPECT_EQ(f->goodsInfo()->codeBox()->text(), code);
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
    delete f;
}

TEST_F(ReceiptForms, CustomColumnsTravelWithLinesAndTheGoodsFrameFollowsTheLine) {
    ld::test::ScriptedResponder responder;
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, conn().dialect().textType()));
    conn().execute(u"UPDATE sp_spb SET zd0001 = '不锈钢' WHERE spbh = 'A001'"_s);
    ld::shell::setCustomColumns({{.zdbh = u"zd0001"_s, .zdmc = u"材质"_s, .nx = u"文本"_s, .zdnx = u"nvarchar"_s,
                                  .zdcd = u"50"_s, .xskd = u"90"_s}});
    delete list.data();
    list = new Tsp_cgjhgl_frm();
    list->show();

    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    ASSERT_TRUE(f->lines()->hasField(u"zd0001"_s));
    EXPECT_EQ(f->lineGrid()->columnTitle(u"zd0001"_s), u"材质"_s);
    EXPECT_EQ(f->lines()->value(0, u"zd0001"_s).toString(), u"不锈钢"_s);
    // The frame beside the lines shows the current line's goods.
    ASSERT_TRUE(f->goodsInfo());
    f->lineGrid()->setCurrentIndex(f->lineGrid()->model()->index(1, 0));
    EXPECT_EQ(f->goodsInfo()->codeBox()->text(), u"B002"_s);
    f->lineGrid()->setCurrentIndex(f->lineGrid()->model()->index(0, 0));
    EXPECT_EQ(f->goodsInfo()->codeBox()->text(), u"A001"_s);
    setCell(f, 0, u"sl"_s, 3);
    setCell(f, 1, u"sl"_s, 4);
    if (qEnvironmentVariableIsSet("LEDGERDESK_SCREENSHOT_DIR")) {
        f->resize(1400, 760);
        f->grab().save(qEnvironmentVariable("LEDGERDESK_SCREENSHOT_DIR") + u"/receipt_entry.png"_s);
    }
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    // A saved document loads its lines with the goods' current custom values.
    EXPECT_EQ(f->lines()->value(0, u"zd0001"_s).toString(), u"不锈钢"_s);
    delete f;

    // The list shows the custom column behind the designed ones, and the frame the line's goods.
    ASSERT_TRUE(list->locate(djbh));
    EXPECT_EQ(list->lineGrid()->columnTitle(u"zd0001"_s), u"材质"_s);
    EXPECT_TRUE(list->lineGrid()->visibleFields().contains(u"zd0001"_s));
    EXPECT_EQ(list->goodsInfo()->codeBox()->text(), u"A001"_s);
    list->lineGrid()->setCurrentIndex(list->lineGrid()->model()->index(1, 0));
    list->DBGridEh2CellClick();
    EXPECT_EQ(list->goodsInfo()->codeBox()->text(), u"B002"_s);

    // The copy picker copies them too, with the copied document's contact and terms.
    conn().execute(u"UPDATE sp_cgjhb SET hsl = 13, jzfs = '月结' WHERE djbh = ?"_s, {djbh});
    f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    f->show();
    Tsp_cgjhglselect_cgjh_frm picker(f);
    picker.SpeedButton55Click();
    ASSERT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(f->lines()->value(0, u"zd0001"_s).toString(), u"不锈钢"_s);
    EXPECT_EQ(f->partnerCode(), u"G001"_s);
    EXPECT_EQ(findRequired<QLineEdit>(f, u"Edit91"_s)->text(), u"13"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox92"_s)->currentText(), u"月结"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox51"_s)->currentText(), u"张【99】三【1】"_s);
    responder.defaultAnswer = true;
    delete f;
}

TEST_F(ReceiptForms, TheCopyPickersOwnSearchRerunsThePickerList) {
    ld::test::ScriptedResponder responder;
    const QString first = saveNew();
    const QString second = saveNew();
    ASSERT_TRUE(ld::family::auditDocument(conn(), ld::purchase::purchaseReceiptKind(), second, {u"00000"_s, {}}, 2).ok());
    auto* f = qobject_cast<Tsp_cgjhgladd_frm*>(list->createEntry(u"add"_s));
    f->show();
    Tsp_cgjhglselect_cgjh_frm picker(f);
    ASSERT_EQ(picker.headerGrid()->rowCount(), 2);
    answerModal([](QWidget* w) {
        auto* find = qobject_cast<Tsp_cgjhglselect_cgjhfind_frm*>(w);
        ASSERT_TRUE(find);
        EXPECT_EQ(find->objectName(), u"sp_cgjhglselect_cgjhfind_frm"_s);
        EXPECT_EQ(find->windowTitle(), u"查询"_s);
        findRequired<QComboBox>(find, u"ComboBox51"_s)->setEditText(u"Y"_s);
        find->SpeedButton1Click();
        find->close();
    });
    QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton5"_s), Qt::LeftButton);
    ASSERT_EQ(picker.headerGrid()->rowCount(), 1);
    EXPECT_EQ(picker.headerGrid()->dataSet()->text(0, picker.headerGrid()->dataSet()->fieldIndex(u"djbh"_s)), second);
    EXPECT_EQ(sp_cgjhglselect_cgjhfind_frm.data(), picker.findForm());
    // The list the management list shows is untouched.
    EXPECT_EQ(list->headerGrid()->rowCount(), 2);
    QTest::mouseClick(findRequired<QPushButton>(&picker, u"SpeedButton66"_s), Qt::LeftButton);
    EXPECT_EQ(picker.headerGrid()->rowCount(), 2);
    // Closing the picker frees its search dialog.
    picker.reject();
    EXPECT_FALSE(sp_cgjhglselect_cgjhfind_frm);
    (void)first;
    responder.defaultAnswer = true;
    delete f;
}

TEST_F(ReceiptForms, TheListExportsToAWorkbookAndItsColumnsDialogKeepsTheLayout) {
    ld::test::ScriptedResponder responder;
    responder.defaultAnswer = true;
    const QString djbh = saveNew();
    list->reload(djbh);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"receipts.xlsx"_s);
    answerModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    list->N62Click();
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    const ld::office::Workbook book = ld::office::readWorkbook(path);
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    const ld::office::Sheet& sheet = book.sheets.front();
    ASSERT_GE(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.text(0, 0), u"单据编号"_s);
    EXPECT_EQ(sheet.text(1, 0), djbh);
    int total = -1;
    for (int c = 0; c < sheet.columnCount(); ++c)
        if (sheet.text(0, c) == u"总额"_s) total = c;
    ASSERT_GE(total, 0);
    EXPECT_DOUBLE_EQ(sheet.cell(1, total).toDouble(), 40.0);

    // The lines grid's column dialog: a hidden column stays hidden in the saved layout.
    answerModal([](QWidget* w) {
        auto* dialog = qobject_cast<Tsp_xslsz_frm*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->LayoutKey, u"sp_cgjhgl_frmmx"_s);
        auto* tree = w->findChild<QTreeWidget*>();
        ASSERT_TRUE(tree);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == u"备注"_s) tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        findRequired<QPushButton>(dialog, u"BitBtn1"_s)->click();
    });
    list->N9Click();
    EXPECT_FALSE(list->lineGrid()->visibleFields().contains(u"bz"_s));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_jmwgxslb WHERE jmbh = 'sp_cgjhgl_frmmx'"_s).toInt(), 1);
    delete list.data();
    list = new Tsp_cgjhgl_frm();
    list->show();
    EXPECT_FALSE(list->lineGrid()->visibleFields().contains(u"bz"_s));
    EXPECT_TRUE(list->lineGrid()->visibleFields().contains(u"spmc"_s));
}

TEST_F(ReceiptForms, ARetypedCodeRefillsItsLineAndANewLineIsAlwaysFilled) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    ld::dataset::DataSet* lines = f->lines();
    setCell(f, 0, u"sl"_s, 3);
    setCell(f, 0, u"bz"_s, u"旧备注"_s);
    setCell(f, 0, u"spbh"_s, u"B002"_s);
    EXPECT_EQ(lines->value(0, u"spmc"_s).toString(), u"螺母"_s);
    EXPECT_EQ(lines->value(0, u"sptxm"_s).toString(), QString());
    EXPECT_DOUBLE_EQ(lines->value(0, u"dj"_s).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(lines->value(0, u"sl"_s).toDouble(), 0);  // the default quantity, not the typed 3
    EXPECT_EQ(lines->value(0, u"bz"_s).toString(), QString());
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 0);
    // Retyping the code a line already has changes nothing.
    setCell(f, 1, u"sl"_s, 4);
    setCell(f, 1, u"spbh"_s, u" B002 "_s);
    EXPECT_DOUBLE_EQ(lines->value(1, u"sl"_s).toDouble(), 4);
    EXPECT_EQ(lines->value(1, u"sptxm"_s).toString(), u"6902"_s);
    // A new line typed with the code of the line above is filled all the same.
    ASSERT_TRUE(f->appendLine({{u"spbh"_s, u"B002"_s}}));
    EXPECT_EQ(lines->value(2, u"spmc"_s).toString(), u"螺母"_s);
    EXPECT_EQ(lines->value(2, u"spdwmc"_s).toString(), u"个"_s);
    setCell(f, 0, u"sl"_s, 2);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_cgjhjlb WHERE djbh = ? AND spbh = 'B002' AND spmc = '螺母'"_s, {djbh})
                  .toInt(),
              3);
    responder.defaultAnswer = true;
    delete f;
}

TEST_F(ReceiptForms, TypedQuantityAndPriceAreRoundedBeforeTheAmountAndTheStock) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    // Typed as the cell editor hands them over: text.
    setCell(f, 0, u"sl"_s, u"1.2345"_s);
    setCell(f, 0, u"dj"_s, u"10.555"_s);
    setCell(f, 1, u"sl"_s, u"1"_s);
    ld::dataset::DataSet* lines = f->lines();
    EXPECT_DOUBLE_EQ(lines->value(0, u"sl"_s).toDouble(), 1.23);
    EXPECT_DOUBLE_EQ(lines->value(0, u"dj"_s).toDouble(), 10.56);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 12.99);
    // A typed amount stands until quantity, price or discount change again.
    setCell(f, 0, u"je"_s, u"13.004"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 13.0);
    setCell(f, 0, u"bz"_s, u"备注"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 13.0);
    setCell(f, 0, u"sl"_s, u"1.234"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"je"_s).toDouble(), 12.99);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    delete f;
    auto q = conn().exec(u"SELECT sl, dj, je FROM sp_cgjhjlb WHERE djbh = ? AND spbh = 'A001'"_s, {djbh});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"sl"_s), 1.23);
    EXPECT_DOUBLE_EQ(q.number(u"dj"_s), 10.56);
    EXPECT_DOUBLE_EQ(q.number(u"je"_s), 12.99);
    ASSERT_TRUE(list->locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 1.23);
}

// The amount and the barcode are typed into the lines grid's own cells, as
// the quantity and the price are: the cell opens an editor, what is typed
// stands on the line and is saved with it.
TEST_F(ReceiptForms, TheAmountAndTheBarcodeAreTypedInTheLinesGrid) {
    struct TypedCell {
        const char* name;
        const char* field;
        QString typed;
        QVariant stored;
    };
    const TypedCell cases[] = {{"amount", "je", u"25.5"_s, 25.5}, {"barcode", "sptxm", u"X-01"_s, u"X-01"_s}};
    for (const TypedCell& c : cases) {
        SCOPED_TRACE(c.name);
        ld::test::ScriptedResponder responder;
        Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
        setCell(f, 0, u"sl"_s, 3);
        setCell(f, 1, u"sl"_s, 4);
        const QString field = QString::fromLatin1(c.field);
        ld::grid::DataGrid* grid = f->lineGrid();
        const QModelIndex cell = grid->model()->index(0, grid->columnOf(field));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed before
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = grid->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "the cell opens an editor";
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits its text queued
        EXPECT_EQ(f->lines()->value(0, field), c.stored);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        const QString djbh = f->number();
        ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
        delete f;
        EXPECT_EQ(scalar(u"SELECT "_s + field + u" FROM sp_cgjhjlb WHERE djbh = ? AND spbh = 'A001'"_s, {djbh}).toString(),
                  c.stored.toString());
    }
}

TEST_F(ReceiptForms, TheLineUnitIsPickedFromTheUnitList) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"DELETE FROM sp_dwb"_s);
    conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('箱'), ('个'), ('盒')"_s);
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    ld::grid::DataGrid* grid = f->lineGrid();
    const QModelIndex unit = grid->model()->index(0, grid->columnOf(u"spdwmc"_s));
    grid->setCurrentIndex(unit);
    grid->edit(unit);
    auto* box = grid->findChild<QComboBox*>(u"spdwmcList"_s);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEditable()) << "no free text";
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{u"个"_s, u"盒"_s, u"箱"_s}));
    EXPECT_EQ(box->currentText(), u"个"_s);
    box->setCurrentIndex(box->findText(u"箱"_s));
    grid->itemDelegateForColumn(unit.column())->setModelData(box, grid->model(), unit);
    EXPECT_EQ(f->lines()->value(0, u"spdwmc"_s).toString(), u"箱"_s);
    grid->closePersistentEditor(unit);
    responder.defaultAnswer = true;
    delete f;
}

TEST_F(ReceiptForms, ASavedDocumentCannotGrowLinesUntilTheNextNewOne) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = newReceipt(u"10"_s);
    setCell(f, 0, u"sl"_s, 3);
    setCell(f, 1, u"sl"_s, 4);
    const QStringList inputs{u"DateTimePicker1"_s, u"Edit1"_s,        u"SpeedButton5"_s,  u"ComboBox120"_s,
                             u"SpeedButton120"_s,  u"Edit77"_s,       u"Edit3"_s,         u"SpeedButton6"_s,
                             u"ComboBox51"_s,      u"Edit91"_s,       u"ComboBox92"_s,    u"SpeedButton92"_s,
                             u"Edit10"_s,          u"ComboBox67"_s,   u"SpeedButton67"_s, u"ComboBox68"_s,
                             u"Edit70"_s,          u"Edit5"_s,        u"Edit7"_s,         u"SpeedButton7"_s,
                             u"SpeedButton10"_s,   u"SpeedButton_delall"_s};
    for (const QString& name : inputs) EXPECT_TRUE(findRequired<QWidget>(f, name)->isEnabled()) << name.toStdString();
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    for (const QString& name : inputs) EXPECT_FALSE(findRequired<QWidget>(f, name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(f->lineGrid()->isReadOnly());
    // Even a call around the disabled button adds nothing.
    findRequired<QLineEdit>(f, u"Edit5"_s)->setText(u"A001"_s);
    f->SpeedButton7Click();
    EXPECT_EQ(f->lines()->rowCount(), 2);
    // 开新单 opens the inputs again for the next document.
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton1"_s), Qt::LeftButton);
    for (const QString& name : {u"Edit3"_s, u"Edit70"_s, u"Edit5"_s, u"SpeedButton7"_s})
        EXPECT_TRUE(findRequired<QWidget>(f, name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(findRequired<QWidget>(f, u"SpeedButton10"_s)->isEnabled()) << "no lines to delete";
    EXPECT_FALSE(f->lineGrid()->isReadOnly());
    delete f;
}

TEST_F(ReceiptForms, UnauditAsksBeforeRemovingTheAutomaticPayment) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew(u"10"_s);
    ASSERT_TRUE(list->locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton60"_s), Qt::LeftButton);
    const QString cwdh = scalar(u"SELECT cwdh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString();
    ASSERT_FALSE(cwdh.isEmpty());
    const QString question =
        u"由于此单据自动生成了已审核的付款单"_s + cwdh + u",反审将会自动删除掉此付款单,真的要反审吗?"_s;
    responder.clear();
    responder.answer(true);   // the confirmation
    responder.answer(false);  // the payment question
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), question);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb WHERE djbh = ?"_s, {cwdh}).toInt(), 1);
    QTest::mouseClick(findRequired<QToolButton>(list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(question));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_fkdb"_s).toInt(), 0);
}

// Bad numbers typed into the screens: refused with the screen's message, or
// taken cleanly; nothing non-finite reaches a line or a settings row.
TEST_F(ReceiptForms, BadNumbersInTheSettingsAndTheLinesAreRefusedOrTakenCleanly) {
    ld::test::ScriptedResponder responder;
    struct SettingCase {
        const char* typed;
        const char* message;  // empty: saved, the box then shows `shown`
        const char* shown;
    };
    const SettingCase settings[] = {{"nan", "您输入的不是小数类型的数量!", ""},
                                    {"inf", "您输入的不是小数类型的数量!", ""},
                                    {"-inf", "您输入的不是小数类型的数量!", ""},
                                    {"1e300", "您输入的不是小数类型的数量!", ""},
                                    {"1e5", "您输入的不是小数类型的数量!", ""},
                                    {"1,5", "您输入的不是小数类型的数量!", ""},
                                    {"10000000", "输入的数量太大了!", ""},
                                    {"-0", "", "0"},
                                    {"", "", "0"},
                                    {"2.345", "", "2.35"}};
    for (const SettingCase& c : settings) {
        auto* s = qobject_cast<Tsp_cgjhglsz_frm*>(list->createSettingsForm());
        ASSERT_TRUE(s);
        s->show();
        QLineEdit* qty = findRequired<QLineEdit>(s, u"Edit92"_s);
        qty->setText(QString::fromUtf8(c.typed));
        responder.clear();
        QTest::mouseClick(findRequired<QPushButton>(s, u"SpeedButton1"_s), Qt::LeftButton);
        const QVariant stored = scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = 'cgjhgl_sl'"_s);
        if (*c.message) {
            EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message)) << c.typed;
        } else {
            EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s) << c.typed;
            EXPECT_EQ(qty->text(), QString::fromUtf8(c.shown)) << c.typed;
            EXPECT_EQ(stored.isValid() ? stored.toString() : u"0"_s, QString::fromUtf8(c.shown)) << c.typed;
        }
        delete s;
    }
    // A row written before these checks existed gives new lines no quantity, never NaN.
    conn().execute(u"DELETE FROM sp_kdszb WHERE gjz = 'cgjhgl_sl'"_s);
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('cgjhgl_sl', '数量', 'N', 'nan', '')"_s);
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    ld::dataset::DataSet* lines = f->lines();
    ASSERT_EQ(lines->rowCount(), 2) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(lines->value(0, u"sl"_s).toDouble(), 0.0);

    struct LineCase {
        const char* name;
        const char* field;
        QVariant typed;
        const char* message;  // empty: taken, the cell then holds `held`
        double held;
        bool staysOpen = false;  // refused by the line's check: the typed value waits for correction
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const LineCase cells[] = {{"text_nan", "sl", u"nan"_s, "您输入的不是小数类型的数量!", 0},
                              {"text_exponent", "sl", u"1e5"_s, "您输入的不是小数类型的数量!", 0},
                              {"text_comma", "dj", u"1,5"_s, "您输入的不是小数类型的单价!", 0},
                              {"value_nan", "sl", nan, "您输入的不是小数类型的数量!", 0},
                              {"value_infinity", "dj", inf, "您输入的不是小数类型的单价!", 0},
                              {"value_minus_infinity", "sl", -inf, "您输入的不是小数类型的数量!", 0},
                              {"value_huge", "sl", 1e300, "输入的数量太大了!", 0, true},
                              {"value_huge_amount", "je", 1e300, "输入的金额太大了!", 0, true},
                              {"value_minus_zero", "sl", -0.0, "", 0},
                              {"text_empty", "dj", u""_s, "", 0},
                              {"text_plain", "sl", u"2"_s, "", 2}};
    for (const LineCase& c : cells) {
        responder.clear();
        setCell(f, 0, QString::fromLatin1(c.field), c.typed);
        const QVariant held = lines->value(0, QString::fromLatin1(c.field));
        if (*c.message) {
            EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message)) << c.name;
        } else {
            EXPECT_TRUE(responder.texts().isEmpty()) << c.name << responder.texts().join(u'|').toStdString();
            EXPECT_EQ(held.toDouble(), c.held) << c.name;
            EXPECT_FALSE(std::signbit(held.toDouble())) << c.name;
        }
        if (c.staysOpen) {
            EXPECT_EQ(lines->state(), ld::dataset::State::Edit) << c.name;
            EXPECT_EQ(held, c.typed) << c.name;
            setCell(f, 0, QString::fromLatin1(c.field), 0.0);  // corrected
        }
        EXPECT_EQ(lines->state(), ld::dataset::State::Browse) << c.name;
        for (const char* field : {"sl", "dj", "je"})
            EXPECT_TRUE(std::isfinite(lines->value(0, QString::fromLatin1(field)).toDouble())) << c.name << field;
    }
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    delete f;
    EXPECT_DOUBLE_EQ(scalar(u"SELECT SUM(sl) FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 2.0);
}

TEST_F(ReceiptForms, TheEntryFormFitsALaptopScreen) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgladd_frm* f = newReceipt(u""_s);
    EXPECT_EQ(f->size(), QSize(900, 650));
    const QSize least = f->minimumSizeHint().expandedTo(f->minimumSize());
    EXPECT_LE(least.height(), 650);
    EXPECT_LE(least.width(), 900);
    // The header scrolls instead of pushing the lines off the screen.
    auto* scroll = findRequired<QScrollArea>(f, u"ScrollBox1"_s);
    EXPECT_EQ(scroll->widget()->objectName(), u"Panel1"_s);
    EXPECT_GE(f->lineGrid()->height(), 140);
    responder.defaultAnswer = true;
    delete f;
}

}  // namespace
