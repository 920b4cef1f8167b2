// The report screens in the catalogue: every registered report's main-menu
// row and rights node are made from its descriptor, in the place the menu
// table and the rights tree keep for it, equal to the rows and nodes the
// operator has always met.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/seed_data.h"
#include "family/catalogue.h"
#include "family/reports/reportkind.h"
#include "shell/menu_table.h"

using namespace Qt::StringLiterals;

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

// A report's menu row as the operator meets it: caption, menu, right, form,
// the second menu it also stands in and the separator above it, in the
// place after the action named last.
struct ReportMenuRow {
    const char *action, *caption, *menu, *right, *form, *alsoMenu;
    bool separator;
    const char* after;
};
const ReportMenuRow kReportRows[] = {
    {"cggl_cgsqmx", "采购申请明细表", "采购管理/采购申请", "04a1f2z", "Tsp_cgsqmx_frm", "", false, "cggl_cgsqgl"},
    {"cggl_cgsqhz", "采购申请汇总表", "采购管理/采购申请", "04a1f3z", "Tsp_cgsqhz_frm", "", false, "cggl_cgsqmx"},
    {"cggl_cgsqzxmx", "采购申请执行明细表", "采购管理/采购申请", "04a1f4z", "Tsp_cgsqzxmx_frm", "", false, "cggl_cgsqhz"},
    {"cggl_cgddrbb", "采购订单日报表", "采购管理/采购订单", "04a2f2z", "Tsp_cgddrbb_frm", "", false, "cggl_cgddgl"},
    {"cggl_cgddybb", "采购订单月报表", "采购管理/采购订单", "04a2f3z", "Tsp_cgddybb_frm", "", false, "cggl_cgddrbb"},
    {"cggl_cgddmx", "采购订单明细表", "采购管理/采购订单", "04a2f4z", "Tsp_cgddmx_frm", "", false, "cggl_cgddybb"},
    {"cggl_cgddhz", "采购订单汇总表", "采购管理/采购订单", "04a2f5z", "Tsp_cgddhz_frm", "", false, "cggl_cgddmx"},
    {"cggl_cgddzxmx", "采购订单执行明细表", "采购管理/采购订单", "04a2f6z", "Tsp_cgddzxmx_frm", "", false, "cggl_cgddhz"},
    {"cggl_cgjhrbb", "采购进货日报表", "采购管理/采购进货", "04a3f2z", "Tsp_cgjhrbb_frm", "", false, "cggl_cgjhgl"},
    {"cggl_cgjhybb", "采购进货月报表", "采购管理/采购进货", "04a3f3z", "Tsp_cgjhybb_frm", "", false, "cggl_cgjhrbb"},
    {"cggl_cgjhmx", "采购进货明细表", "采购管理/采购进货", "04a3f4z", "Tsp_cgjhmx_frm", "", false, "cggl_cgjhybb"},
    {"cggl_cgjhhz", "采购进货汇总表", "采购管理/采购进货", "04a3f5z", "Tsp_cgjhhz_frm", "", false, "cggl_cgjhmx"},
    {"cggl_cgjhzxmx", "采购进货执行明细表", "采购管理/采购进货", "04a3f6z", "Tsp_cgjhzxmx_frm", "", false, "cggl_cgjhhz"},
    {"cggl_cgthmx", "采购退货明细表", "采购管理/采购退货", "04a4f2z", "Tsp_cgthmx_frm", "", false, "cggl_cgthgl"},
    {"cggl_cgthhz", "采购退货汇总表", "采购管理/采购退货", "04a4f3z", "Tsp_cgthhz_frm", "", false, "cggl_cgthmx"},
    {"cggl_cghhmx", "采购换货明细表", "采购管理/采购换货", "04a5f2z", "Tsp_cghhmx_frm", "", false, "cggl_cghhgl"},
    {"cggl_cghhhz", "采购换货汇总表", "采购管理/采购换货", "04a5f3z", "Tsp_cghhhz_frm", "", false, "cggl_cghhmx"},
    {"cggl_cgjthhrbb", "采购进退换货日报表", "采购管理/采购进退换货统计", "04a6f1z", "Tsp_cgjthhrbb_frm", "", false, "cggl_cghhhz"},
    {"cggl_cgjthhybb", "采购进退换货月报表", "采购管理/采购进退换货统计", "04a6f2z", "Tsp_cgjthhybb_frm", "", false, "cggl_cgjthhrbb"},
    {"cggl_cgjthhmx", "采购进退换货明细表", "采购管理/采购进退换货统计", "04a6f3z", "Tsp_cgjthhmx_frm", "", false, "cggl_cgjthhybb"},
    {"cggl_cgjthhhz", "采购进退换货汇总表", "采购管理/采购进退换货统计", "04a6f4z", "Tsp_cgjthhhz_frm", "", false, "cggl_cgjthhmx"},
    {"cggl_cgjhfxb", "采购计划分析表", "采购管理", "04a7z", "Tsp_cgjhfxb_frm", "", false, "cggl_cgjthhhz"},
    {"cggl_cgjgfxb", "采购价格分析表", "采购管理", "04a8z", "Tsp_cgjgfxb_frm", "", false, "cggl_cgjhfxb"},
    {"cggl_splsjgb", "商品历史价格表", "采购管理", "04a9z", "Tsp_splsjgb_frm", "", false, "cggl_cgjgfxb"},
    {"xsgl_xsbjmx", "销售报价明细表", "销售管理/销售报价", "05a1f2z", "Tsp_xsbjmx_frm", "", false, "xsgl_xsbjgl"},
    {"xsgl_xsbjhz", "销售报价汇总表", "销售管理/销售报价", "05a1f3z", "Tsp_xsbjhz_frm", "", false, "xsgl_xsbjmx"},
    {"xsgl_xsddrbb", "销售订单日报表", "销售管理/销售订单", "05a2f2z", "Tsp_xsddrbb_frm", "", false, "xsgl_xsddgl"},
    {"xsgl_xsddybb", "销售订单月报表", "销售管理/销售订单", "05a2f3z", "Tsp_xsddybb_frm", "", false, "xsgl_xsddrbb"},
    {"xsgl_xsddmx", "销售订单明细表", "销售管理/销售订单", "05a2f4z", "Tsp_xsddmx_frm", "", false, "xsgl_xsddybb"},
    {"xsgl_xsddhz", "销售订单汇总表", "销售管理/销售订单", "05a2f5z", "Tsp_xsddhz_frm", "", false, "xsgl_xsddmx"},
    {"xsgl_xsddzxmx", "销售订单执行明细表", "销售管理/销售订单", "05a2f6z", "Tsp_xsddzxmx_frm", "", false, "xsgl_xsddhz"},
    {"xsgl_xschrbb", "销售出货日报表", "销售管理/销售出货", "05a3f2z", "Tsp_xschrbb_frm", "", false, "xsgl_xschgl"},
    {"xsgl_xschybb", "销售出货月报表", "销售管理/销售出货", "05a3f3z", "Tsp_xschybb_frm", "", false, "xsgl_xschrbb"},
    {"xsgl_xschmx", "销售出货明细表", "销售管理/销售出货", "05a3f4z", "Tsp_xschmx_frm", "", false, "xsgl_xschybb"},
    {"xsgl_xschhz", "销售出货汇总表", "销售管理/销售出货", "05a3f5z", "Tsp_xschhz_frm", "", false, "xsgl_xschmx"},
    {"xsgl_xschzxmx", "销售出货执行明细表", "销售管理/销售出货", "05a3f6z", "Tsp_xschzxmx_frm", "", false, "xsgl_xschhz"},
    {"xsgl_xsthmx", "销售退货明细表", "销售管理/销售退货", "05a4f2z", "Tsp_xsthmx_frm", "", false, "xsgl_xsthgl"},
    {"xsgl_xsthhz", "销售退货汇总表", "销售管理/销售退货", "05a4f3z", "Tsp_xsthhz_frm", "", false, "xsgl_xsthmx"},
    {"xsgl_xshhmx", "销售换货明细表", "销售管理/销售换货", "05a5f2z", "Tsp_xshhmx_frm", "", false, "xsgl_xshhgl"},
    {"xsgl_xshhhz", "销售换货汇总表", "销售管理/销售换货", "05a5f3z", "Tsp_xshhhz_frm", "", false, "xsgl_xshhmx"},
    {"xsgl_xscthhrbb", "销售出退换货日报表", "销售管理/销售出退换货统计", "05a6f1z", "Tsp_xscthhrbb_frm", "", false, "xsgl_xshhhz"},
    {"xsgl_xscthhybb", "销售出退换货月报表", "销售管理/销售出退换货统计", "05a6f2z", "Tsp_xscthhybb_frm", "", false, "xsgl_xscthhrbb"},
    {"xsgl_xscthhmx", "销售出退换货明细表", "销售管理/销售出退换货统计", "05a6f3z", "Tsp_xscthhmx_frm", "", false, "xsgl_xscthhybb"},
    {"xsgl_xscthhhz", "销售出退换货汇总表", "销售管理/销售出退换货统计", "05a6f4z", "Tsp_xscthhhz_frm", "", false, "xsgl_xscthhmx"},
    {"xsgl_spxslphb", "商品销售量排行榜", "销售管理/销售排行榜", "05a7f1z", "Tsp_spxslphb_frm", "", false, "xsgl_xscthhhz"},
    {"xsgl_spxsephb", "商品销售额排行榜", "销售管理/销售排行榜", "05a7f2z", "Tsp_spxsephb_frm", "", false, "xsgl_spxslphb"},
    {"xsgl_spxslrphb", "商品销售利润排行榜", "销售管理/销售排行榜", "05a7f3z", "Tsp_spxslrphb_frm", "", false, "xsgl_spxsephb"},
    {"xsgl_khxsephb", "客户销售额排行榜", "销售管理/销售排行榜", "05a7f4z", "Tsp_khxsephb_frm", "", true, "xsgl_spxslrphb"},
    {"xsgl_khxslrphb", "客户销售利润排行榜", "销售管理/销售排行榜", "05a7f5z", "Tsp_khxslrphb_frm", "", false, "xsgl_khxsephb"},
    {"xsgl_spxsmx", "商品销售明细表", "销售管理/销售明细与汇总", "05a8f1z", "Tsp_spxsmx_frm", "", false, "xsgl_khxslrphb"},
    {"xsgl_spxshz", "商品销售汇总表", "销售管理/销售明细与汇总", "05a8f2z", "Tsp_spxshz_frm", "", false, "xsgl_spxsmx"},
    {"xsgl_khxsmx", "客户销售明细表", "销售管理/销售明细与汇总", "05a8f3z", "Tsp_khxsmx_frm", "", false, "xsgl_spxshz"},
    {"xsgl_khxshz", "客户销售汇总表", "销售管理/销售明细与汇总", "05a8f4z", "Tsp_khxshz_frm", "", false, "xsgl_khxsmx"},
    {"xsgl_ywyyjmx", "业务员业绩明细表", "销售管理/销售业绩分析", "05a9f1z", "Tsp_ywyyjmx_frm", "", false, "xsgl_khxshz"},
    {"xsgl_ywyyjhz", "业务员业绩汇总表", "销售管理/销售业绩分析", "05a9f2z", "Tsp_ywyyjhz_frm", "", false, "xsgl_ywyyjmx"},
    {"xsgl_bmyjmx", "部门业绩明细表", "销售管理/销售业绩分析", "05a9f3z", "Tsp_bmyjmx_frm", "", false, "xsgl_ywyyjhz"},
    {"xsgl_bmyjhz", "部门业绩汇总表", "销售管理/销售业绩分析", "05a9f4z", "Tsp_bmyjhz_frm", "", false, "xsgl_bmyjmx"},
    {"kcgl_sprkmxb", "其它入库明细表", "库存管理/其它入库", "06b9f2z", "Tsp_sprkmx_frm", "", false, "kcgl_sprkgl"},
    {"kcgl_sprkhzb", "其它入库汇总表", "库存管理/其它入库", "06b9f3z", "Tsp_sprkhz_frm", "", false, "kcgl_sprkmxb"},
    {"kcgl_spckmxb", "其它出库明细表", "库存管理/其它出库", "06c1f2z", "Tsp_spckmx_frm", "", false, "kcgl_spckgl"},
    {"kcgl_spckhzb", "其它出库汇总表", "库存管理/其它出库", "06c1f3z", "Tsp_spckhz_frm", "", false, "kcgl_spckmxb"},
    {"kcgl_spdbmx", "商品调拨明细表", "库存管理/商品调拨", "06a8f2z", "Tsp_spdbmx_frm", "", false, "kcgl_spdbgl"},
    {"kcgl_spdbhz", "商品调拨汇总表", "库存管理/商品调拨", "06a8f3z", "Tsp_spdbhz_frm", "", false, "kcgl_spdbmx"},
    {"kcgl_sppdmxb", "商品盘点明细表", "库存管理/商品盘点", "06b1f3z", "Tsp_sppdmx_frm", "", false, "kcgl_sppdgl"},
    {"kcgl_sppdhzb", "商品盘点汇总表", "库存管理/商品盘点", "06b1f4z", "Tsp_sppdhz_frm", "", false, "kcgl_sppdmxb"},
    {"kcgl_spkccbfxb", "商品库存成本分析表", "库存管理", "06c3z", "Tsp_spkccbfxb_frm", "", false, "kcgl_kcbj"},
    {"kcgl_kctzmxb", "库存调整明细表", "库存管理/库存调整", "06a9f2z", "Tsp_kctzmx_frm", "", false, "kcgl_kctzgl"},
    {"kcgl_kctzhzb", "库存调整汇总表", "库存管理/库存调整", "06a9f3z", "Tsp_kctzhz_frm", "", false, "kcgl_kctzmxb"},
    {"kcgl_lydmxb", "领用单明细表", "库存管理/领用单", "06a4f2z", "Tsp_lydmx_frm", "", false, "kcgl_lydgl"},
    {"kcgl_lydhzb", "领用单汇总表", "库存管理/领用单", "06a4f3z", "Tsp_lydhz_frm", "", false, "kcgl_lydmxb"},
    {"kcgl_lyghdmxb", "领用归还单明细表", "库存管理/领用归还单", "06a5f2z", "Tsp_lyghdmx_frm", "", false, "kcgl_lyghdgl"},
    {"kcgl_lyghdhzb", "领用归还单汇总表", "库存管理/领用归还单", "06a5f3z", "Tsp_lyghdhz_frm", "", false, "kcgl_lyghdmxb"},
    {"kcgl_lldmxb", "领料单明细表", "库存管理/领料单", "06a1f2z", "Tsp_lldmx_frm", "", false, "kcgl_lldgl"},
    {"kcgl_lldhzb", "领料单汇总表", "库存管理/领料单", "06a1f3z", "Tsp_lldhz_frm", "", false, "kcgl_lldmxb"},
    {"kcgl_llghdmxb", "领料归还单明细表", "库存管理/领料归还单", "06a2f2z", "Tsp_llghdmx_frm", "", false, "kcgl_llghdgl"},
    {"kcgl_llghdhzb", "领料归还单汇总表", "库存管理/领料归还单", "06a2f3z", "Tsp_llghdhz_frm", "", false, "kcgl_llghdmxb"},
    {"kcgl_zzycxmxb", "组装与拆卸明细表", "库存管理/组装与拆卸", "06b8f2z", "Tsp_zzycxmx_frm", "", false, "kcgl_zzycxgl"},
    {"kcgl_zzycxhzb", "组装与拆卸汇总表", "库存管理/组装与拆卸", "06b8f3z", "Tsp_zzycxhz_frm", "", false, "kcgl_zzycxmxb"},
    {"kcgl_scrkmxb", "生产入库明细表", "库存管理/生产入库", "06a3f2z", "Tsp_scrkmx_frm", "", false, "kcgl_scrkgl"},
    {"kcgl_scrkhzb", "生产入库汇总表", "库存管理/生产入库", "06a3f3z", "Tsp_scrkhz_frm", "", false, "kcgl_scrkmxb"},
    {"kcgl_jrdmxb", "借入单明细表", "库存管理/借入单", "06b2f2z", "Tsp_jrdmx_frm", "", false, "kcgl_jrdgl"},
    {"kcgl_jrdhzb", "借入单汇总表", "库存管理/借入单", "06b2f3z", "Tsp_jrdhz_frm", "", false, "kcgl_jrdmxb"},
    {"kcgl_jrghdmxb", "借入归还单明细表", "库存管理/借入归还单", "06b3f2z", "Tsp_jrghdmx_frm", "", false, "kcgl_jrghdgl"},
    {"kcgl_jrghdhzb", "借入归还单汇总表", "库存管理/借入归还单", "06b3f3z", "Tsp_jrghdhz_frm", "", false, "kcgl_jrghdmxb"},
    {"kcgl_jcdmxb", "借出单明细表", "库存管理/借出单", "06b4f2z", "Tsp_jcdmx_frm", "", false, "kcgl_jcdgl"},
    {"kcgl_jcdhzb", "借出单汇总表", "库存管理/借出单", "06b4f3z", "Tsp_jcdhz_frm", "", false, "kcgl_jcdmxb"},
    {"kcgl_jcghdmxb", "借出归还单明细表", "库存管理/借出归还单", "06b5f2z", "Tsp_jcghdmx_frm", "", false, "kcgl_jcghdgl"},
    {"kcgl_jcghdhzb", "借出归还单汇总表", "库存管理/借出归还单", "06b5f3z", "Tsp_jcghdhz_frm", "", false, "kcgl_jcghdmxb"},
    {"kcgl_zsdmxb", "赠送单明细表", "库存管理/赠送单", "06b6f2z", "Tsp_zsdmx_frm", "", false, "kcgl_zsdgl"},
    {"kcgl_zsdhzb", "赠送单汇总表", "库存管理/赠送单", "06b6f3z", "Tsp_zsdhz_frm", "", false, "kcgl_zsdmxb"},
    {"kcgl_hzdmxb", "获赠单明细表", "库存管理/获赠单", "06b7f2z", "Tsp_hzdmx_frm", "", false, "kcgl_hzdgl"},
    {"kcgl_hzdhzb", "获赠单汇总表", "库存管理/获赠单", "06b7f3z", "Tsp_hzdhz_frm", "", false, "kcgl_hzdmxb"},
    {"kcgl_wfjgrkmxb", "外发加工入库明细表", "库存管理/外发加工入库", "06a7f2z", "Tsp_wfjgrkmx_frm", "", false, "kcgl_wfjgrkgl"},
    {"kcgl_wfjgrkhzb", "外发加工入库汇总表", "库存管理/外发加工入库", "06a7f3z", "Tsp_wfjgrkhz_frm", "", false, "kcgl_wfjgrkmxb"},
    {"kcgl_wfjgckmxb", "外发加工出库明细表", "库存管理/外发加工出库", "06a6f2z", "Tsp_wfjgckmx_frm", "", false, "kcgl_wfjgckgl"},
    {"kcgl_wfjgckhzb", "外发加工出库汇总表", "库存管理/外发加工出库", "06a6f3z", "Tsp_wfjgckhz_frm", "", false, "kcgl_wfjgckmxb"},
    {"kcgl_spkclsls", "商品库存历史流水表", "库存管理", "06c5z", "Tsp_spkclsls_frm", "", false, "kcgl_wfjgckhzb"},
    {"cwgl_fkdmx", "付款单明细表", "财务管理/付款单", "07a2f2z", "Tsp_fkdmx_frm", "", false, "cwgl_skdgl"},
    {"cwgl_skdmx", "收款单明细表", "财务管理/收款单", "07a1f2z", "Tsp_skdmx_frm", "", false, "cwgl_fkdmx"},
    {"cwgl_fkdhz", "付款单汇总表", "财务管理/付款单", "07a2f3z", "Tsp_fkdhz_frm", "", false, "cwgl_skdmx"},
    {"cwgl_skdhz", "收款单汇总表", "财务管理/收款单", "07a1f3z", "Tsp_skdhz_frm", "", false, "cwgl_fkdhz"},
    {"cwgl_yfcyfmx", "预付冲应付明细表", "财务管理/预付冲应付", "07a4f2z", "Tsp_yfcyfmx_frm", "采购管理/采购付款", false, "cwgl_yfcyfgl"},
    {"cwgl_yfcyfhz", "预付冲应付汇总表", "财务管理/预付冲应付", "07a4f3z", "Tsp_yfcyfhz_frm", "采购管理/采购付款", false, "cwgl_yfcyfmx"},
    {"cwgl_yscysmx", "预收冲应收明细表", "财务管理/预收冲应收", "07a3f2z", "Tsp_yscysmx_frm", "销售管理/销售收款", false, "cwgl_yscysgl"},
    {"cwgl_yscyshz", "预收冲应收汇总表", "财务管理/预收冲应收", "07a3f3z", "Tsp_yscyshz_frm", "销售管理/销售收款", false, "cwgl_yscysmx"},
    {"cwgl_khdzmx", "客户对帐明细表", "财务管理", "07a5z", "Tsp_khdzmx_frm", "", false, "cwgl_yscyshz"},
    {"cwgl_xsdjskfxb", "销售单据收款分析表", "财务管理", "07a6z", "Tsp_xsdjskfxb_frm", "", false, "cwgl_khdzmx"},
    {"cwgl_xsdjysklb", "销售单据应收款列表", "财务管理", "07a7z", "Tsp_xsdjysklb_frm", "销售管理/销售收款", false, "cwgl_xsdjskfxb"},
    {"cwgl_xsdddjskfxb", "销售订单订金收款分析表", "财务管理", "07a8z", "Tsp_xsdddjskfxb_frm", "", false, "cwgl_xsdjysklb"},
    {"cwgl_gysdzmx", "供应商对帐明细表", "财务管理", "07a9z", "Tsp_gysdzmx_frm", "", false, "cwgl_xsdddjskfxb"},
    {"cwgl_cgdjfkfxb", "采购单据付款分析表", "财务管理", "07b1z", "Tsp_cgdjfkfxb_frm", "", false, "cwgl_gysdzmx"},
    {"cwgl_cgdjyfklb", "采购单据应付款列表", "财务管理", "07b2z", "Tsp_cgdjyfklb_frm", "采购管理/采购付款", false, "cwgl_cgdjfkfxb"},
    {"cwgl_cgdddjfkfxb", "采购订单订金付款分析表", "财务管理", "07b3z", "Tsp_cgdddjfkfxb_frm", "", false, "cwgl_cgdjyfklb"},
};

TEST(ReportCatalogue, EveryReportsMenuRowComesFromItsDescriptorInItsPlace) {
    const std::vector<ld::shell::MenuEntry> menu = ld::shell::menuTable();
    QStringList names;
    for (const ld::shell::MenuEntry& e : menu) names << e.name;
    for (const ReportMenuRow& r : kReportRows) {
        SCOPED_TRACE(r.action);
        const ld::shell::MenuEntry* e = ld::shell::findMenuEntry(text(r.action));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->caption, text(r.caption));
        EXPECT_EQ(e->menuPath, text(r.menu));
        EXPECT_EQ(e->right, text(r.right));
        EXPECT_EQ(e->formClass, text(r.form));
        EXPECT_EQ(e->alsoPath, text(r.alsoMenu));
        EXPECT_EQ(e->separatorBefore, r.separator);
        EXPECT_FALSE(e->adminOnly);
        EXPECT_EQ(names.indexOf(text(r.action)), names.indexOf(text(r.after)) + 1);
    }
    // The registered reports are exactly these, each once, and each row is its own descriptor's.
    QStringList registered, wanted;
    for (const ld::family::reports::ReportKind* k : ld::family::registeredReportKinds()) {
        registered << k->action;
        const ld::shell::MenuEntry* e = ld::shell::findMenuEntry(k->action);
        ASSERT_TRUE(e) << k->action.toStdString();
        EXPECT_EQ(e->caption, k->caption);
        EXPECT_EQ(e->formClass, u"T"_s + k->formName);
    }
    for (const ReportMenuRow& r : kReportRows) wanted << text(r.action);
    registered.sort();
    wanted.sort();
    EXPECT_EQ(registered, wanted);
}

// A report's rights node and its buttons, as "code|caption" under the node.
struct ReportRights {
    const char* name;
    const char* node;
    const char* parent;
    const char* caption;
    std::vector<const char*> buttons;
};

class ReportRightsNode : public ::testing::TestWithParam<ReportRights> {};

TEST_P(ReportRightsNode, FollowsFromTheDescriptor) {
    const ReportRights& c = GetParam();
    const std::vector<ld::database::RightNode> tree = ld::database::rightsTree();
    const auto node = std::find_if(tree.begin(), tree.end(), [&c](const auto& n) { return text(n.code) == text(c.node); });
    ASSERT_NE(node, tree.end());
    EXPECT_EQ(text(node->parent), text(c.parent));
    EXPECT_EQ(text(node->caption), text(c.caption));
    QStringList buttons, wanted;
    for (auto it = node + 1; it != tree.end() && text(it->parent) == text(c.node); ++it)
        buttons << text(it->code) + u"|"_s + text(it->caption);
    for (const char* b : c.buttons) wanted << text(b);
    EXPECT_EQ(buttons, wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportRightsNode,
    ::testing::Values(
        ReportRights{"goods_report_exports_with_and_without_pictures", "04a3f4z", "04a3z", "采购进货明细表",
                     {"04a3f4k1z|查询", "04a3f4k2z|打印", "04a3f4k3z|设计", "04a3f4k4z|导出(无默认图)",
                      "04a3f4k5z|导出(有默认图)", "04a3f4k6z|网格列"}},
        ReportRights{"report_without_goods_exports_once", "07b2z", "07z", "采购单据应付款列表",
                     {"07b2f1z|查询", "07b2f2z|打印", "07b2f3z|设计", "07b2f4z|导出", "07b2f5z|网格列"}},
        ReportRights{"added_button_comes_before_grid_columns", "06c5z", "06z", "商品库存历史流水表",
                     {"06c5f1z|查询", "06c5f2z|打印", "06c5f3z|设计", "06c5f4z|导出(无默认图)",
                      "06c5f5z|导出(有默认图)", "06c5f6z|批量删除", "06c5f7z|网格列"}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
