#include "stock/department_kinds.h"

#include "family/documentkind.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

using family::ColumnFormat;
using family::FormColumn;

// The facts in which the kinds differ; everything else is shared.
struct Facts {
    const char* code;             // "lld"
    const char* noun;             // "领料单"
    const char* documentNoun;     // "领料单"
    const char* prefix;           // "KS"
    const char* dateLabel;        // "领料日期"
    const char* warehouseLabel;   // "出库仓库"
    const char* department;       // "领料部门"; empty: the kind has no department
    const char* rights;           // "06a1f1"
    const char* priceSource;      // "6"
    int sign;                     // +1 stock rises on audit, -1 it falls
    const char* movesWord;        // "减少" (audit), or "调整" for signed lines
    const char* backWord;         // "增加" (un-audit and void)
    bool reason;                  // the adjustment reason `kctzyy` on the header
    int costPlace;                // the kind's place in the stock cost calculation; 0: not offered
    const char* browseNoun = "";  // "生产入库": 上一笔/下一笔's noun when not the document noun
};

constexpr Facts kFacts[] = {
    {"kctz", "库存调整", "库存调整单", "KM", "调整日期", "调整仓库", "", "06a9f1", "6", 1, "调整", "调整",
     true, 11},
    {"lyd", "领用单", "领用单", "KL", "领用日期", "出库仓库", "领用部门", "06a4f1", "6", -1, "减少", "增加",
     false, 0},
    {"lyghd", "领用归还单", "领用归还单", "KT", "归还日期", "入库仓库", "归还部门", "06a5f1", "2", 1, "增加",
     "减少", false, 8},
    {"lld", "领料单", "领料单", "KS", "领料日期", "出库仓库", "领料部门", "06a1f1", "6", -1, "减少", "增加",
     false, 0},
    {"llghd", "领料归还单", "领料归还单", "KY", "归还日期", "入库仓库", "归还部门", "06a2f1", "2", 1, "增加",
     "减少", false, 9},
    {"scrk", "生产入库", "生产入库单", "KA", "入库日期", "入库仓库", "", "06a3f1", "2", 1, "增加", "减少",
     false, 3, "生产入库"},
};

QString question(const char* head, const char* word, const char* tail) {
    return QString::fromUtf8(head) + u"过后,商品的库存数量将会相应的"_s + QString::fromUtf8(word) +
           QString::fromUtf8(tail);
}

family::DocumentKind describe(const Facts& f) {
    const QString code = QString::fromLatin1(f.code);
    const QString noun = QString::fromUtf8(f.noun);
    QStringList header{u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckbh"_s, u"ckmc"_s, u"bz"_s};
    if (*f.department) header << u"bmbh"_s << u"bmmc"_s;
    std::optional<family::HeaderCategory> reason;
    if (f.reason) {
        header << u"kctzyy"_s;
        reason = family::HeaderCategory{.column = u"kctzyy"_s, .table = u"sp_kctzyyb"_s, .label = u"库存调整原因"_s};
    }
    const QString list = u"sp_"_s + code + u"gl"_s;
    return {
        .identity = {.code = code,
                     .noun = noun,
                     .documentNoun = QString::fromUtf8(f.documentNoun),
                     .prefix = QString::fromLatin1(f.prefix),
                     .sequenceName = noun},
        .tables = {.headerTable = u"sp_"_s + code + u"b"_s,
                   .lineTable = u"sp_"_s + code + u"jlb"_s,
                   .headerColumns = header,
                   .lineColumns = family::stockLineColumns()},
        .header = {.hasWarehouse = true, .hasPartner = false, .category = reason, .listsIgnoreCase = true},
        .stock = {.hasProcedures = true, .stockSign = f.sign, .costCalculation = {.place = f.costPlace}},
        .questions = {.confirmAudit = question("审核", f.movesWord, ",单据将不能修改与删除,真的要审核吗?"),
                      .confirmUnaudit = question("反审", f.backWord, ",单据将可以修改与删除,真的要反审吗?"),
                      .confirmVoid = question("作废", f.backWord, ",单据将不能反审与删除,真的要作废吗?"),
                      .negativeAmountAtSave = {},
                      .negativeAmountAtAudit = {},
                      .signedLines = f.reason,
                      .nonNegativeLines = !f.reason},
        .finance = {.hasMoney = false},
        .list = {.listForm = list + u"_frm"_s,
                 .listCaption = noun + u"管理"_s,
                 .action = u"kcgl_"_s + code + u"gl"_s,
                 .settingsPrefix = code + u"gl_"_s,
                 .rightsStem = QString::fromLatin1(f.rights),
                 .helpChapter = u"库存管理\\"_s + noun + u"\\"_s},
        .forms =
            {
                .entryForm = list + u"add_frm"_s,
                .settingsForm = list + u"sz_frm"_s,
                .findForm = list + u"find_frm"_s,
                .dateLabel = QString::fromUtf8(f.dateLabel),
                .warehouseLabel = QString::fromUtf8(f.warehouseLabel),
                .departmentItem = *f.department ? u"bmmc"_s : QString(),
                .departmentLabel = QString::fromUtf8(f.department),
                .partnerRole = {},
                .partnerNumberBox = {},
                .defaultPriceSource = QString::fromLatin1(f.priceSource),
                .unknownPriceSource = u"7"_s,
                .browseNoun = QString::fromUtf8(f.browseNoun),
                // The adjustment reason wider than a header category's column.
                .ownHeaderColumns = f.reason ? std::vector<FormColumn>{{u"kctzyy"_s, u"库存调整原因"_s, 100}}
                                             : std::vector<FormColumn>{},
                .lineColumns = family::stockListLineColumns(),
                .entryColumns = family::stockEntryLineColumns(),
            },
    };
}

const family::DocumentKind& kindAt(int i) {
    static const std::vector<family::DocumentKind> kinds = [] {
        std::vector<family::DocumentKind> out;
        for (const Facts& f : kFacts) out.push_back(describe(f));
        return out;
    }();
    return kinds[i];
}

}  // namespace

const family::DocumentKind& stockAdjustmentKind() { return kindAt(0); }
const family::DocumentKind& requisitionForUseKind() { return kindAt(1); }
const family::DocumentKind& useReturnKind() { return kindAt(2); }
const family::DocumentKind& materialRequisitionKind() { return kindAt(3); }
const family::DocumentKind& materialReturnKind() { return kindAt(4); }
const family::DocumentKind& productionInKind() { return kindAt(5); }

std::vector<const family::DocumentKind*> departmentStockKinds() {
    std::vector<const family::DocumentKind*> out;
    for (int i = 0; i < int(std::size(kFacts)); ++i) out.push_back(&kindAt(i));
    return out;
}

}  // namespace ld::stock
