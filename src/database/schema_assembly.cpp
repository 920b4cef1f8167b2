#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// One line table of an assembly: the consumed goods (`sp_zzycxjlb`, out of
// the header's `ckbh`) and the produced goods (`sp_zzycxjl02b`, into its
// `rkckbh`) have the same columns.
Table assemblyLines(const QString& name) {
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                        text("spflbh"), text("spflmc"), num("sl"), num("dj"), num("je"), text("bz")},
            .indexes = {{u"djbh"_s}, {u"spbh"_s}}};
}

}  // namespace

// Goods structures (bills of materials) and the assembly and disassembly
// document ("KX"), whose two line tables move stock out of one warehouse and
// into another, which may be the same.
std::vector<Table> assemblyTables() {
    return {
        // A structure's code is unique by its index, so two PCs typing the
        // same code cannot both save it.
        {.name = u"sp_spgzb"_s,
         .columns = {id(), text("gzbh"), text("spbh"), text("spdwmc"), num("sl"), text("bz"), text("cj_rbh"),
                     text("cj_rxm"), date("cj_rq"), text("xg_rbh"), text("xg_rxm"), date("xg_rq")},
         .uniqueKeys = {{u"gzbh"_s}},
         .indexes = {{u"spbh"_s}}},
        {.name = u"sp_spgzjlb"_s,
         .columns = {id(), text("gzbh"), text("spbh"), text("spdwmc"), num("sl"), text("bz")},
         .indexes = {{u"gzbh"_s}}},
        {.name = u"sp_zzycxb"_s,
         .columns = {id(),          text("djbh"),  date("kdrq"),   date("czrq"),   text("jbrbh"), text("jbrxm"),
                     text("czybh"), text("czyxm"), flag("sfsh"),   text("shrbh"),  text("shrxm"), date("shrq"),
                     flag("sfzf"),  text("zfrbh"), text("zfrxm"),  date("zfrq"),   text("bz"),    text("ckbh"),
                     text("ckmc"),  text("rkckbh"), text("rkckmc")},
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}}},
        assemblyLines(u"sp_zzycxjlb"_s),
        assemblyLines(u"sp_zzycxjl02b"_s),
    };
}

}  // namespace ld::database
