#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// One header table of a one-warehouse stock document: the warehouse, an
// optional trading partner with its contact, tax rate, settlement method,
// currency and the total. No discount, no salespersons and no money
// section. `own` are the kind's own columns, kept beside the warehouse.
Table stockDocumentHeader(const QString& name, const std::vector<Column>& own, const std::vector<QStringList>& indexes) {
    std::vector<Column> columns{id(),         text("djbh"),     date("kdrq"),   date("czrq"),  text("jbrbh"),
                                text("jbrxm"),  text("wldwbh"),   text("wldwmc"), text("dz"),    text("yb"),
                                text("dh"),     text("cz"),       text("shouji"), text("lxr_bh"), text("lxr_xm"),
                                text("lxr_bm"), text("lxr_lxdh"), text("lxr_shouji"),
                                {.name = u"hsl"_s, .type = ColumnType::Float},
                                text("jzfs"),   text("bbmc"),     text("ckbh"),   text("ckmc")};
    columns.insert(columns.end(), own.begin(), own.end());
    for (Column c : {text("bz"), num("ze"), text("czybh"), text("czyxm"), flag("sfsh"), text("shrbh"), text("shrxm"),
                     date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"), date("zfrq")})
        columns.push_back(std::move(c));
    std::vector<QStringList> all{{u"kdrq"_s}};
    all.insert(all.end(), indexes.begin(), indexes.end());
    return {.name = name, .columns = std::move(columns), .uniqueKeys = {{u"djbh"_s}}, .indexes = std::move(all)};
}

Table stockDocumentLines(const QString& name) {
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                        text("spflbh"), text("spflmc"), num("sl"), num("dj"), num("je"), text("bz")},
            .indexes = {{u"djbh"_s}, {u"spbh"_s}}};
}

namespace {

// Other stock-in and stock-out add their category (`rklb` or `cklb`) and the
// partner's own document number.
Table otherStockHeader(const QString& name, const char* category) {
    return stockDocumentHeader(name, {text(category), text("wldwdh")}, {{QString::fromLatin1(category)}});
}

}  // namespace

// Other stock-in ("KR") and other stock-out ("KC"): goods moved in or out of
// one warehouse for reasons outside purchasing and sales.
std::vector<Table> otherStockTables() {
    return {otherStockHeader(u"sp_sprkb"_s, "rklb"), stockDocumentLines(u"sp_sprkjlb"_s),
            otherStockHeader(u"sp_spckb"_s, "cklb"), stockDocumentLines(u"sp_spckjlb"_s)};
}

}  // namespace ld::database
