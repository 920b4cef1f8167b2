// The tables that keep documents, as the kinds the program registers give
// them: every registered kind gives its header and every line set, every
// table of the schema keeping documents belongs to a registered kind, and the
// "in use" checks and the data clearing reach each of them.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/actions_all.h"
#include "database/document_tables.h"
#include "database/schema.h"
#include "family/catalogue.h"
#include "family/kindforms.h"
#include "masterdata/masterdata_ops.h"
#include "money/money_kind.h"
#include "shell/shell_actions.h"
#include "shell/shell_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::database::DocumentTables;

namespace {

class RegisteredTables : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
    }
    bool hasColumn(const QString& table, const char* column) {
        const ld::database::Table* t = ld::database::findTable(table);
        return t && std::any_of(t->columns.begin(), t->columns.end(),
                                [column](const auto& c) { return c.name == QLatin1String(column); });
    }
    int rows(const QString& table, const QString& djbh) {
        return conn().scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE djbh = ?"_s, {djbh}).toInt();
    }
    QTemporaryDir m_home;
};

TEST_F(RegisteredTables, EveryKindGivesItsHeaderAndEveryLineSet) {
    const auto kinds = ld::family::registeredKinds();
    ASSERT_GE(kinds.size(), 29u);
    for (const ld::family::KindForms* f : kinds) {
        const ld::family::DocumentKind& k = f->kind;
        SCOPED_TRACE(k.identity.noun.toStdString());
        const auto t = ld::database::documentTablesOf(k.identity.prefix);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->headerTable, k.tables.headerTable);
        QStringList lines;
        for (const auto& set : k.lineSets()) lines << set.table;
        EXPECT_EQ(t->lineTables, lines);
    }
    for (const ld::money::MoneyKind* k : {&ld::money::paymentKind(), &ld::money::receiptKind()}) {
        SCOPED_TRACE(k->noun.toStdString());
        const auto t = ld::database::documentTablesOf(k->prefix);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->all(), (QStringList{k->side->headerTable, k->side->lineTable, k->offsetTable}));
    }
}

// The forms open the catalogue's own descriptors: registering the forms adds
// no kind the catalogue registered at start-up lacks, and replaces none.
TEST_F(RegisteredTables, EveryKindWithFormsIsTheCataloguesOwn) {
    const auto catalogue = ld::family::registeredDocumentKinds();
    EXPECT_EQ(catalogue.size(), 31u);
    for (const ld::family::KindForms* f : ld::family::registeredKinds()) {
        SCOPED_TRACE(f->kind.identity.noun.toStdString());
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), &f->kind), catalogue.end());
        EXPECT_EQ(ld::family::kindOfNumber(f->kind.identity.prefix + u"2401010001"_s), &f->kind);
    }
}

TEST_F(RegisteredTables, EveryTableKeepingDocumentsBelongsToAKindWithItsClearingItem) {
    // The stock ledger and the audits' record name documents too; the stock
    // routines own them.
    const QStringList stockRecords = {u"sp_spkclslsb"_s, u"sp_kcczjlb"_s};
    const QStringList registered = ld::database::registeredDocumentTableNames();
    for (const ld::database::Table& t : ld::database::accountSetSchema()) {
        if (!hasColumn(t.name, "djbh") || stockRecords.contains(t.name)) continue;
        EXPECT_TRUE(registered.contains(t.name)) << t.name.toStdString();
    }
    QStringList itemPrefixes;
    for (const auto& item : ld::shell::listClearingItems(conn()))
        if (!item.dh.isEmpty()) itemPrefixes << item.dh;
    QStringList kindPrefixes;
    for (const DocumentTables& k : ld::database::registeredDocumentTables()) kindPrefixes << k.prefix;
    std::sort(itemPrefixes.begin(), itemPrefixes.end());
    std::sort(kindPrefixes.begin(), kindPrefixes.end());
    EXPECT_EQ(itemPrefixes, kindPrefixes);
}

// Each header and line table of a registered kind, one at a time, is the
// only place naming a unit or a warehouse: neither can be deleted then, and
// both can once that row is gone.
TEST_F(RegisteredTables, AUnitOrWarehouseOnlyOneTableOfAKindNamesIsInUse) {
    using namespace ld::masterdata;
    const DictKind& units = dictKind(Dict::Unit);
    const DictKind& warehouses = dictKind(Dict::Warehouse);
    std::set<QString> unitTables, warehouseColumns;
    int n = 0;
    for (const DocumentTables& kind : ld::database::registeredDocumentTables()) {
        for (const QString& table : kind.all()) {
            SCOPED_TRACE(table.toStdString());
            const QString djbh = kind.prefix + u"T1"_s;
            if (hasColumn(table, "spdwmc") && unitTables.insert(table).second) {
                const QString unit = u"单位"_s + QString::number(++n);
                ASSERT_TRUE(addDictEntry(conn(), units, unit).ok());
                conn().execute(u"INSERT INTO "_s + table + u" (djbh, spdwmc) VALUES (?, ?)"_s, {djbh, unit});
                EXPECT_EQ(deleteDictEntry(conn(), units, unit).message, units.inUseMessage);
                conn().execute(u"DELETE FROM "_s + table + u" WHERE djbh = ?"_s, {djbh});
                EXPECT_TRUE(deleteDictEntry(conn(), units, unit).ok());
            }
            for (const char* column : {"ckbh", "rkckbh"}) {
                if (!hasColumn(table, column) || !warehouseColumns.insert(table + u"."_s + QLatin1String(column)).second)
                    continue;
                const Outcome added = addDictEntry(conn(), warehouses, u"仓库"_s + QString::number(++n));
                ASSERT_TRUE(added.ok());
                conn().execute(u"INSERT INTO "_s + table + u" (djbh, "_s + QLatin1String(column) + u") VALUES (?, ?)"_s,
                               {djbh, added.code});
                EXPECT_EQ(deleteDictEntry(conn(), warehouses, u"仓库"_s + QString::number(n)).message,
                          warehouses.inUseMessage);
                conn().execute(u"DELETE FROM "_s + table + u" WHERE djbh = ?"_s, {djbh});
                EXPECT_TRUE(deleteDictEntry(conn(), warehouses, u"仓库"_s + QString::number(n)).ok());
            }
        }
    }
    EXPECT_TRUE(unitTables.count(u"sp_zzycxjl02b"_s)) << "the assembly's produced lines";
    EXPECT_TRUE(warehouseColumns.count(u"sp_zzycxb.rkckbh"_s)) << "the assembly's incoming warehouse";
    EXPECT_TRUE(warehouseColumns.count(u"sp_spdbb.rkckbh"_s)) << "the transfer's incoming warehouse";
    EXPECT_GE(unitTables.size(), 25u);
    EXPECT_GE(warehouseColumns.size(), 20u);
}

// Clearing one kind's item empties its rows from its header and every line
// set, the assembly's produced lines and the payments' offset lines
// included, and leaves every other kind's rows, in shared tables too.
TEST_F(RegisteredTables, ClearingAKindEmptiesItsHeaderAndEveryLineSetOnly) {
    const std::vector<DocumentTables> kinds = ld::database::registeredDocumentTables();
    std::map<QString, int> left;  // table -> rows of kinds not cleared yet
    for (const DocumentTables& k : kinds) {
        for (const QString& table : k.all()) {
            conn().execute(u"INSERT INTO "_s + table + u" (djbh) VALUES (?)"_s, {k.prefix + u"T1"_s});
            ++left[table];
        }
    }
    QTemporaryDir folder;
    for (const auto& item : ld::shell::listClearingItems(conn())) {
        if (item.dh.isEmpty()) continue;
        SCOPED_TRACE(item.xmmc.toStdString());
        const auto kind = ld::database::documentTablesOf(item.dh);
        ASSERT_TRUE(kind);
        ASSERT_TRUE(ld::shell::clearData(conn(), {item.xmmc}, folder.path()).ok());
        for (const QString& table : kind->all()) {
            EXPECT_EQ(rows(table, item.dh + u"T1"_s), 0) << table.toStdString();
            --left[table];
        }
        for (const auto& [table, count] : left)
            EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(), count) << table.toStdString();
    }
    for (const auto& [table, count] : left) EXPECT_EQ(count, 0) << table.toStdString();
}

}  // namespace
