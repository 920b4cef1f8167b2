#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "database/stock_routines.h"
#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "money/money_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::dataset::DataSet;
using ld::grid::DataGrid;
using ld::family::DocumentEntryForm;
using ld::money::SettledDocumentPicker;
using ld::test::findRequired;

namespace {

// The entry form of payments and receipts driven through its widgets: numbers
// typed into the lines grid, the cell button that replaces a line, and the
// list pickers of the header.
class MoneyEntry : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N'), ('G002', '北方钢材', 'N'), "
                  u"('K001', '客户甲', 'N')"_s);
        c.execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
        c.execute(u"INSERT INTO sp_zhxxb (zhmc) VALUES ('基本户')"_s);
        const struct {
            const char* djbh;
            const char* table;
            const char* wldwbh;
            double ze, yje;
            const char* sfsh;
            const char* sfzf;
        } docs[] = {{"CJ1", "sp_cgjhb", "G001", 100, 20, "Y", "N"}, {"CJ2", "sp_cgjhb", "G001", 50, 0, "Y", "N"},
                    {"CT1", "sp_cgjhb", "G001", 100, 20, "Y", "N"}, {"CH1", "sp_cgjhb", "G001", 30, 0, "Y", "N"},
                    {"CJ7", "sp_cgjhb", "G002", 70, 0, "Y", "N"},   {"CJ8", "sp_cgjhb", "G001", 60, 0, "N", "N"},
                    {"CJ9", "sp_cgjhb", "G001", 60, 0, "Y", "Y"},   {"XC1", "sp_xschb", "K001", 100, 20, "Y", "N"},
                    {"XT1", "sp_xschb", "K001", 100, 20, "Y", "N"}, {"XH1", "sp_xschb", "K001", 40, 10, "Y", "N"}};
        for (const auto& d : docs) {
            c.execute(u"INSERT INTO "_s + QString::fromLatin1(d.table) +
                          u" (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                          u"VALUES (?, ?, ?, '', ?, ?, 'N', ?, ?, 0, '')"_s,
                      {QString::fromLatin1(d.djbh), QDate(2026, 3, 1), QString::fromLatin1(d.wldwbh), d.ze, d.yje,
                       QString::fromLatin1(d.sfsh), QString::fromLatin1(d.sfzf)});
        }
    }
    void TearDown() override {
        delete m_entry;
        m_list.reset();
        ld::masterdata::freePicker(sp_zffsselect_frm);
        ld::masterdata::freePicker(sp_zhxxselect_frm);
        ld::masterdata::freePicker(sp_bbyhlselect_frm);
        BusinessDbTest::TearDown();
    }

    // A new document of the side, shown, for the partner (none when empty).
    DocumentEntryForm* open(const ld::money::MoneyKind& kind, const QString& partner) {
        m_list = std::make_unique<ld::family::DocumentListForm>(ld::money::moneyListForms(kind));
        m_entry = m_list->createEntry(u"add"_s);
        m_entry->show();
        findRequired<QLineEdit>(m_entry, u"Edit3"_s)->setText(partner);
        return m_entry;
    }
    DataGrid* grid() { return findRequired<DataGrid>(m_entry, u"DBGridEh1"_s); }
    // The cell editor the grid has open.
    QLineEdit* cellEditor() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed before
        auto* e = grid()->findChild<QLineEdit*>();
        if (!e) throw std::runtime_error("no cell editor open");
        return e;
    }
    // Types into the open cell editor and commits with Enter.
    void typeIntoCell(const QString& text) {
        QLineEdit* e = cellEditor();
        e->selectAll();
        // Key clicks carry only ASCII keys; Chinese text goes in as typed by an input method.
        bool ascii = true;
        for (QChar ch : text) ascii = ascii && ch.unicode() < 128;
        if (ascii) QTest::keyClicks(e, text);
        else e->insert(text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits its text queued
    }
    // Down past the last line starts a new one with its number cell open.
    void startNewLine() {
        grid()->setFocus();
        if (const int rows = grid()->rowCount(); rows > 0)
            grid()->setCurrentIndex(grid()->dataModel()->index(rows - 1, grid()->columnOf(u"dh"_s)));
        QTest::keyClick(grid(), Qt::Key_Down);
    }
    void typeNewLine(const QString& dh) {
        startNewLine();
        typeIntoCell(dh);
    }
    // Opens a line's cell for editing (F2) and types into it.
    void retype(int row, const QString& field, const QString& text) {
        grid()->setCurrentIndex(grid()->dataModel()->index(row, grid()->columnOf(field)));
        QTest::keyClick(grid(), Qt::Key_F2);
        typeIntoCell(text);
    }
    // Clicks the "…" of a line's number cell, which shows among the frozen columns.
    void clickCellButton(int row) {
        auto* frozen = findRequired<QTableView>(grid(), u"frozenColumns"_s);
        const QRect cell = frozen->visualRect(grid()->dataModel()->index(row, grid()->columnOf(u"dh"_s)));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                          ld::family::forms::CellButtonDelegate::buttonRect(cell).center());
    }

    std::unique_ptr<ld::family::DocumentListForm> m_list;
    QPointer<DocumentEntryForm> m_entry;
};

// A line's values, field by field.
struct LineValues {
    QString dh;
    double ze, yje, wje, bckje, hsje;
    QString bz = {};
};

void expectLine(const DataSet* d, int row, const LineValues& v, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_LT(row, d->rowCount());
    EXPECT_EQ(d->text(row, d->fieldIndex(u"dh"_s)), v.dh);
    EXPECT_EQ(d->value(row, u"rq"_s).toDate(), QDate(2026, 3, 1));
    for (const auto& [field, want] : {std::pair{"ze", v.ze}, std::pair{"yje", v.yje}, std::pair{"wje", v.wje},
                                      std::pair{"bckje", v.bckje}, std::pair{"hsje", v.hsje}})
        EXPECT_DOUBLE_EQ(d->number(row, d->fieldIndex(QString::fromLatin1(field))), want) << field;
    EXPECT_EQ(d->text(row, d->fieldIndex(u"bz"_s)), v.bz);
}

struct TypedCase {
    const char* name;
    bool payment;
    const char* partner;
    const char* typed;
    const char* refusal;  // empty when the line is taken
    double ze, yje, wje;
};

class TypedNumber : public MoneyEntry, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNumber, FillsTheLineOrRefusesIt) {
    const TypedCase& c = GetParam();
    ld::test::ScriptedResponder responder;
    open(c.payment ? ld::money::paymentKind() : ld::money::receiptKind(), QString::fromUtf8(c.partner));
    typeNewLine(QString::fromLatin1(c.typed));
    const DataSet* lines = m_entry->lines();
    ASSERT_EQ(lines->rowCount(), 1);
    if (*c.refusal) {
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.refusal));
        // The line stays in editing with the number, for the operator to correct.
        EXPECT_EQ(lines->state(), ld::dataset::State::Insert);
        EXPECT_EQ(lines->text(0, lines->fieldIndex(u"dh"_s)), QString::fromLatin1(c.typed));
        EXPECT_TRUE(lines->value(0, u"rq"_s).isNull());
        return;
    }
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
    EXPECT_EQ(lines->state(), ld::dataset::State::Browse);
    expectLine(lines, 0, {QString::fromLatin1(c.typed), c.ze, c.yje, c.wje, c.wje, 0}, c.name);
    EXPECT_DOUBLE_EQ(grid()->footerValue(u"bckje"_s, 1), c.wje);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumber,
    ::testing::Values(TypedCase{"payment_receipt", true, "G001", "CJ1", "", 100, 20, 80},
                      TypedCase{"payment_return_negated", true, "G001", "CT1", "", -100, -20, -80},
                      TypedCase{"payment_exchange_negated", true, "G001", "CH1", "", -30, 0, -30},
                      TypedCase{"payment_any_supplier_without_one_chosen", true, "", "CJ7", "", 70, 0, 70},
                      TypedCase{"payment_unknown", true, "G001", "CJ404", "没有这个采购单据!", 0, 0, 0},
                      TypedCase{"payment_sales_number", true, "", "XC1", "没有这个采购单据!", 0, 0, 0},
                      TypedCase{"payment_other_supplier", true, "G001", "CJ7", "此采购单据不是属于此往来单位的!", 0, 0, 0},
                      TypedCase{"payment_unaudited", true, "G001", "CJ8", "此采购单据没有审核,不能使用!", 0, 0, 0},
                      TypedCase{"payment_void", true, "G001", "CJ9", "此采购单据已经作废,不能使用!", 0, 0, 0},
                      TypedCase{"receipt_delivery", false, "K001", "XC1", "", 100, 20, 80},
                      TypedCase{"receipt_return_negated", false, "K001", "XT1", "", -100, -20, -80},
                      TypedCase{"receipt_exchange_as_stored", false, "K001", "XH1", "", 40, 10, 30},
                      TypedCase{"receipt_unknown", false, "K001", "XC404", "没有这个销售单据!", 0, 0, 0},
                      TypedCase{"receipt_purchase_number", false, "", "CJ1", "没有这个销售单据!", 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MoneyEntry, EditingALineLooksUpOnlyAChangedNumber) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    const DataSet* lines = m_entry->lines();
    typeNewLine(u"CJ1"_s);
    retype(0, u"bckje"_s, u"50"_s);
    retype(0, u"bz"_s, u"分两次付"_s);
    expectLine(lines, 0, {u"CJ1"_s, 100, 20, 80, 50, 30, u"分两次付"_s}, "the amount written off changed");

    // A new line is looked up even when the line above holds the same number.
    typeNewLine(u"CJ1"_s);
    ASSERT_EQ(lines->rowCount(), 2);
    expectLine(lines, 1, {u"CJ1"_s, 100, 20, 80, 80, 0}, "the same number again");

    // Another number in an existing line fills it anew from that document.
    retype(0, u"dh"_s, u"CJ2"_s);
    expectLine(lines, 0, {u"CJ2"_s, 50, 0, 50, 50, 0}, "the number changed");
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();

    // An unknown number keeps the line in editing with what it was cleared to.
    retype(1, u"dh"_s, u"CJ404"_s);
    EXPECT_EQ(responder.lastText(), u"没有这个采购单据!"_s);
    EXPECT_EQ(lines->state(), ld::dataset::State::Edit);
    EXPECT_DOUBLE_EQ(lines->number(1, lines->fieldIndex(u"ze"_s)), 0);
    retype(1, u"dh"_s, u"CT1"_s);
    EXPECT_EQ(lines->state(), ld::dataset::State::Browse);
    expectLine(lines, 1, {u"CT1"_s, -100, -20, -80, -80, 0}, "corrected");
    EXPECT_DOUBLE_EQ(grid()->footerValue(u"bckje"_s, 1), -30);
    EXPECT_FALSE(findRequired<QLineEdit>(m_entry, u"Edit70"_s)->isVisibleTo(m_entry)) << "the lines make the total";

    // Insert starts a line before the current one; left untouched it goes away.
    grid()->setCurrentIndex(grid()->dataModel()->index(1, grid()->columnOf(u"dh"_s)));
    QTest::keyClick(grid(), Qt::Key_Insert);
    EXPECT_EQ(lines->rowCount(), 3);
    EXPECT_EQ(lines->state(), ld::dataset::State::Insert);
    grid()->setCurrentIndex(grid()->dataModel()->index(0, grid()->columnOf(u"dh"_s)));
    EXPECT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(lines->state(), ld::dataset::State::Browse);
    EXPECT_EQ(lines->text(1, lines->fieldIndex(u"dh"_s)), u"CT1"_s);

    // An advance takes no lines, however they come.
    findRequired<QComboBox>(m_entry, u"ComboBox75"_s)->setCurrentText(u"预付款"_s);
    responder.clear();
    typeNewLine(u"CJ7"_s);
    EXPECT_EQ(responder.lastText(), u"付款类型为预付款的,不用添加采购单据!"_s);
}

TEST_F(MoneyEntry, TheReceiptSideHasTwoTextsForAnUnknownDocument) {
    ld::test::ScriptedResponder responder;
    open(ld::money::receiptKind(), u"K001"_s);
    findRequired<QLineEdit>(m_entry, u"Edit5"_s)->setText(u"XC404"_s);
    findRequired<QToolButton>(m_entry, u"SpeedButton7"_s)->click();
    EXPECT_EQ(responder.lastText(), u"无此销售单据!"_s);
    EXPECT_TRUE(m_entry->lines()->isEmpty());
    typeNewLine(u"XC404"_s);
    EXPECT_EQ(responder.lastText(), u"没有这个销售单据!"_s);
}

TEST_F(MoneyEntry, TheCellButtonReplacesTheCurrentLine) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    DataSet* lines = m_entry->lines();
    for (const QString& dh : {u"CJ1"_s, u"CJ2"_s}) {
        findRequired<QLineEdit>(m_entry, u"Edit5"_s)->setText(dh);
        findRequired<QToolButton>(m_entry, u"SpeedButton7"_s)->click();
    }
    retype(0, u"bckje"_s, u"10"_s);
    retype(0, u"bz"_s, u"旧备注"_s);

    // Picks the document on the picker the cell button opens; records what it showed.
    struct Seen {
        bool opened = false, continueShown = true, pickAllShown = true, closedAfterPick = false;
    } seen;
    const auto pickWith = [&](const QString& djbh) {
        seen = {};
        QTimer::singleShot(0, [&, djbh] {
            auto* picker = m_entry->findChild<SettledDocumentPicker*>();
            ASSERT_NE(picker, nullptr);
            seen.opened = true;
            seen.continueShown = findRequired<QCheckBox>(picker, u"CheckBox1"_s)->isVisibleTo(picker);
            seen.pickAllShown = findRequired<QToolButton>(picker, u"SpeedButton2"_s)->isVisibleTo(picker);
            const int row = picker->grid()->dataSet()->locate({u"djbh"_s}, {djbh});
            ASSERT_GE(row, 0) << djbh.toStdString();
            picker->grid()->selectRow(row);
            picker->SpeedButton55Click();
            seen.closedAfterPick = !picker->isVisible();
            picker->close();
        });
    };

    pickWith(u"CT1"_s);
    clickCellButton(0);
    EXPECT_TRUE(seen.opened);
    EXPECT_FALSE(seen.continueShown);
    EXPECT_FALSE(seen.pickAllShown);
    EXPECT_TRUE(seen.closedAfterPick);
    ASSERT_EQ(lines->rowCount(), 2);
    expectLine(lines, 0, {u"CT1"_s, -100, -20, -80, -80, 0}, "replaced, its own amount and remark gone");
    expectLine(lines, 1, {u"CJ2"_s, 50, 0, 50, 50, 0}, "the other line kept");

    // A document already among the lines is no refusal here; the save finds the twin.
    pickWith(u"CJ2"_s);
    clickCellButton(0);
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
    expectLine(lines, 0, {u"CJ2"_s, 50, 0, 50, 50, 0}, "replaced by a twin");
    EXPECT_EQ(lines->rowCount(), 2);

    // Without lines the pick starts the first one.
    responder.answer(true);
    findRequired<QToolButton>(m_entry, u"SpeedButton_delall"_s)->click();
    ASSERT_TRUE(lines->isEmpty());
    pickWith(u"CJ1"_s);
    m_entry->DBGridEh1Columns0EditButtonClick();
    ASSERT_EQ(lines->rowCount(), 1);
    expectLine(lines, 0, {u"CJ1"_s, 100, 20, 80, 80, 0}, "appended to no lines");

    // A new line started in the grid is the one the pick fills.
    startNewLine();
    ASSERT_EQ(lines->rowCount(), 2);
    pickWith(u"CJ2"_s);
    clickCellButton(1);
    ASSERT_EQ(lines->rowCount(), 2);
    expectLine(lines, 0, {u"CJ1"_s, 100, 20, 80, 80, 0}, "the line above kept");
    expectLine(lines, 1, {u"CJ2"_s, 50, 0, 50, 50, 0}, "the new line filled");

    // An advance opens no picker.
    findRequired<QComboBox>(m_entry, u"ComboBox75"_s)->setCurrentText(u"预付款"_s);
    bool pickerOpened = false;
    QTimer::singleShot(0, [&] {
        if (auto* picker = m_entry->findChild<SettledDocumentPicker*>(); picker && picker->isVisible()) {
            pickerOpened = true;
            picker->close();
        }
    });
    clickCellButton(0);
    EXPECT_FALSE(pickerOpened);
    EXPECT_EQ(responder.lastText(), u"付款类型为预付款的,不用导入采购单据!"_s);
    QCoreApplication::processEvents();
}

TEST_F(MoneyEntry, ListPickersReadTheirListAgainPickedOrNot) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    auto* method = findRequired<QComboBox>(m_entry, u"ComboBox67"_s);
    auto* account = findRequired<QComboBox>(m_entry, u"ComboBox68"_s);
    const auto items = [](QComboBox* box) {
        QStringList all;
        for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
        return all;
    };
    EXPECT_EQ(items(method), QStringList{u"现金"_s});

    // Entries the picker's own maintenance adds show in the list afterwards.
    conn().execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('转账')"_s);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(sp_zffsselect_frm);
        ASSERT_TRUE(sp_zffsselect_frm->panel()->rows()->locate(u"zffs"_s, u"转账"_s));
        findRequired<QPushButton>(sp_zffsselect_frm, u"btnPick"_s)->click();
    });
    findRequired<QToolButton>(m_entry, u"SpeedButton67"_s)->click();
    EXPECT_EQ(method->currentText(), u"转账"_s);
    EXPECT_EQ(items(method), (QStringList{u"现金"_s, u"转账"_s}));

    // Closed without a pick: the typed text stays, the list is fresh.
    account->setEditText(u"基本户"_s);
    conn().execute(u"INSERT INTO sp_zhxxb (zhmc) VALUES ('一般户')"_s);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(sp_zhxxselect_frm);
        findRequired<QPushButton>(sp_zhxxselect_frm, u"btnQuit"_s)->click();
    });
    findRequired<QToolButton>(m_entry, u"SpeedButton68"_s)->click();
    EXPECT_EQ(account->currentText(), u"基本户"_s);
    EXPECT_EQ(items(account), (QStringList{u"一般户"_s, u"基本户"_s}));
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();

    // The currency picker only where the system runs with several currencies.
    EXPECT_FALSE(findRequired<QToolButton>(m_entry, u"SpeedButton93"_s)->isVisibleTo(m_entry));
    delete m_entry;
    gSpSz.bbmc = 1;
    open(ld::money::paymentKind(), u"G001"_s);
    EXPECT_TRUE(findRequired<QToolButton>(m_entry, u"SpeedButton93"_s)->isVisibleTo(m_entry));

    // A saved document's pickers are off with the rest of the header.
    findRequired<QComboBox>(m_entry, u"ComboBox75"_s)->setCurrentText(u"其它付款"_s);
    findRequired<QLineEdit>(m_entry, u"Edit70"_s)->setText(u"12"_s);
    findRequired<QToolButton>(m_entry, u"SpeedButton2"_s)->click();
    ASSERT_FALSE(findRequired<QLineEdit>(m_entry, u"Edit6"_s)->text().isEmpty()) << responder.lastText().toStdString();
    for (const char* b : {"SpeedButton67", "SpeedButton68", "SpeedButton93"})
        EXPECT_FALSE(findRequired<QToolButton>(m_entry, QString::fromLatin1(b))->isEnabled()) << b;
}

// The partner's details fill the read-only boxes on leaving the code box, for
// either side; a code not found empties them, with the contact list.
TEST_F(MoneyEntry, LeavingThePartnerCodeFillsItsDetails) {
    conn().execute(u"UPDATE sp_wldwb SET dz = '广州大道1号', yb = '510000', dh = '020-1234', shouji = '13800000001', "
                   u"cz = '020-5678', zk = 0.95 WHERE wldwbh = 'G001'"_s);
    conn().execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) VALUES ('G001', '张三', '采购部', '020-1', "
                   u"'139')"_s);
    const std::pair<const char*, const char*> want[] = {{"Edit4", "华南五金"},  {"Edit50", "广州大道1号"},
                                                        {"Edit31", "510000"},   {"Edit51", "020-1234"},
                                                        {"Edit32", "13800000001"}, {"Edit52", "020-5678"},
                                                        {"Edit35", "0.95"}};
    for (const bool payment : {true, false}) {
        SCOPED_TRACE(payment ? "payment" : "receipt");
        ld::test::ScriptedResponder responder;
        open(payment ? ld::money::paymentKind() : ld::money::receiptKind(), u"G001"_s);
        auto* code = findRequired<QLineEdit>(m_entry, u"Edit3"_s);
        emit code->editingFinished();
        for (const auto& [box, text] : want) {
            auto* e = findRequired<QLineEdit>(m_entry, QString::fromLatin1(box));
            EXPECT_EQ(e->text(), QString::fromUtf8(text)) << box;
            EXPECT_TRUE(e->isReadOnly()) << box;
        }
        auto* contact = findRequired<QComboBox>(m_entry, u"ComboBox51"_s);
        ASSERT_EQ(contact->count(), 1);
        contact->setCurrentIndex(0);
        EXPECT_EQ(findRequired<QLineEdit>(m_entry, u"Edit56"_s)->text(), u"采购部"_s);
        code->setText(u"G404"_s);
        emit code->editingFinished();
        for (const auto& [box, text] : want)
            EXPECT_EQ(findRequired<QLineEdit>(m_entry, QString::fromLatin1(box))->text(), QString()) << box;
        EXPECT_EQ(contact->count(), 0);
        EXPECT_EQ(contact->currentText(), QString());
        EXPECT_EQ(findRequired<QLineEdit>(m_entry, u"Edit56"_s)->text(), QString());
        EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
        delete m_entry;
    }
}

// Leaving the partner box or picking a partner sets the currency to the
// partner's own, else the settings' default; saving keeps the one chosen.
TEST_F(MoneyEntry, LeavingThePartnerCodeSetsItsCurrency) {
    auto& c = conn();
    c.execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('美元', 7), ('港币', 0.9)"_s);
    c.execute(u"UPDATE sp_wldwb SET bbmc = '美元' WHERE wldwbh = 'G002'"_s);
    c.execute(u"INSERT INTO sp_kdszb (gjz, bt, sz) VALUES ('fkdgl_bbmc', 'N', '港币')"_s);
    gSpSz.bbmc = 1;
    open(ld::money::paymentKind(), u"G002"_s);
    auto* code = findRequired<QLineEdit>(m_entry, u"Edit3"_s);
    auto* currency = findRequired<QComboBox>(m_entry, u"ComboBox93"_s);
    emit code->editingFinished();
    EXPECT_EQ(currency->currentText(), u"美元"_s);
    code->setText(u"G001"_s);  // a partner without a currency of its own
    emit code->editingFinished();
    EXPECT_EQ(currency->currentText(), u"港币"_s);
    code->setText(u"G404"_s);
    emit code->editingFinished();
    EXPECT_EQ(currency->currentText(), u"港币"_s);

    // Saving fills the partner's details again but keeps the chosen currency.
    ld::test::ScriptedResponder responder;
    code->setText(u"G002"_s);
    emit code->editingFinished();
    currency->setCurrentText(u"港币"_s);
    findRequired<QComboBox>(m_entry, u"ComboBox75"_s)->setCurrentText(u"其它付款"_s);
    findRequired<QLineEdit>(m_entry, u"Edit70"_s)->setText(u"12"_s);
    findRequired<QToolButton>(m_entry, u"SpeedButton2"_s)->click();
    const QString djbh = findRequired<QLineEdit>(m_entry, u"Edit6"_s)->text();
    ASSERT_FALSE(djbh.isEmpty()) << responder.lastText().toStdString();
    EXPECT_EQ(c.scalar(u"SELECT bbmc FROM sp_fkdb WHERE djbh = ?"_s, {djbh}).toString(), u"港币"_s);
}

// With one currency the currency's label and box are not shown and the total
// and order boxes take their places, in the several-currency form's order; the
// deposit-order button stands at the order box's right edge.
TEST_F(MoneyEntry, OneCurrencyMovesTotalAndOrderIntoItsPlace) {
    const auto labelAt = [](QWidget* form, const QString& text) {
        for (QLabel* l : form->findChildren<QLabel*>()) {
            if (l->text() == text && l->isVisibleTo(form)) return l->mapTo(form, QPoint(0, 0));
        }
        return QPoint(-1, -1);
    };
    QHash<QString, QPoint> several;
    for (const int currencies : {1, 0}) {
        SCOPED_TRACE(currencies);
        gSpSz.bbmc = currencies;
        open(ld::money::paymentKind(), QString());
        findRequired<QComboBox>(m_entry, u"ComboBox75"_s)->setCurrentText(u"预付款"_s);
        QCoreApplication::processEvents();
        auto* currency = findRequired<QComboBox>(m_entry, u"ComboBox93"_s);
        auto* order = findRequired<QLineEdit>(m_entry, u"Edit76"_s);
        auto* orderButton = findRequired<QToolButton>(m_entry, u"SpeedButton76"_s);
        ASSERT_TRUE(order->isVisibleTo(m_entry));
        ASSERT_TRUE(orderButton->isVisibleTo(m_entry));
        const QRect box(order->mapTo(m_entry, QPoint(0, 0)), order->size());
        const QPoint button = orderButton->mapTo(m_entry, QPoint(0, 0));
        EXPECT_EQ(button.y(), box.y());
        EXPECT_GT(button.x(), box.right());
        EXPECT_LE(button.x() - box.right(), 3);
        if (currencies == 1) {
            EXPECT_TRUE(currency->isVisibleTo(m_entry));
            several = {{u"交易币别"_s, labelAt(m_entry, u"交易币别"_s)}, {u"总额"_s, labelAt(m_entry, u"总额"_s)}};
        } else {
            EXPECT_FALSE(currency->isVisibleTo(m_entry));
            EXPECT_FALSE(findRequired<QToolButton>(m_entry, u"SpeedButton93"_s)->isVisibleTo(m_entry));
            EXPECT_EQ(labelAt(m_entry, u"交易币别"_s), QPoint(-1, -1));
            EXPECT_EQ(labelAt(m_entry, u"总额"_s), several[u"交易币别"_s]);
            EXPECT_EQ(labelAt(m_entry, u"采购订单号"_s), several[u"总额"_s]);
        }
        delete m_entry;
        m_entry = nullptr;
    }
}

// 帮助 on the list and the entry form opens the side's own topic (here: no
// help files, so the message names the topic looked for).
TEST_F(MoneyEntry, HelpOpensTheSidesTopic) {
    for (const bool payment : {true, false}) {
        SCOPED_TRACE(payment ? "payment" : "receipt");
        ld::test::ScriptedResponder responder;
        open(payment ? ld::money::paymentKind() : ld::money::receiptKind(), QString());
        const QString topic = payment ? u"付款单管理"_s : u"收款单管理"_s;
        for (QWidget* form : {static_cast<QWidget*>(m_entry), static_cast<QWidget*>(m_list.get())}) {
            findRequired<QToolButton>(form, u"SpeedButton_help"_s)->click();
            ASSERT_FALSE(responder.messages().empty());
            EXPECT_TRUE(responder.lastText().startsWith(u"没有找到帮助文件: "_s)) << responder.lastText().toStdString();
            EXPECT_TRUE(responder.lastText().contains(topic)) << responder.lastText().toStdString();
        }
        delete m_entry;
    }
}

// Choosing a contact shows its department, phone and mobile; a text that is
// not one of the items shows none.
TEST_F(MoneyEntry, TheContactShowsItsDepartmentAndPhones) {
    auto& c = conn();
    c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) VALUES ('G001', '李四', '财务部', '020-2', '137'), "
              u"('G001', '王【五】', '仓库', '020-3', '136'), ('G002', '赵六', '销售部', '021-9', '135')"_s);
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    emit findRequired<QLineEdit>(m_entry, u"Edit3"_s)->editingFinished();
    auto* contact = findRequired<QComboBox>(m_entry, u"ComboBox51"_s);
    ASSERT_EQ(contact->count(), 2);  // the other supplier's contact is not offered
    const auto boxes = [&] {
        return QStringList{findRequired<QLineEdit>(m_entry, u"Edit56"_s)->text(),
                           findRequired<QLineEdit>(m_entry, u"Edit58"_s)->text(),
                           findRequired<QLineEdit>(m_entry, u"Edit36"_s)->text()};
    };
    contact->setCurrentIndex(contact->findText(u"李四"_s, Qt::MatchStartsWith));
    EXPECT_EQ(boxes(), (QStringList{u"财务部"_s, u"020-2"_s, u"137"_s}));
    // A name holding the brackets still gives its own id.
    contact->setCurrentIndex(contact->findText(u"王【五】"_s, Qt::MatchStartsWith));
    EXPECT_EQ(boxes(), (QStringList{u"仓库"_s, u"020-3"_s, u"136"_s}));
    contact->setEditText(u"无名"_s);
    EXPECT_EQ(boxes(), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
}

TEST(ContactItem, TheIdIsCutFromTheLastBracketPair) {
    const struct {
        const char* text;
        std::optional<qint64> id;
    } cases[] = {{"张三【12】", 12}, {"王【五】【7】", 7}, {"张三", std::nullopt}, {"张三【x】", std::nullopt},
                 {"张三【", std::nullopt}, {"张三【】", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ld::family::contactIdOf(QString::fromUtf8(c.text)), c.id) << c.text;
}

// Esc in a header box, the grid or the typed-document box closes the form,
// asking first about unsaved data; no keeps it open.
TEST_F(MoneyEntry, EscClosesTheFormAfterAskingAboutUnsavedData) {
    for (const char* where : {"Edit3", "ComboBox75", "DBGridEh1", "Edit5"}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(where) + (yes ? " yes" : " no"));
            ld::test::ScriptedResponder responder;
            responder.answer(yes);
            open(ld::money::paymentKind(), u"G001"_s);
            auto* w = findRequired<QWidget>(m_entry, QString::fromLatin1(where));
            QTest::keyClick(w, Qt::Key_Escape);
            QCoreApplication::processEvents();
            ASSERT_EQ(responder.messages().size(), 1u);
            EXPECT_EQ(responder.messages().front().kind, u"question"_s);
            EXPECT_EQ(responder.lastText(), u"数据没有保存,真的要退出吗?"_s);
            EXPECT_EQ(m_entry && m_entry->isVisible(), !yes);
            delete m_entry;
        }
    }
}

}  // namespace

namespace {

// The amount written off, typed into its cell and saved by 保存 without
// leaving the cell, is the one stored.
TEST_F(MoneyEntry, SaveTakesTheWriteOffStillBeingTyped) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    typeNewLine(u"CJ1"_s);
    ASSERT_EQ(m_entry->lines()->rowCount(), 1);
    grid()->setCurrentIndex(grid()->dataModel()->index(0, grid()->columnOf(u"bckje"_s)));
    QTest::keyClick(grid(), Qt::Key_F2);
    QLineEdit* e = cellEditor();
    e->setText(u"50"_s);
    QTest::mouseClick(findRequired<QToolButton>(m_entry, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = findRequired<QLineEdit>(m_entry, u"Edit6"_s)->text();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT bckje FROM sp_fkdjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 50);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT hsje FROM sp_fkdjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 30);
}

// A click on the current cell of 本次付款金额, then the amount typed at once
// (well inside the double-click interval, as a quick operator types it)
// and Enter: the line holds what was typed. The keys go where the keyboard
// sends them, to the widget holding the focus. A click on a frozen cell
// (the document number) keeps its keys too.
TEST_F(MoneyEntry, KeysTypedRightAfterAClickOnTheCurrentCellAreKept) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    typeNewLine(u"CJ1"_s);
    ASSERT_EQ(m_entry->lines()->rowCount(), 1);
    m_entry->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_entry));
    const int column = m_entry->lines()->fieldIndex(u"bckje"_s);
    for (const char* typed : {"41", "42"}) {
        SCOPED_TRACE(typed);
        const QModelIndex cell = grid()->dataModel()->index(0, grid()->columnOf(u"bckje"_s));
        grid()->setFocus();
        grid()->setCurrentIndex(cell);
        ASSERT_EQ(grid()->currentIndex(), cell);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys);
        QTest::keyClicks(keys, QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(m_entry->lines()->number(0, column), QString::fromLatin1(typed).toDouble());
    }
    // The number cell lies among the frozen columns, in their own view.
    auto* frozen = findRequired<QTableView>(grid(), u"frozenColumns"_s);
    const QModelIndex number = grid()->dataModel()->index(0, grid()->columnOf(u"dh"_s));
    grid()->setFocus();
    grid()->setCurrentIndex(number);
    QRect cell = frozen->visualRect(number);
    cell.setRight(cell.left() + cell.width() / 3);  // away from the cell's "…"
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(frozen->viewport()->isAncestorOf(QApplication::focusWidget())) << "the editor opened at once";
    QTest::keyClicks(QApplication::focusWidget(), u"CJ2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_entry->lines()->text(0, m_entry->lines()->fieldIndex(u"dh"_s)), u"CJ2"_s);
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
}

// Warnings Qt writes while a test runs.
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) g_warnings << text;
}

// Typing the amount written off and leaving its cell by Enter, by Tab or by a
// click elsewhere commits the value once, through the view that opened the
// editor; the frozen columns' view, which shares the grid's delegates, leaves
// an editor of the grid alone (and the grid one of the frozen view's).
TEST_F(MoneyEntry, EditingAnAmountCommitsItWithoutForeignEditorWarnings) {
    ld::test::ScriptedResponder responder;
    open(ld::money::paymentKind(), u"G001"_s);
    typeNewLine(u"CJ1"_s);
    ASSERT_EQ(m_entry->lines()->rowCount(), 1);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    retype(0, u"bckje"_s, u"40"_s);
    const double byEnter = m_entry->lines()->number(0, m_entry->lines()->fieldIndex(u"bckje"_s));
    grid()->setCurrentIndex(grid()->dataModel()->index(0, grid()->columnOf(u"bckje"_s)));
    QTest::keyClick(grid(), Qt::Key_F2);
    QLineEdit* e = cellEditor();
    e->selectAll();
    QTest::keyClicks(e, u"35"_s);
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
    const double byTab = m_entry->lines()->number(0, m_entry->lines()->fieldIndex(u"bckje"_s));
    retype(0, u"dh"_s, u"CJ2"_s);  // a frozen cell's editor
    qInstallMessageHandler(previous);
    EXPECT_DOUBLE_EQ(byEnter, 40);
    EXPECT_DOUBLE_EQ(byTab, 35);
    EXPECT_EQ(m_entry->lines()->text(0, m_entry->lines()->fieldIndex(u"dh"_s)), u"CJ2"_s);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    EXPECT_TRUE(responder.messages().empty()) << responder.lastText().toStdString();
}

}  // namespace
