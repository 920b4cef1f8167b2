#include "money/money_formsupport.h"

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::money {

// 帮助 opens the side's chapter of the help at its list's topic.
void addHelp(QToolButton* help, QWidget* parent, const MoneyKind& k) {
    QObject::connect(help, &QToolButton::clicked, parent, [parent, &k] {
        shell::showHelp(parent, k.helpChapter.split(u'\\', Qt::SkipEmptyParts), k.listCaption);
    });
}

Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }
int decimals() { return ::gSpSz.jews; }

}  // namespace ld::money
