#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "database/accountset.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::database;

namespace {

class AccountSets : public ::testing::Test {
protected:
    void SetUp() override { m_where = ld::test::testAccountSetServer(); }
    void TearDown() override {
        if (ld::test::testBackend() == ld::db::Backend::Sqlite) {
            QDir(m_where.folder).removeRecursively();
        } else {
            for (const QString& n : m_created) dropDatabase(m_where.server, n);
            dropDatabase(m_where.server, m_where.catalogName);
        }
    }
    QString uniqueName(const char* stem) {
        const QString n = QString::fromLatin1(stem) + u"_"_s + QString::number(QCoreApplication::applicationPid());
        m_created << n;
        return n;
    }
    AccountSetServer m_where;
    QStringList m_created;
};

TEST_F(AccountSets, CreateRegisterListAndOpen) {
    const QString name = uniqueName("ldt_set");
    {
        auto c = createAccountSet(m_where, name, u"测试账套"_s, {.administratorPassword = u"pw"_s});
        EXPECT_TRUE(c->exists(u"SELECT 1 FROM sp_xtbb WHERE xtbs = 'stockwarden'"_s));
    }
    EXPECT_TRUE(accountSetExists(m_where, name));
    auto catalog = openCatalog(m_where);
    const auto sets = listAccountSets(*catalog);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].sjkmc, name);
    EXPECT_EQ(sets[0].ztmc, u"测试账套"_s);
    EXPECT_EQ(sets[0].bbh, u"V3.06.18"_s);
    EXPECT_TRUE(listAccountSets(*catalog, u"other"_s).empty());
    auto again = openAccountSet(m_where, name);
    EXPECT_TRUE(again->exists(u"SELECT 1 FROM sp_czyb WHERE czybh = '00000'"_s));
    EXPECT_THROW(createAccountSet(m_where, name, u"重复"_s, {}), ld::db::DbError);
}

TEST_F(AccountSets, UnsafeOrMissingNamesAreRefused) {
    for (const QString& n : {u"Bad-Name"_s, u"x; drop database y"_s, u""_s, u"1abc"_s}) {
        EXPECT_FALSE(isValidDatabaseName(n)) << n.toStdString();
        EXPECT_THROW(createAccountSet(m_where, n, u"x"_s, {}), ld::db::DbError);
    }
    EXPECT_THROW(openAccountSet(m_where, uniqueName("ldt_absent")), ld::db::DbError);
}

}  // namespace
