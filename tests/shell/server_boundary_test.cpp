// Two companies on one server, each set up word for word as the README says:
// the attacks of server_attacks.h, a role name two sets would share, roles
// not made for a set, a set under another's name, and guessing at the
// server.
#include <QElapsedTimer>

#include "server_attacks.h"

using namespace server_test;

namespace {

class ServerBoundary : public ServerLogins {
protected:
    static void SetUpTestSuite() {
        if (ld::test::testBackend() != ld::db::Backend::Postgres || !g_server->failure.isEmpty()) return;
        s_failure = runAsSuperuser(perSetBlock(kOther, kOtherPassword));
        if (!s_failure.isEmpty()) return;
        s_otherData = new QTemporaryDir;
        const Outcome o = connectionSettings(s_otherData->path(), kOther, u"另一公司"_s, kOtherPassword);
        if (!o.ok()) s_failure = o.message;
    }
    static void TearDownTestSuite() {
        delete s_otherData;
        s_otherData = nullptr;
        if (ld::test::testBackend() == ld::db::Backend::Postgres) resetListLogin();
    }
    void SetUp() override {
        ServerLogins::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
    }

    static std::unique_ptr<Connection> asOperator(const QString& set, const QString& code, const QString& password) {
        return Connection::open(asRole(ld::database::operatorRoleName(set, code), password, set));
    }
    // Operator 00001 of `set`, added by its administrator when missing.
    static void ensureOperator(const QString& set, const QString& adminPassword) {
        auto a = asOperator(set, u"00000"_s, adminPassword);
        if (a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '00031'"_s)) return;
        ASSERT_TRUE(saveOperator(*a, {kOperator, u"操作员一"_s, {}, {}, u"N"_s, {}}, true).ok());
        ASSERT_TRUE(setOperatorPassword(*a, kOperator, kOperatorPassword).ok());
    }
    static inline QString s_failure;
    static inline QTemporaryDir* s_otherData = nullptr;
};

TEST_F(ServerBoundary, EveryAttackOfEachLoginIsRefusedAndBothSetsStayAsTheyWere) {
    ensureOperator(kSet, kAdminPassword);
    ensureOperator(kOther, kOtherPassword);
    expectEveryAttackRefused(where());
}

// A role name that two sets would share is refused whichever set comes
// first, with the message, and nothing of either set changes.
TEST_F(ServerBoundary, ARoleNameTwoSetsWouldShareIsRefusedInEitherOrder) {
    auto a = asOperator(kSet, u"00000"_s, kAdminPassword);
    const QString first = kSet + u"_2024"_s;
    const QString later = kSet + u"_2025"_s;
    const QString refusal = u"数据库服务器上已有登录名 %1,它不属于此账套,不能使用!"_s;
    // The operator first, then a set named like their role.
    if (!a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '2024'"_s)) {
        ASSERT_TRUE(saveOperator(*a, {u"2024"_s, u"操作员2024"_s, {}, {}, u"N"_s, {}}, true).ok());
    }
    const QStringList withOperator = everything();
    const QString failure = runAsSuperuser(perSetBlock(first, u"third-admin-pw"_s));
    EXPECT_TRUE(failure.contains(refusal.arg(first))) << failure.toStdString();
    EXPECT_EQ(everything(), withOperator);
    // The set first, then an operator whose role would be its group.
    ASSERT_EQ(runAsSuperuser(perSetBlock(later, u"fourth-admin-pw"_s)), QString());
    const QStringList withSet = everything();
    const Outcome added = saveOperator(*a, {u"2025"_s, u"操作员2025"_s, {}, {}, u"N"_s, {}}, true);
    EXPECT_EQ(added.ret, 1);
    EXPECT_EQ(added.message, refusal.arg(later));
    EXPECT_EQ(everything(), withSet);
    EXPECT_FALSE(a->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '2025'"_s));
}

// Roles a superuser made by hand for a set are not taken: 连接设置 says so,
// and the set's database stays empty.
TEST_F(ServerBoundary, ConnectionSettingsRefuseRolesNotMadeForTheSet) {
    const QString name = kSet + u"_hand"_s;
    auto su = superuser();
    su->execute(u"CREATE ROLE "_s + name + u" NOLOGIN"_s);
    su->execute(u"CREATE ROLE "_s + name + u"_00000 LOGIN PASSWORD 'hand-admin-pw' IN ROLE "_s + name +
                u", ledgerdesk_catalog"_s);
    su->execute(u"CREATE DATABASE "_s + name + u" OWNER "_s + name + u"_00000"_s);
    QTemporaryDir data;
    const Outcome o = connectionSettings(data.path(), name, u"手工账套"_s, u"hand-admin-pw"_s);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, u"数据库服务器上已有登录名 "_s + name + u",它不属于此账套,不能使用!"_s);
    EXPECT_FALSE(QFile::exists(data.filePath(u"qvz_connect.ini"_s)));
    auto set = Connection::open(superuserIn(name));
    EXPECT_TRUE(set->tables().isEmpty());
}

// A new set under another company's name is refused; the other company's
// listing stays.
TEST_F(ServerBoundary, ASecondSetUnderAnotherCompanysNameIsRefused) {
    const QString name = kSet + u"_copy"_s;
    ASSERT_EQ(runAsSuperuser(perSetBlock(name, u"copy-admin-pw"_s)), QString());
    const QStringList before = everything();
    QTemporaryDir data;
    const Outcome o = connectionSettings(data.path(), name, u"另一公司"_s, u"copy-admin-pw"_s);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.message, ld::database::accountSetNameTakenMessage(u"另一公司"_s));
    EXPECT_EQ(everything(), before);
    expectEveryPcStarts(where());
}

// Guessing at the server is slowed there: the test server loads auth_delay
// as the README's set-up does, and a refused login waits it out.
TEST_F(ServerBoundary, TheServerSlowsEveryFailedLogin) {
    auto su = superuser();
    EXPECT_TRUE(su->scalar(u"SHOW shared_preload_libraries"_s).toString().contains(u"auth_delay"_s));
    const int delay = su->scalar(u"SELECT setting FROM pg_settings WHERE name = 'auth_delay.milliseconds'"_s).toInt();
    EXPECT_GT(delay, 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(canConnect(ld::database::operatorRoleName(kSet, u"00000"_s), u"a-wrong-guess"_s, kSet));
    EXPECT_GE(timer.elapsed(), delay);
}

}  // namespace
