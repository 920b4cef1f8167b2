#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Sales deliveries, returns and exchanges share one header and one line
// table; the prefix of djbh ("XC", "XT", "XH") tells them apart. The header
// carries the customer's four salespersons and department as they were when
// the document was saved. `cbj` of a line is the stock unit cost its audit
// took the goods out at; empty while the document is not audited. `cwdhsh`
// records, as for purchase receipts, that the audit wrote `cwdh` audited.
std::vector<Table> salesDeliveryTables() {
    return {
        {.name = u"sp_xschb"_s,
         .columns = {id(),
                     text("djbh"),
                     date("kdrq"),
                     date("czrq"),
                     text("jbrbh"),
                     text("jbrxm"),
                     text("wldwbh"),
                     text("wldwmc"),
                     text("dz"),
                     text("yb"),
                     text("dh"),
                     text("cz"),
                     text("shouji"),
                     {.name = u"zk"_s, .type = ColumnType::Float},
                     text("lxr_bh"),
                     text("lxr_xm"),
                     text("lxr_bm"),
                     text("lxr_lxdh"),
                     text("lxr_shouji"),
                     text("zrbh"),
                     text("zrxm"),
                     text("kfybh"),
                     text("kfyxm"),
                     text("gdybh"),
                     text("gdyxm"),
                     text("ywybh"),
                     text("ywyxm"),
                     text("bmbh"),
                     text("bmmc"),
                     {.name = u"hsl"_s, .type = ColumnType::Float},
                     text("jzfs"),
                     text("bbmc"),
                     date("fkqx"),
                     text("ckbh"),
                     text("ckmc"),
                     text("wldwdh"),
                     text("bz"),
                     num("ze"),
                     text("zffs"),
                     text("zhmc"),
                     num("cxyje"),
                     text("cwdh"),
                     auditedMoneyDocumentFlag(u"sp_skdb"_s),
                     num("yje"),
                     flag("sfcw"),
                     text("czybh"),
                     text("czyxm"),
                     flag("sfsh"),
                     text("shrbh"),
                     text("shrxm"),
                     date("shrq"),
                     flag("sfzf"),
                     text("zfrbh"),
                     text("zfrxm"),
                     date("zfrq"),
                     flag("sfone"),
                     flag("sftwo")},
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_xschjlb"_s,
         .columns = {id(),
                     text("djbh"),
                     text("spbh"),
                     text("spmc"),
                     text("spgg"),
                     text("sptxm"),
                     text("spdwmc"),
                     text("spflbh"),
                     text("spflmc"),
                     num("sl"),
                     num("dj"),
                     {.name = u"zk"_s, .type = ColumnType::Float},
                     num("je"),
                     text("bz"),
                     text("yddh"),
                     bigint("ydid"),
                     num("thsl"),
                     num("hhsl"),
                     {.name = u"cbj"_s, .type = ColumnType::Float}},
         .indexes = {{u"djbh"_s}, {u"spbh"_s}, {u"ydid"_s}}},
    };
}

namespace {

// The executed quantity of a source line and the finished flag of a source
// header are read as "sl - executed" and "sfone = 'N'" by the pickers, so
// they are never NULL.
Column drawn(const char* name) {
    return {.name = QString::fromLatin1(name), .type = ColumnType::Float, .notNull = true, .defaultValue = u"0"_s};
}
Column finishedFlag() {
    return {.name = u"sfone"_s, .type = ColumnType::Text, .notNull = true, .defaultValue = u"'N'"_s};
}

// The customer block both headers share: the customer, the contact, the four
// salespersons with the department, and the terms.
std::vector<Column> customerHeader(std::vector<Column> head, const std::vector<Column>& tail) {
    const std::vector<Column> customer{
        text("wldwbh"), text("wldwmc"), text("dz"),       text("yb"),         text("dh"),   text("cz"),
        text("shouji"), {.name = u"zk"_s, .type = ColumnType::Float},        text("lxr_bh"), text("lxr_xm"),
        text("lxr_bm"), text("lxr_lxdh"), text("lxr_shouji"), text("zrbh"),  text("zrxm"), text("kfybh"),
        text("kfyxm"),  text("gdybh"),  text("gdyxm"),    text("ywybh"),      text("ywyxm"), text("bmbh"),
        text("bmmc"),   {.name = u"hsl"_s, .type = ColumnType::Float},       text("jzfs"), text("bbmc"),
        text("bz"),     num("ze"),      text("czybh"),    text("czyxm"),      flag("sfsh"), text("shrbh"),
        text("shrxm"),  date("shrq"),   flag("sfzf"),     text("zfrbh"),      text("zfrxm"), date("zfrq"),
        finishedFlag()};
    head.insert(head.end(), customer.begin(), customer.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::vector<Column> orderedLine(const std::vector<Column>& tail) {
    std::vector<Column> out{id(),     text("djbh"), text("spbh"), text("spmc"),   text("spgg"),
                            text("sptxm"), text("spdwmc"), text("spflbh"), text("spflmc"), num("sl"),
                            num("dj"), {.name = u"zk"_s, .type = ColumnType::Float}, num("je"), text("bz")};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace

// Sales quotations and sales orders: no warehouse and no stock. An order
// line drawn from a quotation line names it by `yddh`/`ydid`; the order
// routines keep the quotation line's ordered quantity `ddsl`, the delivery
// routines the order line's delivered quantity `chsl`. An order keeps the
// deposit received so far in `cwyje`, and in `cwdhsh` whether its audit
// wrote the automatic receipt `cwdh` audited.
std::vector<Table> salesOrderTables() {
    return {
        {.name = u"sp_xsbjb"_s,
         .columns = customerHeader({id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm")}, {}),
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_xsbjjlb"_s, .columns = orderedLine({drawn("ddsl")}), .indexes = {{u"djbh"_s}, {u"spbh"_s}}},
        {.name = u"sp_xsddb"_s,
         .columns = customerHeader({id(), text("djbh"), date("kdrq"), date("czrq"), text("jbrbh"), text("jbrxm")},
                                   {date("fkqx"), num("sxdj"), text("zffs"), text("zhmc"), num("cxyje"),
                                    text("cwdh"), auditedMoneyDocumentFlag(u"sp_skdb"_s), num("cwyje"),
                                    text("wldwdh")}),
         .uniqueKeys = {{u"djbh"_s}},
         .indexes = {{u"kdrq"_s}, {u"wldwbh"_s}}},
        {.name = u"sp_xsddjlb"_s,
         .columns = orderedLine({text("yddh"), bigint("ydid"), drawn("chsl")}),
         .indexes = {{u"djbh"_s}, {u"spbh"_s}, {u"ydid"_s}}},
    };
}

}  // namespace ld::database
