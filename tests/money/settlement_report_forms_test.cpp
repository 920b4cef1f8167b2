#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "family/documentforms.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "money/reports/settlement_report_forms.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_forms.h"
#include "purchase/return_forms.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
using ld::test::whileModal;

namespace {

// A return, a receipt and an exchange of two suppliers (the return first in
// the list) and two orders asking for a deposit.
class SettlementReportForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ld::purchase::registerReceiptActions();
        ld::purchase::registerReturnActions();
        ld::purchase::registerOrderActions();
        auto& c = conn();
        for (const auto& [djbh, partner, day, sfcw] :
             {std::tuple{"CT1", "P1", 1, "N"}, std::tuple{"CJ1", "P1", 2, "Y"}, std::tuple{"CH1", "P2", 3, "N"}}) {
            c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, cxyje, sfcw, sfsh, sfzf)"
                      u" VALUES (?, ?, ?, '', '人民币', 100, 10, 0, ?, 'Y', 'N')"_s,
                      {QString::fromLatin1(djbh), QDate(2026, 3, day), QString::fromLatin1(partner),
                       QString::fromLatin1(sfcw)});
        }
        for (const auto& [djbh, cwyje] : {std::pair{"CD1", 400.0}, std::pair{"CD2", 1000.0}}) {
            c.execute(u"INSERT INTO sp_cgddb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, sxdj, cwyje, cxyje, sfsh, sfzf)"
                      u" VALUES (?, ?, 'P1', '', '人民币', 2000, 1000, ?, 0, 'Y', 'N')"_s,
                      {QString::fromLatin1(djbh), QDate(2026, 3, 1), cwyje});
        }
    }
    void TearDown() override {
        delete sp_cgdjfkfxb_frm.data();
        delete sp_cgdddjfkfxb_frm.data();
        BusinessDbTest::TearDown();
    }

    static QString cell(ld::grid::DataGrid* g, int row, const char* field) {
        const ld::dataset::DataSet* d = g->dataSet();
        return d->text(row, d->fieldIndex(QString::fromLatin1(field)));
    }
};

// 查看 opens the row's document read-only in its own kind's form; 下一笔
// onto a document of another kind says so, closes it and leaves the report
// on that row. An empty report has nothing to look at.
TEST_F(SettlementReportForms, LookOpensEachKindAndStepsWithinIt) {
    ld::test::ScriptedResponder responder;
    auto* report = new Tsp_cgdjfkfxb_frm;
    sp_cgdjfkfxb_frm = report;
    findRequired<QToolButton>(report, u"SpeedButton82"_s)->click();
    EXPECT_EQ(responder.lastText(), u"没有要查看的数据!"_s);

    ASSERT_TRUE(report->runSearch({}));
    ld::grid::DataGrid* g = report->grid();
    ASSERT_EQ(g->rowCount(), 3);
    ASSERT_EQ(cell(g, 0, "djbh"), u"CT1"_s);
    g->selectRow(0);
    QString seen, shown, mode;
    whileModal([&](QWidget* w) {
        seen = w->objectName();
        if (auto* f = qobject_cast<ld::family::DocumentEntryForm*>(w)) {
            shown = f->number();
            mode = f->Mode;
        }
        findRequired<QToolButton>(w, u"SpeedButton58"_s)->click();
    });
    findRequired<QToolButton>(report, u"SpeedButton82"_s)->click();
    EXPECT_EQ(seen, u"sp_cgthgladd_frm"_s);
    EXPECT_EQ(shown, u"CT1"_s);
    EXPECT_EQ(mode, u"look"_s);
    EXPECT_EQ(responder.lastText(), u"下一笔不是采购退货单!"_s);
    EXPECT_EQ(g->currentIndex().row(), 1);

    // The exchange in its own form; an order of the deposit analysis in the order form.
    g->selectRow(2);
    whileModal([&](QWidget* w) { seen = w->objectName(); });
    findRequired<QToolButton>(report, u"SpeedButton82"_s)->click();
    EXPECT_EQ(seen, u"sp_cghhgladd_frm"_s);

    auto* deposits = new Tsp_cgdddjfkfxb_frm;
    sp_cgdddjfkfxb_frm = deposits;
    ASSERT_TRUE(deposits->runSearch({}));
    deposits->grid()->selectRow(1);
    whileModal([&](QWidget* w) {
        seen = w->objectName();
        if (auto* f = qobject_cast<ld::family::DocumentEntryForm*>(w)) shown = f->number();
    });
    findRequired<QToolButton>(deposits, u"SpeedButton82"_s)->click();
    EXPECT_EQ(seen, u"sp_cgddgladd_frm"_s);
    EXPECT_EQ(shown, u"CD2"_s);
}

// A double click looks at the row only for an operator holding the 查看
// right (the 查询 right, which shows both buttons).
TEST_F(SettlementReportForms, DoubleClickNeedsTheLookRight) {
    ld::test::ScriptedResponder responder;
    gSpUser.czybh = u"00001"_s;
    for (const auto& [rights, opens] : {std::pair{u"07b1f2z_0/07b1f4z_0/"_s, false}, std::pair{u"07b1f1z_0/"_s, true}}) {
        SCOPED_TRACE(rights.toStdString());
        gSpUser.czyqx = rights;
        auto* report = new Tsp_cgdjfkfxb_frm;
        sp_cgdjfkfxb_frm = report;
        ASSERT_TRUE(report->runSearch({}));
        report->grid()->selectRow(0);
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        emit report->grid()->doubleClicked(report->grid()->model()->index(0, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, opens ? u"sp_cgthgladd_frm"_s : QString());
        EXPECT_TRUE(responder.messages().empty());
        delete report;
    }
}

// Only the rows the report names are blue: settled documents, deposits no
// longer open; audited rows keep the grid's colour.
TEST_F(SettlementReportForms, BlueRowsAreSettledOnes) {
    auto* report = new Tsp_cgdjfkfxb_frm;
    sp_cgdjfkfxb_frm = report;
    ASSERT_TRUE(report->runSearch({}));
    for (int r = 0; r < report->grid()->rowCount(); ++r) {
        SCOPED_TRACE(cell(report->grid(), r, "djbh").toStdString());
        EXPECT_EQ(report->grid()->rowColour(r), cell(report->grid(), r, "sfcw") == u"Y"_s ? QColor(Qt::blue) : QColor());
    }
    auto* deposits = new Tsp_cgdddjfkfxb_frm;
    sp_cgdddjfkfxb_frm = deposits;
    ASSERT_TRUE(deposits->runSearch({}));
    ASSERT_EQ(deposits->grid()->rowCount(), 2);
    EXPECT_EQ(deposits->grid()->rowColour(0), QColor());           // 600 still open
    EXPECT_EQ(deposits->grid()->rowColour(1), QColor(Qt::blue));  // paid in full
}

// The search dialog: the state radio buttons name the report's states and
// choose its rows; the document-kind chooser keeps its ticks while the
// dialog is open, 退出 leaves the box alone, 确定 with nothing ticked
// empties it, and a new opening of the dialog starts it afresh.
TEST_F(SettlementReportForms, SearchDialogStateAndKindChooser) {
    ld::test::ScriptedResponder responder;
    auto* report = new Tsp_cgdjfkfxb_frm;
    sp_cgdjfkfxb_frm = report;
    // Runs `act` on the kind chooser opened from the dialog.
    const auto choose = [](QDialog* dialog, const std::function<void(QDialog*)>& act) {
        whileModal([act](QWidget* w) { act(qobject_cast<QDialog*>(w)); });
        findRequired<QToolButton>(dialog, u"SpeedButton78"_s)->click();
    };
    const auto ticked = [](QDialog* chooser) {
        QStringList names;
        auto* grid = findRequired<QTableWidget>(chooser, u"DBGridEh1"_s);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->checkState() == Qt::Checked) names << grid->item(r, 0)->text();
        return names;
    };
    whileModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), u"sp_cgdjfkfxbfind_frm"_s);
        QStringList captions;
        for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3"})
            captions << findRequired<QRadioButton>(dialog, QString::fromLatin1(name))->text();
        EXPECT_EQ(captions, (QStringList{u"全部"_s, u"已付款"_s, u"未付款"_s}));
        for (const char* tick : {"DateTimePicker1Tick", "DateTimePicker2Tick"})
            findRequired<QCheckBox>(dialog, QString::fromLatin1(tick))->setChecked(false);
        auto* kinds = findRequired<QComboBox>(dialog, u"ComboBox78"_s);

        choose(dialog, [&](QDialog* chooser) {
            EXPECT_EQ(chooser->objectName(), u"sp_find_cgdj_select_frm"_s);
            EXPECT_EQ(chooser->windowTitle(), u"选择采购单据"_s);
            auto* grid = findRequired<QTableWidget>(chooser, u"DBGridEh1"_s);
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"采购单据"_s);
            EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), u"选择"_s);
            grid->item(0, 1)->setCheckState(Qt::Checked);
            grid->item(2, 1)->setCheckState(Qt::Checked);
            findRequired<QPushButton>(chooser, u"SpeedButton1"_s)->click();
        });
        EXPECT_EQ(kinds->currentText(), u"/采购进货/采购换货/"_s);

        findRequired<QRadioButton>(dialog, u"RadioButton3"_s)->setChecked(true);
        findRequired<QPushButton>(dialog, u"SpeedButton1"_s)->click();
        ASSERT_EQ(report->grid()->rowCount(), 1);  // the open exchange; the receipt is paid
        EXPECT_EQ(cell(report->grid(), 0, "djbh"), u"CH1"_s);

        // The ticks are kept; 退出 after changing them leaves the box as it was.
        choose(dialog, [&](QDialog* chooser) {
            EXPECT_EQ(ticked(chooser), (QStringList{u"采购进货"_s, u"采购换货"_s}));
            findRequired<QPushButton>(chooser, u"SpeedButton5"_s)->click();  // 反选
            findRequired<QPushButton>(chooser, u"SpeedButton2"_s)->click();
        });
        EXPECT_EQ(kinds->currentText(), u"/采购进货/采购换货/"_s);
        // 全空 and 确定: no kind criterion.
        choose(dialog, [&](QDialog* chooser) {
            EXPECT_EQ(ticked(chooser), (QStringList{u"采购退货"_s}));
            findRequired<QPushButton>(chooser, u"SpeedButton4"_s)->click();
            findRequired<QPushButton>(chooser, u"SpeedButton1"_s)->click();
        });
        EXPECT_EQ(kinds->currentText(), QString());
        // The kinds' title sorts the kinds, each click the other way, the
        // ticks' title does not; the box names the ticked kinds as shown.
        choose(dialog, [&](QDialog* chooser) {
            auto* grid = findRequired<QTableWidget>(chooser, u"DBGridEh1"_s);
            QHeaderView* titles = grid->horizontalHeader();
            const auto clickTitle = [titles](int section) {
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                                  QPoint(titles->sectionViewportPosition(section) + 5, titles->height() / 2));
            };
            const auto shown = [grid] {
                QStringList names;
                for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
                return names;
            };
            clickTitle(1);
            EXPECT_EQ(shown(), (QStringList{u"采购进货"_s, u"采购退货"_s, u"采购换货"_s}));
            clickTitle(0);
            EXPECT_EQ(shown(), (QStringList{u"采购换货"_s, u"采购进货"_s, u"采购退货"_s}));
            clickTitle(0);
            EXPECT_EQ(shown(), (QStringList{u"采购退货"_s, u"采购进货"_s, u"采购换货"_s}));
            clickTitle(0);
            grid->item(0, 1)->setCheckState(Qt::Checked);
            grid->item(1, 1)->setCheckState(Qt::Checked);
            findRequired<QPushButton>(chooser, u"SpeedButton1"_s)->click();
        });
        EXPECT_EQ(kinds->currentText(), u"/采购换货/采购进货/"_s);
        kinds->setCurrentText(QString());
        findRequired<QRadioButton>(dialog, u"RadioButton1"_s)->setChecked(true);
        findRequired<QPushButton>(dialog, u"SpeedButton1"_s)->click();
        EXPECT_EQ(report->grid()->rowCount(), 3);
        // A malformed list is refused and the rows stay.
        kinds->setCurrentText(u"/采购进货"_s);
        findRequired<QPushButton>(dialog, u"SpeedButton1"_s)->click();
        EXPECT_EQ(responder.lastText(), u"采购单据不规范!"_s);
        EXPECT_EQ(report->grid()->rowCount(), 3);
        // Ticks for the next opening of this dialog, which must not see them.
        choose(dialog, [&](QDialog* chooser) {
            findRequired<QPushButton>(chooser, u"SpeedButton3"_s)->click();  // 全选
            findRequired<QPushButton>(chooser, u"SpeedButton1"_s)->click();
        });
    });
    findRequired<QToolButton>(report, u"SpeedButton1"_s)->click();

    whileModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_TRUE(dialog);
        choose(dialog, [&](QDialog* chooser) {
            EXPECT_EQ(ticked(chooser), QStringList());
            findRequired<QPushButton>(chooser, u"SpeedButton2"_s)->click();
        });
    });
    findRequired<QToolButton>(report, u"SpeedButton1"_s)->click();
}

}  // namespace
