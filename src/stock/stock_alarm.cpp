#include "stock/stock_alarm.h"

#include "family/reports/report_parts.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::stock {

namespace {

const QString kGoodsColumns = u"hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms,"
                              u" hh.spkcxx, hh.spkcsx"_s;

QString belowLowerLimit(const QString& conditions, const QString& customTail, int limit) {
    static const GoodsStockShape shape{.goodsColumns = kGoodsColumns,
                                       .goodsCondition = {},
                                       .difference = u"t.spkcxx - t.sumkcsl"_s,
                                       .rowCondition = u"t.sumkcsl < t.spkcxx"_s};
    return goodsStockStatement(shape, conditions, customTail, limit);
}

QString aboveUpperLimit(const QString& conditions, const QString& customTail, int limit) {
    static const GoodsStockShape shape{.goodsColumns = kGoodsColumns,
                                       .goodsCondition = u"hh.spkcsx > 0"_s,
                                       .difference = u"t.sumkcsl - t.spkcsx"_s,
                                       .rowCondition = u"t.sumkcsl > t.spkcsx"_s};
    return goodsStockStatement(shape, conditions, customTail, limit);
}

// One page: its own template and layout key and export items, the window's
// rights, the goods boxes of the search and the same columns on both pages.
ReportKind alarmPage(const char* form, const char* caption, const char* layoutCaption, const char* plainItem,
                     const char* picturesItem, ComposeStatement compose) {
    ReportKind r = goodsScreen(form, caption, "kcgl_kcbj", "06c4", "库存管理\\", std::move(compose));
    r.layoutCaption = QString::fromUtf8(layoutCaption);
    r.exportPlainItem = QString::fromLatin1(plainItem);
    r.exportPicturesItem = QString::fromLatin1(picturesItem);
    r.openWhenShown = true;
    r.columns = goodsMasterColumns();
    for (auto x : {col("spkcxx", "库存下限", 80, Format::Quantity), col("spkcsx", "库存上限", 80, Format::Quantity),
                   col("sumkcsl", "库存数量", 80, Format::Quantity, Footer::Sum),
                   col("cysl", "差异数量", 80, Format::Quantity, Footer::Sum)})
        r.columns.push_back(x);
    return r;
}

}  // namespace

const ReportKind& stockBelowLowerLimitReport() {
    static const ReportKind k =
        alarmPage("sp_kcbj_frm", "库存数量小于库存下限", "库存报警信息", "N301", "N302", belowLowerLimit);
    return k;
}

const ReportKind& stockAboveUpperLimitReport() {
    static const ReportKind k =
        alarmPage("sp_kcbj2_frm", "库存数量大于库存上限", "库存报警信息2", "N311", "N312", aboveUpperLimit);
    return k;
}

}  // namespace ld::stock
