#include "family/reports/sp_find_ck_select.h"
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTemporaryDir>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QLineEdit>
#include <QTableWidget>

#include "family/document_ops.h"
#include "family/reports/goodscriteria.h"
#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridrows.h"
#include "kit/office/workbook.h"
#include "kit/report/reportpreview.h"
#include "purchase/receipt_kind.h"
#include "purchase/reports/receipt_report_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "support/printcheck.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::family;
using ld::family::reports::Format;

namespace {

TEST(GridRows, FollowTheGridsDisplayOrderOfShownColumns) {
    ld::dataset::DataSet d;
    d.addField({.name = u"a"_s});
    d.addField({.name = u"b"_s});
    d.addField({.name = u"c"_s});
    d.appendRow({u"a1"_s, u"b1"_s, u"c1"_s});
    d.appendRow({u"a2"_s, u"b2"_s, u"c2"_s});
    ld::grid::DataGrid g;
    g.setDataSet(&d);
    g.moveField(u"c"_s, 0);
    g.setFieldShown(u"b"_s, false);

    const ld::grid::GridRows shown(&g);
    EXPECT_EQ(shown.fieldNames(), (QStringList{u"c"_s, u"a"_s}));
    ASSERT_EQ(shown.rowCount(), 2);
    EXPECT_EQ(shown.value(1, 0).toString(), u"c2"_s);
    EXPECT_EQ(shown.value(1, 1).toString(), u"a2"_s);
    EXPECT_FALSE(shown.value(2, 0).isValid()) << "a row past the end reads nothing";

    const ld::grid::GridRows all(&g, ld::grid::GridRows::Columns::All);
    EXPECT_EQ(all.fieldNames(), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(all.value(0, all.fieldIndex(u"B"_s)).toString(), u"b1"_s);

    const ld::grid::GridRows none(nullptr);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_TRUE(none.fieldNames().isEmpty());
}

struct CriterionCase {
    const char* name;
    ld::goods::CriterionRow row;
    bool kept;
    bool numeric;
    bool commonValues;
};
class CustomCriteriaOf : public ::testing::TestWithParam<CriterionCase> {};
TEST_P(CustomCriteriaOf, MapsAFilledRow) {
    const CriterionCase& c = GetParam();
    const auto out = reports::customCriteriaOf({c.row});
    ASSERT_EQ(out.size(), c.kept ? 1u : 0u);
    if (!c.kept) return;
    EXPECT_EQ(out[0].zdbh, c.row.zdbh);
    EXPECT_EQ(out[0].value, c.row.zdnr);
    EXPECT_EQ(out[0].numeric, c.numeric);
    EXPECT_EQ(out[0].commonValues, c.commonValues);
}
INSTANTIATE_TEST_SUITE_P(
    Rows, CustomCriteriaOf,
    ::testing::Values(
        CriterionCase{"empty_value_gives_none", {u"zd0001"_s, u"颜色%"_s, u""_s, u"文本"_s, u""_s}, false, false, false},
        CriterionCase{"number_column", {u"zd0002"_s, u"长度"_s, u"3"_s, u"数字"_s, u""_s}, true, true, false},
        CriterionCase{"common_values_match_exactly", {u"zd0001"_s, u"颜色"_s, u"红"_s, u"文本"_s, u"红\n蓝"_s}, true,
                      false, true},
        CriterionCase{"blank_common_values_contain", {u"zd0001"_s, u"颜色%"_s, u"红"_s, u"文本"_s, u"  "_s}, true, false,
                      false}),
    [](const auto& i) { return std::string(i.param.name); });

class ReportWindow : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::shell::setBusinessDb(&conn());
        gSpUser.czybh = u"00000"_s;
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
        conn().execute(u"INSERT INTO sp_sp_dwb (spbh, dwmc, snone, sntwo) VALUES ('A', '箱', 1, 12)"_s);
        for (double paid : {30.0, 40.0}) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"cxyje"_s, paid}};
            d.lines = {ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"箱"_s}, {u"sl"_s, 1}, {u"je"_s, 100}}),
                       ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 2}, {u"je"_s, 10}})};
            const SaveResult s = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, {u"00000"_s, {}}, 2);
            ASSERT_TRUE(s.ok()) << s.message.toStdString();
            ASSERT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), s.djbh, {u"00000"_s, {}}, 2).ok());
        }
    }
    void TearDown() override {
        delete sp_cgjhmx_frm;
        delete sp_spselect_frm.data();
        ld::shell::setCustomColumns({});
        gSpSz.spxjl = 1;
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }

    // A text column "颜色" (A is red) and a number column "长度" (A is 3).
    void addCustomColumns() {
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, u"TEXT"_s));
        conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0002"_s, conn().dialect().floatType()));
        conn().execute(u"UPDATE sp_spb SET zd0001 = '红色', zd0002 = 3 WHERE spbh = 'A'"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, zd0001, zd0002) VALUES ('B', '螺母', '个', '蓝色', 4)"_s);
        ld::shell::setCustomColumns({{.zdbh = u"zd0001"_s, .zdmc = u"颜色"_s, .nx = u"文本"_s},
                                     {.zdbh = u"zd0002"_s, .zdmc = u"长度"_s, .nx = u"数字"_s}});
    }

    Tsp_cgjhmx_frm* openDetail() {
        ld::purchase::registerReportActions();
        ld::shell::actionHandler(u"cggl_cgjhmx"_s)();
        return sp_cgjhmx_frm;
    }

    // Opens the search dialog and runs `inside` while it is showing, then closes it.
    void withDialog(const std::function<void(QDialog*)>& inside) {
        QTimer::singleShot(0, [inside] {
            auto* dialog = sp_cgjhmx_frm->findChild<QDialog*>(u"sp_cgjhmxfind_frm"_s);
            ASSERT_NE(dialog, nullptr);
            inside(dialog);
            dialog->close();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(sp_cgjhmx_frm, "SpeedButton1"), Qt::LeftButton);
    }
};

TEST_F(ReportWindow, DetailOpensEmptyAndTheDialogsDefaultsListThisMonth) {
    ld::purchase::registerReportActions();
    ld::test::ScriptedResponder responder;
    ld::shell::actionHandler(u"cggl_cgjhmx"_s)();
    ASSERT_TRUE(sp_cgjhmx_frm);
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(sp_cgjhmx_frm, "DBGridEh1");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->columnTitle(u"sumsl"_s), u"转为库存数量"_s);
    EXPECT_FALSE(grid->isFieldShown(u"id"_s));

    QTimer::singleShot(0, [] {
        auto* dialog = sp_cgjhmx_frm->findChild<QDialog*>(u"sp_cgjhmxfind_frm"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
        dialog->close();
    });
    QTest::mouseClick(ld::test::findRequired<QToolButton>(sp_cgjhmx_frm, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_DOUBLE_EQ(grid->footerValue(u"sumsl"_s, 1), 28);
    EXPECT_EQ(grid->footerText(u"cxyje"_s, 1), u"70.00"_s) << "paid once per receipt, not once per line";
    EXPECT_TRUE(responder.messages().empty());
}

// Computed columns typed from the declaration, not from the empty result the
// report opens on: rounded on screen, printed cell by cell under their
// fields, exported as numbers and dates a spreadsheet can add up.
TEST_F(ReportWindow, DetailColumnsAreTypedByTheDescriptorOnScreenOnPaperAndInTheWorkbook) {
    ld::test::ScriptedResponder responder;
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}, {u"hsl"_s, 13}};
    d.lines = {ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"A"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 3}, {u"je"_s, 10}})};
    const SaveResult saved = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, {u"00000"_s, {}}, 2);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    ASSERT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), saved.djbh, {u"00000"_s, {}}, 2).ok());

    Tsp_cgjhmx_frm* form = openDetail();
    ASSERT_TRUE(form);
    withDialog([](QDialog* dialog) {
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
    });
    auto* grid = ld::test::findRequired<ld::grid::DataGrid>(form, "DBGridEh1");
    ld::dataset::DataSet* data = grid->dataSet();
    ASSERT_EQ(grid->rowCount(), 5);

    // Types: every descriptor column as declared.
    for (const auto& c : form->kind().columns) {
        SCOPED_TRACE(c.field.toStdString());
        const ld::dataset::FieldDef& f = data->field(data->fieldIndex(c.field));
        const bool number = c.format == Format::Quantity || c.format == Format::Price || c.format == Format::Amount ||
                            c.format == Format::General;
        const bool date = c.format == Format::Date || c.format == Format::DateTime;
        EXPECT_EQ(f.type, number ? ld::dataset::FieldType::Float
                          : date ? ld::dataset::FieldType::Date
                                 : ld::dataset::FieldType::Text);
        EXPECT_EQ(f.dateOnly, c.format == Format::Date);
    }
    const int row = data->locate({u"djbh"_s}, {saved.djbh});
    ASSERT_GE(row, 0);
    const double avgyqsdj = 10.0 * 100 / 113 / 3;
    EXPECT_NEAR(data->number(row, data->fieldIndex(u"avgyqsdj"_s)), avgyqsdj, 1e-9);
    EXPECT_EQ(data->displayText(row, data->fieldIndex(u"avgyqsdj"_s)), ld::dataset::formatNumber(avgyqsdj, gSpSz.djgs));
    EXPECT_EQ(data->displayText(row, data->fieldIndex(u"kdrq"_s)), QDate::currentDate().toString(u"yyyy-MM-dd"_s));

    // Paper: each placed cell is its own field's value as the grid shows it;
    // the sums are the grid's; no number is wider than its cell.
    form->N60Click();
    auto* preview = form->findChild<ld::report::ReportPreview*>();
    ASSERT_NE(preview, nullptr);
    const ld::report::LaidOutReport& r = preview->report();
    QHash<QString, QStringList> cells;
    for (const auto& i : r.items) {
        if (i.band == ld::report::BandKind::MasterData) cells[i.object] << i.text;
        if (i.kind == ld::report::ObjectKind::Text && i.object.startsWith(u"Memo_d_"_s) &&
            data->field(data->fieldIndex(i.object.mid(7))).type == ld::dataset::FieldType::Float) {
            EXPECT_LE(ld::test::printedWidthMm(i), i.rect.width() - 2 * ld::report::kCellPadding + 1e-6)
                << i.text.toStdString();
        }
    }
    for (const QString& field : grid->visibleFields()) {
        SCOPED_TRACE(field.toStdString());
        QStringList expected;
        // The key column (the first) shows again on every sheet of the wide
        // report's set; the rows fit one set.
        const int sheets = field == grid->visibleFields().first() ? r.pageCount : 1;
        for (int sheet = 0; sheet < sheets; ++sheet)
            for (int i = 0; i < data->rowCount(); ++i) expected << data->displayText(i, data->fieldIndex(field));
        EXPECT_EQ(cells.value(u"Memo_d_"_s + field), expected);
    }
    QHash<QString, QString> sums;
    for (const auto& i : r.items)
        if (i.object.startsWith(u"Memo_s_"_s)) sums.insert(i.object.mid(7), i.text);
    EXPECT_EQ(sums.value(u"sl"_s), ld::report::formatNumber(data->sum(u"sl"_s), gSpSz.slgs));
    EXPECT_EQ(sums.value(u"sumyqsje"_s), ld::report::formatNumber(data->sum(u"sumyqsje"_s), gSpSz.jegs));
    EXPECT_EQ(sums.value(u"je"_s), ld::report::formatNumber(230, gSpSz.jegs));  // 2 x (100 + 10) + 10
    // The amount paid counts once per receipt on paper as on screen.
    EXPECT_EQ(sums.value(u"cxyje"_s), u"70.00"_s);
    EXPECT_EQ(grid->footerText(u"cxyje"_s, 1), u"70.00"_s);
    delete preview;

    // Workbook: numbers are number cells holding the value as the column
    // shows it (its decimals), dates date cells.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"detail.xlsx"_s);
    const ld::office::ExportTable table = ld::grid::exportTableOf(grid);
    ASSERT_TRUE(ld::office::writeTable(path, ld::office::ExportFormat::Xlsx, table));
    const ld::office::Workbook wb = ld::office::readWorkbook(path);
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const ld::office::Sheet& sheet = wb.sheets.at(0);
    const QStringList shown = grid->visibleFields();
    const auto column = [&shown](const QString& f) { return int(shown.indexOf(f)); };
    ASSERT_GE(column(u"avgyqsdj"_s), 0);
    const QVariant price = sheet.cell(row + 1, column(u"avgyqsdj"_s));
    EXPECT_EQ(price.typeId(), QMetaType::Double);
    const double shownPrice = ld::dataset::roundTo(avgyqsdj, ld::dataset::formatDecimals(gSpSz.djgs));
    EXPECT_NE(shownPrice, avgyqsdj);
    EXPECT_NEAR(price.toDouble(), shownPrice, 1e-12);
    EXPECT_EQ(ld::dataset::formatNumber(price.toDouble(), gSpSz.djgs), ld::dataset::formatNumber(avgyqsdj, gSpSz.djgs));
    EXPECT_EQ(sheet.cell(row + 1, column(u"sumsl"_s)).typeId(), QMetaType::Double);
    const QVariant day = sheet.cell(row + 1, column(u"kdrq"_s));
    EXPECT_EQ(day, QVariant(QDate::currentDate()));
    EXPECT_EQ(sheet.cell(row + 1, column(u"spbh"_s)).toString(), u"A"_s);
}

TEST_F(ReportWindow, GoodsPanelShowsTheClickedRowsGoods) {
    ld::test::ScriptedResponder responder;
    ASSERT_TRUE(openDetail());
    auto* panel = ld::test::findRequired<QWidget>(sp_cgjhmx_frm, "Panel99");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->width(), 315);
    withDialog([](QDialog* d) { QTest::mouseClick(ld::test::findRequired<QPushButton>(d, "SpeedButton1"), Qt::LeftButton); });
    auto* grid = sp_cgjhmx_frm->grid();
    ASSERT_EQ(grid->rowCount(), 4);
    const QModelIndex cell = grid->model()->index(0, grid->columnOf(u"spmc"_s));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(sp_cgjhmx_frm->goodsInfo()->codeBox()->text(), u"A"_s);
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(ReportWindow, GoodsPanelHiddenWhenSwitchedOff) {
    gSpSz.spxjl = 0;
    ASSERT_TRUE(openDetail());
    EXPECT_TRUE(ld::test::findRequired<QWidget>(sp_cgjhmx_frm, "Panel99")->isHidden());
}

TEST_F(ReportWindow, CustomColumnCriteriaNarrowTheSearchAndANumberAsTextStopsIt) {
    addCustomColumns();
    // One receipt of B, so the custom criteria have something to tell apart.
    DocumentDraft d;
    d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
    d.lines = {ld::family::namedLine(ld::purchase::purchaseReceiptKind(), {{u"spbh"_s, u"B"_s}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, 5}, {u"je"_s, 50}})};
    const SaveResult saved = saveDocument(conn(), ld::purchase::purchaseReceiptKind(), d, {u"00000"_s, {}}, 2);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(auditDocument(conn(), ld::purchase::purchaseReceiptKind(), saved.djbh, {u"00000"_s, {}}, 2).ok());

    ld::test::ScriptedResponder responder;
    ASSERT_TRUE(openDetail());
    auto* grid = sp_cgjhmx_frm->grid();
    withDialog([&](QDialog* dialog) {
        auto* panel = ld::test::findRequired<QWidget>(dialog, "Panel_zdyl");
        ASSERT_FALSE(panel->isHidden());
        auto* frame = ld::test::findRequired<Tsp_sp_zdyl_find_frm>(panel, "sp_sp_zdyl_find_frm1");
        ASSERT_EQ(frame->rowCount(), 2);
        auto* ok = ld::test::findRequired<QPushButton>(dialog, "SpeedButton1");

        frame->setValue(0, u"红"_s);  // contains
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(grid->rowCount(), 4) << "the two receipts of A";

        frame->setValue(0, QString());
        frame->setValue(1, u"4"_s);  // number, exact
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->dataSet()->text(0, grid->dataSet()->fieldIndex(u"spbh"_s)), u"B"_s);

        frame->setValue(1, u"abc"_s);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(frame->RowValid, u"N"_s);
        EXPECT_EQ(grid->rowCount(), 1) << "a refused value leaves the report untouched";
    });
    EXPECT_EQ(responder.messages().size(), 1u);
}

TEST_F(ReportWindow, CriteriaPanelHiddenWithoutCustomColumns) {
    ASSERT_TRUE(openDetail());
    withDialog([](QDialog* dialog) {
        EXPECT_TRUE(ld::test::findRequired<QWidget>(dialog, "Panel_zdyl")->isHidden());
        ld::test::findRequired<QToolButton>(dialog, "SpeedButton6");
    });
}

TEST_F(ReportWindow, GoodsButtonPicksOneGoodsCode) {
    ld::test::ScriptedResponder responder;
    ASSERT_TRUE(openDetail());
    QString picked;
    withDialog([&](QDialog* dialog) {
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(sp_spselect_frm);
            ld::grid::DataGrid* list = sp_spselect_frm->grid();
            ASSERT_GE(list->rowCount(), 1);
            list->setCurrentIndex(list->model()->index(0, list->columnOf(u"spbh"_s)));
            sp_spselect_frm->SpeedButton55Click();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(dialog, "SpeedButton6"), Qt::LeftButton);
        picked = ld::test::findRequired<QLineEdit>(dialog, "Edit50")->text();
    });
    EXPECT_EQ(picked, u"A"_s);
    EXPECT_FALSE(sp_spselect_frm) << "closing the dialog frees the goods picker";
}

// The warehouse choice lists the warehouses under "仓库名称" with a "选择"
// tick each, ticks every warehouse, none or the others at a click, and
// Enter in its list takes the ticks as 确定 does.
TEST_F(ReportWindow, TheWarehouseChoiceTicksAllNoneOrTheOthers) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓'), ('03', '门店')"_s);
    Tsp_find_ck_select_frm picker;
    picker.show();
    EXPECT_EQ(picker.windowTitle(), u"选择仓库"_s);
    EXPECT_EQ(ld::test::findRequired<QPushButton>(&picker, "SpeedButton1")->text(), u"确定&Y"_s);
    auto* list = ld::test::findRequired<QTableWidget>(&picker, "DBGridEh1");
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), u"仓库名称"_s);
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), u"选择"_s);
    const auto ticks = [list] {
        QString out;
        for (int i = 0; i < list->rowCount(); ++i) out += list->item(i, 1)->checkState() == Qt::Checked ? u'1' : u'0';
        return out;
    };
    QTest::mouseClick(ld::test::findRequired<QPushButton>(&picker, "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(ticks(), u"111"_s) << "全选";
    QTest::mouseClick(ld::test::findRequired<QPushButton>(&picker, "SpeedButton4"), Qt::LeftButton);
    EXPECT_EQ(ticks(), u"000"_s) << "全空";
    list->item(1, 1)->setCheckState(Qt::Checked);
    QTest::mouseClick(ld::test::findRequired<QPushButton>(&picker, "SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(ticks(), u"101"_s) << "反选";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(gSpCk.xzcs, 2);
    EXPECT_EQ(gSpCk.ckmc, u"/"_s + list->item(0, 0)->text() + u"/"_s + list->item(2, 0)->text() + u"/"_s);
}

TEST_F(ReportWindow, SeveralWarehousesBecomeTheFilterText) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', '分仓'), ('03', '门店')"_s);
    ASSERT_TRUE(openDetail());
    QString chosen;
    withDialog([&](QDialog* dialog) {
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(sp_find_ck_select_frm);
            auto* list = ld::test::findRequired<QTableWidget>(sp_find_ck_select_frm, "DBGridEh1");
            for (int i = 0; i < list->rowCount(); ++i) {
                if (list->item(i, 0)->text() != u"门店"_s) list->item(i, 1)->setCheckState(Qt::Checked);
            }
            ld::test::findRequired<QRadioButton>(sp_find_ck_select_frm, "RadioButton2")->setChecked(true);
            sp_find_ck_select_frm->SpeedButton1Click();
        });
        QTest::mouseClick(ld::test::findRequired<QToolButton>(dialog, "SpeedButton81"), Qt::LeftButton);
        chosen = ld::test::findRequired<QComboBox>(dialog, "ComboBox120")->currentText();
        QTest::mouseClick(ld::test::findRequired<QPushButton>(dialog, "SpeedButton1"), Qt::LeftButton);
    });
    EXPECT_TRUE(chosen == u"\\总仓\\分仓\\"_s || chosen == u"\\分仓\\总仓\\"_s) << chosen.toStdString();
    // Every receipt is in 总仓, which the filter leaves out.
    EXPECT_EQ(ld::test::findRequired<ld::grid::DataGrid>(sp_cgjhmx_frm, "DBGridEh1")->rowCount(), 0);
    delete sp_find_ck_select_frm.data();
}

}  // namespace
