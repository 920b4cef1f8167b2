// An account set an earlier version made on a server, moved to its
// operators' own logins through the README's statements and 连接设置.
#include "server_setup.h"

using namespace server_test;

namespace {

// An account set an earlier version made on the server: one login shared by
// every PC owns its tables, the operators' passwords are the program's own
// hashes, and the catalog's list belongs to that login too. The README's
// statements for the move are run (the set's name in place of the
// example's), and the administrator then moves it in 连接设置.
const QString kEarlierLogin = u"ledgerdesk"_s;

struct EarlierOperator {
    const char* code;
    const char* name;
    const char* password;  // the one the program checked before the move
    const char* sfty;
};
const EarlierOperator kEarlierOperators[] = {
    {"00001", "张三", "own-pw-1", "N"},
    {"00002", "李四", "own-pw-2", "N"},
    {"00003", "王五", "own-pw-3", "Y"},
};

class EarlierServerSet : public ServerLogins {
protected:
    void SetUp() override {
        ServerLogins::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_db = std::make_unique<ld::test::ScratchDatabase>();
        Connection& c = m_db->conn();
        m_name = c.scalar(u"SELECT current_database()"_s).toString();
        auto su = superuser();
        if (!su->exists(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {kEarlierLogin}))
            su->execute(u"CREATE ROLE ledgerdesk LOGIN PASSWORD 'old-shared-pw'"_s);
        su->execute(u"ALTER DATABASE "_s + m_name + u" OWNER TO ledgerdesk"_s);
        c.execute(u"SET ROLE ledgerdesk"_s);
        ld::test::createFirstDocumentsSet(c);
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('G001', '华南五金')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj) VALUES ('A001', '螺丝', '个', 10)"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj) VALUES ('01', 'A001', 5, 10)"_s);
        c.execute(u"INSERT INTO sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, ckbh, ckmc, ze, sfsh) "
                  u"VALUES ('CJ3', ?, 'G001', '华南五金', '01', '总仓', 30, 'N')"_s,
                  {QDate(2026, 12, 1)});
        c.execute(u"INSERT INTO sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                  u"VALUES ('CJ3', 'A001', '螺丝', '个', 3, 10, 30)"_s);
        for (const EarlierOperator& o : kEarlierOperators)
            c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty) VALUES (?, ?, ?, '', '', ?)"_s,
                      {QString::fromUtf8(o.code), QString::fromUtf8(o.name),
                       ld::database::hashPassword(QString::fromUtf8(o.password)), QString::fromUtf8(o.sfty)});
        c.execute(u"RESET ROLE"_s);
        // Listed in a catalog whose list the earlier login owns and the list
        // login may not read yet.
        auto catalog = Connection::open(asCatalog());
        catalog->execute(u"INSERT INTO qvz_sp_ztglb (sjkmc, ztmc, xtbs, bbh) VALUES (?, ?, ?, ?)"_s,
                         {m_name, u"早期账套"_s, ld::database::kApplicationId, ld::database::kVersion});
        catalog->execute(u"ALTER TABLE qvz_sp_ztglb OWNER TO ledgerdesk"_s);
        catalog->execute(u"REVOKE SELECT ON qvz_sp_ztglb FROM ledgerdesk_catalog"_s);
        // The README's blocks, the list login's line replaced as the README
        // says: it exists.
        const QStringList blocks = readmeBlocks(u"sql"_s, kMovingSection);
        ASSERT_EQ(blocks.size(), 2);
        const QString perServer =
            QString(blocks[0]).replace(u"CREATE ROLE ledgerdesk_list LOGIN CONNECTION LIMIT 20;\n"_s,
                                       u"ALTER ROLE ledgerdesk_list CONNECTION LIMIT 20;\n"_s);
        ASSERT_NE(perServer, blocks[0]);
        for (const QString& block : {perServer, perSetBlock(m_name, kAdminPassword, kMovingSection)}) {
            const QString failure = runAsSuperuser(block);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
    }

    void TearDown() override {
        if (!m_db) return;
        m_db.reset();
        try {
            auto catalog = Connection::open(asCatalog());
            catalog->execute(u"DELETE FROM qvz_sp_ztglb WHERE sjkmc = ?"_s, {m_name});
            catalog->execute(u"ALTER TABLE qvz_sp_ztglb OWNER TO ledgerdesk_keeper"_s);
            catalog->execute(u"GRANT SELECT ON qvz_sp_ztglb TO ledgerdesk_catalog"_s);
            auto su = superuser();
            auto q = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE ? OR rolname = ? "
                              u"ORDER BY length(rolname) DESC"_s,
                              {m_name + u"%"_s, kEarlierLogin});
            QStringList roles;
            while (q.next()) roles << q.value(0).toString();
            for (const QString& r : roles) su->execute(u"DROP ROLE "_s + ld::db::SqlDialect::quoteIdentifier(r));
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString() << " " << e.driverMessage().toStdString();
        }
    }

    static ld::db::ConnectionSettings asCatalog() {
        ld::db::ConnectionSettings s = ld::test::testServer();
        s.database = u"ledgerdesk_catalog"_s;
        return s;
    }

    // 连接设置 on a PC of this set, as its administrator; the initial
    // passwords it shows once are kept for the test.
    Outcome moveInConnectionSettings() {
        const Outcome o = connectionSettings(m_data.path(), m_name, {}, kAdminPassword);
        static const QRegularExpression line(u"^(\\S+) [^:]*: (\\S+)$"_s);
        for (const QString& text : o.message.split(u'\n').mid(1))
            if (const auto m = line.match(text); m.hasMatch()) m_initial.insert(m.captured(1), m.captured(2));
        return o;
    }
    QString initial(const QString& code) const { return m_initial.value(code); }
    QHash<QString, QString> m_initial;

    LoginGate::Connector setConnector() const { return connector(m_name); }
    std::unique_ptr<Connection> logIn(const QString& czybh, const QString& password) {
        return login(czybh, password, m_name);
    }
    QString role(const QString& code) const { return ld::database::operatorRoleName(m_name, code); }

    // Acts on the first visible window `match` takes once it shows, from
    // inside the wait of the step that showed it.
    static void whenShown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, match, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !match(w)) continue;
                poll->stop();
                poll->deleteLater();
                act(w);
                return;
            }
        });
        poll->start(10);
    }
    static void clickLogin(QWidget* form, const QString& code, const QString& password) {
        ld::test::findRequired<QLineEdit>(form, u"Edit1"_s)->setText(code);
        ld::test::findRequired<QLineEdit>(form, u"Edit2"_s)->setText(password);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(form, u"BitBtn1"_s), Qt::LeftButton);
    }

    // What a move changes, read by the server's superuser.
    struct MoveState {
        QStringList tableOwners;   // distinct
        QStringList roles;         // the set's operators' login roles
        QStringList operatorRows;  // code|name|rights|stopped|has a hash
        QStringList initialPasswords;  // the roles whose password expires
        bool adminInEarlierLogin = false;
        bool operator==(const MoveState&) const = default;
    };
    MoveState state() {
        auto su = superuser();
        MoveState s;
        auto owners = m_db->conn().exec(
            u"SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public' ORDER BY tableowner"_s);
        while (owners.next()) s.tableOwners << owners.value(0).toString();
        auto roles = su->exec(u"SELECT rolname FROM pg_roles WHERE rolname LIKE ? ORDER BY rolname"_s,
                              {m_name + u"\\_%"_s});
        while (roles.next()) s.roles << roles.value(0).toString();
        auto rows = m_db->conn().exec(u"SELECT czybh, czyxm, czyqx, sfty, COALESCE(mm, '') <> '' AS hashed "
                                      u"FROM sp_czyb ORDER BY czybh"_s);
        while (rows.next())
            s.operatorRows << QStringList{rows.text(u"czybh"_s), rows.text(u"czyxm"_s), rows.text(u"czyqx"_s),
                                          rows.text(u"sfty"_s), rows.value(u"hashed"_s).toString()}
                                  .join(u"|"_s);
        auto expiring = su->exec(u"SELECT rolname FROM pg_authid WHERE rolname LIKE ? AND rolpassword IS NOT NULL "
                                 u"AND rolvaliduntil <> 'infinity' ORDER BY rolname"_s,
                                 {m_name + u"\\_%"_s});
        while (expiring.next()) s.initialPasswords << expiring.value(0).toString();
        s.adminInEarlierLogin =
            su->scalar(u"SELECT pg_has_role(CAST(? AS name), CAST(? AS name), 'MEMBER')"_s,
                       {role(u"00000"_s), kEarlierLogin})
                .toBool();
        return s;
    }

    std::unique_ptr<ld::test::ScratchDatabase> m_db;
    QString m_name;
    QTemporaryDir m_data;
};

TEST_F(EarlierServerSet, EveryOperatorLogsInWithTheInitialPasswordAndIsAskedToChangeIt) {
    const MoveState before = state();
    EXPECT_EQ(before.tableOwners, QStringList{kEarlierLogin});
    EXPECT_TRUE(before.adminInEarlierLogin);
    const Outcome moved = moveInConnectionSettings();
    ASSERT_TRUE(moved.ok()) << moved.message.toStdString();
    // Shown once: a password of its own for every operator who may work,
    // none for the stopped one.
    const QStringList lines = moved.message.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], kAccountSetMoved);
    EXPECT_EQ(lines[3], u"00003 王五: "_s + kNoInitialPassword);
    EXPECT_EQ(initial(u"00001"_s).size(), 12);
    EXPECT_EQ(initial(u"00002"_s).size(), 12);
    EXPECT_NE(initial(u"00001"_s), initial(u"00002"_s));
    struct Attempt {
        const char* name;
        const char* code;
        QString password;
        int ret;
        QString message;
        bool initial;  // asked to change the password
    };
    const Attempt attempts[] = {
        {"first_operator", "00001", initial(u"00001"_s), 0, {}, true},
        {"second_operator", "00002", initial(u"00002"_s), 0, {}, true},
        {"another_operators_initial_password", "00001", initial(u"00002"_s), 1, kWrongPassword, false},
        // A stopped operator is given no password at all.
        {"stopped_operator", "00003", initial(u"00001"_s), 1, kWrongPassword, false},
        {"password_the_program_checked", "00001", u"own-pw-1"_s, 1, kWrongPassword, false},
        {"administrator", "00000", kAdminPassword, 0, {}, false},
        {"administrator_with_an_initial_password", "00000", initial(u"00001"_s), 1, kWrongPassword, false},
    };
    for (const Attempt& a : attempts) {
        LoginGate gate;
        Tsp_user user;
        std::unique_ptr<Connection> conn;
        const QString code = QString::fromUtf8(a.code);
        const Outcome o = gate.attempt(setConnector(), code, a.password, user, conn);
        EXPECT_EQ(o.ret, a.ret) << a.name;
        EXPECT_EQ(o.message, a.message) << a.name;
        if (!o.ok()) continue;
        EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), role(code)) << a.name;
        EXPECT_EQ(ld::database::isOnInitialPassword(*conn), a.initial) << a.name;
    }
    // The change asked for: the new password logs in and is not asked about,
    // the initial one no longer logs in.
    auto first = logIn(u"00001"_s, initial(u"00001"_s));
    ASSERT_TRUE(first);
    ASSERT_TRUE(changeOwnPassword(*first, u"00001"_s, initial(u"00001"_s), u"new-pw-1"_s).ok());
    auto again = logIn(u"00001"_s, u"new-pw-1"_s);
    ASSERT_TRUE(again);
    EXPECT_FALSE(ld::database::isOnInitialPassword(*again));
    EXPECT_FALSE(canConnect(role(u"00001"_s), initial(u"00001"_s), m_name));
    // The server, not a table the operators read, knows who is still on the
    // initial password: it expires there, and no operator lengthens it.
    EXPECT_EQ(state().initialPasswords, QStringList{role(u"00002"_s)});
    auto second = logIn(u"00002"_s, initial(u"00002"_s));
    ASSERT_TRUE(second);
    EXPECT_THROW(second->execute(u"ALTER ROLE "_s + role(u"00002"_s) + u" VALID UNTIL 'infinity'"_s), DbError);
    EXPECT_THROW(second->execute(u"SELECT ledgerdesk.set_operator_password('00001', NULL, NULL)"_s), DbError);
    EXPECT_TRUE(canConnect(role(u"00001"_s), u"new-pw-1"_s, m_name));

    // The administrator's role owns every table, keeps no right of the
    // earlier login, and the program keeps no password hash.
    const MoveState after = state();
    EXPECT_EQ(after.tableOwners, QStringList{role(u"00000"_s)});
    EXPECT_FALSE(after.adminInEarlierLogin);
    EXPECT_EQ(after.roles, (QStringList{role(u"00000"_s), role(u"00001"_s), role(u"00002"_s), role(u"00003"_s)}));
    QStringList rowsWithoutHashes;
    for (QString row : before.operatorRows) {
        EXPECT_TRUE(row.endsWith(u"|true"_s)) << row.toStdString();
        rowsWithoutHashes << row.replace(u"|true"_s, u"|false"_s);
    }
    EXPECT_EQ(after.operatorRows, rowsWithoutHashes);
    EXPECT_EQ(after.initialPasswords, QStringList{role(u"00002"_s)});
    EXPECT_TRUE(before.initialPasswords.isEmpty());
    // The list login reads the list of the earlier catalog.
    auto catalog = ld::database::openCatalog(where());
    EXPECT_EQ(ld::database::listAccountSets(*catalog, m_name).size(), 1u);
}

TEST_F(EarlierServerSet, EveryRowStaysAndADocumentAuditsUnderAnOperatorsOwnLogin) {
    const auto rowsOf = [](Connection& c, const QString& sql) {
        QStringList out;
        auto q = c.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            out << values.join(u"|"_s);
        }
        return out;
    };
    const QStringList reads = {
        u"SELECT djbh, kdrq, wldwbh, ckbh, ze, sfsh FROM sp_cgjhb ORDER BY djbh"_s,
        u"SELECT djbh, spbh, sl, dj, je FROM sp_cgjhjlb ORDER BY djbh, spbh"_s,
        u"SELECT ckbh, spbh, kcsl, kcdj FROM sp_spkcb ORDER BY ckbh, spbh"_s,
        u"SELECT gsbh, gsmc FROM sp_gsxxb ORDER BY gsbh"_s,
        u"SELECT qxbh, qxmc FROM sp_xtqxb ORDER BY qxbh"_s,
    };
    std::vector<QStringList> before;
    for (const QString& sql : reads) before.push_back(rowsOf(m_db->conn(), sql));
    const Outcome moved = moveInConnectionSettings();
    ASSERT_TRUE(moved.ok()) << moved.message.toStdString();
    auto admin = logIn(u"00000"_s, kAdminPassword);
    ASSERT_TRUE(admin);
    for (qsizetype i = 0; i < reads.size(); ++i) EXPECT_EQ(rowsOf(*admin, reads[i]), before[size_t(i)]) << reads[i].toStdString();
    // The administrator's login brings the earlier schema up to date.
    const Outcome upgraded = openAccountSetSchema(*admin);
    EXPECT_EQ(upgraded.ret, 0) << upgraded.message.toStdString();
    EXPECT_EQ(upgraded.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));

    auto op = logIn(u"00001"_s, initial(u"00001"_s));
    ASSERT_TRUE(op);
    EXPECT_TRUE(checkVersion(*op).ok());
    EXPECT_TRUE(openAccountSetSchema(*op).ok());
    ld::database::registerBuiltinProcedures();
    const auto audit = ld::family::auditDocument(*op, ld::purchase::purchaseReceiptKind(), u"CJ3"_s,
                                                 {u"00001"_s, u"张三"_s}, 2);
    ASSERT_EQ(audit.ret, 0) << audit.message.toStdString();
    EXPECT_EQ(op->scalar(u"SELECT sfsh FROM sp_cgjhb WHERE djbh = 'CJ3'"_s).toString(), u"Y"_s);
    EXPECT_EQ(op->scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 8.0);
    // What a print reads: the report templates and the document with its lines.
    EXPECT_EQ(rowsOf(*op, u"SELECT bbbh, bbmc FROM sp_reportb ORDER BY bbbh"_s),
              rowsOf(*admin, u"SELECT bbbh, bbmc FROM sp_reportb ORDER BY bbbh"_s));
    EXPECT_EQ(rowsOf(*op, reads[1]), before[1]);
}

// An operator who logs in first to a set that needs the upgrade is told the
// administrator must log in first, and the set stays as it was; the
// administrator's own login upgrades it, the operators' rights included.
TEST_F(EarlierServerSet, AnOperatorLoggingInFirstIsToldTheAdministratorMustUpgrade) {
    ASSERT_TRUE(moveInConnectionSettings().ok());
    auto op = logIn(u"00002"_s, initial(u"00002"_s));
    ASSERT_TRUE(op);
    ASSERT_TRUE(needsAdministratorLogin(*op));
    const QStringList columnsBefore = op->columns(u"sp_cgjhb"_s);
    const Outcome refused = openAccountSetSchema(*op);
    EXPECT_EQ(refused.ret, 1);
    EXPECT_EQ(refused.message, kUpgradeNeedsAdministrator);
    EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kFirstSchemaVersion);
    EXPECT_EQ(op->columns(u"sp_cgjhb"_s), columnsBefore);

    auto admin = logIn(u"00000"_s, kAdminPassword);
    ASSERT_TRUE(admin);
    const Outcome o = openAccountSetSchema(*admin);
    EXPECT_EQ(o.ret, 0) << o.message.toStdString();
    EXPECT_EQ(o.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));
    EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kSchemaVersion);
    // The added columns are the operators' too; the upgraded set lets them in.
    EXPECT_NO_THROW(op->exec(u"SELECT cwdhsh FROM sp_cgjhb"_s));
    EXPECT_TRUE(openAccountSetSchema(*op).ok());
}

TEST_F(EarlierServerSet, AMoveRefusedOrFailingAtAnyStatementLeavesTheSetAsItWas) {
    const MoveState before = state();
    // An operator code that cannot name a login is refused before anything
    // is made.
    m_db->conn().execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, sfty) VALUES ('op-9', '赵六', 'x', 'N')"_s);
    const MoveState withBadCode = state();
    const Outcome bad = moveInConnectionSettings();
    EXPECT_EQ(bad.ret, 1);
    EXPECT_TRUE(bad.message.endsWith(u"操作员编号不能作为数据库登录名: op-9"_s)) << bad.message.toStdString();
    EXPECT_EQ(state(), withBadCode);
    m_db->conn().execute(u"DELETE FROM sp_czyb WHERE czybh = 'op-9'"_s);

    auto admin = Connection::open(asRole(role(u"00000"_s), kAdminPassword, m_name));
    bool done = false;
    for (int n = 1; n < 400 && !done; ++n) {
        admin->failStatement(n);
        try {
            ld::database::moveToOperatorRoles(*admin);
            done = true;
        } catch (const DbError&) {
        }
        admin->failStatement(0);
        if (!done) {
            EXPECT_EQ(state(), before) << "statement " << n;
        }
    }
    ASSERT_TRUE(done);
    EXPECT_NE(state(), before);
}

// The login of an operator still on the initial password opens 修改密码 and
// goes on only once the password is changed there.
TEST_F(EarlierServerSet, TheLoginGoesOnOnlyOnceTheInitialPasswordIsChanged) {
    ASSERT_TRUE(moveInConnectionSettings().ok());
    {
        auto admin = logIn(u"00000"_s, kAdminPassword);
        ASSERT_TRUE(admin);
        ASSERT_TRUE(openAccountSetSchema(*admin).ok());
    }
    gSpUser = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(setConnector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    const auto onPasswordChange = [](std::function<void(QWidget*)> act) {
        whenShown([](QWidget* w) { return w->objectName() == u"sp_xgmm_frm"_s; }, std::move(act));
    };
    const auto logInAs = [&](const QString& password) { clickLogin(form, u"00001"_s, password); };
    // Closed without a change: no login.
    onPasswordChange([](QWidget* w) { w->close(); });
    logInAs(initial(u"00001"_s));
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());
    EXPECT_EQ(r.texts(), QStringList{kInitialPasswordMustChange});
    EXPECT_FALSE(form->takeConnection());

    r.clear();
    onPasswordChange([old = initial(u"00001"_s)](QWidget* w) {
        ld::test::findRequired<QLineEdit>(w, u"Edit1"_s)->setText(old);
        ld::test::findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"new-pw-1"_s);
        ld::test::findRequired<QLineEdit>(w, u"Edit3"_s)->setText(u"new-pw-1"_s);
        QTest::mouseClick(ld::test::findRequired<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
    });
    logInAs(initial(u"00001"_s));
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r.texts(), (QStringList{kInitialPasswordMustChange, u"密码修改成功!"_s}));
    EXPECT_EQ(gSpUser.czybh, u"00001"_s);
    EXPECT_TRUE(canConnect(role(u"00001"_s), u"new-pw-1"_s, m_name));
    EXPECT_FALSE(canConnect(role(u"00001"_s), initial(u"00001"_s), m_name));
    auto conn = form->takeConnection();
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->scalar(u"SELECT current_user"_s).toString(), role(u"00001"_s));
    form->close();
    conn.reset();
    gSpUser = {};
}

// The administrator's upgrade, made to fail at each of its statements up to
// the last grant to the operators: each failure leaves the set as it was and
// says so; the upgrade that goes through has granted the operators what it
// added, in the same step.
TEST_F(EarlierServerSet, AnUpgradeFailingAtAnyStatementUpToTheLastGrantLeavesTheSetAsItWas) {
    ASSERT_TRUE(moveInConnectionSettings().ok());
    auto admin = logIn(u"00000"_s, kAdminPassword);
    auto op = logIn(u"00002"_s, initial(u"00002"_s));
    ASSERT_TRUE(admin && op);
    const QStringList columnsBefore = admin->columns(u"sp_cgjhb"_s);
    bool done = false;
    int failures = 0;
    for (int n = 1; n < 5000 && !done; ++n) {
        admin->failStatement(n);
        const Outcome o = openAccountSetSchema(*admin);
        const bool failed = !o.ok();
        admin->failStatement(0);
        if (!failed) {
            done = true;
            EXPECT_EQ(o.message, schemaUpgradedMessage(ld::database::kFirstSchemaVersion, ld::database::kSchemaVersion));
            break;
        }
        ++failures;
        EXPECT_EQ(o.message, kSchemaUpgradeFailed) << "statement " << n;
        EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kFirstSchemaVersion) << "statement " << n;
        EXPECT_EQ(admin->columns(u"sp_cgjhb"_s), columnsBefore) << "statement " << n;
    }
    ASSERT_TRUE(done);
    EXPECT_GT(failures, 0);
    EXPECT_EQ(ld::database::storedSchemaVersion(*op), ld::database::kSchemaVersion);
    EXPECT_NO_THROW(op->exec(u"SELECT cwdhsh FROM sp_cgjhb"_s));
}

// Through the login's widgets: an operator logging in first to a set that
// needs the upgrade is asked for no password: told that the administrator
// must log in first, the set stays as it was and the login does not go on;
// once the administrator's login upgraded it, the login goes on (here to the
// initial password's change).
TEST_F(EarlierServerSet, TheLoginOfAnOperatorWaitsForTheAdministratorsUpgrade) {
    ASSERT_TRUE(moveInConnectionSettings().ok());
    gSpUser = {};
    ld::test::ScriptedResponder r;
    auto* form = new Tsp_login_frm(setConnector());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    const auto isPrompt = [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; };
    bool prompted = false;
    whenShown(isPrompt, [&prompted](QWidget* w) {
        prompted = true;
        static_cast<QInputDialog*>(w)->reject();
    });
    clickLogin(form, u"00002"_s, initial(u"00002"_s));
    QTest::qWait(50);
    EXPECT_FALSE(prompted);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(r.texts(), QStringList{kUpgradeNeedsAdministrator});
    EXPECT_EQ(ld::database::storedSchemaVersion(m_db->conn()), ld::database::kFirstSchemaVersion);
    EXPECT_TRUE(gSpUser.czybh.isEmpty());

    {
        auto admin = logIn(u"00000"_s, kAdminPassword);
        ASSERT_TRUE(admin);
        ASSERT_TRUE(openAccountSetSchema(*admin).ok());
    }
    r.clear();
    whenShown([](QWidget* w) { return w->objectName() == u"sp_xgmm_frm"_s; },
              [old = initial(u"00002"_s)](QWidget* w) {
                  ld::test::findRequired<QLineEdit>(w, u"Edit1"_s)->setText(old);
                  ld::test::findRequired<QLineEdit>(w, u"Edit2"_s)->setText(u"new-pw-2"_s);
                  ld::test::findRequired<QLineEdit>(w, u"Edit3"_s)->setText(u"new-pw-2"_s);
                  QTest::mouseClick(ld::test::findRequired<QPushButton>(w, u"BitBtn1"_s), Qt::LeftButton);
              });
    clickLogin(form, u"00002"_s, initial(u"00002"_s));
    EXPECT_EQ(form->result(), QDialog::Accepted) << r.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r.texts(), (QStringList{kInitialPasswordMustChange, u"密码修改成功!"_s}));
    EXPECT_EQ(gSpUser.czybh, u"00002"_s);
    form->close();
    gSpUser = {};
}

}  // namespace
