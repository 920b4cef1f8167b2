#pragma once

// Helpers the money forms share: the fault text, and the operator and
// amount decimals of the session.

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

Operator currentOperator();
int decimals();

}  // namespace ld::money
