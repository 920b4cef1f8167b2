// What every registered document kind's screens share: the search dialog's
// opening dates, the settings' closed money section, the look mode's moving
// buttons, the save's order of checks, the stock unit cost's failure, the
// pickers' sums and the texts of the opening steps and of the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/actions_all.h"
#include "family/documentforms.h"
#include "family/formsupport.h"
#include "family/kindforms.h"
#include "family/tradehooks.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "money/money_forms.h"
#include "purchase/order_forms.h"
#include "purchase/receipt_forms.h"
#include "sales/delivery_forms.h"
#include "sales/order_forms.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/shell_actions.h"
#include "stock/assembly_reports.h"
#include "stock/department_kinds.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentEntryForm;
using ld::family::DocumentListForm;
using ld::family::KindForms;
using ld::test::findRequired;

namespace {

const QString kNoCost = u"执行语句时出现错误,无返回值!"_s;

// Every kind's forms, registered as the program registers them.
class KindScreens : public ld::test::BusinessDbTest {
public:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P01', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spty) VALUES ('A001', '螺丝', '个', 10, 12, 'N')"_s);
        c.execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
    }

    static const KindForms& kindListed(const QString& listForm) {
        for (const KindForms* k : ld::family::registeredKinds())
            if (k->kind.list.listForm == listForm) return *k;
        ADD_FAILURE() << "no kind lists in " << listForm.toStdString();
        return *ld::family::registeredKinds().front();
    }
    static std::unique_ptr<DocumentListForm> openList(const KindForms& k) {
        return std::unique_ptr<DocumentListForm>(k.list ? k.list() : new DocumentListForm(k));
    }
    // A shown entry form of the kind's list in `mode`.
    static std::unique_ptr<DocumentEntryForm> openEntry(DocumentListForm& list, const QString& mode) {
        std::unique_ptr<DocumentEntryForm> f(list.createEntry(mode));
        EXPECT_TRUE(f);
        if (f) f->show();
        QApplication::processEvents();
        return f;
    }
    // Headers of `count` documents of the kind, oldest first; their numbers.
    QStringList storeHeaders(const ld::family::DocumentKind& k, int count) {
        QStringList numbers;
        for (int i = 1; i <= count; ++i) {
            const QString djbh = k.identity.prefix + u"2603010"_s + QString::number(i);
            conn().execute(u"INSERT INTO "_s + k.tables.headerTable +
                               u" (djbh, kdrq, sfsh, sfzf) VALUES (?, ?, 'N', 'N')"_s,
                           {djbh, QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
            numbers << djbh;
        }
        return numbers;
    }
};

// Every search dialog opens on the current month: each range's "from" on its
// first day and its "to" on its last, the due and planned dates' ranges too.
TEST_F(KindScreens, EverySearchRangeOpensOnTheWholeCurrentMonth) {
    ld::test::ScriptedResponder responder;
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last(today.year(), today.month(), today.daysInMonth());
    int ranges = 0;
    for (const KindForms* k : ld::family::registeredKinds()) {
        SCOPED_TRACE(k->kind.list.listForm.toStdString());
        auto list = openList(*k);
        std::unique_ptr<QDialog> find(list->createFindForm());
        ASSERT_TRUE(find);
        find->show();
        QApplication::processEvents();
        for (int n = 1; n <= 6; ++n) {
            auto* box = find->findChild<QDateEdit*>(u"DateTimePicker"_s + QString::number(n));
            if (!box) continue;
            EXPECT_EQ(box->date(), n % 2 ? first : last) << box->objectName().toStdString();
            ranges += n % 2 ? 0 : 1;
        }
    }
    EXPECT_GT(ranges, int(ld::family::registeredKinds().size())) << "due and planned dates were searched too";
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
}

// The header sections of every kind place their boxes side by side in one
// header, one settings form and one search: each object name there names one
// widget, so a box found by its name is the one its section reads.
TEST_F(KindScreens, EveryHeaderBoxIsNamedOnce) {
    ld::test::ScriptedResponder responder;
    const auto repeated = [](const QWidget* root) {
        QHash<QString, int> seen;
        for (const QWidget* w : root->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (!name.isEmpty() && !name.startsWith(u"qt_"_s)) ++seen[name];
        }
        QStringList out;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > 1) out << it.key();
        out.sort();
        return out;
    };
    int headers = 0;
    for (const KindForms* k : ld::family::registeredKinds()) {
        SCOPED_TRACE(k->kind.list.listForm.toStdString());
        auto list = openList(*k);
        std::unique_ptr<DocumentEntryForm> entry(list->createEntry(u"add"_s));
        ASSERT_TRUE(entry);
        // The goods-information frame has boxes of its own names: the header panel alone.
        QWidget* header = findRequired<QWidget>(entry.get(), u"Panel1"_s);
        EXPECT_EQ(repeated(header), QStringList{});
        EXPECT_EQ(findRequired<QLineEdit>(header, u"Edit1"_s)->parentWidget(), header);
        headers += header->findChildren<QLineEdit*>(u"Edit10"_s).size();
        std::unique_ptr<QDialog> settings(list->createSettingsForm());
        ASSERT_TRUE(settings);
        EXPECT_EQ(repeated(settings.get()), QStringList{});
        std::unique_ptr<QDialog> find(list->createFindForm());
        ASSERT_TRUE(find);
        EXPECT_EQ(repeated(find.get()), QStringList{});
    }
    EXPECT_EQ(headers, int(ld::family::registeredKinds().size())) << "every header has its one remark box";
}

// With the money section closed the settings keep no rule of their own: `sz`
// "1" whatever radio was left chosen; open, the chosen rule is written.
TEST_F(KindScreens, AClosedMoneySectionWritesRuleOne) {
    int kinds = 0;
    for (const KindForms* k : ld::family::registeredKinds()) {
        if (!k->kind.finance.money) continue;
        ++kinds;
        SCOPED_TRACE(k->kind.list.listForm.toStdString());
        const QString key = k->kind.list.settingsPrefix + u"cw"_s;
        for (const auto& [closed, bt, sz] : {std::tuple{true, "N", "1"}, std::tuple{false, "Y", "2"}}) {
            ld::test::ScriptedResponder responder;
            auto list = openList(*k);
            std::unique_ptr<QDialog> settings(list->createSettingsForm());
            settings->show();
            QApplication::processEvents();
            findRequired<QRadioButton>(settings.get(), u"RadioButton54"_s)->setChecked(true);
            findRequired<QCheckBox>(settings.get(), u"CheckBox53"_s)->setChecked(closed);
            findRequired<QPushButton>(settings.get(), u"SpeedButton1"_s)->click();
            EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
            EXPECT_EQ(conn().scalar(u"SELECT bt || '/' || sz FROM sp_kdszb WHERE gjz = ?"_s, {key}).toString(),
                      QString::fromLatin1(bt) + u"/"_s + QString::fromLatin1(sz))
                << (closed ? "closed" : "open");
        }
    }
    EXPECT_GE(kinds, 8) << "the trading kinds with their money documents";
}

// Looking at a kind's documents, 上一笔 is off on the list's first row and
// 下一笔 on its last, whichever way the operator got there.
TEST_F(KindScreens, LookModeMovesStopAtTheListsEnds) {
    int kinds = 0;
    for (const KindForms* k : ld::family::registeredKinds()) {
        SCOPED_TRACE(k->kind.list.listForm.toStdString());
        ++kinds;
        const QStringList numbers = storeHeaders(k->kind, 3);
        ld::test::ScriptedResponder responder;
        auto list = openList(*k);
        list->reload(numbers.last());  // the newest, the list's first row
        ASSERT_EQ(list->headerGrid()->rowCount(), 3);
        auto entry = openEntry(*list, u"look"_s);
        ASSERT_TRUE(entry && entry->isVisible()) << responder.texts().join(u" | "_s).toStdString();
        auto* previous = findRequired<QToolButton>(entry.get(), u"SpeedButton57"_s);
        auto* next = findRequired<QToolButton>(entry.get(), u"SpeedButton58"_s);
        EXPECT_FALSE(previous->isEnabled());
        EXPECT_TRUE(next->isEnabled());
        next->click();
        EXPECT_EQ(entry->number(), numbers[1]);
        EXPECT_TRUE(previous->isEnabled());
        EXPECT_TRUE(next->isEnabled());
        next->click();
        EXPECT_EQ(entry->number(), numbers[0]);
        EXPECT_TRUE(previous->isEnabled());
        EXPECT_FALSE(next->isEnabled());
        previous->click();
        previous->click();
        EXPECT_EQ(entry->number(), numbers[2]);
        EXPECT_FALSE(previous->isEnabled());
        EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(entry->isVisible());
    }
    EXPECT_GE(kinds, 20);
}

// The save reads the deposit and the money section's boxes before the
// warehouse and the partner, and a required department right after the
// handler: each case leaves a later box wrong too, whose message must not come first.
struct SaveOrderCase {
    const char* name;
    const char* list;
    std::function<void(DocumentEntryForm&)> fill;
    std::function<QString(const ld::family::DocumentKind&)> expected;
};

class SaveOrder : public KindScreens, public ::testing::WithParamInterface<SaveOrderCase> {};

TEST_P(SaveOrder, TheFirstMessageIsTheEarliestCheck) {
    const SaveOrderCase& c = GetParam();
    const KindForms& k = kindListed(QString::fromLatin1(c.list));
    if (!k.kind.forms.departmentItem.isEmpty())
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, '部门', 'Y', '')"_s,
                       {k.kind.list.settingsPrefix + k.kind.forms.departmentItem});
    ld::test::ScriptedResponder responder;
    auto list = openList(k);
    auto entry = openEntry(*list, u"add"_s);
    ASSERT_TRUE(entry);
    if (auto* partner = entry->findChild<QLineEdit*>(u"Edit3"_s)) partner->setText(u"NOPE"_s);
    for (int i = 0; i < 2; ++i)
        if (auto* warehouse = entry->findChild<QComboBox*>(i ? u"ComboBox121"_s : u"ComboBox120"_s))
            warehouse->setEditText({});
    c.fill(*entry);
    responder.clear();
    entry->SpeedButton2Click();
    ASSERT_FALSE(responder.messages().empty());
    EXPECT_EQ(responder.messages().front().text, c.expected(k.kind));
    EXPECT_TRUE(entry->number().isEmpty()) << "nothing saved";
}

void typeInto(DocumentEntryForm& f, const char* box, const QString& text) {
    findRequired<QLineEdit>(&f, QString::fromLatin1(box))->setText(text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveOrder,
    ::testing::Values(
        SaveOrderCase{"receipt_amount", "sp_cgjhgl_frm", [](DocumentEntryForm& f) { typeInto(f, "Edit70", u"abc"_s); },
                      [](const ld::family::DocumentKind& k) { return k.finance.money->notNumber; }},
        SaveOrderCase{"delivery_method", "sp_xschgl_frm",
                      [](DocumentEntryForm& f) {
                          findRequired<QComboBox>(&f, u"ComboBox67"_s)->setEditText(u"赊账"_s);
                      },
                      [](const ld::family::DocumentKind& k) { return k.finance.money->unknownMethod; }},
        SaveOrderCase{"purchase_return_amount", "sp_cgthgl_frm",
                      [](DocumentEntryForm& f) { typeInto(f, "Edit70", u"abc"_s); },
                      [](const ld::family::DocumentKind& k) { return k.finance.money->notNumber; }},
        SaveOrderCase{"sales_return_account", "sp_xsthgl_frm",
                      [](DocumentEntryForm& f) {
                          findRequired<QComboBox>(&f, u"ComboBox68"_s)->setEditText(u"无此帐户"_s);
                      },
                      [](const ld::family::DocumentKind&) { return u"没有这个帐户名称,请从下拉框中选择!"_s; }},
        SaveOrderCase{"sales_order_deposit", "sp_xsddgl_frm", [](DocumentEntryForm& f) { typeInto(f, "Edit77", u"abc"_s); },
                      [](const ld::family::DocumentKind&) { return u"您输入的不是小数类型的所需订金!"_s; }},
        SaveOrderCase{"purchase_order_deposit", "sp_cgddgl_frm",
                      [](DocumentEntryForm& f) { typeInto(f, "Edit77", u"abc"_s); },
                      [](const ld::family::DocumentKind&) { return u"您输入的不是小数类型的所需订金!"_s; }},
        SaveOrderCase{"requisition_for_use_department", "sp_lydgl_frm", [](DocumentEntryForm&) {},
                      [](const ld::family::DocumentKind&) { return u"领用部门不能为空!"_s; }},
        SaveOrderCase{"material_return_department", "sp_llghdgl_frm", [](DocumentEntryForm&) {},
                      [](const ld::family::DocumentKind&) { return u"归还部门不能为空!"_s; }}),
    [](const auto& i) { return std::string(i.param.name); });

// Priced by the stock unit cost of a warehouse the cost routine does not
// know, a typed goods code adds no line and the operator is told why.
class StockCostFailure : public KindScreens, public ::testing::WithParamInterface<const char*> {};

TEST_P(StockCostFailure, TheLineIsRefusedWithTheRoutinesMessage) {
    const KindForms& k = kindListed(QString::fromLatin1(GetParam()));
    conn().execute(u"DELETE FROM sp_szb WHERE gjz = 'spcbjsfs'"_s);
    conn().execute(u"INSERT INTO sp_szb (gjz, mc) VALUES ('spcbjsfs', '移动加权平均')"_s);
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, '单价', 'N', '8')"_s,
                   {k.kind.list.settingsPrefix + u"dj"_s});
    ld::test::ScriptedResponder responder;
    auto list = openList(k);
    auto entry = openEntry(*list, u"add"_s);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->config().priceSource, u"8"_s);
    findRequired<QComboBox>(entry.get(), u"ComboBox120"_s)->setEditText(u"无此仓库"_s);
    typeInto(*entry, "Edit5", u"A001"_s);
    responder.clear();
    findRequired<QToolButton>(entry.get(), u"SpeedButton7"_s)->click();
    EXPECT_EQ(responder.texts(), QStringList{kNoCost});
    EXPECT_EQ(entry->lines()->rowCount(), 0);
    // A known warehouse prices the line at its stock unit cost.
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                   "VALUES ('01', 'A001', 5, 7.5, 0, 0, 0, 0)"_s);
    findRequired<QComboBox>(entry.get(), u"ComboBox120"_s)->setEditText(u"总仓"_s);
    typeInto(*entry, "Edit5", u"A001"_s);
    responder.clear();
    findRequired<QToolButton>(entry.get(), u"SpeedButton7"_s)->click();
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(entry->lines()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(entry->lines()->value(0, u"dj"_s).toDouble(), 7.5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StockCostFailure,
                         ::testing::Values("sp_spckgl_frm", "sp_sprkgl_frm", "sp_xsthgl_frm"),
                         [](const auto& i) { return std::string(i.param).substr(3, 6); });

// A scanned barcode that several goods carry (as their own or an extra
// barcode) opens the goods picker on just those goods, and the goods picked
// there come in as a line carrying the scanned barcode; a barcode one goods
// item carries adds it at once, the scanned barcode again the line's; the
// barcode box keeps each scan selected. Every kind of goods lines shares
// this, priced, stock and counted lines alike.
struct ScanCase {
    const char* name;
    const char* list;
    // Makes the new document ready for lines: its warehouse, or its count started.
    std::function<void(DocumentEntryForm&)> start;
};

class ScannedBarcode : public KindScreens, public ::testing::WithParamInterface<ScanCase> {
protected:
    void SetUp() override {
        KindScreens::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spty, sptxm) VALUES "
                       "('X1', '扳手', '把', 8, 9, 'N', '690001'), ('X2', '钳子', '把', 6, 7, 'N', '690002'), "
                       "('X3', '锤子', '把', 5, 6, 'N', '690003')"_s);
        conn().execute(u"INSERT INTO sp_sp_txmb (spbh, sptxm) VALUES ('X2', '690001'), ('X3', '690009')"_s);
        ld::family::installGoodsPicker();  // as the program's start installs it
    }
    // The entry form of a new document of the case's kind, ready for lines.
    std::unique_ptr<DocumentEntryForm> started(DocumentListForm& list) {
        auto entry = openEntry(list, u"add"_s);
        if (entry) GetParam().start(*entry);
        return entry;
    }
    static void scan(DocumentEntryForm& f, const QString& barcode) {
        findRequired<QLineEdit>(&f, u"Edit7"_s)->setText(barcode);
        findRequired<QToolButton>(&f, u"SpeedButton7"_s)->click();
    }
    // spbh/sptxm of each line, in order.
    static QStringList linesOf(const DocumentEntryForm& f) {
        QStringList out;
        const ld::dataset::DataSet* d = f.lines();
        for (int r = 0; r < d->rowCount(); ++r)
            out << d->value(r, u"spbh"_s).toString() + u"/"_s + d->value(r, u"sptxm"_s).toString();
        return out;
    }
};

TEST_P(ScannedBarcode, SeveralMatchesOpenThePickerAndThePickCarriesTheBarcode) {
    const KindForms& k = kindListed(QString::fromLatin1(GetParam().list));
    ld::test::ScriptedResponder responder;
    auto list = openList(k);
    auto entry = started(*list);
    ASSERT_TRUE(entry);
    const int before = entry->lines()->rowCount();
    QStringList listed;
    bool pickerShown = false;
    ld::test::whileModal([&](QWidget* w) {
        auto* picker = dynamic_cast<Tsp_spselect_frm*>(w);
        ASSERT_TRUE(picker) << w->metaObject()->className();
        pickerShown = true;
        const ld::dataset::DataSet* rows = picker->grid()->dataSet();
        for (int r = 0; r < rows->rowCount(); ++r) listed << rows->value(r, u"spbh"_s).toString();
        picker->grid()->selectRow(1);
        picker->SpeedButton55Click();
    });
    auto* box = findRequired<QLineEdit>(entry.get(), u"Edit7"_s);
    // After every scan, whether it opened the picker, added a line or was
    // refused, the box keeps the scan wholly selected, so the next replaces it.
    const auto expectSelected = [box](const QString& scanned) {
        EXPECT_EQ(box->text(), scanned);
        EXPECT_EQ(box->selectedText(), scanned);
    };
    scan(*entry, u"690001"_s);
    expectSelected(u"690001"_s);
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(listed, (QStringList{u"X1"_s, u"X2"_s}));
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linesOf(*entry).mid(before), QStringList{u"X2/690001"_s});
    QApplication::processEvents();  // the scripted pick is spent

    // One goods item carries the barcode: no picker, the line at once.
    scan(*entry, u"690009"_s);
    expectSelected(u"690009"_s);
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linesOf(*entry).mid(before), (QStringList{u"X2/690001"_s, u"X3/690009"_s}));

    scan(*entry, u"000000"_s);
    expectSelected(u"000000"_s);
    EXPECT_EQ(responder.texts(), QStringList{u"没有这个条码的商品信息!"_s});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScannedBarcode,
    ::testing::Values(
        ScanCase{"receipt", "sp_cgjhgl_frm",
                 [](DocumentEntryForm& f) {
                     findRequired<QComboBox>(&f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
                 }},
        ScanCase{"other_stock_out", "sp_spckgl_frm",
                 [](DocumentEntryForm& f) {
                     findRequired<QComboBox>(&f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
                 }},
        ScanCase{"stocktake", "sp_sppdgl_frm",
                 [](DocumentEntryForm& f) {
                     // 开新单 with the warehouse, open for counting, chosen in the scope chooser.
                     ld::shell::businessDb().execute(u"UPDATE sp_ckb SET sfpd = 'Y' WHERE ckbh = '01'"_s);
                     ld::test::whileModal([](QWidget* w) {
                         findRequired<QComboBox>(w, u"ComboBox1"_s)->setEditText(u"总仓"_s);
                         findRequired<QToolButton>(w, u"SpeedButton1"_s)->click();
                     });
                     findRequired<QToolButton>(&f, u"SpeedButton1"_s)->click();
                 }}),
    [](const auto& i) { return std::string(i.param.name); });

// The order pickers sum the total, the deposit asked and the money paid with
// the orders they list, under the count.
TEST_F(KindScreens, TheOrderPickersSumTotalDepositAndPaid) {
    const struct {
        const char* name;
        const char* table;
        const char* prefix;
        const char* entryList;
        std::function<ld::family::DocumentCopyPicker*(DocumentEntryForm*)> open;
    } pickers[] = {
        {"sales_orders", "sp_xsddb", "XD", "sp_xschgl_frm",
         [](DocumentEntryForm* f) -> ld::family::DocumentCopyPicker* { return new Tsp_xsddglselect_frm(f); }},
        {"purchase_orders", "sp_cgddb", "CD", "sp_cgjhgl_frm",
         [](DocumentEntryForm* f) -> ld::family::DocumentCopyPicker* { return new Tsp_cgddglselect_frm(f); }},
    };
    const struct {
        const char* suffix;
        double ze, sxdj, cxyje;
        const char* sfsh;
    } orders[] = {{"1", 500, 100, 80, "Y"}, {"2", 250.5, 50.25, 0, "Y"}, {"3", 900, 300, 300, "N"}};
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.name);
        double ze = 0, sxdj = 0, cxyje = 0;
        for (const auto& o : orders) {
            conn().execute(u"INSERT INTO "_s + QString::fromLatin1(p.table) +
                               u" (djbh, kdrq, wldwbh, wldwmc, ze, sxdj, cxyje, sfsh, sfzf, sfone) "
                               u"VALUES (?, ?, 'P01', '华南五金', ?, ?, ?, ?, 'N', 'N')"_s,
                           {QString::fromLatin1(p.prefix) + u"26030100"_s + QString::fromLatin1(o.suffix),
                            QDateTime(QDate(2026, 3, 1), QTime(0, 0)), o.ze, o.sxdj, o.cxyje,
                            QString::fromLatin1(o.sfsh)});
            if (QString::fromLatin1(o.sfsh) != u"Y"_s) continue;  // the pickers list audited orders only
            ze += o.ze;
            sxdj += o.sxdj;
            cxyje += o.cxyje;
        }
        ld::test::ScriptedResponder responder;
        auto list = openList(kindListed(QString::fromLatin1(p.entryList)));
        auto entry = openEntry(*list, u"add"_s);
        std::unique_ptr<ld::family::DocumentCopyPicker> picker(p.open(entry.get()));
        ld::grid::DataGrid* g = picker->headerGrid();
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_DOUBLE_EQ(g->footerValue(u"ze"_s, 1), ze);
        EXPECT_DOUBLE_EQ(g->footerValue(u"sxdj"_s, 1), sxdj);
        EXPECT_DOUBLE_EQ(g->footerValue(u"cxyje"_s, 1), cxyje);
        EXPECT_EQ(g->footerText(u"sxdj"_s, 0), u"合计"_s);
        EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
    }
}

// The screens' own texts (captions, export items, messages): each found
// where the operator meets it, compared whole.
struct ScreenText {
    const char* name;
    std::function<QString(KindScreens&)> shown;
    const char* expected;
};

class ScreenTexts : public KindScreens, public ::testing::WithParamInterface<ScreenText> {
public:
    // The caption of the search dialog's multi-choice button of a kind's header category.
    static QString findButton(const char* list) {
        auto l = openList(kindListed(QString::fromLatin1(list)));
        std::unique_ptr<QDialog> find(l->createFindForm());
        return findRequired<QPushButton>(find.get(), u"SpeedButton82"_s)->text();
    }
    // The message of 上一笔 (`step` -1) or 下一笔 (1) past the only document of a kind's list.
    static QString pagingText(KindScreens& t, const char* list, int step) {
        const KindForms& k = KindScreens::kindListed(QString::fromLatin1(list));
        const QStringList numbers = t.storeHeaders(k.kind, 1);
        ld::test::ScriptedResponder responder;
        auto l = KindScreens::openList(k);
        l->reload(numbers.front());
        auto entry = KindScreens::openEntry(*l, u"look"_s);
        if (step < 0) entry->SpeedButton57Click();
        else entry->SpeedButton58Click();
        return responder.lastText();
    }
    // The "其它信息" items of a kind's entry form, "name:text" top to bottom.
    static QString otherItems(const char* list) {
        auto l = openList(kindListed(QString::fromLatin1(list)));
        auto entry = openEntry(*l, u"add"_s);
        QStringList out;
        for (QAction* a : findRequired<QToolButton>(entry.get(), u"SpeedButton111"_s)->menu()->actions())
            out << a->objectName() + u":"_s + a->text();
        return out.join(u' ');
    }
};

TEST_P(ScreenTexts, AreTheirOwn) {
    ld::test::ScriptedResponder responder;
    EXPECT_EQ(GetParam().shown(*this), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTexts,
    ::testing::Values(
        ScreenText{"adjustment_search_reasons", [](KindScreens&) { return ScreenTexts::findButton("sp_kctzgl_frm"); },
                   "多原因"},
        ScreenText{"stock_in_search_categories", [](KindScreens&) { return ScreenTexts::findButton("sp_sprkgl_frm"); },
                   "多类别"},
        ScreenText{"assembly_summary_stock_quantity",
                   [](KindScreens&) {
                       for (const auto& c : ld::stock::assemblySummaryReport().columns)
                           if (c.field == u"sumsl"_s) return c.title;
                       return QString();
                   },
                   "转为库存数量"},
        ScreenText{"assembly_detail_columns",
                   [](KindScreens&) {
                       QStringList fields;
                       for (const auto& c : ld::stock::assemblyDetailReport().columns) fields << c.field;
                       return fields.mid(0, 6).join(u' ');
                   },
                   "djbh kdrq ckmc rkckmc spcklx spbh"},
        ScreenText{"payment_lines_export",
                   [](KindScreens&) {
                       Tsp_fkdgl_frm list;
                       return findRequired<QAction>(&list, u"N63"_s)->text();
                   },
                   "付款单明细信息"},
        ScreenText{"receipt_lines_export",
                   [](KindScreens&) {
                       Tsp_skdgl_frm list;
                       return findRequired<QAction>(&list, u"N63"_s)->text();
                   },
                   "收款单明细信息"},
        ScreenText{"sales_return_other_items", [](KindScreens&) { return ScreenTexts::otherItems("sp_xsthgl_frm"); },
                   "N1:销售出货 MenuItem2:客户--商品关联 N2:客户--商品最近出货记录 N3:商品库存信息"},
        ScreenText{"stock_out_other_items", [](KindScreens&) { return ScreenTexts::otherItems("sp_spckgl_frm"); },
                   "N1:客户--商品关联 MenuItem2:供应商--商品关联 N3:商品库存信息"},
        ScreenText{"stock_in_other_items", [](KindScreens&) { return ScreenTexts::otherItems("sp_sprkgl_frm"); },
                   "MenuItem2:供应商--商品关联 N1:客户--商品关联 N3:商品库存信息"},
        ScreenText{"production_in_stock_paging",
                   [](KindScreens& t) { return ScreenTexts::pagingText(t, "sp_scrkgl_frm", -1); },
                   "上一笔不是生产入库!"},
        ScreenText{"stocktake_paging_back",
                   [](KindScreens& t) { return ScreenTexts::pagingText(t, "sp_sppdgl_frm", -1); },
                   "上一笔不是商品盘点!"},
        ScreenText{"stocktake_paging_forward",
                   [](KindScreens& t) { return ScreenTexts::pagingText(t, "sp_sppdgl_frm", 1); },
                   "下一笔不是商品盘点!"}),
    [](const auto& i) { return std::string(i.param.name); });

// Each step of setting up a lines grid at an entry form's opening fails with
// its own text and ends the opening; a whole set-up shows nothing.
struct GridStepCase {
    const char* name;
    // The step over a grid of `sl` and `je` lines (shown, with their data).
    std::function<ld::ui::FillStep(ld::grid::DataGrid*)> step;
    const char* expected;  // empty: the step goes through
};

class GridSetupSteps : public ::testing::TestWithParam<GridStepCase> {};

// Two lines of goods code, quantity and amount.
void fillLines(ld::dataset::DataSet& lines) {
    lines.addField(u"spbh"_s, ld::dataset::FieldType::Text, 20);
    lines.addField(u"sl"_s, ld::dataset::FieldType::Float);
    lines.addField(u"je"_s, ld::dataset::FieldType::Float);
    lines.appendRow({u"A"_s, 2.0, 5.5});
    lines.appendRow({u"B"_s, 3.0, 4.5});
}

TEST_P(GridSetupSteps, FailWithTheirOwnText) {
    ld::test::ScriptedResponder responder;
    ld::dataset::DataSet lines;
    fillLines(lines);
    QDialog form;
    auto* g = new ld::grid::DataGrid(&form);
    g->setDataSet(&lines);
    form.show();
    const bool went = ld::ui::fillForm(&form, {GetParam().step(g)});
    const QString expected = QString::fromUtf8(GetParam().expected);
    if (expected.isEmpty()) {
        EXPECT_TRUE(went);
        EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(form.isEnabled());
        return;
    }
    EXPECT_FALSE(went);
    EXPECT_EQ(responder.texts(), QStringList{expected});
    EXPECT_FALSE(form.isEnabled()) << "the opening ends with the failed step";
}

using ld::family::ColumnFormat;
using ld::family::forms::LinesGridSetup;

LinesGridSetup setupOf(ld::grid::DataGrid* g, const char* quantities, const char* amounts) {
    return {.grid = g,
            .columns = {{u"sl"_s, u"数量"_s, 60, ColumnFormat::Quantity}, {u"je"_s, u"金额"_s, 70, ColumnFormat::Amount}},
            .quantitySums = QString::fromLatin1(quantities),
            .amountSums = QString::fromLatin1(amounts)};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GridSetupSteps,
    ::testing::Values(
        GridStepCase{"formats", [](ld::grid::DataGrid* g) { return ld::family::forms::numberFormatsStep({setupOf(g, "sl", "je")}); }, ""},
        GridStepCase{"formats_without_lines",
                     [](ld::grid::DataGrid* g) {
                         g->setDataSet(nullptr);
                         return ld::family::forms::numberFormatsStep({setupOf(g, "sl", "je")});
                     },
                     "设置小数点位数时出现错误,可能是数据库连接中断引起的!"},
        GridStepCase{"sorting", [](ld::grid::DataGrid* g) { return ld::family::forms::sortingStep({setupOf(g, "sl", "je")}); }, ""},
        GridStepCase{"sorting_without_grid",
                     [](ld::grid::DataGrid*) { return ld::family::forms::sortingStep({setupOf(nullptr, "sl", "je")}); },
                     "设置排序时出现错误,可能是数据库连接中断引起的!"},
        GridStepCase{"footers", [](ld::grid::DataGrid* g) { return ld::family::forms::footersStep({setupOf(g, "sl", "je")}); }, ""},
        GridStepCase{"footers_of_a_missing_column",
                     [](ld::grid::DataGrid* g) { return ld::family::forms::footersStep({setupOf(g, "sl", "ze")}); },
                     "设置合计时出现错误,可能是数据库连接中断引起的!"},
        GridStepCase{"footers_without_shown_columns",
                     [](ld::grid::DataGrid* g) {
                         for (const QString& f : {u"spbh"_s, u"sl"_s, u"je"_s}) g->setFieldShown(f, false);
                         return ld::family::forms::footersStep({setupOf(g, "", "")});
                     },
                     "设置合计时出现错误,可能是数据库连接中断引起的!"}),
    [](const auto& i) { return std::string(i.param.name); });

// A whole set-up: the footers count and sum the lines in their formats, and
// every title sorts the lines in memory.
TEST(GridSetup, FootersSumTheLinesAndTitlesSort) {
    ld::test::ScriptedResponder responder;
    ld::dataset::DataSet lines;
    fillLines(lines);
    QDialog form;
    auto* g = new ld::grid::DataGrid(&form);
    g->setDataSet(&lines);
    const std::vector<LinesGridSetup> grids{setupOf(g, "sl", "je")};
    ASSERT_TRUE(ld::ui::fillForm(&form, {ld::family::forms::numberFormatsStep(grids),
                                         ld::family::forms::sortingStep(grids), ld::family::forms::footersStep(grids)}));
    EXPECT_EQ(g->footerText(u"spbh"_s, 0), u"记录数"_s);
    EXPECT_DOUBLE_EQ(g->footerValue(u"spbh"_s, 1), 2);
    EXPECT_EQ(g->footerText(u"sl"_s, 0), u"合计"_s);
    EXPECT_DOUBLE_EQ(g->footerValue(u"sl"_s, 1), 5);
    EXPECT_EQ(g->footerText(u"je"_s, 0), u"合计"_s);
    EXPECT_DOUBLE_EQ(g->footerValue(u"je"_s, 1), 10);
    EXPECT_TRUE(g->isSortable(u"je"_s));
    EXPECT_TRUE(responder.messages().empty());
}

// A fault while an entry form loads its lines grid's saved columns shows that
// step's text, and the form still opens and works: every statement of the
// construction made to fail once. The goods custom columns come from the
// definitions read at login, so no such fault costs the lines their custom
// columns, and none is reported as theirs.
class EntryCreation : public KindScreens, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        ld::shell::setCustomColumns({});
        KindScreens::TearDown();
    }
    // The lines carry the custom column, and the first grid shows it under its title.
    static void expectCustomColumn(const DocumentEntryForm& f) {
        EXPECT_TRUE(f.lines()->hasField(u"zd0001"_s));
        const ld::grid::DataGrid* g = f.lineGrid();
        ASSERT_GE(g->columnOf(u"zd0001"_s), 0);
        EXPECT_TRUE(g->isFieldShown(u"zd0001"_s));
        EXPECT_EQ(g->columnTitle(u"zd0001"_s), u"颜色"_s);
    }
};

TEST_P(EntryCreation, AFailedColumnLayoutKeepsTheFormUsable) {
    const KindForms& k = kindListed(QString::fromLatin1(GetParam()));
    conn().execute(conn().dialect().addColumnSql(u"sp_spb"_s, u"zd0001"_s, u"TEXT"_s));
    ld::shell::setCustomColumns({{.zdbh = u"zd0001"_s, .zdmc = u"颜色"_s, .nx = u"文本"_s, .zdnx = u"nvarchar"_s,
                                  .zdcd = u"50"_s, .xskd = u"60"_s}});
    auto list = openList(k);
    int sent = 0;
    {
        ld::test::ScriptedResponder responder;
        const int first = conn().statementCount();
        std::unique_ptr<DocumentEntryForm> clean(list->createEntry(u"add"_s));
        sent = conn().statementCount() - first;
        EXPECT_TRUE(responder.messages().empty());
        expectCustomColumn(*clean);
    }
    ASSERT_EQ(sent, int(k.kind.lineSets().size())) << "one saved layout per lines grid";
    for (int n = 1; n <= sent; ++n) {
        SCOPED_TRACE(n);
        ld::test::ScriptedResponder responder;
        conn().failStatement(n);
        std::unique_ptr<DocumentEntryForm> entry(list->createEntry(u"add"_s));
        conn().failStatement(0);
        EXPECT_EQ(responder.texts(), QStringList{u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s});
        expectCustomColumn(*entry);
        responder.clear();
        entry->show();
        QApplication::processEvents();
        EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(entry->isVisible());
        EXPECT_TRUE(entry->isEnabled());
    }
}

// A custom column whose definition cannot be read (a code the program
// never makes) stops the lines' custom-column step: its message, once, and
// no saved layout is read after it; the form still opens with its own columns.
TEST_P(EntryCreation, ACustomColumnThatCannotBeReadSaysSoAndSkipsTheLayout) {
    const KindForms& k = kindListed(QString::fromLatin1(GetParam()));
    auto list = openList(k);
    ld::shell::setCustomColumns({{.zdbh = u"zd0001;x"_s, .zdmc = u"颜色"_s, .nx = u"文本"_s, .zdnx = u"nvarchar"_s,
                                  .zdcd = u"50"_s, .xskd = u"60"_s}});
    ld::test::ScriptedResponder responder;
    const int first = conn().statementCount();
    std::unique_ptr<DocumentEntryForm> entry(list->createEntry(u"add"_s));
    EXPECT_EQ(conn().statementCount() - first, 0) << "no saved layout read after the failed step";
    EXPECT_EQ(responder.texts(), QStringList{u"加载商品列时出现错误,可能是数据库连接中断引起的!"_s});
    EXPECT_TRUE(entry->customColumns().empty());
    EXPECT_GE(entry->lineGrid()->columnOf(u"spbh"_s), 0);
    responder.clear();
    entry->show();
    QApplication::processEvents();
    EXPECT_TRUE(entry->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntryCreation, ::testing::Values("sp_cgjhgl_frm", "sp_zzycxgl_frm", "sp_spdbgl_frm"),
                         [](const auto& i) { return std::string(i.param).substr(3, 5); });

}  // namespace
