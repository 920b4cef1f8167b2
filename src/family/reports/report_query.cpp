#include "family/reports/report_query.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

#include "family/reports/report_parts.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

namespace {

const QString kSearchFailed = u"查询过程中出现错误!"_s;

// The line's amount in the base currency, tax included and tax taken out.
// A tax rate of -100 % would divide by zero; such a line's taxless amount
// stays empty rather than stopping the report. `sign` is a report's sign
// factor across kinds ("" for one kind). A kind without currency and tax
// rate (a transfer) counts the amount as it stands.
const QString kBaseAmount = atRate(u"COALESCE(b.je, 0)"_s);
QString baseAmount(const ReportKind& k, const QString& sign = {}) {
    return sign + (k.currency ? kBaseAmount : u"COALESCE(b.je, 0)"_s);
}
QString baseAmountNoTax(const ReportKind& k, const QString& sign = {}) {
    if (!k.currency) return baseAmount(k, sign);
    return sign + kBaseAmount + u" * 100.0 / NULLIF(100.0 + COALESCE(a.hsl, 0), 0)"_s;
}
// The line's quantity in the stock unit; empty when the conversion divides by 0.
QString stockQuantity(const QString& sign = {}) {
    return sign + u"b.sl * COALESCE(d.sntwo, 1) / NULLIF(COALESCE(d.snone, 1), 0)"_s;
}
const QString kStockQuantity = stockQuantity();

// A source's prefix and type name are constants of the program written into
// the statement; anything outside their patterns is a fault of the program.
QString checkedPrefix(const QString& prefix) {
    static const QRegularExpression plain(u"^[A-Z]{1,8}$"_s);
    if (!plain.match(prefix).hasMatch()) throw std::logic_error("report source prefix outside its pattern");
    return prefix;
}
QString checkedType(const QString& type) {
    static const QRegularExpression plain(u"^[\\p{L}\\p{N}]{1,20}$"_s);
    if (!plain.match(type).hasMatch()) throw std::logic_error("report source type outside its pattern");
    return type;
}
QString isSource(const ReportSource& s) { return u"a.djbh LIKE '"_s + checkedPrefix(s.prefix) + u"%'"_s; }

// The sources' documents: the kinds sharing the tables that the report does
// not read never count.
QString sourcesCondition(const std::vector<ReportSource>& sources) {
    QStringList any;
    for (const ReportSource& s : sources) any << isSource(s);
    return u"("_s + any.join(u" OR "_s) + u")"_s;
}

// "(CASE WHEN a.djbh LIKE 'CT%' THEN -1 ... ELSE 1 END) * ": each row's sign
// by its source; empty for a report of one kind. Within the sources'
// documents every kind not named negative counts positive.
QString signFactor(const ReportKind& k) { return sourceSignFactor(k.sources); }

// The type name of each row's source.
QString sourceType(const ReportKind& k) {
    QString cases;
    for (const ReportSource& s : k.sources)
        cases += u" WHEN "_s + isSource(s) + u" THEN '"_s + checkedType(s.type) + u"'"_s;
    return u"CASE"_s + cases + u" END"_s;
}

QString likeClause(const QString& column) { return column + u" LIKE ? ESCAPE '\\'"_s; }

// How a statement finds each line's conversion row. The conversion row is
// the first one (the lowest id) of the line's goods and unit, unit names
// compared without letter case as the stock routines do, so a duplicated row
// never doubles a line.
enum class Lookup {
    // For totals: the row is named by its own columns and by no row of its
    // goods and unit having a lower id; the server may pick every first row
    // at once (PostgreSQL hashes them), which for the lines of a day or a
    // year costs less than a look-up per line.
    AllAtOnce,
    // For lines shown in their order: joined from the table of the first rows,
    // derived once in the statement. Nothing in the statement is then asked
    // again for each line (a subquery per line), which would keep PostgreSQL
    // from sharing the reading of a long period's lines out among several
    // workers.
    FirstRows,
};

QString conversionJoin(const QString& alias, const QString& line, Lookup lookup = Lookup::AllAtOnce) {
    if (lookup == Lookup::FirstRows) {
        return u" LEFT JOIN (SELECT z.id, z.spbh, z.dwmc, z.snone, z.sntwo FROM sp_sp_dwb z WHERE NOT EXISTS"
               u" (SELECT 1 FROM sp_sp_dwb y WHERE y.spbh = z.spbh AND LOWER(y.dwmc) = LOWER(z.dwmc) AND y.id < z.id)) "_s +
               alias + u" ON "_s + alias + u".spbh = "_s + line + u".spbh AND LOWER("_s + alias + u".dwmc) = LOWER("_s +
               line + u".spdwmc)"_s;
    }
    return u" LEFT JOIN sp_sp_dwb "_s + alias + u" ON "_s + alias + u".spbh = "_s + line +
           u".spbh AND LOWER("_s + alias + u".dwmc) = LOWER("_s + line + u".spdwmc) AND NOT EXISTS (SELECT 1 FROM"
           u" sp_sp_dwb z WHERE z.spbh = "_s +
           alias + u".spbh AND LOWER(z.dwmc) = LOWER("_s + alias + u".dwmc) AND z.id < "_s + alias + u".id)"_s;
}

// Whether program text reads the goods master joined as hh ("hh.spflbh").
// Only program text is looked at: what the operator types is bound, never
// part of the statement.
bool readsGoodsMaster(const QString& sql) {
    static const QRegularExpression hh(u"\\bhh\\."_s);
    return hh.match(sql).hasMatch();
}

// The joins every report statement shares.
// Without `conversion` the unit conversion rows are not joined (a statement
// with no stock quantity). Without `goodsMaster` the goods master is not
// joined to the lines: totals name their goods afterwards, over the totals
// row, so their lines need the master only for a criterion on it. It is
// joined by its unique code, so leaving it out never changes the rows, while
// SQLite would still look up every line's goods item in it.
QString joins(const ReportKind& k, Lookup lookup = Lookup::AllAtOnce, bool conversion = true,
              bool goodsMaster = true) {
    return u" FROM "_s + k.headerTable + u" a LEFT JOIN "_s + k.lineTable + u" b ON b.djbh = a.djbh"_s +
           (k.currency ? rateJoin() : QString()) +
           (goodsMaster ? u" LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s : QString()) +
           (conversion ? conversionJoin(u"d"_s, u"b"_s, lookup) : QString());
}

Condition refuse(const QString& message) { return {.ret = 1, .message = message}; }

// A report kind's own document prefix is a constant of the program, written
// into the statement like the kind's fixed condition; only what the operator
// types is bound. A search without criteria then has no values, and the
// PostgreSQL driver hands out its rows as they arrive instead of first
// waiting for the whole result, as it does for a statement with values.
Condition prefixCondition(const QString& prefix) {
    static const QRegularExpression plain(u"^[A-Z]{1,8}$"_s);
    if (plain.match(prefix).hasMatch()) return {.sql = u"a.djbh LIKE '"_s + prefix + u"%'"_s};
    return {.sql = likeClause(u"a.djbh"_s), .values = {db::SqlDialect::startsWithPattern(prefix)}};
}

}  // namespace

QString sourceSign(const std::vector<ReportSource>& sources) {
    QString cases;
    for (const ReportSource& s : sources)
        if (s.sign < 0) cases += u" WHEN "_s + isSource(s) + u" THEN -1"_s;
    if (cases.isEmpty()) return u"1"_s;
    return u"(CASE"_s + cases + u" ELSE 1 END)"_s;
}

QString sourceSignFactor(const std::vector<ReportSource>& sources) {
    const QString sign = sourceSign(sources);
    return sign == u"1"_s ? QString() : sign + u" * "_s;
}

bool isCustomColumnCode(const QString& code) {
    static const QRegularExpression pattern(u"^zd[0-9]+$"_s);
    return pattern.match(code).hasMatch();
}

QString customColumnRef(const QString& alias, const QString& code) {
    if (!isCustomColumnCode(code)) return {};
    return alias + u'.' + db::SqlDialect::quoteIdentifier(code);
}

QString customSelectTail(const QStringList& codes, const QString& alias) {
    QString out;
    for (const QString& code : codes) {
        const QString ref = customColumnRef(alias, code);
        if (!ref.isEmpty()) out += u", "_s + ref;
    }
    return out;
}

Condition multiChoiceCondition(const QString& column, const QString& text, const QString& label, bool ignoreCase) {
    if (text.isEmpty()) return {};
    // Without letter case both sides are lowered by the server, the same way.
    const QString lhs = ignoreCase ? u"LOWER("_s + column + u")"_s : column;
    const QString value = ignoreCase ? u"LOWER(?)"_s : u"?"_s;
    QChar separator;
    if (text.contains(u'/'))
        separator = u'/';
    else if (text.contains(u'\\'))
        separator = u'\\';
    else
        return {.sql = lhs + u" = "_s + value, .values = {text}};
    if (!text.startsWith(separator) || !text.endsWith(separator)) return refuse(label + u"不规范!"_s);
    const bool include = separator == u'/';
    QStringList pieces;
    QVariantList values;
    for (const QString& name : text.split(separator, Qt::SkipEmptyParts)) {
        pieces << u"("_s + lhs + (include ? u" = "_s : u" <> "_s) + value + u")"_s;
        values << name;
    }
    if (pieces.isEmpty()) return {.sql = lhs + u" = "_s + value, .values = {QString()}};
    return {.sql = u"("_s + pieces.join(include ? u" OR "_s : u" AND "_s) + u")"_s, .values = values};
}

namespace {

// The four salesperson roles of a sales header: code and name columns.
const std::pair<const char*, const char*> kRoles[] = {
    {"zrbh", "zrxm"}, {"kfybh", "kfyxm"}, {"gdybh", "gdyxm"}, {"ywybh", "ywyxm"}};

// A person in any role; with both a code and a name, the two in one role.
Condition salespersonCondition(const QString& code, const QString& name) {
    QStringList any;
    QVariantList values;
    for (const auto& [codeColumn, nameColumn] : kRoles) {
        QStringList both;
        if (!code.isEmpty()) {
            both << u"a."_s + QLatin1StringView(codeColumn) + u" = ?"_s;
            values << code;
        }
        if (!name.isEmpty()) {
            both << u"a."_s + QLatin1StringView(nameColumn) + u" = ?"_s;
            values << name;
        }
        any << u"("_s + both.join(u" AND "_s) + u")"_s;
    }
    return {.sql = u"("_s + any.join(u" OR "_s) + u")"_s, .values = values};
}

// The source filter: the sources a multi-choice text of type names keeps.
Condition sourceFilterCondition(const std::vector<ReportSource>& sources, const QString& text, const QString& label) {
    QStringList names;
    bool include = true;
    if (text.contains(u'/') || text.contains(u'\\')) {
        const QChar separator = text.contains(u'/') ? u'/' : u'\\';
        if (!text.startsWith(separator) || !text.endsWith(separator)) return refuse(label + u"不规范!"_s);
        include = separator == u'/';
        names = text.split(separator, Qt::SkipEmptyParts);
    } else {
        names = {text};
        // A plain text that names no source is no choice at all.
        if (std::none_of(sources.begin(), sources.end(), [&](const ReportSource& s) { return s.type == text; }))
            return {};
    }
    std::vector<ReportSource> kept;
    for (const ReportSource& s : sources)
        if (names.contains(s.type) == include) kept.push_back(s);
    // A list naming no known source chooses nothing: no condition either way.
    if (include && kept.empty()) return {};
    if (kept.size() == sources.size()) return {};
    if (kept.empty()) return {.sql = u"1 = 0"_s};
    return {.sql = sourcesCondition(kept)};
}

}  // namespace

bool typedInUpperCase(const QString& key) {
    return key == u"djbh"_s || key == u"sfsh"_s || key == u"sfzf"_s;
}

Condition criteriaCondition(const std::vector<Criterion>& criteria, const ReportSearch& search,
                            const QString& customAlias, const std::vector<ReportSource>& sources) {
    db::Where w;
    for (const Criterion& c : criteria) {
        switch (c.match) {
        case Match::DateFrom:
        case Match::DateTo: {
            const QDate day = search.dates.value(c.key);
            if (!day.isValid()) break;
            if (c.match == Match::DateFrom)
                w.add(c.column + u" >= ?"_s, QDateTime(day, QTime(0, 0)));
            else
                w.add(c.column + u" < ?"_s, QDateTime(day.addDays(1), QTime(0, 0)));
            break;
        }
        default: {
            const QString typed = search.texts.value(c.key);
            if (typed.isEmpty()) break;
            const QString text = typedInUpperCase(c.key) ? typed.toUpper() : typed;
            switch (c.match) {
            case Match::State:
            case Match::Equals:
                w.add(c.ignoreCase ? u"LOWER("_s + c.column + u") = LOWER(?)"_s : c.column + u" = ?"_s, text);
                break;
            case Match::Contains: w.add(likeClause(c.column), db::SqlDialect::containsPattern(text)); break;
            case Match::Category: w.add(likeClause(c.column), db::SqlDialect::startsWithPattern(text)); break;
            case Match::Barcode: {
                const QString alias = c.column.section(u'.', 0, 0);
                const QString pattern = db::SqlDialect::containsPattern(text);
                w.add(u"("_s + likeClause(c.column) + u" OR EXISTS (SELECT 1 FROM sp_sp_txmb t WHERE t.spbh = "_s +
                          alias + u".spbh AND "_s + likeClause(u"t.sptxm"_s) + u"))"_s,
                      QVariantList{pattern, pattern});
                break;
            }
            case Match::WarehouseFilter: {
                const Condition m = multiChoiceCondition(c.column, text, c.label, c.ignoreCase);
                if (!m.ok()) return m;
                w.add(m.sql, m.values);
                break;
            }
            case Match::SalespersonCode:
            case Match::SalespersonName: {
                // The code's criterion takes the name with it; the name alone has its own.
                const QString code = search.texts.value(u"ywybh"_s);
                if (c.match == Match::SalespersonName && !code.isEmpty()) break;
                const Condition m = salespersonCondition(code, search.texts.value(u"ywyxm"_s));
                w.add(m.sql, m.values);
                break;
            }
            case Match::SourceFilter: {
                const Condition m = sourceFilterCondition(sources, text, c.label);
                if (!m.ok()) return m;
                if (!m.sql.isEmpty()) w.add(m.sql, m.values);
                break;
            }
            default: break;
            }
        }
        }
    }
    for (const CustomCriterion& cc : search.custom) {
        if (cc.value.isEmpty()) continue;
        const QString ref = customColumnRef(customAlias, cc.zdbh);
        if (ref.isEmpty()) return refuse(kSearchFailed);
        if (cc.numeric) {
            bool ok = false;
            const double v = cc.value.trimmed().toDouble(&ok);
            if (!ok) return refuse(kSearchFailed);
            w.add(ref + u" = ?"_s, v);
        } else if (cc.commonValues) {
            w.add(ref + u" = ?"_s, cc.value);
        } else {
            w.add(likeClause(ref), db::SqlDialect::containsPattern(cc.value));
        }
    }
    return {.sql = w.andSql(), .values = w.values()};
}

namespace {

Statement compose(const ReportKind& k, const db::Where& w, const QStringList& custom, int limit = 0) {
    const QString tail = customSelectTail(custom);
    if (k.compose) {
        ComposedStatement composed = k.compose(w.andSql(), tail, limit);
        return {.sql = std::move(composed.sql), .values = w.values() + composed.values};
    }
    const QString where = w.sql();
    const QVariantList& values = w.values();
    QString inner;
    QString outer;
    const QString sign = signFactor(k);
    // Totals read the goods master over their lines only where their search
    // or grouping names it.
    const bool linesReadGoods =
        readsGoodsMaster(where + k.extraJoins + k.totals.carried + k.totals.keys.join(u", "_s));
    if (k.shape == Shape::Lines) {
        // Across kinds the line's quantity and amount and the document's
        // total carry the source's sign; every other column is as stored.
        const auto field = [&](const QString& alias, const QString& f) {
            if (!sign.isEmpty() && (f == u"sl"_s || f == u"je"_s || f == u"ze"_s))
                return sign + alias + u'.' + f + u" AS "_s + f;
            return alias + u'.' + f;
        };
        QStringList select;
        for (const QString& f : k.headerFields) select << field(u"a"_s, f);
        for (const QString& f : k.lineFields) select << field(u"b"_s, f);
        for (const QString& f : k.lineZeroed) select << u"COALESCE(b."_s + f + u", 0) AS "_s + f;
        if (!k.executedField.isEmpty())
            select << u"COALESCE(b."_s + k.executedField + u", 0) AS "_s + k.executedField
                   << u"b.sl - COALESCE(b."_s + k.executedField + u", 0) AS hssl"_s;
        if (!k.sources.empty()) select << sourceType(k) + u" AS djlx"_s;
        select << baseAmount(k, sign) + u" AS sumwqsje"_s << baseAmountNoTax(k, sign) + u" AS sumyqsje"_s
               << u"hh.spdwmc AS kcdwmc"_s << stockQuantity(sign) + u" AS sumsl"_s;
        if (k.cost) select << u"("_s + stockQuantity(sign) + u") * b.cbj AS sumcbje"_s;
        inner = u"SELECT "_s + select.join(u", "_s) + tail + joins(k, Lookup::FirstRows) + k.extraJoins + where;
        // With cost the averages are prices of one stock unit; without, of
        // one unit of the line as entered.
        const QString per = k.cost ? u"a.sumsl"_s : u"a.sl"_s;
        outer = u"SELECT a.*, CASE WHEN COALESCE("_s + per + u", 0) = 0 THEN 0 ELSE a.sumwqsje / "_s + per +
                u" END AS avgwqsdj, CASE WHEN COALESCE("_s + per + u", 0) = 0 THEN 0 ELSE a.sumyqsje / "_s + per +
                u" END AS avgyqsdj"_s;
        if (k.cost)
            outer += u", COALESCE(a.sumwqsje, 0) - COALESCE(a.sumcbje, 0) AS xsmlwqs,"
                     u" COALESCE(a.sumyqsje, 0) - COALESCE(a.sumcbje, 0) AS xsmlyqs"_s;
        outer += u" FROM ("_s + inner + u") a ORDER BY "_s + k.lineOrder;
    } else if (k.shape == Shape::GroupTotals) {
        const GroupTotals& g = k.totals;
        QStringList keys;
        // The totals row's columns by name: the connection keeps no statement
        // selecting "t.*" prepared (a "*" could change shape), so every search
        // of the report would be prepared and planned anew.
        QStringList totals;
        for (const QString& key : g.keys) {
            keys << key + u" AS "_s + key.section(u'.', 1);
            totals << key.section(u'.', 1);
        }
        if (g.quantities) totals << u"sumsl"_s;
        totals << u"sumwqsje"_s << u"sumyqsje"_s;
        if (k.cost && g.quantities) totals << u"sumcbje"_s;
        static const QRegularExpression carriedName(u"\\bAS\\s+(\\w+)"_s);
        for (const QRegularExpressionMatch& m : carriedName.globalMatch(g.carried)) totals << m.captured(1);
        // A group with one unconvertible line has no stock quantity (and no
        // cost): a total without that line would look right and be wrong.
        const QString unconvertible = u"MAX(CASE WHEN d.snone = 0 THEN 1 ELSE 0 END) = 1"_s;
        inner = u"SELECT "_s + keys.join(u", "_s);
        if (g.quantities)
            inner += u", CASE WHEN "_s + unconvertible + u" THEN NULL ELSE SUM("_s + stockQuantity(sign) +
                     u") END AS sumsl"_s;
        inner += u", SUM("_s + baseAmount(k, sign) + u") AS sumwqsje, SUM("_s + baseAmountNoTax(k, sign) + u") AS sumyqsje"_s;
        if (k.cost && g.quantities)
            inner += u", CASE WHEN "_s + unconvertible + u" THEN NULL ELSE SUM(("_s + stockQuantity(sign) +
                     u") * b.cbj) END AS sumcbje"_s;
        inner += g.carried + joins(k, Lookup::AllAtOnce, g.quantities, linesReadGoods) + k.extraJoins + where +
                 u" GROUP BY "_s +
                 g.keys.join(u", "_s);
        outer = u"SELECT t."_s + totals.join(u", t."_s) + g.names + (g.goods ? tail : QString());
        if (g.quantities)
            outer += u", CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE COALESCE(t.sumwqsje, 0) / t.sumsl END AS avgwqsdj,"
                     u" CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE COALESCE(t.sumyqsje, 0) / t.sumsl END AS avgyqsdj"_s;
        if (k.cost && g.quantities)
            outer += u", CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE COALESCE(t.sumcbje, 0) / t.sumsl END AS avgcbj,"
                     u" COALESCE(t.sumwqsje, 0) - COALESCE(t.sumcbje, 0) AS xsmlwqs,"
                     u" COALESCE(t.sumyqsje, 0) - COALESCE(t.sumcbje, 0) AS xsmlyqs"_s;
        outer += u" FROM ("_s + inner + u") t"_s + g.namesJoin + u" ORDER BY "_s + g.order;
    } else if (k.shape == Shape::PriceAnalysis) {
        // The unit price of a line per stock unit in the base currency; 0 for
        // a quantity of 0 and none for a line whose unit conversion divides by
        // 0, which then takes no part in any of the prices.
        const auto price = [](const QString& line, const QString& rate, const QString& conv) {
            const QString q = u"("_s + line + u".sl * COALESCE("_s + conv + u".sntwo, 1) / NULLIF(COALESCE("_s + conv +
                              u".snone, 1), 0))"_s;
            return u"CASE WHEN "_s + q + u" = 0 THEN 0 ELSE COALESCE("_s + line + u".je, 0) * COALESCE("_s + rate +
                   u".hl, 1) / "_s + q + u" END"_s;
        };
        inner = u"SELECT b.spbh, MAX(b.id) AS zjid, MAX("_s + price(u"b"_s, u"w"_s, u"d"_s) + u") AS wmaxdj, MIN("_s +
                price(u"b"_s, u"w"_s, u"d"_s) + u") AS wmindj, SUM(CASE WHEN d.snone = 0 THEN NULL ELSE "_s +
                kBaseAmount + u" END) AS sumje, SUM("_s + kStockQuantity + u") AS sumq"_s + joins(k) + where +
                u" GROUP BY b.spbh"_s;
        // The latest line is the chosen line saved last: the greatest id.
        outer = u"SELECT t.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, t.wmaxdj, t.wmindj,"
                u" CASE WHEN COALESCE(t.sumq, 0) = 0 THEN 0 ELSE t.sumje / t.sumq END AS wavgdj, "_s +
                price(u"l"_s, u"lw"_s, u"ld"_s) + u" AS avgwqszjdj, l.zk, h.kdrq AS zjkdrq, hh.sptxm"_s + tail +
                u" FROM ("_s + inner + u") t JOIN "_s + k.lineTable + u" l ON l.id = t.zjid JOIN "_s + k.headerTable +
                u" h ON h.djbh = l.djbh LEFT JOIN sp_spb hh ON hh.spbh = t.spbh"
                u" LEFT JOIN sp_bbyhlb lw ON lw.bbmc = h.bbmc"_s +
                conversionJoin(u"ld"_s, u"l"_s) + u" ORDER BY t.spbh"_s;
    } else {
        // The lines are totalled by goods code alone and the goods master's
        // columns joined to the totals afterwards: the code is unique in the
        // master, so the rows are the same as grouping by every shown column,
        // while the server groups narrow rows, once per line, instead of
        // sorting wide ones. A goods item with one unconvertible line has no
        // stock quantity: a total without that line would look right and be
        // wrong.
        inner = u"SELECT b.spbh, CASE WHEN MAX(CASE WHEN d.snone = 0 THEN 1 ELSE 0 END) = 1 THEN NULL ELSE SUM("_s +
                stockQuantity(sign) + u") END AS sumsl, SUM("_s + baseAmount(k, sign) + u") AS sumwqsje, SUM("_s +
                baseAmountNoTax(k, sign) + u") AS sumyqsje"_s + joins(k, Lookup::AllAtOnce, true, linesReadGoods) +
                where + u" GROUP BY b.spbh"_s;
        outer = u"SELECT t.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc, t.sumsl, t.sumwqsje, t.sumyqsje"_s +
                tail +
                u", CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE t.sumwqsje / t.sumsl END AS avgwqsdj,"
                u" CASE WHEN COALESCE(t.sumsl, 0) = 0 THEN 0 ELSE t.sumyqsje / t.sumsl END AS avgyqsdj"
                u" FROM ("_s +
                inner + u") t LEFT JOIN sp_spb hh ON hh.spbh = t.spbh ORDER BY "_s + k.goodsOrder;
    }
    return {.sql = outer, .values = values};
}

}  // namespace

Statement reportStatement(const ReportKind& k, const ReportSearch& search, const QStringList& customColumns) {
    db::Where w;
    if (!k.sources.empty()) {
        w.add(sourcesCondition(k.sources));
    } else if (!k.prefix.isEmpty()) {
        const Condition p = prefixCondition(k.prefix);
        w.add(p.sql, p.values);
    }
    if (k.excludeVoid) w.add(u"a.sfzf = 'N'"_s);
    if (!k.fixedCondition.isEmpty()) w.add(k.fixedCondition, k.fixedValues);
    const Condition c = criteriaCondition(k.criteria, search, u"hh"_s, k.sources);
    if (!c.ok()) return {.ret = c.ret, .message = c.message};
    if (!c.sql.isEmpty()) w.add(c.sql, c.values);
    return compose(k, w, customColumns);
}

Statement emptyReportStatement(const ReportKind& k, const QStringList& customColumns) {
    db::Where w;
    w.add(u"1 = 2"_s);
    return compose(k, w, customColumns);
}

Statement openingStatement(const ReportKind& k, const QStringList& customColumns, db::Backend backend) {
    if (k.openingLimit <= 0 || !k.compose) return emptyReportStatement(k, customColumns);
    if (k.firstPage) {
        ComposedStatement first = k.firstPage(backend, customSelectTail(customColumns), k.openingLimit);
        return {.sql = std::move(first.sql), .values = std::move(first.values)};
    }
    return compose(k, db::Where{}, customColumns, k.openingLimit);
}

int ReportRows::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ReportRows::value(int row, const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= int(rows.size())) return {};
    return rows[size_t(row)][i];
}

ReportRows runStatement(db::Connection& c, const Statement& s) {
    ReportRows out;
    db::Query q = c.prepare(s.sql);
    q.bindAll(s.values);
    q.exec();
    for (int i = 0; i < q.columnCount(); ++i) out.fields << q.columnName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(out.fields.size());
        for (int i = 0; i < out.fields.size(); ++i) row << q.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

namespace {

// One pass over the rows for every footer column. A document's lines usually
// follow each other, so a row of the same document as the one before is
// recognised without a lookup.
template <class Rows>
QHash<QString, double> totalsOver(const ReportKind& k, const Rows& rows) {
    struct Sum {
        QString field;
        int index;
        bool oncePerDocument;
        double value = 0;
    };
    std::vector<Sum> sums;
    for (const ReportColumn& col : k.columns) {
        if (col.footer == Footer::None) continue;
        sums.push_back({col.field, rows.fieldIndex(col.field), col.footer == Footer::SumOncePerDocument});
    }
    const int doc = rows.fieldIndex(u"djbh"_s);
    QSet<QString> seen;
    QString previous;
    for (int r = 0; r < rows.rowCount(); ++r) {
        bool firstOfDocument = true;
        if (doc >= 0) {
            const QString djbh = rows.text(r, doc);
            if (r > 0 && djbh == previous) {
                firstOfDocument = false;
            } else {
                const qsizetype before = seen.size();
                seen.insert(djbh);
                firstOfDocument = seen.size() != before;
                previous = djbh;
            }
        }
        for (Sum& s : sums) {
            if (s.index < 0 || (s.oncePerDocument && doc >= 0 && !firstOfDocument)) continue;
            s.value += rows.number(r, s.index);
        }
    }
    QHash<QString, double> out;
    for (const Sum& s : sums) out.insert(s.field, s.value);
    return out;
}

// ReportRows read like a dataset.
struct HeldRows {
    const ReportRows& rows;
    int fieldIndex(const QString& name) const { return rows.fieldIndex(name); }
    int rowCount() const { return int(rows.rows.size()); }
    QString text(int r, int f) const { return rows.rows[size_t(r)][f].toString(); }
    double number(int r, int f) const { return rows.rows[size_t(r)][f].toDouble(); }
};

}  // namespace

QHash<QString, double> footerTotals(const ReportKind& k, const ReportRows& rows) {
    return totalsOver(k, HeldRows{rows});
}

QHash<QString, double> footerTotals(const ReportKind& k, const dataset::DataSet& rows) { return totalsOver(k, rows); }

QDate firstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }
QDate lastOfMonth(const QDate& day) { return QDate(day.year(), day.month(), day.daysInMonth()); }

}  // namespace ld::family::reports
