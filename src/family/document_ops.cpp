#include "family/document_ops.h"

#include <algorithm>

#include "database/locked_header.h"
#include "database/money_routines.h"
#include "database/numbering.h"
#include "database/procedures.h"
#include "database/schema.h"
#include "family/draft_checks.h"
#include "family/number_check.h"
#include "family/operation.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/db/boundrows.h"
#include "kit/db/statements.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

using database::isPlainIdentifier;
using dataset::roundTo;

const QString kProcedureRefused = u"执行语句时出现错误,无返回值!"_s;
// `djlx` of a money document an audit wrote.
const QString kAutomatic = u"自动生成"_s;

void requirePlain(const DocumentKind& k) {
    QStringList names{k.tables.headerTable};
    names << k.tables.headerColumns;
    for (const LineSet& set : k.lineSets()) names << set.table << set.columns;
    for (const LineSet& set : k.lineSets())
        for (const LineNumberRule& n : set.rules.numbers) names << n.column;
    for (const database::MoneySide* side :
         {k.finance.money ? k.finance.money->side : nullptr, k.finance.settlement}) {
        if (side)
            names << side->headerTable << side->lineTable << side->settledTable << side->offsetLineTable
                  << side->orderTable;
    }
    names << k.tables.newHeaderValues.keys();
    if (!k.drawing.executedColumn.isEmpty()) names << k.drawing.executedColumn;
    names << k.drawing.finishedColumn;
    for (const QString& n : names) {
        if (!isPlainIdentifier(n)) throw db::DbError(u"单据类型的名称不合法: "_s + n);
    }
}

QVariantList valuesOf(const QVariantMap& from, const QStringList& columns) {
    QVariantList out;
    out.reserve(columns.size());
    for (const QString& col : columns) out << from.value(col);
    return out;
}

}  // namespace

LineDraft namedLine(const DocumentKind& k, const QVariantMap& values, size_t set, qint64 id) {
    const std::shared_ptr<const CompiledLines> lines = compiledLines(k);
    LineDraft l{.id = id};
    if (set >= lines->sets.size()) return l;
    const QStringList& columns = lines->sets[set].columns;
    l.values.reserve(columns.size());
    for (const QString& col : columns) l.values << values.value(col);
    return l;
}

int lineColumnAt(const DocumentKind& k, const QString& column, size_t set) {
    const std::shared_ptr<const CompiledLines> lines = compiledLines(k);
    return set < lines->sets.size() ? lines->sets[set].at(column) : -1;
}

const std::vector<LineDraft>& DocumentDraft::linesOf(size_t set) const {
    static const std::vector<LineDraft> none;
    if (set == 0) return lines;
    return set - 1 < moreLines.size() ? moreLines[set - 1] : none;
}

namespace {

// A kind whose two warehouses must differ (a transfer) never saves one
// document naming the same warehouse twice.
void refuseEqualWarehouses(const DocumentKind& k, const DocumentDraft& d) {
    if (sameWarehouses(k, d.header)) throw Refusal{k.sameWarehousesMessage()};
}

// The header's warehouses as the warehouse list spells them: the operations
// hold every kind's warehouse codes to the list, whoever calls them, since
// which stock moves follows the codes alone. Each code is matched ignoring
// letter case and spaces (a code spelt exactly as listed first), so " w2 "
// saves as the listed "W2" with its name, and one that names no warehouse is
// refused naming it and its box.
void listWarehouses(db::Connection& c, const DocumentKind& k, QVariantMap& header) {
    for (const WarehouseRole& role : k.warehouses()) {
        const QString code = header.value(role.codeColumn).toString().trimmed();
        if (code.isEmpty()) throw Refusal{role.label + u"不能为空!"_s};
        // The code as listed is found through the list's key; only a code
        // spelt otherwise is looked for through every warehouse.
        auto q = c.exec(u"SELECT ckbh, ckmc FROM sp_ckb WHERE ckbh = ?"_s, {code});
        if (!q.next()) {
            q = c.exec(
                u"SELECT ckbh, ckmc FROM sp_ckb WHERE LOWER(REPLACE(ckbh, ' ', '')) = LOWER(?)"
                " ORDER BY ckbh LIMIT 1"_s,
                {QString(code).remove(u' ')});
            if (!q.next()) throw Refusal{role.label + code + u"不存在!"_s};
        }
        header.insert(role.codeColumn, q.text(u"ckbh"_s));
        header.insert(role.nameColumn, q.text(u"ckmc"_s));
    }
}

// What the audit refuses in the saved document itself, checked under the
// header's lock before anything moves: lines refused as they stand, a
// warehouse code the list lacks by now (deleted since the save, or written
// otherwise than the list spells it by another program) naming it and its
// box, and the same warehouse twice. `header`: the header row as stored;
// `listed`: its warehouse columns whose code the list holds. `linesChecked`:
// the caller refused the lines already.
void refuseStored(db::Connection& c, const DocumentKind& k, const QString& djbh, const QVariantMap& header,
                  const QStringList& listed, bool linesChecked) {
    if (!linesChecked) {
        if (const QString refused = lineAuditRefusal(c, k, djbh); !refused.isEmpty()) throw Refusal{refused};
    }
    for (const WarehouseRole& role : k.warehouses()) {
        if (!listed.contains(role.codeColumn))
            throw Refusal{role.label + header.value(role.codeColumn).toString().trimmed() + u"不存在!"_s};
    }
    if (sameWarehouses(k, header)) throw Refusal{k.sameWarehousesMessage()};
}

// Whether the kind's stock routine reads every warehouse its roles name with
// the header it locks, so that refuseStored can run on that reading.
bool checkedInRoutine(const DocumentKind& k) {
    if (!k.stock.hasProcedures || k.finance.settlement) return false;
    const std::vector<MovementLeg> legs = k.movementLegs();
    const size_t roles = k.warehouses().size();
    for (size_t r = 0; r < roles; ++r) {
        if (std::none_of(legs.begin(), legs.end(),
                         [r](const MovementLeg& l) { return size_t(l.warehouse) == r; }))
            return false;
    }
    return true;
}

// refuseStored for a kind whose routine does not read its warehouses: the
// header locked and read here first. A document in another state is left to
// the state checks that follow. `linesChecked`: the caller holds the header
// locked in a state that may be audited and refused the lines already.
void refuseUnauditable(db::Connection& c, const DocumentKind& k, const QString& djbh, bool linesChecked) {
    const std::vector<WarehouseRole> roles = k.warehouses();
    if (!linesChecked) {
        if (roles.empty() && !compiledLines(k)->refusesBelowZeroAtAudit) return;
        if (!database::mayAudit(database::lockHeader(c, k.tables.headerTable, djbh))) return;
    }
    if (roles.empty()) {
        refuseStored(c, k, djbh, {}, {}, linesChecked);
        return;
    }
    // One statement reads every role's code and whether the list holds it.
    QStringList columns;
    for (size_t i = 0; i < roles.size(); ++i)
        columns << u"h."_s + roles[i].codeColumn
                << u"CASE WHEN EXISTS (SELECT 1 FROM sp_ckb w WHERE w.ckbh = h."_s + roles[i].codeColumn +
                       u") THEN 1 ELSE 0 END AS listed"_s + QString::number(i);
    auto q = c.exec(
        u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + k.tables.headerTable + u" h WHERE h.djbh = ?"_s,
        {djbh});
    if (!q.next()) return;
    QVariantMap header;
    QStringList listed;
    for (size_t i = 0; i < roles.size(); ++i) {
        header.insert(roles[i].codeColumn, q.text(roles[i].codeColumn));
        if (q.value(u"listed"_s + QString::number(i)).toInt() == 1) listed << roles[i].codeColumn;
    }
    refuseStored(c, k, djbh, header, listed, linesChecked);
}

QString lineFailure(const std::pair<const LineSet*, const LineDraft*>& line) {
    const qsizetype at = line.first->columns.indexOf(u"spbh"_s);
    return u"保存商品编号"_s + line.second->values.value(at).toString() + u"时出现错误!"_s;
}

// The first of `lines` that its table refuses when the line is written by
// itself, in a transaction that is always rolled back; none when every one
// is taken. A statement that wrote several lines failed for one of them
// only when that line is refused alone. Tried only where no caller's
// transaction is open, since a failed statement may have spoilt that one.
using WrittenLine = std::pair<const LineSet*, const LineDraft*>;

const WrittenLine* refusedAlone(db::Connection& c, const DocumentKind& k,
                                const std::vector<WrittenLine>& lines) {
    if (c.transactionDepth() > 0) return nullptr;
    try {
        db::Transaction probe(c);
        for (const WrittenLine& line : lines) {
            const std::vector<db::Statement> st =
                db::rowStatements(c.backend(), line.first->table, QStringList{u"djbh"_s} + line.first->columns,
                                  {line.second->values}, {k.identity.prefix});
            try {
                c.execute(st.front());
            } catch (const db::DbError& e) {
                return e.isRetryable() ? nullptr : &line;
            }
        }
    } catch (const db::DbError&) {
    }
    return nullptr;
}

// The message of a failed save of a new document, by what the failing
// statement did: a line it wrote that is refused alone, else the number it
// drew, else the first line it wrote; the header or anything else is a
// fault of the save as a whole.
QString addFailure(db::Connection& c, const DocumentKind& k, const DocumentDraft& d,
                   const database::NumberedFault& fault, const QString& failure) {
    const std::vector<LineSet> sets = k.lineSets();
    std::vector<WrittenLine> written;
    for (const database::NumberedFault::Rows& rows : fault.rows) {
        if (rows.write == 0) continue;  // the header
        const std::vector<LineDraft>& lines = d.linesOf(rows.write - 1);
        for (size_t i = rows.from; i < rows.to && i < lines.size(); ++i)
            written.push_back({&sets[rows.write - 1], &lines[i]});
    }
    // Lines that name no goods (a payment's write-off lines) are not told
    // apart: a statement that wrote any row is a fault of the save.
    if (!sets.front().columns.contains(u"spbh"_s))
        return fault.drawsNumber && fault.rows.empty() ? u"生成编号时出现错误!"_s : failure;
    if (written.empty()) return fault.drawsNumber ? u"生成编号时出现错误!"_s : u"保存数据时出现错误!"_s;
    if (written.size() == 1 && !fault.drawsNumber) return lineFailure(written.front());
    if (const WrittenLine* refused = refusedAlone(c, k, written)) return lineFailure(*refused);
    return fault.drawsNumber ? u"生成编号时出现错误!"_s : lineFailure(written.front());
}

// The lines of one set of a saved document as the draft has them now: lines
// gone from the draft are deleted, kept ones updated in place, new ones
// inserted, each by statements whose text does not depend on how many lines
// they carry.
void saveLines(db::Connection& c, const LineSet& set, const std::vector<LineDraft>& lines,
               const QString& djbh) {
    try {
        QSet<qint64> kept;
        for (const LineDraft& l : lines) {
            if (l.id > 0) kept.insert(l.id);
        }
        QSet<qint64> stored;
        std::vector<qint64> removed;
        {
            auto q = c.exec(u"SELECT id FROM "_s + set.table + u" WHERE djbh = ?"_s, {djbh});
            while (q.next()) {
                const qint64 id = q.value(0).toLongLong();
                stored.insert(id);
                if (!kept.contains(id)) removed.push_back(id);
            }
        }
        std::vector<QVariantList> changed, added;
        for (const LineDraft& l : lines) {
            if (l.id > 0 && stored.contains(l.id)) {
                changed.push_back(l.values + QVariantList{l.id});
            } else {
                added.push_back(l.values);
            }
        }
        for (const db::Statement& st : db::lineChangeStatements(c.backend(), set.table, set.columns, u"djbh"_s, djbh,
                                                                removed, std::move(changed), added))
            c.execute(st);
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, u"保存明细时出现错误!"_s);
    }
}

// The header row as the money document needs it.
struct HeaderRow {
    QVariantMap values;
    double value(const QString& col) const { return values.value(col).toDouble(); }
    QString text(const QString& col) const { return values.value(col).toString(); }
};

// The header's columns come from the schema description when it knows the
// table, so the statement can be prepared once and kept.
// `lock`: locked for the rest of the transaction.
HeaderRow readHeader(db::Connection& c, const DocumentKind& k, const QString& djbh, bool lock = false) {
    QString columns = u"*"_s;
    if (const database::Table* t = database::findTable(k.tables.headerTable)) {
        QStringList names;
        for (const database::Column& col : t->columns) names << col.name;
        columns = names.join(u", "_s);
    }
    auto q = c.exec(u"SELECT "_s + columns + u" FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s +
                        (lock ? c.dialect().forUpdate() : QString()),
                    {djbh});
    HeaderRow h;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) h.values.insert(r.fieldName(i), q.value(i));
    }
    return h;
}

SaveResult addDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& d, const Operator& op,
                       int amountDecimals, const QVariantMap& state = {},
                       const QString& failure = QStringLiteral("保存数据时出现错误!"));

// The automatic money document of an audit, written as its side's kind saves
// a new document: the partner's and the money's details copied from the
// header, marked as written automatically for the document (`yddh`). It is
// written unaudited; when the setting says audited, the audit audits it next
// through its own kind (auditAutomatic).
QString createMoneyDocument(db::Connection& c, const DocumentKind& k, const HeaderRow& h, const QString& djbh,
                            const Operator& op, const QDateTime& now, int decimals) {
    const MoneyDocumentKind& m = *k.finance.money;
    // A negated money document shows the money going the other way: its total
    // and its line's settled amounts carry the document's amounts negated.
    const double sign = m.negated ? -1.0 : 1.0;
    DocumentDraft d;
    d.header = {{u"kdrq"_s, now.date()},
                {u"jbrbh"_s, u""_s},
                {u"jbrxm"_s, u""_s},
                {u"ysdh"_s, u""_s},
                {u"lx"_s, m.lx},
                {u"ze"_s, sign * roundTo(h.value(u"cxyje"_s), decimals)},
                {u"dddh"_s, m.deposit ? djbh : u""_s},
                {u"bz"_s, u""_s}};
    for (const char* copied : {"wldwbh", "wldwmc", "dz", "yb", "shouji", "zk", "dh", "cz", "lxr_bh", "lxr_xm",
                               "lxr_bm", "lxr_lxdh", "lxr_shouji", "zffs", "zhmc", "bbmc"})
        d.header.insert(QString::fromLatin1(copied), h.values.value(QString::fromLatin1(copied)));
    if (!m.deposit) {  // an advance settles nothing yet: no line
        const double ze = sign * roundTo(h.value(u"ze"_s), decimals);
        const double yje = sign * roundTo(h.value(u"yje"_s), decimals);
        const double wje = roundTo(ze - yje, decimals);
        const double bckje = sign * roundTo(h.value(u"cxyje"_s), decimals);
        // A row of the write-off columns, in their order (WriteOffColumn).
        d.lines.push_back({.values = {djbh, h.values.value(u"kdrq"_s), ze, yje, wje, bckje,
                                      roundTo(wje - bckje, decimals), u""_s}});
    }
    const QVariantMap state{{u"djlx"_s, kAutomatic}, {u"yddh"_s, djbh}};
    // The money documents' sequence row is held from here to the audit's commit only.
    return addDocument(c, moneyDocumentKind(*m.side), d, op, decimals, state, m.saveFailure).djbh;
}

enum class Step { Audit, Unaudit, Void };

// Why a kind without procedures refuses a step in the header's current state;
// empty when the step is allowed.
QString stateRefusal(const database::HeaderState& s, Step step) {
    switch (step) {
        case Step::Audit:
            if (!s.found) return u"没有要审核的数据!"_s;
            if (s.sfsh == u"Y"_s) return u"此单据已经审核过了,不能再审核了!"_s;
            return {};
        case Step::Unaudit:
            if (!s.found) return u"没有要反审的数据!"_s;
            if (s.sfsh != u"Y"_s) return u"此单据还没有审核,不能进行反审操作!"_s;
            if (s.sfzf == u"Y"_s) return u"此单据已经作废,不能进行反审操作!"_s;
            return {};
        case Step::Void:
            if (!s.found) return u"没有要作废的数据!"_s;
            if (s.sfsh != u"Y"_s) return u"此单据还没有审核,不能作废,如不需要请直接删除!"_s;
            if (s.sfzf == u"Y"_s) return u"此单据已经作废过了,不能再作废了!"_s;
            return {};
    }
    return {};
}

// The state a step leaves from, as a condition on the header row.
QString stateCondition(Step step) {
    return step == Step::Audit ? u" AND sfsh = 'N' AND sfzf = 'N'"_s : u" AND sfsh = 'Y' AND sfzf = 'N'"_s;
}

// The header update that ends a step, written only while the header is still
// in the state the step leaves from.
db::Statement headerUpdate(const DocumentKind& k, const QString& djbh, Step step, const QStringList& sets,
                           const QVariantList& vals) {
    return {u"UPDATE "_s + k.tables.headerTable + u" SET "_s + sets.join(u", "_s) + u" WHERE djbh = ?"_s +
                stateCondition(step),
            vals + QVariantList{djbh}};
}

// Any header other than the one the step left from is a failure of the whole step.
void requireHeaderUpdated(int rows, const QString& djbh) {
    if (rows != 1) throw db::DbError(u"单据状态已经改变: "_s + djbh);
}

// What the kind's procedure left: the header row it read under its lock
// (empty when the kind has none), and whether it wrote the step's closing
// header update itself.
struct ProcedureRun {
    QVariantMap locked;
    bool closed = false;
};

database::StockOperation routineStep(Step step) {
    return step == Step::Audit     ? database::StockOperation::Audit
           : step == Step::Unaudit ? database::StockOperation::Unaudit
                                   : database::StockOperation::Void;
}

// Runs a routine of the database side; a fault it names is the step's refusal.
template <class Routine>
database::ProcedureResult runRoutine(Routine routine) {
    database::ProcedureResult r;
    try {
        r = routine();
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, e.message());
    }
    if (r.ret != 0) throw Refusal{kProcedureRefused};
    return r;
}

// Adds (or takes back) the rounded total of advance `djbh` on the deposit of
// the order its `dddh` names. Only the order the advance was paid on moves:
// one that names the advance back when an audit of it wrote the advance, and
// whose deposit still holds what is taken back. An order that no longer
// exists, or another one that an earlier version's data clearing gave its
// number, changes nothing.
void moveDeposit(db::Connection& c, const database::MoneySide& s, const QString& djbh, const HeaderRow& h,
                 double sign, int decimals) {
    const QString dddh = h.text(u"dddh"_s).trimmed();
    if (dddh.isEmpty()) return;
    auto q = c.exec(u"SELECT cwyje, cwdh FROM "_s + s.orderTable + u" WHERE djbh = ?"_s + c.dialect().forUpdate(),
                    {dddh});
    if (!q.next()) return;
    if (h.text(u"yddh"_s).trimmed() == dddh && q.text(u"cwdh"_s).trimmed() != djbh) return;
    const double amount = roundTo(h.value(u"ze"_s), decimals);
    const double held = roundTo(q.value(u"cwyje"_s).toDouble(), decimals);
    if (sign < 0 && (amount > 0 ? held < amount : held > amount)) return;
    const double cwyje = held + sign * amount;
    c.execute(u"UPDATE "_s + s.orderTable + u" SET cwyje = ? WHERE djbh = ?"_s,
              {roundTo(cwyje, decimals), dddh});
}

// An automatic document un-audited or voided by hand no longer stands as the
// audit of its source (`yddh`) wrote it: the source's record says so from now
// on, and the source's un-audit leaves the document alone.
void clearSourceRecord(db::Connection& c, const database::MoneySide& s, const HeaderRow& h,
                       const QString& djbh) {
    const QString yddh = h.text(u"yddh"_s).trimmed();
    if (yddh.isEmpty()) return;
    const QString& source = yddh == h.text(u"dddh"_s).trimmed() ? s.orderTable : s.settledTable;
    c.execute(u"UPDATE "_s + source + u" SET cwdhsh = 'N' WHERE djbh = ? AND cwdh = ? AND cwdhsh = 'Y'"_s,
              {yddh, djbh});
}

// The settlement effect of a step: every header it changes locked in the one
// order, the state checked with the system's refusals, an offset advance
// kept, the deposit and, on the way back, the source's record; then the
// write-off routine, which sends the step's closing header update with its
// own. Gives back the header read under its lock.
ProcedureRun runSettlement(db::Connection& c, const DocumentKind& k, const QString& djbh, Step step,
                           const database::ClosingWrite& closing, int decimals) {
    const database::MoneySide& s = *k.finance.settlement;
    const database::MoneyStep locked = database::lockMoneyStep(c, s, djbh);
    if (const QString refusal = stateRefusal(locked.state, step); !refusal.isEmpty()) throw Refusal{refusal};
    HeaderRow h{locked.header};
    const bool back = step != Step::Audit;
    if (back && h.text(u"lx"_s) == s.advanceType &&
        c.exists(u"SELECT 1 FROM "_s + s.offsetLineTable + u" WHERE djbh = ?"_s, {djbh}))
        throw Refusal{s.offsetRefusal};
    moveDeposit(c, s, djbh, h, back ? -1 : 1, decimals);
    if (back) clearSourceRecord(c, s, h, djbh);
    const database::ProcedureResult r =
        runRoutine([&] { return database::runWriteOff(c, s, locked, routineStep(step), closing); });
    if (r.closedRows >= 0) requireHeaderUpdated(r.closedRows, djbh);
    return {std::move(h.values), r.closedRows >= 0};
}

// Runs the kind's procedure, or for kinds without one checks the state itself.
// Gives back the header row when the procedure read it under its lock, so the
// step goes on from it without reading it again. `closing` is the step's
// header update when the header row shows nothing more to do than that; the
// procedure sends it with its own last write.
ProcedureRun runProcedure(db::Connection& c, const DocumentKind& k, const QString& djbh, Step step,
                          const database::ClosingWrite& closing, int decimals,
                          const database::CallerChecks& done = {}) {
    if (k.finance.settlement) return runSettlement(c, k, djbh, step, closing, decimals);
    if (k.stock.hasProcedures) {
        const database::ProcedureResult r = runRoutine([&] {
            return database::runStockOperation(c, stockKindOf(k), djbh, routineStep(step), closing, done);
        });
        if (r.closedRows >= 0) requireHeaderUpdated(r.closedRows, djbh);
        return {r.outputs.value(database::kLockedHeaderOutput).toMap(), r.closedRows >= 0};
    }
    const QString refusal = stateRefusal(database::lockHeader(c, k.tables.headerTable, djbh), step);
    if (!refusal.isEmpty()) throw Refusal{refusal};
    return {};
}

// The header row a procedure read under its lock, or else read now.
HeaderRow headerAfter(db::Connection& c, const DocumentKind& k, const QString& djbh, QVariantMap locked) {
    if (locked.isEmpty()) return readHeader(c, k, djbh);
    return {std::move(locked)};
}

void updateHeader(db::Connection& c, const DocumentKind& k, const QString& djbh, Step step,
                  const QStringList& sets, const QVariantList& vals) {
    const db::Statement st = headerUpdate(k, djbh, step, sets, vals);
    requireHeaderUpdated(c.execute(st.sql, st.values), djbh);
}

enum class Undo { Unaudit, Void };

// The automatic money document of a document header as stored, read on the
// caller's connection (inside the operation's transaction when one is open).
StoredMoneyDocument readStoredMoneyDocument(db::Connection& c, const DocumentKind& k, const HeaderRow& h) {
    StoredMoneyDocument m;
    m.number = h.text(u"cwdh"_s);
    if (!k.finance.money || !k.finance.hasMoney || m.number.isEmpty()) return m;
    auto q = c.exec(u"SELECT sfsh, sfzf, wldwbh, yddh, dddh FROM "_s + k.finance.money->side->headerTable +
                        u" WHERE djbh = ?"_s,
                    {m.number});
    if (!q.next()) return m;
    // The number alone may name another document since the data clearing of
    // an earlier version gave it again: the audit's own is of the header's
    // partner and names the header as its source (and an advance, as its order).
    const QString djbh = h.text(u"djbh"_s).trimmed();
    if (q.text(u"yddh"_s).trimmed() != djbh || q.text(u"wldwbh"_s).trimmed() != h.text(u"wldwbh"_s).trimmed() ||
        (k.finance.money->deposit && q.text(u"dddh"_s).trimmed() != djbh))
        return m;
    m.exists = true;
    const bool audited = q.text(u"sfsh"_s) == u"Y"_s;
    // The header records whether its audit wrote the document audited; the
    // money module clears that record when it un-audits or voids the
    // document, so one audited there later is never taken for the audit's own.
    m.createdAudited = audited && q.text(u"sfzf"_s) != u"Y"_s && h.text(u"cwdhsh"_s) == u"Y"_s;
    m.unaudited = !audited;
    return m;
}

// The settled columns after `added` more was booked with the document: `yje`
// moved and `sfcw` by the settlement rule, or a deposit's `cwyje`.
void settledColumns(const DocumentKind& k, const HeaderRow& h, double added, int decimals, QStringList& sets,
                    QVariantList& vals) {
    if (!k.finance.money || !k.finance.hasMoney) return;
    if (k.finance.money->deposit) {
        if (added == 0) return;
        sets << u"cwyje = ?"_s;
        vals << roundTo(roundTo(h.value(u"cwyje"_s), decimals) + added, decimals);
        return;
    }
    const double yje = roundTo(roundTo(h.value(u"yje"_s), decimals) + added, decimals);
    if (added != 0) {
        sets << u"yje = ?"_s;
        vals << yje;
    }
    sets << u"sfcw = ?"_s;
    vals << settledFlag(roundTo(h.value(u"ze"_s), decimals), yje);
}

// Refuses a step while something settles the document: a write-off line of an
// audited, unvoided money document other than `own` (the operator un-audits it
// first in its list) or an offset line of an advance (the operator deletes the
// offset first), so nothing is left booked against a document out of effect.
// Runs with the document's header locked; every money step and every offset
// save locks it before it changes what its lines book (lockSettlement), so the
// answer holds until the commit.
void refuseWhileWrittenOff(db::Connection& c, const DocumentKind& k, const QString& djbh,
                           const QString& own) {
    if (!k.finance.money || !k.finance.hasMoney || k.finance.money->deposit) return;
    const database::MoneySide* side = k.finance.money->side;
    switch (database::settledBy(c, *side, djbh, own)) {
        case database::SettledBy::Nothing:
            return;
        case database::SettledBy::WriteOff:
            throw Refusal{u"此单据已经在"_s + side->noun + u"中冲了款,请先到"_s + side->listCaption +
                          u"中反审该单据再操作!"_s};
        case database::SettledBy::Offset:
            throw Refusal{u"此单据已经在"_s + side->offsetNoun + u"中冲了款,请先到"_s +
                          side->offsetListCaption + u"中删除该冲款再操作!"_s};
    }
}

void removeAutomatic(db::Connection& c, const MoneyDocumentKind& m, const StoredMoneyDocument& money,
                     const Operator& op, int decimals, const QDateTime& now);

// Un-audits or voids a document inside the caller's transaction.
void undoIn(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op, int decimals,
            Undo how, const QDateTime& now) {
    const Step step = how == Undo::Unaudit ? Step::Unaudit : Step::Void;
    QStringList sets;
    QVariantList vals;
    if (how == Undo::Unaudit) {
        sets << u"sfsh = 'N'"_s << u"shrbh = ''"_s << u"shrxm = ''"_s << u"shrq = NULL"_s;
    } else {
        sets << u"sfzf = 'Y'"_s << u"zfrbh = ?"_s << u"zfrxm = ?"_s << u"zfrq = ?"_s;
        vals << op.code << op.name << now;
    }
    // A document without a money document is done with the header update.
    const auto closing = [&](const QVariantMap& header) -> db::Statement {
        if (k.finance.money && k.finance.hasMoney && !HeaderRow{header}.text(u"cwdh"_s).isEmpty()) return {};
        return headerUpdate(k, djbh, step, sets, vals);
    };
    ProcedureRun run = runProcedure(c, k, djbh, step, closing, decimals);
    if (run.closed) {
        refuseWhileWrittenOff(c, k, djbh, {});
        return;
    }
    const HeaderRow h = headerAfter(c, k, djbh, std::move(run.locked));
    // What happens to the money document follows the document as stored,
    // not the setting as it reads today: only what the audit added is
    // taken back, and a document audited meanwhile in the money module
    // holds the document until it is un-audited there.
    if (k.finance.money && k.finance.hasMoney && !h.text(u"cwdh"_s).isEmpty())
        database::lockSettlement(c, {{k.tables.headerTable, djbh}},
                                 {{k.finance.money->side->headerTable, h.text(u"cwdh"_s)}});
    const StoredMoneyDocument money = readStoredMoneyDocument(c, k, h);
    refuseWhileWrittenOff(c, k, djbh, money.createdAudited ? money.number : QString());
    if (!money.number.isEmpty() && k.finance.money && k.finance.hasMoney) {
        const MoneyDocumentKind& m = *k.finance.money;
        // Offsets against payables would point at nothing once the advance is gone.
        if (m.deposit && money.exists &&
            c.exists(u"SELECT 1 FROM "_s + m.side->offsetLineTable + u" WHERE djbh = ?"_s, {money.number})) {
            throw Refusal{m.side->offsetRefusal};
        }
        if (money.createdAudited || money.unaudited) {
            removeAutomatic(c, m, money, op, decimals, now);
        } else if (!money.exists && h.text(u"cwdhsh"_s) == u"Y"_s) {
            // The audit's own money document is gone (the data clearing of
            // its kind) while it still stood as the audit wrote it: what it
            // booked here is taken back with the audit it belonged to, so an
            // audit again books it once.
            settledColumns(k, h, -roundTo(h.value(u"cxyje"_s), decimals), decimals, sets, vals);
        }
        sets << u"cwdh = ''"_s << u"cwdhsh = 'N'"_s;
    }
    updateHeader(c, k, djbh, step, sets, vals);
}

// Deletes an unaudited document inside the caller's transaction.
Outcome deleteIn(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    const database::HeaderState s = database::lockHeader(c, k.tables.headerTable, djbh);
    if (!s.found) return {.ret = 1, .message = u"没有要删除的数据!"_s};
    if (s.sfsh == u"Y"_s) return {.ret = 1, .message = u"审核过的单据不能删除!"_s};
    refuseWhileWrittenOff(c, k, djbh, {});
    for (const LineSet& set : k.lineSets())
        c.execute(u"DELETE FROM "_s + set.table + u" WHERE djbh = ?"_s, {djbh});
    c.execute(u"DELETE FROM "_s + k.tables.headerTable + u" WHERE djbh = ? AND sfsh = 'N'"_s, {djbh});
    return {};
}

// Takes back the automatic money document of a document being un-audited or
// voided, as the money list would: one the audit wrote audited is un-audited
// through its kind first, so its settlement effect takes back what it booked
// under the one lock order; then it is deleted. Whatever fails on the way is
// the failure of handling the money document.
void removeAutomatic(db::Connection& c, const MoneyDocumentKind& m, const StoredMoneyDocument& money,
                     const Operator& op, int decimals, const QDateTime& now) {
    const DocumentKind kind = moneyDocumentKind(*m.side);
    try {
        if (money.createdAudited) undoIn(c, kind, money.number, op, decimals, Undo::Unaudit, now);
        if (const Outcome removed = deleteIn(c, kind, money.number); !removed.ok())
            throw Refusal{removed.message};
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, m.removeFailure);
    } catch (const Refusal&) {
        throw Refusal{m.removeFailure};
    }
}

Outcome undoDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                     int decimals, Undo how) {
    const QString failure = how == Undo::Unaudit ? u"反审数据时出现错误,可能是数据库连接中断引起的!"_s
                                                 : u"作废数据时出现错误,可能是数据库连接中断引起的!"_s;
    return runOperation<Outcome>(c, failure, [&]() -> Outcome {
        requirePlain(k);
        db::Transaction tx(c);
        undoIn(c, k, djbh, op, decimals, how, c.serverTime());
        tx.commit();
        return {};
    });
}

const QString kAuditFailure = u"审核数据时出现错误,可能是数据库连接中断引起的!"_s;

void auditAutomatic(db::Connection& c, const database::MoneySide& side, const QString& number,
                    const Operator& op, int decimals, const QDateTime& now);

// Audits a document inside the caller's transaction: the kind's procedure or
// settlement effect, then the header, and the automatic money document the
// audit writes. `done`: what the caller checked already (auditLockedDocument).
void auditIn(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
             int amountDecimals, const QDateTime& now, const database::CallerChecks& done = {}) {
    // A stock routine locks and reads the header once for its own checks and these.
    database::CallerChecks checks = done;
    if (checkedInRoutine(k)) {
        checks.beforeAudit = [&](const QVariantMap& header, const QStringList& listed) {
            // A fault of these checks is the audit's, as when they ran before the routine.
            try {
                refuseStored(c, k, djbh, header, listed, done.headerLocked);
            } catch (const db::DbError& e) {
                refuseUnlessRetryable(e, kAuditFailure);
            }
        };
    } else {
        refuseUnauditable(c, k, djbh, done.headerLocked);
    }
    QStringList sets{u"sfsh = 'Y'"_s, u"shrbh = ?"_s, u"shrxm = ?"_s, u"shrq = ?"_s};
    QVariantList vals{op.code, op.name, now};
    // A document that was paid nothing on the spot is done with the header
    // update, which settles it again by its total as saved.
    const auto closing = [&](const QVariantMap& header) -> db::Statement {
        if (k.finance.money && k.finance.hasMoney &&
            roundTo(HeaderRow{header}.value(u"cxyje"_s), amountDecimals) != 0)
            return {};
        QStringList closingSets = sets;
        QVariantList closingVals = vals;
        settledColumns(k, HeaderRow{header}, 0, amountDecimals, closingSets, closingVals);
        return headerUpdate(k, djbh, Step::Audit, closingSets, closingVals);
    };
    ProcedureRun run = runProcedure(c, k, djbh, Step::Audit, closing, amountDecimals, checks);
    if (run.closed) return;
    QString automatic;  // the money document audited with this one
    if (k.finance.money && k.finance.hasMoney) {
        const HeaderRow h = headerAfter(c, k, djbh, std::move(run.locked));
        const double paid = roundTo(h.value(u"cxyje"_s), amountDecimals);
        if (!dataset::isStorable(paid)) throw Refusal{k.finance.money->saveFailure};
        if (paid != 0) {
            const MoneySetting money = readMoneySetting(c, k.finance.money->settingsKey);
            if (money.on) {
                // The details it copies are read only for it, from the header locked above.
                const QString number =
                    createMoneyDocument(c, k, readHeader(c, k, djbh), djbh, op, now, amountDecimals);
                // What the audit did is recorded with the document, so its
                // un-audit knows without guessing which money it takes back.
                sets << u"cwdh = ?"_s << u"cwdhsh = ?"_s;
                vals << number << (money.audited ? u"Y"_s : u"N"_s);
                if (money.audited) automatic = number;
            }
        }
        // The money document's own audit books what was paid.
        settledColumns(k, h, 0, amountDecimals, sets, vals);
    }
    updateHeader(c, k, djbh, Step::Audit, sets, vals);
    if (!automatic.isEmpty()) auditAutomatic(c, *k.finance.money->side, automatic, op, amountDecimals, now);
}

// Audits the money document an audit wrote, through its kind as the money
// list audits one, once the document stands audited: its settlement effect
// books the amount on the document (a deposit on the order) under the one
// lock order. Whatever it refuses is a fault of the document's audit.
void auditAutomatic(db::Connection& c, const database::MoneySide& side, const QString& number,
                    const Operator& op, int decimals, const QDateTime& now) {
    try {
        auditIn(c, moneyDocumentKind(side), number, op, decimals, now);
    } catch (const Refusal&) {
        throw Refusal{kAuditFailure};
    }
}

}  // namespace

QStringList headerColumnsAfterRoutine(const DocumentKind& k) {
    if (!k.finance.money || !k.finance.hasMoney) return {};
    // The partner, the paid and settled amounts and the money document
    // recorded (the partner tells the audit's own money document); what an
    // automatic money document copies is read when one is written.
    return {u"wldwbh"_s, u"ze"_s, u"yje"_s, u"cxyje"_s, u"cwyje"_s, u"cwdh"_s, u"cwdhsh"_s};
}

void auditLockedDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                         int amountDecimals, bool quantitiesStorable) {
    requirePlain(k);
    auditIn(c, k, djbh, op, amountDecimals, c.serverTime(),
            {.headerLocked = true, .quantitiesStorable = quantitiesStorable});
}

QString settledFlag(double ze, double yje) {
    return database::settledFlag(ze, yje);
}

MoneySetting readMoneySetting(db::Connection& c, const QString& settingsKey) {
    auto q = c.exec(u"SELECT gjz, bt, sz FROM sp_kdszb WHERE gjz = ?"_s, {settingsKey});
    MoneySetting s;
    if (!q.next() || q.text(u"gjz"_s) != settingsKey) return s;
    if (q.text(u"bt"_s) == u"N"_s) {
        s.on = false;
        return s;
    }
    s.audited = q.text(u"sz"_s) != u"2"_s;
    return s;
}

StoredMoneyDocument storedMoneyDocument(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    if (!k.finance.money || !k.finance.hasMoney) return {};
    requirePlain(k);
    return readStoredMoneyDocument(c, k, readHeader(c, k, djbh));
}

QString moneyDocumentQuestion(const DocumentKind& k, const StoredMoneyDocument& m, bool voiding) {
    if (!k.finance.money || !m.exists) return {};
    const MoneyDocumentKind& money = *k.finance.money;
    const QString operation = voiding ? u"作废"_s : u"反审"_s;
    const QString removes =
        operation + u"将会自动删除掉此"_s + money.side->noun + u",真的要"_s + operation + u"吗"_s;
    if (m.createdAudited) return money.headAudited + m.number + u","_s + removes + u"?"_s;
    return money.headUnaudited + m.number + u",如果此"_s + money.side->noun + u"未审核,"_s + removes + u"?"_s;
}

namespace {

// The header's columns and values as a save writes them; a new document's
// state columns are added by the caller.
struct HeaderValues {
    QStringList columns;
    QVariantList values;
};

HeaderValues headerValues(const DocumentKind& k, const DocumentDraft& d, const Operator& op,
                          const QVariant& now, int amountDecimals) {
    HeaderValues h{k.tables.headerColumns, valuesOf(d.header, k.tables.headerColumns)};
    if (k.tables.hasTotal) {
        h.columns << u"ze"_s;
        h.values << lineAmountTotal(k, d, amountDecimals);
    }
    h.columns << u"czrq"_s << u"czybh"_s << u"czyxm"_s;
    h.values << now << op.code << op.name;
    return h;
}

// A new document: the header as unaudited and not void, and its lines, all
// written by the statement that draws the number. That statement is the
// whole save where the backend allows it (PostgreSQL), sent in a transaction
// of its own: the sequence row, which every other PC saving this kind waits
// for, is held only while the server runs it and until the commit.
SaveResult addDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& d, const Operator& op,
                       int amountDecimals, const QVariantMap& state, const QString& failure) {
    // The save's time and the number's date are the server's, read by the
    // saving statement itself.
    HeaderValues h = headerValues(k, d, op, database::savingTime(), amountDecimals);
    // A new document is unaudited and not void unless its writer says otherwise.
    QVariantMap start = k.tables.newHeaderValues;
    start.insert(u"sfsh"_s, u"N"_s);
    start.insert(u"sfzf"_s, u"N"_s);
    for (auto v = state.begin(); v != state.end(); ++v) start.insert(v.key(), v.value());
    for (auto v = start.begin(); v != start.end(); ++v) {
        h.columns << v.key();
        h.values << v.value();
    }
    if (k.finance.hasMoney && k.finance.money && k.finance.money->deposit) {
        h.columns << u"cwdh"_s << u"cwyje"_s;
        h.values << u""_s << 0.0;
    } else if (k.finance.hasMoney) {
        h.columns << u"cwdh"_s << u"yje"_s << u"sfcw"_s;
        h.values << u""_s << 0.0 << settledFlag(h.values.value(h.columns.indexOf(u"ze"_s)).toDouble(), 0);
    }
    std::vector<database::NumberedRows> writes{
        {.table = k.tables.headerTable, .numberColumn = u"djbh"_s, .columns = h.columns, .rows = {h.values}}};
    const std::vector<LineSet> sets = k.lineSets();
    for (size_t s = 0; s < sets.size(); ++s) {
        std::vector<QVariantList> lines;
        for (const LineDraft& l : d.linesOf(s)) lines.push_back(l.values);
        writes.push_back(
            {.table = sets[s].table, .numberColumn = u"djbh"_s, .columns = sets[s].columns, .rows = lines});
    }
    SaveResult r;
    database::NumberedFault fault;
    try {
        r.djbh = database::insertNumbered(
            c,
            database::documentNumberRequest(k.identity.prefix, k.identity.sequenceName, k.tables.headerTable,
                                            QDate()),
            writes, &fault);
    } catch (const db::DbError& e) {
        if (e.isRetryable()) throw;
        throw Refusal{addFailure(c, k, d, fault, failure)};
    }
    if (r.djbh.isEmpty()) throw Refusal{u"生成编号时出现错误!"_s};
    return r;
}

SaveResult updateDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& d,
                          const Operator& op, int amountDecimals) {
    db::Transaction tx(c);
    const HeaderValues h = headerValues(k, d, op, c.serverTime(), amountDecimals);
    const database::HeaderState s = database::lockHeader(c, k.tables.headerTable, d.djbh);
    if (!s.found) throw Refusal{u"此单据已经删除了,不能修改!"_s};
    if (s.sfsh == u"Y"_s) throw Refusal{u"此单据已经审核了,不能修改!"_s};
    const std::vector<LineSet> lineSets = k.lineSets();
    for (size_t set = 0; set < lineSets.size(); ++set) saveLines(c, lineSets[set], d.linesOf(set), d.djbh);
    QStringList sets;
    for (const QString& col : h.columns) sets << col + u" = ?"_s;
    QVariantList values = h.values;
    // A document the engine wrote automatically is one edited by hand from now on.
    if (k.tables.newHeaderValues.contains(u"djlx"_s)) {
        sets << u"djlx = CASE WHEN djlx = ? THEN ? ELSE djlx END"_s;
        values << kAutomatic << u"自动转手动"_s;
    }
    // The money booked stays; whether it settles the document follows the new total.
    if (k.finance.money && k.finance.hasMoney && !k.finance.money->deposit) {
        const QVariant yje =
            c.scalar(u"SELECT yje FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {d.djbh});
        const QVariantMap settled{{u"ze"_s, h.values.value(h.columns.indexOf(u"ze"_s))}, {u"yje"_s, yje}};
        settledColumns(k, HeaderRow{settled}, 0, amountDecimals, sets, values);
    }
    const int n = c.execute(u"UPDATE "_s + k.tables.headerTable + u" SET "_s + sets.join(u", "_s) +
                                u" WHERE djbh = ? AND sfsh = 'N'"_s,
                            values + QVariantList{d.djbh});
    if (n != 1) throw Refusal{u"此单据已经审核了,不能修改!"_s};
    tx.commit();
    SaveResult r;
    r.djbh = d.djbh;
    return r;
}

}  // namespace

namespace {

SaveResult save(db::Connection& c, const DocumentKind& k, const DocumentDraft& draft, const Operator& op,
                int amountDecimals, bool linesSettled) {
    return runOperation<SaveResult>(c, u"保存数据时出现错误!"_s, [&]() -> SaveResult {
        requirePlain(k);
        DocumentDraft d = checkedDraft(k, draft, amountDecimals, linesSettled);
        listWarehouses(c, k, d.header);
        refuseEqualWarehouses(k, d);
        if (d.mode == DocumentDraft::Mode::Add) return addDocument(c, k, d, op, amountDecimals);
        return updateDocument(c, k, d, op, amountDecimals);
    });
}

}  // namespace

SaveResult saveDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& draft,
                        const Operator& op, int amountDecimals) {
    return save(c, k, draft, op, amountDecimals, false);
}

SaveResult saveSettledDocument(db::Connection& c, const DocumentKind& k, const DocumentDraft& draft,
                               const Operator& op, int amountDecimals) {
    return save(c, k, draft, op, amountDecimals, true);
}

Outcome auditDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                      int amountDecimals) {
    return runOperation<Outcome>(c, kAuditFailure, [&]() -> Outcome {
        requirePlain(k);
        db::Transaction tx(c);
        auditIn(c, k, djbh, op, amountDecimals, c.serverTime());
        tx.commit();
        return {};
    });
}

Outcome unauditDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                        int amountDecimals) {
    return undoDocument(c, k, djbh, op, amountDecimals, Undo::Unaudit);
}

Outcome voidDocument(db::Connection& c, const DocumentKind& k, const QString& djbh, const Operator& op,
                     int amountDecimals) {
    return undoDocument(c, k, djbh, op, amountDecimals, Undo::Void);
}

Outcome deleteDocument(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"删除数据时出现错误!"_s, [&]() -> Outcome {
        requirePlain(k);
        db::Transaction tx(c);
        const Outcome o = deleteIn(c, k, djbh);
        if (o.ok()) tx.commit();
        return o;
    });
}

void finishIn(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    requirePlain(k);
    db::Transaction tx(c);
    const database::HeaderState s = database::lockHeader(c, k.tables.headerTable, djbh);
    if (!s.found) throw Refusal{u"没有选中数据!"_s};
    if (s.sfsh != u"Y"_s) throw Refusal{u"此单据还没有审核!"_s};
    if (s.sfzf == u"Y"_s) throw Refusal{u"此单据已经被作废!"_s};
    const QString& flag = k.drawing.finishedColumn;
    const int n = c.execute(u"UPDATE "_s + k.tables.headerTable + u" SET "_s + flag +
                                u" = 'Y' WHERE djbh = ? AND sfsh = 'Y' AND sfzf = 'N' AND "_s + flag + u" = 'N'"_s,
                            {djbh});
    if (n != 1) throw Refusal{u"此单据已经处于完成状态了!"_s};
    tx.commit();
}

Outcome finishDocument(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"处理数据时出现错误!"_s, [&]() -> Outcome {
        finishIn(c, k, djbh);
        return {};
    });
}

}  // namespace ld::family
