#include "database/seed.h"

#include <QHash>
#include <algorithm>

#include "database/document_tables.h"
#include "database/password.h"
#include "database/schema.h"
#include "database/schema_upgrade.h"
#include "database/seed_data.h"

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

// The rights tree: nodes an account set lacks are added, and every node
// stands at its place in the tree. Rights strings are left alone, so an
// operator gains nothing new by an upgrade.
void syncRightsTree(db::Connection& c) {
    QHash<QString, qint64> places;
    {
        auto q = c.exec(u"SELECT qxbh, px FROM sp_xtqxb"_s);
        while (q.next()) places.insert(q.text(u"qxbh"_s), q.integer(u"px"_s));
    }
    auto insert = c.prepare(u"INSERT INTO sp_xtqxb (qxbh, sjbh, qxmc, px) VALUES (?, ?, ?, ?)"_s);
    int order = 0;
    for (const RightNode& n : rightsTree()) {
        const QString code = QString::fromUtf8(n.code);
        ++order;
        const auto at = places.constFind(code);
        if (at == places.constEnd()) {
            insert.bind(code).bind(QString::fromUtf8(n.parent)).bind(QString::fromUtf8(n.caption)).bind(order).exec();
        } else if (at.value() != order) {
            c.execute(u"UPDATE sp_xtqxb SET px = ? WHERE qxbh = ?"_s, {order, code});
        }
    }
}

// The data-clearing items are the program's own: an account set whose items
// differ from them gets them anew. They follow from the registered kinds; a
// program that has registered none (a tool that only makes account sets)
// leaves an account set's items as they are rather than strip them.
void syncClearingItems(db::Connection& c) {
    const std::vector<ClearingItem> items = clearingItems();
    const bool kindsKnown = std::any_of(items.begin(), items.end(), [](const ClearingItem& i) { return *i.prefix; });
    QStringList stored, wanted;
    {
        auto q = c.exec(u"SELECT xmmc, bm, dh FROM sp_sjqkb ORDER BY px, id"_s);
        while (q.next()) stored << q.text(u"xmmc"_s) + u"|"_s + q.text(u"bm"_s) + u"|"_s + q.text(u"dh"_s);
    }
    if (!kindsKnown && !stored.isEmpty()) return;
    for (const ClearingItem& i : items)
        wanted << QString::fromUtf8(i.caption) + u"|"_s + QString::fromUtf8(i.tables) + u"|"_s +
                      QString::fromUtf8(i.prefix);
    if (stored == wanted) return;
    c.execute(u"DELETE FROM sp_sjqkb"_s);
    auto q = c.prepare(u"INSERT INTO sp_sjqkb (xmmc, bm, dh, px) VALUES (?, ?, ?, ?)"_s);
    int order = 0;
    for (const ClearingItem& i : items) {
        q.bind(QString::fromUtf8(i.caption)).bind(QString::fromUtf8(i.tables)).bind(QString::fromUtf8(i.prefix));
        q.bind(++order).exec();
    }
}

// The kinds that may take part in the stock cost calculation, in the places
// their descriptors give them; only the kinds that say so (the purchase
// receipt) take part until the operator ticks more. A kind the account set
// lacks is added; the operator's choices for the others stay.
void syncCostKinds(db::Connection& c) {
    std::vector<KindFacts> kinds = registeredKindFacts();
    std::erase_if(kinds, [](const KindFacts& k) { return k.costPlace <= 0 || k.code.isEmpty(); });
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const KindFacts& a, const KindFacts& b) { return a.costPlace < b.costPlace; });
    QStringList present;
    {
        auto q = c.exec(u"SELECT djh FROM sp_spcbjsfsb WHERE lx = 'spcbjs'"_s);
        while (q.next()) present << q.text(u"djh"_s);
    }
    auto q = c.prepare(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, ?, ?)"_s);
    int order = 0;
    for (const KindFacts& k : kinds) {
        ++order;
        if (present.contains(k.code)) continue;
        q.bind(k.code).bind(k.caption).bind(k.costByDefault ? u"Y"_s : u"N"_s);
        q.bind(order).exec();
    }
}

}  // namespace

void insertSeedRows(db::Connection& c, const SeedOptions& seed) {
    c.execute(u"INSERT INTO sp_xtbb (xtbs, bbh, jgbb) VALUES (?, ?, ?)"_s,
              {kApplicationId, versionText(kSchemaVersion), kSchemaVersion});
    syncProgramSeed(c);
    insertInitialSettings(c);
    c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty, bz) VALUES (?, ?, ?, ?, '', 'N', '')"_s,
              {kAdministrator, u"系统管理员"_s, hashPassword(seed.administratorPassword), fullRightsString(c)});
    c.execute(u"INSERT INTO sp_gsxxb (gsbh, gsmc, gsdz, lxdh, gscz, yzbm, dzyj, bz) VALUES ('01', ?, '', '', '', '', '', '')"_s,
              {seed.companyName});
}

void syncProgramSeed(db::Connection& c) {
    syncRightsTree(c);
    syncClearingItems(c);
    syncCostKinds(c);
}

void insertInitialSettings(db::Connection& c) {
    // A new account set warns before stock goes negative; the operator may switch it off.
    c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spfkcstx', ?, 1)"_s, {u"负库存提醒"_s});
}

QString fullRightsString(db::Connection& c) {
    QString out;
    auto q = c.exec(u"SELECT qxbh FROM sp_xtqxb ORDER BY px"_s);
    while (q.next()) out += q.value(0).toString() + u"_2/"_s;
    return out;
}

}  // namespace ld::database
