#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Stock transfers ("KB"): goods leave the out-warehouse `ckbh` and enter the
// in-warehouse `rkckbh`. No partner, no money, no discount; the header keeps
// the total of its lines.
std::vector<Table> transferTables() {
    return {{.name = u"sp_spdbb"_s,
             .columns = {id(),          text("djbh"),  date("kdrq"),   date("czrq"),   text("jbrbh"),  text("jbrxm"),
                         text("czybh"), text("czyxm"), text("ckbh"),   text("ckmc"),   text("rkckbh"), text("rkckmc"),
                         text("bz"),    num("ze"),     flag("sfsh"),   text("shrbh"),  text("shrxm"),  date("shrq"),
                         flag("sfzf"),  text("zfrbh"), text("zfrxm"),  date("zfrq")},
             .uniqueKeys = {{u"djbh"_s}},
             .indexes = {{u"kdrq"_s}}},
            {.name = u"sp_spdbjlb"_s,
             .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                         text("spflbh"), text("spflmc"), num("sl"), num("dj"), num("je"), text("bz")},
             .indexes = {{u"djbh"_s}, {u"spbh"_s}}}};
}

}  // namespace ld::database
