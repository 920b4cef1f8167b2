#include "goods/pickers/sp_kcbjselect.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QTreeWidget>

#include "kit/grid/datagrid.h"
#include "masterdata/pickerbase.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_kcbjselect_frm> sp_kcbjselect_frm;
QPointer<Tsp_kcbjselect_find_frm> sp_kcbjselect_find_frm;

Tsp_kcbjselect_frm::Tsp_kcbjselect_frm(QWidget* parent)
    : LinePicker(parent, u"kcbj"_s,
                 {{"SpeedButton1", "全部&A"}, {"SpeedButton55", "选中&S"}, {"SpeedButton2", "查询&F"}, {"SpeedButton6", "退出&Q"}},
                 u"     库存数量小于库存下限     "_s) {
    setObjectName(u"sp_kcbjselect_frm"_s);
    setWindowTitle(u"库存报警信息"_s);
    setDesignedColumns({{u"spbh"_s, u"商品编号"_s, 60},
                        {u"spmc"_s, u"商品名称"_s, 150},
                        {u"spgg"_s, u"商品规格"_s, 80},
                        {u"spflmc"_s, u"分类名称"_s, 80},
                        {u"spdwmc"_s, u"库存单位"_s, 60},
                        {u"spkcsx"_s, u"库存上限"_s, 70},
                        {u"spkcxx"_s, u"库存下限"_s, 70},
                        {u"sumkcsl"_s, u"库存数量"_s, 70},
                        {u"sptxm"_s, u"条码"_s, 96},
                        {u"spty"_s, u"停用"_s, 40},
                        {u"spms"_s, u"商品描述"_s, 150}});
    topRow()->addStretch();
    if (wireList([this] { SpeedButton1Click(); }, [this] { SpeedButton55Click(); }, [this] { SpeedButton2Click(); },
                 [this] { TreeView1DblClick(); }))
        list({}, true);
}

void Tsp_kcbjselect_frm::list(const goods::AlarmFilter& f, bool first100) {
    const bool first = grid()->fields().isEmpty();
    if (!runList(goods::stockAlarmGoods(shell::businessDb().dialect(), f, first100, m_custom), u"查询过程中出现错误!"_s)) {
        return;
    }
    if (first) {
        // The layout is shared with the stock alarm report's grid of goods below
        // their lower limit. One that cannot be read means the connection is
        // gone: the picker says so and closes.
        if (!grid::ApplyGridLayout(shell::businessDb(), u"sp_kcbj2_frm"_s, grid(), false)) {
            ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
            QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
            return;
        }
        grid::SetupGridFooters(grid(), u"合计"_s, u"sumkcsl"_s, gSpSz.slgs, false);
    }
}

void Tsp_kcbjselect_frm::SpeedButton1Click() { list({}, false); }

void Tsp_kcbjselect_frm::TreeView1DblClick() {
    goods::AlarmFilter f;
    f.flbh = goods::currentCategory(tree());
    list(f, false);
}

void Tsp_kcbjselect_frm::search(const goods::LineCriteria& k) {
    goods::AlarmFilter f;
    f.exactSpbh = k.exactSpbh;
    f.spmc = k.spmc;
    f.spgg = k.spgg;
    f.flbh = k.flbh;
    f.spdwmc = k.unit;
    f.txm = k.txm;
    f.spms = k.spms;
    f.custom = k.custom;
    list(f, false);
}

void Tsp_kcbjselect_frm::SpeedButton2Click() {
    if (!sp_kcbjselect_find_frm) sp_kcbjselect_find_frm = new Tsp_kcbjselect_find_frm(this);
    sp_kcbjselect_find_frm->Search = [this](const goods::LineCriteria& k) { search(k); };
    sp_kcbjselect_find_frm->exec();
}

void Tsp_kcbjselect_frm::SpeedButton55Click() {
    pickCurrent(gSpSpbs.qtxzms == 1 ? goods::kPickPriced : goods::kPickBrowse, false);
}

void Tsp_kcbjselect_frm::done(int r) {
    delete sp_kcbjselect_find_frm.data();
    LinePicker::done(r);
}

Tsp_kcbjselect_find_frm::Tsp_kcbjselect_find_frm(QWidget* parent) : LineFindDialog(parent, u"库存单位"_s, QString(), true) {
    setObjectName(u"sp_kcbjselect_find_frm"_s);
}
