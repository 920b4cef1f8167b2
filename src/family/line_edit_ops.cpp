#include "family/line_edit_ops.h"

#include <optional>

#include <QHash>
#include <QSet>

#include "database/money_routines.h"
#include "database/procedures.h"
#include "database/schema.h"
#include "family/line_rules.h"
#include "family/number_check.h"
#include "family/operation.h"
#include "kit/dataset/numbers.h"
#include "kit/db/boundrows.h"
#include "kit/db/statements.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

using dataset::roundTo;

// A stored set of a kind, compiled, with how it is edited.
struct StoredSet {
    std::shared_ptr<const CompiledLines> compiled;  // keeps `lines` alive
    const CompiledLineSet* lines = nullptr;
    const StoredLineEdit* edit = nullptr;
    int dateAt = -1;
};

// The set as an operation writes it: every name it puts into a statement
// checked, and the columns the operation reads present.
StoredSet storedSet(const DocumentKind& k, size_t set) {
    StoredSet s{.compiled = compiledLines(k)};
    if (set >= s.compiled->storedSets.size() || set >= k.tables.storedLineSets.size() ||
        !k.tables.storedLineSets[set].edit)
        throw db::DbError(u"单据类型没有这个明细: "_s + QString::number(set));
    s.lines = &s.compiled->storedSets[set];
    s.edit = &*k.tables.storedLineSets[set].edit;
    s.dateAt = s.lines->at(s.edit->dateColumn);
    QStringList names{k.tables.headerTable, s.lines->table, s.edit->typeColumn, s.edit->totalColumn,
                      s.edit->doneColumn};
    names << s.lines->columns << s.edit->stampColumns << s.edit->partnerDetails;
    for (const QString& n : names)
        if (!database::isPlainIdentifier(n)) throw db::DbError(u"单据类型的名称不合法: "_s + n);
    if (s.lines->keyAt < 0 || s.lines->amountAt < 0 || s.dateAt < 0 || s.edit->stampColumns.size() != 3)
        throw db::DbError(u"明细缺少单号、日期或金额: "_s + s.lines->table);
    return s;
}

QString keyOf(const CompiledLineSet& set, const LineDraft& l) { return l.values.value(set.keyAt).toString().trimmed(); }
double amountOf(const CompiledLineSet& set, const LineDraft& l) { return l.values.value(set.amountAt).toDouble(); }

// The lines as they are stored, with their amounts' total, or why they may
// not be: keys trimmed, the date a date, every number checked once and
// rounded, then the derived ones computed from them.
struct Prepared {
    std::vector<LineDraft> lines;
    double total = 0;
    QString refusal = {};
};

Prepared prepare(const StoredSet& s, const std::vector<LineDraft>& given, double headerTotal, int decimals) {
    const CompiledLineSet& set = *s.lines;
    const QString& noun = set.rules.keyLabel;
    Prepared p{.lines = given};
    const auto refused = [&p](const QString& message) {
        p.refusal = message;
        return p;
    };
    // Every text as the stored lines read back hold it (a remark never typed
    // is empty), so a line kept as it was compares equal to its stored row.
    std::vector<qsizetype> texts;
    for (qsizetype i = 0; i < set.columns.size(); ++i)
        if (i != s.dateAt && !set.rules.isNumber(set.columns[i])) texts.push_back(i);
    for (LineDraft& l : p.lines) {
        // A row of another length was made for another set.
        if (l.values.size() != set.columns.size()) throw db::DbError(u"明细的列数不对: "_s + set.table);
        for (qsizetype i : texts) l.values[i] = l.values[i].toString();
        l.values[set.keyAt] = keyOf(set, l);
    }
    for (const LineDraft& l : p.lines)
        if (keyOf(set, l).isEmpty()) return refused(u"网格中的"_s + noun + u"不能为空!"_s);
    QSet<QString> seen;
    for (LineDraft& l : p.lines) {
        const QDate day = l.values[s.dateAt].toDate();
        if (!day.isValid()) return refused(u"网格中的"_s + s.edit->dateTitle + u"不能为空!"_s);
        l.values[s.dateAt] = day;
        const QString key = keyOf(set, l);
        if (seen.contains(key.toUpper())) return refused(u"网格中存在"_s + noun + key + u"重复,请删除后再保存!"_s);
        seen.insert(key.toUpper());
    }
    for (LineDraft& l : p.lines)
        if (QString refusal = settleStoredLine(l.values, set, decimals); !refusal.isEmpty())
            return refused(refusal);
    double sum = 0;
    for (const LineDraft& l : p.lines) sum += roundTo(amountOf(set, l), decimals);
    p.total = roundTo(sum, decimals);
    // The lines' total may reach the header's but never go beyond it, on its side of zero.
    const LineNumberRule* amount = set.rules.numberRule(set.rules.amountColumn);
    const QString beyond = (amount ? amount->title : QString()) + u"不能"_s;
    const double limit = roundTo(headerTotal, decimals);
    if (limit >= 0) {
        if (p.total < 0) return refused(beyond + u"小于零!"_s);
        if (p.total > limit) return refused(beyond + u"大于"_s + s.edit->headerTotalTitle + u"!"_s);
    } else {
        if (p.total > 0) return refused(beyond + u"大于零!"_s);
        if (p.total < limit) return refused(beyond + u"小于"_s + s.edit->headerTotalTitle + u"!"_s);
    }
    return p;
}

std::vector<LineDraft> readLines(db::Connection& c, const StoredSet& s, const QString& djbh) {
    const CompiledLineSet& set = *s.lines;
    auto q = c.exec(u"SELECT id, "_s + set.columns.join(u", "_s) + u" FROM "_s + set.table +
                        u" WHERE djbh = ? ORDER BY id"_s,
                    {djbh});
    std::vector<LineDraft> lines;
    while (q.next()) {
        LineDraft l{.id = q.value(u"id"_s).toLongLong()};
        l.values.reserve(set.columns.size());
        for (qsizetype i = 0; i < set.columns.size(); ++i) {
            const QString& col = set.columns[i];
            if (i == s.dateAt)
                l.values << q.date(col);
            else if (set.rules.isNumber(col))
                l.values << q.number(col);
            else
                l.values << q.text(col);
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// The document's header as the edit reads it under its lock.
struct Header {
    bool found = false;
    QString type, sfsh, sfzf, partner;
    double ze = 0;
};

Header lockedHeader(db::Connection& c, const DocumentKind& k, const StoredSet& s, const QString& djbh) {
    auto q = c.exec(u"SELECT "_s + s.edit->typeColumn + u" AS edited_type, sfsh, sfzf, wldwbh, ze FROM "_s +
                        k.tables.headerTable + u" WHERE djbh = ?"_s + c.dialect().forUpdate(),
                    {djbh});
    Header h;
    if (!q.next()) return h;
    h.found = true;
    h.type = q.text(u"edited_type"_s);
    h.sfsh = q.text(u"sfsh"_s);
    h.sfzf = q.text(u"sfzf"_s);
    h.partner = q.text(u"wldwbh"_s).trimmed();
    h.ze = q.number(u"ze"_s);
    return h;
}

// Why the header's lines may not be edited as it stands: `missing` when there
// is none, then the set's type, audited and void refusals; empty when they may.
QString stateRefusal(const StoredSet& s, const Header& h, const QString& missing) {
    if (!h.found) return missing;
    if (h.type != s.edit->type) return s.edit->typeRefusal;
    if (h.sfsh != u"Y"_s) return u"此单据还没有审核!"_s;
    if (h.sfzf == u"Y"_s) return u"此单据已经作废!"_s;
    return {};
}

// Locks what an edit changes, in the one order of every step that moves
// money between documents: the documents that the lines numbered `numbers`
// settle, read by the statement that locks them (ascending id), before the
// header, which lockedHeader locks next. Gives back the documents so read,
// nullopt on SQLite, whose write transaction holds the whole database and
// which reads them where they are settled.
using SettledRows = QHash<QString, database::SettledRow>;
std::optional<SettledRows> lockEdit(db::Connection& c, const DocumentKind& k, const QStringList& numbers) {
    if (c.dialect().isSqlite() || !k.finance.settlement) return std::nullopt;
    QStringList settled;
    for (const QString& n : numbers)
        if (database::isSettledNumber(*k.finance.settlement, n.trimmed())) settled << n.trimmed();
    return database::readSettledRows(c, *k.finance.settlement, settled, true);
}

// A line as the check of the loaded lines compares it: its id, key and amount.
QStringList linesKey(const CompiledLineSet& set, const std::vector<LineDraft>& lines, int decimals) {
    QStringList keys;
    for (const LineDraft& l : lines)
        keys << QString::number(l.id) + u'|' + keyOf(set, l).toUpper() + u'|' +
                    QString::number(roundTo(amountOf(set, l), decimals), 'f', decimals);
    keys.sort();
    return keys;
}

// The stored lines the edit keeps, by id.
QHash<qint64, const LineDraft*> keptLines(const std::vector<LineDraft>& stored, const std::vector<LineDraft>& lines) {
    QHash<qint64, const LineDraft*> byId;
    for (const LineDraft& l : stored) byId.insert(l.id, &l);
    QHash<qint64, const LineDraft*> kept;
    for (const LineDraft& l : lines)
        if (l.id != 0 && byId.contains(l.id)) kept.insert(l.id, byId.value(l.id));
    return kept;
}

// The settlement effect of an edit, with the header and the documents the
// lines name locked: a stored amount that is no storable number is refused
// (it would leave its document's settled amount so for good), every line is
// held to the one rule of what may settle a document, and the documents move
// by the difference in one statement. Gives back the partner the lines were
// held to.
QString settleDifference(db::Connection& c, const DocumentKind& k, const StoredSet& s, const Header& h,
                         const std::vector<LineDraft>& stored, const std::vector<LineDraft>& lines, int decimals,
                         const std::optional<SettledRows>& locked) {
    const database::MoneySide& side = *k.finance.settlement;
    const CompiledLineSet& set = *s.lines;
    const QString& noun = set.rules.keyLabel;
    const LineNumberRule* amount = set.rules.numberRule(set.rules.amountColumn);
    QStringList numbers;
    for (const auto* group : {&stored, &lines}) {
        for (const LineDraft& l : *group)
            if (database::isSettledNumber(side, keyOf(set, l))) numbers << keyOf(set, l);
    }
    for (const LineDraft& l : stored) {
        if (database::isSettledNumber(side, keyOf(set, l)) && !dataset::isStorable(amountOf(set, l)))
            throw Refusal{set.lineName(keyOf(set, l)) + (amount ? amount->title : QString()) + u"不是有效的数值!"_s};
    }
    // Every document the lines name was locked and read before the header
    // (the edit's lines were checked against the loaded ones, the delete's
    // against those it locked); SQLite reads them now.
    const SettledRows rows = locked ? *locked : database::readSettledRows(c, side, numbers, true);
    // A line with the document its number names and what it recorded of it
    // (the offset lines record its date and total).
    const int rq = set.at(u"rq"_s), ze = set.at(u"ze"_s);
    const bool recording = rq >= 0 && ze >= 0;
    const auto settling = [&](const LineDraft& l, double sign) {
        const QString dh = keyOf(set, l);
        const bool settles = database::isSettledNumber(side, dh);
        return database::SettlingLine{.dh = dh,
                                      .bckje = sign * amountOf(set, l),
                                      .settles = settles,
                                      .row = settles ? rows.value(dh) : database::SettledRow{},
                                      .rq = l.values.value(rq).toDate(),
                                      .ze = l.values.value(ze).toDouble()};
    };

    std::vector<database::SettledRow> inOrder;
    for (const LineDraft& l : lines) inOrder.push_back(settling(l, 1).row);
    const QString partner = database::settlingPartner(h.partner, inOrder);
    for (const LineDraft& l : lines) {
        const QString dh = keyOf(set, l);
        const database::SettlingLine line = settling(l, 1);
        const database::SettledRow& row = line.row;
        const database::SettleBar bar = database::settleBar(row, partner);
        // A header with a partner speaks of it as "this" partner; one without
        // names the partner the first line gave, as a write-off does.
        if (bar == database::SettleBar::OtherPartner && !h.partner.isEmpty())
            throw Refusal{u"这个"_s + noun + u":"_s + dh + u"不是属于此往来单位的!"_s};
        if (bar != database::SettleBar::None) throw Refusal{database::writeOffRefusal(side, dh, bar, partner)};
        if (recording && !database::isRecordedDocument(side, dh, line.rq, line.ze, row, decimals))
            throw Refusal{database::writeOffRefusal(side, dh, database::SettleBar::Changed, partner)};
    }

    // What removed and changed lines settled goes back first, then what the
    // changed and new lines settle is applied; a line kept as it was moves nothing.
    const QHash<qint64, const LineDraft*> kept = keptLines(stored, lines);
    const auto unchanged = [&](const LineDraft& l) {
        const LineDraft* old = kept.value(l.id);
        return old && keyOf(set, *old) == keyOf(set, l) &&
               roundTo(amountOf(set, *old), decimals) == roundTo(amountOf(set, l), decimals);
    };
    std::vector<database::SettlingLine> moves;
    const auto move = [&](const LineDraft& l, double sign) {
        database::SettlingLine line = settling(l, sign);
        // What a stored line booked on a document that is gone has nowhere to go back to.
        if (sign < 0 && line.settles && recording && !database::isBookedDocument(side, settling(l, 1), partner, decimals))
            throw Refusal{database::goneRefusal(side, line.dh, u"修改"_s)};
        moves.push_back(std::move(line));
    };
    for (const LineDraft& l : stored)
        if (!kept.contains(l.id)) move(l, -1);
    for (const LineDraft& l : lines)
        if (kept.contains(l.id) && !unchanged(l)) move(*kept.value(l.id), -1);
    QString failing;  // the document the failure of the statement names: the first one applied
    for (const LineDraft& l : lines) {
        if (unchanged(l)) continue;
        move(l, 1);
        if (failing.isEmpty()) failing = keyOf(set, l);
    }
    if (failing.isEmpty() && !moves.empty()) failing = moves.front().dh;
    try {
        database::moveSettledAmounts(c, side, moves, 1, decimals);
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, u"保存"_s + noun + failing + u"时出现错误!"_s);
    }
    return partner;
}

// Writes what changed since the stored lines: removed lines deleted, changed
// ones updated, new ones inserted.
void writeLines(db::Connection& c, const StoredSet& s, const QString& djbh, const std::vector<LineDraft>& stored,
                const std::vector<LineDraft>& lines) {
    const CompiledLineSet& set = *s.lines;
    try {
        const QHash<qint64, const LineDraft*> kept = keptLines(stored, lines);
        std::vector<qint64> removed;
        std::vector<QVariantList> changed, added;
        for (const LineDraft& l : stored) {
            if (!kept.contains(l.id)) removed.push_back(l.id);
        }
        for (const LineDraft& l : lines) {
            if (!kept.contains(l.id)) {
                added.push_back(l.values);
            } else if (kept.value(l.id)->values != l.values) {
                changed.push_back(l.values + QVariantList{l.id});
            }
        }
        for (const db::Statement& st : db::lineChangeStatements(c.backend(), set.table, set.columns, u"djbh"_s, djbh,
                                                                removed, std::move(changed), added))
            c.execute(st);
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, u"保存"_s + s.edit->noun + u"记录时出现错误!"_s);
    }
}

// The header after an edit: the lines' total, whether it reaches the
// header's own, who changed the lines and when; and the partner `adopted`
// with its details from the partner list when the header had none.
void stampHeader(db::Connection& c, const DocumentKind& k, const StoredSet& s, const QString& djbh, double total,
                 double ze, const QString& adopted, const Operator& op, int decimals) {
    const StoredLineEdit& e = *s.edit;
    QStringList sets{e.totalColumn + u" = ?"_s, e.doneColumn + u" = ?"_s};
    QVariantList values{total, total == roundTo(ze, decimals) ? u"Y"_s : u"N"_s};
    for (const QString& col : e.stampColumns) sets << col + u" = ?"_s;
    values << op.code << op.name << c.serverTime();
    if (!adopted.isEmpty()) {
        sets << u"wldwbh = ?"_s;
        values << adopted;
        const database::Table* header = database::findTable(k.tables.headerTable);
        const auto isText = [header](const QString& col) {
            if (!header) return false;
            for (const database::Column& column : header->columns)
                if (column.name == col) return column.type == database::ColumnType::Text;
            return false;
        };
        for (const QString& col : e.partnerDetails) {
            const QString detail = u"(SELECT "_s + col + u" FROM sp_wldwb WHERE wldwbh = ?)"_s;
            // A partner the list lacks leaves its texts empty.
            const bool text = isText(col);
            sets << col + u" = "_s + (text ? u"COALESCE("_s + detail + u", '')"_s : detail);
            values << adopted;
        }
    }
    c.execute(u"UPDATE "_s + k.tables.headerTable + u" SET "_s + sets.join(u", "_s) + u" WHERE djbh = ?"_s,
              values + QVariantList{djbh});
}

}  // namespace

std::vector<LineDraft> readStoredLines(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set) {
    return readLines(c, storedSet(k, set), djbh);
}

QString storedLinesRefusal(const DocumentKind& k, size_t set, const std::vector<LineDraft>& lines,
                           double headerTotal, int amountDecimals) {
    return prepare(storedSet(k, set), lines, headerTotal, amountDecimals).refusal;
}

QString storedEditRefusal(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set,
                          const QString& missing) {
    const StoredSet s = storedSet(k, set);
    return stateRefusal(s, lockedHeader(c, k, s, djbh), missing);
}

Outcome editStoredLines(db::Connection& c, const DocumentKind& k, const LineEdit& edit, const Operator& op,
                        int amountDecimals) {
    return runOperation<Outcome>(c, u"保存数据时出现错误!"_s, [&]() -> Outcome {
        const StoredSet s = storedSet(k, edit.set);
        const CompiledLineSet& set = *s.lines;
        db::Transaction tx(c);
        // The loaded lines stand for the stored ones until the check below,
        // which refuses the edit when they differ.
        QStringList numbers;
        for (const auto* group : {&edit.basis, &edit.lines})
            for (const LineDraft& l : *group) numbers << keyOf(set, l);
        const std::optional<SettledRows> locked = lockEdit(c, k, numbers);
        const Header h = lockedHeader(c, k, s, edit.djbh);
        if (const QString refusal = stateRefusal(s, h, u"此单据已经删除了,不能修改!"_s); !refusal.isEmpty())
            throw Refusal{refusal};
        // Lines saved or deleted by another PC since they were loaded would be overwritten unseen.
        const std::vector<LineDraft> stored = readLines(c, s, edit.djbh);
        if (linesKey(set, stored, amountDecimals) != linesKey(set, edit.basis, amountDecimals))
            throw Refusal{s.edit->staleRefusal};
        const Prepared p = prepare(s, edit.lines, h.ze, amountDecimals);
        if (!p.refusal.isEmpty()) throw Refusal{p.refusal};
        QString partner = h.partner;
        if (k.finance.settlement)
            partner = settleDifference(c, k, s, h, stored, p.lines, amountDecimals, locked);
        writeLines(c, s, edit.djbh, stored, p.lines);
        stampHeader(c, k, s, edit.djbh, p.total, h.ze, h.partner.isEmpty() ? partner : QString(), op,
                    amountDecimals);
        tx.commit();
        return {};
    });
}

Outcome removeStoredLines(db::Connection& c, const DocumentKind& k, const QString& djbh, size_t set,
                          const Operator& op, int amountDecimals) {
    return runOperation<Outcome>(c, u"删除数据时出现错误!"_s, [&]() -> Outcome {
        const StoredSet s = storedSet(k, set);
        db::Transaction tx(c);
        // The stored lines are read before the locks only to know their
        // documents. A line saved meanwhile names a document not locked
        // before the header: the delete then runs again from a fresh read,
        // since locking that document now would go against the one order.
        const bool sqlite = c.dialect().isSqlite();
        QSet<QString> numbers;
        if (!sqlite)
            for (const LineDraft& l : readLines(c, s, djbh)) numbers.insert(keyOf(*s.lines, l));
        const std::optional<SettledRows> locked = lockEdit(c, k, QStringList(numbers.begin(), numbers.end()));
        const Header h = lockedHeader(c, k, s, djbh);
        if (!h.found) throw Refusal{u"没有要删除的数据!"_s};
        if (h.sfsh != u"Y"_s) throw Refusal{u"未审核的单据不能删除!"_s};
        const std::vector<LineDraft> stored = readLines(c, s, djbh);
        if (stored.empty()) throw Refusal{s.edit->nothingToRemove};
        if (!sqlite && k.finance.settlement)
            for (const LineDraft& l : stored)
                if (!numbers.contains(keyOf(*s.lines, l)) &&
                    database::isSettledNumber(*k.finance.settlement, keyOf(*s.lines, l)))
                    throw db::DbError::locksOutdated(k.tables.headerTable + u" "_s + djbh);
        if (k.finance.settlement) settleDifference(c, k, s, h, stored, {}, amountDecimals, locked);
        c.execute(u"DELETE FROM "_s + s.lines->table + u" WHERE djbh = ?"_s, {djbh});
        stampHeader(c, k, s, djbh, 0, h.ze, {}, op, amountDecimals);
        tx.commit();
        return {};
    });
}

}  // namespace ld::family
