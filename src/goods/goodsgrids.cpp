#include "goods/goodsgrids.h"

#include <QFont>
#include <algorithm>

#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "goods/goods_ops.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

std::vector<dataset::CustomColumn> goodsCustomColumns() {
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

void setUpGoodsGrid(grid::DataGrid* g, const std::vector<dataset::CustomColumn>& custom, bool inDocumentsOnly) {
    for (const QString& f : g->fields()) {
        const QString caption = goodsCaption(f);
        if (!caption.isEmpty()) g->setColumnTitle(f, caption);
        // The designed width, widened where the title or a date with its time would not show whole.
        if (const int width = goodsColumnWidth(f); width > 0)
            g->setFieldWidth(f, std::max(width, grid::LeastColumnWidth(g, caption, f == u"cj_rq"_s || f == u"xg_rq"_s)));
    }
    for (const char* hidden : {"id", "spflbh", "cj_rbh", "xg_rbh"}) {
        if (g->columnOf(QString::fromLatin1(hidden)) >= 0) g->setFieldShown(QString::fromLatin1(hidden), false);
    }
    QStringList floats;
    for (const dataset::CustomColumn& c : custom) {
        if (g->columnOf(c.zdbh) < 0) continue;
        g->setColumnTitle(c.zdbh, c.zdmc);
        g->setFieldWidth(c.zdbh, c.xskd);
        if (inDocumentsOnly && c.pickerOnly()) g->setFieldShown(c.zdbh, false);
        if (c.isFloat()) floats << c.zdbh;
    }
    if (dataset::DataSet* d = g->dataSet()) {
        const dataset::NumberFormats f{gSpSz.slgs, gSpSz.djgs, gSpSz.jegs, gSpSz.tygs};
        dataset::SetNumberFormat(*d, u"sl"_s, u"spkcxx,spkcsx,sphlkcl"_s, f);
        dataset::SetNumberFormat(*d, u"dj"_s, u"spcbj,spjj,spbj,spzdbj,sppfj,spsj"_s, f);
        dataset::SetNumberFormat(*d, u"common"_s, u"spzk"_s, f);
        if (!floats.isEmpty()) dataset::SetNumberFormat(*d, u"common"_s, floats.join(u','), f);
    }
    g->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
}

void addGoodsFooters(grid::DataGrid* g, const std::vector<dataset::CustomColumn>& custom) {
    grid::SetupGridSorting(g, {}, u"ado"_s, true);
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    QStringList floats;
    for (const dataset::CustomColumn& c : custom) {
        if (c.isFloat() && g->columnOf(c.zdbh) >= 0) floats << c.zdbh;
    }
    if (!floats.isEmpty()) grid::SetupGridFooters(g, u"合计"_s, floats.join(u','), gSpSz.tygs, false);
}

const std::vector<SideTab>& goodsSideTabs() {
    static const std::vector<SideTab> tabs = {
        {.page = u"TabSheet5"_s,
         .caption = u"库存信息"_s,
         .grid = u"DBGridEh9"_s,
         .layoutKey = u"sp_sp_frmkcxx"_s,
         .sql = u"SELECT a.ckmc, b.kcsl AS sumkcsl FROM sp_ckb a INNER JOIN sp_spkcb b ON a.ckbh = b.ckbh "
                "WHERE b.spbh = ? ORDER BY b.kcsl DESC"_s,
         .columns = {{u"ckmc"_s, u"仓库名称"_s, 150}, {u"sumkcsl"_s, u"库存数量"_s, 100}},
         .boldSum = u"sumkcsl"_s},
        {.page = u"TabSheet2"_s,
         .caption = u"客户--商品关联"_s,
         .grid = u"DBGridEh5"_s,
         .layoutKey = u"sp_sp_frmkhspgl"_s,
         .sql = u"SELECT a.*, b.wldwmc AS khmc FROM sp_sp_khb a LEFT JOIN sp_wldwb b ON a.khbh = b.wldwbh "
                "WHERE a.spbh = ? ORDER BY a.khbh"_s,
         .columns = {{u"khbh"_s, u"客户编号"_s, 60},
                     {u"khmc"_s, u"客户名称"_s, 120},
                     {u"spdj"_s, u"单价"_s, 50},
                     {u"jydw"_s, u"交易单位"_s, 60},
                     {u"khlh"_s, u"客户料号"_s, 100},
                     {u"bz"_s, u"备注"_s, 120}}},
        {.page = u"TabSheet4"_s,
         .caption = u"供应商--商品关联"_s,
         .grid = u"DBGridEh3"_s,
         .layoutKey = u"sp_sp_frmgysspgl"_s,
         .sql = u"SELECT a.*, b.wldwmc AS gysmc FROM sp_sp_gysb a LEFT JOIN sp_wldwb b ON a.gysbh = b.wldwbh "
                "WHERE a.spbh = ? ORDER BY a.gysbh"_s,
         .columns = {{u"gysbh"_s, u"供应商编号"_s, 60},
                     {u"gysmc"_s, u"供应商名称"_s, 120},
                     {u"spdj"_s, u"单价"_s, 50},
                     {u"jydw"_s, u"交易单位"_s, 60},
                     {u"gyslh"_s, u"供应商料号"_s, 100},
                     {u"bz"_s, u"备注"_s, 120}}},
        {.page = u"TabSheet1"_s,
         .caption = u"多条码"_s,
         .grid = u"DBGridEh20"_s,
         .layoutKey = u"sp_sp_frmdtxm"_s,
         .sql = u"SELECT * FROM sp_sp_txmb WHERE spbh = ? ORDER BY sptxm"_s,
         .columns = {{u"sptxm"_s, u"条码"_s, 200}}},
        {.page = u"TabSheet23"_s,
         .caption = u"多单位"_s,
         .grid = u"DBGridEh23"_s,
         .layoutKey = u"sp_sp_frmddw"_s,
         .sql = u"SELECT * FROM sp_sp_dwb WHERE spbh = ? ORDER BY dwmc"_s,
         .columns = {{u"snone"_s, u"数量1"_s, 60}, {u"dwmc"_s, u"单位"_s, 100}, {u"sntwo"_s, u"数量2"_s, 60}}},
    };
    return tabs;
}

grid::DataGrid* makeSideGrid(QWidget* parent, const SideTab& tab) {
    auto* g = new grid::DataGrid(parent);
    g->setObjectName(tab.grid);
    g->setReadOnly(true);
    return g;
}

bool loadSideGrid(grid::DataGrid* g, const SideTab& tab, const QString& code) {
    const bool first = g->fields().isEmpty();
    g->setQuery(shell::businessDb(), tab.sql, {code});
    if (dataset::DataSet* data = g->dataSet()) {
        const dataset::NumberFormats formats{gSpSz.slgs, gSpSz.djgs, gSpSz.jegs, gSpSz.tygs};
        for (const char* f : {"sumkcsl", "snone", "sntwo"})
            if (data->fieldIndex(QString::fromLatin1(f)) >= 0)
                dataset::SetNumberFormat(*data, u"sl"_s, QString::fromLatin1(f), formats);
        if (data->fieldIndex(u"spdj"_s) >= 0) dataset::SetNumberFormat(*data, u"dj"_s, u"spdj"_s, formats);
    }
    if (!first) return true;
    // The grid knows its fields after its first query.
    masterdata::showColumns(g, tab.columns);
    const bool layoutRead = grid::ApplyGridLayout(shell::businessDb(), tab.layoutKey, g, false);
    grid::SetupGridSorting(g, {}, u"ado"_s, true);
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    if (!tab.boldSum.isEmpty())
        g->setFooter(tab.boldSum, 1, {.kind = grid::FooterKind::Sum, .format = gSpSz.slgs, .bold = true});
    return layoutRead;
}

}  // namespace ld::goods
