// Several PCs at once transferring the same goods between the same two
// warehouses in both directions, while receipts, deliveries and other
// stock-in and stock-out move the same stock: no deadlock or other fault
// reaches an operator, and every warehouse's stock equals its audited,
// unvoided documents as their movement legs say.
#include <gtest/gtest.h>

#include "purchase/receipt_kind.h"
#include "sales/delivery_kind.h"
#include "stock/otherstock_kind.h"
#include "stock/transfer_kind.h"
#include "support/concurrent_kinds.h"

using namespace Qt::StringLiterals;

namespace {

class TransferConcurrency : public ld::test::DbTest {};

TEST_F(TransferConcurrency, TransfersBothWaysBesideTheOtherKindsKeepStockExact) {
    const bool pg = isPostgres();
    const ld::family::DocumentKind& transfer = ld::stock::transferKind();
    // Every transfer runs between 01 and 02, either way, over four goods
    // items, so transfers in opposite directions keep meeting on the same rows.
    const auto betweenTwo = [&transfer](ld::family::DocumentDraft& d, QRandomGenerator& rnd) {
        const bool back = rnd.bounded(2) == 1;
        const auto roles = transfer.warehouses();
        for (size_t i = 0; i < roles.size(); ++i) {
            const QString ck = (i == 0) != back ? u"01"_s : u"02"_s;
            d.header[roles[i].codeColumn] = ck;
            d.header[roles[i].nameColumn] = u"仓"_s + ck;
        }
        const int spbh = ld::family::lineColumnAt(transfer, u"spbh"_s);
        for (ld::family::LineDraft& l : d.lines) l.values[spbh] = u"G"_s + QString::number(rnd.bounded(4));
    };
    const std::vector<const ld::family::DocumentKind*> kinds{
        &transfer, &ld::purchase::purchaseReceiptKind(), &ld::sales::salesDeliveryKind(),
        &ld::stock::otherStockInKind(), &ld::stock::otherStockOutKind()};
    std::vector<ld::test::ConcurrentKind> run{{&transfer, betweenTwo}, {&transfer, betweenTwo}};
    for (size_t i = 1; i < kinds.size(); ++i) run.push_back({kinds[i]});
    QStringList faults;
    EXPECT_EQ(ld::test::runConcurrentOperators(database(), run, pg ? 8 : 3, pg ? 80 : 50, {}, &faults), 0)
        << faults.join(u"\n"_s).toStdString();
    ld::test::expectConcurrentRunConsistent(conn(), kinds);
    EXPECT_GT(conn().scalar(u"SELECT COUNT(*) FROM sp_spdbb WHERE sfsh = 'Y' AND ckbh = '01'"_s).toInt(), 0);
    EXPECT_GT(conn().scalar(u"SELECT COUNT(*) FROM sp_spdbb WHERE sfsh = 'Y' AND ckbh = '02'"_s).toInt(), 0);
}

}  // namespace
