// An entry form that fails while it opens shows the text of the step that
// failed and closes, and nothing is saved from it: every form that edits a
// stored document, in update and look mode, with statement 1, 2, 3, ... of
// its opening made to fail, leaves the document as it was, field by field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>
#include <functional>
#include <memory>

#include "family/document_ops.h"
#include "family/documentforms.h"
#include "kit/grid/datagrid.h"
#include "money/money_forms.h"
#include "money/money_kind.h"
#include "money/offset_forms.h"
#include "money/offset_ops.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "sales/delivery_forms.h"
#include "sales/delivery_kind.h"
#include "stock/assembly_forms.h"
#include "stock/sp_kcbj.h"
#include "stock/assembly_kind.h"
#include "stock/stocktake_kindforms.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "statistics/reports/trade_report_forms.h"
#include "stock/structure_forms.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "shell/mdichild.h"
#include "shell/session.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentDraft;
using ld::family::DocumentKind;
using ld::test::findRequired;

namespace {

const ld::family::Operator kOperator{u"00000"_s, u"管理员"_s};
const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kDefaults = u"加载默认信息时出现错误,可能是数据库连接中断引起的!"_s;
const QString kDocument = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
QString listFailed(const char* noun) { return u"添加"_s + QString::fromUtf8(noun) + u"时出现错误,可能是数据库连接中断引起的!"_s; }

// Rows of a table that belong to the document: the table, and the column and value that select them.
struct Stored {
    QString table;
    QString column;
    QString value;
};

// An entry form with the list that opened it; the form goes first.
struct Opened {
    std::unique_ptr<QWidget> list;
    std::unique_ptr<QDialog> entry;
};

struct EntryForm {
    const char* name;
    // Stores the document the form is opened on; gives its number.
    std::function<QString(ld::db::Connection&)> store;
    // Where the document and what it settles are stored.
    std::function<std::vector<Stored>(const QString& number)> stored;
    // The list positioned on the document and the entry form it creates in a mode.
    std::function<Opened(const QString& number, const QString& mode)> open;
    const char* numberBox;
    int lines;  // the lines the first grid shows
    // The texts of the opening's failing steps, in order, in update and in look mode.
    QStringList updateSteps;
    QStringList lookSteps;
};

struct Case {
    EntryForm form;
    const char* mode;
};

QVariantMap goodsLine(const QString& spbh, double sl, double dj, const QString& unit = u"个"_s) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, unit},
            {u"sl"_s, sl},     {u"dj"_s, dj},                 {u"je"_s, sl * dj}};
}

QString saved(const ld::family::SaveResult& r) {
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return r.djbh;
}

// The header and every line set of a document kind.
std::vector<Stored> kindTables(const DocumentKind& k, const QString& number) {
    std::vector<Stored> out{{k.tables.headerTable, u"djbh"_s, number}};
    for (const ld::family::LineSet& s : k.lineSets()) out.push_back({s.table, u"djbh"_s, number});
    return out;
}

template <class List>
Opened documentEntry(List* list, const QString& number, const QString& mode) {
    Opened o{std::unique_ptr<QWidget>(list), nullptr};
    list->reload(number);
    EXPECT_EQ(list->currentNumber(), number);
    o.entry.reset(list->createEntry(mode));
    return o;
}

template <class List>
Opened moneyEntry(List* list, const QString& number, const QString& mode) {
    Opened o{std::unique_ptr<QWidget>(list), nullptr};
    EXPECT_TRUE(list->locate(number));
    o.entry.reset(list->createEntry(mode));
    return o;
}

const EntryForm kReceipt{
    .name = "receipt",
    .store =
        [](ld::db::Connection& c) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"G001"_s}, {u"wldwmc"_s, u"华南五金"_s},
                        {u"ckbh"_s, u"01"_s},           {u"ckmc"_s, u"总仓"_s},     {u"hsl"_s, 13.0},
                        {u"jzfs"_s, u"月结"_s},          {u"zffs"_s, u"现金"_s},     {u"bz"_s, u"三行"_s}};
            for (const QVariantMap& l : {goodsLine(u"A"_s, 3, 2.5), goodsLine(u"B"_s, 4, 1), goodsLine(u"A"_s, 1, 2.4)})
                d.lines.push_back(ld::family::namedLine(ld::purchase::purchaseReceiptKind(), l));
            return saved(ld::family::saveDocument(c, ld::purchase::purchaseReceiptKind(), d, kOperator, 2));
        },
    .stored = [](const QString& n) { return kindTables(ld::purchase::purchaseReceiptKind(), n); },
    .open = [](const QString& n, const QString& mode) { return documentEntry(new Tsp_cgjhgl_frm, n, mode); },
    .numberBox = "Edit6",
    .lines = 3,
    .updateSteps = {listFailed("结帐方式"), listFailed("交易币别"), listFailed("单位"), listFailed("支付方式"),
                    listFailed("帐户名称"), kFault, kDefaults, kDocument},
    .lookSteps = {listFailed("结帐方式"), listFailed("交易币别"), listFailed("单位"), listFailed("支付方式"),
                  listFailed("帐户名称"), kFault, kDefaults, kDocument}};

// A sales kind names its money section's method list 支收方式.
const EntryForm kDelivery{
    .name = "delivery",
    .store =
        [](ld::db::Connection& c) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"wldwbh"_s, u"G001"_s}, {u"wldwmc"_s, u"华南五金"_s},
                        {u"ckbh"_s, u"01"_s},           {u"ckmc"_s, u"总仓"_s},     {u"zffs"_s, u"现金"_s}};
            for (const QVariantMap& l : {goodsLine(u"A"_s, 2, 4), goodsLine(u"B"_s, 1, 3)}) d.lines.push_back(ld::family::namedLine(ld::sales::salesDeliveryKind(), l));
            return saved(ld::family::saveDocument(c, ld::sales::salesDeliveryKind(), d, kOperator, 2));
        },
    .stored = [](const QString& n) { return kindTables(ld::sales::salesDeliveryKind(), n); },
    .open = [](const QString& n, const QString& mode) { return documentEntry(new Tsp_xschgl_frm, n, mode); },
    .numberBox = "Edit6",
    .lines = 2,
    .updateSteps = {listFailed("结帐方式"), listFailed("交易币别"), listFailed("单位"), listFailed("支收方式"),
                    listFailed("帐户名称"), kFault, kDefaults, kDocument},
    .lookSteps = {listFailed("结帐方式"), listFailed("交易币别"), listFailed("单位"), listFailed("支收方式"),
                  listFailed("帐户名称"), kFault, kDefaults, kDocument}};

// Two line sets: the parts consumed and the products made.
const EntryForm kAssembly{
    .name = "assembly",
    .store =
        [](ld::db::Connection& c) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s},
                        {u"rkckbh"_s, u"02"_s},         {u"rkckmc"_s, u"成品仓"_s}};
            d.lines = {ld::family::namedLine(ld::stock::assemblyKind(), goodsLine(u"A"_s, 2, 3)), ld::family::namedLine(ld::stock::assemblyKind(), goodsLine(u"B"_s, 1, 2))};
            d.moreLines = {{ld::family::namedLine(ld::stock::assemblyKind(), goodsLine(u"P"_s, 1, 8, u"箱"_s), 1)}};
            return saved(ld::family::saveDocument(c, ld::stock::assemblyKind(), d, kOperator, 2));
        },
    .stored = [](const QString& n) { return kindTables(ld::stock::assemblyKind(), n); },
    .open = [](const QString& n, const QString& mode) {
        return documentEntry(new ld::family::DocumentListForm(ld::stock::assemblyForms()), n, mode);
    },
    .numberBox = "Edit6",
    .lines = 2,
    .updateSteps = {listFailed("单位"), kFault, kDefaults, kDocument},
    .lookSteps = {listFailed("单位"), kFault, kDefaults, kDocument}};

const EntryForm kStocktake{
    .name = "stocktake",
    .store =
        [](ld::db::Connection& c) {
            DocumentDraft d;
            d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"ckbh"_s, u"01"_s}, {u"ckmc"_s, u"总仓"_s}};
            for (const auto& [spbh, kcsl, pdsl] : {std::tuple{u"A"_s, 10.0, 7.0}, std::tuple{u"B"_s, 4.0, 4.0},
                                                    std::tuple{u"C"_s, 0.0, 2.0}})
                d.lines.push_back(ld::family::namedLine(ld::stock::stocktakeKind(), {{u"spbh"_s, spbh}, {u"spmc"_s, u"商品"_s + spbh}, {u"spdwmc"_s, u"个"_s},
                                       {u"kcsl"_s, kcsl}, {u"pdsl"_s, pdsl}, {u"dj"_s, 2.5}}));
            return saved(ld::stock::saveStocktake(c, d, kOperator, {2, 2, 2}));
        },
    .stored = [](const QString& n) { return kindTables(ld::stock::stocktakeKind(), n); },
    .open =
        [](const QString& n, const QString& mode) {
            auto* list = new Tsp_sppdgl_frm;
            Opened o{std::unique_ptr<QWidget>(list), nullptr};
            list->reload(n);
            EXPECT_EQ(list->currentNumber(), n);
            o.entry = std::make_unique<Tsp_sppdgladd_frm>(*list, mode);
            return o;
        },
    .numberBox = "Edit6",
    .lines = 3,
    .updateSteps = {listFailed("单位"), kFault, kDefaults, kDocument},
    .lookSteps = {listFailed("单位"), kFault, kDefaults, kDocument}};

// A payment writing off two receipts. The money forms read their lists in
// the order of every entry form: the currency before the payment method.
const EntryForm kPayment{
    .name = "payment",
    .store =
        [](ld::db::Connection& c) {
            const ld::money::MoneyKind& k = ld::money::paymentKind();
            c.execute(u"INSERT INTO "_s + k.side->headerTable +
                          u" (djbh, kdrq, wldwbh, wldwmc, lx, zffs, bbmc, ze, sfsh, sfzf, bz) "
                          u"VALUES ('YF7', ?, 'G001', '华南五金', '应付款', '现金', '人民币', 700, 'N', 'N', '两笔')"_s,
                      {QDate(2026, 3, 3)});
            c.execute(u"INSERT INTO "_s + k.side->lineTable +
                          u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES "
                          u"('YF7', 'CJ1', ?, 600, 0, 600, 400, 200, '一'), ('YF7', 'CJ2', ?, 500, 0, 500, 300, 200, '二')"_s,
                      {QDate(2026, 3, 2), QDate(2026, 3, 2)});
            return u"YF7"_s;
        },
    .stored =
        [](const QString& n) {
            const ld::money::MoneyKind& k = ld::money::paymentKind();
            return std::vector<Stored>{{k.side->headerTable, u"djbh"_s, n}, {k.side->lineTable, u"djbh"_s, n},
                                       {u"sp_cgjhb"_s, u"wldwbh"_s, u"G001"_s}};
        },
    .open = [](const QString& n, const QString& mode) { return moneyEntry(new Tsp_fkdgl_frm, n, mode); },
    .numberBox = "Edit6",
    .lines = 2,
    .updateSteps = {listFailed("交易币别"), listFailed("支付方式"), listFailed("帐户名称"), kDefaults, kDocument},
    .lookSteps = {listFailed("交易币别"), listFailed("支付方式"), listFailed("帐户名称"), kDefaults, kDocument}};

// An audited prepayment of 1000 offset against two receipts.
const EntryForm kOffset{
    .name = "prepayment_offset",
    .store =
        [](ld::db::Connection& c) {
            const ld::money::OffsetKind& k = ld::money::prepaymentOffsetKind();
            c.execute(u"INSERT INTO "_s + k.money->side->headerTable +
                          u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, ycje, sfone, sfsh, sfzf) "
                          u"VALUES ('YF1', ?, 'G001', '华南五金', '预付款', 1000, 900, 'N', 'Y', 'N')"_s,
                      {QDate(2026, 3, 1)});
            c.execute(u"INSERT INTO "_s + k.side->lineTable +
                          u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES "
                          u"('YF1', 'CJ1', ?, 600, 0, 600, 600, 0, ''), ('YF1', 'CJ2', ?, 500, 0, 500, 300, 200, '')"_s,
                      {QDate(2026, 3, 2), QDate(2026, 3, 2)});
            c.execute(u"UPDATE sp_cgjhb SET yje = 600, sfcw = 'Y' WHERE djbh = 'CJ1'"_s);
            c.execute(u"UPDATE sp_cgjhb SET yje = 300 WHERE djbh = 'CJ2'"_s);
            return u"YF1"_s;
        },
    .stored =
        [](const QString& n) {
            const ld::money::OffsetKind& k = ld::money::prepaymentOffsetKind();
            return std::vector<Stored>{{k.money->side->headerTable, u"djbh"_s, n},
                                       {k.side->lineTable, u"djbh"_s, n},
                                       {u"sp_cgjhb"_s, u"wldwbh"_s, u"G001"_s}};
        },
    .open = [](const QString& n, const QString& mode) { return moneyEntry(new Tsp_yfcyfgl_frm, n, mode); },
    .numberBox = "Edit6",
    .lines = 2,
    .updateSteps = {listFailed("交易币别"), listFailed("支付方式"), listFailed("帐户名称"), kDefaults, kDocument},
    .lookSteps = {listFailed("交易币别"), listFailed("支付方式"), listFailed("帐户名称"), kDefaults, kDocument}};

// A goods structure: three boxes of P from two A and half a B.
const EntryForm kStructure{
    .name = "goods_structure",
    .store =
        [](ld::db::Connection& c) {
            c.execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl, bz) VALUES ('GZ1', 'P', '箱', 3, '套装')"_s);
            c.execute(u"INSERT INTO sp_spgzjlb (gzbh, spbh, spdwmc, sl, bz) VALUES "
                      "('GZ1', 'A', '个', 2, ''), ('GZ1', 'B', '个', 0.5, '')"_s);
            return u"GZ1"_s;
        },
    .stored =
        [](const QString& n) {
            return std::vector<Stored>{{u"sp_spgzb"_s, u"gzbh"_s, n}, {u"sp_spgzjlb"_s, u"gzbh"_s, n}};
        },
    .open =
        [](const QString& n, const QString& mode) {
            auto* list = new Tsp_spgz_frm;
            Opened o{std::unique_ptr<QWidget>(list), nullptr};
            o.entry = std::make_unique<Tsp_spgzadd_frm>(mode, n, list);
            return o;
        },
    .numberBox = "Edit20",
    .lines = 2,
    .updateSteps = {listFailed("单位"), kDocument},
    .lookSteps = {kDocument}};

class EntryOpening : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc, sfpd) VALUES ('01', '总仓', 'Y'), ('02', '成品仓', 'N')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G001', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spty) VALUES ('A', '螺丝', '个', 2.5, 'N'), "
                  "('B', '螺母', '个', 1, 'N'), ('C', '垫圈', '个', 0.5, 'N'), ('P', '套件', '箱', 8, 'N')"_s);
        c.execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个'), ('箱')"_s);
        for (const auto& [dh, ze] : {std::pair{"CJ1", 600.0}, std::pair{"CJ2", 500.0}})
            c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                      u"VALUES (?, ?, 'G001', '华南五金', ?, 0, 'N', 'Y', 'N', 0, '')"_s,
                      {QString::fromLatin1(dh), QDate(2026, 3, 2), ze});
    }

    // Every field of every stored row, named by table, row and column.
    QStringList snapshot(const std::vector<Stored>& where) {
        QStringList out;
        for (const Stored& s : where) {
            auto q = conn().exec(u"SELECT * FROM "_s + s.table + u" WHERE "_s + s.column + u" = ? ORDER BY id"_s,
                                 {s.value});
            for (int row = 0; q.next(); ++row) {
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    out << s.table + u"["_s + QString::number(row) + u"]."_s + r.fieldName(i) + u" = "_s +
                               q.value(i).toString();
            }
        }
        return out;
    }

    static void expectSame(const QStringList& before, const QStringList& after, const std::string& when) {
        ASSERT_EQ(after.size(), before.size()) << when << ": rows were added or removed";
        for (int i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << when;
    }
};

TEST_P(EntryOpening, AFailedStepClosesTheFormAndTheDocumentStaysAsStored) {
    const EntryForm& form = GetParam().form;
    const QString mode = QString::fromLatin1(GetParam().mode);
    const QString number = form.store(conn());
    ASSERT_FALSE(number.isEmpty());
    const std::vector<Stored> where = form.stored(number);
    const QStringList stored = snapshot(where);
    ASSERT_GT(stored.size(), 0);

    // The statements a whole opening sends, counted on a clean one.
    int sent = 0;
    {
        ld::test::ScriptedResponder responder;
        Opened o = form.open(number, mode);
        ASSERT_TRUE(o.entry);
        const int first = conn().statementCount();
        o.entry->show();
        QApplication::processEvents();
        sent = conn().statementCount() - first;
        ASSERT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
        ASSERT_TRUE(o.entry->isVisible());
        EXPECT_TRUE(o.entry->isEnabled());
        EXPECT_EQ(findRequired<QLineEdit>(o.entry.get(), QString::fromLatin1(form.numberBox))->text(), number);
        EXPECT_EQ(findRequired<ld::grid::DataGrid>(o.entry.get(), u"DBGridEh1"_s)->rowCount(), form.lines);
    }
    ASSERT_GT(sent, 0);

    QStringList steps;
    int failures = 0;
    for (int n = 1; n <= sent + 1; ++n) {
        const std::string when = mode.toStdString() + " opening, statement " + std::to_string(n);
        ld::test::ScriptedResponder responder;
        Opened o = form.open(number, mode);
        ASSERT_TRUE(o.entry) << when;
        conn().failStatement(n);
        o.entry->show();
        // From the failed step on the form takes no input: 保存 does nothing.
        auto* save = findRequired<QToolButton>(o.entry.get(), u"SpeedButton2"_s);
        const bool failed = !responder.messages().empty();
        if (failed) {
            EXPECT_FALSE(o.entry->isEnabled()) << when;
            EXPECT_FALSE(save->isEnabled()) << when;
            save->click();
        }
        QApplication::processEvents();
        conn().failStatement(0);
        if (!failed) {
            EXPECT_EQ(n, sent + 1) << when << ": a fault went unnoticed";
            EXPECT_TRUE(o.entry->isVisible()) << when;
            break;
        }
        ++failures;
        ASSERT_EQ(responder.messages().size(), 1u) << when << ": " << responder.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(responder.messages().front().kind, u"information"_s) << when;
        const QString text = responder.messages().front().text;
        if (steps.isEmpty() || steps.back() != text) steps << text;
        EXPECT_FALSE(o.entry->isVisible()) << when << ": the form stays open";
        EXPECT_EQ(o.entry->result(), QDialog::Rejected) << when;
        save->click();
        expectSame(stored, snapshot(where), when);
    }
    // Every statement of the opening was made to fail once, and each failure ended it.
    EXPECT_EQ(failures, sent);
    const QStringList expected = mode == u"update"_s ? form.updateSteps : form.lookSteps;
    EXPECT_EQ(steps.join(u" | "_s).toStdString(), expected.join(u" | "_s).toStdString());
    expectSame(stored, snapshot(where), "after every opening");
}

// A document gone by the time its form opens: its message, and the form closes.
TEST_P(EntryOpening, AFormOnADocumentGoneClosesWithItsMessage) {
    const EntryForm& form = GetParam().form;
    const QString mode = QString::fromLatin1(GetParam().mode);
    const QString number = form.store(conn());
    ld::test::ScriptedResponder responder;
    Opened o = form.open(number, mode);
    ASSERT_TRUE(o.entry);
    for (const Stored& s : form.stored(number))
        if (s.column != u"wldwbh"_s) conn().execute(u"DELETE FROM "_s + s.table + u" WHERE "_s + s.column + u" = ?"_s, {s.value});
    o.entry->show();
    QApplication::processEvents();
    EXPECT_EQ(responder.texts().join(u" | "_s), u"无此单据,可能已被删除,请重新打开试试!"_s);
    EXPECT_FALSE(o.entry->isVisible());
    EXPECT_EQ(o.entry->result(), QDialog::Rejected);
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const EntryForm* f : {&kReceipt, &kDelivery, &kAssembly, &kStocktake, &kPayment, &kOffset, &kStructure})
        for (const char* mode : {"update", "look"}) out.push_back({*f, mode});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Forms, EntryOpening, ::testing::ValuesIn(cases()), [](const auto& i) {
    return std::string(i.param.form.name) + "_" + i.param.mode;
});

// A list or report window whose opening fails shows the failing step's text
// (its saved columns, or any other step) and closes: statement 1, 2, 3, ... of
// its opening made to fail, it is never shown and is gone once the events run.
struct ListWindow {
    const char* name;
    std::function<ld::shell::MdiChild*()> open;
};

class ListOpening : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<ListWindow> {};

TEST_P(ListOpening, AFailedStepClosesTheList) {
    const ListWindow& w = GetParam();
    int sent = 0;
    {
        ld::test::ScriptedResponder responder;
        const int first = conn().statementCount();
        std::unique_ptr<ld::shell::MdiChild> clean(w.open());
        sent = conn().statementCount() - first;
        ASSERT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(clean->openingAbandoned());
    }
    ASSERT_GT(sent, 0);
    const QString layout = u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s;
    QStringList texts;
    for (int n = 1; n <= sent; ++n) {
        const std::string when = "statement " + std::to_string(n);
        ld::test::ScriptedResponder responder;
        conn().failStatement(n);
        QPointer<ld::shell::MdiChild> list = w.open();
        conn().failStatement(0);
        ASSERT_EQ(responder.messages().size(), 1u) << when << ": " << responder.texts().join(u" | "_s).toStdString();
        const QString text = responder.messages().front().text;
        EXPECT_TRUE(text == kFault || text == layout) << when << ": " << text.toStdString();
        texts << text;
        EXPECT_TRUE(list->openingAbandoned()) << when;
        ld::shell::showChild(list);
        EXPECT_FALSE(list->isVisible()) << when << ": a half-built list is shown";
        for (int i = 0; i < 5 && list; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(list.isNull()) << when << ": the list stays open";
        delete list.data();
    }
    EXPECT_TRUE(texts.contains(layout)) << "the saved columns are a step of their own";
    EXPECT_TRUE(texts.contains(kFault));
}

INSTANTIATE_TEST_SUITE_P(Lists, ListOpening,
                         ::testing::Values(ListWindow{"receipts", [] { return new Tsp_cgjhgl_frm; }},
                                           ListWindow{"payments", [] { return new Tsp_fkdgl_frm; }},
                                           ListWindow{"offsets", [] { return new Tsp_yfcyfgl_frm; }},
                                           ListWindow{"structures", [] { return new Tsp_spgz_frm; }},
                                           ListWindow{"payment_detail_report", [] { return new Tsp_fkdmx_frm; }},
                                           ListWindow{"receipt_summary_report", [] { return new Tsp_skdhz_frm; }},
                                           ListWindow{"purchase_exchange_detail_report", [] { return new Tsp_cgjthhmx_frm; }},
                                           ListWindow{"department_performance_report", [] { return new Tsp_bmyjmx_frm; }},
                                           // Two report pages: a failure is told once, not once per page.
                                           ListWindow{"stock_alarm", [] { return new Tsp_kcbj_frm; }}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
