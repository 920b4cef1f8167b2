// The searches and dialogs of every registered kind as an operator who uses
// only the keyboard meets them: numbers and flags typed in lower case find
// their documents, and Enter runs each dialog's 确定 exactly once.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <cstring>
#include <algorithm>

#include "app/actions_all.h"
#include "family/documentforms.h"
#include "family/kindforms.h"
#include "family/reports/reportform.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/sp_spdr.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "shell/sp_admin.h"
#include "purchase/reports/order_reports.h"
#include "purchase/reports/receipt_reports.h"
#include "sales/reports/delivery_reports.h"
#include "sales/reports/order_reports.h"
#include "statistics/reports/trade_reports.h"
#include "stock/stock_alarm.h"
#include "family/catalogue.h"
#include "kit/grid/datagrid.h"
#include "kit/dataset/dataset.h"
#include "kit/ui/titlebar.h"
#include "kit/settings/datafolder.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "kind_lists.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

class KeyboardSearch : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        gSpSz = ld::shell::loadSystemSettings(conn(), ld::settings::dataFolder() + u"/"_s);
        gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
        ld::shell::setBusinessDb(&conn());
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
    }
    void TearDown() override {
        settle();
        ld::shell::setBusinessDb(nullptr);
        gSpUser = {};
        gSpSz = {};
        DbTest::TearDown();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Two documents of the kind dated today: the first audited, the second not.
    void twoDocuments(const ld::family::DocumentKind& kind, const QString& first, const QString& second) {
        for (const auto& [djbh, sfsh] : {std::pair{first, u"Y"_s}, std::pair{second, u"N"_s}}) {
            conn().execute(u"INSERT INTO "_s + kind.tables.headerTable +
                               u" (djbh, kdrq, sfsh, sfzf) VALUES (?, ?, ?, 'N')"_s,
                           {djbh, QDateTime(QDate::currentDate(), QTime(9, 0)), sfsh});
            conn().execute(u"INSERT INTO "_s + kind.tables.lineTable + u" (djbh, spbh) VALUES (?, 'A')"_s, {djbh});
        }
    }

    // Runs `body` with each registered kind's list open, as the operator
    // opens it from the menu, and closes the list after.
    void withEveryKindsList(const std::function<void(const ld::family::DocumentKind&, ld::family::DocumentListForm*)>& body) {
        for (const ld::family::KindForms* k : ld::family::registeredKinds()) {
            QPointer<ld::family::DocumentListForm> list = ld::test::openKindList(k->kind);
            ASSERT_TRUE(list) << k->kind.list.listForm.toStdString();
            body(k->kind, list);
            delete list.data();
            settle();
        }
    }

    // Types `text` into a box as the operator does, after emptying it.
    static void type(QWidget* box, const QString& text) {
        QLineEdit* line = qobject_cast<QLineEdit*>(box);
        if (auto* combo = qobject_cast<QComboBox*>(box)) line = combo->lineEdit();
        ASSERT_NE(line, nullptr) << box->objectName().toStdString();
        line->clear();
        QTest::keyClicks(line, text);
    }

    static QString shown(QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
        return qobject_cast<QLineEdit*>(box)->text();
    }

    // The document numbers a grid lists.
    static QStringList numbers(ld::grid::DataGrid* grid) {
        QStringList out;
        const ld::dataset::DataSet* d = grid ? grid->dataSet() : nullptr;
        if (!d || d->fieldIndex(u"djbh"_s) < 0) return out;
        for (int r = 0; r < d->rowCount(); ++r) out << d->text(r, d->fieldIndex(u"djbh"_s));
        return out;
    }

    QTemporaryDir m_home;
};

// The number, 审核 and 作废 boxes of a search dialog, by criterion key.
QWidget* criterionBox(QDialog* dialog, const QString& key) {
    if (auto* report = qobject_cast<ld::family::reports::ReportSearchDialog*>(dialog))
        return report->criterionBox(key);
    const QHash<QString, QString> listBoxes{
        {u"djbh"_s, u"Edit1"_s}, {u"sfsh"_s, u"ComboBox51"_s}, {u"sfzf"_s, u"ComboBox2"_s}};
    return dialog->findChild<QWidget*>(listBoxes.value(key));
}

// Every kind's list search, whichever dialog the list has: the number typed
// in lower case, 审核 "y" and 作废 "n" show upper-cased and list exactly the
// audited document; every report search of the kind does the same with the
// boxes it has.
TEST_F(KeyboardSearch, LowerCaseNumbersAndFlagsFindTheirDocumentsInEveryKindsSearches) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
    int reportsSearched = 0;
    for (const ld::family::KindForms* k : ld::family::registeredKinds()) {
        const ld::family::DocumentKind& kind = k->kind;
        const std::string name = kind.list.listForm.toStdString();
        const QString first = kind.identity.prefix + u"2612010001"_s;
        const QString second = kind.identity.prefix + u"2612010002"_s;
        twoDocuments(kind, first, second);
        const auto fill = [&](QDialog* dialog, const std::string& where) {
            const std::pair<const char*, QString> typed[] = {
                {"djbh", first.toLower()}, {"sfsh", u"y"_s}, {"sfzf", u"n"_s}};
            int boxes = 0;
            for (const auto& [key, text] : typed) {
                QWidget* box = criterionBox(dialog, QString::fromLatin1(key));
                if (!box) continue;
                ++boxes;
                type(box, text);
                EXPECT_EQ(shown(box), text.toUpper()) << where << " " << key;
            }
            return boxes;
        };

        QPointer<ld::family::DocumentListForm> list = ld::test::openKindList(kind);
        ASSERT_TRUE(list) << name;
        bool searched = false;
        ld::test::whileModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_TRUE(dialog) << name;
            EXPECT_EQ(fill(dialog, name), 3) << name << ": the number, 审核 and 作废";
            QTest::mouseClick(findRequired<QAbstractButton>(dialog, u"SpeedButton1"_s), Qt::LeftButton);
            searched = true;
        });
        list->SpeedButton5Click();
        EXPECT_TRUE(searched) << name;
        EXPECT_EQ(numbers(list->headerGrid()), QStringList{first}) << name;

        for (const ld::family::reports::ReportKind* r : k->reports) {
            const std::string rname = r->formName.toStdString();
            ld::shell::actionHandler(r->action)();
            QPointer<QWidget> report = ld::family::formSlot(r->formName);
            auto* form = qobject_cast<ld::family::reports::ReportForm*>(report.data());
            ASSERT_TRUE(form) << rname;
            {
                ld::family::reports::ReportSearchDialog search(form, *r);
                search.show();
                if (fill(&search, rname) > 0) {
                    ++reportsSearched;
                    QTest::mouseClick(findRequired<QAbstractButton>(&search, u"SpeedButton1"_s), Qt::LeftButton);
                    const QStringList listed = numbers(form->grid());
                    if (criterionBox(&search, u"djbh"_s) && form->grid()->dataSet() &&
                        form->grid()->dataSet()->fieldIndex(u"djbh"_s) >= 0) {
                        EXPECT_FALSE(listed.isEmpty()) << rname;
                        EXPECT_FALSE(listed.contains(second)) << rname;
                        for (const QString& djbh : listed) EXPECT_EQ(djbh, first) << rname;
                    }
                }
            }
            delete report.data();
        }
        delete list.data();
        settle();
    }
    EXPECT_GT(reportsSearched, 10);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u"\n"_s).toStdString();
}

// Every kind's list search takes its texts as typed, blanks included: " 乙"
// in a "%" box finds the document whose text has a blank before 乙, not the
// one where 乙 follows 甲 directly. Each box is tried alone, in whichever
// dialog the kind's list has.
TEST_F(KeyboardSearch, EveryKindsListSearchUsesTextsAsTypedWithoutTrimming) {
    ld::test::ScriptedResponder responder;
    int searched = 0;
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    withEveryKindsList([&](const ld::family::DocumentKind& kind, ld::family::DocumentListForm* list) {
        const std::string name = kind.list.listForm.toStdString();
        const QString spaced = kind.identity.prefix + u"2612010001"_s;
        const QString joined = kind.identity.prefix + u"2612010002"_s;
        for (const auto& [djbh, bz] : {std::pair{spaced, u"甲 乙"_s}, std::pair{joined, u"甲乙"_s}})
            conn().execute(u"INSERT INTO "_s + kind.tables.headerTable +
                               u" (djbh, kdrq, sfsh, sfzf, bz) VALUES (?, ?, 'N', 'N', ?)"_s,
                           {djbh, today, bz});
        // The "%" boxes by column: a list search's own boxes, or a report dialog's criteria.
        const std::pair<QString, QString> boxes[] = {
            {u"bz"_s, u"Edit2"_s}, {u"wldwmc"_s, u"Edit4"_s}, {u"wldwdh"_s, kind.forms.partnerNumberBox}};
        ld::test::whileModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_TRUE(dialog) << name;
            auto* report = qobject_cast<ld::family::reports::ReportSearchDialog*>(dialog);
            for (const auto& [column, objectName] : boxes) {
                QWidget* box = report ? report->criterionBox(column)
                                      : (objectName.isEmpty() ? nullptr : dialog->findChild<QLineEdit*>(objectName));
                if (!box || !box->isVisible()) continue;
                if (column != u"bz"_s)
                    conn().execute(u"UPDATE "_s + kind.tables.headerTable + u" SET "_s + column + u" = bz"_s);
                // Set whole: the test's key clicks type only plain ASCII.
                QLineEdit* line = qobject_cast<QLineEdit*>(box);
                if (auto* combo = qobject_cast<QComboBox*>(box)) line = combo->lineEdit();
                ASSERT_NE(line, nullptr) << name << " " << column.toStdString();
                line->setText(u" 乙"_s);
                QTest::mouseClick(findRequired<QAbstractButton>(dialog, u"SpeedButton1"_s), Qt::LeftButton);
                EXPECT_EQ(numbers(list->headerGrid()), QStringList{spaced}) << name << " " << column.toStdString();
                line->clear();
                ++searched;
            }
        });
        list->SpeedButton5Click();
    });
    // Every kind has 备注%; most have a partner name, many the partner's number.
    EXPECT_GE(searched, 2 * int(ld::family::registeredKinds().size()));
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u"\n"_s).toStdString();
}

// A partner's code typed in lower case in any kind's entry form finds the
// partner, as the line bar and the searches find codes: its name fills in
// and the box shows the code as the partner record keeps it. A code whose
// case matches exactly wins over one that differs only in case. A name too
// long for its read-only box shows its start.
TEST_F(KeyboardSearch, EveryKindsHeaderFindsAPartnerByACodeTypedInLowerCase) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G01', '华南五金', 'N'), "
                   u"('g02', '小写商行', 'N'), ('G02', '大写商行', 'N')"_s);
    const QString longName = u"广东省佛山市顺德区北滘镇华南五金机电设备批发贸易有限责任公司第二分公司"_s;
    conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('G03', ?, 'N')"_s, {longName});
    int forms = 0;
    withEveryKindsList([&](const ld::family::DocumentKind& kind, ld::family::DocumentListForm* list) {
        const std::string name = kind.forms.entryForm.toStdString();
        std::unique_ptr<ld::family::DocumentEntryForm> entry(list->createEntry(u"add"_s));
        ASSERT_TRUE(entry) << name;
        auto* code = entry->findChild<QLineEdit*>(u"Edit3"_s);
        auto* partnerName = entry->findChild<QLineEdit*>(u"Edit4"_s);
        if (!kind.header.hasPartner) return;  // Edit3 and Edit4 are other boxes there
        ASSERT_TRUE(code && partnerName) << name;
        ++forms;
        const auto leave = [code](const QString& typed) {
            code->setText(typed);
            Q_EMIT code->editingFinished();
        };
        const std::pair<const char*, const char*> cases[] = {{"g01", "华南五金"}, {"G02", "大写商行"}, {"g02", "小写商行"}};
        for (const auto& [typed, shown] : cases) {
            leave(QString::fromLatin1(typed));
            EXPECT_EQ(partnerName->text(), QString::fromUtf8(shown)) << name << " " << typed;
        }
        leave(u"g01"_s);
        EXPECT_EQ(code->text(), u"G01"_s) << name;
        // A name longer than its read-only box shows its start.
        leave(u"G03"_s);
        EXPECT_EQ(partnerName->text(), longName) << name;
        EXPECT_TRUE(partnerName->isReadOnly()) << name;
        EXPECT_EQ(partnerName->cursorPosition(), 0) << name;
    });
    EXPECT_GT(forms, 10);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u"\n"_s).toStdString();
}

// The base name the save dialog proposes when `run` exports, today's date
// cut off; the dialog is cancelled.
QString proposed(const std::function<void()>& run) {
    QString name;
    ld::test::whileModal([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) name = QFileInfo(d->selectedFiles().value(0)).fileName();
    });
    run();
    return name.left(name.size() - 8);
}

// The day and month reports: each kind's and the statistics'.
std::vector<const ld::family::reports::ReportKind*> periodReports() {
    return {&ld::purchase::receiptDayReport(),    &ld::purchase::receiptMonthReport(),
            &ld::purchase::orderDayReport(),      &ld::purchase::orderMonthReport(),
            &ld::sales::deliveryDayReport(),      &ld::sales::deliveryMonthReport(),
            &ld::sales::salesOrderDayReport(),    &ld::sales::salesOrderMonthReport(),
            &ld::statistics::purchaseDayReport(), &ld::statistics::purchaseMonthReport(),
            &ld::statistics::salesDayReport(),    &ld::statistics::salesMonthReport()};
}

// Every report search and every list search built as one keeps each date
// range on one row: its "到" box beside its start, never wrapped below it;
// and the smallest of them (a day or month and 审核) is wide enough for its
// whole title, the program's name the window system adds included.
TEST_F(KeyboardSearch, EveryReportSearchKeepsEachDateRangeOnOneRowAndShowsItsWholeTitle) {
    ld::test::ScriptedResponder responder;
    QGuiApplication::setApplicationDisplayName(ld::shell::applicationTitle());
    const auto named = qScopeGuard([] { QGuiApplication::setApplicationDisplayName(QString()); });
    int ranges = 0;
    for (const ld::family::KindForms* k : ld::family::registeredKinds()) {
        std::vector<const ld::family::reports::ReportKind*> searches = k->reports;
        if (k->listSearch) searches.push_back(k->listSearch);
        // The smallest dialogs, a day or a month and 审核, once.
        if (k == ld::family::registeredKinds().front())
            for (const ld::family::reports::ReportKind* r : periodReports()) searches.push_back(r);
        for (const ld::family::reports::ReportKind* r : searches) {
            ld::family::reports::ReportSearchDialog search(nullptr, *r, [](const auto&) { return true; });
            search.show();
            QApplication::processEvents();
            EXPECT_GE(search.width(), ld::ui::wholeTitleWidth(search.windowTitle())) << r->formName.toStdString();
            // The range boxes in the order of their criteria (a period report asks one box instead).
            const QList<QDateEdit*> dates = search.findChildren<QDateEdit*>();
            std::vector<ld::family::reports::Match> matches;
            for (const auto& c : r->criteria)
                if (c.match == ld::family::reports::Match::DateFrom || c.match == ld::family::reports::Match::DateTo)
                    matches.push_back(c.match);
            if (qsizetype(matches.size()) != dates.size()) continue;
            for (size_t i = 0; i + 1 < matches.size(); ++i) {
                if (matches[i] != ld::family::reports::Match::DateFrom ||
                    matches[i + 1] != ld::family::reports::Match::DateTo)
                    continue;
                ++ranges;
                const int from = dates[qsizetype(i)]->mapTo(&search, QPoint()).y();
                const int to = dates[qsizetype(i + 1)]->mapTo(&search, QPoint()).y();
                EXPECT_EQ(to, from) << r->formName.toStdString() << " range " << i;
            }
        }
    }
    EXPECT_GT(ranges, 20);
}

// Every day and month report, each kind's and the statistics', exports
// through N63 (无默认图) and N64 (有默认图), captioned and naming the file
// after the report's caption and the item; 导出 itself names it after the
// caption alone.
TEST_F(KeyboardSearch, EveryDayAndMonthReportExportsThroughN63AndN64NamedAfterTheItem) {
    ld::test::ScriptedResponder responder;
    const std::vector<const ld::family::reports::ReportKind*> reports = periodReports();
    const int pictures = gSpSz.sptp;
    const auto restore = qScopeGuard([pictures] { gSpSz.sptp = pictures; });
    for (const ld::family::reports::ReportKind* r : reports) {
        const std::string rname = r->formName.toStdString();
        EXPECT_NE(r->period, ld::family::reports::Period::Range) << rname;
        gSpSz.sptp = 1;
        std::unique_ptr<ld::family::reports::ReportForm> form(new ld::family::reports::ReportForm(*r));
        for (const auto& [item, suffix] : {std::pair{"N63", "(无默认图)"}, std::pair{"N64", "(有默认图)"}}) {
            auto* action = form->findChild<QAction*>(QString::fromLatin1(item));
            ASSERT_NE(action, nullptr) << rname << " " << item;
            const QString expected = r->caption + QString::fromUtf8(suffix);
            EXPECT_EQ(action->text(), expected) << rname;
            EXPECT_EQ(proposed([action] { action->trigger(); }), expected) << rname << " " << item;
        }
        EXPECT_EQ(form->findChild<QAction*>(u"N301"_s), nullptr) << rname;
        gSpSz.sptp = 0;
        auto* exportButton = findRequired<QToolButton>(form.get(), u"SpeedButton78"_s);
        EXPECT_EQ(proposed([exportButton] { exportButton->click(); }), r->caption) << rname;
    }
}

// Every report screen: each registered report, each kind's report screens
// and the pages of the stock alarm window, once each.
std::vector<const ld::family::reports::ReportKind*> reportScreens() {
    std::vector<const ld::family::reports::ReportKind*> out = ld::family::registeredReportKinds();
    for (const ld::family::KindForms* k : ld::family::registeredKinds())
        for (const ld::family::reports::ReportKind* r : k->reports) out.push_back(r);
    out.push_back(&ld::stock::stockBelowLowerLimitReport());
    out.push_back(&ld::stock::stockAboveUpperLimitReport());
    std::vector<const ld::family::reports::ReportKind*> once;
    for (const ld::family::reports::ReportKind* r : out)
        if (std::none_of(once.begin(), once.end(), [r](const auto* o) { return o->formName == r->formName; }))
            once.push_back(r);
    return once;
}

// A report screen's export items as the screen's own description names them:
// the item without pictures and, on a screen of goods, the item with them,
// each proposing its file under its own caption; 导出 alone (when goods have
// no pictures, or the screen names none) proposes the screen's caption.
struct ExportNames {
    const char* form;
    const char* direct;
    // A screen of goods: its items and their names; nullptr: a screen
    // without goods exports at once, without a menu.
    const char* plainItem = nullptr;
    const char* plain = nullptr;
    const char* picturesItem = nullptr;
    const char* pictures = nullptr;
};
// clang-format off
const ExportNames kExportNames[] = {
    {"sp_cgsqmx_frm", "采购申请明细表", "N63", "采购申请明细表(无默认图)", "N64", "采购申请明细表(有默认图)"},
    {"sp_cgsqhz_frm", "采购申请汇总表", "N63", "采购申请汇总表(无默认图)", "N64", "采购申请汇总表(有默认图)"},
    {"sp_cgsqzxmx_frm", "采购申请执行明细表", "N63", "采购申请执行明细表(无默认图)", "N64", "采购申请执行明细表(有默认图)"},
    {"sp_cgddrbb_frm", "采购订单日报表", "N63", "采购订单日报表(无默认图)", "N64", "采购订单日报表(有默认图)"},
    {"sp_cgddybb_frm", "采购订单月报表", "N63", "采购订单月报表(无默认图)", "N64", "采购订单月报表(有默认图)"},
    {"sp_cgddmx_frm", "采购订单明细表", "N63", "采购订单明细表(无默认图)", "N64", "采购订单明细表(有默认图)"},
    {"sp_cgddhz_frm", "采购订单汇总表", "N63", "采购订单汇总表(无默认图)", "N64", "采购订单汇总表(有默认图)"},
    {"sp_cgddzxmx_frm", "采购订单执行明细表", "N63", "采购订单执行明细表(无默认图)", "N64", "采购订单执行明细表(有默认图)"},
    {"sp_cgjhrbb_frm", "采购进货日报表", "N63", "采购进货日报表(无默认图)", "N64", "采购进货日报表(有默认图)"},
    {"sp_cgjhybb_frm", "采购进货月报表", "N63", "采购进货月报表(无默认图)", "N64", "采购进货月报表(有默认图)"},
    {"sp_cgjhmx_frm", "采购进货明细表", "N63", "采购进货明细表(无默认图)", "N64", "采购进货明细表(有默认图)"},
    {"sp_cgjhhz_frm", "采购进货汇总表", "N63", "采购进货汇总表(无默认图)", "N64", "采购进货汇总表(有默认图)"},
    {"sp_cgjhzxmx_frm", "采购进货执行明细表", "N63", "采购进货执行明细表(无默认图)", "N64", "采购进货执行明细表(有默认图)"},
    {"sp_cgthmx_frm", "采购退货明细表", "N63", "采购退货明细表(无默认图)", "N64", "采购退货明细表(有默认图)"},
    {"sp_cgthhz_frm", "采购退货汇总表", "N63", "采购退货汇总表(无默认图)", "N64", "采购退货汇总表(有默认图)"},
    {"sp_cghhmx_frm", "采购换货明细表", "N63", "采购换货明细表(无默认图)", "N64", "采购换货明细表(有默认图)"},
    {"sp_cghhhz_frm", "采购换货汇总表", "N63", "采购换货汇总表(无默认图)", "N64", "采购换货汇总表(有默认图)"},
    {"sp_cgjhfxb_frm", "采购计划分析表", "N63", "采购计划分析表(无默认图)", "N64", "采购计划分析表(有默认图)"},
    {"sp_cgjgfxb_frm", "采购价格分析表", "N63", "采购价格分析表(无默认图)", "N64", "采购价格分析表(有默认图)"},
    {"sp_splsjgb_frm", "商品历史价格表", "N63", "商品历史价格表(无默认图)", "N64", "商品历史价格表(有默认图)"},
    {"sp_xsbjmx_frm", "销售报价明细表", "N63", "销售报价明细表(无默认图)", "N64", "销售报价明细表(有默认图)"},
    {"sp_xsbjhz_frm", "销售报价汇总表", "N63", "销售报价汇总表(无默认图)", "N64", "销售报价汇总表(有默认图)"},
    {"sp_xsddrbb_frm", "销售订单日报表", "N63", "销售订单日报表(无默认图)", "N64", "销售订单日报表(有默认图)"},
    {"sp_xsddybb_frm", "销售订单月报表", "N63", "销售订单月报表(无默认图)", "N64", "销售订单月报表(有默认图)"},
    {"sp_xsddmx_frm", "销售订单明细表", "N63", "销售订单明细表(无默认图)", "N64", "销售订单明细表(有默认图)"},
    {"sp_xsddhz_frm", "销售订单汇总表", "N63", "销售订单汇总表(无默认图)", "N64", "销售订单汇总表(有默认图)"},
    {"sp_xsddzxmx_frm", "销售订单执行明细表", "N63", "销售订单执行明细表(无默认图)", "N64", "销售订单执行明细表(有默认图)"},
    {"sp_xschrbb_frm", "销售出货日报表", "N63", "销售出货日报表(无默认图)", "N64", "销售出货日报表(有默认图)"},
    {"sp_xschybb_frm", "销售出货月报表", "N63", "销售出货月报表(无默认图)", "N64", "销售出货月报表(有默认图)"},
    {"sp_xschmx_frm", "销售出货明细表", "N63", "销售出货明细表(无默认图)", "N64", "销售出货明细表(有默认图)"},
    {"sp_xschhz_frm", "销售出货汇总表", "N63", "销售出货汇总表(无默认图)", "N64", "销售出货汇总表(有默认图)"},
    {"sp_xschzxmx_frm", "销售出货执行明细表", "N63", "销售出货执行明细表(无默认图)", "N64", "销售出货执行明细表(有默认图)"},
    {"sp_xsthmx_frm", "销售退货明细表", "N63", "销售退货明细表(无默认图)", "N64", "销售退货明细表(有默认图)"},
    {"sp_xsthhz_frm", "销售退货汇总表", "N63", "销售退货汇总表(无默认图)", "N64", "销售退货汇总表(有默认图)"},
    {"sp_xshhmx_frm", "销售换货明细表", "N63", "销售换货明细表(无默认图)", "N64", "销售换货明细表(有默认图)"},
    {"sp_xshhhz_frm", "销售换货汇总表", "N63", "销售换货汇总表(无默认图)", "N64", "销售换货汇总表(有默认图)"},
    {"sp_sprkmx_frm", "其它入库明细表", "N63", "其它入库明细表(无默认图)", "N64", "其它入库明细表(有默认图)"},
    {"sp_sprkhz_frm", "其它入库汇总表", "N63", "其它入库汇总表(无默认图)", "N64", "其它入库汇总表(有默认图)"},
    {"sp_spckmx_frm", "其它出库明细表", "N63", "其它出库明细表(无默认图)", "N64", "其它出库明细表(有默认图)"},
    {"sp_spckhz_frm", "其它出库汇总表", "N63", "其它出库汇总表(无默认图)", "N64", "其它出库汇总表(有默认图)"},
    {"sp_spdbmx_frm", "商品调拨明细表", "N63", "商品调拨明细表(无默认图)", "N64", "商品调拨明细表(有默认图)"},
    {"sp_spdbhz_frm", "商品调拨汇总表", "N63", "商品调拨汇总表(无默认图)", "N64", "商品调拨汇总表(有默认图)"},
    {"sp_sppdmx_frm", "商品盘点明细表", "N63", "商品盘点明细表(无默认图)", "N64", "商品盘点明细表(有默认图)"},
    {"sp_sppdhz_frm", "商品盘点汇总表", "N63", "商品盘点汇总表(无默认图)", "N64", "商品盘点汇总表(有默认图)"},
    {"sp_kctzmx_frm", "库存调整明细表", "N63", "库存调整明细表(无默认图)", "N64", "库存调整明细表(有默认图)"},
    {"sp_kctzhz_frm", "库存调整汇总表", "N63", "库存调整汇总表(无默认图)", "N64", "库存调整汇总表(有默认图)"},
    {"sp_lydmx_frm", "领用单明细表", "N63", "领用单明细表(无默认图)", "N64", "领用单明细表(有默认图)"},
    {"sp_lydhz_frm", "领用单汇总表", "N63", "领用单汇总表(无默认图)", "N64", "领用单汇总表(有默认图)"},
    {"sp_lyghdmx_frm", "领用归还单明细表", "N63", "领用归还单明细表(无默认图)", "N64", "领用归还单明细表(有默认图)"},
    {"sp_lyghdhz_frm", "领用归还单汇总表", "N63", "领用归还单汇总表(无默认图)", "N64", "领用归还单汇总表(有默认图)"},
    {"sp_lldmx_frm", "领料单明细表", "N63", "领料单明细表(无默认图)", "N64", "领料单明细表(有默认图)"},
    {"sp_lldhz_frm", "领料单汇总表", "N63", "领料单汇总表(无默认图)", "N64", "领料单汇总表(有默认图)"},
    {"sp_llghdmx_frm", "领料归还单明细表", "N63", "领料归还单明细表(无默认图)", "N64", "领料归还单明细表(有默认图)"},
    {"sp_llghdhz_frm", "领料归还单汇总表", "N63", "领料归还单汇总表(无默认图)", "N64", "领料归还单汇总表(有默认图)"},
    {"sp_zzycxmx_frm", "组装与拆卸明细表", "N63", "组装与拆卸明细表(无默认图)", "N64", "组装与拆卸明细表(有默认图)"},
    {"sp_zzycxhz_frm", "组装与拆卸汇总表", "N63", "组装与拆卸汇总表(无默认图)", "N64", "组装与拆卸汇总表(有默认图)"},
    {"sp_scrkmx_frm", "生产入库明细表", "N63", "生产入库明细表(无默认图)", "N64", "生产入库明细表(有默认图)"},
    {"sp_scrkhz_frm", "生产入库汇总表", "N63", "生产入库汇总表(无默认图)", "N64", "生产入库汇总表(有默认图)"},
    {"sp_jrdmx_frm", "借入单明细表", "N63", "借入单明细表(无默认图)", "N64", "借入单明细表(有默认图)"},
    {"sp_jrdhz_frm", "借入单汇总表", "N63", "借入单汇总表(无默认图)", "N64", "借入单汇总表(有默认图)"},
    {"sp_jrghdmx_frm", "借入归还单明细表", "N63", "借入归还单明细表(无默认图)", "N64", "借入归还单明细表(有默认图)"},
    {"sp_jrghdhz_frm", "借入归还单汇总表", "N63", "借入归还单汇总表(无默认图)", "N64", "借入归还单汇总表(有默认图)"},
    {"sp_jcdmx_frm", "借出单明细表", "N63", "借出单明细表(无默认图)", "N64", "借出单明细表(有默认图)"},
    {"sp_jcdhz_frm", "借出单汇总表", "N63", "借出单汇总表(无默认图)", "N64", "借出单汇总表(有默认图)"},
    {"sp_jcghdmx_frm", "借出归还单明细表", "N63", "借出归还单明细表(无默认图)", "N64", "借出归还单明细表(有默认图)"},
    {"sp_jcghdhz_frm", "借出归还单汇总表", "N63", "借出归还单汇总表(无默认图)", "N64", "借出归还单汇总表(有默认图)"},
    {"sp_zsdmx_frm", "赠送单明细表", "N63", "赠送单明细表(无默认图)", "N64", "赠送单明细表(有默认图)"},
    {"sp_zsdhz_frm", "赠送单汇总表", "N63", "赠送单汇总表(无默认图)", "N64", "赠送单汇总表(有默认图)"},
    {"sp_hzdmx_frm", "获赠单明细表", "N63", "获赠单明细表(无默认图)", "N64", "获赠单明细表(有默认图)"},
    {"sp_hzdhz_frm", "获赠单汇总表", "N63", "获赠单汇总表(无默认图)", "N64", "获赠单汇总表(有默认图)"},
    {"sp_wfjgrkmx_frm", "外发加工入库明细表", "N63", "外发加工入库明细表(无默认图)", "N64", "外发加工入库明细表(有默认图)"},
    {"sp_wfjgrkhz_frm", "外发加工入库汇总表", "N63", "外发加工入库汇总表(无默认图)", "N64", "外发加工入库汇总表(有默认图)"},
    {"sp_wfjgckmx_frm", "外发加工出库明细表", "N63", "外发加工出库明细表(无默认图)", "N64", "外发加工出库明细表(有默认图)"},
    {"sp_wfjgckhz_frm", "外发加工出库汇总表", "N63", "外发加工出库汇总表(无默认图)", "N64", "外发加工出库汇总表(有默认图)"},
    {"sp_spkccbfxb_frm", "商品库存成本分析表", "N63", "商品库存成本分析表(无默认图)", "N64", "商品库存成本分析表(有默认图)"},
    {"sp_fkdmx_frm", "付款单明细表"},
    {"sp_fkdhz_frm", "付款单汇总表"},
    {"sp_skdmx_frm", "收款单明细表"},
    {"sp_skdhz_frm", "收款单汇总表"},
    {"sp_yfcyfmx_frm", "预付冲应付明细表"},
    {"sp_yfcyfhz_frm", "预付冲应付汇总表"},
    {"sp_yscysmx_frm", "预收冲应收明细表"},
    {"sp_yscyshz_frm", "预收冲应收汇总表"},
    {"sp_khdzmx_frm", "客户对帐明细表", "N63", "客户对帐明细表(无默认图)", "N64", "客户对帐明细表(有默认图)"},
    {"sp_gysdzmx_frm", "供应商对帐明细表", "N63", "供应商对帐明细表(无默认图)", "N64", "供应商对帐明细表(有默认图)"},
    {"sp_cgdjyfklb_frm", "采购单据应付款列表"},
    {"sp_xsdjysklb_frm", "销售单据应收款列表"},
    {"sp_cgdjfkfxb_frm", "采购单据付款分析表"},
    {"sp_xsdjskfxb_frm", "销售单据收款分析表"},
    {"sp_cgdddjfkfxb_frm", "采购订单订金付款分析表"},
    {"sp_xsdddjskfxb_frm", "销售订单订金收款分析表"},
    {"sp_cgjthhrbb_frm", "采购进退换货日报表", "N63", "采购进退换货日报表(无默认图)", "N64", "采购进退换货日报表(有默认图)"},
    {"sp_cgjthhybb_frm", "采购进退换货月报表", "N63", "采购进退换货月报表(无默认图)", "N64", "采购进退换货月报表(有默认图)"},
    {"sp_cgjthhmx_frm", "采购进退换货明细表", "N63", "采购进退换货明细表(无默认图)", "N64", "采购进退换货明细表(有默认图)"},
    {"sp_cgjthhhz_frm", "采购进退换货汇总表", "N63", "采购进退换货汇总表(无默认图)", "N64", "采购进退换货汇总表(有默认图)"},
    {"sp_xscthhrbb_frm", "销售出退换货日报表", "N63", "销售出退换货日报表(无默认图)", "N64", "销售出退换货日报表(有默认图)"},
    {"sp_xscthhybb_frm", "销售出退换货月报表", "N63", "销售出退换货月报表(无默认图)", "N64", "销售出退换货月报表(有默认图)"},
    {"sp_xscthhmx_frm", "销售出退换货明细表", "N63", "销售出退换货明细表(无默认图)", "N64", "销售出退换货明细表(有默认图)"},
    {"sp_xscthhhz_frm", "销售出退换货汇总表", "N63", "销售出退换货汇总表(无默认图)", "N64", "销售出退换货汇总表(有默认图)"},
    {"sp_spxslphb_frm", "商品销售量排行榜", "N63", "商品销售量排行榜(无默认图)", "N64", "商品销售量排行榜(有默认图)"},
    {"sp_spxsephb_frm", "商品销售额排行榜", "N63", "商品销售额排行榜(无默认图)", "N64", "商品销售额排行榜(有默认图)"},
    {"sp_spxslrphb_frm", "商品销售利润排行榜", "N63", "商品销售利润排行榜(无默认图)", "N64", "商品销售利润排行榜(有默认图)"},
    {"sp_khxsephb_frm", "客户销售额排行榜"},
    {"sp_khxslrphb_frm", "客户销售利润排行榜"},
    {"sp_spxsmx_frm", "商品销售明细表", "N63", "商品销售明细表(无默认图)", "N64", "商品销售明细表(有默认图)"},
    {"sp_khxsmx_frm", "客户销售明细表", "N63", "客户销售明细表(无默认图)", "N64", "客户销售明细表(有默认图)"},
    {"sp_spxshz_frm", "商品销售汇总表", "N63", "商品销售汇总表(无默认图)", "N64", "商品销售汇总表(有默认图)"},
    {"sp_khxshz_frm", "客户销售汇总表"},
    {"sp_bmyjmx_frm", "部门业绩明细表", "N63", "部门业绩明细表(无默认图)", "N64", "部门业绩明细表(有默认图)"},
    {"sp_ywyyjmx_frm", "业务员业绩明细表", "N63", "业务员业绩明细表(无默认图)", "N64", "业务员业绩明细表(有默认图)"},
    {"sp_bmyjhz_frm", "部门业绩汇总表"},
    {"sp_ywyyjhz_frm", "业务员业绩汇总表"},
    {"sp_spkclsls_frm", "商品库存历史流水表", "N63", "商品库存历史流水表(无默认图)", "N64", "商品库存历史流水表(有默认图)"},
    {"sp_kcbj_frm", "库存数量小于库存下限", "N301", "库存数量小于库存下限(无默认图)", "N302", "库存数量小于库存下限(有默认图)"},
    {"sp_kcbj2_frm", "库存数量大于库存上限", "N311", "库存数量大于库存上限(无默认图)", "N312", "库存数量大于库存上限(有默认图)"},
};
// clang-format on

TEST_F(KeyboardSearch, EveryReportScreenExportsUnderTheNameItsItemShows) {
    ld::test::ScriptedResponder responder;
    const int pictures = gSpSz.sptp;
    const auto restore = qScopeGuard([pictures] { gSpSz.sptp = pictures; });
    std::set<std::string> met;
    for (const ld::family::reports::ReportKind* r : reportScreens()) {
        const std::string rname = r->formName.toStdString();
        const auto row = std::find_if(std::begin(kExportNames), std::end(kExportNames),
                                      [&](const ExportNames& e) { return rname == e.form; });
        ASSERT_NE(row, std::end(kExportNames)) << rname << " has no row in the table";
        met.insert(rname);
        gSpSz.sptp = 1;
        std::unique_ptr<ld::family::reports::ReportForm> form(new ld::family::reports::ReportForm(*r));
        EXPECT_EQ(r->goods, row->picturesItem != nullptr) << rname;
        if (row->picturesItem) {
            for (const auto& [item, name] : {std::pair{row->plainItem, row->plain}, std::pair{row->picturesItem, row->pictures}}) {
                auto* action = form->findChild<QAction*>(QString::fromLatin1(item));
                ASSERT_NE(action, nullptr) << rname << " " << item;
                EXPECT_EQ(action->text(), QString::fromUtf8(name)) << rname;
                EXPECT_EQ(proposed([action] { action->trigger(); }), QString::fromUtf8(name)) << rname << " " << item;
            }
        }
        // Items of no menu the screen drops are no items at all: a screen
        // without goods has neither the menu nor its items.
        for (const char* other : {"N301", "N302", "N311", "N312", "N63", "N64"})
            if (!row->picturesItem ||
                (std::strcmp(other, row->plainItem) != 0 && std::strcmp(other, row->picturesItem) != 0)) {
                EXPECT_EQ(form->findChild<QAction*>(QString::fromLatin1(other)), nullptr) << rname << " " << other;
            }
        EXPECT_EQ(form->findChild<QMenu*>(u"PopupMenu20"_s) != nullptr, r->goods) << rname;
        gSpSz.sptp = 0;
        auto* exportButton = findRequired<QToolButton>(form.get(), u"SpeedButton78"_s);
        EXPECT_EQ(proposed([exportButton] { exportButton->click(); }), QString::fromUtf8(row->direct)) << rname;
    }
    for (const ExportNames& e : kExportNames) EXPECT_TRUE(met.count(e.form)) << e.form << " is no report screen";
    EXPECT_GT(met.size(), 110u);
}

// The boxes Enter is pressed in: every shown and enabled edit (not the one
// inside a combo or date box), check box, radio button, date or number box
// and combo box of the form.
QList<QWidget*> enterBoxes(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        const bool inner = qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        if ((qobject_cast<QLineEdit*>(w) && !inner) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            out << w;
    }
    return out;
}

// Presses Enter in every box of `form` and counts what ran: 确定's clicks,
// the clicks of every other button (a picker's ▼, 多仓库, a check box), and
// `ran`, what the 确定 of a search did. A modal window opened by a wrong
// button is closed and named.
struct EnterCount {
    int boxes = 0;
    int confirms = 0;
    int others = 0;
    QStringList wrong;
    QStringList modals;
};

EnterCount pressEnterInEveryBox(QWidget* form, const int* ran = nullptr) {
    EnterCount n;
    QPointer<QWidget> guard(form);
    QWidget* window = form->window();
    // A dialog under test may itself be modal: only a window it opened is
    // closed (on a loaded machine the timer can fire before the first key).
    QTimer closer;
    closer.setInterval(30);
    QObject::connect(&closer, &QTimer::timeout, [&n, window] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != window) {
            n.modals << m->objectName();
            m->close();
        }
    });
    closer.start();
    window->show();
    QApplication::processEvents();
    QObject scope;  // the counting connections end with this call
    auto* confirm = static_cast<QAbstractButton*>(nullptr);
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (b->text() == u"确定&Y"_s || b->property("runsOnEnter").toBool()) confirm = b;
        else
            QObject::connect(b, &QAbstractButton::clicked, &scope, [&n, b] {
                ++n.others;
                n.wrong << b->objectName();
            });
    }
    if (confirm) QObject::connect(confirm, &QAbstractButton::clicked, &scope, [&n] { ++n.confirms; });
    for (QWidget* box : enterBoxes(form)) {
        if (!guard) break;
        const int before = ran ? *ran : n.confirms;
        QTest::keyClick(box, Qt::Key_Return);
        ++n.boxes;
        const int after = ran ? *ran : n.confirms;
        if (after - before != 1) n.wrong << box->objectName() + u" ran 确定 "_s + QString::number(after - before) + u" times"_s;
        if (guard && !window->isVisible()) window->show();
    }
    return n;
}

}  // namespace

struct EnterCase {
    const char* name;
    std::function<QWidget*()> make;
};

class EnterInADialog : public KeyboardSearch, public ::testing::WithParamInterface<EnterCase> {};

// Enter in every box of the dialogs an operator fills runs their 确定 once
// and presses no other button.
TEST_P(EnterInADialog, RunsConfirmOnceFromEveryBox) {
    ld::test::ScriptedResponder responder;
    std::unique_ptr<QWidget> form(GetParam().make());
    ASSERT_TRUE(form);
    const EnterCount n = pressEnterInEveryBox(form.get());
    EXPECT_GT(n.boxes, 0);
    EXPECT_EQ(n.confirms, n.boxes);
    EXPECT_EQ(n.others, 0);
    EXPECT_TRUE(n.wrong.isEmpty()) << n.wrong.join(u", "_s).toStdString();
    EXPECT_TRUE(n.modals.isEmpty()) << n.modals.join(u", "_s).toStdString();
}

namespace {

QWidget* dictEntry(ld::masterdata::Dict dict) {
    auto* f = new ld::masterdata::DictEntryForm(dict);
    f->setUp(u"add"_s, nullptr);
    return f;
}

QWidget* personEntry(ld::masterdata::CodeKind kind, const char* mode) {
    auto* f = new ld::masterdata::PersonEntryForm(kind);
    f->setUp(QString::fromLatin1(mode), QString());
    return f;
}

// A window that lives inside the main window, in an MDI area of its own.
template <class Form>
QWidget* insideMdi() {
    auto* area = new QMdiArea;
    area->resize(800, 600);
    area->addSubWindow(new Form)->show();
    return area;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EnterInADialog,
    ::testing::Values(EnterCase{"warehouse_entry", [] { return dictEntry(ld::masterdata::Dict::Warehouse); }},
                      EnterCase{"currency_entry_with_its_rate", [] { return dictEntry(ld::masterdata::Dict::Currency); }},
                      EnterCase{"adjustment_reason_entry",
                                [] { return dictEntry(ld::masterdata::Dict::AdjustmentReason); }},
                      EnterCase{"staff_entry", [] { return personEntry(ld::masterdata::CodeKind::Staff, "add"); }},
                      EnterCase{"partner_entry", [] { return personEntry(ld::masterdata::CodeKind::Partner, "add"); }},
                      EnterCase{"change_password", [] { return insideMdi<Tsp_xgmm_frm>(); }},
                      EnterCase{"company_information", [] { return insideMdi<Tsp_gsxx_frm>(); }},
                      EnterCase{"goods_search", [] { return new Tsp_spfind_frm; }},
                      EnterCase{"goods_import", [] { return new Tsp_spdr_frm; }}),
    [](const auto& i) { return std::string(i.param.name); });

// Every kind's list search and entry settings, and every report search: Enter
// in any box runs 确定 once (a search runs once), never a picker's button.
TEST_F(KeyboardSearch, EnterRunsConfirmOnceInEveryKindsSearchAndSettingsDialogs) {
    ld::test::ScriptedResponder responder;
    int dialogs = 0;
    const auto check = [&](QWidget* dialog, const int* ran, const std::string& name) {
        const EnterCount n = pressEnterInEveryBox(dialog, ran);
        ++dialogs;
        EXPECT_GT(n.boxes, 0) << name;
        EXPECT_EQ(n.others, 0) << name;
        EXPECT_TRUE(n.wrong.isEmpty()) << name << ": " << n.wrong.join(u", "_s).toStdString();
        EXPECT_TRUE(n.modals.isEmpty()) << name << ": " << n.modals.join(u", "_s).toStdString();
    };
    for (const ld::family::KindForms* k : ld::family::registeredKinds()) {
        const ld::family::DocumentKind& kind = k->kind;
        QPointer<ld::family::DocumentListForm> list = ld::test::openKindList(kind);
        ASSERT_TRUE(list) << kind.list.listForm.toStdString();
        {
            int searches = 0;
            std::unique_ptr<QDialog> f(list->createFindForm());
            auto* find = qobject_cast<ld::family::DocumentFindForm*>(f.get());
            ASSERT_TRUE(find) << kind.forms.findForm.toStdString();
            find->SearchTarget = [&searches](const QString&, const QVariantList&) { ++searches; };
            check(find, &searches, kind.forms.findForm.toStdString());
        }
        {
            std::unique_ptr<QDialog> f(list->createSettingsForm());
            ASSERT_TRUE(f);
            check(f.get(), nullptr, kind.forms.settingsForm.toStdString());
        }
        for (const ld::family::reports::ReportKind* r : k->reports) {
            int searches = 0;
            ld::family::reports::ReportSearchDialog search(list, *r, [&searches](const auto&) {
                ++searches;
                return true;
            });
            check(&search, &searches, r->formName.toStdString());
        }
        delete list.data();
        settle();
    }
    EXPECT_GT(dialogs, 60);
}
