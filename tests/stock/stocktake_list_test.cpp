// The stocktake list's lines grid sums what its line set's rules sum: the
// book, counted and difference quantities and amounts with the opening,
// received and issued ones, each in its own format, and nothing else.
#include <gtest/gtest.h>

#include "kit/grid/datagrid.h"
#include "shell/globals.h"
#include "stock/stocktake_kindforms.h"
#include "support/businessdb.h"
#include "support/responder.h"

using namespace Qt::StringLiterals;

namespace {

// Two counted lines of 总仓, every number of each a different value.
class StocktakeList : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        ::gSpSz.slgs = u"0.000"_s;
        ::gSpSz.jegs = u"0.00"_s;
        conn().execute(u"INSERT INTO sp_sppdb (djbh, kdrq, ckbh, ckmc, sfsh, sfzf, ze) "
                       "VALUES (?, ?, '01', '总仓', 'N', 'N', 0)"_s,
                       {djbh, QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
        for (int line = 0; line < 2; ++line) {
            QStringList columns{u"djbh"_s, u"spbh"_s};
            QVariantList values{djbh, u"G%1"_s.arg(line)};
            for (qsizetype i = 0; i < kNumbers.size(); ++i) {
                columns << kNumbers[i];
                values << valueOf(line, i);
            }
            conn().execute(u"INSERT INTO sp_sppdjlb ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                               QStringList(columns.size(), u"?"_s).join(u", "_s) + u")"_s,
                           values);
        }
    }
    void TearDown() override {
        ::gSpSz = Tsp_sz{};
        BusinessDbTest::TearDown();
    }
    static double valueOf(int line, qsizetype column) { return (line + 1) * 1.25 + double(column) * 3.5; }
    const QString djbh = u"KF2603020001"_s;
    const QStringList kNumbers{u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"qcsl"_s, u"rksl"_s, u"cksl"_s, u"kcje"_s,
                               u"pdje"_s, u"syje"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s, u"dj"_s};
};

TEST_F(StocktakeList, TheLinesFootersSumTheSetsQuantitiesAndAmounts) {
    ld::test::ScriptedResponder responder;
    Tsp_sppdgl_frm list;
    ASSERT_TRUE(list.locate(djbh)) << responder.texts().join(u'|').toStdString();
    ld::grid::DataGrid* g = list.lineGrid();
    ASSERT_EQ(g->rowCount(), 2);
    for (qsizetype i = 0; i < kNumbers.size(); ++i) {
        const QString& field = kNumbers[i];
        SCOPED_TRACE(field.toStdString());
        const double sum = valueOf(0, i) + valueOf(1, i);
        if (field == u"dj"_s) {
            EXPECT_EQ(g->footerText(field, 1), QString()) << "a price is not summed";
        } else {
            const bool amount = field.endsWith(u"je"_s);
            EXPECT_EQ(g->footerText(field, 0), u"合计"_s);
            EXPECT_EQ(g->footerText(field, 1), QString::number(sum, 'f', amount ? 2 : 3));
        }
    }
}

}  // namespace
