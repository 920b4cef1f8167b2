#include "money/money_formsupport.h"

#include <QMenu>

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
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

QMenu* menuTool(ui::Commands* commands, QToolBar* bar, const char* name, const QString& text) {
    auto* m = new QMenu(bar);
    commands->menuButton(bar, QString::fromLatin1(name), text, m);
    return m;
}

void rightsItem(ui::Commands* commands, QMenu* menu, const char* name, const QString& text, const QString& right,
                std::function<void()> body) {
    commands->place(menu, commands->add(QString::fromLatin1(name), text, shell::rightCheck(right), std::move(body)));
}

void triggerOnDoubleClick(grid::DataGrid* g, ui::Commands* commands, const QString& name) {
    QAction* a = commands->action(name);
    QObject::connect(g, &QAbstractItemView::doubleClicked, a, [a] { a->trigger(); });
}

void gridColumnsDialog(QWidget* parent, grid::DataGrid* g, const QString& key, const QString& caption) {
    Tsp_xslsz_frm dlg(parent);
    dlg.Grid = g;
    dlg.LayoutKey = key;
    dlg.LayoutCaption = caption;
    dlg.Conn = &shell::businessDb();
    dlg.exec();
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
