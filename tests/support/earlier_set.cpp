#include "support/earlier_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <atomic>

#include "database/accountset.h"
#include "database/password.h"
#include "database/seed.h"
#include "database/seed_data.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;

namespace ld::test {

namespace {

// The tables of that version, one per line (a line starting with blanks goes
// on with the table above): name, then its columns as name[:type][!][=default]
// (type text unless given, "!" NOT NULL), then unique(a,b) and index(a,b) in
// their order. Everything since then came as tables of their own, but for
// `cwdhsh` of the documents with money and the version's `jgbb`.
const char* const kFirstDocuments = R"(
sp_xtbb id:identity xtbs bbh
sp_czyb id:identity czybh czyxm mm czyqx jsbh sfty='N' bz unique(czybh)
sp_jsqxb id:identity jsbh jsmc jsqx bz unique(jsbh)
sp_gsxxb id:identity gsbh gsmc gsdz lxdh gscz yzbm dzyj bz unique(gsbh)
sp_lsh id:identity dh lsh:integer=0 mc zhdh unique(dh)
sp_reportb id:identity bbbh bbmc zdybb mrbb cj_rbh cj_rxm cj_rq:datetime unique(bbbh)
sp_jmwgxslb id:identity jmbh jmmc nr unique(jmbh)
sp_czrzb id:identity czybh czyxm nr jsjmc ipdz czsj:datetime=now index(czsj)
sp_szb id:identity gjz mc sz:integer=0 unique(gjz)
sp_kdszb id:identity gjz mc bt sz cs unique(gjz)
sp_xtqxb id:identity qxbh sjbh qxmc px:integer=0 unique(qxbh)
sp_sjqkb id:identity xmmc bm dh px:integer=0
sp_ryb id:identity rybh ryxm bmbh rybm ryzw xb dh shouji dz ryty='N' bz unique(rybh)
sp_bmb id:identity bmbh bmmc bz unique(bmbh)
sp_wldwb id:identity wldwbh wldwmc dz yb shouji dh cz zk:float hsl:float jzfs bbmc zrbh zrxm kfybh kfyxm gdybh
    gdyxm ywybh ywyxm bmbh bmmc dqbh dqmc hybh hymc wldwflbh wldwflmc wldwlybh wldwlymc lxr khyh yhzh sh bz
    ty='N' dr='Y' unique(wldwbh)
sp_wldw_lxrb id:identity wldwbh xm bm lxdh shouji bz index(wldwbh)
sp_ckb id:identity ckbh ckmc sfpd='N' bz unique(ckbh) unique(ckmc)
sp_flb id:identity flbh flmc bz unique(flbh)
sp_dwb id:identity dwmc bz unique(dwmc)
sp_jzfsb id:identity jzfs bz unique(jzfs)
sp_zffsb id:identity zffs bz unique(zffs)
sp_zhxxb id:identity zhmc bz unique(zhmc)
sp_bbyhlb id:identity bbmc hl:float=1 bz unique(bbmc)
sp_rklbb id:identity rklb bz unique(rklb)
sp_cklbb id:identity cklb bz unique(cklb)
sp_dqb id:identity dqbh dqmc bz unique(dqbh)
sp_hyb id:identity hybh hymc bz unique(hybh)
sp_wldwflb id:identity flbh flmc bz unique(flbh)
sp_wldwlyb id:identity lybh lymc bz unique(lybh)
sp_spb id:identity spbh spmc spgg sptxm spdwmc spflbh spflmc spcbj:float=0 spjj:float=0 spbj:float=0
    spzdbj:float=0 sppfj:float=0 spsj:float=0 spkcxx:float spkcsx:float sphlkcl:float mrgysbh mrgysmc
    spzk:float spbdz='N' spty='N' spms spbz cj_rbh cj_rxm cj_rq:datetime xg_rbh xg_rxm xg_rq:datetime
    unique(spbh) index(spflbh) index(sptxm) index(spmc)
sp_sp_dwb id:identity spbh dwmc snone:float=0 sntwo:float=0 index(spbh,dwmc)
sp_sp_txmb id:identity spbh sptxm index(sptxm) index(spbh)
sp_sp_khb id:identity spbh khbh spdj:float=0 jydw khlh bz index(spbh) index(khbh)
sp_sp_gysb id:identity spbh gysbh spdj:float=0 jydw gyslh bz index(spbh) index(gysbh)
sp_sp_gqtb spbh t01:blob t02:blob t03:blob t04:blob t05:blob t06:blob t07:blob t08:blob t09:blob t10:blob
    t11:blob t12:blob t13:blob t14:blob t15:blob t16:blob t17:blob t18:blob t19:blob wz01 wz02 wz03 wz04 wz05
    wz06 wz07 wz08 wz09 wz10 wz11 wz12 wz13 wz14 wz15 wz16 wz17 wz18 wz19 unique(spbh)
sp_sp_columnb id:identity zdbh zdmc px:integer nx zdnx zdcd:integer=0 xskd:integer=0 mrz bxwcyz='N' bt='N'
    zdjzbxs='N' cyz unique(zdbh)
sp_spkcb id:identity ckbh spbh kcsl:float=0 kcdj:float=0 qcsl:float=0 qcdj:float=0 rksl:float=0 cksl:float=0
    unique(ckbh,spbh) index(spbh)
sp_spkclslsb id:identity czrq:datetime ckbh ckmc djlx djbh kdrq:datetime cz spbh ykcsl:float=0 rksl:float=0
    cksl:float=0 hkcsl:float=0 ykcdj:float=0 hkcdj:float=0 index(czrq) index(djbh) index(spbh)
sp_kcczjlb id:identity djlx djbh ckbh spbh sl:float=0 dj:float=0 ykcdj:float=0 hkcdj:float=0 lybm lylm
    lyid:bigint lysl:float=0 index(djlx,djbh)
sp_spcbjsfsb id:identity lx djh djmc bs='N' px:integer=0 unique(lx,djh)
sp_cgjhb id:identity djbh kdrq:datetime czrq:datetime jbrbh jbrxm wldwbh wldwmc dz yb dh cz shouji zk:float
    lxr_bh lxr_xm lxr_bm lxr_lxdh lxr_shouji hsl:float=0 jzfs bbmc fkqx:datetime ckbh ckmc wldwdh bz
    ze:float=0 zffs zhmc cxyje:float=0 cwdh yje:float=0 sfcw='N' czybh czyxm sfsh='N' shrbh shrxm
    shrq:datetime sfzf='N' zfrbh zfrxm zfrq:datetime sfone='N' sftwo='N' unique(djbh) index(kdrq)
    index(wldwbh)
sp_cgjhjlb id:identity djbh spbh spmc spgg sptxm spdwmc spflbh spflmc sl:float=0 dj:float=0 zk:float
    je:float=0 bz yddh ydid:bigint thsl:float=0 hhsl:float=0 index(djbh) index(spbh) index(ydid)
sp_fkdb id:identity djbh kdrq:datetime czrq:datetime jbrbh jbrxm ysdh wldwbh wldwmc dz yb shouji dh cz
    zk:float lxr_bh lxr_xm lxr_bm lxr_lxdh lxr_shouji czybh czyxm sfsh='N' shrbh shrxm shrq:datetime sfzf='N'
    zfrbh zfrxm zfrq:datetime zffs zhmc bbmc lx ze:float=0 dddh djlx yddh bz ycje:float=0 sfone='N' ckrbh
    ckrxm ckrq:datetime unique(djbh) index(kdrq) index(wldwbh)
sp_fkdjlb id:identity djbh dh rq:datetime ze:float=0 yje:float=0 wje:float=0 bckje:float=0 hsje:float=0 bz
    index(djbh) index(dh)
sp_skdb id:identity djbh kdrq:datetime czrq:datetime jbrbh jbrxm ysdh wldwbh wldwmc dz yb shouji dh cz
    zk:float lxr_bh lxr_xm lxr_bm lxr_lxdh lxr_shouji czybh czyxm sfsh='N' shrbh shrxm shrq:datetime sfzf='N'
    zfrbh zfrxm zfrq:datetime zffs zhmc bbmc lx ze:float=0 dddh djlx yddh bz ycje:float=0 sfone='N' ckrbh
    ckrxm ckrq:datetime unique(djbh) index(kdrq) index(wldwbh)
sp_skdjlb id:identity djbh dh rq:datetime ze:float=0 yje:float=0 wje:float=0 bckje:float=0 hsje:float=0 bz
    index(djbh) index(dh)
)";

// Its data-clearing items, each caption with the tables it named and its prefix.
const char* const kFirstClearingItems = R"(
采购申请 sp_cgsqb,sp_cgsqjlb CS
采购订单 sp_cgddb,sp_cgddjlb CD
采购进货 sp_cgjhb,sp_cgjhjlb CJ
采购退货 sp_cgjhb,sp_cgjhjlb CT
采购换货 sp_cgjhb,sp_cgjhjlb CH
销售报价 sp_xsbjb,sp_xsbjjlb XB
销售订单 sp_xsddb,sp_xsddjlb XD
销售出货 sp_xschb,sp_xschjlb XC
销售退货 sp_xschb,sp_xschjlb XT
销售换货 sp_xschb,sp_xschjlb XH
其它入库 sp_sprkb,sp_sprkjlb KR
其它出库 sp_spckb,sp_spckjlb KC
商品调拨 sp_spdbb,sp_spdbjlb KB
商品盘点 sp_sppdb,sp_sppdjlb KF
库存调整 sp_kctzb,sp_kctzjlb KM
领用单 sp_lydb,sp_lydjlb KL
领用归还单 sp_lyghdb,sp_lyghdjlb KT
领料单 sp_lldb,sp_lldjlb KS
领料归还单 sp_llghdb,sp_llghdjlb KY
组装与拆卸 sp_zzycxb,sp_zzycxjlb,sp_zzycxjl02b KX
生产入库 sp_scrkb,sp_scrkjlb KA
借入单 sp_jrdb,sp_jrdjlb KJ
借入归还单 sp_jrghdb,sp_jrghdjlb KK
借出单 sp_jcdb,sp_jcdjlb KD
借出归还单 sp_jcghdb,sp_jcghdjlb KE
赠送单 sp_zsdb,sp_zsdjlb KZ
获赠单 sp_hzdb,sp_hzdjlb KH
外发加工入库 sp_wfjgrkb,sp_wfjgrkjlb KW
外发加工出库 sp_wfjgckb,sp_wfjgckjlb KQ
付款单 sp_fkdb,sp_fkdjlb,sp_fkdjl02b YF
收款单 sp_skdb,sp_skdjlb,sp_skdjl02b YS
恢复初始设置 sp_szb,sp_kdszb
)";

database::ColumnType typeNamed(const QString& name) {
    using database::ColumnType;
    static const QHash<QString, ColumnType> types{
        {u"identity"_s, ColumnType::Identity}, {u"text"_s, ColumnType::Text},     {u"integer"_s, ColumnType::Integer},
        {u"bigint"_s, ColumnType::BigInt},     {u"float"_s, ColumnType::Float},   {u"datetime"_s, ColumnType::DateTime},
        {u"blob"_s, ColumnType::Blob}};
    const auto it = types.constFind(name);
    if (it == types.constEnd()) throw std::runtime_error("unknown column type in the schema fixture: " + name.toStdString());
    return it.value();
}

database::Column columnOf(QString token) {
    database::Column c;
    const qsizetype eq = token.indexOf(u'=');
    if (eq >= 0) {
        c.defaultValue = token.mid(eq + 1);
        token.truncate(eq);
    }
    if (token.endsWith(u'!')) {
        c.notNull = true;
        token.chop(1);
    }
    const qsizetype colon = token.indexOf(u':');
    c.name = token.left(colon);
    c.type = colon < 0 ? database::ColumnType::Text : typeNamed(token.mid(colon + 1));
    return c;
}

std::atomic<int> g_scratch{0};

}  // namespace

ScratchDatabase::ScratchDatabase() {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString serial = QString::number(++g_scratch);
    if (testBackend() == db::Backend::Sqlite) {
        m_name = QDir::tempPath() + u"/ldscratch-"_s + pid + u"-"_s + serial + u".db"_s;
        QFile::remove(m_name);
        m_settings.backend = db::Backend::Sqlite;
        m_settings.file = m_name;
        m_settings.createIfMissing = true;
    } else {
        m_name = u"ldscratch_"_s + pid + u"_"_s + serial;
        database::createDatabase(testServer(), m_name);
        m_settings = testServer();
        m_settings.database = m_name;
    }
    m_conn = db::Connection::open(m_settings);
}

ScratchDatabase::~ScratchDatabase() {
    m_conn.reset();
    if (testBackend() == db::Backend::Sqlite) {
        for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s}) QFile::remove(m_name + suffix);
        return;
    }
    try {
        db::ConnectionSettings admin = testServer();
        admin.database = u"postgres"_s;
        db::Connection::open(admin)->execute(u"DROP DATABASE IF EXISTS "_s + m_name + u" WITH (FORCE)"_s);
    } catch (const db::DbError&) {
        // Left behind, it goes with the throwaway server.
    }
}

std::vector<database::Table> firstDocumentsSchema() {
    std::vector<database::Table> out;
    for (const QString& line : QString::fromUtf8(kFirstDocuments).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty()) continue;
        qsizetype from = 0;
        if (!line.startsWith(u' ')) {
            out.push_back({.name = tokens.first()});
            from = 1;
        }
        database::Table& t = out.back();
        for (qsizetype i = from; i < tokens.size(); ++i) {
            const QString& token = tokens[i];
            const bool unique = token.startsWith(u"unique("_s), index = token.startsWith(u"index("_s);
            if (!unique && !index) {
                t.columns.push_back(columnOf(token));
                continue;
            }
            const QString inner = token.mid(token.indexOf(u'(') + 1).chopped(1);
            (unique ? t.uniqueKeys : t.indexes).push_back(inner.split(u','));
        }
    }
    return out;
}

void createFirstDocumentsSet(db::Connection& c) {
    database::createTables(c, firstDocumentsSchema());
    db::Transaction tx(c);
    c.execute(u"INSERT INTO sp_xtbb (xtbs, bbh) VALUES (?, ?)"_s, {database::kApplicationId, database::kVersion});
    // The rights tree and the cost-method kinds are what they were then.
    {
        auto q = c.prepare(u"INSERT INTO sp_xtqxb (qxbh, sjbh, qxmc, px) VALUES (?, ?, ?, ?)"_s);
        int order = 0;
        for (const database::RightNode& n : database::rightsTree())
            q.bind(QString::fromUtf8(n.code)).bind(QString::fromUtf8(n.parent)).bind(QString::fromUtf8(n.caption))
                .bind(++order)
                .exec();
    }
    {
        auto q = c.prepare(u"INSERT INTO sp_sjqkb (xmmc, bm, dh, px) VALUES (?, ?, ?, ?)"_s);
        int order = 0;
        for (const QString& line : QString::fromUtf8(kFirstClearingItems).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u' ');
            q.bind(f.value(0)).bind(f.value(1)).bind(f.value(2)).bind(++order).exec();
        }
    }
    const char* const costKinds[][3] = {
        {"cgjh", "采购进货", "Y"}, {"sprk", "其它入库", "N"}, {"scrk", "生产入库", "N"}, {"hzd", "获赠单", "N"},
        {"wfjgrk", "外发加工入库", "N"}, {"jrd", "借入单", "N"}, {"jcghd", "借出归还单", "N"},
        {"lyghd", "领用归还单", "N"}, {"llghd", "领料归还单", "N"}, {"xsth", "销售退货", "N"},
        {"kctz", "库存调整", "N"}, {"zzycx", "组装与拆卸", "N"}, {"spdb", "商品调拨", "N"}};
    int order = 0;
    for (const auto& k : costKinds)
        c.execute(u"INSERT INTO sp_spcbjsfsb (lx, djh, djmc, bs, px) VALUES ('spcbjs', ?, ?, ?, ?)"_s,
                  {QString::fromUtf8(k[0]), QString::fromUtf8(k[1]), QString::fromUtf8(k[2]), ++order});
    c.execute(u"INSERT INTO sp_czyb (czybh, czyxm, mm, czyqx, jsbh, sfty, bz) VALUES (?, ?, ?, ?, '', 'N', '')"_s,
              {database::kAdministrator, u"系统管理员"_s, database::hashPassword(testAdminPassword()),
               database::fullRightsString(c)});
    c.execute(u"INSERT INTO sp_gsxxb (gsbh, gsmc, gsdz, lxdh, gscz, yzbm, dzyj, bz) "
              "VALUES ('01', '早期公司', '', '', '', '', '', '')"_s);
    tx.commit();
}

void copyRows(db::Connection& from, db::Connection& to, const QStringList& tables) {
    for (const QString& table : tables) {
        const QStringList own = to.columns(table);
        QStringList columns;
        for (const QString& col : from.columns(table))
            if (own.contains(col, Qt::CaseInsensitive)) columns << col;
        const bool keyed = columns.contains(u"id"_s);
        std::vector<QVariantList> rows;
        auto q = from.exec(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table +
                           (keyed ? u" ORDER BY id"_s : QString()));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i) row << q.value(i);
            rows.push_back(row);
        }
        if (rows.empty()) continue;
        db::insertRows(to, table, columns, rows);
        if (keyed && to.backend() == db::Backend::Postgres)
            to.exec(u"SELECT setval(pg_get_serial_sequence(?, 'id'), MAX(id)) FROM "_s + table, {table});
    }
}

}  // namespace ld::test
