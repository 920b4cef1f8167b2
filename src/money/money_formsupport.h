#pragma once

// Helpers the money forms share: the fault text, guarded tool buttons, the
// help button, the amount columns and footers, and the operator and amount
// decimals of the session.

#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "family/formsupport.h"
#include "kit/grid/datagrid.h"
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

// A list's tool-bar button under a right: shown only to an operator holding
// it, its handler run only while the operator still does (a hidden button is
// no protection), a fault shown with kFault.
template <class Form>
QToolButton* rightsTool(QToolBar* bar, Form* form, const char* name, const char* text, void (Form::*handler)(),
                        const QString& right) {
    QToolButton* b = family::forms::toolButton(bar, name, QString::fromUtf8(text));
    QObject::connect(b, &QToolButton::clicked, form, [form, handler, right] {
        if (shell::operatorHasRight(right)) ui::guarded(form, kFault, [&] { (form->*handler)(); });
    });
    b->setVisible(shell::operatorHasRight(right));
    return b;
}

// A double click on a list's grid runs its 查看 only for an operator holding `right`.
template <class Form>
void lookOnDoubleClick(grid::DataGrid* g, Form* form, void (Form::*look)(), const QString& right) {
    QObject::connect(g, &QAbstractItemView::doubleClicked, form, [form, look, right] {
        if (shell::operatorHasRight(right)) ui::guarded(form, kFault, [&] { (form->*look)(); });
    });
}

// A list's tool-bar button dropping a menu (print, export, grid columns),
// shown when `shown`; its items are added with rightsItem.
QMenu* menuTool(QToolBar* bar, const char* name, const QString& text, bool shown);
// A menu item under a right: shown only to an operator holding it, run only
// while the operator still does, a fault shown with kFault.
void rightsItem(QMenu* menu, QWidget* form, const char* name, const QString& text, const QString& right,
                std::function<void()> handler);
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
