// Print and design of a document above its lines from a money list: a payment
// or receipt with its write-off lines, or an advance with its offset lines.

#include "family/formsupport.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/commands.h"
#include "kit/report/capitals.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/reportpreview.h"
#include "money/money_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

// The objects that only a document with write-off lines prints: the lines'
// column titles and the label of their totals. Their names are fixed so that
// a designed template keeps them.
const QHash<QString, QString>& lineTitleObjects() {
    static const QHash<QString, QString> names{{u"dh"_s, u"YMemo500"_s},   {u"rq"_s, u"YMemo501"_s},
                                               {u"ze"_s, u"YMemo502"_s},   {u"yje"_s, u"YMemo503"_s},
                                               {u"wje"_s, u"YMemo504"_s},  {u"bckje"_s, u"YMemo505"_s},
                                               {u"hsje"_s, u"YMemo506"_s}, {u"bz"_s, u"YMemo507"_s}};
    return names;
}
const QString kTotalsTitle = u"YMemo508"_s;
const QStringList kLineObjects{u"YMemo500"_s, u"YMemo501"_s, u"YMemo502"_s, u"YMemo503"_s, u"YMemo504"_s,
                               u"YMemo505"_s, u"YMemo506"_s, u"YMemo507"_s, kTotalsTitle};
const QStringList kHeaderFields{u"djbh"_s, u"kdrq"_s, u"wldwbh"_s, u"wldwmc"_s, u"lx"_s, u"ze"_s,
                                u"zffs"_s, u"zhmc"_s, u"jbrxm"_s,  u"ysdh"_s,   u"bz"_s};
const QStringList kTotals{u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s};

// What a document without lines leaves off the paper: the named line objects
// and the built-in template's totals of the lines, which would print a row of
// empty boxes.
QStringList objectsWithoutLines() {
    QStringList out = kLineObjects;
    for (const QString& f : kTotals) out << u"Memo_s_"_s + f;
    return out;
}

// The current document's header values by field name.
report::Variables headerValues(const ListPrint& p) {
    QVariantMap header;
    const dataset::DataSet* d = p.headers->dataSet();
    if (d && d->current() >= 0)
        for (const QString& f : d->fieldNames()) header.insert(f, d->get(f));
    return family::forms::headerVariables(p.headerColumns, header);
}

}  // namespace

report::ReportTemplate listPrintTemplate(const ListPrint& p) {
    report::DefaultTemplateSpec spec =
        family::forms::documentReportSpec(p.title, p.headerColumns, kHeaderFields, p.lineColumns, p.lines);
    spec.sumTitleObject = kTotalsTitle;
    for (report::ReportColumn& c : spec.columns) c.titleObject = lineTitleObjects().value(c.field.toLower());
    return report::buildDefaultTemplate(spec);
}

report::ReportPreview* printListDocument(QWidget* parent, const ListPrint& p) {
    const bool lines = p.lines->rowCount() > 0;
    const dataset::DataSet* header = p.headers->dataSet();
    double amount = 0;
    if (lines)
        amount = p.lines->footerValue(u"bckje"_s, 1);
    else if (header && header->current() >= 0)
        amount = header->getNumber(u"ze"_s);
    const QHash<QString, QString> memos{
        {u"YMemo88"_s, report::AmountInCapitals(dataset::roundTo(amount, ::gSpSz.jews))}};
    const grid::GridRows rows(p.lines, grid::GridRows::Columns::All);
    report::ReportContext ctx = shell::reportContext(p.key, p.caption);
    ctx.companyContact = false;  // a money document prints no company telephone or fax
    return report::printReport(parent, ctx, listPrintTemplate(p), rows, headerValues(p), memos,
                               lines ? QStringList() : objectsWithoutLines());
}

void designListDocument(QWidget* parent, const ListPrint& p, std::unique_ptr<grid::GridRows>& rows) {
    rows = std::make_unique<grid::GridRows>(p.lines, grid::GridRows::Columns::All);
    shell::designReport(parent, p.key, p.caption, listPrintTemplate(p), rows.get(), headerValues(p));
}

}  // namespace ld::money
