#include "stock/stock_kind_parts.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {
const QStringList kNotHere{u"zk"_s, u"yddh"_s, u"ydid"_s};
}  // namespace

QStringList warehouseLineColumns() {
    QStringList out = family::goodsLineColumns();
    for (const QString& f : kNotHere) out.removeAll(f);
    return out;
}

std::vector<family::FormColumn> withoutSourceColumns(std::vector<family::FormColumn> columns) {
    std::erase_if(columns, [](const family::FormColumn& c) { return kNotHere.contains(c.field); });
    return columns;
}

std::vector<family::FormColumn> stateAndStampColumns() {
    using family::ColumnFormat;
    return {{u"sfsh"_s, u"审核"_s, 40},
            {u"shrxm"_s, u"审核人"_s, 50},
            {u"sfzf"_s, u"作废"_s, 40},
            {u"zfrxm"_s, u"作废人"_s, 50},
            {u"jbrxm"_s, u"经办人"_s, 50},
            {u"czyxm"_s, u"操作员"_s, 50},
            {u"czrq"_s, u"操作日期"_s, 110, ColumnFormat::DateTime},
            {u"shrq"_s, u"审核日期"_s, 110, ColumnFormat::DateTime},
            {u"zfrq"_s, u"作废日期"_s, 110, ColumnFormat::DateTime},
            {u"bz"_s, u"备注"_s, 150}};
}

family::reports::ReportColumn reportColumn(const QString& field, const QString& title, int width,
                                           family::reports::Format format, family::reports::Footer footer) {
    return {field, title, width, format, footer};
}

family::reports::ReportKind stockReportBase(const family::DocumentKind& k, const QString& suffix,
                                            const QString& title, const char* stemTail) {
    family::reports::ReportKind r;
    r.formName = u"sp_"_s + k.code + suffix + u"_frm"_s;
    r.caption = k.noun + title;
    r.exportName = r.caption;
    r.action = u"kcgl_"_s + k.code + suffix + u"b"_s;
    r.rightsStem = k.rightsStem.chopped(1) + QString::fromLatin1(stemTail);
    r.helpChapter = k.helpChapter;
    r.headerTable = k.headerTable;
    r.lineTable = k.lineTable;
    r.prefix = k.prefix;
    return r;
}

}  // namespace ld::stock
