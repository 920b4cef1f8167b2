// The header columns every registered kind's list shows in its upper grid and
// its built-in print shows above the lines, as its header sections give them:
// each column's field, title, width and format, in order, and which of them
// the print shows, held to the designed columns of every kind.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <vector>

#include "app/actions_all.h"
#include "family/headersections.h"
#include "family/kindforms.h"
#include "shell/shell_actions.h"

using namespace Qt::StringLiterals;
using ld::family::ColumnFormat;
using ld::family::FormColumn;

namespace {

struct Designed {
    std::vector<FormColumn> list;
    QStringList printed;
};

ColumnFormat formatNamed(const QString& name) {
    static const QHash<QString, ColumnFormat> formats{
        {u"Text"_s, ColumnFormat::Text},       {u"Quantity"_s, ColumnFormat::Quantity},
        {u"Price"_s, ColumnFormat::Price},     {u"Amount"_s, ColumnFormat::Amount},
        {u"General"_s, ColumnFormat::General}, {u"Date"_s, ColumnFormat::Date},
        {u"DateTime"_s, ColumnFormat::DateTime}};
    EXPECT_TRUE(formats.contains(name)) << name.toStdString();
    return formats.value(name);
}

QString formatName(ColumnFormat f) {
    const char* names[] = {"Text", "Quantity", "Price", "Amount", "General", "Date", "DateTime"};
    return QString::fromLatin1(names[int(f)]);
}

// The designed columns by list form, as the table beside this test lists them.
QHash<QString, Designed> designedColumns() {
    QHash<QString, Designed> out;
    QFile file(QStringLiteral(LEDGERDESK_HEADER_COLUMNS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "the designed columns' table";
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 6) {
            ADD_FAILURE() << "malformed row: " << line.toStdString();
            continue;
        }
        Designed& d = out[f[0]];
        d.list.push_back({f[2], f[3], f[4].toInt(), formatNamed(f[5])});
        if (f[1] == u"1"_s) d.printed << f[2];
    }
    return out;
}

std::string describe(const FormColumn& c) {
    return (c.field + u" \""_s + c.title + u"\" "_s + QString::number(c.width) + u" "_s + formatName(c.format))
        .toStdString();
}

class HeaderColumns : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ld::shell::registerShellActions();
        ld::app::registerAllActions();
    }
};

// Every kind's list columns, one by one, and the fields its print shows.
TEST_F(HeaderColumns, EveryKindsSectionsGiveItsDesignedColumns) {
    const QHash<QString, Designed> designed = designedColumns();
    const auto kinds = ld::family::registeredKinds();
    ASSERT_EQ(kinds.size(), size_t(designed.size())) << "a designed table for every registered kind";
    for (const ld::family::KindForms* k : kinds) {
        const QString kind = k->kind.list.listForm;
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(designed.contains(kind)) << "no designed columns for the kind";
        const Designed& want = designed[kind];
        const ld::family::HeaderReportColumns got = ld::family::headerReportColumns(k->kind);
        const size_t n = std::max(want.list.size(), got.list.size());
        for (size_t i = 0; i < n; ++i) {
            const std::string wanted = i < want.list.size() ? describe(want.list[i]) : "(none)";
            const std::string given = i < got.list.size() ? describe(got.list[i]) : "(none)";
            EXPECT_EQ(given, wanted) << "column " << i;
        }
        EXPECT_EQ(got.printed.join(u' ').toStdString(), want.printed.join(u' ').toStdString()) << "printed fields";
    }
}

}  // namespace
