#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// A one-column dictionary keyed by its name.
Table nameDictionary(const QString& table, const char* field) {
    return {.name = table, .columns = {id(), text(field), text("bz")}, .uniqueKeys = {{QString::fromLatin1(field)}}};
}

// A tree dictionary: codes of four characters per level under the root "0000".
Table treeDictionary(const QString& table, const char* code, const char* name) {
    return {.name = table,
            .columns = {id(), text(code), text(name), text("bz")},
            .uniqueKeys = {{QString::fromLatin1(code)}}};
}

// A nullable number: "no value" differs from 0 for a partner's discount and tax rate.
Column optionalNumber(const char* name) { return {.name = QString::fromLatin1(name), .type = ColumnType::Float}; }

}  // namespace

// Tables of the master data: staff, departments, warehouses, dictionaries,
// currencies and trading partners. Regions, industries, partner categories
// and partner sources are tree dictionaries of their own (sp_dqb, sp_hyb,
// sp_wldwflb, sp_wldwlyb); a partner row keeps the code and name of each.
std::vector<Table> masterdataTables() {
    return {
        {.name = u"sp_ryb"_s,
         // rybm is the department's name as shown, bmbh its tree code.
         .columns = {id(), text("rybh"), text("ryxm"), text("bmbh"), text("rybm"), text("ryzw"), text("xb"),
                     text("dh"), text("shouji"), text("dz"), flag("ryty"), text("bz")},
         .uniqueKeys = {{u"rybh"_s}}},
        treeDictionary(u"sp_bmb"_s, "bmbh", "bmmc"),
        {.name = u"sp_wldwb"_s,
         .columns = {id(),           text("wldwbh"),   text("wldwmc"),   text("dz"),         text("yb"),
                     text("shouji"), text("dh"),       text("cz"),       optionalNumber("zk"), optionalNumber("hsl"),
                     text("jzfs"),   text("bbmc"),     text("zrbh"),     text("zrxm"),       text("kfybh"),
                     text("kfyxm"),  text("gdybh"),    text("gdyxm"),    text("ywybh"),      text("ywyxm"),
                     text("bmbh"),   text("bmmc"),     text("dqbh"),     text("dqmc"),       text("hybh"),
                     text("hymc"),   text("wldwflbh"), text("wldwflmc"), text("wldwlybh"),   text("wldwlymc"),
                     text("lxr"),    text("khyh"),     text("yhzh"),     text("sh"),         text("bz"),
                     flag("ty"),
                     // 'N' = the customer's documents print without prices.
                     {.name = u"dr"_s, .type = ColumnType::Text, .defaultValue = u"'Y'"_s}},
         .uniqueKeys = {{u"wldwbh"_s}}},
        {.name = u"sp_wldw_lxrb"_s,
         .columns = {id(), text("wldwbh"), text("xm"), text("bm"), text("lxdh"), text("shouji"), text("bz")},
         .indexes = {{u"wldwbh"_s}}},
        {.name = u"sp_ckb"_s,
         .columns = {id(), text("ckbh"), text("ckmc"), flag("sfpd"), text("bz")},
         .uniqueKeys = {{u"ckbh"_s}, {u"ckmc"_s}}},
        treeDictionary(u"sp_flb"_s, "flbh", "flmc"),
        nameDictionary(u"sp_dwb"_s, "dwmc"),
        nameDictionary(u"sp_jzfsb"_s, "jzfs"),
        nameDictionary(u"sp_zffsb"_s, "zffs"),
        nameDictionary(u"sp_zhxxb"_s, "zhmc"),
        {.name = u"sp_bbyhlb"_s,
         .columns = {id(), text("bbmc"), {.name = u"hl"_s, .type = ColumnType::Float, .defaultValue = u"1"_s},
                     text("bz")},
         .uniqueKeys = {{u"bbmc"_s}}},
        nameDictionary(u"sp_rklbb"_s, "rklb"),
        nameDictionary(u"sp_cklbb"_s, "cklb"),
        treeDictionary(u"sp_dqb"_s, "dqbh", "dqmc"),
        treeDictionary(u"sp_hyb"_s, "hybh", "hymc"),
        treeDictionary(u"sp_wldwflb"_s, "flbh", "flmc"),
        treeDictionary(u"sp_wldwlyb"_s, "lybh", "lymc"),
    };
}

}  // namespace ld::database
