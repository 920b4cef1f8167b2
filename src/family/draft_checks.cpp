#include "family/draft_checks.h"

#include <algorithm>

#include "database/schema.h"
#include "family/line_rules.h"
#include "family/number_check.h"
#include "family/operation.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::family {

using dataset::roundTo;

double lineAmountTotal(const DocumentKind& k, const DocumentDraft& d, int decimals) {
    const int at = compiledLines(k)->totalAt;
    double sum = 0;
    if (at >= 0)
        for (const LineDraft& l : d.lines) sum += l.values.value(at).toDouble();
    return roundTo(sum, decimals);
}

namespace {

// What names and bounds a header number: the name the operator knows it by
// and the range it may be stored in. A number column the kind writes that
// these do not name is held to the plain range under its column's name.
const std::vector<LineNumberRule>& headerNumberFacts() {
    static const std::vector<LineNumberRule> facts{
        {.column = u"zk"_s, .format = ColumnFormat::General, .title = u"折扣"_s, .savedMin = 0},
        {.column = u"hsl"_s,
         .format = ColumnFormat::General,
         .title = u"税率(%)"_s,
         .savedMin = 0,
         .savedMax = 1000},
        {.column = u"cxyje"_s, .format = ColumnFormat::Amount},
        {.column = u"sxdj"_s, .format = ColumnFormat::Amount, .title = u"所需订金"_s},
        {.column = u"ze"_s, .format = ColumnFormat::Amount, .title = u"总金额"_s},
    };
    return facts;
}

// Every number column of the header table the kind's save writes, as the
// schema describes the table, with its rule.
std::vector<LineNumberRule> headerNumbers(const DocumentKind& k) {
    std::vector<LineNumberRule> out;
    const auto& facts = headerNumberFacts();
    for (const QString& column : database::numberColumns(k.tables.headerTable)) {
        if (!k.tables.headerColumns.contains(column)) continue;
        const auto fact = std::find_if(facts.begin(), facts.end(),
                                       [&column](const LineNumberRule& n) { return n.column == column; });
        out.push_back(fact != facts.end() ? *fact : plainNumberRule(column, column));
    }
    return out;
}

template <class TitleOf>
void checkNumbers(QVariantMap& values, const std::vector<LineNumberRule>& columns, int amountDecimals,
                  TitleOf titleOf) {
    for (const LineNumberRule& n : columns) {
        if (values.contains(n.column))
            values.insert(n.column, checkedNumber(values.value(n.column), n, amountDecimals, titleOf(n)));
    }
}

// The deposit asked with the document (所需订金) lies between zero and the
// document's total, as its entry form holds it.
void checkDeposit(const DocumentKind& k, const DocumentDraft& d, int amountDecimals) {
    if (!k.tables.headerColumns.contains(u"sxdj"_s)) return;
    const QVariant v = d.header.value(u"sxdj"_s);
    if (!v.isValid() || v.isNull()) return;
    const QString abnormal = u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s;
    const double sxdj = v.toDouble();
    if (sxdj < 0) throw Refusal{k.forms.depositBelowZero.isEmpty() ? abnormal : k.forms.depositBelowZero};
    const double total = k.tables.hasTotal ? lineAmountTotal(k, d, amountDecimals)
                                           : roundTo(d.header.value(u"ze"_s).toDouble(), amountDecimals);
    if (sxdj > total) throw Refusal{abnormal};
}

// The lines of one set as they may be stored: every number checked once by
// the set's own rules and rounded.
void checkLines(const DocumentKind& k, const CompiledLineSet& set, std::vector<LineDraft>& lines,
                int amountDecimals) {
    for (LineDraft& l : lines) {
        checkLineNumbers(l.values, set, amountDecimals);
        if (!k.questions.nonNegativeLines) continue;
        for (const CompiledLineSet::Number& n : set.numbers) {
            if (l.values[n.at].toDouble() < 0)
                throw Refusal{set.lineName(set.keyAt >= 0 ? l.values[set.keyAt] : QVariant()) + n.rule.title +
                              u"不能小于零!"_s};
        }
    }
}

}  // namespace

// The draft as it may be stored: every number checked and rounded; the
// lines too unless `linesSettled` says the caller checked them.
DocumentDraft checkedDraft(const DocumentKind& k, const DocumentDraft& d, int amountDecimals,
                           bool linesSettled) {
    DocumentDraft out = d;
    // The amount paid or received with the document is named as its entry form labels it.
    const QString paid = k.finance.money ? k.finance.money->amountLabel : u"金额"_s;
    checkNumbers(out.header, headerNumbers(k), amountDecimals,
                 [&](const LineNumberRule& n) { return n.column == u"cxyje"_s ? paid : n.title; });
    const std::shared_ptr<const CompiledLines> lines = compiledLines(k);
    out.moreLines.resize(lines->sets.size() - 1);
    if (!linesSettled)
        for (size_t s = 0; s < lines->sets.size(); ++s)
            checkLines(k, lines->sets[s], s == 0 ? out.lines : out.moreLines[s - 1], amountDecimals);
    checkDeposit(k, out, amountDecimals);
    return out;
}

}  // namespace ld::family
