#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Sales deliveries, returns and exchanges share one header and one line
// table; the prefix of djbh ("XC", "XT", "XH") tells them apart. The header
// carries the customer's four salespersons and department as they were when
// the document was saved. `cbj` of a line is the stock unit cost its audit
// took the goods out at; empty while the document is not audited.
std::vector<Table> salesDeliveryTables() {
    return {
        {.name = u"sp_xschb"_s,
         .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm"), text("wldwbh"),
                     text("wldwmc"), text("dz"), text("yb"), text("dh"), text("cz"), text("shouji"),
                     {.name = u"zk"_s, .type = ColumnType::Float}, text("lxr_bh"), text("lxr_xm"), text("lxr_bm"),
                     text("lxr_lxdh"), text("lxr_shouji"), text("zrbh"), text("zrxm"), text("kfybh"), text("kfyxm"),
                     text("gdybh"), text("gdyxm"), text("ywybh"), text("ywyxm"), text("bmbh"), text("bmmc"),
                     {.name = u"hsl"_s, .type = ColumnType::Float}, text("jzfs"), text("bbmc"), date("fkqx"),
                     text("ckbh"), text("ckmc"), text("wldwdh"), text("bz"), num("ze"), text("zffs"), text("zhmc"),
                     num("cxyje"), text("cwdh"), num("yje"), flag("sfcw"), text("czybh"), text("czyxm"), flag("sfsh"),
                     text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"),
                     date("zfrq"), flag("sfone"), flag("sftwo")},
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_xschjlb"_s,
         .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                     text("spflbh"), text("spflmc"), num("sl"), num("dj"), {.name = u"zk"_s, .type = ColumnType::Float},
                     num("je"), text("bz"), text("yddh"), bigint("ydid"), num("thsl"), num("hhsl"),
                     {.name = u"cbj"_s, .type = ColumnType::Float}},
         .indexes = {{u"djbh"_s}, {u"spbh"_s}, {u"ydid"_s}}},
    };
}

}  // namespace ld::database
