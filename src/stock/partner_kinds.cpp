#include "stock/partner_kinds.h"

#include <array>

#include "stock/otherstock_kind.h"

namespace ld::stock {

namespace {

// What tells the eight kinds apart; the rest follows from the shape they
// share with other stock-in and stock-out. In order: code, caption (twice),
// prefix, date and warehouse captions, no category, rights group, built-in
// price source, stock direction, no partner number, lines never negative,
// lists matched without letter case, place in the stock cost calculation.
constexpr std::array<StockDocumentFacts, 8> kFacts{{
    {"jrd", "借入单", "借入单", "KJ", "借入日期", "入库仓库", nullptr, nullptr, "06b2f1", "2", 1, false, true,
     true, 6},
    {"jrghd", "借入归还单", "借入归还单", "KK", "归还日期", "出库仓库", nullptr, nullptr, "06b3f1", "6", -1,
     false, true, true, 0},
    {"jcd", "借出单", "借出单", "KD", "借出日期", "出库仓库", nullptr, nullptr, "06b4f1", "6", -1, false,
     true, true, 0},
    {"jcghd", "借出归还单", "借出归还单", "KE", "归还日期", "入库仓库", nullptr, nullptr, "06b5f1", "2", 1,
     false, true, true, 7},
    {"zsd", "赠送单", "赠送单", "KZ", "赠送日期", "出库仓库", nullptr, nullptr, "06b6f1", "6", -1, false,
     true, true, 0},
    {"hzd", "获赠单", "获赠单", "KH", "获赠日期", "入库仓库", nullptr, nullptr, "06b7f1", "2", 1, false, true,
     true, 4},
    {"wfjgrk", "外发加工入库", "外发加工入库", "KW", "入库日期", "入库仓库", nullptr, nullptr, "06a7f1", "2",
     1, false, true, true, 5},
    {"wfjgck", "外发加工出库", "外发加工出库", "KQ", "出库日期", "出库仓库", nullptr, nullptr, "06a6f1", "6",
     -1, false, true, true, 0},
}};

}  // namespace

const std::vector<const family::DocumentKind*>& partnerKinds() {
    static const std::array<family::DocumentKind, 8> kinds = [] {
        std::array<family::DocumentKind, 8> out;
        for (size_t i = 0; i < kFacts.size(); ++i) out[i] = describeStockDocument(kFacts[i]);
        return out;
    }();
    static const std::vector<const family::DocumentKind*> all = [] {
        std::vector<const family::DocumentKind*> out;
        for (const family::DocumentKind& k : kinds) out.push_back(&k);
        return out;
    }();
    return all;
}

const family::DocumentKind& partnerKind(PartnerKind kind) { return *partnerKinds().at(size_t(kind)); }

}  // namespace ld::stock
