#include "shell/menu_table.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

namespace {
std::vector<MenuEntry>& table() {
    // Actions in menu order. The right of each is the node of the rights tree
    // that carries its caption; the administration actions have no node and
    // stay with the administrator. A row naming only its action (with the
    // second menu and the separator it keeps) holds the place of a document
    // kind's list or of a report screen: the descriptor gives its caption,
    // menu, right and form when the kind or report is registered, and the
    // row stays out of the menus until then.
    static std::vector<MenuEntry> t = {
        {u"jcxx_spxx"_s, u"商品信息"_s, u"基础信息/商品"_s, u"03a3f1z"_s, u"Tsp_sp_frm"_s},
        {u"jcxx_txmxx"_s, u"条码信息"_s, u"基础信息/商品"_s, u"03a3f8z"_s, u"Tsp_txmxx_frm"_s},
        {u"cggl_cgsqgl"_s},
        {u"cggl_cgsqmx"_s},
        {u"cggl_cgsqhz"_s},
        {u"cggl_cgsqzxmx"_s},
        {u"cggl_cgddgl"_s},
        {u"cggl_cgddrbb"_s},
        {u"cggl_cgddybb"_s},
        {u"cggl_cgddmx"_s},
        {u"cggl_cgddhz"_s},
        {u"cggl_cgddzxmx"_s},
        {u"cggl_cgjhgl"_s},
        {u"cggl_cgjhrbb"_s},
        {u"cggl_cgjhybb"_s},
        {u"cggl_cgjhmx"_s},
        {u"cggl_cgjhhz"_s},
        {u"cggl_cgjhzxmx"_s},
        {u"cggl_cgthgl"_s},
        {u"cggl_cgthmx"_s},
        {u"cggl_cgthhz"_s},
        {u"cggl_cghhgl"_s},
        {u"cggl_cghhmx"_s},
        {u"cggl_cghhhz"_s},
        {u"cggl_cgjthhrbb"_s},
        {u"cggl_cgjthhybb"_s},
        {u"cggl_cgjthhmx"_s},
        {u"cggl_cgjthhhz"_s},
        {u"cggl_cgjhfxb"_s},
        {u"cggl_cgjgfxb"_s},
        {u"cggl_splsjgb"_s},
        {u"xsgl_xsbjgl"_s},
        {u"xsgl_xsbjmx"_s},
        {u"xsgl_xsbjhz"_s},
        {u"xsgl_xsddgl"_s},
        {u"xsgl_xsddrbb"_s},
        {u"xsgl_xsddybb"_s},
        {u"xsgl_xsddmx"_s},
        {u"xsgl_xsddhz"_s},
        {u"xsgl_xsddzxmx"_s},
        {u"xsgl_xschgl"_s},
        {u"xsgl_xschrbb"_s},
        {u"xsgl_xschybb"_s},
        {u"xsgl_xschmx"_s},
        {u"xsgl_xschhz"_s},
        {u"xsgl_xschzxmx"_s},
        {u"xsgl_xsthgl"_s},
        {u"xsgl_xsthmx"_s},
        {u"xsgl_xsthhz"_s},
        {u"xsgl_xshhgl"_s},
        {u"xsgl_xshhmx"_s},
        {u"xsgl_xshhhz"_s},
        {u"xsgl_xscthhrbb"_s},
        {u"xsgl_xscthhybb"_s},
        {u"xsgl_xscthhmx"_s},
        {u"xsgl_xscthhhz"_s},
        {u"xsgl_spxslphb"_s},
        {u"xsgl_spxsephb"_s},
        {u"xsgl_spxslrphb"_s},
        {u"xsgl_khxsephb"_s, {}, {}, {}, {}, false, {}, true},
        {u"xsgl_khxslrphb"_s},
        {u"xsgl_spxsmx"_s},
        {u"xsgl_spxshz"_s},
        {u"xsgl_khxsmx"_s},
        {u"xsgl_khxshz"_s},
        {u"xsgl_ywyyjmx"_s},
        {u"xsgl_ywyyjhz"_s},
        {u"xsgl_bmyjmx"_s},
        {u"xsgl_bmyjhz"_s},
        {u"kcgl_spkc"_s, u"商品库存信息"_s, u"库存管理"_s, u"06c2z"_s, u"Tsp_spkc_frm"_s},
        {u"kcgl_sprkgl"_s},
        {u"kcgl_sprkmxb"_s},
        {u"kcgl_sprkhzb"_s},
        {u"kcgl_spckgl"_s},
        {u"kcgl_spckmxb"_s},
        {u"kcgl_spckhzb"_s},
        {u"kcgl_spdbgl"_s},
        {u"kcgl_spdbmx"_s},
        {u"kcgl_spdbhz"_s},
        {u"kcgl_pdkqygb"_s, u"盘点开启与关闭"_s, u"库存管理/商品盘点"_s, u"06b1f1z"_s, u"Tsp_pdkqygb_frm"_s},
        {u"kcgl_sppdgl"_s},
        {u"kcgl_sppdmxb"_s},
        {u"kcgl_sppdhzb"_s},
        {u"kcgl_kcbj"_s, u"库存报警信息"_s, u"库存管理"_s, u"06c4z"_s, u"Tsp_kcbj_frm"_s},
        {u"kcgl_spkccbfxb"_s},
        {u"kcgl_kctzyy"_s, u"库存调整原因"_s, u"库存管理/库存调整"_s, u"06a9f4z"_s, u"Tsp_kctzyy_frm"_s},
        {u"kcgl_kctzgl"_s},
        {u"kcgl_kctzmxb"_s},
        {u"kcgl_kctzhzb"_s},
        {u"kcgl_lydgl"_s},
        {u"kcgl_lydmxb"_s},
        {u"kcgl_lydhzb"_s},
        {u"kcgl_lyghdgl"_s},
        {u"kcgl_lyghdmxb"_s},
        {u"kcgl_lyghdhzb"_s},
        {u"kcgl_lldgl"_s},
        {u"kcgl_lldmxb"_s},
        {u"kcgl_lldhzb"_s},
        {u"kcgl_llghdgl"_s},
        {u"kcgl_llghdmxb"_s},
        {u"kcgl_llghdhzb"_s},
        {u"kcgl_spgzb"_s, u"商品构造表"_s, u"库存管理/组装与拆卸"_s, u"06b8f4z"_s, u"Tsp_spgz_frm"_s},
        {u"kcgl_zzycxgl"_s},
        {u"kcgl_zzycxmxb"_s},
        {u"kcgl_zzycxhzb"_s},
        {u"kcgl_scrkgl"_s},
        {u"kcgl_scrkmxb"_s},
        {u"kcgl_scrkhzb"_s},
        {u"kcgl_jrdgl"_s},
        {u"kcgl_jrdmxb"_s},
        {u"kcgl_jrdhzb"_s},
        {u"kcgl_jrghdgl"_s},
        {u"kcgl_jrghdmxb"_s},
        {u"kcgl_jrghdhzb"_s},
        {u"kcgl_jcdgl"_s},
        {u"kcgl_jcdmxb"_s},
        {u"kcgl_jcdhzb"_s},
        {u"kcgl_jcghdgl"_s},
        {u"kcgl_jcghdmxb"_s},
        {u"kcgl_jcghdhzb"_s},
        {u"kcgl_zsdgl"_s},
        {u"kcgl_zsdmxb"_s},
        {u"kcgl_zsdhzb"_s},
        {u"kcgl_hzdgl"_s},
        {u"kcgl_hzdmxb"_s},
        {u"kcgl_hzdhzb"_s},
        {u"kcgl_wfjgrkgl"_s},
        {u"kcgl_wfjgrkmxb"_s},
        {u"kcgl_wfjgrkhzb"_s},
        {u"kcgl_wfjgckgl"_s},
        {u"kcgl_wfjgckmxb"_s},
        {u"kcgl_wfjgckhzb"_s},
        {u"kcgl_spkclsls"_s},
        {u"cwgl_fkdgl"_s},
        {u"cwgl_skdgl"_s},
        {u"cwgl_fkdmx"_s},
        {u"cwgl_skdmx"_s},
        {u"cwgl_fkdhz"_s},
        {u"cwgl_skdhz"_s},
        {u"cwgl_yfcyfgl"_s, u"预付冲应付管理"_s, u"财务管理/预付冲应付"_s, u"07a4f1z"_s, u"Tsp_yfcyfgl_frm"_s},
        {u"cwgl_yfcyfmx"_s, {}, {}, {}, {}, false, u"采购管理/采购付款"_s},
        {u"cwgl_yfcyfhz"_s, {}, {}, {}, {}, false, u"采购管理/采购付款"_s},
        {u"cwgl_yscysgl"_s, u"预收冲应收管理"_s, u"财务管理/预收冲应收"_s, u"07a3f1z"_s, u"Tsp_yscysgl_frm"_s},
        {u"cwgl_yscysmx"_s, {}, {}, {}, {}, false, u"销售管理/销售收款"_s},
        {u"cwgl_yscyshz"_s, {}, {}, {}, {}, false, u"销售管理/销售收款"_s},
        {u"cwgl_khdzmx"_s},
        {u"cwgl_xsdjskfxb"_s},
        {u"cwgl_xsdjysklb"_s, {}, {}, {}, {}, false, u"销售管理/销售收款"_s},
        {u"cwgl_xsdddjskfxb"_s},
        {u"cwgl_gysdzmx"_s},
        {u"cwgl_cgdjfkfxb"_s},
        {u"cwgl_cgdjyfklb"_s, {}, {}, {}, {}, false, u"采购管理/采购付款"_s},
        {u"cwgl_cgdddjfkfxb"_s},
        {u"xtsz_spcbjsfs"_s, u"商品成本计算方式"_s, u"系统设置"_s, u"09a4z"_s, u"Tsp_spcbjsfs_frm"_s},
        {u"fzsz_zxdl"_s, u"重新登录"_s, u"辅助设置"_s, {}, {}},
        {u"xtsz_xtcssz"_s, u"系统初始设置"_s, u"系统设置"_s, {}, u"Tsp_xtcssz_frm"_s, true},
        {u"xtsz_czygl"_s, u"操作员管理"_s, u"系统设置"_s, {}, u"Tsp_czygl_frm"_s, true},
        {u"xtsz_jsqx"_s, u"角色与权限"_s, u"系统设置"_s, {}, u"Tsp_jsqx_frm"_s, true},
        {u"xtsz_gsxx"_s, u"公司信息"_s, u"系统设置"_s, {}, u"Tsp_gsxx_frm"_s, true},
        {u"xtsz_sjqk"_s, u"数据清空"_s, u"系统设置"_s, {}, u"Tsp_sjqk_frm"_s, true},
        {u"xtsz_czrz"_s, u"操作日志"_s, u"系统设置"_s, {}, u"Tsp_czrz_frm"_s, true},
        {u"fzsz_xgmm"_s, u"修改密码"_s, u"辅助设置"_s, {}, u"Tsp_xgmm_frm"_s},
        {u"fzsz_jsq"_s, u"计算器"_s, u"辅助设置"_s, {}, {}},
        {u"fzsz_jsb"_s, u"记事本"_s, u"辅助设置"_s, {}, {}},
    };
    return t;
}
}  // namespace

namespace {
// A kind's place whose kind has not described it yet.
bool described(const MenuEntry& e) { return !e.caption.isEmpty(); }
}  // namespace

std::vector<MenuEntry> menuTable() {
    std::vector<MenuEntry> shown;
    for (const MenuEntry& e : table())
        if (described(e)) shown.push_back(e);
    return shown;
}

const MenuEntry* findMenuEntry(const QString& name) {
    for (const MenuEntry& e : table())
        if (e.name == name) return described(e) ? &e : nullptr;
    return nullptr;
}

void addMenuEntry(const MenuEntry& entry) {
    if (!findMenuEntry(entry.name)) describeMenuEntry(entry);
}

void describeMenuEntry(const MenuEntry& entry) {
    for (MenuEntry& e : table())
        if (e.name == entry.name) {
            e.caption = entry.caption;
            e.menuPath = entry.menuPath;
            e.right = entry.right;
            e.formClass = entry.formClass;
            e.adminOnly = entry.adminOnly;
            return;
        }
    table().push_back(entry);
}

QStringList menuGroups() {
    QStringList groups{u"基础信息"_s, u"采购管理"_s, u"销售管理"_s, u"库存管理"_s, u"财务管理"_s, u"系统设置"_s,
                       u"辅助设置"_s};
    for (const MenuEntry& e : table()) {
        const QString g = e.menuPath.section(u'/', 0, 0);
        if (!groups.contains(g)) groups << g;
    }
    return groups;
}

bool isSalesPerformanceAction(const QString& name) {
    return name == u"xsgl_ywyyjmx"_s || name == u"xsgl_ywyyjhz"_s || name == u"xsgl_bmyjmx"_s ||
           name == u"xsgl_bmyjhz"_s;
}

}  // namespace ld::shell
