#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "database/stock_routines.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "money/money_forms.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_forms.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/order_forms.h"
#include "sales/return_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;
using ld::test::whileModal;

namespace {

// Saves a picture of the widget when LEDGERDESK_SHOTS names a folder.
void shot(QWidget* w, const char* name) {
    if (!qEnvironmentVariableIsSet("LEDGERDESK_SHOTS")) return;
    w->grab().save(QString::fromLocal8Bit(qgetenv("LEDGERDESK_SHOTS")) + u"/"_s + QString::fromLatin1(name) + u".png"_s);
}

// Everything that differs between the payment and the receipt side for the
// pickers: the settled documents' table and numbers, the orders' table, the
// partners, the forms 查看 opens and the rights.
struct Side {
    const char* name;
    const ld::money::MoneyKind& (*kind)();
    const char* settledTable;
    const char* receiptNo;   // a document settled positively ("CJ1")
    const char* returnNo;    // a return, negated on the all-documents tab
    const char* returnForm;  // the return's entry form
    const char* receiptForm;
    const char* orderTable;
    const char* orderPrefix;
    const char* orderForm;
    const char* moneyTable;
    const char* orderAuditRight;
    const char* moneyAuditRight;
    const char* settledAuditRight;  // the settled kind's own audit right: not the one 完成 asks
    const char* findForm;
    const char* orderFindForm;
    const char* stateTitle;
    const char* badWarehouse;
    const char* settledLines;
    const char* orderLines;
    const char* settledDiscountKey;  // the settled kind's discount setting
    const char* orderDiscountKey;
};

const Side kPayments{"payments", &ld::money::paymentKind, "sp_cgjhb", "CJ1", "CT1", "sp_cgthgladd_frm",
                     "sp_cgjhgladd_frm", "sp_cgddb", "CD", "sp_cgddgladd_frm", "sp_fkdb", "04a2f1k5z", "07a2f1k5z",
                     "04a3f1k5z", "sp_cgjhglselect04find_frm", "sp_cgddglselect02find_frm", "付款状态",
                     "入库仓库不规范!", "sp_cgjhjlb", "sp_cgddjlb", "cgjhgl_zk", "cgddgl_zk"};
const Side kReceipts{"receipts", &ld::money::receiptKind, "sp_xschb", "XC1", "XT1", "sp_xsthgladd_frm",
                     "sp_xschgladd_frm", "sp_xsddb", "XD", "sp_xsddgladd_frm", "sp_skdb", "05a2f1k5z", "07a1f1k5z",
                     "05a3f1k5z", "sp_xschglselect04find_frm", "sp_xsddglselect02find_frm", "收款状态",
                     "出库仓库不规范!", "sp_xschjlb", "sp_xsddjlb", "xschgl_zk", "xsddgl_zk"};

QString s(const char* text) { return QString::fromUtf8(text); }

// Partner P1 (the opener's) and P2; per side four settled documents in this
// order: receipt 1 (open, 总仓, due 3-10), receipt 2 (settled, 分仓, due
// 4-15), a return of P1 (unaudited) and receipt 3 of P2; and three orders:
// 1 audited, 2 unaudited with a deposit of 30, 3 audited of P2.
class MoneyPickers : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        // The trade kinds as the program registers them at start: 查看 finds
        // a document's entry form among them.
        for (void (*registerKinds)() : {&ld::purchase::registerReceiptActions, &ld::purchase::registerReturnActions,
                                        &ld::purchase::registerOrderActions, &ld::sales::registerDeliveryActions,
                                        &ld::sales::registerSalesReturnActions, &ld::sales::registerOrderActions})
            registerKinds();
        gGlBs = Tgl_bs{};
        const Side& p = GetParam();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P1', '甲方', 'N'), ('P2', '乙方', 'N')"_s);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        const QString pre = s(p.receiptNo).left(2);
        struct Doc {
            QString djbh;
            const char* partner;
            QDate kdrq, fkqx;
            const char* ckmc;
            const char* sfcw;
            const char* sfsh;
        };
        const std::vector<Doc> docs{{pre + u"1"_s, "P1", {2026, 3, 1}, {2026, 3, 10}, "总仓", "N", "Y"},
                                    {pre + u"2"_s, "P1", {2026, 3, 31}, {2026, 4, 15}, "分仓", "Y", "Y"},
                                    {s(p.returnNo), "P1", {2026, 4, 1}, {2026, 4, 20}, "总仓", "N", "N"},
                                    {pre + u"3"_s, "P2", {2026, 3, 5}, {2026, 3, 5}, "分仓", "N", "Y"}};
        for (const Doc& d : docs) {
            c.execute(u"INSERT INTO "_s + s(p.settledTable) +
                          u" (djbh, kdrq, fkqx, ckbh, ckmc, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                          u"VALUES (?, ?, ?, '01', ?, ?, '', 100, 20, ?, ?, 'N', 0, '')"_s,
                      {d.djbh, d.kdrq, d.fkqx, s(d.ckmc), s(d.partner), s(d.sfcw), s(d.sfsh)});
        }
        for (const auto& [n, partner, sfsh, cxyje] : {std::tuple{"1", "P1", "Y", 0.0}, std::tuple{"2", "P1", "N", 30.0},
                                                       std::tuple{"3", "P2", "Y", 0.0}}) {
            c.execute(u"INSERT INTO "_s + s(p.orderTable) +
                          u" (djbh, kdrq, wldwbh, wldwmc, ze, sxdj, cxyje, cwyje, cwdh, sfsh, sfzf, sfone, zffs, bbmc) "
                          u"VALUES (?, ?, ?, '', 200, 30, ?, 0, '', ?, 'N', 'N', '', '')"_s,
                      {s(p.orderPrefix) + s(n), QDate(2026, 3, 2), s(partner), cxyje, s(sfsh)});
        }
        // Lines: two of receipt 1, one of the return, one of order 1.
        for (const auto& [table, djbh, spbh, sl, je] :
             {std::tuple{p.settledLines, pre + u"1"_s, "A1", 3.0, 30.0}, std::tuple{p.settledLines, pre + u"1"_s, "B2", 7.0, 70.0},
              std::tuple{p.settledLines, s(p.returnNo), "A1", 2.0, 100.0},
              std::tuple{p.orderLines, s(p.orderPrefix) + u"1"_s, "B2", 20.0, 200.0}}) {
            c.execute(u"INSERT INTO "_s + s(table) + u" (djbh, spbh, spmc, sl, dj, je) VALUES (?, ?, ?, ?, 10, ?)"_s,
                      {djbh, s(spbh), s(spbh) + u"名"_s, sl, je});
        }
        m_list = new ld::family::DocumentListForm(ld::money::moneyListForms(p.kind()));
        m_entry = m_list->createEntry(u"add"_s);
        m_entry->show();
        findRequired<QLineEdit>(m_entry, u"Edit3"_s)->setText(u"P1"_s);
    }
    void TearDown() override {
        delete m_entry;
        delete m_list;
        BusinessDbTest::TearDown();
    }
    QString pre() const { return s(GetParam().receiptNo).left(2); }
    static QStringList numbers(ld::grid::DataGrid* g) {
        QStringList got;
        const auto* d = g->dataSet();
        for (int r = 0; d && r < d->rowCount(); ++r) got << d->text(r, d->fieldIndex(u"djbh"_s));
        return got;
    }
    static void select(ld::grid::DataGrid* g, const QString& djbh) {
        const QStringList rows = numbers(g);
        ASSERT_TRUE(rows.contains(djbh)) << djbh.toStdString() << " not in " << rows.join(u',').toStdString();
        g->selectRow(int(rows.indexOf(djbh)));
    }
    QVariant stored(const char* table, const QString& djbh, const char* column) {
        return conn().scalar(u"SELECT "_s + s(column) + u" FROM "_s + s(table) + u" WHERE djbh = ?"_s, {djbh});
    }

    ld::family::DocumentListForm* m_list = nullptr;
    ld::family::DocumentEntryForm* m_entry = nullptr;
};

// The settled picker's search narrows the current tab by the settled kind's
// criteria and by 付款状态 (收款状态), whatever the opener's partner and state.
// The settled picker opens on the newest 100 open documents of the
// opener's partner, newest first, on every tab; 未完成 lists them all.
TEST_P(MoneyPickers, TheSettledPickerOpensOnTheNewestHundredOpenDocuments) {
    const Side& p = GetParam();
    QStringList newest;
    for (int i = 100; i <= 201; ++i) {
        const QString djbh = pre() + QString::number(i);
        conn().execute(u"INSERT INTO "_s + s(p.settledTable) +
                           u" (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                           u"VALUES (?, ?, 'P1', '', 100, 0, 'N', 'Y', 'N', 0, '')"_s,
                       {djbh, QDate(2026, 5, 1)});
        newest.prepend(djbh);
    }
    newest = newest.mid(0, 100);
    ld::test::ScriptedResponder responder;
    ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        picker.setTab(tab);
        EXPECT_EQ(numbers(picker.grid()), newest);
    }
    picker.SpeedButton10Click();
    EXPECT_EQ(numbers(picker.grid()).size(), 103) << "the 102 added and receipt 1";
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
}

TEST_P(MoneyPickers, TheSettledPickerSearchesTheCurrentTab) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
    EXPECT_EQ(numbers(picker.grid()), QStringList{pre() + u"1"_s}) << "opened with the partner's open documents";
    struct Case {
        const char* name;
        int tab;
        const char* partner;
        const char* warehouse;
        const char* state;  // RadioButton1 全部, 2 settled, 3 open
        std::optional<std::pair<QDate, QDate>> due;
        QStringList expected;
        double firstTotal;  // ze of the first row as listed
    };
    const QString r1 = pre() + u"1"_s, r2 = pre() + u"2"_s, r3 = pre() + u"3"_s, ret = s(p.returnNo);
    const std::vector<Case> cases{
        {"partner_as_opened_any_state", 0, "P1", "", "RadioButton1", {}, {ret, r2, r1}, -100},
        {"another_partner_is_listed", 0, "P2", "", "RadioButton1", {}, {r3}, 100},
        {"settled_only", 0, "", "", "RadioButton2", {}, {r2}, 100},
        {"open_only", 0, "", "", "RadioButton3", {}, {r3, ret, r1}, 100},
        {"warehouse_list", 0, "", "/总仓/", "RadioButton1", {}, {ret, r1}, -100},
        {"due_range_last_day_included", 0, "", "", "RadioButton1", std::pair{QDate(2026, 4, 1), QDate(2026, 4, 15)},
         {r2}, 100},
        {"kind_tab_as_stored", 2, "P1", "", "RadioButton1", {}, {ret}, 100},
        {"receipt_tab", 1, "", "", "RadioButton1", {}, {r3, r2, r1}, 100},
    };
    whileModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), s(p.findForm));
        EXPECT_EQ(findRequired<QLineEdit>(w, u"Edit3"_s)->text(), u"P1"_s) << "the opener's partner";
        EXPECT_EQ(findRequired<QGroupBox>(w, u"RadioGroup1"_s)->title(), s(p.stateTitle));
        for (const Case& t : cases) {
            picker.setTab(t.tab);
            findRequired<QLineEdit>(w, u"Edit3"_s)->setText(s(t.partner));
            findRequired<QComboBox>(w, u"ComboBox120"_s)->setEditText(s(t.warehouse));
            findRequired<QRadioButton>(w, s(t.state))->setChecked(true);
            findRequired<QCheckBox>(w, u"CheckBox2"_s)->setChecked(t.due.has_value());
            if (t.due) {
                findRequired<QDateEdit>(w, u"DateTimePicker3"_s)->setDate(t.due->first);
                findRequired<QDateEdit>(w, u"DateTimePicker4"_s)->setDate(t.due->second);
            }
            findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
            EXPECT_EQ(numbers(picker.grid()), t.expected) << t.name;
            if (!t.expected.isEmpty()) {
                EXPECT_DOUBLE_EQ(picker.grid()->dataSet()->number(0, picker.grid()->dataSet()->fieldIndex(u"ze"_s)),
                                 t.firstTotal)
                    << t.name;
            }
        }
        // A malformed warehouse list searches nothing: the list stays as it was.
        findRequired<QComboBox>(w, u"ComboBox120"_s)->setEditText(u"/总仓"_s);
        findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
        EXPECT_EQ(responder.lastText(), s(p.badWarehouse));
        EXPECT_EQ(numbers(picker.grid()), cases.back().expected);
        shot(w, "settled_picker_search");
    });
    picker.SpeedButton5Click();
    // Another partner's document, found by the search, is still refused by the pick.
    select(picker.grid(), r3);
    picker.SpeedButton55Click();
    EXPECT_EQ(responder.lastText(), u"这个"_s + p.kind().settledNoun() + u":"_s + r3 + u"不是属于此往来单位的!"_s);
    EXPECT_EQ(m_entry->lines()->rowCount(), 0);
}

// 查看 shows each document in its own kind's entry form, read-only.
TEST_P(MoneyPickers, TheSettledPickerLooksAtEachKindInItsOwnForm) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
    picker.SpeedButton1Click();
    for (const auto& [number, form] : {std::pair{s(p.returnNo), p.returnForm}, std::pair{pre() + u"2"_s, p.receiptForm}}) {
        select(picker.grid(), number);
        QString shown, mode, seen = u"(none)"_s;
        whileModal([&](QWidget* w) {
            seen = w->objectName();
            if (auto* f = qobject_cast<ld::family::DocumentEntryForm*>(w)) {
                shown = f->number();
                mode = f->Mode;
            }
            shot(w, "settled_picker_look");
        });
        findRequired<QToolButton>(&picker, u"SpeedButton82"_s)->click();
        EXPECT_EQ(seen, s(form)) << number.toStdString();
        EXPECT_EQ(shown, number);
        EXPECT_EQ(mode, u"look"_s);
    }
    picker.setTab(3);  // the exchange tab lists nothing here
    ASSERT_EQ(picker.grid()->rowCount(), 0);
    findRequired<QToolButton>(&picker, u"SpeedButton82"_s)->click();
    EXPECT_EQ(responder.lastText(), u"没有要查看的数据!"_s);
}

// 完成 is the money list's audit right, not the settled kind's: hidden and
// refused in its handler without it.
TEST_P(MoneyPickers, FinishNeedsTheMoneyListsAuditRight) {
    const Side& p = GetParam();
    struct Case {
        const char* name;
        QString rights;
        bool finishes;
    };
    const std::vector<Case> cases{
        {"settled_kinds_right_only", s(p.settledAuditRight) + u"_0/"_s, false},
        {"money_list_audit_right", s(p.moneyAuditRight) + u"_0/"_s, true},
    };
    const QString r1 = pre() + u"1"_s;
    for (const Case& t : cases) {
        conn().execute(u"UPDATE "_s + s(p.settledTable) + u" SET sfcw = 'N' WHERE djbh = ?"_s, {r1});
        gSpUser = {u"0001"_s, u"出纳"_s, t.rights};
        ld::test::ScriptedResponder responder;
        ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
        auto* finish = findRequired<QToolButton>(&picker, u"SpeedButton12"_s);
        EXPECT_EQ(finish->isHidden(), !t.finishes) << t.name;
        select(picker.grid(), r1);
        picker.SpeedButton12Click();
        EXPECT_EQ(stored(p.settledTable, r1, "sfcw").toString(), t.finishes ? u"Y"_s : u"N"_s) << t.name;
        EXPECT_EQ(responder.saw(u"真的要标识此单据为完成状态吗?"_s), t.finishes) << t.name;
        EXPECT_DOUBLE_EQ(stored(p.settledTable, r1, "yje").toDouble(), 20) << t.name << ": settled without money";
        if (t.finishes) {
            EXPECT_EQ(picker.grid()->dataSet()->text(0, picker.grid()->dataSet()->fieldIndex(u"sfcw"_s)), u"Y"_s);
        }
    }
}

// The deposit-order picker: the open list, 全部, a refused pick, 审核 through
// the order list's audit (its deposit becomes an audited advance), then the pick.
TEST_P(MoneyPickers, TheOrderPickerAuditsAnOrderAndPicksIt) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    const QString o1 = s(p.orderPrefix) + u"1"_s, o2 = s(p.orderPrefix) + u"2"_s, o3 = s(p.orderPrefix) + u"3"_s;
    QLineEdit target;
    target.setText(u"old"_s);
    ld::money::DepositOrderPicker picker(p.kind(), u"P1"_s, &target, m_entry);
    EXPECT_EQ(numbers(picker.grid()), QStringList{o1}) << "the partner's audited, unvoided orders";
    picker.SpeedButton1Click();
    EXPECT_EQ(numbers(picker.grid()), (QStringList{o2, o1}));
    select(picker.grid(), o2);
    picker.SpeedButton55Click();
    EXPECT_EQ(responder.lastText(), u"此单据还没有审核!"_s);
    EXPECT_EQ(target.text(), u"old"_s);

    findRequired<QToolButton>(&picker, u"SpeedButton60"_s)->click();
    EXPECT_TRUE(responder.saw(u"审核过后,单据将不能修改与删除,真的要审核吗?"_s)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(p.orderTable, o2, "sfsh").toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(stored(p.orderTable, o2, "cwyje").toDouble(), 30);
    const QString advance = stored(p.orderTable, o2, "cwdh").toString();
    EXPECT_EQ(conn().scalar(u"SELECT dddh FROM "_s + s(p.moneyTable) + u" WHERE djbh = ?"_s, {advance}).toString(), o2);
    EXPECT_EQ(conn().scalar(u"SELECT lx FROM "_s + s(p.moneyTable) + u" WHERE djbh = ?"_s, {advance}).toString(),
              p.kind().advanceType());
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT ze FROM "_s + s(p.moneyTable) + u" WHERE djbh = ?"_s, {advance}).toDouble(), 30);
    // The row shows the audit at once and stays current.
    const auto* d = picker.grid()->dataSet();
    ASSERT_EQ(d->getText(u"djbh"_s), o2);
    EXPECT_EQ(d->getText(u"sfsh"_s), u"Y"_s);
    EXPECT_EQ(d->getText(u"cwdh"_s), advance);
    EXPECT_EQ(picker.grid()->rowColour(d->current()), QColor(Qt::blue));
    responder.clear();
    findRequired<QToolButton>(&picker, u"SpeedButton60"_s)->click();
    EXPECT_EQ(responder.lastText(), u"此单据已经审核过了,不能再审核了!"_s);
    shot(&picker, "deposit_order_picker");
    picker.SpeedButton55Click();
    EXPECT_EQ(target.text(), o2);
}

// Its search is the order list's, from the opener's partner; an order of
// another partner found there is picked without a partner check; 查看 shows
// the order in its entry form.
TEST_P(MoneyPickers, TheOrderPickerSearchesAndLooks) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    const QString o1 = s(p.orderPrefix) + u"1"_s, o2 = s(p.orderPrefix) + u"2"_s, o3 = s(p.orderPrefix) + u"3"_s;
    QLineEdit target;
    ld::money::DepositOrderPicker picker(p.kind(), u"P1"_s, &target, m_entry);
    struct Case {
        const char* name;
        const char* partner;
        const char* sfsh;
        QStringList expected;
    };
    const std::vector<Case> cases{{"partner_any_state", "P1", "", {o2, o1}},
                                  {"unaudited", "", "N", {o2}},
                                  {"another_partner", "P2", "", {o3}}};
    whileModal([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), s(p.orderFindForm));
        EXPECT_EQ(findRequired<QLineEdit>(w, u"Edit3"_s)->text(), u"P1"_s);
        for (const Case& t : cases) {
            findRequired<QLineEdit>(w, u"Edit3"_s)->setText(s(t.partner));
            findRequired<QComboBox>(w, u"ComboBox51"_s)->setEditText(s(t.sfsh));
            findRequired<QPushButton>(w, u"SpeedButton1"_s)->click();
            EXPECT_EQ(numbers(picker.grid()), t.expected) << t.name;
        }
    });
    findRequired<QToolButton>(&picker, u"SpeedButton5"_s)->click();
    QString shown, seen;
    whileModal([&](QWidget* w) {
        seen = w->objectName();
        if (auto* f = qobject_cast<ld::family::DocumentEntryForm*>(w)) shown = f->number();
    });
    findRequired<QToolButton>(&picker, u"SpeedButton82"_s)->click();
    EXPECT_EQ(seen, s(p.orderForm));
    EXPECT_EQ(shown, o3);
    picker.SpeedButton55Click();
    EXPECT_EQ(target.text(), o3);
}

// 审核 of the order picker is the order list's audit right: without it the
// button is hidden and its handler audits nothing; with it alone (no money
// rights at all) it audits.
TEST_P(MoneyPickers, TheOrderPickersAuditNeedsTheOrderListsRight) {
    const Side& p = GetParam();
    const QString o2 = s(p.orderPrefix) + u"2"_s;
    struct Case {
        const char* name;
        QString rights;
        bool audits;
    };
    const std::vector<Case> cases{{"money_rights_only", s(p.moneyAuditRight) + u"_0/"_s, false},
                                  {"order_list_audit_right", s(p.orderAuditRight) + u"_0/"_s, true}};
    for (const Case& t : cases) {
        gSpUser = {u"0001"_s, u"出纳"_s, t.rights};
        ld::test::ScriptedResponder responder;
        QLineEdit target;
        ld::money::DepositOrderPicker picker(p.kind(), u"P1"_s, &target, m_entry);
        EXPECT_EQ(findRequired<QToolButton>(&picker, u"SpeedButton60"_s)->isHidden(), !t.audits) << t.name;
        picker.SpeedButton1Click();
        select(picker.grid(), o2);
        picker.SpeedButton60Click();
        EXPECT_EQ(stored(p.orderTable, o2, "sfsh").toString(), t.audits ? u"Y"_s : u"N"_s) << t.name;
        EXPECT_EQ(responder.messages().empty(), !t.audits) << t.name << ": nothing asked without the right";
    }
}

// Below the documents, the lines of the current one: quantity and amount in
// the line's sign on the every-kind tab, as stored on the kind's own tab.
TEST_P(MoneyPickers, ThePickersShowTheLinesOfTheCurrentDocument) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    struct Line {
        QString spbh;
        double sl, je;
    };
    const auto lines = [](ld::grid::DataGrid* g) {
        std::vector<Line> got;
        const auto* d = g->dataSet();
        for (int r = 0; d && r < d->rowCount(); ++r)
            got.push_back({d->text(r, d->fieldIndex(u"spbh"_s)), d->number(r, d->fieldIndex(u"sl"_s)),
                           d->number(r, d->fieldIndex(u"je"_s))});
        return got;
    };
    const auto expect = [&](ld::grid::DataGrid* g, const std::vector<Line>& want, const char* name) {
        const std::vector<Line> got = lines(g);
        ASSERT_EQ(got.size(), want.size()) << name;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].spbh, want[i].spbh) << name << " line " << i;
            EXPECT_DOUBLE_EQ(got[i].sl, want[i].sl) << name << " line " << i;
            EXPECT_DOUBLE_EQ(got[i].je, want[i].je) << name << " line " << i;
        }
    };
    {
        ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
        picker.SpeedButton1Click();
        select(picker.grid(), s(p.returnNo));
        expect(picker.lineGrid(), {{u"A1"_s, -2, -100}}, "return on the every-kind tab");
        select(picker.grid(), pre() + u"1"_s);
        expect(picker.lineGrid(), {{u"A1"_s, 3, 30}, {u"B2"_s, 7, 70}}, "receipt on the every-kind tab");
        EXPECT_DOUBLE_EQ(picker.lineGrid()->footerValue(u"je"_s, 1), 100);
        picker.resize(1100, 560);
        shot(&picker, GetParam().kind().verb == u"付款"_s ? "settled_picker_payments" : "settled_picker_receipts");
        select(picker.grid(), pre() + u"2"_s);
        expect(picker.lineGrid(), {}, "a document without lines");
        picker.setTab(2);
        picker.SpeedButton1Click();
        expect(picker.lineGrid(), {{u"A1"_s, 2, 100}}, "return on its own tab");
    }
    QLineEdit target;
    ld::money::DepositOrderPicker orders(p.kind(), u"P1"_s, &target, m_entry);
    expect(orders.lineGrid(), {{u"B2"_s, 20, 200}}, "order");
    orders.resize(1100, 500);
    shot(&orders, GetParam().kind().verb == u"付款"_s ? "order_picker_payments" : "order_picker_receipts");
}

// The settled documents' header grids show the settled kind's own columns,
// with the paid and open amounts right after the total and the settled flag
// as 已完成 right after the currency, on every tab.
TEST_P(MoneyPickers, TheSettledPickerShowsPaidOpenAndSettledBesideTheKindsColumns) {
    ld::test::ScriptedResponder responder;
    const bool pays = GetParam().kind().verb == u"付款"_s;
    ld::money::SettledDocumentPicker picker(GetParam().kind(), u"P1"_s, m_entry);
    for (int tab = 0; tab < 4; ++tab) {
        picker.setTab(tab);
        picker.SpeedButton1Click();
        ld::grid::DataGrid* g = picker.grid();
        // Where the operator sees a column, whatever its place in the statement.
        const auto at = [g](const QString& f) {
            return g->columnOf(f) < 0 ? -1 : g->horizontalHeader()->visualIndex(g->columnOf(f));
        };
        const int ze = at(u"ze"_s), bbmc = at(u"bbmc"_s);
        ASSERT_GE(ze, 0) << "tab " << tab;
        ASSERT_GE(bbmc, 0) << "tab " << tab;
        EXPECT_EQ(at(u"yje"_s), ze + 1) << "tab " << tab;
        EXPECT_EQ(at(u"wje"_s), ze + 2) << "tab " << tab;
        EXPECT_EQ(at(u"sfcw"_s), bbmc + 1) << "tab " << tab;
        EXPECT_EQ(g->columnTitle(u"yje"_s), pays ? u"已付总额"_s : u"已收总额"_s) << "tab " << tab;
        EXPECT_EQ(g->columnTitle(u"wje"_s), pays ? u"未付金额"_s : u"未收金额"_s) << "tab " << tab;
        EXPECT_EQ(g->columnTitle(u"sfcw"_s), u"已完成"_s) << "tab " << tab;
    }
}

// The discount columns follow the settings of the listed kind's own list:
// the settled kind's for the settled picker, the order's for the order picker.
TEST_P(MoneyPickers, DiscountColumnsFollowTheListedKindsSettings) {
    const Side& p = GetParam();
    ld::test::ScriptedResponder responder;
    for (const bool hidden : {false, true}) {
        if (hidden) {
            conn().execute(u"INSERT INTO sp_kdszb (gjz, bt, sz) VALUES (?, 'N', ''), (?, 'N', '')"_s,
                           {s(p.settledDiscountKey), s(p.orderDiscountKey)});
        }
        ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
        picker.SpeedButton1Click();
        select(picker.grid(), pre() + u"1"_s);
        QLineEdit target;
        ld::money::DepositOrderPicker orders(p.kind(), u"P1"_s, &target, m_entry);
        for (ld::grid::DataGrid* g : {picker.grid(), picker.lineGrid(), orders.grid(), orders.lineGrid()}) {
            ASSERT_GE(g->columnOf(u"zk"_s), 0) << g->objectName().toStdString();
            EXPECT_EQ(g->isFieldShown(u"zk"_s), !hidden) << g->objectName().toStdString() << (hidden ? " hidden" : " shown");
        }
    }
}

// 连续选择 and 省略已完成 keep their state from one opening to the next.
TEST_P(MoneyPickers, TheCheckBoxesKeepTheirStateBetweenOpenings) {
    const Side& p = GetParam();
    // A data folder of its own: other test programs read the shared one meanwhile.
    const QTemporaryDir home;
    const QByteArray shared = qgetenv("LEDGERDESK_HOME");
    qputenv("LEDGERDESK_HOME", home.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("LEDGERDESK_HOME", shared); });
    {
        ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
        EXPECT_TRUE(findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->isChecked());
        EXPECT_TRUE(findRequired<QCheckBox>(&picker, u"CheckBox2"_s)->isChecked());
        findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->setChecked(false);
    }
    {
        ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
        EXPECT_FALSE(findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->isChecked());
        EXPECT_TRUE(findRequired<QCheckBox>(&picker, u"CheckBox2"_s)->isChecked());
        findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->setChecked(true);
        findRequired<QCheckBox>(&picker, u"CheckBox2"_s)->setChecked(false);
    }
    ld::money::SettledDocumentPicker picker(p.kind(), u"P1"_s, m_entry);
    EXPECT_TRUE(findRequired<QCheckBox>(&picker, u"CheckBox1"_s)->isChecked());
    EXPECT_FALSE(findRequired<QCheckBox>(&picker, u"CheckBox2"_s)->isChecked());
}

// Both pickers of document numbers read the grid layouts of the listed
// kind's list. Statement 1, 2, 3, ... of their opening made to fail: a
// layout that cannot be read says so once and the picker never shows (its
// exec returns at once); the layouts are read for the header and the lines.
TEST_P(MoneyPickers, APickerWhoseGridLayoutCannotBeReadSaysSoAndCloses) {
    const Side& p = GetParam();
    const QString layoutText = u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s;
    QLineEdit target;
    struct Picker {
        const char* name;
        std::function<ld::family::DocumentPicker*()> make;
    };
    const Picker pickers[] = {
        {"settled", [&] { return new ld::money::SettledDocumentPicker(p.kind(), u"P1"_s, m_entry); }},
        {"order", [&] { return new ld::money::DepositOrderPicker(p.kind(), u"P1"_s, &target, m_entry); }}};
    for (const Picker& picker : pickers) {
        int sent = 0;
        {
            ld::test::ScriptedResponder responder;
            const int first = conn().statementCount();
            std::unique_ptr<ld::family::DocumentPicker> clean(picker.make());
            sent = conn().statementCount() - first;
            EXPECT_TRUE(responder.messages().empty()) << picker.name;
            EXPECT_FALSE(clean->layoutFailed()) << picker.name;
        }
        int layoutFailures = 0;
        for (int n = 1; n <= sent; ++n) {
            const std::string when = std::string(picker.name) + " statement " + std::to_string(n);
            ld::test::ScriptedResponder responder;
            conn().failStatement(n);
            std::unique_ptr<ld::family::DocumentPicker> made;
            try {
                made.reset(picker.make());
            } catch (const std::exception&) {
                // A failed listing leaves the picker to its opener's guard: not a layout's step.
            }
            conn().failStatement(0);
            if (!made || !responder.texts().contains(layoutText)) continue;
            ++layoutFailures;
            EXPECT_EQ(responder.texts(), QStringList{layoutText}) << when;
            EXPECT_TRUE(made->layoutFailed()) << when;
            // A modal picker opened by mistake is closed again and counted.
            bool shown = false;
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    shown = true;
                    w->close();
                }
            });
            EXPECT_EQ(made->exec(), QDialog::Rejected) << when;
            EXPECT_FALSE(shown) << when << ": the picker opened";
            QApplication::processEvents();
        }
        EXPECT_EQ(layoutFailures, 2) << picker.name << ": the header's and the lines' layouts";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, MoneyPickers, ::testing::Values(kPayments, kReceipts),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
