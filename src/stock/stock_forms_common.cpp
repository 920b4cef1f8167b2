#include "family/reports/goodscriteria.h"
#include "stock/stock_forms_common.h"

#include <QTreeWidget>

#include "family/reports/report_query.h"
#include "kit/db/connection.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

dataset::NumberFormats numberFormats() {
    return {.slgs = gSpSz.slgs, .djgs = gSpSz.djgs, .jegs = gSpSz.jegs, .tygs = gSpSz.tygs};
}

QStringList customCodes() {
    QStringList out;
    for (const auto& c : family::documentCustomColumns()) out << c.zdbh;
    return out;
}

void fillCategoryTree(db::Connection& c, QTreeWidget* tree) {
    QList<QPair<QString, QString>> rows;
    db::Query q = c.exec(u"SELECT flbh, flmc FROM sp_flb ORDER BY flbh"_s);
    while (q.next()) rows.append({q.text(u"flbh"_s), q.text(u"flmc"_s)});
    shell::BuildCodeTree(u"商品分类信息"_s, tree, rows);
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->expandAll();
}

QString categoryOf(const QTreeWidget* tree) {
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void fillWarehouseTree(db::Connection& c, QTreeWidget* tree) {
    QStringList names;
    db::Query q = c.exec(u"SELECT ckmc FROM sp_ckb ORDER BY ckmc"_s);
    while (q.next()) names << q.text(u"ckmc"_s);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{u"仓库信息"_s});
    for (const QString& name : names) new QTreeWidgetItem(root, QStringList{name});
    tree->setCurrentItem(root);
    tree->expandAll();
}

QString warehouseOf(const QTreeWidget* tree) {
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    return item && item->parent() ? item->text(0) : QString();
}

void setStockTitles(grid::DataGrid* g) {
    static const char* const kTitles[][2] = {
        {"spbh", "商品编号"},   {"ckmc", "仓库名称"},   {"spmc", "商品名称"},       {"spgg", "商品规格"},
        {"spflbh", "商品分类编号"}, {"spflmc", "分类名称"}, {"spdwmc", "库存单位"},    {"sumkcsl", "库存数量"},
        {"spkcxx", "库存下限"}, {"spkcsx", "库存上限"}, {"sptxm", "条码"},          {"spty", "停用"},
        {"spms", "商品描述"},   {"spcbj", "成本价"},     {"spjj", "进价"},            {"spbj", "报价"},
        {"spzdbj", "最低报价"}, {"sppfj", "批发价"},     {"spsj", "零售价"},          {"spbdz", "不打折"},
        {"spzk", "折扣"},       {"avgwqszjdj", "最近单价"}, {"zk", "最近折扣"},     {"zjkdrq", "最近进货日期"}};
    for (const auto& t : kTitles) g->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    for (const auto& c : family::documentCustomColumns()) g->setColumnTitle(c.zdbh, c.zdmc);
}

void designStockColumns(grid::DataGrid* g, const std::vector<StockColumn>& columns) {
    QStringList designed;
    int position = 0;
    for (const auto& [name, width] : columns) {
        const QString field = QString::fromLatin1(name);
        if (g->columnOf(field) < 0) continue;
        designed << field;
        g->setFieldWidth(field, width);
        g->setFieldShown(field, true);
        g->moveField(field, position++);
    }
    for (const QString& f : g->fields())
        if (!designed.contains(f, Qt::CaseInsensitive) && !f.startsWith(u"zd"_s, Qt::CaseInsensitive))
            g->setFieldShown(f, false);
}

std::vector<StockColumn> stockListColumns(int warehouseAt) {
    std::vector<StockColumn> out{{"spbh", 60},   {"spmc", 150},  {"spgg", 80},   {"spflmc", 80},
                                 {"spdwmc", 60}, {"sumkcsl", 55}, {"spkcxx", 55}, {"spkcsx", 55},
                                 {"sptxm", 96},  {"spty", 40},   {"spms", 150}};
    if (warehouseAt >= 0) out.insert(out.begin() + warehouseAt, {"ckmc", 80});
    return out;
}

void applyStockFormats(grid::DataGrid* g) {
    dataset::DataSet* d = g->dataSet();
    if (!d) return;
    const dataset::NumberFormats f = numberFormats();
    for (const QString& field : {u"spkcxx"_s, u"spkcsx"_s, u"sumkcsl"_s})
        if (d->hasField(field)) d->setDisplayFormat(field, f.slgs);
    for (const QString& field : {u"spcbj"_s, u"spjj"_s, u"spbj"_s, u"spzdbj"_s, u"sppfj"_s, u"spsj"_s, u"avgwqszjdj"_s})
        if (d->hasField(field)) d->setDisplayFormat(field, f.djgs);
    for (const QString& field : {u"spzk"_s, u"zk"_s})
        if (d->hasField(field)) d->setDisplayFormat(field, f.tygs);
}

dataset::DeclaredFields stockDeclaredFields() {
    dataset::DeclaredFields out;
    for (const QString& field : {u"spkcxx"_s, u"spkcsx"_s, u"sumkcsl"_s, u"spcbj"_s, u"spjj"_s, u"spbj"_s, u"spzdbj"_s,
                                 u"sppfj"_s, u"spsj"_s, u"avgwqszjdj"_s, u"spzk"_s, u"zk"_s})
        out.insert(field, {.type = dataset::FieldType::Float});
    out.insert(u"zjkdrq"_s, {.type = dataset::FieldType::Date, .dateOnly = true});
    return out;
}

}  // namespace ld::stock
