#include "goods/pickers/pickerforms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/pickers/sp_sp01.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

std::vector<dataset::CustomColumn> loginCustomColumns() {
    std::vector<dataset::CustomColumn> out;
    for (const shell::CustomColumn& c : shell::customColumns()) {
        if (!isCustomColumnCode(c.zdbh)) continue;
        out.push_back({.zdbh = c.zdbh,
                       .zdmc = c.zdmc,
                       .zdnx = c.zdnx,
                       .zdcd = c.zdcd.toInt(),
                       .xskd = c.xskd.isEmpty() ? 80 : c.xskd.toInt(),
                       .zdjzbxs = c.zdjzbxs});
    }
    return out;
}

dataset::NumberFormats formatsFromGlobals() { return {gSpSz.slgs, gSpSz.djgs, gSpSz.jegs, gSpSz.tygs}; }

LineRules rulesFromGlobals() {
    LineRules r;
    r.priceSource = gSpSpbs.dj;
    r.quantity = gSpSpbs.sl;
    r.discountRule = gSpSpbs.zk;
    r.discountFactor = gSpSpbs.zkcs;
    r.partnerDiscount = gPickEdit ? gPickEdit->text() : QString();
    r.scanBarcode = gScanBarcode;
    r.warehouseName = gLszfc.ckmc;
    r.stocktakeWarehouse = gPickCkbh;
    r.formats = formatsFromGlobals();
    return r;
}

void buildCategoryTree(QTreeWidget* tree, db::Connection& c) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {u"商品分类信息"_s});
    root->setData(0, Qt::UserRole, u"0000"_s);
    QHash<QString, QTreeWidgetItem*> byCode;
    auto q = c.exec(u"SELECT flbh, flmc FROM sp_flb ORDER BY flbh"_s);
    while (q.next()) {
        const QString code = q.text(u"flbh"_s);
        auto* item = new QTreeWidgetItem(byCode.value(code.left(code.size() - 4), root), {q.text(u"flmc"_s)});
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    tree->setCurrentItem(root);
    tree->expandAll();
}

QString currentCategory(const QTreeWidget* tree) {
    const QTreeWidgetItem* item = tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : u"0000"_s;
}

QToolButton* addToolButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& caption) {
    auto* b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    row->addWidget(b);
    return b;
}

}  // namespace ld::goods
