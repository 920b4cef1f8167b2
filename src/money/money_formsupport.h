#pragma once

// Helpers the money forms share: the fault text, guarded tool buttons, the
// help button, the amount columns, and the operator and amount decimals of
// the session.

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

Operator currentOperator();
int decimals();

}  // namespace ld::money
