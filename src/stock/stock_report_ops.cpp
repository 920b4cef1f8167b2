#include "stock/stock_report_ops.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

family::reports::ReportColumn reportColumn(const QString& field, const QString& title, int width,
                                           family::reports::Format format, family::reports::Footer footer) {
    return {field, title, width, format, footer};
}

family::reports::ReportKind stockReportBase(const family::DocumentKind& k, const QString& suffix,
                                            const QString& title, const char* stemTail) {
    family::reports::ReportKind r;
    r.formName = u"sp_"_s + k.identity.code + suffix + u"_frm"_s;
    r.caption = k.identity.noun + title;
    r.action = u"kcgl_"_s + k.identity.code + suffix + u"b"_s;
    r.rightsStem = k.list.rightsStem.chopped(1) + QString::fromLatin1(stemTail);
    r.helpChapter = k.list.helpChapter;
    r.headerTable = k.tables.headerTable;
    r.lineTable = k.tables.lineTable;
    r.prefix = k.identity.prefix;
    return r;
}

}  // namespace ld::stock
