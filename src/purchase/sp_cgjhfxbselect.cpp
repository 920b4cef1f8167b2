#include "purchase/sp_cgjhfxbselect.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QTreeWidget>

#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_cgjhfxbselect_frm> sp_cgjhfxbselect_frm;
QPointer<Tsp_cgjhfxbselectfind_frm> sp_cgjhfxbselectfind_frm;

namespace {
const QString kQuantityToBuy = u"cysl"_s;

int pickMode() { return gGlBs.gysms == 1 ? goods::kPickPriced : goods::kPickBrowse; }
}  // namespace

Tsp_cgjhfxbselect_frm::Tsp_cgjhfxbselect_frm(QWidget* parent)
    : LinePicker(parent, u"cgjhfxb"_s,
                 {{"SpeedButton1", "全部&A"},
                  {"SpeedButton55", "选中&S"},
                  {"SpeedButton3", "选中全部&C"},
                  {"SpeedButton2", "查询&F"},
                  {"SpeedButton6", "退出&Q"}}) {
    setObjectName(u"sp_cgjhfxbselect_frm"_s);
    setWindowTitle(u"采购计划分析表"_s);
    setDesignedColumns({{u"spbh"_s, u"商品编号"_s, 60},
                        {u"spmc"_s, u"商品名称"_s, 150},
                        {u"spgg"_s, u"商品规格"_s, 80},
                        {u"spflmc"_s, u"分类名称"_s, 80},
                        {u"spdwmc"_s, u"库存单位"_s, 60},
                        {u"sptxm"_s, u"条码"_s, 96},
                        {u"spty"_s, u"停用"_s, 40},
                        {u"sphlkcl"_s, u"合理库存量"_s, 70},
                        {u"sumkcsl"_s, u"库存数量"_s, 70},
                        {u"cysl"_s, u"应采购数量"_s, 70},
                        {u"mrgysbh"_s, u"默认供应商编号"_s, 85},
                        {u"mrgysmc"_s, u"默认供应商名称"_s, 120}});
    topRow()->addStretch();
    connect(button("SpeedButton3"), &QToolButton::clicked, this, &Tsp_cgjhfxbselect_frm::SpeedButton3Click);
    if (wireList([this] { SpeedButton1Click(); }, [this] { SpeedButton55Click(); }, [this] { SpeedButton2Click(); },
                 [this] { TreeView1DblClick(); }) &&
        !reloadForSupplier())
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

bool Tsp_cgjhfxbselect_frm::list(const goods::PlanFilter& f, bool first100) {
    return runList(goods::purchasePlanGoods(shell::businessDb().dialect(), f, first100, m_custom),
                   u"查询过程中出现错误!"_s);
}

bool Tsp_cgjhfxbselect_frm::reloadForSupplier() {
    m_supplier = gGlBs.gysbh;
    goods::PlanFilter f;
    f.mrgysbh = m_supplier;
    return list(f, m_supplier.isEmpty());
}

void Tsp_cgjhfxbselect_frm::SpeedButton1Click() {
    goods::PlanFilter f;
    f.mrgysbh = gGlBs.gysbh;
    list(f, false);
}

void Tsp_cgjhfxbselect_frm::TreeView1DblClick() {
    goods::PlanFilter f;
    f.flbh = goods::currentCategory(tree());
    f.mrgysbh = gGlBs.gysbh;
    list(f, false);
}

// The search's own default-supplier box decides; the caller's supplier is not added.
void Tsp_cgjhfxbselect_frm::search(const goods::LineCriteria& k) {
    goods::PlanFilter f;
    f.exactSpbh = k.exactSpbh;
    f.spmc = k.spmc;
    f.spgg = k.spgg;
    f.flbh = k.flbh;
    f.spdwmc = k.unit;
    f.txm = k.txm;
    f.spms = k.spms;
    f.custom = k.custom;
    f.mrgysbh = k.mrgysbh;
    f.mrgysmc = k.mrgysmc;
    list(f, false);
}

void Tsp_cgjhfxbselect_frm::SpeedButton2Click() {
    if (!sp_cgjhfxbselectfind_frm) sp_cgjhfxbselectfind_frm = new Tsp_cgjhfxbselectfind_frm(this);
    sp_cgjhfxbselectfind_frm->Search = [this](const goods::LineCriteria& k) { search(k); };
    sp_cgjhfxbselectfind_frm->exec();
}

void Tsp_cgjhfxbselect_frm::SpeedButton55Click() { pickCurrent(pickMode(), false, kQuantityToBuy); }

void Tsp_cgjhfxbselect_frm::SpeedButton3Click() { pickAll(pickMode(), kQuantityToBuy); }

void Tsp_cgjhfxbselect_frm::done(int r) {
    delete sp_cgjhfxbselectfind_frm.data();
    LinePicker::done(r);
}

Tsp_cgjhfxbselectfind_frm::Tsp_cgjhfxbselectfind_frm(QWidget* parent)
    : LineFindDialog(parent, u"库存单位"_s, QString(), true, true) {
    setObjectName(u"sp_cgjhfxbselectfind_frm"_s);
}
