// Print and design of a payment or receipt from its management list.

#include "family/formsupport.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridrows.h"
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

}  // namespace

report::ReportTemplate MoneyListForm::printTemplate() const {
    report::DefaultTemplateSpec spec = family::forms::documentReportSpec(
        m_kind.noun, m_kind.headerColumns, kHeaderFields, m_kind.lineColumns, m_lines);
    spec.sumTitleObject = kTotalsTitle;
    for (report::ReportColumn& c : spec.columns) c.titleObject = lineTitleObjects().value(c.field.toLower());
    return report::buildDefaultTemplate(spec);
}

// The current document's header values by field name.
report::Variables MoneyListForm::printVariables() const {
    QVariantMap header;
    const dataset::DataSet* d = m_headers->dataSet();
    if (d && d->current() >= 0)
        for (const QString& f : d->fieldNames()) header.insert(f, d->get(f));
    return family::forms::headerVariables(m_kind.headerColumns, header);
}

// With lines the amount in capitals is what this document writes off (the
// lines' total of `bckje`); without lines it is the header's total, and the
// lines' titles stay off the paper.
void MoneyListForm::N60Click() {
    const bool lines = hasLines();
    const dataset::DataSet* header = m_headers->dataSet();
    double amount = 0;
    if (lines)
        amount = m_lines->footerValue(u"bckje"_s, 1);
    else if (header && header->current() >= 0)
        amount = header->getNumber(u"ze"_s);
    const QHash<QString, QString> memos{
        {u"YMemo88"_s, report::AmountInCapitals(dataset::roundTo(amount, ::gSpSz.jews))}};
    const grid::GridRows rows(m_lines, grid::GridRows::Columns::All);
    report::ReportContext ctx = shell::reportContext(m_kind.listForm, m_kind.listCaption);
    ctx.companyContact = false;  // a money document prints no company telephone or fax
    m_preview = report::printReport(this, ctx, printTemplate(), rows, printVariables(), memos,
                                    lines ? QStringList() : objectsWithoutLines());
}

void MoneyListForm::N61Click() {
    loadLines();
    m_designRows = std::make_unique<grid::GridRows>(m_lines, grid::GridRows::Columns::All);
    shell::designReport(this, m_kind.listForm, m_kind.listCaption, printTemplate(), m_designRows.get(),
                        printVariables());
}

}  // namespace ld::money
