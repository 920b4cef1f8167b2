#include "money/money_ops.h"

#include "database/numbering.h"
#include "database/procedures.h"
#include "database/schema.h"
#include "family/line_rules.h"
#include "family/number_check.h"
#include "family/operation.h"
#include "kit/dataset/numbers.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using dataset::roundTo;

using family::Refusal;
using family::refuseUnlessRetryable;
using family::runOperation;

QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString().trimmed(); }

bool rowExists(db::Connection& c, const QString& table, const QString& column, const QString& value) {
    return c.exists(u"SELECT 1 FROM "_s + table + u" WHERE "_s + column + u" = ?"_s, {value});
}

}  // namespace

LineDraft makeWriteOffLine(const MoneyKind& k, const SettledDocument& d, int decimals) {
    const double sign = k.negated(d.djbh) ? -1 : 1;
    const double ze = roundTo(sign * d.ze, decimals), yje = roundTo(sign * d.yje, decimals);
    const double wje = roundTo(ze - yje, decimals);
    return {.values = {d.djbh, d.kdrq, ze, yje, wje, wje, 0.0, QString()}};
}

void settleLine(LineDraft& l, int decimals) {
    // The lines' numbers and derived amount are the same on either side.
    static const family::CompiledLineSet set = family::compileLineSet({.table = {},
                                                                       .columns = family::writeOffLineColumns(),
                                                                       .rules = family::writeOffLineRules(database::paymentSide())});
    // A value the row lacks counts blank. The rules take any finite amount;
    // the save's checks refuse one that is none.
    l.values.resize(set.columns.size());
    QString unused;
    family::settleRow(l.values, set, {.amount = decimals}, {}, false, unused);
}

SettledLookup lookupSettledDocument(db::Connection& c, const MoneyKind& k, const QString& dh, const QString& partner,
                                    bool typed, int decimals) {
    SettledLookup r;
    const QString noun = k.settledNoun();
    const std::optional<SettledDocument> d = settledDocument(c, k, dh.trimmed());
    // A number of the other side is no document of this one.
    bool sideOk = false;
    for (const QString& p : k.side->settledPrefixes()) sideOk = sideOk || dh.trimmed().toUpper().startsWith(p);
    if (!sideOk || !d) {
        r.ret = 1;
        r.message = typed ? u"无此"_s + noun + u"!"_s : u"没有这个"_s + noun + u"!"_s;
        return r;
    }
    if (!partner.trimmed().isEmpty() && d->wldwbh.trimmed() != partner.trimmed()) {
        r.ret = 1;
        r.message = u"此"_s + noun + u"不是属于此往来单位的!"_s;
    } else if (d->sfsh == u"N"_s) {
        r.ret = 1;
        r.message = u"此"_s + noun + u"没有审核,不能使用!"_s;
    } else if (d->sfzf == u"Y"_s) {
        r.ret = 1;
        r.message = u"此"_s + noun + u"已经作废,不能使用!"_s;
    } else {
        r.line = makeWriteOffLine(k, *d, decimals);
    }
    return r;
}

std::optional<double> moneyTotal(const QVariantMap& header, const std::vector<LineDraft>& lines, int decimals) {
    if (!lines.empty()) {
        double sum = 0;
        for (const LineDraft& l : lines) sum += roundTo(l.values.value(WriteOffColumn::bckje).toDouble(), decimals);
        return roundTo(sum, decimals);
    }
    const std::optional<double> typed = dataset::readDecimal(text(header, "total"));
    if (!typed || !dataset::isStorable(*typed)) return std::nullopt;
    return roundTo(*typed, decimals);
}

namespace {

const QStringList kPartnerColumns{u"wldwmc"_s, u"dz"_s, u"yb"_s, u"shouji"_s, u"zk"_s, u"dh"_s, u"cz"_s};
const QString kPartnerSelect = u"SELECT ty, wldwmc, dz, yb, shouji, zk, dh, cz FROM sp_wldwb WHERE wldwbh = ?"_s;

// The details of a partner row read by kPartnerSelect; those of no partner
// when `q` stands on none.
QVariantMap detailsOf(const db::Query* q) {
    QVariantMap out;
    for (const QString& col : kPartnerColumns)
        out.insert(col, q ? q->value(col) : col == u"zk"_s ? QVariant() : QVariant(u""_s));
    return out;
}

}  // namespace

QVariantMap partnerDetails(db::Connection& c, const QString& wldwbh) {
    if (wldwbh.isEmpty()) return detailsOf(nullptr);
    auto q = c.exec(kPartnerSelect, {wldwbh});
    return detailsOf(q.next() ? &q : nullptr);
}

std::optional<std::pair<QString, QString>> splitContact(const QString& text) {
    // The id stands in the last bracket pair: a name may hold brackets itself.
    const qsizetype open = text.lastIndexOf(u"【"_s);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u"】"_s, open + 1);
    if (open < 0 || close < 0) return std::nullopt;
    return std::pair{text.left(open), text.mid(open + 1, close - open - 1)};
}

namespace {

DraftCheck refused(const QString& message, const char* focus) {
    DraftCheck r;
    r.ret = 1;
    r.message = message;
    r.focus = QString::fromLatin1(focus);
    return r;
}

}  // namespace

DraftCheck checkMoneyTerms(db::Connection& c, const MoneyKind& k, const QVariantMap& h, bool hasLines,
                           const MoneyChecks& rules) {
    const auto required = [&](const char* key, const char* column) {
        return rules.required.contains(QString::fromLatin1(key)) && text(h, column).isEmpty();
    };
    if (required("wldw", "wldwbh")) return refused(u"往来单位编号不能为空!"_s, "wldwbh");
    if (required("lxr", "lxr")) return refused(u"联系人不能为空!"_s, "lxr");
    if (required("zffs", "zffs")) return refused(u"支付方式不能为空!"_s, "zffs");
    if (required("zhmc", "zhmc")) return refused(u"帐户名称不能为空!"_s, "zhmc");
    if (required("lx", "lx")) return refused(k.verb + u"类型不能为空!"_s, "lx");
    if (rules.severalCurrencies && required("bbmc", "bbmc")) return refused(u"交易币别不能为空!"_s, "bbmc");
    const QString lx = text(h, "lx");
    // Only the three types mean anything to the reports and the offsets.
    if (!lx.isEmpty() && !k.types.contains(lx)) return refused(u"没有这个"_s + k.verb + u"类型,请从下拉框中选择!"_s, "lx");
    const bool advance = lx == k.advanceType();
    if (advance && hasLines)
        return refused(k.verb + u"类型为"_s + k.advanceType() + u",请不要添加"_s + k.settledNoun() + u"!"_s, "lx");
    const QString dddh = text(h, "dddh").toUpper();
    if (advance && !dddh.isEmpty()) {
        auto q = c.exec(u"SELECT sfsh, sfzf FROM "_s + k.orderTable + u" WHERE djbh = ?"_s, {dddh});
        if (!q.next()) return refused(k.orderNoun + u"中没有这个"_s + k.orderNoun + u"号!"_s, "dddh");
        if (q.text(u"sfsh"_s) == u"N"_s) return refused(k.orderNoun + u"号还没有审核!"_s, "dddh");
        if (q.text(u"sfzf"_s) == u"Y"_s) return refused(k.orderNoun + u"号已经被作废!"_s, "dddh");
    }
    return {};
}

DraftCheck checkMoneyParties(db::Connection& c, const QVariantMap& h, bool hasLines, const MoneyChecks& rules,
                             int decimals) {
    const QString wldwbh = text(h, "wldwbh");
    DraftCheck passed;
    if (!wldwbh.isEmpty()) {
        // The details are read with the check, so the save need not read the partner again.
        auto q = c.exec(kPartnerSelect, {wldwbh});
        if (!q.next()) return refused(u"往来单位信息中没有这个往来单位编号!"_s, "wldwbh");
        if (q.text(u"ty"_s) == u"Y"_s) return refused(u"这个往来单位编号已经被停用,不能再用!"_s, "wldwbh");
        passed.partnerRow = detailsOf(&q);
    }
    if (const QString lxr = text(h, "lxr"); !lxr.isEmpty()) {
        const auto parts = splitContact(lxr);
        bool ok = false;
        const qint64 id = parts ? parts->second.toLongLong(&ok) : 0;
        if (!parts || !ok) return refused(u"没有这个联系人,请从下拉框中选择!"_s, "lxr");
        auto q = c.exec(u"SELECT wldwbh FROM sp_wldw_lxrb WHERE id = ?"_s, {id});
        if (!q.next() || q.text(u"wldwbh"_s).trimmed().toUpper() != wldwbh.toUpper())
            return refused(u"没有这个联系人,请从下拉框中选择!"_s, "lxr");
    }
    if (const QString zffs = text(h, "zffs"); !zffs.isEmpty() && !rowExists(c, u"sp_zffsb"_s, u"zffs"_s, zffs))
        return refused(u"没有这个支付方式,请从下拉框中选择!"_s, "zffs");
    if (const QString zhmc = text(h, "zhmc"); !zhmc.isEmpty() && !rowExists(c, u"sp_zhxxb"_s, u"zhmc"_s, zhmc))
        return refused(u"没有这个帐户名称,请从下拉框中选择!"_s, "zhmc");
    if (const QString bbmc = text(h, "bbmc");
        rules.severalCurrencies && !bbmc.isEmpty() && !rowExists(c, u"sp_bbyhlb"_s, u"bbmc"_s, bbmc))
        return refused(u"没有这个交易币别,请从下拉框中选择!"_s, "bbmc");
    if (!hasLines) {
        if (text(h, "total").isEmpty()) return refused(u"总额不能为空!"_s, "total");
        if (!moneyTotal(h, {}, decimals)) return refused(u"您输入的不是小数类型的总额!"_s, "total");
    }
    return passed;
}

DraftCheck checkWriteOffLines(db::Connection& c, const MoneyKind& k, const std::vector<LineDraft>& lines,
                              const QString& wldwbh, int decimals) {
    using W = WriteOffColumn;
    const std::shared_ptr<const family::CompiledLines> compiled = family::compiledLines(k.document);
    const family::CompiledLineSet& set = compiled->sets.front();
    DraftCheck r;
    r.lines = lines;
    QSet<QString> seen;
    QStringList numbers;
    for (LineDraft& l : r.lines) {
        // A value the row lacks counts blank.
        QVariantList& row = l.values;
        row.resize(set.columns.size());
        const QString dh = row[W::dh].toString();
        const QString number = dh.trimmed();
        if (number.isEmpty()) return refused(u"网格中的"_s + k.settledNoun() + u"不能为空!"_s, "line");
        const QDate rq = row[W::rq].toDate();
        if (!rq.isValid()) return refused(u"网格中的"_s + k.dateTitle + u"不能为空!"_s, "line");
        const QString key = number.toUpper();
        if (seen.contains(key))
            return refused(u"网格中存在"_s + k.settledNoun() + dh + u"重复,请删除后再保存!"_s, "line");
        seen.insert(key);
        row[W::dh] = number;
        row[W::rq] = rq;
        row[W::bz] = row[W::bz].toString();
        // Every amount checked once by the lines' own rules, naming the
        // document; what is left open derived from the rounded amounts.
        if (const QString refusal = family::settleStoredLine(row, set, decimals); !refusal.isEmpty())
            return refused(refusal, "line");
        if (database::isSettledNumber(*k.side, number)) numbers << number;
    }
    // No line may name a document of another partner than the document's,
    // which is the header's or, without one, that of the first line's
    // document that has one; the audit holds the lines to it too, by the same
    // rule, under its locks. Every line's document is read by one statement.
    const QHash<QString, database::SettledRow> rows = database::readSettledRows(c, *k.side, numbers);
    std::vector<database::SettledRow> inOrder;
    for (const QString& dh : numbers) inOrder.push_back(rows.value(dh));
    r.partner = database::settlingPartner(wldwbh, inOrder);
    for (const QString& dh : numbers) {
        const database::SettledRow row = rows.value(dh);
        if (database::belongsToOtherPartner(row, r.partner))
            return refused(database::writeOffRefusal(*k.side, dh, database::SettleBar::OtherPartner, r.partner), "line");
    }
    return r;
}

DraftCheck checkDraft(db::Connection& c, const MoneyKind& k, const family::DocumentDraft& d, const MoneyChecks& rules,
                      int decimals) {
    const QVariantMap& h = d.header;
    const bool hasLines = !d.lines.empty();
    if (rules.required.contains(u"jbr"_s) && text(h, "jbrbh").isEmpty()) return refused(u"经办人编号不能为空!"_s, "jbrbh");
    if (DraftCheck r = checkMoneyTerms(c, k, h, hasLines, rules); !r.ok()) return r;
    if (const QString jbrbh = text(h, "jbrbh"); !jbrbh.isEmpty()) {
        auto q = c.exec(u"SELECT ryty FROM sp_ryb WHERE rybh = ?"_s, {jbrbh});
        if (!q.next()) return refused(u"人员信息中没有这个人员编号!"_s, "jbrbh");
        if (q.text(u"ryty"_s) == u"Y"_s) return refused(u"这个人员信息已经被停用,不能再用!"_s, "jbrbh");
    }
    DraftCheck parties = checkMoneyParties(c, h, hasLines, rules, decimals);
    if (!parties.ok()) return parties;
    DraftCheck lines = checkWriteOffLines(c, k, d.lines, text(h, "wldwbh"), decimals);
    if (lines.ok() && lines.partner == text(h, "wldwbh")) lines.partnerRow = std::move(parties.partnerRow);
    return lines;
}

namespace {

// The draft as the documents' save writes it: every header column resolved
// (partner and contact details and the handler's name from their tables,
// the total from the lines or as typed), the lines as the checks settled
// them (taken from `check`); the partner is
// the one the checks held the lines to, its details those the checks read
// where they read them.
family::DocumentDraft documentDraft(db::Connection& c, const MoneyKind& k, const family::DocumentDraft& d,
                                    const MoneyChecks& rules, DraftCheck& check, int decimals) {
    const QVariantMap& h = d.header;
    const QString& wldwbh = check.partner;
    family::DocumentDraft out;
    out.mode = d.mode;
    out.djbh = d.djbh;
    QVariantMap& header = out.header;
    header.insert(check.partnerRow.isEmpty() ? partnerDetails(c, wldwbh) : check.partnerRow);
    header.insert(u"lxr_bh"_s, QString());
    header.insert(u"lxr_xm"_s, QString());
    for (const char* col : {"lxr_bm", "lxr_lxdh", "lxr_shouji"}) header.insert(QString::fromLatin1(col), u""_s);
    if (const auto parts = splitContact(text(h, "lxr"))) {
        header.insert(u"lxr_xm"_s, parts->first);
        header.insert(u"lxr_bh"_s, parts->second);
        auto q = c.exec(u"SELECT bm, lxdh, shouji FROM sp_wldw_lxrb WHERE id = ?"_s, {parts->second.toLongLong()});
        if (q.next()) {
            header.insert(u"lxr_bm"_s, q.text(u"bm"_s));
            header.insert(u"lxr_lxdh"_s, q.text(u"lxdh"_s));
            header.insert(u"lxr_shouji"_s, q.text(u"shouji"_s));
        }
    }
    const QString jbrbh = text(h, "jbrbh");
    header.insert(u"jbrbh"_s, jbrbh);
    header.insert(u"jbrxm"_s, jbrbh.isEmpty() ? u""_s
                                              : c.scalar(u"SELECT ryxm FROM sp_ryb WHERE rybh = ?"_s, {jbrbh}).toString());
    const QDate kdrq = h.value(u"kdrq"_s).toDate();
    header.insert(u"kdrq"_s, kdrq.isValid() ? kdrq : c.serverTime().date());
    for (const char* col : {"ysdh", "zffs", "zhmc", "lx", "bz"})
        header.insert(QString::fromLatin1(col), text(h, col));
    header.insert(u"wldwbh"_s, wldwbh);
    header.insert(u"bbmc"_s, rules.severalCurrencies ? text(h, "bbmc") : QString(u""_s));
    header.insert(u"ze"_s, *moneyTotal(h, check.lines, decimals));
    header.insert(u"dddh"_s, text(h, "lx") == k.advanceType() ? text(h, "dddh").toUpper() : QString(u""_s));
    out.lines = std::move(check.lines);
    return out;
}

}  // namespace

SaveResult saveMoneyDocument(db::Connection& c, const MoneyKind& k, const family::DocumentDraft& d, const Operator& op,
                             int decimals, const MoneyChecks& rules) {
    // The checks and the look-ups read only; the documents' save then writes
    // the document in its own transaction (a new one by the statement that
    // draws its number) and is retried there.
    return runOperation<SaveResult>(c, u"保存数据时出现错误!"_s, [&]() -> SaveResult {
        DraftCheck check = checkDraft(c, k, d, rules, decimals);
        if (!check.ok()) throw Refusal{check.message};
        // The lines are checked and settled: the documents' save checks the header alone.
        return family::saveSettledDocument(c, k.document, documentDraft(c, k, d, rules, check, decimals), op,
                                           decimals);
    });
}

Outcome auditMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                           int decimals) {
    return family::auditDocument(c, k.document, djbh, op, decimals);
}

Outcome unauditMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                             int decimals) {
    return family::unauditDocument(c, k.document, djbh, op, decimals);
}

Outcome voidMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh, const Operator& op,
                          int decimals) {
    return family::voidDocument(c, k.document, djbh, op, decimals);
}

Outcome deleteMoneyDocument(db::Connection& c, const MoneyKind& k, const QString& djbh) {
    return family::deleteDocument(c, k.document, djbh);
}

namespace {

// True for the documents whose amounts the write-off lines negate.
QString negatedCondition(const MoneyKind& k, const QString& alias) {
    QStringList negated;
    for (const QString& p : k.side->negatedPrefixes()) negated << alias + u"djbh LIKE '"_s + p + u"%'"_s;
    return negated.isEmpty() ? u"(1 = 0)"_s : u"("_s + negated.join(u" OR "_s) + u")"_s;
}

}  // namespace

QString pickerLinesSql(const MoneyKind& k, const QString& lineTable, bool lineSign, const QString& customSelect) {
    const QString neg = negatedCondition(k, u"a."_s);
    const auto signed_ = [&](const char* column) {
        const QString c = u"a."_s + QString::fromLatin1(column);
        const QString as = u" AS "_s + QString::fromLatin1(column);
        return lineSign ? u"CASE WHEN "_s + neg + u" THEN -"_s + c + u" ELSE "_s + c + u" END"_s + as : c + as;
    };
    return u"SELECT a.djbh, a.id, a.spbh, a.spmc, a.sptxm, a.spgg, a.spdwmc, a.spflbh, a.spflmc, a.dj, a.zk, a.bz, "
           u"a.yddh, a.ydid, "_s +
           signed_("sl") + u", "_s + signed_("je") + customSelect + u" FROM "_s + lineTable +
           u" a LEFT JOIN sp_spb hh ON a.spbh = hh.spbh WHERE a.djbh = ? ORDER BY a.id"_s;
}

QString pickerSql(const MoneyKind& k, const QString& prefix, PickerList list, bool withPartner,
                  const QString& condition) {
    const QString neg = negatedCondition(k, QString());
    const auto amount = [&](const QString& expr, const QString& as) {
        if (!prefix.isEmpty()) return u"("_s + expr + u") AS "_s + as;
        return u"CASE WHEN "_s + neg + u" THEN -("_s + expr + u") ELSE ("_s + expr + u") END AS "_s + as;
    };
    // Every column of the header as the document's own list shows it; the amounts in the tab's sign.
    const QStringList amounts{u"ze"_s, u"yje"_s, u"cxyje"_s};
    QStringList columns;
    for (const database::Column& c : database::findTable(k.side->settledTable)->columns)
        if (!amounts.contains(c.name)) columns << c.name;
    QString sql = u"SELECT "_s + columns.join(u", "_s) + u", "_s + amount(u"ze"_s, u"ze"_s) + u", "_s +
                  amount(u"yje"_s, u"yje"_s) + u", "_s + amount(u"ze - yje"_s, u"wje"_s) + u", "_s +
                  amount(u"cxyje"_s, u"cxyje"_s) + u" FROM "_s + k.side->settledTable;
    QStringList where;
    if (withPartner) where << u"wldwbh = ?"_s;
    if (list == PickerList::Open || list == PickerList::RecentOpen) where << u"sfcw = 'N' AND sfsh = 'Y' AND sfzf = 'N'"_s;
    if (!condition.isEmpty()) where << u"("_s + condition + u")"_s;
    QStringList kinds;
    for (const QString& p : k.side->settledPrefixes()) {
        if (prefix.isEmpty() || p == prefix) kinds << u"djbh LIKE '"_s + p + u"%'"_s;
    }
    where << u"("_s + kinds.join(u" OR "_s) + u")"_s;
    sql += u" WHERE "_s + where.join(u" AND "_s) + u" ORDER BY id DESC"_s;
    if (list == PickerList::Recent || list == PickerList::RecentOpen) sql += u" LIMIT 100"_s;
    return sql;
}

std::optional<SettledDocument> settledDocument(db::Connection& c, const MoneyKind& k, const QString& dh) {
    auto q = c.exec(u"SELECT djbh, kdrq, ze, yje, wldwbh, sfsh, sfzf FROM "_s + k.side->settledTable +
                        u" WHERE djbh = ?"_s,
                    {dh});
    if (!q.next()) return std::nullopt;
    return SettledDocument{.djbh = q.text(u"djbh"_s),
                           .kdrq = q.date(u"kdrq"_s),
                           .ze = q.value(u"ze"_s).toDouble(),
                           .yje = q.value(u"yje"_s).toDouble(),
                           .wldwbh = q.text(u"wldwbh"_s),
                           .sfsh = q.text(u"sfsh"_s),
                           .sfzf = q.text(u"sfzf"_s)};
}

}  // namespace ld::money
