// Every number column a save stores, of every registered kind, header and
// line sets alike, is found in the kinds' tables as the schema describes
// them, and each is held to the one number check by the operation itself:
// what is no finite number, or lies beyond the largest an amount may be, is
// refused with nothing written, whoever calls the save.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/procedures.h"
#include "database/schema.h"
#include "family/catalogue.h"
#include "family/document_ops.h"
#include "kit/dataset/numbers.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

const Operator kOperator{u"00000"_s, u"系统管理员"_s};
constexpr int kAmountDecimals = 2;

bool isNumberColumn(const ld::database::Column& c) {
    using ld::database::ColumnType;
    return c.type == ColumnType::Float || c.type == ColumnType::Integer || c.type == ColumnType::BigInt;
}

// The columns of `table` among `written` that the schema describes as numbers.
QStringList numberColumns(const QString& table, const QStringList& written) {
    const ld::database::Table* t = ld::database::findTable(table);
    QStringList out;
    if (!t) return out;
    for (const ld::database::Column& c : t->columns)
        if (isNumberColumn(c) && written.contains(c.name)) out << c.name;
    return out;
}

struct BadValue {
    const char* name;
    QVariant value;
};

const BadValue kBadValues[] = {
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"infinity", std::numeric_limits<double>::infinity()},
    {"minus_infinity", -std::numeric_limits<double>::infinity()},
    {"1e300", 1e300},
    {"17_digits", 12345678901234567.0},
    {"text_nan", u"nan"_s},
};

class StoredNumbers : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ld::database::registerBuiltinProcedures();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('WA', '甲仓'), ('WB', '乙仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc) VALUES ('A', '螺丝', '个')"_s);
    }

    // A plain draft of the kind: its warehouses listed, one line of goods A
    // in every line set.
    static DocumentDraft draftOf(const DocumentKind& k) {
        DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate(2026, 3, 1)}, {u"cxyje"_s, 0.0}};
        const std::vector<WarehouseRole> roles = k.warehouses();
        for (size_t r = 0; r < roles.size(); ++r) {
            d.header.insert(roles[r].codeColumn, r == 0 ? u"WA"_s : u"WB"_s);
            d.header.insert(roles[r].nameColumn, u"某仓"_s);
        }
        const QVariantMap line{{u"spbh"_s, u"A"_s}, {u"spmc"_s, u"螺丝"_s}, {u"spdwmc"_s, u"个"_s},
                               {u"sl"_s, 1.0},      {u"dj"_s, 1.0},        {u"je"_s, 1.0},
                               {u"zk"_s, 1.0}};
        const std::vector<LineSet> sets = k.lineSets();
        d.moreLines.resize(sets.size() - 1);
        for (size_t set = 0; set < sets.size(); ++set)
            (set == 0 ? d.lines : d.moreLines[set - 1]).push_back(namedLine(k, line, set));
        return d;
    }

    int rows(const QString& table) { return conn().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
};

TEST_F(StoredNumbers, EveryStoredNumberColumnOfEveryKindRefusesWhatIsNoStorableNumber) {
    int columns = 0;
    QStringList walked;
    for (const DocumentKind* k : registeredDocumentKinds()) {
        SCOPED_TRACE(k->identity.code.toStdString());
        const DocumentDraft plain = draftOf(*k);
        const SaveResult saved = saveDocument(conn(), *k, plain, kOperator, kAmountDecimals);
        ASSERT_TRUE(saved.ok()) << "the plain draft saves: " << saved.message.toStdString();
        QStringList tables{k->tables.headerTable};
        for (const LineSet& set : k->lineSets()) tables << set.table;
        const auto counts = [&] {
            QList<int> out;
            for (const QString& t : tables) out << rows(t);
            return out;
        };
        const QList<int> before = counts();

        const auto refused = [&](const DocumentDraft& d, const std::string& what) {
            const SaveResult r = saveDocument(conn(), *k, d, kOperator, kAmountDecimals);
            EXPECT_FALSE(r.ok()) << what << " was stored as " << r.djbh.toStdString();
            EXPECT_FALSE(r.message.isEmpty()) << what;
            EXPECT_EQ(counts(), before) << what << ": nothing written";
        };
        for (const QString& column : numberColumns(k->tables.headerTable, k->tables.headerColumns)) {
            ++columns;
            walked << k->tables.headerTable + u"."_s + column;
            for (const BadValue& bad : kBadValues) {
                DocumentDraft d = plain;
                d.header.insert(column, bad.value);
                refused(d, "header " + column.toStdString() + " " + bad.name);
            }
        }
        const std::vector<LineSet> sets = k->lineSets();
        for (size_t s = 0; s < sets.size(); ++s) {
            for (const QString& column : numberColumns(sets[s].table, sets[s].columns)) {
                ++columns;
                walked << sets[s].table + u"."_s + column;
                const int at = lineColumnAt(*k, column, s);
                ASSERT_GE(at, 0) << column.toStdString();
                for (const BadValue& bad : kBadValues) {
                    DocumentDraft d = plain;
                    std::vector<LineDraft>& lines = s == 0 ? d.lines : d.moreLines[s - 1];
                    lines.front().values[at] = bad.value;
                    refused(d, "line set " + sets[s].table.toStdString() + " " + column.toStdString() + " " + bad.name);
                }
            }
        }
    }
    EXPECT_GE(registeredDocumentKinds().size(), 25u);
    RecordProperty("columns", walked.join(u" "_s).toStdString());
    EXPECT_GT(columns, 60) << walked.join(u" "_s).toStdString();
}

// The deposit asked with an order (所需订金) lies between zero and the
// order's total, held there by the save itself as the entry form holds it.
TEST_F(StoredNumbers, TheDepositOfEveryKindThatAsksOneLiesBetweenZeroAndTheTotal) {
    int kinds = 0;
    for (const DocumentKind* k : registeredDocumentKinds()) {
        if (!k->tables.headerColumns.contains(u"sxdj"_s)) continue;
        ++kinds;
        SCOPED_TRACE(k->identity.code.toStdString());
        const QString header = k->tables.headerTable;
        const int before = rows(header);
        const auto saveWith = [&](const QVariant& sxdj) {
            DocumentDraft d = draftOf(*k);  // one line of 1 at 1: a total of 1
            d.header.insert(u"sxdj"_s, sxdj);
            return saveDocument(conn(), *k, d, kOperator, kAmountDecimals);
        };
        const QString abnormal = u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s;
        EXPECT_EQ(saveWith(-50.0).message,
                  k->forms.depositBelowZero.isEmpty() ? abnormal : k->forms.depositBelowZero);
        EXPECT_EQ(saveWith(1.01).message, abnormal);
        EXPECT_EQ(rows(header), before) << "nothing written";
        const SaveResult whole = saveWith(1.0);
        ASSERT_TRUE(whole.ok()) << whole.message.toStdString();
        EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sxdj FROM "_s + header + u" WHERE djbh = ?"_s, {whole.djbh}).toDouble(),
                         1.0);
        EXPECT_TRUE(saveWith(u"0.5"_s).ok()) << "typed as the operator types it";
        EXPECT_TRUE(saveWith(0.0).ok());
        EXPECT_TRUE(saveWith(QVariant()).ok()) << "none asked";
    }
    EXPECT_EQ(kinds, 2) << "the purchase and sales orders";
}

}  // namespace
