// What another user of the PC could read: the data folder and its files are
// the owner's alone, no database password an earlier version kept stays in
// the settings file or the credential store, and no log line or message
// names the database login or its password.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kit/db/dberror.h"
#include "kit/settings/credentials.h"
#include "kit/settings/datafolder.h"
#include "kit/settings/scramble.h"
#include "kit/settings/settings.h"
#include "kit/ui/messages.h"
#include "shell/shell_ops.h"
#include "support/responder.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::shell;
using ld::settings::CredentialStore;

namespace {

constexpr QFileDevice::Permissions kOwnerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOtherBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The mode bits of a file as "0600", for readable failures.
QString modeOf(const QString& path) {
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const auto digit = [&](QFileDevice::Permission r, QFileDevice::Permission w, QFileDevice::Permission x) {
        return QString::number((p & r ? 4 : 0) + (p & w ? 2 : 0) + (p & x ? 1 : 0));
    };
    return u"0"_s + digit(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner) +
           digit(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup) +
           digit(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A credential store the test controls: it answers, or no store runs.
class FakeStore : public CredentialStore {
public:
    bool running = true;
    QHash<QString, QString> values;
    Result read(const QString& key, QString& value) override {
        if (!running) return Result::Unavailable;
        if (!values.contains(key)) return Result::NotFound;
        value = values.value(key);
        return Result::Ok;
    }
    Result write(const QString& key, const QString& value) override {
        if (!running) return Result::Unavailable;
        values.insert(key, value);
        return Result::Ok;
    }
    Result remove(const QString& key) override {
        if (!running) return Result::Unavailable;
        values.remove(key);
        return Result::Ok;
    }
};

enum class Store { Running, NotRunning, NotBuilt };

struct OlderPasswordCase {
    const char* name;
    Store store;
    const char* scrambledInFile;  // what the first versions left, "" for nothing
    const char* plainInFile;      // the owner-only fallback of later ones, "" for nothing
    const char* inStore;          // what the store holds, "" for nothing
};

class OlderDatabasePassword : public ::testing::TestWithParam<OlderPasswordCase> {};

// No database password is kept on the PC any more: whatever an earlier
// version kept, wherever it kept it, is gone afterwards, and the rest of the
// settings file stays.
TEST_P(OlderDatabasePassword, IsRemovedFromTheFileAndTheStore) {
    const OlderPasswordCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"stockwarden30618.ini"_s);
    FakeStore fake;
    fake.running = true;
    {
        ld::settings::IniFile ini(path);
        ini.setText(keys::kDlm, u"ledger"_s);
        if (*c.scrambledInFile) ini.setText(keys::kPassword, ld::settings::scramble(QString::fromUtf8(c.scrambledInFile)));
        if (*c.plainInFile) ini.setText(keys::kStoredPassword, QString::fromUtf8(c.plainInFile));
        if (*c.inStore) fake.values.insert(databasePasswordKey(ini), QString::fromUtf8(c.inStore));
        ini.sync();
    }
    fake.running = c.store == Store::Running;
    CredentialStore* store = c.store == Store::NotBuilt ? nullptr : &fake;
    ld::settings::IniFile ini(path);
    forgetDatabasePasswords(ini, store);
    const ld::settings::IniFile after(path);
    EXPECT_FALSE(after.contains(u"sp"_s, u"Password"_s));
    EXPECT_FALSE(after.contains(u"credentials"_s, u"database_password"_s));
    EXPECT_EQ(after.text(keys::kDlm), u"ledger"_s);
    for (const char* secret : {c.scrambledInFile, c.plainInFile}) {
        if (*secret) {
            EXPECT_FALSE(bytesOf(path).contains(secret)) << secret;
        }
    }
    if (c.store == Store::Running) {
        EXPECT_TRUE(fake.values.isEmpty()) << "the store still holds a password";
    }
    EXPECT_EQ(modeOf(path), u"0600"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OlderDatabasePassword,
    ::testing::Values(OlderPasswordCase{"scrambled_in_the_file", Store::Running, "pw-old", "", ""},
                      OlderPasswordCase{"plain_in_the_file_without_a_store", Store::NotBuilt, "", "pw-file", ""},
                      OlderPasswordCase{"plain_in_the_file_when_no_store_runs", Store::NotRunning, "", "pw-file", ""},
                      OlderPasswordCase{"in_the_store", Store::Running, "", "", "pw-store"},
                      OlderPasswordCase{"everywhere_at_once", Store::Running, "pw-old", "pw-file", "pw-store"},
                      OlderPasswordCase{"nothing_kept", Store::Running, "", "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

// The desktop's own store: where one runs, an entry an earlier version wrote
// is removed; where none runs (CI) there is nothing to remove.
TEST(DesktopCredentialStore, HoldsNoDatabasePasswordAfterwards) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"stockwarden30618.ini"_s);
    const auto store = ld::settings::desktopCredentialStore();
    const QString secret = u"pw-"_s + QString::number(QCoreApplication::applicationPid()) + u"-x7"_s;
    ld::settings::IniFile ini(path);
    const bool storeRuns = store && store->write(databasePasswordKey(ini), secret) == CredentialStore::Result::Ok;
    ::testing::Test::RecordProperty("credential_store", storeRuns ? "desktop store" : "none");
    ini.setText(keys::kStoredPassword, secret);
    forgetDatabasePasswords(ini, store.get());
    QString held;
    if (store) {
        EXPECT_NE(store->read(databasePasswordKey(ini), held), CredentialStore::Result::Ok) << held.toStdString();
    }
    EXPECT_FALSE(bytesOf(path).contains(secret.toUtf8()));
}

// ---- file modes ----

class OwnerOnlyFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = qgetenv("LEDGERDESK_HOME");
        m_home = m_parent.filePath(u"home"_s);
        qputenv("LEDGERDESK_HOME", m_home.toUtf8());
    }
    void TearDown() override { qputenv("LEDGERDESK_HOME", m_old); }
    // Every folder below the data folder 0700, every file 0600.
    void expectOwnerOnly() {
        const QString root = ld::settings::dataFolder();
        EXPECT_EQ(modeOf(root), u"0700"_s) << "the data folder";
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.fileName().endsWith(u".lock"_s)) continue;
            EXPECT_EQ(modeOf(info.filePath()), info.isDir() ? u"0700"_s : u"0600"_s) << info.filePath().toStdString();
            EXPECT_EQ(info.permissions() & kOtherBits, QFileDevice::Permissions()) << info.filePath().toStdString();
            files += info.isFile();
        }
        EXPECT_GE(files, 2) << "the connection and settings files at least";
    }
    QTemporaryDir m_parent;
    QString m_home;
    QByteArray m_old;
};

TEST_F(OwnerOnlyFiles, AnAutomaticLocalSetUpLeavesTheDataFolderTheOwnersAlone) {
    ConnectionChoice choice;
    choice.way = 1;
    choice.file = {{}, {}, {}, u"own_set"_s};
    choice.adminPassword = u"adm"_s;
    const QString data = ld::settings::dataFolder();
    ASSERT_TRUE(applyConnectionSettings(choice, data, connectFilePath(), settingsIniPath(), nullptr).ok());
    writeLastOperator(data, u"00001"_s);
    const QString set = QDir(data).filePath(u"accounts/own_set.db"_s);
    ASSERT_TRUE(QFileInfo::exists(set));
    ASSERT_TRUE(QFileInfo::exists(connectFilePath()));
    ASSERT_TRUE(QFileInfo::exists(settingsIniPath()));
    expectOwnerOnly();
}

// The set-up against a real server, with the README's roles, is followed
// through in server_logins_test.cpp; here the files as that path writes them.
TEST_F(OwnerOnlyFiles, AServerSetUpLeavesTheConnectionAndSettingsFilesTheOwnersAlone) {
    writeConnectFile(connectFilePath(), {.ym = u"db.example"_s, .dkh = u"5432"_s, .dlm = u"ledger"_s,
                                         .sjk = u"own_set"_s, .mm = u"list-pw"_s});
    ld::settings::IniFile ini(settingsIniPath());
    ini.setText(keys::kDlm, u"ledger"_s);
    ini.sync();
    expectOwnerOnly();
}

// Links planted where the program's files and folder belong: nothing is
// written through them, their targets stay as they were, and they are named.
TEST_F(OwnerOnlyFiles, NoWriterFollowsALinkPlantedInTheDataFolder) {
    const QString data = ld::settings::dataFolder();
    QTemporaryDir elsewhere;
    const QString targetFile = elsewhere.filePath(u"victim.txt"_s);
    {
        QFile f(targetFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("untouched");
    }
    const QString openFolder = elsewhere.filePath(u"open"_s);
    ASSERT_TRUE(QDir().mkpath(openFolder));
    QFile::setPermissions(openFolder, kOwnerBits | QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const QString& name : {u"user.txt"_s, u"stockwarden30618.ini"_s, u"qvz_connect.ini"_s})
        ASSERT_TRUE(QFile::link(targetFile, QDir(data).filePath(name))) << name.toStdString();
    ASSERT_TRUE(QFile::link(openFolder, QDir(data).filePath(u"accounts"_s)));

    writeLastOperator(data, u"00001"_s);
    ld::settings::IniFile ini(settingsIniPath());
    ini.setText(keys::kDlfs, u"1"_s);
    writeConnectFile(connectFilePath(), {.sjk = u"own_set"_s});
    ConnectionChoice choice;
    choice.way = 1;
    choice.file = {.sjk = u"own_set"_s};
    choice.adminPassword = u"adm"_s;
    const Outcome o = applyConnectionSettings(choice, data, connectFilePath(), settingsIniPath(), nullptr);
    EXPECT_FALSE(o.ok());
    EXPECT_TRUE(o.message.contains(QDir(data).filePath(u"accounts"_s))) << o.message.toStdString();

    EXPECT_EQ(bytesOf(targetFile), QByteArray("untouched"));
    EXPECT_TRUE(QDir(openFolder).isEmpty()) << "an account set was written into the linked folder";
    EXPECT_EQ(modeOf(openFolder), u"0705"_s);
    QStringList expected;
    for (const QString& name : {u"qvz_connect.ini"_s, u"stockwarden30618.ini"_s, u"user.txt"_s, u"accounts"_s})
        expected << QDir(data).filePath(name);
    QStringList links = ld::settings::linksWhereProgramFilesBelong();
    links.sort();
    expected.sort();
    EXPECT_EQ(links, expected);
}

// Under any umask the data folder's missing parents are made for the owner
// alone.
TEST_F(OwnerOnlyFiles, TheDataFoldersMissingParentsAreTheOwnersAlone) {
    const QString deep = m_parent.filePath(u"a/b/c"_s);
    qputenv("LEDGERDESK_HOME", deep.toUtf8());
    const mode_t old = ::umask(0);
    const QString made = ld::settings::dataFolder();
    ::umask(old);
    EXPECT_EQ(made, deep);
    for (const QString& folder : {m_parent.filePath(u"a"_s), m_parent.filePath(u"a/b"_s), deep})
        EXPECT_EQ(modeOf(folder), u"0700"_s) << folder.toStdString();
}

TEST_F(OwnerOnlyFiles, FilesAnEarlierVersionLeftOpenAreTightenedAtStart) {
    const QString data = ld::settings::dataFolder();
    QDir(data).mkpath(u"accounts"_s);
    QDir(data).mkpath(u"images/cache"_s);
    for (const QString& name : {u"qvz_connect.ini"_s, u"stockwarden30618.ini"_s, u"accounts/old.db"_s,
                                u"accounts/old.db-wal"_s, u"images/cache/1.jpg"_s, u"user.txt"_s}) {
        QFile f(QDir(data).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        f.setPermissions(kOwnerBits | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    for (const QString& folder : {data, QDir(data).filePath(u"accounts"_s), QDir(data).filePath(u"images/cache"_s)})
        QFile::setPermissions(folder, kOwnerBits | QFileDevice::ReadOther | QFileDevice::ExeOther);
    ld::settings::secureDataFolder();
    expectOwnerOnly();
}

// ---- the log while a connection fails ----

QStringList g_log;
QtMessageHandler g_previous = nullptr;
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    g_log << text;
    if (g_previous) g_previous(type, context, text);
}

TEST(FailedConnection, NeitherTheLogNorAnyMessageNamesTheLoginOrItsPassword) {
    QTemporaryDir data;
    const QString login = u"ld_login_k7q"_s, password = u"pw_secret_9z"_s;
    ld::test::ScriptedResponder responder;
    g_log.clear();
    g_previous = qInstallMessageHandler(capture);
    // The server of the run, or on the SQLite run a folder where none listens.
    ld::db::ConnectionSettings server = ld::test::testServer();
    if (ld::test::testBackend() != ld::db::Backend::Postgres) server.host = data.path();
    server.backend = ld::db::Backend::Postgres;
    server.user = login;
    server.password = password;
    ld::database::AccountSetServer where;
    where.server = server;
    where.folder = data.filePath(u"accounts"_s);
    QString driver;
    try {
        ld::database::openCatalog(where);
        ADD_FAILURE() << "the login was accepted";
    } catch (const ld::db::DbError& e) {
        // As the start-up does: the fault to the log, the fixed text to the operator.
        ld::ui::logFault(e);
        ld::ui::information(nullptr, u"连接数据库失败,请检查连接设置!"_s);
        driver = e.driverMessage() + u" "_s + e.message();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(login));
    }
    // The connection form's path refuses in the program's own words.
    ConnectionChoice choice;
    choice.way = 3;
    choice.file = {.ym = server.host, .dkh = QString::number(server.port), .dlm = login, .sjk = u"some_set"_s,
                   .mm = password};
    const Outcome o =
        applyConnectionSettings(choice, data.path(), data.filePath(u"c.ini"_s), data.filePath(u"s.ini"_s), nullptr);
    EXPECT_FALSE(o.ok());
    ld::ui::information(nullptr, o.message);
    qInstallMessageHandler(g_previous);

    ASSERT_FALSE(g_log.isEmpty()) << "the failure was logged";
    QStringList seen = g_log;
    for (const auto& m : responder.messages()) seen << m.text;
    seen << driver;
    for (const QString& line : seen) {
        EXPECT_FALSE(line.contains(login)) << line.toStdString();
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
    // On the server run the server did name the login: the text shows where it was cut out.
    if (ld::test::testBackend() == ld::db::Backend::Postgres) {
        EXPECT_TRUE(driver.contains(u"***"_s)) << driver.toStdString();
    }
}

}  // namespace
