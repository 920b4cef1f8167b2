#include <gtest/gtest.h>

#include "database/procedures.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

class Procedures : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"CREATE TABLE t_head (id INTEGER, djbh TEXT, sfsh TEXT, sfzf TEXT)"_s);
        conn().execute(u"INSERT INTO t_head (djbh, sfsh, sfzf) VALUES ('A1', 'N', 'N'), ('A2', 'Y', 'N'), ('A3', 'Y', 'Y')"_s);
        // A routine in the shape every audit follows: lock, check, write.
        registerProcedure(u"t_sh"_s, [](ld::db::Connection& c, const QVariantList& args, const ClosingWrite&) {
            const QString djbh = args.value(0).toString();
            if (!mayAudit(lockHeader(c, u"t_head"_s, djbh))) return ProcedureResult{.ret = 1};
            c.execute(u"UPDATE t_head SET sfsh = 'Y' WHERE djbh = ?"_s, {djbh});
            return ProcedureResult{.ret = 0, .outputs = {{u"result"_s, djbh}}};
        });
    }
};

TEST_F(Procedures, RunOnlyInsideTheCallersTransaction) {
    EXPECT_THROW(callProcedure(conn(), u"t_sh"_s, {u"A1"_s}), ld::db::DbError);
    EXPECT_THROW(callProcedure(conn(), u"no_such"_s, {}), ld::db::DbError);
    {
        ld::db::Transaction tx(conn());
        const auto r = callProcedure(conn(), u"t_sh"_s, {u"A1"_s});
        EXPECT_EQ(r.ret, 0);
        EXPECT_EQ(r.outputs.value(u"result"_s).toString(), u"A1"_s);
        // not committed: the caller decides
    }
    EXPECT_EQ(conn().scalar(u"SELECT sfsh FROM t_head WHERE djbh = 'A1'"_s).toString(), u"N"_s);
}

TEST_F(Procedures, RefuseADocumentInTheWrongState) {
    ld::db::Transaction tx(conn());
    EXPECT_EQ(callProcedure(conn(), u"t_sh"_s, {u"A2"_s}).ret, 1) << "already audited";
    EXPECT_EQ(callProcedure(conn(), u"t_sh"_s, {u"A9"_s}).ret, 1) << "missing";
    EXPECT_EQ(callProcedure(conn(), u"t_sh"_s, {u"A1"_s}).ret, 0);
    EXPECT_EQ(callProcedure(conn(), u"t_sh"_s, {u"A1"_s}).ret, 1) << "never audited twice";
}

TEST(ProcedureState, Rules) {
    struct Case { HeaderState s; bool audit, unaudit, voidIt; };
    const Case cases[] = {
        {{true, u"N"_s, u"N"_s}, true, false, false},
        {{true, u"Y"_s, u"N"_s}, false, true, true},
        {{true, u"Y"_s, u"Y"_s}, false, false, false},
        {{false, {}, {}}, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayAudit(c.s), c.audit);
        EXPECT_EQ(mayUnaudit(c.s), c.unaudit);
        EXPECT_EQ(mayVoid(c.s), c.voidIt);
    }
    EXPECT_TRUE(isPlainIdentifier(u"sp_cgjhb"_s));
    EXPECT_FALSE(isPlainIdentifier(u"sp_cgjhb; drop"_s));
    EXPECT_FALSE(isPlainIdentifier(u"Sp"_s));
    // Lower-case letters, digits and "_", not beginning with a digit, 1 to 63 long.
    for (const QString& plain : {u"_"_s, u"zd0001"_s, u"a_1"_s, QString(63, u'x')})
        EXPECT_TRUE(isPlainIdentifier(plain)) << plain.toStdString();
    for (const QString& other : {QString(), u"1a"_s, u"a-b"_s, u"a b"_s, u"a.b"_s, u"表"_s, u"\"a\""_s,
                                 QString(64, u'x'), u"a\u00e9"_s})
        EXPECT_FALSE(isPlainIdentifier(other)) << other.toStdString();
}

}  // namespace
