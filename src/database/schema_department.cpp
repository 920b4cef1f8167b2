#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// One header of the warehouse-only stock documents: the warehouse, the
// handler, the total, the stamps and flags, and the columns only some kinds
// keep (the department `bmbh`/`bmmc`, the adjustment reason `kctzyy`).
Table header(const QString& name, std::vector<Column> own) {
    Table t{.name = name,
            .columns = {id(),          text("djbh"),  date("kdrq"),  date("czrq"),  text("jbrbh"), text("jbrxm"),
                        text("ckbh"),  text("ckmc"),  text("czybh"), text("czyxm"), flag("sfsh"),  text("shrbh"),
                        text("shrxm"), date("shrq"),  flag("sfzf"),  text("zfrbh"), text("zfrxm"), date("zfrq"),
                        text("bz"),    num("ze")},
            .uniqueKeys = {{u"djbh"_s}},
            .indexes = {{u"kdrq"_s}}};
    for (Column& c : own) {
        t.indexes.push_back({c.name});
        t.columns.push_back(std::move(c));
    }
    return t;
}

Table lines(const QString& name) {
    return {.name = name,
            .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                        text("spflbh"), text("spflmc"), num("sl"), num("dj"), num("je"), text("bz")},
            .indexes = {{u"djbh"_s}, {u"spbh"_s}}};
}

}  // namespace

// Stock adjustment ("KM") with its reasons, requisition for use ("KL"), the
// department returns and material documents ("KT", "KS", "KY") and
// production in-stock ("KA"): goods moved in or out of one warehouse, for a
// department or with a reason. Reasons are unique by their index, so two PCs
// never add the same one.
std::vector<Table> departmentStockTables() {
    const auto department = [] { return std::vector<Column>{text("bmbh"), text("bmmc")}; };
    return {{.name = u"sp_kctzyyb"_s, .columns = {id(), text("kctzyy")}, .uniqueKeys = {{u"kctzyy"_s}}},
            header(u"sp_kctzb"_s, {text("kctzyy")}),
            lines(u"sp_kctzjlb"_s),
            header(u"sp_lydb"_s, department()),
            lines(u"sp_lydjlb"_s),
            header(u"sp_lyghdb"_s, department()),
            lines(u"sp_lyghdjlb"_s),
            header(u"sp_lldb"_s, department()),
            lines(u"sp_lldjlb"_s),
            header(u"sp_llghdb"_s, department()),
            lines(u"sp_llghdjlb"_s),
            header(u"sp_scrkb"_s, {}),
            lines(u"sp_scrkjlb"_s)};
}

}  // namespace ld::database
