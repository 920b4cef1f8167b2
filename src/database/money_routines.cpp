#include "database/money_routines.h"

#include <algorithm>
#include <mutex>

#include "database/document_tables.h"
#include "database/offset_routines.h"
#include "database/procedures.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

bool hasPrefix(const QStringList& prefixes, const QString& number) {
    const QString upper = number.trimmed().toUpper();
    for (const QString& p : prefixes) {
        if (upper.startsWith(p)) return true;
    }
    return false;
}

}  // namespace

ProcedureResult runWriteOff(db::Connection& c, const MoneySide& side, const QString& djbh, StockOperation step) {
    using Step = StockOperation;
    const HeaderState s = lockHeader(c, side.headerTable, djbh);
    const bool allowed = step == Step::Audit ? mayAudit(s) : step == Step::Unaudit ? mayUnaudit(s) : mayVoid(s);
    if (!allowed) return {.ret = 1};
    const int decimals = amountDecimals(c);
    const double sign = step == Step::Audit ? 1.0 : -1.0;
    QString partner =
        step == Step::Audit
            ? c.scalar(u"SELECT wldwbh FROM "_s + side.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString().trimmed()
            : QString();
    const QStringList settled = side.settledPrefixes();
    for (const LineAmount& l : lineAmounts(c, side.lineTable, djbh)) {
        const bool ours = !l.dh.isEmpty() && hasPrefix(settled, l.dh);
        if (!ours && step == Step::Audit) throw db::DbError(writeOffRefusal(side, l.dh, SettleBar::Missing, partner));
        if (!ours) continue;
        const SettledRow row = lockSettledRow(c, side, l.dh);
        if (step == Step::Audit) {
            partner = settlingPartner(partner, row);
            if (const SettleBar bar = settleBar(row, partner); bar != SettleBar::None)
                throw db::DbError(writeOffRefusal(side, l.dh, bar, partner));
        }
        moveSettledAmount(c, side, l.dh, row, l.bckje, sign, decimals);
    }
    return {.ret = 0};
}

namespace {

void registerSide(const MoneySide& side) {
    const struct {
        const char* suffix;
        StockOperation step;
    } steps[] = {{"_sh", StockOperation::Audit}, {"_fs", StockOperation::Unaudit}, {"_zf", StockOperation::Void}};
    for (const auto& s : steps) {
        const StockOperation step = s.step;
        registerProcedure(side.code + QString::fromLatin1(s.suffix), [&side, step](db::Connection& c, const QVariantList& a,
                                                                                 const ClosingWrite&) {
            return runWriteOff(c, side, a.value(0).toString(), step);
        });
    }
}

}  // namespace

const MoneySide& paymentSide() {
    static const MoneySide side{.code = u"fkd"_s,
                                .headerTable = u"sp_fkdb"_s,
                                .lineTable = u"sp_fkdjlb"_s,
                                .prefix = u"YF"_s,
                                .sequenceName = u"付款单"_s,
                                .noun = u"付款单"_s,
                                .listCaption = u"付款单管理"_s,
                                .settledTable = u"sp_cgjhb"_s,
                                .settledNoun = u"采购单据"_s,
                                .offsetLineTable = u"sp_fkdjl02b"_s,
                                .offsetNoun = u"预付冲应付"_s,
                                .offsetListCaption = u"预付冲应付管理"_s,
                                .orderTable = u"sp_cgddb"_s,
                                .advanceType = u"预付款"_s,
                                .offsetRefusal = u"此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!"_s};
    return side;
}

const MoneySide& receiptSide() {
    static const MoneySide side{.code = u"skd"_s,
                                .headerTable = u"sp_skdb"_s,
                                .lineTable = u"sp_skdjlb"_s,
                                .prefix = u"YS"_s,
                                .sequenceName = u"收款单"_s,
                                .noun = u"收款单"_s,
                                .listCaption = u"收款单管理"_s,
                                .settledTable = u"sp_xschb"_s,
                                .settledNoun = u"销售单据"_s,
                                .offsetLineTable = u"sp_skdjl02b"_s,
                                .offsetNoun = u"预收冲应收"_s,
                                .offsetListCaption = u"预收冲应收管理"_s,
                                .orderTable = u"sp_xsddb"_s,
                                .advanceType = u"预收款"_s,
                                .offsetRefusal = u"此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!"_s};
    return side;
}

QStringList MoneySide::settledPrefixes() const {
    QStringList out;
    for (const KindFacts& f : registeredKindFacts())
        if (f.settledBy == code) out << f.prefix;
    return out;
}

QStringList MoneySide::negatedPrefixes() const {
    QStringList out;
    for (const KindFacts& f : registeredKindFacts())
        if (f.settledBy == code && f.negated) out << f.prefix;
    return out;
}

SettleBar settleBar(const SettledRow& row, const QString& partner) {
    if (!row.found) return SettleBar::Missing;
    if (row.sfsh != u"Y"_s) return SettleBar::Unaudited;
    if (row.sfzf == u"Y"_s) return SettleBar::Void;
    if (!partner.trimmed().isEmpty() && row.wldwbh.trimmed() != partner.trimmed()) return SettleBar::OtherPartner;
    return SettleBar::None;
}

QString settlingPartner(const QString& partner, const SettledRow& first) {
    if (!partner.trimmed().isEmpty() || !first.found) return partner.trimmed();
    return first.wldwbh.trimmed();
}

QString writeOffRefusal(const MoneySide& side, const QString& dh, SettleBar bar, const QString& partner) {
    switch (bar) {
    case SettleBar::None: return {};
    case SettleBar::Missing: return u"无此"_s + side.settledNoun + dh + u"!"_s;
    case SettleBar::Unaudited: return side.settledNoun + dh + u"没有审核,不能使用!"_s;
    case SettleBar::Void: return side.settledNoun + dh + u"已经作废,不能使用!"_s;
    case SettleBar::OtherPartner:
        return side.settledNoun + dh + u"已经不属于往来单位"_s + partner.trimmed() + u",不能使用!"_s;
    }
    return {};
}

SettledBy settledBy(db::Connection& c, const MoneySide& side, const QString& dh, const QString& except) {
    // One statement asks both sources.
    const QString inEffect = u" h ON h.djbh = l.djbh WHERE l.dh = ? AND h.sfsh = 'Y' AND h.sfzf = 'N'"_s;
    QVariantList values{dh};
    QString own;
    if (!except.isEmpty()) {
        own = u" AND h.djbh <> ?"_s;
        values << except;
    }
    values << dh;
    const QVariant v = c.scalar(u"SELECT MIN(src) FROM (SELECT 1 AS src FROM "_s + side.lineTable + u" l JOIN "_s +
                                    side.headerTable + inEffect + own + u" UNION ALL SELECT 2 FROM "_s +
                                    side.offsetLineTable + u" l JOIN "_s + side.headerTable + inEffect + u") s"_s,
                                values);
    if (!v.isValid() || v.isNull()) return SettledBy::Nothing;
    return v.toInt() == 1 ? SettledBy::WriteOff : SettledBy::Offset;
}

namespace {

// Locks one group of headers: table by table in name order, each table's rows
// in ascending id, by one statement per table.
void lockGroup(db::Connection& c, std::vector<HeaderKey> keys) {
    std::sort(keys.begin(), keys.end(), [](const HeaderKey& a, const HeaderKey& b) {
        return a.table != b.table ? a.table < b.table : a.djbh < b.djbh;
    });
    for (auto from = keys.begin(); from != keys.end();) {
        const auto to = std::find_if(from, keys.end(), [&](const HeaderKey& k) { return k.table != from->table; });
        if (!isPlainIdentifier(from->table)) throw db::DbError(u"表名不合法: "_s + from->table);
        QStringList marks;
        QVariantList numbers;
        for (auto k = from; k != to; ++k) {
            if (!numbers.isEmpty() && numbers.last().toString() == k->djbh) continue;
            marks << u"?"_s;
            numbers << k->djbh;
        }
        // The rows are locked as the sorted result reaches the lock, so in ascending id.
        c.exec(u"SELECT id FROM "_s + from->table + u" WHERE djbh IN ("_s + marks.join(u", "_s) + u") ORDER BY id"_s +
                   c.dialect().forUpdate(),
               numbers);
        from = to;
    }
}

}  // namespace

void lockSettlement(db::Connection& c, const std::vector<HeaderKey>& documents, const std::vector<HeaderKey>& money) {
    if (c.dialect().isSqlite()) return;
    lockGroup(c, documents);
    lockGroup(c, money);
}

void lockMoneyStep(db::Connection& c, const MoneySide& side, const QString& djbh) {
    const QString& orderTable = side.orderTable;
    if (c.dialect().isSqlite()) return;
    std::vector<HeaderKey> documents;
    const QStringList settled = side.settledPrefixes();
    auto q = c.exec(u"SELECT h.dddh, h.yddh, l.dh FROM "_s + side.headerTable + u" h LEFT JOIN "_s + side.lineTable +
                        u" l ON l.djbh = h.djbh WHERE h.djbh = ?"_s,
                    {djbh});
    while (q.next()) {
        const QString dddh = q.text(u"dddh"_s).trimmed(), yddh = q.text(u"yddh"_s).trimmed();
        const QString dh = q.text(u"dh"_s).trimmed();
        if (!dddh.isEmpty()) documents.push_back({orderTable, dddh});
        if (!yddh.isEmpty()) documents.push_back({yddh == dddh ? orderTable : side.settledTable, yddh});
        if (!dh.isEmpty() && hasPrefix(settled, dh)) documents.push_back({side.settledTable, dh});
    }
    lockSettlement(c, documents, {{side.headerTable, djbh}});
}

std::vector<LineAmount> lineAmounts(db::Connection& c, const QString& lineTable, const QString& djbh) {
    std::vector<LineAmount> lines;
    auto q = c.exec(u"SELECT dh, bckje FROM "_s + lineTable + u" WHERE djbh = ? ORDER BY dh, id"_s, {djbh});
    while (q.next()) lines.push_back({q.text(u"dh"_s).trimmed(), q.value(u"bckje"_s).toDouble()});
    return lines;
}

SettledRow lockSettledRow(db::Connection& c, const MoneySide& side, const QString& dh) {
    auto q = c.exec(u"SELECT wldwbh, ze, yje, sfsh, sfzf FROM "_s + side.settledTable + u" WHERE djbh = ?"_s +
                        c.dialect().forUpdate(),
                    {dh});
    SettledRow row;
    if (!q.next()) return row;
    row.found = true;
    row.wldwbh = q.text(u"wldwbh"_s).trimmed();
    row.sfsh = q.text(u"sfsh"_s);
    row.sfzf = q.text(u"sfzf"_s);
    row.ze = q.value(u"ze"_s).toDouble();
    row.yje = q.value(u"yje"_s).toDouble();
    return row;
}

void moveSettledAmount(db::Connection& c, const MoneySide& side, const QString& dh, const SettledRow& row,
                       double bckje, double sign, int decimals) {
    if (!row.found) return;
    const auto r = [decimals](double v) { return dataset::roundTo(v, decimals); };
    const double amount = isNegatedNumber(side, dh) ? r(-bckje) : r(bckje);
    const double yje = r(r(row.yje) + sign * amount);
    c.execute(u"UPDATE "_s + side.settledTable + u" SET yje = ?, sfcw = ? WHERE djbh = ?"_s,
              {yje, settledFlag(r(row.ze), yje), dh});
}

bool isSettledNumber(const MoneySide& side, const QString& dh) { return hasPrefix(side.settledPrefixes(), dh); }
bool isNegatedNumber(const MoneySide& side, const QString& dh) { return hasPrefix(side.negatedPrefixes(), dh); }

QString settledFlag(double ze, double yje) {
    if (ze >= 0) return yje >= ze ? u"Y"_s : u"N"_s;
    return yje <= ze ? u"Y"_s : u"N"_s;
}

int amountDecimals(db::Connection& c) {
    const QVariant v = c.scalar(u"SELECT sz FROM sp_szb WHERE gjz = 'jews'"_s);
    return v.isValid() && !v.isNull() ? std::clamp(v.toInt(), 0, 9) : 2;
}

void registerMoneyRoutines() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerSide(paymentSide());
        registerSide(receiptSide());
        registerOffsetRoutines();
    });
}

}  // namespace ld::database
