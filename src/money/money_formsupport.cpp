#include "money/money_formsupport.h"

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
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

void setupFooters(grid::DataGrid* g, const QString& amounts) {
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(g, u"合计"_s, amounts, ::gSpSz.jegs, false);
}

QString currentGridText(const grid::DataGrid* g, const QString& field) {
    const dataset::DataSet* d = g->dataSet();
    if (!d || d->isEmpty() || d->current() < 0 || !d->hasField(field)) return {};
    return d->getText(field);
}

bool locateGridRow(grid::DataGrid* g, const QString& djbh) {
    dataset::DataSet* d = g->dataSet();
    const int row = d ? d->locate({QStringLiteral("djbh")}, {djbh}) : -1;
    if (row < 0) return false;
    g->selectRow(row);
    return true;
}

}  // namespace ld::money
