#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// The stocktake ("KF"): one warehouse counted whole or one goods category of
// it. Each line keeps the book stock when it was loaded (`kcsl`), the counted
// quantity (`pdsl`) and their difference (`sysl`), each valued at the line's
// price, beside the stock row's opening, received and issued figures and its
// unit cost. The lines have no `sl` and no `je`: the audit moves stock by `sysl`.
std::vector<Table> stocktakeTables() {
    Table header{.name = u"sp_sppdb"_s,
                 .columns = {id(),          text("djbh"),   date("kdrq"),   date("czrq"),  text("jbrbh"),
                             text("jbrxm"), text("czybh"),  text("czyxm"),  text("shrbh"), text("shrxm"),
                             flag("sfsh"),  date("shrq"),   text("zfrbh"),  text("zfrxm"), flag("sfzf"),
                             date("zfrq"),  text("bz"),     num("ze"),      text("ckbh"),  text("ckmc"),
                             text("spflbh"), text("spflmc")},
                 .uniqueKeys = {{u"djbh"_s}},
                 .indexes = {{u"kdrq"_s}, {u"ckbh"_s}}};
    Table lines{.name = u"sp_sppdjlb"_s,
                .columns = {id(),          text("djbh"),   text("spbh"),  text("spmc"),  text("spgg"),
                            text("sptxm"), text("spdwmc"), text("spflbh"), text("spflmc"), num("kcsl"),
                            num("pdsl"),   num("sysl"),    num("dj"),     num("kcje"),   num("pdje"),
                            num("syje"),   num("qcsl"),    num("qcdj"),   num("qcje"),   num("rksl"),
                            num("rkje"),   num("cksl"),    num("ckje"),   num("kcdj"),   text("bz")},
                .indexes = {{u"djbh"_s}, {u"spbh"_s}}};
    return {header, lines};
}

}  // namespace ld::database
