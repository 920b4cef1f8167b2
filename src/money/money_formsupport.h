#pragma once

// Helpers the money forms share: the fault text, guarded tool buttons, the
// help button, the amount columns and footers, and the operator and amount
// decimals of the session.

#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "family/formsupport.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "shell/session.h"
#include "money/money_kind.h"
#include "money/money_ops.h"

class QMenu;

namespace ld::money {

inline const QString kFault = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
// The amount columns of a write-off or offset line.
inline const QStringList kAmounts{QStringLiteral("ze"), QStringLiteral("yje"), QStringLiteral("wje"),
                                  QStringLiteral("bckje"), QStringLiteral("hsje")};

// 帮助 opens the side's chapter of the help at its list's topic.
void addHelp(QToolButton* help, QWidget* parent, const MoneyKind& k);

// A tool-bar button whose click runs the form's handler (none: no handler),
// a fault in it shown with kFault.
template <class Form>
QToolButton* guardedTool(QToolBar* bar, Form* form, const char* name, const QString& text, void (Form::*handler)()) {
    QToolButton* b = family::forms::toolButton(bar, name, text);
    if (handler)
        QObject::connect(b, &QToolButton::clicked, form,
                         [form, handler] { ui::guarded(form, kFault, [&] { (form->*handler)(); }); });
    return b;
}

// A list's guarded tool-bar command: `handler` is the list's public handler,
// which starts with commands->enter(name).
template <class Form>
QAction* rightsTool(ui::Commands* commands, QToolBar* bar, Form* form, const char* name, const char* text,
                    void (Form::*handler)(), const QString& right) {
    QAction* a = commands->add(QString::fromLatin1(name), QString::fromUtf8(text), shell::rightCheck(right), form, handler);
    commands->place(bar, a);
    return a;
}
// A list's tool-bar button dropping a menu (print, export, grid columns),
// shown while the menu has an item the operator may use.
QMenu* menuTool(ui::Commands* commands, QToolBar* bar, const char* name, const QString& text);
// A guarded menu item without a handler of its own: `body` runs only after the check.
void rightsItem(ui::Commands* commands, QMenu* menu, const char* name, const QString& text, const QString& right,
                std::function<void()> body);
// A guarded menu item run by the list's public handler, which checks itself.
template <class Form>
void rightsItem(ui::Commands* commands, QMenu* menu, Form* form, const char* name, const QString& text,
                const QString& right, void (Form::*handler)()) {
    commands->place(menu, commands->add(QString::fromLatin1(name), text, shell::rightCheck(right), form, handler));
}
// A double click on a list's grid is the command `name` (查看) with its check.
void triggerOnDoubleClick(grid::DataGrid* g, ui::Commands* commands, const QString& name);
// The grid-column dialog over one grid of a list, its layout stored under `key`.
void gridColumnsDialog(QWidget* parent, grid::DataGrid* g, const QString& key, const QString& caption);

// A column of the grid's current row as text; empty without one.
QString currentGridText(const grid::DataGrid* g, const QString& field);
// Moves the grid to the row of a document number; false when it is not listed.
bool locateGridRow(grid::DataGrid* g, const QString& djbh);

Operator currentOperator();
int decimals();
// The two footer rows: the record count, and the sums of `amounts` (comma separated).
void setupFooters(grid::DataGrid* g, const QString& amounts);

}  // namespace ld::money
