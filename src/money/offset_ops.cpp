#include "money/offset_ops.h"

#include <QHash>
#include <QSet>

#include "family/operation.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

using dataset::roundTo;
using family::Refusal;

const QString kOffsetAmountTitle = u"本次冲款金额"_s;
using family::refuseUnlessRetryable;
using family::runOperation;

struct Advance {
    bool found = false;
    QString lx, sfsh, sfzf, sfone, wldwbh;
    double ze = 0;
};

// The advance's row; locked when the caller locked it before.
Advance readAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    auto q = c.exec(u"SELECT lx, sfsh, sfzf, sfone, wldwbh, ze FROM "_s + k.money->side->headerTable +
                        u" WHERE djbh = ?"_s + c.dialect().forUpdate(),
                    {djbh});
    Advance a;
    if (!q.next()) return a;
    a.found = true;
    a.lx = q.text(u"lx"_s);
    a.sfsh = q.text(u"sfsh"_s);
    a.sfzf = q.text(u"sfzf"_s);
    a.sfone = q.text(u"sfone"_s);
    a.wldwbh = q.text(u"wldwbh"_s).trimmed();
    a.ze = q.value(u"ze"_s).toDouble();
    return a;
}

// The type, audited and void refusals of an advance found.
void refuseAdvanceState(const OffsetKind& k, const Advance& a) {
    if (a.lx != k.advanceType()) throw Refusal{k.typeRefusal()};
    if (a.sfsh != u"Y"_s) throw Refusal{u"此单据还没有审核!"_s};
    if (a.sfzf == u"Y"_s) throw Refusal{u"此单据已经作废!"_s};
}

// Locks what a save or delete of the advance's offsets changes: every settled
// document of `numbers` and of the stored lines, then the advance. The stored
// lines are read before the lock only to know their documents; whoever
// changed them meanwhile is caught by the basis check under the lock.
void lockOffsets(db::Connection& c, const OffsetKind& k, const QString& djbh, QStringList numbers) {
    for (const WriteOffLine& l : readOffsetLines(c, k, djbh)) numbers << l.dh;
    std::vector<database::HeaderKey> documents;
    for (const QString& dh : numbers) {
        const QString n = dh.trimmed();
        if (!n.isEmpty() && database::isSettledNumber(*k.money->side, n))
            documents.push_back({k.money->side->settledTable, n});
    }
    database::lockSettlement(c, documents, {{k.money->side->headerTable, djbh}});
}

void runTakeBack(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    database::ProcedureResult r;
    try {
        r = database::takeBackOffsets(c, *k.side, djbh);
    } catch (const db::DbError& e) {
        refuseUnlessRetryable(e, e.message());
    }
    if (r.ret != 0) throw Refusal{u"执行语句时出现错误,无返回值!"_s};
}

// A line as the basis check compares it: its id, document and amount.
QString lineKey(const WriteOffLine& l, int decimals) {
    return QString::number(l.id) + u'|' + l.dh.trimmed().toUpper() + u'|' +
           QString::number(roundTo(l.bckje, decimals), 'f', decimals);
}

QStringList linesKey(const std::vector<WriteOffLine>& lines, int decimals) {
    QStringList keys;
    for (const WriteOffLine& l : lines) keys << lineKey(l, decimals);
    keys.sort();
    return keys;
}

void stampAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh, double ycje, const QString& sfone,
                  const Operator& op) {
    c.execute(u"UPDATE "_s + k.money->side->headerTable +
                  u" SET ycje = ?, sfone = ?, ckrbh = ?, ckrxm = ?, ckrq = ? WHERE djbh = ?"_s,
              {ycje, sfone, op.code, op.name, c.serverTime(), djbh});
}

// An advance saved without a partner belongs from its first offsets on to
// the partner they were held to, details and all, so it stands on that
// partner's statements; deleting the offsets later leaves it there.
void adoptPartner(db::Connection& c, const OffsetKind& k, const QString& djbh, const QString& partner) {
    const QVariantMap details = partnerDetails(c, partner);
    QStringList sets{u"wldwbh = ?"_s};
    QVariantList values{partner};
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        sets << it.key() + u" = ?"_s;
        values << it.value();
    }
    c.execute(u"UPDATE "_s + k.money->side->headerTable + u" SET "_s + sets.join(u", "_s) + u" WHERE djbh = ?"_s,
              values + QVariantList{djbh});
}

}  // namespace

QString OffsetKind::typeRefusal() const {
    return u"此单据的"_s + money->verb + u"类型不是"_s + advanceType() + u"!"_s;
}

const OffsetKind& prepaymentOffsetKind() {
    static const OffsetKind k{.money = &paymentKind(),
                              .side = &database::prepaymentOffsets(),
                              .noun = u"预付冲应付"_s,
                              .listForm = u"sp_yfcyfgl_frm"_s,
                              .listCaption = u"预付冲应付管理"_s,
                              .entryForm = u"sp_yfcyfglck_frm"_s,
                              .findForm = u"sp_yfcyfglfind_frm"_s,
                              .settingsForm = u"sp_yfcyfglsz_frm"_s,
                              .action = u"cwgl_yfcyfgl"_s,
                              .settingsKey = u"yfcyfgl_bcwdjh"_s,
                              .rightsStem = u"07a4f1"_s,
                              .helpChapter = u"财务管理\\预付冲应付\\"_s};
    return k;
}

const OffsetKind& advanceReceiptOffsetKind() {
    static const OffsetKind k{.money = &receiptKind(),
                              .side = &database::advanceReceiptOffsets(),
                              .noun = u"预收冲应收"_s,
                              .listForm = u"sp_yscysgl_frm"_s,
                              .listCaption = u"预收冲应收管理"_s,
                              .entryForm = u"sp_yscysglck_frm"_s,
                              .findForm = u"sp_yscysglfind_frm"_s,
                              .settingsForm = u"sp_yscysglsz_frm"_s,
                              .action = u"cwgl_yscysgl"_s,
                              .settingsKey = u"yscysgl_bcwdjh"_s,
                              .rightsStem = u"07a3f1"_s,
                              .helpChapter = u"财务管理\\预收冲应收\\"_s};
    return k;
}

std::vector<WriteOffLine> readOffsetLines(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    std::vector<WriteOffLine> lines;
    auto q = c.exec(u"SELECT id, dh, rq, ze, yje, wje, bckje, hsje, bz FROM "_s + k.side->lineTable +
                        u" WHERE djbh = ? ORDER BY id"_s,
                    {djbh});
    while (q.next()) {
        lines.push_back({.id = q.value(u"id"_s).toLongLong(),
                         .dh = q.text(u"dh"_s),
                         .rq = q.date(u"rq"_s),
                         .ze = q.value(u"ze"_s).toDouble(),
                         .yje = q.value(u"yje"_s).toDouble(),
                         .wje = q.value(u"wje"_s).toDouble(),
                         .bckje = q.value(u"bckje"_s).toDouble(),
                         .hsje = q.value(u"hsje"_s).toDouble(),
                         .bz = q.text(u"bz"_s)});
    }
    return lines;
}

Outcome checkOffsetLines(const OffsetKind& k, const std::vector<WriteOffLine>& lines, double ze, int decimals) {
    const QString noun = k.settledNoun();
    const auto refuse = [](const QString& message) { return Outcome{.ret = 1, .message = message}; };
    for (const WriteOffLine& l : lines)
        if (l.dh.trimmed().isEmpty()) return refuse(u"网格中的"_s + noun + u"不能为空!"_s);
    QSet<QString> seen;
    for (const WriteOffLine& l : lines) {
        if (!l.rq.isValid()) return refuse(u"网格中的"_s + k.money->dateTitle + u"不能为空!"_s);
        const QString key = l.dh.trimmed().toUpper();
        if (seen.contains(key)) return refuse(u"网格中存在"_s + noun + l.dh.trimmed() + u"重复,请删除后再保存!"_s);
        seen.insert(key);
    }
    for (const WriteOffLine& l : lines) {
        if (const QString m = writeOffNumberRefusal(*k.money, l, kOffsetAmountTitle, decimals); !m.isEmpty())
            return refuse(m);
    }
    double sum = 0;
    for (const WriteOffLine& l : lines) sum += roundTo(l.bckje, decimals);
    const double total = roundTo(sum, decimals), a = roundTo(ze, decimals);
    const QString beyond = u"本次冲款金额不能"_s;
    if (a >= 0) {
        if (total < 0) return refuse(beyond + u"小于零!"_s);
        if (total > a) return refuse(beyond + u"大于"_s + k.advanceType() + u"总额!"_s);
    } else {
        if (total > 0) return refuse(beyond + u"大于零!"_s);
        if (total < a) return refuse(beyond + u"小于"_s + k.advanceType() + u"总额!"_s);
    }
    return {};
}

Outcome saveOffsets(db::Connection& c, const OffsetKind& k, const OffsetDraft& d, const Operator& op, int decimals) {
    return runOperation<Outcome>(c, u"保存数据时出现错误!"_s, [&]() -> Outcome {
        db::Transaction tx(c);
        QStringList numbers;
        for (const auto* set : {&d.basis, &d.lines})
            for (const WriteOffLine& l : *set) numbers << l.dh;
        lockOffsets(c, k, d.djbh, numbers);
        const Advance a = readAdvance(c, k, d.djbh);
        if (!a.found) throw Refusal{u"此单据已经删除了,不能修改!"_s};
        refuseAdvanceState(k, a);
        // The form changed the lines it loaded; lines saved or deleted since by
        // another PC would be overwritten unseen.
        const std::vector<WriteOffLine> stored = readOffsetLines(c, k, d.djbh);
        if (linesKey(stored, decimals) != linesKey(d.basis, decimals))
            throw Refusal{u"此单据的冲款已经被其他用户修改了,请重新打开后再冲款!"_s};
        if (const Outcome o = checkOffsetLines(k, d.lines, a.ze, decimals); !o.ok()) throw Refusal{o.message};
        runTakeBack(c, k, d.djbh);

        const database::MoneySide& side = *k.money->side;
        const QString noun = k.settledNoun();
        QString partner = a.wldwbh;
        for (const WriteOffLine& l : d.lines) {
            const QString dh = l.dh.trimmed();
            try {
                const database::SettledRow row = database::isSettledNumber(side, dh)
                                                     ? database::lockSettledRow(c, side, dh)
                                                     : database::SettledRow{};
                partner = database::settlingPartner(partner, row);
                switch (const database::SettleBar bar = database::settleBar(row, partner)) {
                case database::SettleBar::None: break;
                case database::SettleBar::Missing: throw Refusal{u"无此"_s + noun + dh + u"!"_s};
                case database::SettleBar::Unaudited: throw Refusal{noun + dh + u"没有审核,不能使用!"_s};
                case database::SettleBar::Void: throw Refusal{noun + dh + u"已经作废,不能使用!"_s};
                case database::SettleBar::OtherPartner:
                    // An advance without a partner shows none to speak of: the one its first line gave is named.
                    if (a.wldwbh.isEmpty()) throw Refusal{database::writeOffRefusal(side, dh, bar, partner)};
                    throw Refusal{u"这个"_s + noun + u":"_s + dh + u"不是属于此往来单位的!"_s};
                }
                database::moveSettledAmount(c, side, dh, row, l.bckje, 1, decimals);
            } catch (const db::DbError& e) {
                refuseUnlessRetryable(e, u"保存"_s + noun + dh + u"时出现错误!"_s);
            }
        }

        try {
            QHash<qint64, const WriteOffLine*> kept;
            for (const WriteOffLine& l : d.lines)
                if (l.id != 0) kept.insert(l.id, &l);
            for (const WriteOffLine& l : stored)
                if (!kept.contains(l.id))
                    c.execute(u"DELETE FROM "_s + k.side->lineTable + u" WHERE id = ?"_s, {l.id});
            const auto r = [decimals](double v) { return roundTo(v, decimals); };
            for (const WriteOffLine& l : d.lines) {
                const QVariantList values{l.dh.trimmed(), l.rq,         r(l.ze),   r(l.yje), r(l.wje),
                                          r(l.bckje),     r(l.wje - l.bckje), l.bz};
                if (l.id != 0)
                    c.execute(u"UPDATE "_s + k.side->lineTable +
                                  u" SET dh = ?, rq = ?, ze = ?, yje = ?, wje = ?, bckje = ?, hsje = ?, bz = ? "
                                  u"WHERE id = ? AND djbh = ?"_s,
                              values + QVariantList{l.id, d.djbh});
                else
                    c.execute(u"INSERT INTO "_s + k.side->lineTable +
                                  u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                              QVariantList{d.djbh} + values);
            }
        } catch (const db::DbError& e) {
            refuseUnlessRetryable(e, u"保存"_s + k.noun + u"记录时出现错误!"_s);
        }

        if (a.wldwbh.isEmpty() && !partner.isEmpty()) adoptPartner(c, k, d.djbh, partner);
        double sum = 0;
        for (const WriteOffLine& l : d.lines) sum += roundTo(l.bckje, decimals);
        const double total = roundTo(sum, decimals);
        stampAdvance(c, k, d.djbh, total, total == roundTo(a.ze, decimals) ? u"Y"_s : u"N"_s, op);
        tx.commit();
        return {};
    });
}

Outcome deleteOffsets(db::Connection& c, const OffsetKind& k, const QString& djbh, const Operator& op) {
    return runOperation<Outcome>(c, u"删除数据时出现错误!"_s, [&]() -> Outcome {
        db::Transaction tx(c);
        lockOffsets(c, k, djbh, {});
        const Advance a = readAdvance(c, k, djbh);
        if (!a.found) throw Refusal{u"没有要删除的数据!"_s};
        if (a.sfsh != u"Y"_s) throw Refusal{u"未审核的单据不能删除!"_s};
        if (!c.exists(u"SELECT 1 FROM "_s + k.side->lineTable + u" WHERE djbh = ?"_s, {djbh}))
            throw Refusal{u"此单据没有冲款,不用删除!"_s};
        runTakeBack(c, k, djbh);
        c.execute(u"DELETE FROM "_s + k.side->lineTable + u" WHERE djbh = ?"_s, {djbh});
        stampAdvance(c, k, djbh, 0, u"N"_s, op);
        tx.commit();
        return {};
    });
}

Outcome checkAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"处理数据时出现错误!"_s, [&]() -> Outcome {
        const Advance a = readAdvance(c, k, djbh);
        if (!a.found) throw Refusal{u"没有选中数据!"_s};
        refuseAdvanceState(k, a);
        return {};
    });
}

Outcome finishAdvance(db::Connection& c, const OffsetKind& k, const QString& djbh) {
    return runOperation<Outcome>(c, u"处理数据时出现错误!"_s, [&]() -> Outcome {
        db::Transaction tx(c);
        const Advance a = readAdvance(c, k, djbh);
        if (!a.found) throw Refusal{u"没有选中数据!"_s};
        refuseAdvanceState(k, a);
        if (a.sfone == u"Y"_s) throw Refusal{u"此单据已经处于完成状态了!"_s};
        c.execute(u"UPDATE "_s + k.money->side->headerTable + u" SET sfone = 'Y' WHERE djbh = ?"_s, {djbh});
        tx.commit();
        return {};
    });
}

QString readOffsetAfterSave(db::Connection& c, const OffsetKind& k) {
    return c.scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = ?"_s, {k.settingsKey}).toString();
}

void saveOffsetAfterSave(db::Connection& c, const OffsetKind& k, bool print) {
    db::Transaction tx(c);
    c.execute(u"DELETE FROM sp_kdszb WHERE gjz = ?"_s, {k.settingsKey});
    if (print)
        c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, ?, 'N', '2')"_s,
                  {k.settingsKey, u"保存完单据后"_s});
    tx.commit();
}

}  // namespace ld::money
