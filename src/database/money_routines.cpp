#include "database/money_routines.h"

#include <algorithm>
#include <mutex>

#include <QSet>

#include "database/document_tables.h"
#include "database/offset_routines.h"
#include "database/procedures.h"
#include "database/schema.h"
#include "kit/db/boundrows.h"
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

ProcedureResult runWriteOff(db::Connection& c, const MoneySide& side, const QString& djbh, StockOperation op) {
    return runWriteOff(c, side, lockMoneyStep(c, side, djbh), op);
}

ProcedureResult runWriteOff(db::Connection& c, const MoneySide& side, const MoneyStep& step, StockOperation op,
                            const ClosingWrite& closing) {
    using Step = StockOperation;
    const bool allowed =
        op == Step::Audit ? mayAudit(step.state) : op == Step::Unaudit ? mayUnaudit(step.state) : mayVoid(step.state);
    if (!allowed) return {.ret = 1};
    // Every line is checked before anything moves, against the one partner
    // of the money document: its own, or without one that of the first
    // document its settling lines name that has one.
    std::vector<SettledRow> rows;
    for (const SettlingLine& l : step.lines)
        if (l.settles) rows.push_back(l.row);
    const QString partner = settlingPartner(step.header.value(u"wldwbh"_s).toString(), rows);
    for (const SettlingLine& l : step.lines) {
        if (op == Step::Audit) {
            SettleBar bar = l.settles ? settleBar(l.row, partner) : SettleBar::Missing;
            // The document under the line's number is not the one the line
            // was made against (its date or total is another now).
            if (bar == SettleBar::None && !isRecordedDocument(side, l.dh, l.rq, l.ze, l.row, step.decimals))
                bar = SettleBar::Changed;
            if (bar != SettleBar::None) throw db::DbError(writeOffRefusal(side, l.dh, bar, partner));
            continue;
        }
        // What a line booked on a document that is gone (cleared by the data
        // clearing) has nowhere to go back to, and a document that took its
        // number since is not the one it was booked on.
        if (l.settles && !isBookedDocument(side, l, partner, step.decimals))
            throw db::DbError(goneRefusal(side, l.dh, op == Step::Unaudit ? u"反审"_s : u"作废"_s));
    }
    const db::Statement moved =
        settledAmountsStatement(c.dialect(), side, step.lines, op == Step::Audit ? 1.0 : -1.0, step.decimals);
    const db::Statement closed = closing ? closing(step.header) : db::Statement{};
    if (closed.sql.isEmpty()) {
        if (!moved.sql.isEmpty()) c.execute(moved);
        return {.ret = 0};
    }
    if (moved.sql.isEmpty()) return {.ret = 0, .closedRows = c.execute(closed.sql, closed.values)};
    // PostgreSQL runs the documents' update as a part of the closing write.
    if (c.dialect().isSqlite()) {
        c.execute(moved);
        return {.ret = 0, .closedRows = c.execute(closed.sql, closed.values)};
    }
    return {.ret = 0,
            .closedRows = c.execute(u"WITH moved AS ("_s + moved.sql + u") "_s + closed.sql, moved.values + closed.values)};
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
                                .offsetRefusal = u"此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!"_s,
                                .verb = u"付款"_s, .trade = u"采购"_s, .goodsMovement = u"进货"_s,
                                .dueType = u"应付款"_s, .rightsStem = u"07a2f1"_s};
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
                                .offsetRefusal = u"此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!"_s,
                                .verb = u"收款"_s, .trade = u"销售"_s, .goodsMovement = u"出货"_s,
                                .dueType = u"应收款"_s, .rightsStem = u"07a1f1"_s};
    return side;
}

QStringList MoneySide::settledPrefixes() const {
    QStringList out;
    const auto facts = kindFactsSnapshot();
    for (const KindFacts& f : *facts)
        if (f.settledBy == code) out << f.prefix;
    return out;
}

QStringList MoneySide::negatedPrefixes() const {
    QStringList out;
    const auto facts = kindFactsSnapshot();
    for (const KindFacts& f : *facts)
        if (f.settledBy == code && f.negated) out << f.prefix;
    return out;
}

SettleBar settleBar(const SettledRow& row, const QString& partner) {
    if (!row.found) return SettleBar::Missing;
    if (row.sfsh != u"Y"_s) return SettleBar::Unaudited;
    if (row.sfzf == u"Y"_s) return SettleBar::Void;
    if (belongsToOtherPartner(row, partner)) return SettleBar::OtherPartner;
    return SettleBar::None;
}

QString settlingPartner(const QString& partner, const std::vector<SettledRow>& rows) {
    if (!partner.trimmed().isEmpty()) return partner.trimmed();
    for (const SettledRow& row : rows)
        if (row.found && !row.wldwbh.trimmed().isEmpty()) return row.wldwbh.trimmed();
    return {};
}

bool belongsToOtherPartner(const SettledRow& row, const QString& partner) {
    return row.found && !partner.trimmed().isEmpty() && row.wldwbh.trimmed() != partner.trimmed();
}

QString writeOffRefusal(const MoneySide& side, const QString& dh, SettleBar bar, const QString& partner) {
    switch (bar) {
    case SettleBar::None: return {};
    case SettleBar::Missing: return u"无此"_s + side.settledNoun + dh + u"!"_s;
    case SettleBar::Unaudited: return side.settledNoun + dh + u"没有审核,不能使用!"_s;
    case SettleBar::Void: return side.settledNoun + dh + u"已经作废,不能使用!"_s;
    case SettleBar::OtherPartner:
        return side.settledNoun + dh + u"已经不属于往来单位"_s + partner.trimmed() + u",不能使用!"_s;
    case SettleBar::Changed:
        return side.settledNoun + dh + u"已经不是此行选中时的单据了,请重新选择!"_s;
    }
    return {};
}

QString goneRefusal(const MoneySide& side, const QString& dh, const QString& step) {
    return side.settledNoun + dh + u"已经不存在了,不能"_s + step + u"!"_s;
}

bool isRecordedDocument(const MoneySide& side, const QString& dh, const QDate& rq, double ze, const SettledRow& row,
                        int decimals) {
    if (!row.found) return false;
    if (rq.isValid() && row.kdrq.isValid() && rq != row.kdrq) return false;
    const double total = isNegatedNumber(side, dh) ? -row.ze : row.ze;
    return dataset::roundTo(total, decimals) == dataset::roundTo(ze, decimals);
}

bool isBookedDocument(const MoneySide& side, const SettlingLine& l, const QString& partner, int decimals) {
    const double booked = dataset::roundTo(isNegatedNumber(side, l.dh) ? -l.bckje : l.bckje, decimals);
    if (booked == 0) return true;
    if (!l.row.found || belongsToOtherPartner(l.row, partner)) return false;
    if (isRecordedDocument(side, l.dh, l.rq, l.ze, l.row, decimals)) return true;
    // A line audited before its document changed: the document still holds
    // what the line booked.
    const double yje = dataset::roundTo(l.row.yje, decimals);
    return booked > 0 ? yje >= booked : yje <= booked;
}

SettledBy settledBy(db::Connection& c, const MoneySide& side, const QString& dh, const QString& except) {
    // One statement asks both sources, the document itself read with them.
    const QString inEffect = u" h ON h.djbh = l.djbh WHERE l.dh = ? AND h.sfsh = 'Y' AND h.sfzf = 'N'"_s;
    const QString line = u" l.rq, l.ze, l.bckje, h.wldwbh, d.kdrq AS d_kdrq, d.ze AS d_ze, d.yje AS d_yje,"
                         u" d.wldwbh AS d_wldwbh, (SELECT s.sz FROM sp_szb s WHERE s.gjz = 'jews' LIMIT 1) AS jews FROM "_s;
    const QString document = u" JOIN "_s + side.settledTable + u" d ON d.djbh = l.dh"_s;
    QVariantList values{dh};
    QString own;
    if (!except.isEmpty()) {
        own = u" AND h.djbh <> ?"_s;
        values << except;
    }
    values << dh;
    auto q = c.exec(u"SELECT 1 AS src,"_s + line + side.lineTable + u" l"_s + document + u" JOIN "_s +
                        side.headerTable + inEffect + own + u" UNION ALL SELECT 2,"_s + line +
                        side.offsetLineTable + u" l"_s + document + u" JOIN "_s + side.headerTable + inEffect +
                        u" ORDER BY 1"_s,
                    values);
    while (q.next()) {
        const SettlingLine l{.dh = dh,
                             .bckje = q.number(u"bckje"_s),
                             .settles = true,
                             .row = {.found = true,
                                     .wldwbh = q.text(u"d_wldwbh"_s).trimmed(),
                                     .ze = q.number(u"d_ze"_s),
                                     .yje = q.number(u"d_yje"_s),
                                     .kdrq = q.date(u"d_kdrq"_s)},
                             .rq = q.date(u"rq"_s),
                             .ze = q.number(u"ze"_s)};
        const int decimals = q.isNull(u"jews"_s) ? 2 : std::clamp(q.value(u"jews"_s).toInt(), 0, 9);
        if (!isBookedDocument(side, l, q.text(u"wldwbh"_s).trimmed(), decimals)) continue;
        return q.value(u"src"_s).toInt() == 1 ? SettledBy::WriteOff : SettledBy::Offset;
    }
    return SettledBy::Nothing;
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
        std::vector<QVariantList> numbers;
        for (auto k = from; k != to; ++k) {
            if (!numbers.empty() && numbers.back().constFirst().toString() == k->djbh) continue;
            numbers.push_back({k->djbh});
        }
        // The rows are locked as the sorted result reaches the lock, so in ascending id.
        const db::BoundRows bound(c.backend(), from->table);
        c.exec(u"SELECT id FROM "_s + from->table + u" WHERE djbh IN (SELECT "_s + bound.column(u"djbh"_s) + u" FROM "_s +
                   bound.from() + u") ORDER BY id"_s + c.dialect().forUpdate(),
               {bound.value({u"djbh"_s}, numbers)});
        from = to;
    }
}

}  // namespace

void lockSettlement(db::Connection& c, const std::vector<HeaderKey>& documents, const std::vector<HeaderKey>& money) {
    if (c.dialect().isSqlite()) return;
    lockGroup(c, documents);
    lockGroup(c, money);
}

namespace {

// The money header's columns a step reads, with the amount decimals.
const QString kStepHeader =
    u"h.sfsh, h.sfzf, h.wldwbh, h.lx, h.ze, h.dddh, h.yddh,"
    u" (SELECT s.sz FROM sp_szb s WHERE s.gjz = 'jews' LIMIT 1) AS jews"_s;

void readStepHeader(const db::Query& q, MoneyStep& step) {
    step.state = {.found = true, .sfsh = q.text(u"sfsh"_s), .sfzf = q.text(u"sfzf"_s)};
    for (const QString& column : {u"wldwbh"_s, u"lx"_s, u"ze"_s, u"dddh"_s, u"yddh"_s})
        step.header.insert(column, q.value(column));
    if (!q.isNull(u"jews"_s)) step.decimals = std::clamp(q.value(u"jews"_s).toInt(), 0, 9);
}

// A line of the step's read and the document it names (columns d_*).
SettlingLine stepLine(const db::Query& q, const QStringList& settled) {
    SettlingLine l{.dh = q.text(u"dh"_s).trimmed(),
                   .bckje = q.number(u"bckje"_s),
                   .rq = q.date(u"l_rq"_s),
                   .ze = q.number(u"l_ze"_s)};
    l.settles = !l.dh.isEmpty() && hasPrefix(settled, l.dh);
    if (l.settles && !q.isNull(u"d_djbh"_s))
        l.row = {.found = true,
                 .wldwbh = q.text(u"d_wldwbh"_s).trimmed(),
                 .sfsh = q.text(u"d_sfsh"_s),
                 .sfzf = q.text(u"d_sfzf"_s),
                 .ze = q.number(u"d_ze"_s),
                 .yje = q.number(u"d_yje"_s),
                 .kdrq = q.date(u"d_kdrq"_s)};
    return l;
}

}  // namespace

MoneyStep lockMoneyStep(db::Connection& c, const MoneySide& side, const QString& djbh) {
    const QStringList settled = side.settledPrefixes();
    const QString documents = u" l.rq AS l_rq, l.ze AS l_ze, d_djbh, d_wldwbh, d_ze, d_yje, d_sfsh, d_sfzf, d_kdrq"_s;
    const QString lines = u" FROM "_s + side.headerTable + u" h LEFT JOIN "_s + side.lineTable +
                          u" l ON l.djbh = h.djbh LEFT JOIN d ON d.d_djbh = TRIM(l.dh) WHERE h.djbh = ?"
                          u" ORDER BY l.dh, l.id"_s;
    const QString columns = u"SELECT djbh AS d_djbh, wldwbh AS d_wldwbh, ze AS d_ze, yje AS d_yje, sfsh AS d_sfsh,"
                            u" sfzf AS d_sfzf, kdrq AS d_kdrq FROM "_s + side.settledTable;
    MoneyStep step;
    if (c.dialect().isSqlite()) {
        // The write transaction holds the whole database: the header, the
        // lines and their documents are read by one statement.
        auto q = c.exec(u"WITH d AS ("_s + columns + u") SELECT "_s + kStepHeader + u", l.dh, l.bckje,"_s + documents +
                            lines,
                        {djbh});
        while (q.next()) {
            if (!step.state.found) readStepHeader(q, step);
            if (!q.isNull(u"dh"_s)) step.lines.push_back(stepLine(q, settled));
        }
        return step;
    }
    // The documents the lines name (and the document that wrote the money
    // document automatically) are locked in ascending id and read with the
    // lines by one statement, before the header, as the one order wants.
    // The lines and the header come from the statement's snapshot; the
    // header's row version (xmin) tells whether they still stand once the
    // header is locked, since every change of the lines rewrites the header
    // in its transaction. A header with an order (`dddh`, an advance's) has
    // the order come first among the documents by table name on one side and
    // last on the other: its documents are then locked by lockSettlement.
    // The statement runs at every step: the server keeps one plan of it per
    // connection only when a plan made for the number at hand promises no
    // less than the plan for any number, so the number reaches every part
    // of it as the result of a sub-select, which no plan looks into. A
    // plan made afresh for each number (a new number is one the statistics
    // have not seen, so fewer lines are foreseen than the generic plan's
    // average) costs the server more than the statement's run.
    const QString withOrder = u"TRIM(COALESCE(o.dddh, '')) <> ''"_s;
    const QString number = u"(SELECT CAST(? AS TEXT))"_s;
    QString keyed = lines;
    keyed.replace(u"WHERE h.djbh = ?"_s, u"WHERE h.djbh = "_s + number);
    auto q = c.exec(u"WITH d AS MATERIALIZED ("_s + columns + u" WHERE djbh IN (SELECT TRIM(l.dh) FROM "_s +
                        side.lineTable + u" l WHERE l.djbh = "_s + number + u" UNION SELECT TRIM(o.yddh) FROM "_s +
                        side.headerTable + u" o WHERE o.djbh = "_s + number + u") AND NOT EXISTS (SELECT 1 FROM "_s +
                        side.headerTable + u" o WHERE o.djbh = "_s + number + u" AND "_s + withOrder +
                        u") ORDER BY id FOR UPDATE) SELECT CAST(h.xmin AS TEXT) AS version, h.dddh, h.yddh, l.dh,"
                        u" l.bckje,"_s + documents + keyed,
                    {djbh, djbh, djbh, djbh});
    QString version;
    bool found = false;
    QString dddh, yddh;
    while (q.next()) {
        if (!found) {
            found = true;
            version = q.text(u"version"_s);
            dddh = q.text(u"dddh"_s).trimmed();
            yddh = q.text(u"yddh"_s).trimmed();
        }
        if (!q.isNull(u"dh"_s)) step.lines.push_back(stepLine(q, settled));
    }
    if (!dddh.isEmpty()) {
        std::vector<HeaderKey> keys{{side.orderTable, dddh}};
        if (!yddh.isEmpty()) keys.push_back({yddh == dddh ? side.orderTable : side.settledTable, yddh});
        QStringList numbers;
        for (const SettlingLine& l : step.lines)
            if (l.settles) {
                keys.push_back({side.settledTable, l.dh});
                numbers << l.dh;
            }
        lockSettlement(c, keys, {});
        // The documents as they stand under their locks.
        const QHash<QString, SettledRow> rows = readSettledRows(c, side, numbers);
        for (SettlingLine& l : step.lines)
            if (l.settles) l.row = rows.value(l.dh);
    }
    // Then the money header, the group that comes after the documents.
    auto h = c.exec(u"SELECT CAST(h.xmin AS TEXT) AS version, "_s + kStepHeader + u" FROM "_s + side.headerTable +
                        u" h WHERE h.djbh = ?"_s + c.dialect().forUpdate(),
                    {djbh});
    if (!h.next()) return {};
    readStepHeader(h, step);
    if (found && h.text(u"version"_s) == version) return step;
    // The header was rewritten while the step waited for it: the lines are
    // read again under its lock. Lines naming documents not locked before
    // the header (or a header that came to name an order) end the step,
    // since locking them now would go against the one order; the whole step
    // then runs again from a fresh read.
    const auto outdated = [&] { return db::DbError::locksOutdated(side.headerTable + u" "_s + djbh); };
    if (!found || step.header.value(u"dddh"_s).toString().trimmed() != dddh ||
        step.header.value(u"yddh"_s).toString().trimmed() != yddh)
        throw outdated();
    QSet<QString> locked{yddh};
    for (const SettlingLine& l : step.lines) locked.insert(l.dh);
    step.lines.clear();
    auto again = c.exec(u"WITH d AS ("_s + columns + u") SELECT l.dh, l.bckje,"_s + documents + lines, {djbh});
    while (again.next()) {
        if (again.isNull(u"dh"_s)) continue;
        SettlingLine l = stepLine(again, settled);
        if (l.settles && !locked.contains(l.dh)) throw outdated();
        step.lines.push_back(std::move(l));
    }
    return step;
}

std::vector<LineAmount> lineAmounts(db::Connection& c, const QString& lineTable, const QString& djbh) {
    std::vector<LineAmount> lines;
    auto q = c.exec(u"SELECT dh, bckje, rq, ze FROM "_s + lineTable + u" WHERE djbh = ? ORDER BY dh, id"_s, {djbh});
    while (q.next())
        lines.push_back({q.text(u"dh"_s).trimmed(), q.value(u"bckje"_s).toDouble(), q.date(u"rq"_s), q.number(u"ze"_s)});
    return lines;
}

SettledRow lockSettledRow(db::Connection& c, const MoneySide& side, const QString& dh) {
    return readSettledRows(c, side, {dh}, true).value(dh.trimmed());
}

QHash<QString, SettledRow> readSettledRows(db::Connection& c, const MoneySide& side, const QStringList& numbers,
                                           bool lock) {
    QHash<QString, SettledRow> rows;
    QSet<QString> asked;
    std::vector<QVariantList> values;
    for (const QString& n : numbers) {
        const QString number = n.trimmed();
        if (number.isEmpty() || asked.contains(number)) continue;
        asked.insert(number);
        values.push_back({number});
    }
    if (values.empty()) return rows;
    const auto keep = [&rows](const db::Query& q) {
        rows.insert(q.text(u"djbh"_s), {.found = true,
                                        .wldwbh = q.text(u"wldwbh"_s).trimmed(),
                                        .sfsh = q.text(u"sfsh"_s),
                                        .sfzf = q.text(u"sfzf"_s),
                                        .ze = q.number(u"ze"_s),
                                        .yje = q.number(u"yje"_s),
                                        .kdrq = q.date(u"kdrq"_s)});
    };
    const QString read = u"SELECT djbh, wldwbh, ze, yje, sfsh, sfzf, kdrq FROM "_s + side.settledTable + u" WHERE djbh IN ("_s;
    if (c.dialect().isSqlite()) {
        // The numbers in fixed batches of a list of values, each met through
        // the table's key: SQLite would parse a bound JSON value once for
        // every number it reads out of it. Its write transaction, when one
        // is open, holds every row already.
        const db::RowsText batched{read, u"?"_s, u", "_s, u")"_s};
        c.select({batched.text(1), {}, values, batched}, keep);
        return rows;
    }
    // Locked as the sorted result reaches the lock, so in ascending id.
    const db::BoundRows bound(c.backend(), side.settledTable);
    auto q = c.exec(read + u"SELECT "_s + bound.column(u"djbh"_s) + u" FROM "_s + bound.from() + u") ORDER BY id"_s +
                        (lock ? c.dialect().forUpdate() : QString()),
                    {bound.value({u"djbh"_s}, values)});
    while (q.next()) keep(q);
    return rows;
}

void moveSettledAmount(db::Connection& c, const MoneySide& side, const QString& dh, const SettledRow& row,
                       double bckje, double sign, int decimals) {
    moveSettledAmounts(c, side, {{.dh = dh, .bckje = bckje, .settles = true, .row = row}}, sign, decimals);
}

void moveSettledAmounts(db::Connection& c, const MoneySide& side, const std::vector<SettlingLine>& lines,
                        double sign, int decimals) {
    const db::Statement st = settledAmountsStatement(c.dialect(), side, lines, sign, decimals);
    if (!st.sql.isEmpty()) c.execute(st);
}

db::Statement settledAmountsStatement(const db::SqlDialect& dialect, const MoneySide& side,
                                      const std::vector<SettlingLine>& lines, double sign, int decimals) {
    const auto r = [decimals](double v) { return dataset::roundTo(v, decimals); };
    struct Moved {
        QString dh;
        double ze, yje;
    };
    std::vector<Moved> moved;
    QHash<QString, size_t> at;
    const QStringList negated = side.negatedPrefixes();
    for (const SettlingLine& l : lines) {
        if (!l.settles || !l.row.found) continue;
        const double amount = hasPrefix(negated, l.dh) ? r(-l.bckje) : r(l.bckje);
        auto it = at.constFind(l.dh);
        if (it == at.cend()) {
            it = at.insert(l.dh, moved.size());
            moved.push_back({l.dh, r(l.row.ze), r(l.row.yje)});
        }
        Moved& m = moved[*it];
        m.yje = r(m.yje + sign * amount);
    }
    if (moved.empty()) return {};
    // The text is the same for any number of documents: SQLite updates the
    // documents in fixed batches; on PostgreSQL each document meets its own
    // row of the rows bound as one value by the number's index.
    std::vector<QVariantList> rows;
    rows.reserve(moved.size());
    if (dialect.isSqlite()) {
        for (const Moved& m : moved) rows.push_back({m.yje, settledFlag(m.ze, m.yje), m.dh});
        return db::updateStatements(dialect.backend(), side.settledTable, {u"yje"_s, u"sfcw"_s}, {u"djbh"_s}, rows)
            .front();
    }
    const db::BoundRows bound(dialect.backend(), side.settledTable);
    for (const Moved& m : moved) rows.push_back({m.dh, m.yje, settledFlag(m.ze, m.yje)});
    return {u"UPDATE "_s + side.settledTable + u" SET yje = v.yje, sfcw = v.sfcw FROM (SELECT "_s +
                bound.column(u"djbh"_s) + u" AS djbh, "_s + bound.column(u"yje"_s) + u" AS yje, "_s +
                bound.column(u"sfcw"_s) + u" AS sfcw FROM "_s + bound.from() + u") AS v WHERE "_s + side.settledTable +
                u".djbh = v.djbh"_s,
            {bound.value({u"djbh"_s, u"yje"_s, u"sfcw"_s}, rows)}};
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
