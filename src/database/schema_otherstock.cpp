#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// One header table of the other stock-in or stock-out: the warehouse, the
// category (`rklb` or `cklb`), an optional trading partner with its contact
// and its own document number, tax rate, settlement method, currency and
// the total. No discount, no salespersons and no money section.
Table otherStockHeader(const QString& name, const char* category) {
    return {.name = name,
            .columns = {id(),         text("djbh"),       date("kdrq"),   date("czrq"),  text("jbrbh"),
                        text("jbrxm"),  text("wldwbh"),     text("wldwmc"), text("dz"),    text("yb"),
                        text("dh"),     text("cz"),         text("shouji"), text("lxr_bh"), text("lxr_xm"),
                        text("lxr_bm"), text("lxr_lxdh"),   text("lxr_shouji"),
                        {.name = u"hsl"_s, .type = ColumnType::Float},
                        text("jzfs"),   text("bbmc"),       text("ckbh"),   text("ckmc"),  text(category),
                        text("wldwdh"), text("bz"),         num("ze"),      text("czybh"), text("czyxm"),
                        flag("sfsh"),   text("shrbh"),      text("shrxm"),  date("shrq"),  flag("sfzf"),
                        text("zfrbh"),  text("zfrxm"),      date("zfrq")},
            .uniqueKeys = {{u"djbh"_s}},
            .indexes = {{u"kdrq"_s}, {QString::fromLatin1(category)}}};
}

Table otherStockLines(const QString& name) {
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                        text("spflbh"), text("spflmc"), num("sl"), num("dj"), num("je"), text("bz")},
            .indexes = {{u"djbh"_s}, {u"spbh"_s}}};
}

}  // namespace

// Other stock-in ("KR") and other stock-out ("KC"): goods moved in or out of
// one warehouse for reasons outside purchasing and sales.
std::vector<Table> otherStockTables() {
    return {otherStockHeader(u"sp_sprkb"_s, "rklb"), otherStockLines(u"sp_sprkjlb"_s),
            otherStockHeader(u"sp_spckb"_s, "cklb"), otherStockLines(u"sp_spckjlb"_s)};
}

}  // namespace ld::database
