#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ld::shell {

// One main-menu action: the menu and the navigation tree are both built from
// this one table. An action whose handler is not registered yet shows
// disabled; one the operator has no right to is hidden from both.
struct MenuEntry {
    QString name;      // "cggl_cgjhgl", also the QAction's objectName
    QString caption;   // menu caption and window caption of the form
    QString menuPath;  // "采购管理/采购进货"
    QString right;     // right code; empty: see adminOnly
    QString formClass; // the form the action opens, empty for none
    bool adminOnly = false;  // no right node: only the administrator may use it
    // A second menu the same action also stands in ("采购管理/采购付款"); empty: none.
    QString alsoPath = {};
    // A separator stands above the action in its menu.
    bool separatorBefore = false;
};

// The actions in menu order, each kind's list once its kind described it.
// Menus are built on the UI thread after start-up registered the kinds.
std::vector<MenuEntry> menuTable();
const MenuEntry* findMenuEntry(const QString& name);
// Adds an entry for an action that the table does not list (an area's own
// dictionary forms); ignored when the name is already present.
void addMenuEntry(const MenuEntry& entry);
// Gives the row of a document kind's list its caption, menu, right and form,
// in the place the table keeps for it (its separator and second menu stay);
// an action the table has no place for goes last.
void describeMenuEntry(const MenuEntry& entry);
// The top-level menus in the order they appear.
QStringList menuGroups();

// The four sales-performance actions hidden unless the switch is on.
bool isSalesPerformanceAction(const QString& name);

}  // namespace ld::shell
