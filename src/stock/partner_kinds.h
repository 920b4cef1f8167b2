#pragma once

#include <vector>

#include "family/documentkind.h"

namespace ld::stock {

// The partner stock kinds: goods moved between one warehouse and any trading
// partner without a purchase or a sale. 借入单 ("KJ") and 借出归还单 ("KE")
// bring goods in, 借入归还单 ("KK") and 借出单 ("KD") take them out; 赠送单
// ("KZ") gives goods away and 获赠单 ("KH") receives them; 外发加工出库 ("KQ")
// sends goods to an outside processor and 外发加工入库 ("KW") takes them back.
// No category, no partner number, no discount, no money section and no
// source links; quantities and amounts are never negative.
enum class PartnerKind { Jrd, Jrghd, Jcd, Jcghd, Zsd, Hzd, Wfjgrk, Wfjgck };

const family::DocumentKind& partnerKind(PartnerKind kind);
// All eight, in the order above.
const std::vector<const family::DocumentKind*>& partnerKinds();

}  // namespace ld::stock
