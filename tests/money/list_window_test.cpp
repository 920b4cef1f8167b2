// The document lists, the payment and receipt lists and the offset lists are
// one list window: the same tool-bar frame after each list's own buttons,
// the same print, export and grid-column menus under the list's noun, and a
// double click on the documents that is the list's 查看 command, checked
// against the operator's rights like a click on its button.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "family/documentforms.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/commands.h"
#include "money/money_forms.h"
#include "money/offset_forms.h"
#include "purchase/receipt_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

struct ListCase {
    const char* name;
    std::function<QWidget*()> make;
    const char* noun;
    const char* lookRight;  // the right of 查看
};

// The last buttons of every list's bar, in their order, with their texts.
const std::pair<const char*, const char*> kFrameButtons[] = {
    {"SpeedButton9", "打印&P"},   {"SpeedButton78", "导出&C"},   {"SpeedButton12", "设置&H"},
    {"SpeedButton_wgl", "网格列&T"}, {"SpeedButton_help", "帮助&K"}, {"SpeedButton13", "退出&Q"}};

std::vector<ListCase> lists() {
    return {
        {"purchase_receipts", [] { return new ld::family::DocumentListForm(ld::purchase::receiptForms()); }, "采购进货",
         "04a3f1k4z"},
        {"payments", [] { return new Tsp_fkdgl_frm(); }, "付款单", "07a2f1k4z"},
        {"receipts", [] { return new Tsp_skdgl_frm(); }, "收款单", "07a1f1k4z"},
        {"prepayment_offsets", [] { return new Tsp_yfcyfgl_frm(); }, "预付冲应付", "07a4f1k4z"},
        {"advance_receipt_offsets", [] { return new Tsp_yscysgl_frm(); }, "预收冲应收", "07a3f1k4z"},
    };
}

class ListWindows : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<ListCase> {};

// The texts of a menu's items, separators left out, by item name.
std::vector<std::pair<QString, QString>> items(QMenu* m) {
    std::vector<std::pair<QString, QString>> out;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) out.emplace_back(a->objectName(), a->text());
    return out;
}

TEST_P(ListWindows, ShareTheBarTheMenusAndTheLookOnADoubleClick) {
    const ListCase& c = GetParam();
    ld::test::ScriptedResponder responder;
    std::unique_ptr<QWidget> list(c.make());
    const QString noun = QString::fromUtf8(c.noun);
    auto* bar = findRequired<QToolBar>(list.get(), u"ToolBar1"_s);
    std::vector<std::pair<QString, QString>> buttons;
    for (QAction* a : bar->actions())
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) buttons.emplace_back(b->objectName(), b->text());
    ASSERT_GE(buttons.size(), std::size(kFrameButtons));
    const size_t tail = buttons.size() - std::size(kFrameButtons);
    for (size_t i = 0; i < std::size(kFrameButtons); ++i) {
        EXPECT_EQ(buttons[tail + i].first, QString::fromLatin1(kFrameButtons[i].first)) << i;
        EXPECT_EQ(buttons[tail + i].second, QString::fromUtf8(kFrameButtons[i].second)) << i;
    }
    // 最近 opens every bar, 查看 is on every one.
    EXPECT_EQ(buttons.front().first, u"SpeedButton66"_s);
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == u"SpeedButton82"_s; }));

    const auto menuOf = [&](const char* name) { return findRequired<QMenu>(list.get(), name); };
    const std::vector<std::pair<QString, QString>> print{
        {u"N60"_s, noun + u"打印"_s}, {u"N61"_s, noun + u"设计"_s}, {u"N611"_s, noun + u"设计(恢复初始报表)"_s}};
    EXPECT_EQ(items(menuOf("PopupMenu1")), print);
    const auto exports = items(menuOf("PopupMenu2"));
    ASSERT_GE(exports.size(), 2u);
    EXPECT_EQ(exports[0], std::make_pair(u"N62"_s, noun + u"列表"_s));
    EXPECT_EQ(exports[1].first, u"N63"_s);
    EXPECT_TRUE(exports[1].second.startsWith(noun)) << exports[1].second.toStdString();
    const std::vector<std::pair<QString, QString>> columns{{u"N7"_s, u"上面网格"_s}, {u"N9"_s, u"下面网格"_s}};
    EXPECT_EQ(items(menuOf("PopupMenu3")), columns);

    // Each menu item and button right is a command of the list's one command set.
    const QList<ld::ui::Commands*> sets = ld::ui::Commands::of(list.get());
    ASSERT_EQ(sets.size(), 1);
    ld::ui::Commands* commands = sets.front();
    for (const char* name : {"SpeedButton66", "SpeedButton5", "SpeedButton82", "SpeedButton12", "N60", "N61", "N611",
                             "N62", "N63", "N7", "N9"})
        EXPECT_NE(commands->action(QString::fromLatin1(name)), nullptr) << name;

    // An empty list: a double click is 查看, which finds nothing to look at.
    auto* headers = findRequired<ld::grid::DataGrid>(list.get(), u"DBGridEh1"_s);
    ASSERT_EQ(headers->rowCount(), 0);
    QStringList entered;
    QObject::connect(commands, &ld::ui::Commands::entered, commands, [&](const QString& name) { entered << name; });
    Q_EMIT headers->doubleClicked(QModelIndex());
    EXPECT_EQ(entered, QStringList{u"SpeedButton82"_s});
    EXPECT_EQ(responder.texts(), QStringList{u"没有要查看的数据!"_s});

    // Without the right of 查看 the double click runs nothing; with it alone it runs.
    const Tsp_user admin = gSpUser;
    entered.clear();
    responder.clear();
    gSpUser = {u"00009"_s, u"操作员"_s, {}};
    Q_EMIT headers->doubleClicked(QModelIndex());
    EXPECT_TRUE(entered.isEmpty());
    EXPECT_TRUE(responder.texts().isEmpty());
    gSpUser.czyqx = QString::fromLatin1(c.lookRight) + u"_3/"_s;
    Q_EMIT headers->doubleClicked(QModelIndex());
    EXPECT_EQ(entered, QStringList{u"SpeedButton82"_s});
    EXPECT_EQ(responder.texts(), QStringList{u"没有要查看的数据!"_s});
    gSpUser = admin;
}

// Each list's menus and settings ask the rights of its own table: the
// document lists' 打印 k8 … 网格列 l4, the money lists' 设置 l2 and 网格列
// l3, the offset lists' 打印 k5 … 网格列 k9. An operator holding one right
// may run its commands and none of the others.
struct MenuRights {
    const char* list;
    const char* stem;
    std::vector<std::pair<const char*, std::vector<const char*>>> rights;  // right: its commands
};

class ListMenuRights : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<MenuRights> {};

TEST_P(ListMenuRights, EachCommandAsksItsListsRight) {
    const MenuRights& c = GetParam();
    ld::test::ScriptedResponder responder;
    const auto all = lists();
    const auto made = std::find_if(all.begin(), all.end(), [&](const ListCase& l) { return qstrcmp(l.name, c.list) == 0; });
    ASSERT_NE(made, all.end());
    std::unique_ptr<QWidget> list(made->make());
    ld::ui::Commands* commands = ld::ui::Commands::of(list.get()).front();
    const Tsp_user admin = gSpUser;
    gSpUser = {u"00009"_s, u"操作员"_s, {}};
    for (const auto& [right, names] : c.rights) {
        gSpUser.czyqx = QString::fromLatin1(c.stem) + QString::fromLatin1(right) + u"z_3/"_s;
        for (const auto& [other, otherNames] : c.rights)
            for (const char* name : otherNames)
                EXPECT_EQ(commands->allowed(QString::fromLatin1(name)), qstrcmp(other, right) == 0)
                    << name << " with " << right;
    }
    gSpUser = admin;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListMenuRights,
    ::testing::Values(
        MenuRights{"purchase_receipts",
                   "04a3f1",
                   {{"k8", {"N60"}}, {"k9", {"N61", "N611"}}, {"l1", {"N62", "N63"}}, {"l3", {"SpeedButton12"}},
                    {"l4", {"N7", "N9"}}}},
        MenuRights{"payments",
                   "07a2f1",
                   {{"k8", {"N60"}}, {"k9", {"N61", "N611"}}, {"l1", {"N62", "N63"}}, {"l2", {"SpeedButton12"}},
                    {"l3", {"N7", "N9"}}, {"k2", {"SpeedButton3"}}}},
        MenuRights{"receipts",
                   "07a1f1",
                   {{"k8", {"N60"}}, {"k9", {"N61", "N611"}}, {"l1", {"N62", "N63"}}, {"l2", {"SpeedButton12"}},
                    {"l3", {"N7", "N9"}}, {"k7", {"SpeedButton8"}}}},
        MenuRights{"prepayment_offsets",
                   "07a4f1",
                   {{"k1", {"SpeedButton3"}}, {"k2", {"SpeedButton33"}}, {"k3", {"SpeedButton4"}},
                    {"k4", {"SpeedButton66", "SpeedButton1", "SpeedButton10", "SpeedButton5", "SpeedButton82"}},
                    {"k5", {"N60"}}, {"k6", {"N61", "N611"}}, {"k7", {"N62", "N63"}}, {"k8", {"SpeedButton12"}},
                    {"k9", {"N7", "N9"}}}},
        MenuRights{"advance_receipt_offsets",
                   "07a3f1",
                   {{"k5", {"N60"}}, {"k7", {"N62", "N63"}}, {"k8", {"SpeedButton12"}}, {"k9", {"N7", "N9"}}}}),
    [](const auto& i) { return std::string(i.param.list); });

INSTANTIATE_TEST_SUITE_P(Lists, ListWindows, ::testing::ValuesIn(lists()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// 打印 and 导出 drop their own items at a click (no menu holding the menu), and
// the keys walk those items: Down presses from the top reach the wanted one,
// which Enter then runs.
struct DropCase {
    const char* name;
    const char* button;
    const char* menu;
    int downs;
    const char* chosen;
};

class ListDrops : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ListDrops, TheButtonDropsItsItemsAndTheKeysReachEach) {
    const DropCase& c = GetParam();
    std::unique_ptr<QWidget> list(new Tsp_fkdgl_frm());
    list->show();
    QString dropped, chosen;
    QTimer::singleShot(0, list.get(), [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        dropped = popup->objectName();
        for (int i = 0; i < c.downs; ++i) QTest::keyClick(popup, Qt::Key_Down);
        if (popup->activeAction()) chosen = popup->activeAction()->objectName();
        popup->close();
    });
    findRequired<QToolButton>(list.get(), c.button)->click();
    EXPECT_EQ(dropped, QString::fromLatin1(c.menu));
    EXPECT_EQ(chosen, QString::fromLatin1(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Payments, ListDrops,
    ::testing::Values(DropCase{"print", "SpeedButton9", "PopupMenu1", 1, "N60"},
                      DropCase{"design", "SpeedButton9", "PopupMenu1", 2, "N61"},
                      DropCase{"restore", "SpeedButton9", "PopupMenu1", 3, "N611"},
                      DropCase{"list_export", "SpeedButton78", "PopupMenu2", 1, "N62"},
                      DropCase{"lines_export", "SpeedButton78", "PopupMenu2", 2, "N63"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
