#include "database/seed.h"

#include "database/password.h"
#include "database/seed_data.h"

using namespace Qt::StringLiterals;

namespace ld::database {

void insertSeedRows(db::Connection& c, const SeedOptions& seed) {
    c.execute(u"INSERT INTO sp_xtbb (xtbs, bbh) VALUES (?, ?)"_s, {kApplicationId, kVersion});

    {
        auto q = c.prepare(u"INSERT INTO sp_xtqxb (qxbh, sjbh, qxmc, px) VALUES (?, ?, ?, ?)"_s);
        int order = 0;
        for (const RightNode& n : rightsTree()) {
            q.bind(QString::fromUtf8(n.code)).bind(QString::fromUtf8(n.parent)).bind(QString::fromUtf8(n.caption));
            q.bind(++order).exec();
        }
    }
    {
        auto q = c.prepare(u"INSERT INTO sp_sjqkb (xmmc, bm, dh, px) VALUES (?, ?, ?, ?)"_s);
        int order = 0;
        for (const ClearingItem& i : clearingItems()) {
            q.bind(QString::fromUtf8(i.caption)).bind(QString::fromUtf8(i.tables)).bind(QString::fromUtf8(i.prefix));
            q.bind(++order).exec();
        }
    }

    {
        // The kinds that may take part in the stock cost calculation; only the
        // purchase receipt does until the operator ticks more.
        struct CostKind { const char* djh; const char* djmc; const char* bs; };
        const CostKind kinds[] = {
            {"cgjh", "采购进货", "Y"}, {"sprk", "其它入库", "N"}, {"scrk", "生产入库", "N"}, {"hzd", "获赠单", "N"},
            {"wfjgrk", "外发加工入库", "N"}, {"jrd", "借入单", "N"}, {"jcghd", "借出归还单", "N"},
            {"lyghd", "领用归还单", "N"}, {"llghd", "领料归还单", "N"}, {"xsth", "销售退货", "N"},
            {"kctz", "库存调整", "N"}, {"zzycx", "组装与拆卸", "N"}, {"spdb", "商品调拨", "N"},
        };
        auto q = c.prepare(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, ?, ?)"_s);
        int order = 0;
        for (const CostKind& k : kinds) {
            q.bind(QString::fromUtf8(k.djh)).bind(QString::fromUtf8(k.djmc)).bind(QString::fromUtf8(k.bs));
            q.bind(++order).exec();
        }
    }

    insertInitialSettings(c);
    c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty, bz) VALUES (?, ?, ?, ?, '', 'N', '')"_s,
              {kAdministrator, u"系统管理员"_s, hashPassword(seed.administratorPassword), fullRightsString(c)});
    c.execute(u"INSERT INTO sp_gsxxb (gsbh, gsmc, gsdz, lxdh, gscz, yzbm, dzyj, bz) VALUES ('01', ?, '', '', '', '', '', '')"_s,
              {seed.companyName});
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
