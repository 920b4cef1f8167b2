#include "shell/menu_table.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

namespace {
std::vector<MenuEntry>& table() {
    // Actions in menu order. The right of each is the node of the rights tree
    // that carries its caption; the administration actions have no node and
    // stay with the administrator. A row naming only its action holds the
    // place of a document kind's list: the kind's descriptor gives its
    // caption, menu, right and form when the kind is registered, and the row
    // stays out of the menus until then.
    static std::vector<MenuEntry> t = {
        {u"jcxx_spxx"_s, u"商品信息"_s, u"基础信息/商品"_s, u"03a3f1z"_s, u"Tsp_sp_frm"_s},
        {u"jcxx_txmxx"_s, u"条码信息"_s, u"基础信息/商品"_s, u"03a3f8z"_s, u"Tsp_txmxx_frm"_s},
        {u"cggl_cgsqgl"_s},
        {u"cggl_cgsqmx"_s, u"采购申请明细表"_s, u"采购管理/采购申请"_s, u"04a1f2z"_s, u"Tsp_cgsqmx_frm"_s},
        {u"cggl_cgsqhz"_s, u"采购申请汇总表"_s, u"采购管理/采购申请"_s, u"04a1f3z"_s, u"Tsp_cgsqhz_frm"_s},
        {u"cggl_cgsqzxmx"_s, u"采购申请执行明细表"_s, u"采购管理/采购申请"_s, u"04a1f4z"_s, u"Tsp_cgsqzxmx_frm"_s},
        {u"cggl_cgddgl"_s},
        {u"cggl_cgddrbb"_s, u"采购订单日报表"_s, u"采购管理/采购订单"_s, u"04a2f2z"_s, u"Tsp_cgddrbb_frm"_s},
        {u"cggl_cgddybb"_s, u"采购订单月报表"_s, u"采购管理/采购订单"_s, u"04a2f3z"_s, u"Tsp_cgddybb_frm"_s},
        {u"cggl_cgddmx"_s, u"采购订单明细表"_s, u"采购管理/采购订单"_s, u"04a2f4z"_s, u"Tsp_cgddmx_frm"_s},
        {u"cggl_cgddhz"_s, u"采购订单汇总表"_s, u"采购管理/采购订单"_s, u"04a2f5z"_s, u"Tsp_cgddhz_frm"_s},
        {u"cggl_cgddzxmx"_s, u"采购订单执行明细表"_s, u"采购管理/采购订单"_s, u"04a2f6z"_s, u"Tsp_cgddzxmx_frm"_s},
        {u"cggl_cgjhgl"_s},
        {u"cggl_cgjhrbb"_s, u"采购进货日报表"_s, u"采购管理/采购进货"_s, u"04a3f2z"_s, u"Tsp_cgjhrbb_frm"_s},
        {u"cggl_cgjhybb"_s, u"采购进货月报表"_s, u"采购管理/采购进货"_s, u"04a3f3z"_s, u"Tsp_cgjhybb_frm"_s},
        {u"cggl_cgjhmx"_s, u"采购进货明细表"_s, u"采购管理/采购进货"_s, u"04a3f4z"_s, u"Tsp_cgjhmx_frm"_s},
        {u"cggl_cgjhhz"_s, u"采购进货汇总表"_s, u"采购管理/采购进货"_s, u"04a3f5z"_s, u"Tsp_cgjhhz_frm"_s},
        {u"cggl_cgjhzxmx"_s, u"采购进货执行明细表"_s, u"采购管理/采购进货"_s, u"04a3f6z"_s, u"Tsp_cgjhzxmx_frm"_s},
        {u"cggl_cgthgl"_s},
        {u"cggl_cgthmx"_s, u"采购退货明细表"_s, u"采购管理/采购退货"_s, u"04a4f2z"_s, u"Tsp_cgthmx_frm"_s},
        {u"cggl_cgthhz"_s, u"采购退货汇总表"_s, u"采购管理/采购退货"_s, u"04a4f3z"_s, u"Tsp_cgthhz_frm"_s},
        {u"cggl_cghhgl"_s},
        {u"cggl_cghhmx"_s, u"采购换货明细表"_s, u"采购管理/采购换货"_s, u"04a5f2z"_s, u"Tsp_cghhmx_frm"_s},
        {u"cggl_cghhhz"_s, u"采购换货汇总表"_s, u"采购管理/采购换货"_s, u"04a5f3z"_s, u"Tsp_cghhhz_frm"_s},
        {u"cggl_cgjthhrbb"_s, u"采购进退换货日报表"_s, u"采购管理/采购进退换货统计"_s, u"04a6f1z"_s, u"Tsp_cgjthhrbb_frm"_s},
        {u"cggl_cgjthhybb"_s, u"采购进退换货月报表"_s, u"采购管理/采购进退换货统计"_s, u"04a6f2z"_s, u"Tsp_cgjthhybb_frm"_s},
        {u"cggl_cgjthhmx"_s, u"采购进退换货明细表"_s, u"采购管理/采购进退换货统计"_s, u"04a6f3z"_s, u"Tsp_cgjthhmx_frm"_s},
        {u"cggl_cgjthhhz"_s, u"采购进退换货汇总表"_s, u"采购管理/采购进退换货统计"_s, u"04a6f4z"_s, u"Tsp_cgjthhhz_frm"_s},
        {u"cggl_cgjhfxb"_s, u"采购计划分析表"_s, u"采购管理"_s, u"04a7z"_s, u"Tsp_cgjhfxb_frm"_s},
        {u"cggl_cgjgfxb"_s, u"采购价格分析表"_s, u"采购管理"_s, u"04a8z"_s, u"Tsp_cgjgfxb_frm"_s},
        {u"cggl_splsjgb"_s, u"商品历史价格表"_s, u"采购管理"_s, u"04a9z"_s, u"Tsp_splsjgb_frm"_s},
        {u"xsgl_xsbjgl"_s},
        {u"xsgl_xsbjmx"_s, u"销售报价明细表"_s, u"销售管理/销售报价"_s, u"05a1f2z"_s, u"Tsp_xsbjmx_frm"_s},
        {u"xsgl_xsbjhz"_s, u"销售报价汇总表"_s, u"销售管理/销售报价"_s, u"05a1f3z"_s, u"Tsp_xsbjhz_frm"_s},
        {u"xsgl_xsddgl"_s},
        {u"xsgl_xsddrbb"_s, u"销售订单日报表"_s, u"销售管理/销售订单"_s, u"05a2f2z"_s, u"Tsp_xsddrbb_frm"_s},
        {u"xsgl_xsddybb"_s, u"销售订单月报表"_s, u"销售管理/销售订单"_s, u"05a2f3z"_s, u"Tsp_xsddybb_frm"_s},
        {u"xsgl_xsddmx"_s, u"销售订单明细表"_s, u"销售管理/销售订单"_s, u"05a2f4z"_s, u"Tsp_xsddmx_frm"_s},
        {u"xsgl_xsddhz"_s, u"销售订单汇总表"_s, u"销售管理/销售订单"_s, u"05a2f5z"_s, u"Tsp_xsddhz_frm"_s},
        {u"xsgl_xsddzxmx"_s, u"销售订单执行明细表"_s, u"销售管理/销售订单"_s, u"05a2f6z"_s, u"Tsp_xsddzxmx_frm"_s},
        {u"xsgl_xschgl"_s},
        {u"xsgl_xschrbb"_s, u"销售出货日报表"_s, u"销售管理/销售出货"_s, u"05a3f2z"_s, u"Tsp_xschrbb_frm"_s},
        {u"xsgl_xschybb"_s, u"销售出货月报表"_s, u"销售管理/销售出货"_s, u"05a3f3z"_s, u"Tsp_xschybb_frm"_s},
        {u"xsgl_xschmx"_s, u"销售出货明细表"_s, u"销售管理/销售出货"_s, u"05a3f4z"_s, u"Tsp_xschmx_frm"_s},
        {u"xsgl_xschhz"_s, u"销售出货汇总表"_s, u"销售管理/销售出货"_s, u"05a3f5z"_s, u"Tsp_xschhz_frm"_s},
        {u"xsgl_xschzxmx"_s, u"销售出货执行明细表"_s, u"销售管理/销售出货"_s, u"05a3f6z"_s, u"Tsp_xschzxmx_frm"_s},
        {u"xsgl_xsthgl"_s},
        {u"xsgl_xsthmx"_s, u"销售退货明细表"_s, u"销售管理/销售退货"_s, u"05a4f2z"_s, u"Tsp_xsthmx_frm"_s},
        {u"xsgl_xsthhz"_s, u"销售退货汇总表"_s, u"销售管理/销售退货"_s, u"05a4f3z"_s, u"Tsp_xsthhz_frm"_s},
        {u"xsgl_xshhgl"_s},
        {u"xsgl_xshhmx"_s, u"销售换货明细表"_s, u"销售管理/销售换货"_s, u"05a5f2z"_s, u"Tsp_xshhmx_frm"_s},
        {u"xsgl_xshhhz"_s, u"销售换货汇总表"_s, u"销售管理/销售换货"_s, u"05a5f3z"_s, u"Tsp_xshhhz_frm"_s},
        {u"xsgl_xscthhrbb"_s, u"销售出退换货日报表"_s, u"销售管理/销售出退换货统计"_s, u"05a6f1z"_s, u"Tsp_xscthhrbb_frm"_s},
        {u"xsgl_xscthhybb"_s, u"销售出退换货月报表"_s, u"销售管理/销售出退换货统计"_s, u"05a6f2z"_s, u"Tsp_xscthhybb_frm"_s},
        {u"xsgl_xscthhmx"_s, u"销售出退换货明细表"_s, u"销售管理/销售出退换货统计"_s, u"05a6f3z"_s, u"Tsp_xscthhmx_frm"_s},
        {u"xsgl_xscthhhz"_s, u"销售出退换货汇总表"_s, u"销售管理/销售出退换货统计"_s, u"05a6f4z"_s, u"Tsp_xscthhhz_frm"_s},
        {u"xsgl_spxslphb"_s, u"商品销售量排行榜"_s, u"销售管理/销售排行榜"_s, u"05a7f1z"_s, u"Tsp_spxslphb_frm"_s},
        {u"xsgl_spxsephb"_s, u"商品销售额排行榜"_s, u"销售管理/销售排行榜"_s, u"05a7f2z"_s, u"Tsp_spxsephb_frm"_s},
        {u"xsgl_spxslrphb"_s, u"商品销售利润排行榜"_s, u"销售管理/销售排行榜"_s, u"05a7f3z"_s, u"Tsp_spxslrphb_frm"_s},
        {u"xsgl_khxsephb"_s, u"客户销售额排行榜"_s, u"销售管理/销售排行榜"_s, u"05a7f4z"_s, u"Tsp_khxsephb_frm"_s, false, {}, true},
        {u"xsgl_khxslrphb"_s, u"客户销售利润排行榜"_s, u"销售管理/销售排行榜"_s, u"05a7f5z"_s, u"Tsp_khxslrphb_frm"_s},
        {u"xsgl_spxsmx"_s, u"商品销售明细表"_s, u"销售管理/销售明细与汇总"_s, u"05a8f1z"_s, u"Tsp_spxsmx_frm"_s},
        {u"xsgl_spxshz"_s, u"商品销售汇总表"_s, u"销售管理/销售明细与汇总"_s, u"05a8f2z"_s, u"Tsp_spxshz_frm"_s},
        {u"xsgl_khxsmx"_s, u"客户销售明细表"_s, u"销售管理/销售明细与汇总"_s, u"05a8f3z"_s, u"Tsp_khxsmx_frm"_s},
        {u"xsgl_khxshz"_s, u"客户销售汇总表"_s, u"销售管理/销售明细与汇总"_s, u"05a8f4z"_s, u"Tsp_khxshz_frm"_s},
        {u"xsgl_ywyyjmx"_s, u"业务员业绩明细表"_s, u"销售管理/销售业绩分析"_s, u"05a9f1z"_s, u"Tsp_ywyyjmx_frm"_s},
        {u"xsgl_ywyyjhz"_s, u"业务员业绩汇总表"_s, u"销售管理/销售业绩分析"_s, u"05a9f2z"_s, u"Tsp_ywyyjhz_frm"_s},
        {u"xsgl_bmyjmx"_s, u"部门业绩明细表"_s, u"销售管理/销售业绩分析"_s, u"05a9f3z"_s, u"Tsp_bmyjmx_frm"_s},
        {u"xsgl_bmyjhz"_s, u"部门业绩汇总表"_s, u"销售管理/销售业绩分析"_s, u"05a9f4z"_s, u"Tsp_bmyjhz_frm"_s},
        {u"kcgl_spkc"_s, u"商品库存信息"_s, u"库存管理"_s, u"06c2z"_s, u"Tsp_spkc_frm"_s},
        {u"kcgl_sprkgl"_s},
        {u"kcgl_sprkmxb"_s, u"其它入库明细表"_s, u"库存管理/其它入库"_s, u"06b9f2z"_s, u"Tsp_sprkmx_frm"_s},
        {u"kcgl_sprkhzb"_s, u"其它入库汇总表"_s, u"库存管理/其它入库"_s, u"06b9f3z"_s, u"Tsp_sprkhz_frm"_s},
        {u"kcgl_spckgl"_s},
        {u"kcgl_spckmxb"_s, u"其它出库明细表"_s, u"库存管理/其它出库"_s, u"06c1f2z"_s, u"Tsp_spckmx_frm"_s},
        {u"kcgl_spckhzb"_s, u"其它出库汇总表"_s, u"库存管理/其它出库"_s, u"06c1f3z"_s, u"Tsp_spckhz_frm"_s},
        {u"kcgl_spdbgl"_s},
        {u"kcgl_spdbmx"_s, u"商品调拨明细表"_s, u"库存管理/商品调拨"_s, u"06a8f2z"_s, u"Tsp_spdbmx_frm"_s},
        {u"kcgl_spdbhz"_s, u"商品调拨汇总表"_s, u"库存管理/商品调拨"_s, u"06a8f3z"_s, u"Tsp_spdbhz_frm"_s},
        {u"kcgl_pdkqygb"_s, u"盘点开启与关闭"_s, u"库存管理/商品盘点"_s, u"06b1f1z"_s, u"Tsp_pdkqygb_frm"_s},
        {u"kcgl_sppdgl"_s},
        {u"kcgl_sppdmxb"_s, u"商品盘点明细表"_s, u"库存管理/商品盘点"_s, u"06b1f3z"_s, u"Tsp_sppdmx_frm"_s},
        {u"kcgl_sppdhzb"_s, u"商品盘点汇总表"_s, u"库存管理/商品盘点"_s, u"06b1f4z"_s, u"Tsp_sppdhz_frm"_s},
        {u"kcgl_kcbj"_s, u"库存报警信息"_s, u"库存管理"_s, u"06c4z"_s, u"Tsp_kcbj_frm"_s},
        {u"kcgl_spkccbfxb"_s, u"商品库存成本分析表"_s, u"库存管理"_s, u"06c3z"_s, u"Tsp_spkccbfxb_frm"_s},
        {u"kcgl_kctzyy"_s, u"库存调整原因"_s, u"库存管理/库存调整"_s, u"06a9f4z"_s, u"Tsp_kctzyy_frm"_s},
        {u"kcgl_kctzgl"_s},
        {u"kcgl_kctzmxb"_s, u"库存调整明细表"_s, u"库存管理/库存调整"_s, u"06a9f2z"_s, u"Tsp_kctzmx_frm"_s},
        {u"kcgl_kctzhzb"_s, u"库存调整汇总表"_s, u"库存管理/库存调整"_s, u"06a9f3z"_s, u"Tsp_kctzhz_frm"_s},
        {u"kcgl_lydgl"_s},
        {u"kcgl_lydmxb"_s, u"领用单明细表"_s, u"库存管理/领用单"_s, u"06a4f2z"_s, u"Tsp_lydmx_frm"_s},
        {u"kcgl_lydhzb"_s, u"领用单汇总表"_s, u"库存管理/领用单"_s, u"06a4f3z"_s, u"Tsp_lydhz_frm"_s},
        {u"kcgl_lyghdgl"_s},
        {u"kcgl_lyghdmxb"_s, u"领用归还单明细表"_s, u"库存管理/领用归还单"_s, u"06a5f2z"_s, u"Tsp_lyghdmx_frm"_s},
        {u"kcgl_lyghdhzb"_s, u"领用归还单汇总表"_s, u"库存管理/领用归还单"_s, u"06a5f3z"_s, u"Tsp_lyghdhz_frm"_s},
        {u"kcgl_lldgl"_s},
        {u"kcgl_lldmxb"_s, u"领料单明细表"_s, u"库存管理/领料单"_s, u"06a1f2z"_s, u"Tsp_lldmx_frm"_s},
        {u"kcgl_lldhzb"_s, u"领料单汇总表"_s, u"库存管理/领料单"_s, u"06a1f3z"_s, u"Tsp_lldhz_frm"_s},
        {u"kcgl_llghdgl"_s},
        {u"kcgl_llghdmxb"_s, u"领料归还单明细表"_s, u"库存管理/领料归还单"_s, u"06a2f2z"_s, u"Tsp_llghdmx_frm"_s},
        {u"kcgl_llghdhzb"_s, u"领料归还单汇总表"_s, u"库存管理/领料归还单"_s, u"06a2f3z"_s, u"Tsp_llghdhz_frm"_s},
        {u"kcgl_spgzb"_s, u"商品构造表"_s, u"库存管理/组装与拆卸"_s, u"06b8f4z"_s, u"Tsp_spgz_frm"_s},
        {u"kcgl_zzycxgl"_s},
        {u"kcgl_zzycxmxb"_s, u"组装与拆卸明细表"_s, u"库存管理/组装与拆卸"_s, u"06b8f2z"_s, u"Tsp_zzycxmx_frm"_s},
        {u"kcgl_zzycxhzb"_s, u"组装与拆卸汇总表"_s, u"库存管理/组装与拆卸"_s, u"06b8f3z"_s, u"Tsp_zzycxhz_frm"_s},
        {u"kcgl_scrkgl"_s},
        {u"kcgl_scrkmxb"_s, u"生产入库明细表"_s, u"库存管理/生产入库"_s, u"06a3f2z"_s, u"Tsp_scrkmx_frm"_s},
        {u"kcgl_scrkhzb"_s, u"生产入库汇总表"_s, u"库存管理/生产入库"_s, u"06a3f3z"_s, u"Tsp_scrkhz_frm"_s},
        {u"kcgl_jrdgl"_s},
        {u"kcgl_jrdmxb"_s, u"借入单明细表"_s, u"库存管理/借入单"_s, u"06b2f2z"_s, u"Tsp_jrdmx_frm"_s},
        {u"kcgl_jrdhzb"_s, u"借入单汇总表"_s, u"库存管理/借入单"_s, u"06b2f3z"_s, u"Tsp_jrdhz_frm"_s},
        {u"kcgl_jrghdgl"_s},
        {u"kcgl_jrghdmxb"_s, u"借入归还单明细表"_s, u"库存管理/借入归还单"_s, u"06b3f2z"_s, u"Tsp_jrghdmx_frm"_s},
        {u"kcgl_jrghdhzb"_s, u"借入归还单汇总表"_s, u"库存管理/借入归还单"_s, u"06b3f3z"_s, u"Tsp_jrghdhz_frm"_s},
        {u"kcgl_jcdgl"_s},
        {u"kcgl_jcdmxb"_s, u"借出单明细表"_s, u"库存管理/借出单"_s, u"06b4f2z"_s, u"Tsp_jcdmx_frm"_s},
        {u"kcgl_jcdhzb"_s, u"借出单汇总表"_s, u"库存管理/借出单"_s, u"06b4f3z"_s, u"Tsp_jcdhz_frm"_s},
        {u"kcgl_jcghdgl"_s},
        {u"kcgl_jcghdmxb"_s, u"借出归还单明细表"_s, u"库存管理/借出归还单"_s, u"06b5f2z"_s, u"Tsp_jcghdmx_frm"_s},
        {u"kcgl_jcghdhzb"_s, u"借出归还单汇总表"_s, u"库存管理/借出归还单"_s, u"06b5f3z"_s, u"Tsp_jcghdhz_frm"_s},
        {u"kcgl_zsdgl"_s},
        {u"kcgl_zsdmxb"_s, u"赠送单明细表"_s, u"库存管理/赠送单"_s, u"06b6f2z"_s, u"Tsp_zsdmx_frm"_s},
        {u"kcgl_zsdhzb"_s, u"赠送单汇总表"_s, u"库存管理/赠送单"_s, u"06b6f3z"_s, u"Tsp_zsdhz_frm"_s},
        {u"kcgl_hzdgl"_s},
        {u"kcgl_hzdmxb"_s, u"获赠单明细表"_s, u"库存管理/获赠单"_s, u"06b7f2z"_s, u"Tsp_hzdmx_frm"_s},
        {u"kcgl_hzdhzb"_s, u"获赠单汇总表"_s, u"库存管理/获赠单"_s, u"06b7f3z"_s, u"Tsp_hzdhz_frm"_s},
        {u"kcgl_wfjgrkgl"_s},
        {u"kcgl_wfjgrkmxb"_s, u"外发加工入库明细表"_s, u"库存管理/外发加工入库"_s, u"06a7f2z"_s, u"Tsp_wfjgrkmx_frm"_s},
        {u"kcgl_wfjgrkhzb"_s, u"外发加工入库汇总表"_s, u"库存管理/外发加工入库"_s, u"06a7f3z"_s, u"Tsp_wfjgrkhz_frm"_s},
        {u"kcgl_wfjgckgl"_s},
        {u"kcgl_wfjgckmxb"_s, u"外发加工出库明细表"_s, u"库存管理/外发加工出库"_s, u"06a6f2z"_s, u"Tsp_wfjgckmx_frm"_s},
        {u"kcgl_wfjgckhzb"_s, u"外发加工出库汇总表"_s, u"库存管理/外发加工出库"_s, u"06a6f3z"_s, u"Tsp_wfjgckhz_frm"_s},
        {u"kcgl_spkclsls"_s, u"商品库存历史流水表"_s, u"库存管理"_s, u"06c5z"_s, u"Tsp_spkclsls_frm"_s},
        {u"cwgl_fkdgl"_s},
        {u"cwgl_skdgl"_s},
        {u"cwgl_fkdmx"_s, u"付款单明细表"_s, u"财务管理/付款单"_s, u"07a2f2z"_s, u"Tsp_fkdmx_frm"_s},
        {u"cwgl_skdmx"_s, u"收款单明细表"_s, u"财务管理/收款单"_s, u"07a1f2z"_s, u"Tsp_skdmx_frm"_s},
        {u"cwgl_fkdhz"_s, u"付款单汇总表"_s, u"财务管理/付款单"_s, u"07a2f3z"_s, u"Tsp_fkdhz_frm"_s},
        {u"cwgl_skdhz"_s, u"收款单汇总表"_s, u"财务管理/收款单"_s, u"07a1f3z"_s, u"Tsp_skdhz_frm"_s},
        {u"cwgl_yfcyfgl"_s, u"预付冲应付管理"_s, u"财务管理/预付冲应付"_s, u"07a4f1z"_s, u"Tsp_yfcyfgl_frm"_s},
        {u"cwgl_yfcyfmx"_s, u"预付冲应付明细表"_s, u"财务管理/预付冲应付"_s, u"07a4f2z"_s, u"Tsp_yfcyfmx_frm"_s, false, u"采购管理/采购付款"_s},
        {u"cwgl_yfcyfhz"_s, u"预付冲应付汇总表"_s, u"财务管理/预付冲应付"_s, u"07a4f3z"_s, u"Tsp_yfcyfhz_frm"_s, false, u"采购管理/采购付款"_s},
        {u"cwgl_yscysgl"_s, u"预收冲应收管理"_s, u"财务管理/预收冲应收"_s, u"07a3f1z"_s, u"Tsp_yscysgl_frm"_s},
        {u"cwgl_yscysmx"_s, u"预收冲应收明细表"_s, u"财务管理/预收冲应收"_s, u"07a3f2z"_s, u"Tsp_yscysmx_frm"_s, false, u"销售管理/销售收款"_s},
        {u"cwgl_yscyshz"_s, u"预收冲应收汇总表"_s, u"财务管理/预收冲应收"_s, u"07a3f3z"_s, u"Tsp_yscyshz_frm"_s, false, u"销售管理/销售收款"_s},
        {u"cwgl_khdzmx"_s, u"客户对帐明细表"_s, u"财务管理"_s, u"07a5z"_s, u"Tsp_khdzmx_frm"_s},
        {u"cwgl_xsdjskfxb"_s, u"销售单据收款分析表"_s, u"财务管理"_s, u"07a6z"_s, u"Tsp_xsdjskfxb_frm"_s},
        {u"cwgl_xsdjysklb"_s, u"销售单据应收款列表"_s, u"财务管理"_s, u"07a7z"_s, u"Tsp_xsdjysklb_frm"_s, false, u"销售管理/销售收款"_s},
        {u"cwgl_xsdddjskfxb"_s, u"销售订单订金收款分析表"_s, u"财务管理"_s, u"07a8z"_s, u"Tsp_xsdddjskfxb_frm"_s},
        {u"cwgl_gysdzmx"_s, u"供应商对帐明细表"_s, u"财务管理"_s, u"07a9z"_s, u"Tsp_gysdzmx_frm"_s},
        {u"cwgl_cgdjfkfxb"_s, u"采购单据付款分析表"_s, u"财务管理"_s, u"07b1z"_s, u"Tsp_cgdjfkfxb_frm"_s},
        {u"cwgl_cgdjyfklb"_s, u"采购单据应付款列表"_s, u"财务管理"_s, u"07b2z"_s, u"Tsp_cgdjyfklb_frm"_s, false, u"采购管理/采购付款"_s},
        {u"cwgl_cgdddjfkfxb"_s, u"采购订单订金付款分析表"_s, u"财务管理"_s, u"07b3z"_s, u"Tsp_cgdddjfkfxb_frm"_s},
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
