#pragma once

#include "family/documentkind.h"
#include "family/reports/reportkind.h"

namespace ld::family::reports {

// The pieces the report descriptors of every document family are made of,
// so a family's reports state only what is their own: its tables, its words
// and its column lists.

ReportColumn col(const char* field, const char* title, int width = 80, Format format = Format::Text,
                 Footer footer = Footer::None);

// The four base-currency columns: unit price and amount, tax included and
// tax taken out.
std::vector<ReportColumn> baseCurrencyColumns();
// A line's price, discount, amount, currency and tax rate.
std::vector<ReportColumn> linePriceColumns();
// The widths of the partner's columns where a screen shows them narrower
// or wider than the line reports do.
struct PartnerWidths {
    int address = 120;
    int phone = 100;  // 座机, 手机, 传真, the contact's 座机 and 手机
};
// The partner's address and phones repeated on each report row:
// 地址, 邮编, 座机, 手机, 传真.
std::vector<ReportColumn> partnerAddressColumns(PartnerWidths widths = {});
// The customer's four salespersons and the sales department, shown while
// sales performance is switched on.
std::vector<ReportColumn> salesPerformanceColumns();
// The contact, the handler and the audit and void flags that close a row of
// a document list or report: 联系人, 部门, 座机, 手机, 经办人, 审核, 作废.
std::vector<ReportColumn> contactAndFlagColumns(PartnerWidths widths = {});
// The same with who audited and who voided the document, as a line report
// row closes: 联系人 ... 作废人.
std::vector<ReportColumn> contactAndStampColumns();
// The columns of a report totalling lines per goods item.
std::vector<ReportColumn> goodsTotalColumns();

// What a statement a descriptor composes itself adds after its FROM part:
// " WHERE " and the search's conditions, nothing without any.
QString whereClause(const QString& conditions);
// The header's (a) currency rate `w`, joined by the currency's name, and an
// amount over the row at that rate, the rate 1 where the currency has none.
QString rateJoin();
QString atRate(const QString& amount);

// The search boxes of a screen listing goods from the goods master `hh`:
// 商品编号, 商品名称%, 商品规格%, 分类名称, 库存单位, 条码%, 商品描述%.
std::vector<Criterion> goodsMasterCriteria();

// The goods master's columns such screens begin with: 商品编号 ... 商品描述.
std::vector<ReportColumn> goodsMasterColumns();

// A screen over goods with its own rights "f1" to "f6": it opens with its
// first 100 rows by `compose`, lists every row by "全部&A", searches with
// the goods boxes and exports under its caption. The caller adds its columns.
ReportKind goodsScreen(const char* form, const char* caption, const char* action, const char* stem,
                       const char* helpChapter, ComposeStatement compose);

// A screen of goods from the goods master `hh` with their stock summed over
// all warehouses: `sumkcsl` (0 for goods without a stock row) and a
// difference `cysl`, the rows kept by `rowCondition`, in goods-code order.
// Every part is program text; the search's conditions come bound.
struct GoodsStockShape {
    QString goodsColumns;    // "hh.spbh, hh.spmc, ...": spbh among them
    QString goodsCondition;  // on hh, known before any stock is summed; empty: none
    QString difference;      // over the row t: "t.sphlkcl - t.sumkcsl"
    QString rowCondition;    // over the row t: "t.sumkcsl < t.sphlkcl"
};
QString goodsStockStatement(const GoodsStockShape& shape, const QString& conditions, const QString& customTail,
                            int limit);

// The search boxes a family's document dialogs offer besides the goods and
// the document's own: the partner's words, the date boxes and the optional
// criteria.
struct CriteriaSpec {
    QString partner;                    // "供应商", "客户": 供应商编号, 供应商名称%
    QString dateLabel;                  // "进货日期"
    bool source = true;                 // 源单单号% on the line's source number
    QString partnerNumber = {};         // "客户单号%"; empty: no such box
    QString partnerNumberControl = {};  // its box: "Edit67"
    bool department = false;            // 申请部门: the department and those below it
    bool finished = false;              // 执行情况: all, finished or unfinished documents
    QString warehouse = {};             // "出库仓库"; empty: no warehouse box
    bool plannedArrival = false;        // 计划到货日期 range
    QString deadline = {};              // "付款期限"; empty: no deadline range
};

// The goods boxes a line report's search begins with: 商品编号 on the line,
// then 商品名称%, 商品规格%, 条码%, 分类名称 and 单位 where `goods` says
// ("b", the line's own copies, or "hh", the goods master).
std::vector<Criterion> lineGoodsCriteria(const QString& goods);

// The criteria of a family's line reports, in the order their conditions
// apply. `goods` is where the goods criteria other than the code look: the
// line's own copies ("b") or the goods master ("hh").
std::vector<Criterion> documentCriteria(const CriteriaSpec& spec, const QString& goods);

// What every report of one document family shares.
struct ReportFamily {
    QString headerTable;  // "sp_xschb"
    QString lineTable;    // "sp_xschjlb"
    QString prefix;       // "XC"; empty for a family with tables of its own
    QString helpChapter;  // "销售管理\\销售出货\\"
    QString discountKey;  // "xschgl_zk"
    QString periodLabel;  // the month report's month box: "出货月份"
    CriteriaSpec criteria;
};

// The titles that tell apart the line reports of kinds sharing one family's
// tables (a receipt and its returns, a delivery and its returns).
struct LineReportWords {
    QString date;       // "进货日期"
    QString warehouse;  // "入库仓库"
    QString due;        // "付款期限"
    QString paid;       // "付款金额"
};

// A screen's names: layout and template key, caption and export name, menu
// action, rights stem and help chapter. The caller adds the rest.
ReportKind namedReport(const char* form, const char* caption, const char* action, const char* stem,
                       const QString& helpChapter);

// A report of the family with its names, tables and rights; the caller adds
// the shape, criteria and columns.
ReportKind familyReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                        const char* stem);
// The family's lines totalled per goods item, with the criteria of its
// detail report looking at the goods master.
ReportKind summaryReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                         const char* stem);
// The family's lines of one day or one month totalled per goods item; void
// documents never count.
ReportKind periodReport(const ReportFamily& f, const char* form, const char* caption, const char* action,
                        const char* stem, Period period);

// A document kind as a source of a report across kinds, from its own
// descriptor: its tables, prefix and ledger type name, and its sign, the way
// its stock moves times `direction`: +1 where goods coming in count positive
// (purchases), -1 where goods going out do (sales). A kind that moves no
// stock, or both ways, cannot be a source.
ReportSource tradeSource(const DocumentKind& kind, int direction);

// The document-kind box of the searches over one side's kinds, titled
// `caption`: one of the sources' type names typed or picked, or several
// chosen through "多单据" in the chooser `pickerName`.
Criterion documentKindCriterion(const std::vector<ReportSource>& sources, const QString& caption,
                                const QString& pickerName);

}  // namespace ld::family::reports
