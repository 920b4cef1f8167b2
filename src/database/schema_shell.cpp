#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Tables of the application shell: operators, roles, companies, number
// sequences, report templates, grid layouts, the operation log, settings and
// the read-only seed tables.
std::vector<Table> shellTables() {
    return {
        // The version row: application, its version, and the schema version
        // the account set is at.
        {.name = u"sp_xtbb"_s, .columns = {id(), text("xtbs"), text("bbh"), integer("jgbb")}},
        {.name = u"sp_czyb"_s,
         // mm holds a salted PBKDF2 hash; czyqx the operator's rights string.
         .columns = {id(), text("czybh"), text("czyxm"), text("mm"), text("czyqx"), text("jsbh"), flag("sfty"),
                     text("bz")},
         .uniqueKeys = {{u"czybh"_s}}},
        {.name = u"sp_jsqxb"_s,
         .columns = {id(), text("jsbh"), text("jsmc"), text("jsqx"), text("bz")},
         .uniqueKeys = {{u"jsbh"_s}}},
        {.name = u"sp_gsxxb"_s,
         .columns = {id(), text("gsbh"), text("gsmc"), text("gsdz"), text("lxdh"), text("gscz"), text("yzbm"),
                     text("dzyj"), text("bz")},
         .uniqueKeys = {{u"gsbh"_s}}},
        {.name = u"sp_lsh"_s,
         .columns = {id(), text("dh"), integer("lsh"), text("mc"), text("zhdh")},
         .uniqueKeys = {{u"dh"_s}}},
        {.name = u"sp_reportb"_s,
         .columns = {id(), text("bbbh"), text("bbmc"), text("zdybb"), text("mrbb"), text("cj_rbh"), text("cj_rxm"),
                     date("cj_rq")},
         .uniqueKeys = {{u"bbbh"_s}}},
        {.name = u"sp_jmwgxslb"_s,
         .columns = {id(), text("jmbh"), text("jmmc"), text("nr")},
         .uniqueKeys = {{u"jmbh"_s}}},
        {.name = u"sp_czrzb"_s,
         .columns = {id(), text("czybh"), text("czyxm"), text("nr"), text("jsjmc"), text("ipdz"), stamp("czsj")},
         .indexes = {{u"czsj"_s}}},
        {.name = u"sp_szb"_s,
         .columns = {id(), text("gjz"), text("mc"), integer("sz")},
         .uniqueKeys = {{u"gjz"_s}}},
        {.name = u"sp_kdszb"_s,
         .columns = {id(), text("gjz"), text("mc"), text("bt"), text("sz"), text("cs")},
         .uniqueKeys = {{u"gjz"_s}}},
        {.name = u"sp_xtqxb"_s,
         .columns = {id(), text("qxbh"), text("sjbh"), text("qxmc"), integer("px")},
         .uniqueKeys = {{u"qxbh"_s}}},
        {.name = u"sp_sjqkb"_s, .columns = {id(), text("xmmc"), text("bm"), text("dh"), integer("px")}},
    };
}

}  // namespace ld::database
