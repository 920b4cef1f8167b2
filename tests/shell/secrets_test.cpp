// What another user of the PC could read: the data folder and its files are
// the owner's alone, the database password sits in the credential store or
// the owner-only settings file (never both, never scrambled in the file),
// and no log line or message names the database login or its password.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

struct PasswordCase {
    const char* name;
    Store store;
    const char* scrambledInFile;  // what an earlier version left, "" for nothing
    const char* plainInFile;      // the owner-only fallback value, "" for nothing
    const char* inStore;          // what the store already holds, "" for nothing
    const char* expected;         // what the program reads
    const char* fileAfter;        // the fallback value left in the file
    const char* storeAfter;       // what the store holds afterwards
};

class DatabasePassword : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(DatabasePassword, IsReadFromOnePlaceAndAnOldScrambledValueMovesOnce) {
    const PasswordCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"stockwarden30618.ini"_s);
    FakeStore fake;
    fake.running = c.store == Store::Running;
    CredentialStore* store = c.store == Store::NotBuilt ? nullptr : &fake;
    {
        ld::settings::IniFile ini(path);
        ini.setText(keys::kDlm, u"ledger"_s);
        if (*c.scrambledInFile) ini.setText(keys::kPassword, ld::settings::scramble(QString::fromUtf8(c.scrambledInFile)));
        if (*c.plainInFile) ini.setText(keys::kStoredPassword, QString::fromUtf8(c.plainInFile));
        if (*c.inStore) fake.values.insert(databasePasswordKey(ini), QString::fromUtf8(c.inStore));
    }
    ld::settings::IniFile ini(path);
    EXPECT_EQ(loadDatabasePassword(ini, store), QString::fromUtf8(c.expected));
    // Read a second time from where it now is, and the file as it now stands.
    EXPECT_EQ(loadDatabasePassword(ini, store), QString::fromUtf8(c.expected));
    const ld::settings::IniFile after(path);
    EXPECT_FALSE(after.contains(u"sp"_s, u"Password"_s)) << "the scrambled value stays in the file";
    EXPECT_EQ(after.text(keys::kStoredPassword), QString::fromUtf8(c.fileAfter));
    EXPECT_EQ(fake.values.value(databasePasswordKey(after)), QString::fromUtf8(c.storeAfter));
    if (*c.storeAfter) {
        EXPECT_FALSE(bytesOf(path).contains(c.storeAfter)) << "the store holds it, the file too";
    }
    EXPECT_EQ(modeOf(path), u"0600"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabasePassword,
    ::testing::Values(
        PasswordCase{"scrambled_value_moves_into_the_store", Store::Running, "pw-old", "", "", "pw-old", "", "pw-old"},
        PasswordCase{"scrambled_value_moves_into_the_file_when_no_store_runs", Store::NotRunning, "pw-old", "", "",
                     "pw-old", "pw-old", ""},
        PasswordCase{"scrambled_value_moves_into_the_file_without_a_store", Store::NotBuilt, "pw-old", "", "", "pw-old",
                     "pw-old", ""},
        PasswordCase{"the_store_wins_and_a_copy_in_the_file_goes", Store::Running, "", "pw-stale", "pw-now", "pw-now",
                     "", "pw-now"},
        PasswordCase{"the_file_answers_when_the_store_holds_nothing", Store::Running, "", "pw-file", "", "pw-file",
                     "pw-file", ""},
        PasswordCase{"the_file_answers_when_no_store_runs", Store::NotRunning, "", "pw-file", "", "pw-file", "pw-file",
                     ""},
        PasswordCase{"nothing_kept_reads_empty", Store::Running, "", "", "", "", "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

struct SaveCase {
    const char* name;
    Store store;
    const char* password;
    const char* fileAfter;
    const char* storeAfter;
};

class SavingThePassword : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SavingThePassword, WritesOnePlaceAndClearsTheOther) {
    const SaveCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"s.ini"_s);
    FakeStore fake;
    fake.running = c.store == Store::Running;
    CredentialStore* store = c.store == Store::NotBuilt ? nullptr : &fake;
    ld::settings::IniFile ini(path);
    // Whatever an earlier save or version left is replaced.
    ini.setText(keys::kPassword, ld::settings::scramble(u"pw-older"_s));
    ini.setText(keys::kStoredPassword, u"pw-old"_s);
    fake.values.insert(databasePasswordKey(ini), u"pw-old"_s);
    saveDatabasePassword(ini, store, QString::fromUtf8(c.password));
    const ld::settings::IniFile after(path);
    EXPECT_FALSE(after.contains(u"sp"_s, u"Password"_s));
    EXPECT_EQ(after.text(keys::kStoredPassword), QString::fromUtf8(c.fileAfter));
    if (c.store == Store::Running) {
        EXPECT_EQ(fake.values.value(databasePasswordKey(after)), QString::fromUtf8(c.storeAfter));
    }
    EXPECT_EQ(modeOf(path), u"0600"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavingThePassword,
                         ::testing::Values(SaveCase{"into_the_store", Store::Running, "pw-new", "", "pw-new"},
                                           SaveCase{"into_the_file_when_no_store_runs", Store::NotRunning, "pw-new",
                                                    "pw-new", ""},
                                           SaveCase{"into_the_file_without_a_store", Store::NotBuilt, "pw-new", "pw-new",
                                                    ""},
                                           SaveCase{"an_empty_password_clears_both", Store::Running, "", "", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// The desktop's own store: where none runs (CI) the password goes to the
// owner-only file; where one runs, to the store and not to the file.
TEST(DesktopCredentialStore, KeepsThePasswordInTheStoreOrElseInTheOwnerOnlyFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"stockwarden30618.ini"_s);
    const auto store = ld::settings::desktopCredentialStore();
    const QString secret = u"pw-"_s + QString::number(QCoreApplication::applicationPid()) + u"-x7"_s;
    ld::settings::IniFile ini(path);
    saveDatabasePassword(ini, store.get(), secret);
    QString held;
    const bool storeRuns = store && store->read(databasePasswordKey(ini), held) == CredentialStore::Result::Ok;
    ::testing::Test::RecordProperty("credential_store", storeRuns ? "desktop store" : "owner-only file");
    if (storeRuns) {
        EXPECT_EQ(held, secret);
        EXPECT_FALSE(bytesOf(path).contains(secret.toUtf8()));
    } else {
        EXPECT_EQ(ini.text(keys::kStoredPassword), secret);
        EXPECT_EQ(modeOf(path), u"0600"_s);
    }
    ld::settings::IniFile again(path);
    EXPECT_EQ(loadDatabasePassword(again, store.get()), secret);
    saveDatabasePassword(again, store.get(), {});
    EXPECT_EQ(loadDatabasePassword(again, store.get()), QString());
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

TEST_F(OwnerOnlyFiles, AServerSetUpLeavesTheConnectionAndSettingsFilesTheOwnersAlone) {
    if (ld::test::testBackend() != ld::db::Backend::Postgres) {
        // The server's own path needs the server; on the SQLite run the files
        // are written as the server path writes them, without reaching one.
        writeConnectFile(connectFilePath(), {u"db.example"_s, u"5432"_s, u"ledger"_s, u"own_set"_s});
        ld::settings::IniFile ini(settingsIniPath());
        saveDatabasePassword(ini, nullptr, u"pw"_s);
        expectOwnerOnly();
        return;
    }
    const auto server = ld::test::testServer();
    ConnectionChoice choice;
    choice.way = 3;
    const QString sjk = u"own_set_"_s + QString::number(QCoreApplication::applicationPid());
    choice.file = {server.host, QString::number(server.port), server.user, sjk};
    choice.password = u"pw"_s;
    choice.adminPassword = u"adm"_s;
    const Outcome o = applyConnectionSettings(choice, ld::settings::dataFolder(), connectFilePath(), settingsIniPath(), nullptr);
    ASSERT_TRUE(o.ok()) << o.message.toStdString();
    expectOwnerOnly();
    ld::database::dropDatabase(server, sjk);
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
    // The connection form's path shows the server's refusal to the operator.
    ConnectionChoice choice;
    choice.way = 3;
    choice.file = {server.host, QString::number(server.port), login, u"some_set"_s};
    choice.password = password;
    choice.adminPassword = u"adm"_s;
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
