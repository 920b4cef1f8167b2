// The catalogue of kinds as a program without forms sees it: every kind
// registered at start-up, and what the database side derives from the
// descriptors (the prefixes each money side settles and negates, the
// data-clearing items, the rights tree, each kind's tables) equal to the
// facts the money, clearing and rights tests rely on.
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#include "database/document_tables.h"
#include "database/money_routines.h"
#include "database/seed_data.h"
#include "family/catalogue.h"
#include "money/money_kind.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_kind.h"
#include "sales/return_kind.h"
#include "shell/menu_table.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentKind;

namespace {

struct KnownKind {
    const char* prefix;
    const char* caption;
};

// Every kind in the order of the menus and the data-clearing items.
const KnownKind kKnown[] = {
    {"CS", "采购申请"},   {"CD", "采购订单"},   {"CJ", "采购进货"},     {"CT", "采购退货"},   {"CH", "采购换货"},
    {"XB", "销售报价"},   {"XD", "销售订单"},   {"XC", "销售出货"},     {"XT", "销售退货"},   {"XH", "销售换货"},
    {"KR", "其它入库"},   {"KC", "其它出库"},   {"KB", "商品调拨"},     {"KF", "商品盘点"},   {"KM", "库存调整"},
    {"KL", "领用单"},     {"KT", "领用归还单"}, {"KS", "领料单"},       {"KY", "领料归还单"}, {"KX", "组装与拆卸"},
    {"KA", "生产入库"},   {"KJ", "借入单"},     {"KK", "借入归还单"},   {"KD", "借出单"},     {"KE", "借出归还单"},
    {"KZ", "赠送单"},     {"KH", "获赠单"},     {"KW", "外发加工入库"}, {"KQ", "外发加工出库"}, {"YF", "付款单"},
    {"YS", "收款单"},
};

QString text(const char* s) { return QString::fromUtf8(s); }

TEST(Catalogue, APlainRunSeesEveryKindInMenuOrder) {
    QStringList prefixes, captions, wanted, wantedCaptions;
    for (const DocumentKind* k : ld::family::registeredDocumentKinds()) {
        prefixes << k->identity.prefix;
        captions << k->identity.noun;
    }
    for (const KnownKind& k : kKnown) {
        wanted << text(k.prefix);
        wantedCaptions << text(k.caption);
    }
    EXPECT_EQ(prefixes, wanted);
    EXPECT_EQ(captions, wantedCaptions);
    // The descriptors are the areas' own, not copies.
    const auto kinds = ld::family::registeredDocumentKinds();
    ASSERT_EQ(kinds.size(), std::size(kKnown));
    EXPECT_EQ(kinds[2], &ld::purchase::purchaseReceiptKind());
    EXPECT_EQ(kinds[29], &ld::money::paymentKind().document);
}

struct SideCase {
    const char* name;
    const ld::database::MoneySide& (*side)();
    QStringList settled;
    QStringList negated;
};

class SidePrefixes : public ::testing::TestWithParam<SideCase> {};

// The orders' deposits are booked on the order, so no side settles an order;
// a purchase exchange pays money back as a return does, a sales exchange is
// paid for as a delivery is.
TEST_P(SidePrefixes, FollowFromTheKindsMoneyDocuments) {
    const SideCase& c = GetParam();
    EXPECT_EQ(c.side().settledPrefixes(), c.settled);
    EXPECT_EQ(c.side().negatedPrefixes(), c.negated);
    for (const KnownKind& k : kKnown) {
        const QString number = text(k.prefix) + u"2401010001"_s;
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(ld::database::isSettledNumber(c.side(), number), c.settled.contains(text(k.prefix)));
        EXPECT_EQ(ld::database::isNegatedNumber(c.side(), number.toLower()), c.negated.contains(text(k.prefix)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SidePrefixes,
    ::testing::Values(SideCase{"payments", &ld::database::paymentSide, {u"CJ"_s, u"CT"_s, u"CH"_s}, {u"CT"_s, u"CH"_s}},
                      SideCase{"receipts", &ld::database::receiptSide, {u"XC"_s, u"XT"_s, u"XH"_s}, {u"XT"_s}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Catalogue, ClearingItemsAreOnePerKindThenTheSettings) {
    QStringList items, wanted;
    for (const ld::database::ClearingItem& i : ld::database::clearingItems())
        items << text(i.caption) + u"|"_s + text(i.tables) + u"|"_s + text(i.prefix);
    for (const KnownKind& k : kKnown) wanted << text(k.caption) + u"||"_s + text(k.prefix);
    wanted << u"恢复初始设置|sp_szb,sp_kdszb|"_s;
    EXPECT_EQ(items, wanted);
}

// The golden rights tree, one "code|parent|caption" a node in tree order.
QStringList goldenRightsTree() {
    QFile golden(QStringLiteral(LEDGERDESK_RIGHTS_TREE));
    if (!golden.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList rows;
    for (const QString& row : QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (!row.startsWith(u'#')) rows << row;
    return rows;
}

// The rights tree with every kind's list node and buttons in its place is
// the golden tree node for node; without a kind's list rights its nodes are
// left out and nothing else moves.
TEST(Catalogue, TheRightsTreeIsTheGoldenOne) {
    const QStringList wanted = goldenRightsTree();
    ASSERT_GT(wanted.size(), 1000);
    const auto tree = [] {
        QStringList out;
        for (const ld::database::RightNode& n : ld::database::rightsTree())
            out << text(n.code) + u"|"_s + text(n.parent) + u"|"_s + text(n.caption);
        return out;
    };
    EXPECT_EQ(tree(), wanted);

    // The stocktake's list is its item's second function, after the opening and closing of counts.
    const auto kinds = ld::family::registeredDocumentKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [](const DocumentKind* k) { return k->identity.prefix == u"KF"_s; });
    ASSERT_NE(found, kinds.end());
    const DocumentKind& stocktake = **found;
    static DocumentKind unlisted = stocktake;
    unlisted.list.rightsStem.clear();
    ld::family::registerKind(unlisted);
    QStringList without = wanted;
    without.erase(std::remove_if(without.begin(), without.end(),
                                 [](const QString& row) { return row.startsWith(u"06b1f2"_s); }),
                  without.end());
    EXPECT_EQ(without.size(), wanted.size() - 14);
    EXPECT_EQ(tree(), without);
    ld::family::registerKind(stocktake);
    EXPECT_EQ(tree(), wanted);
}

TEST(Catalogue, TheDatabaseSideHoldsEachKindsTablesAndFacts) {
    const auto facts = ld::database::registeredKindFacts();
    ASSERT_EQ(facts.size(), std::size(kKnown));
    for (const DocumentKind* k : ld::family::registeredDocumentKinds()) {
        SCOPED_TRACE(k->identity.prefix.toStdString());
        const auto tables = ld::database::documentTablesOf(k->identity.prefix);
        ASSERT_TRUE(tables);
        EXPECT_EQ(tables->headerTable, k->tables.headerTable);
        QStringList lines;
        for (const auto& set : k->lineSets()) lines << set.table;
        if (k->finance.settlement) lines << k->finance.settlement->offsetLineTable;
        EXPECT_EQ(tables->lineTables, lines);
    }
    const auto assembly = ld::database::documentTablesOf(u"KX"_s);
    ASSERT_TRUE(assembly);
    EXPECT_EQ(assembly->all(), (QStringList{u"sp_zzycxb"_s, u"sp_zzycxjlb"_s, u"sp_zzycxjl02b"_s}));
    const auto payments = ld::database::documentTablesOf(u"YF"_s);
    ASSERT_TRUE(payments);
    EXPECT_EQ(payments->all(), (QStringList{u"sp_fkdb"_s, u"sp_fkdjlb"_s, u"sp_fkdjl02b"_s}));
}

struct FactsCase {
    const char* name;
    const DocumentKind& (*kind)();
    const char* settledBy;
    bool negated;
};

class DerivedFacts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(DerivedFacts, FollowFromTheDescriptor) {
    const FactsCase& c = GetParam();
    const DocumentKind& k = c.kind();
    const ld::database::KindFacts f = ld::family::kindFacts(k);
    EXPECT_EQ(f.prefix, k.identity.prefix);
    EXPECT_EQ(f.caption, k.identity.noun);
    EXPECT_EQ(f.settledBy, text(c.settledBy));
    EXPECT_EQ(f.negated, c.negated);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DerivedFacts,
    ::testing::Values(FactsCase{"receipt", &ld::purchase::purchaseReceiptKind, "fkd", false},
                      FactsCase{"purchase_return", &ld::purchase::purchaseReturnKind, "fkd", true},
                      FactsCase{"purchase_order_deposit", &ld::purchase::purchaseOrderKind, "", false},
                      FactsCase{"requisition_no_money", &ld::purchase::purchaseRequisitionKind, "", false},
                      FactsCase{"sales_return", &ld::sales::salesReturnKind, "skd", true},
                      FactsCase{"sales_exchange", &ld::sales::salesExchangeKind, "skd", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Catalogue, ANumberFindsTheKindOfTheLongestPrefix) {
    EXPECT_EQ(ld::family::kindOfNumber(u"YF2401010001"_s), &ld::money::paymentKind().document);
    EXPECT_EQ(ld::family::kindOfNumber(u"CT2401010001"_s), &ld::purchase::purchaseReturnKind());
    EXPECT_EQ(ld::family::kindOfNumber(u"ZZ2401010001"_s), nullptr);
    EXPECT_EQ(ld::family::kindOfNumber(QString()), nullptr);
    // A kind whose prefix begins with another's wins for its own numbers.
    // The catalogue keeps the descriptors it is given for the program's life.
    static DocumentKind longer = ld::purchase::purchaseReturnKind();
    longer.identity.prefix = u"CTX"_s;
    longer.identity.noun = u"长前缀"_s;
    ld::family::registerKind(longer);
    EXPECT_EQ(ld::family::kindOfNumber(u"CTX2401010001"_s), &longer);
    EXPECT_EQ(ld::family::kindOfNumber(u"CT2401010001"_s), &ld::purchase::purchaseReturnKind());
    // A kind registered again keeps its place; a replaced one takes the first's.
    const auto before = ld::family::registeredDocumentKinds();
    ld::family::registerKind(ld::purchase::purchaseReturnKind());
    EXPECT_EQ(ld::family::registeredDocumentKinds(), before);
    static DocumentKind replacement = longer;
    ld::family::registerKind(replacement);
    auto after = ld::family::registeredDocumentKinds();
    EXPECT_EQ(after.back(), &replacement);
    EXPECT_EQ(after.size(), before.size());
    // The extra kind is one more clearing item and settles as a purchase return.
    EXPECT_EQ(ld::database::paymentSide().negatedPrefixes(), (QStringList{u"CT"_s, u"CH"_s, u"CTX"_s}));
    // Back to the program's kinds: the test kind's prefix leaves no trace.
    longer.finance.money.reset();
    longer.identity.noun.clear();
    ld::family::registerKind(longer);
    EXPECT_EQ(ld::database::paymentSide().negatedPrefixes(), (QStringList{u"CT"_s, u"CH"_s}));
}

// The template account set, made by a program that registered the kinds,
// holds the clearing items and the rights tree the catalogue derives.
class CatalogueDb : public ld::test::DbTest {};

TEST_F(CatalogueDb, TheAccountSetHoldsTheDerivedClearingItems) {
    QStringList stored, wanted;
    auto q = conn().exec(u"SELECT xmmc, bm, dh FROM sp_sjqkb ORDER BY px, id"_s);
    while (q.next()) stored << q.text(u"xmmc"_s) + u"|"_s + q.text(u"bm"_s) + u"|"_s + q.text(u"dh"_s);
    for (const KnownKind& k : kKnown) wanted << text(k.caption) + u"||"_s + text(k.prefix);
    wanted << u"恢复初始设置|sp_szb,sp_kdszb|"_s;
    EXPECT_EQ(stored, wanted);
}

// The stock cost calculation offers the kinds that bring goods in, in the
// places their descriptors give (not the order they are registered in),
// each under its noun; only the purchase receipt is ticked at first.
TEST_F(CatalogueDb, TheCostCalculationOffersTheKindsInTheirPlaces) {
    QStringList stored;
    auto q = conn().exec(u"SELECT djh, djmc, bs, px FROM sp_spcbjsfsb WHERE lx = 'spcbjs' ORDER BY px"_s);
    while (q.next())
        stored << q.text(u"djh"_s) + u"|"_s + q.text(u"djmc"_s) + u"|"_s + q.text(u"bs"_s) + u"|"_s +
                      QString::number(q.integer(u"px"_s));
    const QStringList wanted{
        u"cgjh|采购进货|Y|1"_s,   u"sprk|其它入库|N|2"_s,       u"scrk|生产入库|N|3"_s,   u"hzd|获赠单|N|4"_s,
        u"wfjgrk|外发加工入库|N|5"_s, u"jrd|借入单|N|6"_s,     u"jcghd|借出归还单|N|7"_s, u"lyghd|领用归还单|N|8"_s,
        u"llghd|领料归还单|N|9"_s, u"xsth|销售退货|N|10"_s,     u"kctz|库存调整|N|11"_s,  u"zzycx|组装与拆卸|N|12"_s,
        u"spdb|商品调拨|N|13"_s};
    EXPECT_EQ(stored, wanted);
    // A kind sharing another's tables takes none of its place: the purchase
    // return and the exchanges stay out.
    const QStringList sharing{u"CT"_s, u"CH"_s, u"XH"_s};
    int seen = 0;
    for (const DocumentKind* k : ld::family::registeredDocumentKinds()) {
        if (!sharing.contains(k->identity.prefix)) continue;
        ++seen;
        EXPECT_EQ(k->stock.costCalculation.place, 0) << k->identity.prefix.toStdString();
    }
    EXPECT_EQ(seen, sharing.size());
}

TEST_F(CatalogueDb, TheAccountSetHoldsTheGoldenRightsTree) {
    QStringList stored;
    auto q = conn().exec(u"SELECT qxbh, sjbh, qxmc FROM sp_xtqxb ORDER BY px"_s);
    while (q.next()) stored << q.text(u"qxbh"_s) + u"|"_s + q.text(u"sjbh"_s) + u"|"_s + q.text(u"qxmc"_s);
    EXPECT_EQ(stored, goldenRightsTree());
}

}  // namespace


namespace {

// The main menu's row of every kind's list: caption, menu, right and form as
// the operator meets them, in the place after the action named last.
struct KindMenuRow {
    const char *action, *caption, *menu, *right, *form, *after;
};
const KindMenuRow kKindRows[] = {
    {"cggl_cgsqgl", "采购申请管理", "采购管理/采购申请", "04a1f1z", "Tsp_cgsqgl_frm", "jcxx_txmxx"},
    {"cggl_cgddgl", "采购订单管理", "采购管理/采购订单", "04a2f1z", "Tsp_cgddgl_frm", "cggl_cgsqzxmx"},
    {"cggl_cgjhgl", "采购进货管理", "采购管理/采购进货", "04a3f1z", "Tsp_cgjhgl_frm", "cggl_cgddzxmx"},
    {"cggl_cgthgl", "采购退货管理", "采购管理/采购退货", "04a4f1z", "Tsp_cgthgl_frm", "cggl_cgjhzxmx"},
    {"cggl_cghhgl", "采购换货管理", "采购管理/采购换货", "04a5f1z", "Tsp_cghhgl_frm", "cggl_cgthhz"},
    {"xsgl_xsbjgl", "销售报价管理", "销售管理/销售报价", "05a1f1z", "Tsp_xsbjgl_frm", "cggl_splsjgb"},
    {"xsgl_xsddgl", "销售订单管理", "销售管理/销售订单", "05a2f1z", "Tsp_xsddgl_frm", "xsgl_xsbjhz"},
    {"xsgl_xschgl", "销售出货管理", "销售管理/销售出货", "05a3f1z", "Tsp_xschgl_frm", "xsgl_xsddzxmx"},
    {"xsgl_xsthgl", "销售退货管理", "销售管理/销售退货", "05a4f1z", "Tsp_xsthgl_frm", "xsgl_xschzxmx"},
    {"xsgl_xshhgl", "销售换货管理", "销售管理/销售换货", "05a5f1z", "Tsp_xshhgl_frm", "xsgl_xsthhz"},
    {"kcgl_sprkgl", "其它入库管理", "库存管理/其它入库", "06b9f1z", "Tsp_sprkgl_frm", "kcgl_spkc"},
    {"kcgl_spckgl", "其它出库管理", "库存管理/其它出库", "06c1f1z", "Tsp_spckgl_frm", "kcgl_sprkhzb"},
    {"kcgl_spdbgl", "商品调拨管理", "库存管理/商品调拨", "06a8f1z", "Tsp_spdbgl_frm", "kcgl_spckhzb"},
    {"kcgl_sppdgl", "商品盘点管理", "库存管理/商品盘点", "06b1f2z", "Tsp_sppdgl_frm", "kcgl_pdkqygb"},
    {"kcgl_kctzgl", "库存调整管理", "库存管理/库存调整", "06a9f1z", "Tsp_kctzgl_frm", "kcgl_kctzyy"},
    {"kcgl_lydgl", "领用单管理", "库存管理/领用单", "06a4f1z", "Tsp_lydgl_frm", "kcgl_kctzhzb"},
    {"kcgl_lyghdgl", "领用归还单管理", "库存管理/领用归还单", "06a5f1z", "Tsp_lyghdgl_frm", "kcgl_lydhzb"},
    {"kcgl_lldgl", "领料单管理", "库存管理/领料单", "06a1f1z", "Tsp_lldgl_frm", "kcgl_lyghdhzb"},
    {"kcgl_llghdgl", "领料归还单管理", "库存管理/领料归还单", "06a2f1z", "Tsp_llghdgl_frm", "kcgl_lldhzb"},
    {"kcgl_zzycxgl", "组装与拆卸管理", "库存管理/组装与拆卸", "06b8f1z", "Tsp_zzycxgl_frm", "kcgl_spgzb"},
    {"kcgl_scrkgl", "生产入库管理", "库存管理/生产入库", "06a3f1z", "Tsp_scrkgl_frm", "kcgl_zzycxhzb"},
    {"kcgl_jrdgl", "借入单管理", "库存管理/借入单", "06b2f1z", "Tsp_jrdgl_frm", "kcgl_scrkhzb"},
    {"kcgl_jrghdgl", "借入归还单管理", "库存管理/借入归还单", "06b3f1z", "Tsp_jrghdgl_frm", "kcgl_jrdhzb"},
    {"kcgl_jcdgl", "借出单管理", "库存管理/借出单", "06b4f1z", "Tsp_jcdgl_frm", "kcgl_jrghdhzb"},
    {"kcgl_jcghdgl", "借出归还单管理", "库存管理/借出归还单", "06b5f1z", "Tsp_jcghdgl_frm", "kcgl_jcdhzb"},
    {"kcgl_zsdgl", "赠送单管理", "库存管理/赠送单", "06b6f1z", "Tsp_zsdgl_frm", "kcgl_jcghdhzb"},
    {"kcgl_hzdgl", "获赠单管理", "库存管理/获赠单", "06b7f1z", "Tsp_hzdgl_frm", "kcgl_zsdhzb"},
    {"kcgl_wfjgrkgl", "外发加工入库管理", "库存管理/外发加工入库", "06a7f1z", "Tsp_wfjgrkgl_frm", "kcgl_hzdhzb"},
    {"kcgl_wfjgckgl", "外发加工出库管理", "库存管理/外发加工出库", "06a6f1z", "Tsp_wfjgckgl_frm", "kcgl_wfjgrkhzb"},
    {"cwgl_fkdgl", "付款单管理", "财务管理/付款单", "07a2f1z", "Tsp_fkdgl_frm", "kcgl_spkclsls"},
    {"cwgl_skdgl", "收款单管理", "财务管理/收款单", "07a1f1z", "Tsp_skdgl_frm", "cwgl_fkdgl"},
};

TEST(Catalogue, EveryKindsListRowComesFromItsDescriptorInItsPlace) {
    const std::vector<ld::shell::MenuEntry> menu = ld::shell::menuTable();
    QStringList names;
    for (const ld::shell::MenuEntry& e : menu) names << e.name;
    for (const KindMenuRow& r : kKindRows) {
        SCOPED_TRACE(r.action);
        const ld::shell::MenuEntry* e = ld::shell::findMenuEntry(text(r.action));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->caption, text(r.caption));
        EXPECT_EQ(e->menuPath, text(r.menu));
        EXPECT_EQ(e->right, text(r.right));
        EXPECT_EQ(e->formClass, text(r.form));
        EXPECT_FALSE(e->adminOnly);
        EXPECT_EQ(names.indexOf(text(r.action)), names.indexOf(text(r.after)) + 1);
    }
    // Every registered kind has its row, made from its own descriptor.
    for (const DocumentKind* k : ld::family::registeredDocumentKinds()) {
        const ld::shell::MenuEntry* e = ld::shell::findMenuEntry(k->list.action);
        ASSERT_TRUE(e) << k->list.action.toStdString();
        EXPECT_EQ(e->caption, k->list.listCaption);
    }
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](const ld::shell::MenuEntry& e) { return e.caption.isEmpty(); }), 0);
}

}  // namespace
