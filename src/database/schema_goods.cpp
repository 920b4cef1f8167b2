#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// The goods master and its companion tables. Custom goods columns are real
// columns of sp_spb added at run time; their definitions live in sp_sp_columnb.
std::vector<Table> goodsTables() {
    std::vector<Column> pictures{text("spbh")};
    for (int i = 1; i <= 19; ++i) {
        pictures.push_back({.name = u"t%1"_s.arg(i, 2, 10, QLatin1Char('0')), .type = ColumnType::Blob});
    }
    for (int i = 1; i <= 19; ++i) {
        pictures.push_back({.name = u"wz%1"_s.arg(i, 2, 10, QLatin1Char('0')), .type = ColumnType::Text});
    }
    return {
        {.name = u"sp_spb"_s,
         .columns = {id(), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"), text("spflbh"),
                     text("spflmc"), num("spcbj"), num("spjj"), num("spbj"), num("spzdbj"), num("sppfj"), num("spsj"),
                     {.name = u"spkcxx"_s, .type = ColumnType::Float}, {.name = u"spkcsx"_s, .type = ColumnType::Float},
                     {.name = u"sphlkcl"_s, .type = ColumnType::Float}, text("mrgysbh"), text("mrgysmc"),
                     {.name = u"spzk"_s, .type = ColumnType::Float}, flag("spbdz"), flag("spty"), text("spms"),
                     text("spbz"), text("cj_rbh"), text("cj_rxm"), date("cj_rq"), text("xg_rbh"), text("xg_rxm"),
                     date("xg_rq")},
         .uniqueKeys = {{u"spbh"_s}},
         .indexes = {{u"spflbh"_s}, {u"sptxm"_s}, {u"spmc"_s}}},
        {.name = u"sp_sp_dwb"_s,
         .columns = {id(), text("spbh"), text("dwmc"), num("snone"), num("sntwo")},
         .indexes = {{u"spbh"_s, u"dwmc"_s}}},
        {.name = u"sp_sp_txmb"_s, .columns = {id(), text("spbh"), text("sptxm")}, .indexes = {{u"sptxm"_s}, {u"spbh"_s}}},
        {.name = u"sp_sp_khb"_s,
         .columns = {id(), text("spbh"), text("khbh"), num("spdj"), text("jydw"), text("khlh"), text("bz")},
         .indexes = {{u"spbh"_s}, {u"khbh"_s}}},
        {.name = u"sp_sp_gysb"_s,
         .columns = {id(), text("spbh"), text("gysbh"), num("spdj"), text("jydw"), text("gyslh"), text("bz")},
         .indexes = {{u"spbh"_s}, {u"gysbh"_s}}},
        {.name = u"sp_sp_gqtb"_s, .columns = pictures, .uniqueKeys = {{u"spbh"_s}}},
        // px may stay empty: such a definition sorts before every numbered one.
        {.name = u"sp_sp_columnb"_s,
         .columns = {id(), text("zdbh"), text("zdmc"), {.name = u"px"_s, .type = ColumnType::Integer}, text("nx"),
                     text("zdnx"), integer("zdcd"), integer("xskd"), text("mrz"), flag("bxwcyz"), flag("bt"),
                     flag("zdjzbxs"), text("cyz")},
         .uniqueKeys = {{u"zdbh"_s}}},
    };
}

// Stock per warehouse and goods, the stock ledger and the cost-method kinds.
// Only the database's stock routines write the first two.
std::vector<Table> stockTables() {
    return {
        {.name = u"sp_spkcb"_s,
         .columns = {id(), text("ckbh"), text("spbh"), num("kcsl"), num("kcdj"), num("qcsl"), num("qcdj"), num("rksl"),
                     num("cksl")},
         .uniqueKeys = {{u"ckbh"_s, u"spbh"_s}},
         .indexes = {{u"spbh"_s}}},
        {.name = u"sp_spkclslsb"_s,
         .columns = {id(), date("czrq"), text("ckbh"), text("ckmc"), text("djlx"), text("djbh"), date("kdrq"), text("cz"),
                     text("spbh"), num("ykcsl"), num("rksl"), num("cksl"), num("hkcsl"), num("ykcdj"), num("hkcdj")},
         .indexes = {{u"czrq"_s}, {u"djbh"_s}, {u"spbh"_s}}},
        // What each audit did, line by line, so that un-audit and void take
        // back exactly that even when units, costs or sources changed since.
        {.name = u"sp_kcczjlb"_s,
         .columns = {id(), text("djlx"), text("djbh"), text("ckbh"), text("spbh"), num("sl"), num("dj"), num("ykcdj"),
                     num("hkcdj"), text("lybm"), text("lylm"), bigint("lyid"), num("lysl")},
         .indexes = {{u"djlx"_s, u"djbh"_s}}},
        {.name = u"sp_spcbjsfsb"_s,
         .columns = {id(), text("lx"), text("djh"), text("djmc"), flag("bs"), integer("px")},
         .uniqueKeys = {{u"lx"_s, u"djh"_s}}},
    };
}

// Purchase receipts, returns and exchanges share one header and one line
// table; the prefix of djbh ("CJ", "CT", "CH") tells them apart. `cwdhsh` is
// 'Y' while the automatic money document `cwdh` stands as the header's audit
// wrote it, audited: un-audit and void then remove it and take back its amount.
std::vector<Table> purchaseReceiptTables() {
    return {
        {.name = u"sp_cgjhb"_s,
         .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm"), text("wldwbh"),
                     text("wldwmc"), text("dz"), text("yb"), text("dh"), text("cz"), text("shouji"),
                     {.name = u"zk"_s, .type = ColumnType::Float}, text("lxr_bh"), text("lxr_xm"), text("lxr_bm"),
                     text("lxr_lxdh"), text("lxr_shouji"), num("hsl"), text("jzfs"), text("bbmc"), date("fkqx"),
                     text("ckbh"), text("ckmc"), text("wldwdh"), text("bz"), num("ze"), text("zffs"), text("zhmc"),
                     num("cxyje"), text("cwdh"), auditedMoneyDocumentFlag(u"sp_fkdb"_s), num("yje"), flag("sfcw"), text("czybh"), text("czyxm"),
                     flag("sfsh"), text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"), text("zfrbh"), text("zfrxm"),
                     date("zfrq"), flag("sfone"), flag("sftwo")},
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_cgjhjlb"_s,
         .columns = {id(), text("djbh"), text("spbh"), text("spmc"), text("spgg"), text("sptxm"), text("spdwmc"),
                     text("spflbh"), text("spflmc"), num("sl"), num("dj"), {.name = u"zk"_s, .type = ColumnType::Float},
                     num("je"), text("bz"), text("yddh"), bigint("ydid"), num("thsl"), num("hhsl")},
         .indexes = {{u"djbh"_s}, {u"spbh"_s}, {u"ydid"_s}}},
    };
}

// Money documents: payments to suppliers and receipts from customers, each a
// header and one write-off line per settled document.
std::vector<Table> moneyTables() {
    std::vector<Table> out;
    for (const char* side : {"fkd", "skd"}) {
        const QString s = QString::fromLatin1(side);
        out.push_back({.name = u"sp_"_s + s + u"b"_s,
                       .columns = {id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm"),
                                   text("ysdh"), text("wldwbh"), text("wldwmc"), text("dz"), text("yb"), text("shouji"),
                                   text("dh"), text("cz"), {.name = u"zk"_s, .type = ColumnType::Float}, text("lxr_bh"),
                                   text("lxr_xm"), text("lxr_bm"), text("lxr_lxdh"), text("lxr_shouji"), text("czybh"),
                                   text("czyxm"), flag("sfsh"), text("shrbh"), text("shrxm"), date("shrq"), flag("sfzf"),
                                   text("zfrbh"), text("zfrxm"), date("zfrq"), text("zffs"), text("zhmc"), text("bbmc"),
                                   text("lx"), num("ze"), text("dddh"), text("djlx"), text("yddh"), text("bz"),
                                   num("ycje"), flag("sfone"), text("ckrbh"), text("ckrxm"), date("ckrq")},
                       .uniqueKeys = {{u"djbh"_s}},
                       .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}});
        out.push_back({.name = u"sp_"_s + s + u"jlb"_s,
                       .columns = {id(), text("djbh"), text("dh"), date("rq"), num("ze"), num("yje"), num("wje"),
                                   num("bckje"), num("hsje"), text("bz")},
                       .indexes = {{u"djbh"_s}, {u"dh"_s}}});
    }
    return out;
}

}  // namespace ld::database
