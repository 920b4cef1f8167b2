#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// Executed quantities and the finished flags are read by the pickers as
// "sl - executed" and "sfone = 'N'", so they can never be NULL.
Column executed(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Float, .notNull = true, .defaultValue = u"0"_s};
}
Column finished(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Text, .notNull = true, .defaultValue = u"'N'"_s};
}

std::vector<Column> partnerBlock() {
    return {text("wldwbh"), text("wldwmc"), text("dz"), text("yb"), text("dh"), text("cz"), text("shouji"),
            {.name = u"zk"_s, .type = ColumnType::Float}, text("lxr_bh"), text("lxr_xm"), text("lxr_bm"),
            text("lxr_lxdh"), text("lxr_shouji"), {.name = u"hsl"_s, .type = ColumnType::Float}, text("jzfs"),
            text("bbmc")};
}

std::vector<Column> stamps() {
    return {text("czybh"), text("czyxm"), flag("sfsh"), text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"),
            text("zfrbh"), text("zfrxm"), date("zfrq"), finished("sfone"), finished("sftwo")};
}

std::vector<Column> goodsLine() {
    return {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
            text("spflbh"), text("spflmc"), num("sl"), num("dj"), {.name = u"zk"_s, .type = ColumnType::Float},
            num("je"), text("bz")};
}

template <class... More>
std::vector<Column> join(std::vector<Column> a, const More&... more) {
    (a.insert(a.end(), more.begin(), more.end()), ...);
    return a;
}

}  // namespace

// Purchase requisitions and purchase orders: no warehouse and no stock. An
// order line drawn from a requisition line names it by `yddh`/`ydid`; the
// order routines keep the requisition line's `ddsl`, the receipt routines
// the order line's `jhsl`.
std::vector<Table> purchaseOrderTables() {
    return {
        {.name = u"sp_cgsqb"_s,
         .columns = join(std::vector<Column>{id(), text("djbh"), date("kdrq"), date("jhdhrq"), date("czrq"),
                                             text("jbrbh"), text("jbrxm"), text("bmbh"), text("bmmc")},
                         partnerBlock(), std::vector<Column>{num("ze"), text("bz")}, stamps()),
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_cgsqjlb"_s,
         .columns = join(goodsLine(), std::vector<Column>{executed("ddsl")}),
         .indexes = {{u"djbh"_s}, {u"spbh"_s}}},
        {.name = u"sp_cgddb"_s,
         .columns = join(std::vector<Column>{id(), text("djbh"), date("kdrq"), date("jhdhrq"), date("fkqx"),
                                             date("czrq"), text("jbrbh"), text("jbrxm")},
                         partnerBlock(),
                         std::vector<Column>{num("ze"), text("bz"), num("sxdj"), text("zffs"), text("zhmc"),
                                             num("cxyje"), text("cwdh"),
                                             auditedMoneyDocumentFlag(u"sp_fkdb"_s), num("cwyje")},
                         stamps()),
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_cgddjlb"_s,
         .columns = join(goodsLine(), std::vector<Column>{text("yddh"), bigint("ydid"), executed("jhsl")}),
         .indexes = {{u"djbh"_s}, {u"spbh"_s}, {u"ydid"_s}}},
    };
}

// The offsets of advances against open documents: one row per settled
// document of one advance payment (fkd) or advance receipt (skd).
std::vector<Table> advanceOffsetTables() {
    std::vector<Table> out;
    for (const char* side : {"fkd", "skd"}) {
        out.push_back({.name = u"sp_"_s + QString::fromLatin1(side) + u"jl02b"_s,
                       .columns = {id(), text("djbh"), text("dh"), date("rq"), num("ze"), num("yje"), num("wje"),
                                   num("bckje"), num("hsje"), text("bz")},
                       .indexes = {{u"djbh"_s}, {u"dh"_s}}});
    }
    return out;
}

}  // namespace ld::database
