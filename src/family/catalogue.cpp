#include "family/catalogue.h"

#include <QMutex>
#include <algorithm>

#include "family/line_rules.h"
#include "family/reports/reportkind.h"
#include "shell/menu_table.h"

namespace ld::family {

namespace {

QMutex& catalogueLock() {
    static QMutex m;
    return m;
}

std::vector<const DocumentKind*>& catalogue() {
    static std::vector<const DocumentKind*> c;
    return c;
}

std::vector<const reports::ReportKind*>& reportCatalogue() {
    static std::vector<const reports::ReportKind*> c;
    return c;
}

// The menu path is the help chapter's: "采购管理\\采购进货\\" stands under 采购管理/采购进货.
QString menuPathOf(const QString& helpChapter) {
    QString path = helpChapter;
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/')) path.chop(1);
    return path;
}

}  // namespace

database::DocumentTables kindTables(const DocumentKind& k) {
    database::DocumentTables t{.prefix = k.identity.prefix, .headerTable = k.tables.headerTable};
    for (const LineSet& set : k.lineSets()) t.lineTables << set.table;
    for (const LineSet& set : k.tables.storedLineSets) t.lineTables << set.table;
    // An advance's offset lines are edited over the stored advance, not saved
    // with it; a money kind made without its stored sets still names them.
    if (k.finance.settlement && !k.finance.settlement->offsetLineTable.isEmpty() &&
        !t.lineTables.contains(k.finance.settlement->offsetLineTable))
        t.lineTables << k.finance.settlement->offsetLineTable;
    return t;
}

database::KindFacts kindFacts(const DocumentKind& k) {
    // The automatic money document's side settles the kind's documents by
    // their write-off lines; a deposit is booked on the order itself instead.
    const bool settled = k.finance.money && k.finance.money->side && !k.finance.money->deposit;
    // A kind's list has the document lists' buttons unless it names its own
    // (the money lists).
    const bool listed = !k.list.rightsStem.isEmpty();
    return {.prefix = k.identity.prefix,
            .caption = k.identity.noun,
            .settledBy = settled ? k.finance.money->side->code : QString(),
            .negated = settled && k.finance.money->negated,
            .listRights = listed ? k.list.rightsStem : QString(),
            .listCaption = listed ? k.list.listCaption : QString(),
            .listButtons = k.list.listButtons,
            .code = k.identity.code,
            .costPlace = k.stock.costCalculation.place,
            .costByDefault = k.stock.costCalculation.byDefault};
}

void registerKind(const DocumentKind& k) {
    {
        QMutexLocker lock(&catalogueLock());
        auto& c = catalogue();
        const auto same = std::find_if(c.begin(), c.end(), [&k](const DocumentKind* d) {
            return d->identity.prefix == k.identity.prefix;
        });
        if (same != c.end()) {
            *same = &k;
        } else {
            c.push_back(&k);
        }
    }
    compileLines(k);
    database::registerDocumentTables(kindTables(k));
    database::registerKindFacts(kindFacts(k));
    if (!k.list.action.isEmpty()) shell::describeMenuEntry(kindMenuEntry(k));
}

shell::MenuEntry kindMenuEntry(const DocumentKind& k) {
    return {.name = k.list.action,
            .caption = k.list.listCaption,
            .menuPath = menuPathOf(k.list.helpChapter),
            .right = k.right(""),
            .formClass = QStringLiteral("T") + k.list.listForm};
}

void registerKinds(const std::vector<const DocumentKind*>& kinds) {
    for (const DocumentKind* k : kinds) registerKind(*k);
}

std::vector<const DocumentKind*> registeredDocumentKinds() {
    QMutexLocker lock(&catalogueLock());
    return catalogue();
}

const DocumentKind* kindOfNumber(const QString& djbh) {
    const DocumentKind* found = nullptr;
    for (const DocumentKind* k : registeredDocumentKinds()) {
        const QString& prefix = k->identity.prefix;
        if (!prefix.isEmpty() && djbh.startsWith(prefix) &&
            (!found || prefix.size() > found->identity.prefix.size()))
            found = k;
    }
    return found;
}

shell::MenuEntry reportMenuEntry(const reports::ReportKind& r) {
    return {.name = r.action,
            .caption = r.caption,
            .menuPath = menuPathOf(r.helpChapter),
            .right = r.rightsStem + u'z',
            .formClass = QStringLiteral("T") + r.formName};
}

database::ReportFacts reportFacts(const reports::ReportKind& r) {
    database::ReportFacts f{.rights = r.rightsStem, .caption = r.caption};
    const auto button = [&](int k, const QString& caption) {
        f.buttons.push_back({r.rightsLetter + QString::number(k), caption});
    };
    int k = 0;
    button(++k, QStringLiteral("查询"));
    button(++k, QStringLiteral("打印"));
    button(++k, QStringLiteral("设计"));
    if (r.goods) {
        button(++k, QStringLiteral("导出(无默认图)"));
        button(++k, QStringLiteral("导出(有默认图)"));
    } else {
        button(++k, QStringLiteral("导出"));
    }
    for (const QString& extra : r.extraRights) button(++k, extra);
    button(r.columnsRight(), QStringLiteral("网格列"));
    return f;
}

void registerReportKind(const reports::ReportKind& r) {
    {
        QMutexLocker lock(&catalogueLock());
        auto& c = reportCatalogue();
        const auto same = std::find_if(c.begin(), c.end(),
                                       [&r](const reports::ReportKind* d) { return d->action == r.action; });
        if (same != c.end()) {
            *same = &r;
        } else {
            c.push_back(&r);
        }
    }
    if (!r.rightsStem.isEmpty()) database::registerReportFacts(reportFacts(r));
    shell::describeMenuEntry(reportMenuEntry(r));
}

void registerReportKinds(const std::vector<const reports::ReportKind*>& kinds) {
    for (const reports::ReportKind* r : kinds) registerReportKind(*r);
}

std::vector<const reports::ReportKind*> registeredReportKinds() {
    QMutexLocker lock(&catalogueLock());
    return reportCatalogue();
}

}  // namespace ld::family
