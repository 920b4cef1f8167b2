#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "database/procedures.h"
#include "kit/dataset/numbers.h"
#include "money/offset_ops.h"
#include "support/faults.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::money;
using ld::family::editStoredLines;
using ld::family::LineEdit;
using ld::family::removeStoredLines;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;
using W = WriteOffColumn;
const QString kStale = u"此单据的冲款已经被其他用户修改了,请重新打开后再冲款!"_s;

// What the offsets change, as the test compares it.
struct DocState {
    const char* djbh;
    double yje;
    const char* sfcw;
};
struct AdvanceState {
    double ycje;
    const char* sfone;
};

// The offset lines stored for an advance, in saving order.
std::vector<LineDraft> readOffsetLines(ld::db::Connection& c, const OffsetKind& k, const QString& djbh) {
    return ld::family::readStoredLines(c, k.document(), djbh, kOffsetLineSet);
}

// The edit of an advance's offsets from `basis`, the lines as loaded, to `lines`.
LineEdit offsetEdit(const OffsetKind&, const QString& djbh, const std::vector<LineDraft>& basis,
                    const std::vector<LineDraft>& lines) {
    return {.djbh = djbh, .set = kOffsetLineSet, .basis = basis, .lines = lines};
}

// An advance and settled documents written straight into their tables: only
// the columns the offsets read and change matter here.
class Offsets : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerMoneyRoutines();
    }
    void advance(const OffsetKind& k, const QString& djbh, double ze, const QString& wldwbh,
                 const char* lx = nullptr) {
        // ycje and sfone are left to the table's defaults, as a new advance's save leaves them.
        conn().execute(u"INSERT INTO "_s + k.money->side->headerTable +
                           u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) VALUES (?, ?, ?, '', ?, ?, 'Y', 'N')"_s,
                       {djbh, QDate(2026, 3, 1), wldwbh, lx ? QString::fromUtf8(lx) : k.advanceType(), ze});
    }
    void settled(const OffsetKind& k, const QString& djbh, double ze, const QString& wldwbh) {
        conn().execute(u"INSERT INTO "_s + k.money->side->settledTable +
                           u" (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh) "
                           u"VALUES (?, ?, ?, '', ?, 0, 'N', 'Y', 'N', 0, '')"_s,
                       {djbh, QDate(2026, 3, 2), wldwbh, ze});
    }
    LineDraft lineFor(const OffsetKind& k, const QString& dh, std::optional<double> bckje = std::nullopt) {
        const SettledLookup l = lookupSettledDocument(conn(), *k.money, dh, u""_s, true, kDecimals);
        EXPECT_TRUE(l.ok()) << dh.toStdString() << l.message.toStdString();
        LineDraft line = l.line;
        if (bckje) {
            line.values[W::bckje] = *bckje;
            settleLine(line, kDecimals);
        }
        return line;
    }
    // The edit of `lines` over the advance's lines as stored.
    LineEdit draft(const OffsetKind& k, const QString& djbh, const std::vector<LineDraft>& lines) {
        return offsetEdit(k, djbh, readOffsetLines(conn(), k, djbh), lines);
    }
    Outcome save(const OffsetKind& k, const LineEdit& e, ld::db::Connection* c = nullptr) {
        return editStoredLines(c ? *c : conn(), k.document(), e, kOperator, kDecimals);
    }
    Outcome remove(const OffsetKind& k, const QString& djbh) {
        return removeStoredLines(conn(), k.document(), djbh, kOffsetLineSet, kOperator, kDecimals);
    }
    void expectState(ld::db::Connection& c, const OffsetKind& k, const QString& djbh,
                     const std::vector<DocState>& docs, AdvanceState adv, const std::string& step) {
        for (const DocState& d : docs) {
            auto q = c.exec(u"SELECT yje, sfcw FROM "_s + k.money->side->settledTable + u" WHERE djbh = ?"_s,
                            {QString::fromLatin1(d.djbh)});
            ASSERT_TRUE(q.next()) << step << " " << d.djbh;
            EXPECT_DOUBLE_EQ(q.value(u"yje"_s).toDouble(), d.yje) << step << " yje of " << d.djbh;
            EXPECT_EQ(q.text(u"sfcw"_s).toStdString(), d.sfcw) << step << " sfcw of " << d.djbh;
        }
        auto q = c.exec(u"SELECT ycje, sfone FROM "_s + k.money->side->headerTable + u" WHERE djbh = ?"_s, {djbh});
        ASSERT_TRUE(q.next()) << step;
        EXPECT_DOUBLE_EQ(q.value(u"ycje"_s).toDouble(), adv.ycje) << step << " ycje";
        EXPECT_EQ(q.text(u"sfone"_s).toStdString(), adv.sfone) << step << " sfone";
    }
    // Every settled document's yje is the sum of the offset lines naming it,
    // in its own sign, and its sfcw follows; every advance's ycje is the sum
    // of its lines. The documents start with nothing settled.
    void expectInvariant(ld::db::Connection& c, const OffsetKind& k, const std::string& when) {
        const auto& side = *k.money->side;
        QHash<QString, double> share;
        auto lines = c.exec(u"SELECT dh, bckje FROM "_s + k.side->lineTable);
        while (lines.next()) {
            const QString dh = lines.text(u"dh"_s);
            share[dh] += ld::database::isNegatedNumber(side, dh) ? -lines.value(u"bckje"_s).toDouble()
                                                                  : lines.value(u"bckje"_s).toDouble();
        }
        auto docs = c.exec(u"SELECT djbh, ze, yje, sfcw FROM "_s + side.settledTable);
        while (docs.next()) {
            const QString dh = docs.text(u"djbh"_s);
            const double yje = docs.value(u"yje"_s).toDouble();
            EXPECT_NEAR(yje, share.value(dh), 1e-9) << when << " " << dh.toStdString();
            EXPECT_EQ(docs.text(u"sfcw"_s), ld::database::settledFlag(docs.value(u"ze"_s).toDouble(), yje))
                << when << " " << dh.toStdString();
        }
        auto advances = c.exec(u"SELECT h.djbh, h.ycje, COALESCE(SUM(l.bckje), 0) AS lines FROM "_s +
                               side.headerTable + u" h LEFT JOIN "_s + k.side->lineTable +
                               u" l ON l.djbh = h.djbh GROUP BY h.djbh, h.ycje"_s);
        while (advances.next())
            EXPECT_NEAR(advances.value(u"ycje"_s).toDouble(), advances.value(u"lines"_s).toDouble(), 1e-9)
                << when << " " << advances.text(u"djbh"_s).toStdString();
    }
};

// One step of an offset scenario on one advance and what it leaves behind.
struct OffsetStep {
    const char* name;
    // Save: the lines given; SaveStored: the stored lines and those given.
    enum class Do { Save, SaveStored, Delete, Finish } what;
    std::vector<std::pair<const char*, double>> lines;  // documents and amounts (NAN: the open amount)
    const char* message;                                 // "" for success
    std::vector<DocState> docs;
    AdvanceState advance;
};

struct OffsetScenario {
    const char* name;
    const OffsetKind& (*kind)();
    double advanceTotal;
    std::vector<std::pair<const char*, double>> documents;
    std::vector<OffsetStep> steps;
};

class OffsetScenarios : public Offsets, public ::testing::WithParamInterface<OffsetScenario> {};

TEST_P(OffsetScenarios, EveryStepLeavesDocumentsAndAdvanceAsExpected) {
    const OffsetScenario& s = GetParam();
    const OffsetKind& k = s.kind();
    const QString djbh = k.money->prefix + u"1"_s;
    advance(k, djbh, s.advanceTotal, u"P01"_s);
    for (const auto& [dh, ze] : s.documents) settled(k, QString::fromLatin1(dh), ze, u"P01"_s);
    expectState(conn(), k, djbh, {}, {0, "N"}, "a new advance");
    for (const OffsetStep& step : s.steps) {
        Outcome o;
        switch (step.what) {
        case OffsetStep::Do::Save:
        case OffsetStep::Do::SaveStored: {
            std::vector<LineDraft> lines;
            if (step.what == OffsetStep::Do::SaveStored) lines = readOffsetLines(conn(), k, djbh);
            for (const auto& [dh, amount] : step.lines)
                lines.push_back(std::isnan(amount) ? lineFor(k, QString::fromLatin1(dh))
                                                   : lineFor(k, QString::fromLatin1(dh), amount));
            o = save(k, draft(k, djbh, lines));
            break;
        }
        case OffsetStep::Do::Delete: o = remove(k, djbh); break;
        case OffsetStep::Do::Finish: o = finishAdvance(conn(), k, djbh); break;
        }
        EXPECT_EQ(o.message.toStdString(), step.message) << step.name;
        expectState(conn(), k, djbh, step.docs, step.advance, step.name);
        expectInvariant(conn(), k, step.name);
    }
}

constexpr double kDefault = NAN;
using Do = OffsetStep::Do;

INSTANTIATE_TEST_SUITE_P(
    Sides, OffsetScenarios,
    ::testing::Values(
        OffsetScenario{
            "prepayment",
            &prepaymentOffsetKind,
            1000,
            {{"CJ1", 600}, {"CJ2", 500}, {"CT1", 100}},
            {{"600_and_500_exceed_the_advance", Do::Save, {{"CJ1", kDefault}, {"CJ2", kDefault}},
              "本次冲款金额不能大于预付款总额!", {{"CJ1", 0, "N"}, {"CJ2", 0, "N"}}, {0, "N"}},
             {"600_and_400_saved", Do::Save, {{"CJ1", kDefault}, {"CJ2", 400}}, "",
              {{"CJ1", 600, "Y"}, {"CJ2", 400, "N"}}, {1000, "Y"}},
             {"saved_again_unchanged", Do::SaveStored, {}, "", {{"CJ1", 600, "Y"}, {"CJ2", 400, "N"}}, {1000, "Y"}},
             {"a_return_of_100", Do::SaveStored, {{"CT1", kDefault}}, "",
              {{"CJ1", 600, "Y"}, {"CJ2", 400, "N"}, {"CT1", 100, "Y"}}, {900, "N"}},
             {"below_zero", Do::Save, {{"CT1", -50}}, "本次冲款金额不能小于零!",
              {{"CJ1", 600, "Y"}, {"CJ2", 400, "N"}, {"CT1", 100, "Y"}}, {900, "N"}},
             {"finished", Do::Finish, {}, "", {{"CJ1", 600, "Y"}, {"CT1", 100, "Y"}}, {900, "Y"}},
             {"finished_twice", Do::Finish, {}, "此单据已经处于完成状态了!", {}, {900, "Y"}},
             {"deleted", Do::Delete, {}, "", {{"CJ1", 0, "N"}, {"CJ2", 0, "N"}, {"CT1", 0, "N"}}, {0, "N"}},
             {"deleted_without_lines", Do::Delete, {}, "此单据没有冲款,不用删除!", {{"CJ1", 0, "N"}}, {0, "N"}},
             {"an_empty_save", Do::Save, {}, "", {{"CJ1", 0, "N"}}, {0, "N"}}}},
        OffsetScenario{
            "advance_receipt",
            &advanceReceiptOffsetKind,
            500,
            {{"XC1", 300}, {"XH1", 150}, {"XT1", 50}},
            {{"exchange_positive_return_negated", Do::Save, {{"XC1", kDefault}, {"XH1", kDefault}, {"XT1", kDefault}},
              "", {{"XC1", 300, "Y"}, {"XH1", 150, "Y"}, {"XT1", 50, "Y"}}, {400, "N"}},
             {"the_rest_of_the_advance", Do::Save, {{"XC1", 300}, {"XH1", 250}, {"XT1", -50}}, "",
              {{"XC1", 300, "Y"}, {"XH1", 250, "Y"}, {"XT1", 50, "Y"}}, {500, "Y"}},
             {"one_line_removed", Do::Save, {{"XH1", 100}}, "", {{"XC1", 0, "N"}, {"XH1", 100, "N"}, {"XT1", 0, "N"}},
              {100, "N"}},
             {"deleted", Do::Delete, {}, "", {{"XC1", 0, "N"}, {"XH1", 0, "N"}, {"XT1", 0, "N"}}, {0, "N"}}}},
        OffsetScenario{"negative_advance",
                       &prepaymentOffsetKind,
                       -200,
                       {{"CT1", 300}},
                       {{"above_zero", Do::Save, {{"CT1", 50}}, "本次冲款金额不能大于零!", {{"CT1", 0, "N"}}, {0, "N"}},
                        {"beyond_the_advance", Do::Save, {{"CT1", -250}}, "本次冲款金额不能小于预付款总额!",
                         {{"CT1", 0, "N"}}, {0, "N"}},
                        {"the_whole_advance", Do::Save, {{"CT1", -200}}, "", {{"CT1", 200, "N"}}, {-200, "Y"}}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The refusals of a save, each leaving every document and the advance as they were.
TEST_F(Offsets, RefusedSavesChangeNothing) {
    const OffsetKind& k = prepaymentOffsetKind();
    advance(k, u"YF1"_s, 1000, u"P01"_s);
    advance(k, u"YF2"_s, 1000, u"P01"_s, "应付款");
    settled(k, u"CJ1"_s, 600, u"P01"_s);
    settled(k, u"CJ2"_s, 300, u"P01"_s);
    settled(k, u"CJ3"_s, 100, u"P02"_s);
    ASSERT_TRUE(save(k, draft(k, u"YF1"_s, {lineFor(k, u"CJ1"_s, 200)})).ok());

    LineDraft cj2 = lineFor(k, u"CJ2"_s);
    LineDraft lower = cj2;
    lower.values[W::dh] = u"cj2"_s;
    LineDraft noDate = cj2;
    noDate.values[W::rq] = QDate();
    LineDraft noNumber = cj2;
    noNumber.values[W::dh] = u" "_s;
    const struct {
        const char* name;
        std::function<LineEdit()> make;
        const char* message;
    } cases[] = {
        {"the_same_document_twice", [&] { return draft(k, u"YF1"_s, {cj2, lower}); }, "网格中存在采购单据cj2重复,请删除后再保存!"},
        {"a_line_without_date", [&] { return draft(k, u"YF1"_s, {noDate}); }, "网格中的进货日期不能为空!"},
        {"a_line_without_document", [&] { return draft(k, u"YF1"_s, {cj2, noNumber}); }, "网格中的采购单据不能为空!"},
        {"another_partners_document", [&] { return draft(k, u"YF1"_s, {lineFor(k, u"CJ3"_s)}); },
         "这个采购单据:CJ3不是属于此往来单位的!"},
        {"lines_changed_meanwhile", [&] { return offsetEdit(k, u"YF1"_s, {}, {cj2}); },
         "此单据的冲款已经被其他用户修改了,请重新打开后再冲款!"},
        {"not_an_advance", [&] { return draft(k, u"YF2"_s, {cj2}); }, "此单据的付款类型不是预付款!"},
        {"no_such_advance", [&] { return draft(k, u"YF9"_s, {cj2}); }, "此单据已经删除了,不能修改!"},
        {"a_document_unaudited_meanwhile",
         [&] {
             LineEdit d = draft(k, u"YF1"_s, {cj2});
             conn().execute(u"UPDATE sp_cgjhb SET sfsh = 'N' WHERE djbh = 'CJ2'"_s);
             return d;
         },
         "采购单据CJ2没有审核,不能使用!"},
        {"a_document_voided_meanwhile",
         [&] {
             LineEdit d = draft(k, u"YF1"_s, {cj2});
             conn().execute(u"UPDATE sp_cgjhb SET sfsh = 'Y', sfzf = 'Y' WHERE djbh = 'CJ2'"_s);
             return d;
         },
         "采购单据CJ2已经作废,不能使用!"},
        {"a_document_deleted_meanwhile",
         [&] {
             LineEdit d = draft(k, u"YF1"_s, {cj2});
             conn().execute(u"DELETE FROM sp_cgjhb WHERE djbh = 'CJ2'"_s);
             return d;
         },
         "无此采购单据CJ2!"},
    };
    for (const auto& c : cases) {
        const Outcome o = save(k, c.make());
        EXPECT_EQ(o.message.toStdString(), c.message) << c.name;
        expectState(conn(), k, u"YF1"_s, {{"CJ1", 200, "N"}, {"CJ3", 0, "N"}}, {200, "N"}, c.name);
        EXPECT_EQ(readOffsetLines(conn(), k, u"YF1"_s).size(), 1u) << c.name;
    }
    // An advance with offsets cannot be un-audited; once they are deleted it can.
    EXPECT_EQ(unauditMoneyDocument(conn(), *k.money, u"YF1"_s, kOperator, kDecimals).message, k.money->offsetRefusal);
    ASSERT_TRUE(remove(k, u"YF1"_s).ok());
    EXPECT_TRUE(unauditMoneyDocument(conn(), *k.money, u"YF1"_s, kOperator, kDecimals).ok());
    EXPECT_EQ(remove(k, u"YF1"_s).message, u"未审核的单据不能删除!"_s);
    EXPECT_EQ(finishAdvance(conn(), k, u"YF1"_s).message, u"此单据还没有审核!"_s);
}

// A failure at any statement of a save, a delete or 完成 leaves the documents,
// the lines and the advance as they were; so does one of the first save of
// an advance without a partner, which takes its lines' partner.
TEST_F(Offsets, AFailureAtAnyStatementLeavesNothingBehind) {
    const OffsetKind& k = prepaymentOffsetKind();
    advance(k, u"YF1"_s, 1000, u"P01"_s);
    advance(k, u"YF2"_s, 500, u""_s);
    for (const char* dh : {"CJ1", "CJ2", "CJ3", "CJ4", "CT1"}) settled(k, QString::fromLatin1(dh), 300, u"P01"_s);
    ASSERT_TRUE(save(k, draft(k, u"YF1"_s, {lineFor(k, u"CJ1"_s, 100), lineFor(k, u"CJ2"_s, 200)})).ok());
    const auto snapshot = [this] {
        QStringList rows;
        auto docs = conn().exec(u"SELECT djbh, yje, sfcw FROM sp_cgjhb ORDER BY djbh"_s);
        while (docs.next())
            rows << docs.text(u"djbh"_s) + u' ' + QString::number(docs.value(u"yje"_s).toDouble()) + u' ' +
                        docs.text(u"sfcw"_s);
        auto lines = conn().exec(u"SELECT id, djbh, dh, bckje, hsje FROM sp_fkdjl02b ORDER BY id"_s);
        while (lines.next())
            rows << lines.text(u"id"_s) + u' ' + lines.text(u"dh"_s) + u' ' +
                        QString::number(lines.value(u"bckje"_s).toDouble()) + u' ' +
                        QString::number(lines.value(u"hsje"_s).toDouble());
        auto adv = conn().exec(u"SELECT ycje, sfone, ckrxm, wldwbh FROM sp_fkdb ORDER BY djbh"_s);
        while (adv.next())
            rows << QString::number(adv.value(u"ycje"_s).toDouble()) + u' ' + adv.text(u"sfone"_s) + u' ' +
                        adv.text(u"ckrxm"_s) + u' ' + adv.text(u"wldwbh"_s);
        return rows;
    };
    // The save removes CJ1's line, changes CJ2's and adds CJ3 and CT1.
    std::vector<LineDraft> stored = readOffsetLines(conn(), k, u"YF1"_s);
    LineDraft changed = stored[1];
    changed.values[W::bckje] = 250;
    settleLine(changed, kDecimals);
    const LineEdit d = draft(k, u"YF1"_s, {changed, lineFor(k, u"CJ3"_s, 50), lineFor(k, u"CT1"_s, -20)});
    const LineEdit adopting = draft(k, u"YF2"_s, {lineFor(k, u"CJ4"_s, 100)});
    ld::test::expectEveryStatementAtomic<Outcome>(
        conn(), snapshot,
        {{"save", [&] { return save(k, d); }},
         {"save_adopting_partner", [&] { return save(k, adopting); }},
         {"delete", [&] { return remove(k, u"YF1"_s); }},
         {"finish", [&] { return finishAdvance(conn(), k, u"YF1"_s); }}});
    EXPECT_EQ(conn().scalar(u"SELECT sfone FROM sp_fkdb WHERE djbh = 'YF1'"_s).toString(), u"Y"_s);
    EXPECT_EQ(conn().scalar(u"SELECT wldwbh FROM sp_fkdb WHERE djbh = 'YF2'"_s).toString(), u"P01"_s);
    expectInvariant(conn(), k, "after the fault runs");
}

// Two PCs save offsets of the same advance at once, each over the lines it
// loaded: one wins, the other is refused, and the documents always carry
// exactly the lines stored.
TEST_F(Offsets, TwoConnectionsSavingOneAdvanceNeverBothWin) {
    const OffsetKind& k = prepaymentOffsetKind();
    advance(k, u"YF1"_s, 100000, u"P01"_s);
    const QStringList docs{u"CJ1"_s, u"CJ2"_s, u"CJ3"_s, u"CJ4"_s};
    for (const QString& dh : docs) settled(k, dh, 1000, u"P01"_s);
    auto first = database().openAnother();
    auto second = database().openAnother();
    ld::db::Connection* pcs[] = {first.get(), second.get()};
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<LineDraft> basis = readOffsetLines(conn(), k, u"YF1"_s);
        Outcome outcomes[2];
        std::barrier start(2);
        std::vector<std::thread> threads;
        for (int pc = 0; pc < 2; ++pc) {
            threads.emplace_back([&, pc] {
                // Each PC keeps some loaded lines, changes one and adds its own
                // document. Both raise the changed amount, by different steps:
                // lowering it could take a small amount below zero, and the
                // draft would then be refused for its own numbers, not as stale.
                std::vector<LineDraft> lines;
                for (const LineDraft& l : basis)
                    if ((l.id + pc) % 3 != 0) lines.push_back(l);
                if (!lines.empty()) {
                    lines.front().values[W::bckje] = lines.front().values[W::bckje].toDouble() + (pc + 1);
                    settleLine(lines.front(), kDecimals);
                }
                const QString dh = docs[(round + pc) % docs.size()];
                bool present = false;
                for (const LineDraft& l : lines) present = present || l.values[W::dh].toString() == dh;
                if (!present) {
                    LineDraft l{.values = {dh, QDate(2026, 3, 2), 1000.0, 0.0, 1000.0, 0.0, 0.0, QString()}};
                    l.values[W::bckje] = (round + 1) * (pc + 1);
                    settleLine(l, kDecimals);
                    lines.push_back(l);
                }
                const LineEdit d = offsetEdit(k, u"YF1"_s, basis, lines);
                start.arrive_and_wait();
                outcomes[pc] = save(k, d, pcs[pc]);
            });
        }
        for (auto& t : threads) t.join();
        const int wins = int(outcomes[0].ok()) + int(outcomes[1].ok());
        ASSERT_EQ(wins, 1) << "round " << round << ": " << outcomes[0].message.toStdString() << " / "
                           << outcomes[1].message.toStdString();
        EXPECT_EQ((outcomes[0].ok() ? outcomes[1].message : outcomes[0].message).toStdString(), kStale.toStdString())
            << "round " << round;
        expectInvariant(conn(), k, "round " + std::to_string(round));
        if (HasFailure()) return;
    }
}

}  // namespace
