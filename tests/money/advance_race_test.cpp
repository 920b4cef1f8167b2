// Two and three PCs working at once on one advance: saving and deleting its
// offsets, un-auditing and auditing it, and editing, auditing and un-auditing
// a payment of the same documents. Every step takes its locks in the one
// order, so none waits on another in a circle: the server never undoes one
// for a deadlock, every step is done or refused with the system's message
// for what another PC did first, and the documents' paid amounts are always
// the sum of what the audited lines write off.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "database/money_routines.h"
#include "database/procedures.h"
#include "family/operation.h"
#include "money/money_ops.h"
#include "money/offset_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::money;
using W = ld::money::WriteOffColumn;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kDecimals = 2;
const QString kAdvance = u"YF1"_s;
const QStringList kDocuments{u"CJ1"_s, u"CJ2"_s, u"CJ3"_s, u"CJ4"_s, u"CJ5"_s, u"CJ6"_s};

// What a PC does in one step, and the refusals that mean another PC did its
// part first.
enum class Step { EditOffsets, DeleteOffsets, AuditPayment, UnauditPayment, EditPayment, UnauditAdvance, AuditAdvance };

struct StepFacts {
    Step step;
    const char* name;
    int weight;  // out of 100
    std::vector<const char*> refusals;
};

const std::vector<StepFacts>& steps() {
    static const std::vector<StepFacts> all{
        {Step::EditOffsets, "edit offsets", 30,
         {"此单据的冲款已经被其他用户修改了,请重新打开后再冲款!", "此单据还没有审核!"}},
        {Step::DeleteOffsets, "delete offsets", 15, {"此单据没有冲款,不用删除!", "未审核的单据不能删除!"}},
        {Step::AuditPayment, "audit payment", 15, {"此单据已经审核过了,不能再审核了!"}},
        {Step::UnauditPayment, "unaudit payment", 15, {"此单据还没有审核,不能进行反审操作!"}},
        {Step::EditPayment, "edit payment", 15, {"此单据已经审核了,不能修改!"}},
        {Step::UnauditAdvance, "unaudit advance", 5,
         {"此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!", "此单据还没有审核,不能进行反审操作!"}},
        {Step::AuditAdvance, "audit advance", 5, {"此单据已经审核过了,不能再审核了!"}},
    };
    return all;
}

// A line writing `bckje` off `dh`, the snapshot columns as a picker fills them.
LineDraft line(const QString& dh, double bckje) {
    LineDraft l{.values = {dh, QDate(2026, 3, 2), 1000.0, 0.0, 1000.0, 0.0, 0.0, QString()}};
    l.values[W::bckje] = bckje;
    settleLine(l, kDecimals);
    return l;
}

class AdvanceRace : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerMoneyRoutines();
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P01', '往来甲', 'N')"_s);
        conn().execute(u"INSERT INTO sp_zffsb (zffs) VALUES ('现金')"_s);
        conn().execute(u"INSERT INTO sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf)"
                       u" VALUES (?, ?, 'P01', '往来甲', ?, 1000000, 'Y', 'N')"_s,
                       {kAdvance, QDate(2026, 3, 1), paymentKind().advanceType()});
        for (const QString& dh : kDocuments)
            conn().execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf, cxyje, cwdh)"
                           u" VALUES (?, ?, 'P01', '往来甲', 1000, 0, 'N', 'Y', 'N', 0, '')"_s,
                           {dh, QDate(2026, 3, 2)});
        const SaveResult r = saveMoneyDocument(conn(), paymentKind(), payment({}, {line(u"CJ1"_s, 1)}), kOperator,
                                               kDecimals);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        m_payment = r.djbh;
    }

    ld::family::DocumentDraft payment(const QString& djbh, const std::vector<LineDraft>& lines) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 2)}, {u"wldwbh"_s, u"P01"_s}, {u"zffs"_s, u"现金"_s},
                    {u"lx"_s, paymentKind().types[1]}};
        d.lines = lines;
        if (!djbh.isEmpty()) {
            d.mode = ld::family::DocumentDraft::Mode::Update;
            d.djbh = djbh;
        }
        return d;
    }

    Outcome run(ld::db::Connection& c, Step step, std::mt19937& random) {
        const auto pick = [&] { return kDocuments[int(random() % kDocuments.size())]; };
        const OffsetKind& offsets = prepaymentOffsetKind();
        switch (step) {
        case Step::EditOffsets: {
            // Some loaded lines kept, one changed, another document added.
            const std::vector<LineDraft> basis = ld::family::readStoredLines(c, offsets.document(), kAdvance,
                                                                             kOffsetLineSet);
            std::vector<LineDraft> lines;
            for (const LineDraft& l : basis)
                if (random() % 3 != 0) lines.push_back(l);
            if (!lines.empty()) {
                lines.front().values[W::bckje] = lines.front().values[W::bckje].toDouble() + 1;
                settleLine(lines.front(), kDecimals);
            }
            const QString dh = pick();
            bool present = false;
            for (const LineDraft& l : lines) present = present || l.values[W::dh].toString() == dh;
            if (!present) lines.push_back(line(dh, double(1 + random() % 9)));
            return ld::family::editStoredLines(
                c, offsets.document(), {.djbh = kAdvance, .set = kOffsetLineSet, .basis = basis, .lines = lines},
                kOperator, kDecimals);
        }
        case Step::DeleteOffsets:
            return ld::family::removeStoredLines(c, offsets.document(), kAdvance, kOffsetLineSet, kOperator,
                                                 kDecimals);
        case Step::AuditPayment: return auditMoneyDocument(c, paymentKind(), m_payment, kOperator, kDecimals);
        case Step::UnauditPayment: return unauditMoneyDocument(c, paymentKind(), m_payment, kOperator, kDecimals);
        case Step::EditPayment: {
            std::vector<LineDraft> lines;
            for (const QString& dh : kDocuments)
                if (random() % 2 == 0) lines.push_back(line(dh, double(1 + random() % 9)));
            if (lines.empty()) lines.push_back(line(pick(), 1));
            const SaveResult r = saveMoneyDocument(c, paymentKind(), payment(m_payment, lines), kOperator, kDecimals);
            return {.ret = r.ret, .message = r.message};
        }
        case Step::UnauditAdvance: return unauditMoneyDocument(c, paymentKind(), kAdvance, kOperator, kDecimals);
        case Step::AuditAdvance: return auditMoneyDocument(c, paymentKind(), kAdvance, kOperator, kDecimals);
        }
        return {};
    }

    // Deadlocks the server counted in this account set's database so far,
    // once each PC's connection has reported its own.
    long serverDeadlocks(const std::vector<std::unique_ptr<ld::db::Connection>>& pcs) {
        for (const auto& pc : pcs) {
            pc->exec(u"SELECT pg_stat_force_next_flush()"_s);
            pc->exec(u"SELECT 1"_s);
        }
        conn().exec(u"SELECT pg_stat_clear_snapshot()"_s);
        return conn()
            .scalar(u"SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"_s)
            .toLongLong();
    }

    // Every document's paid amount is what the offsets of the audited advance
    // and the write-offs of the audited payment book against it; the
    // advance's offset total is the sum of its lines.
    void expectBooksExact(const std::string& when) {
        QHash<QString, double> booked;
        auto offsets = conn().exec(u"SELECT l.dh, l.bckje FROM sp_fkdjl02b l JOIN sp_fkdb h ON h.djbh = l.djbh"
                                   u" WHERE h.sfsh = 'Y' AND h.sfzf = 'N'"_s);
        while (offsets.next()) booked[offsets.text(u"dh"_s)] += offsets.value(u"bckje"_s).toDouble();
        auto writeOffs = conn().exec(u"SELECT l.dh, l.bckje FROM sp_fkdjlb l JOIN sp_fkdb h ON h.djbh = l.djbh"
                                     u" WHERE h.sfsh = 'Y' AND h.sfzf = 'N'"_s);
        while (writeOffs.next()) booked[writeOffs.text(u"dh"_s)] += writeOffs.value(u"bckje"_s).toDouble();
        auto docs = conn().exec(u"SELECT djbh, ze, yje, sfcw FROM sp_cgjhb"_s);
        while (docs.next()) {
            const QString dh = docs.text(u"djbh"_s);
            const double yje = docs.value(u"yje"_s).toDouble();
            EXPECT_NEAR(yje, booked.value(dh), 1e-6) << when << " " << dh.toStdString();
            EXPECT_EQ(docs.text(u"sfcw"_s), ld::database::settledFlag(docs.value(u"ze"_s).toDouble(), yje))
                << when << " " << dh.toStdString();
        }
        const double lines =
            conn().scalar(u"SELECT COALESCE(SUM(bckje), 0) FROM sp_fkdjl02b WHERE djbh = ?"_s, {kAdvance}).toDouble();
        EXPECT_NEAR(conn().scalar(u"SELECT ycje FROM sp_fkdb WHERE djbh = ?"_s, {kAdvance}).toDouble(), lines, 1e-6)
            << when;
    }

    QString m_payment;
};

class AdvanceRaces : public AdvanceRace, public ::testing::WithParamInterface<int> {};

TEST_P(AdvanceRaces, NoDeadlockEveryStepDoneOrRefusedAndTheBooksExact) {
    const int pcCount = GetParam();
    const int stepsEach = 2400 / pcCount;
    std::vector<std::unique_ptr<ld::db::Connection>> pcs;
    for (int pc = 0; pc < pcCount; ++pc) pcs.push_back(database().openAnother());
    const long retriedBefore = ld::family::retriedOperations();
    const long deadlocksBefore = isPostgres() ? serverDeadlocks(pcs) : 0;

    // Per PC and kind of step: how many were done and how many refused.
    struct Tally {
        int done = 0, refused = 0;
        std::vector<std::string> unexpected;
    };
    std::vector<std::vector<Tally>> tallies(size_t(pcCount), std::vector<Tally>(steps().size()));
    std::vector<std::thread> threads;
    for (int pc = 0; pc < pcCount; ++pc) {
        threads.emplace_back([&, pc] {
            std::mt19937 random(unsigned(7919 * (pc + 1) + pcCount));
            for (int i = 0; i < stepsEach; ++i) {
                int roll = int(random() % 100);
                size_t at = 0;
                while (roll >= steps()[at].weight) roll -= steps()[at++].weight;
                const StepFacts& facts = steps()[at];
                const Outcome o = run(*pcs[size_t(pc)], facts.step, random);
                Tally& t = tallies[size_t(pc)][at];
                if (o.ok()) {
                    ++t.done;
                    continue;
                }
                ++t.refused;
                bool known = false;
                for (const char* r : facts.refusals) known = known || o.message == QString::fromUtf8(r);
                if (!known && t.unexpected.size() < 5) t.unexpected.push_back(o.message.toStdString());
            }
        });
    }
    for (auto& t : threads) t.join();

    for (size_t at = 0; at < steps().size(); ++at) {
        int done = 0;
        for (const auto& pc : tallies) {
            done += pc[at].done;
            for (const std::string& m : pc[at].unexpected) ADD_FAILURE() << steps()[at].name << ": " << m;
        }
        EXPECT_GT(done, 0) << steps()[at].name << " never went through";
    }
    EXPECT_EQ(ld::family::retriedOperations(), retriedBefore) << "steps undone by the server for a deadlock";
    if (isPostgres()) {
        EXPECT_EQ(serverDeadlocks(pcs), deadlocksBefore) << "deadlocks the server counted";
    }
    expectBooksExact("after " + std::to_string(pcCount * stepsEach) + " steps");
}

INSTANTIATE_TEST_SUITE_P(PCs, AdvanceRaces, ::testing::Values(2, 3),
                         [](const auto& i) { return std::to_string(i.param) + "_pcs"; });

}  // namespace
