#include "statistics/ledger_ops.h"

#include "family/reports/report_parts.h"
#include "family/reports/report_query.h"

using namespace Qt::StringLiterals;
using namespace ld::family::reports;

namespace ld::statistics {

const QStringList& ledgerTypeNames() {
    static const QStringList names = {
        u"采购进货"_s,   u"采购退货"_s,   u"采购换货"_s,     u"销售出货"_s,     u"销售退货"_s,
        u"销售换货"_s,   u"借入单"_s,     u"借入归还单"_s,   u"借出单"_s,       u"借出归还单"_s,
        u"外发加工出库"_s, u"外发加工入库"_s, u"赠送单"_s,     u"获赠单"_s,       u"领料单"_s,
        u"领料归还单"_s, u"生产入库"_s,   u"领用单"_s,       u"领用归还单"_s,   u"库存调整"_s,
        u"组装与装卸"_s, u"商品调拨"_s,   u"其它入库"_s,     u"其它出库"_s,     u"商品盘点"_s};
    return names;
}

const QStringList& ledgerOperations() {
    static const QStringList ops = {u"审核"_s, u"反审"_s, u"作废"_s};
    return ops;
}

const ReportKind& stockLedgerReport() {
    static const ReportKind k = [] {
        ReportKind r = namedReport("sp_spkclsls_frm", "商品库存历史流水表", "kcgl_spkclsls", "06c5", u"库存管理\\"_s);
        r.rightsLetter = u'f';
        r.extraRights = {u"批量删除"_s};
        r.tickedDates = u"czrq"_s;
        r.compose = [](const QString& conditions, const QString& customTail, int) {
            return u"SELECT b.*, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm"_s + customTail +
                   u" FROM sp_spkclslsb b LEFT JOIN sp_spb hh ON hh.spbh = b.spbh"_s +
                   whereClause(conditions) + u" ORDER BY b.id DESC"_s;
        };
        r.criteria = {
            {u"spbh"_s, u"b.spbh"_s, Match::Equals},
            {u"spmc"_s, u"hh.spmc"_s, Match::Contains},
            {u"spgg"_s, u"hh.spgg"_s, Match::Contains},
            {u"sptxm"_s, u"hh.sptxm"_s, Match::Contains},
            {u"spflbh"_s, u"hh.spflbh"_s, Match::Category},
            {u"spdwmc"_s, u"hh.spdwmc"_s, Match::Equals, u"库存单位"_s},
            {u"djbh"_s, u"b.djbh"_s, Match::Equals},
            {u"ckmc"_s, u"b.ckmc"_s, Match::WarehouseFilter, u"仓库名称"_s},
            {.key = u"djlx"_s, .column = u"b.djlx"_s, .match = Match::WarehouseFilter, .label = u"单据类型"_s,
             .control = u"ComboBox1"_s, .items = ledgerTypeNames(), .multiButton = u"多类型"_s},
            {.key = u"cz"_s, .column = u"b.cz"_s, .match = Match::WarehouseFilter, .label = u"操作"_s,
             .control = u"ComboBox2"_s, .items = ledgerOperations(), .multiButton = u"多操作"_s},
            {u"czrq_from"_s, u"b.czrq"_s, Match::DateFrom, u"操作日期"_s, u"DateTimePicker1"_s},
            {u"czrq_to"_s, u"b.czrq"_s, Match::DateTo, u"到"_s, u"DateTimePicker2"_s},
            {u"kdrq_from"_s, u"b.kdrq"_s, Match::DateFrom, u"单据日期"_s, u"DateTimePicker3"_s},
            {u"kdrq_to"_s, u"b.kdrq"_s, Match::DateTo, u"到"_s, u"DateTimePicker4"_s},
        };
        r.columns = {col("ckmc", "仓库名称", 80),
                     {u"czrq"_s, u"操作日期"_s, 110, Format::DateTime},
                     col("djlx", "单据类型", 100),
                     col("djbh", "单据编号", 88),
                     {u"kdrq"_s, u"单据日期"_s, 70, Format::Date},
                     col("cz", "操作", 40),
                     col("spbh", "商品编号", 60),
                     col("spmc", "商品名称", 150),
                     col("spgg", "商品规格", 80),
                     col("spflmc", "分类名称", 80),
                     col("spdwmc", "库存单位", 60),
                     col("ykcsl", "操作前库存数量", 90, Format::Quantity, Footer::Sum),
                     col("rksl", "入库数量", 70, Format::Quantity, Footer::Sum),
                     col("cksl", "出库数量", 70, Format::Quantity, Footer::Sum),
                     col("hkcsl", "操作后库存数量", 90, Format::Quantity, Footer::Sum),
                     col("ykcdj", "操作前库存单价", 90, Format::Price),
                     col("hkcdj", "操作后库存单价", 90, Format::Price),
                     col("sptxm", "条码", 100)};
        return r;
    }();
    return k;
}

qint64 ledgerRowCount(db::Connection& c) {
    return c.scalar(u"SELECT COUNT(*) FROM sp_spkclslsb"_s).toLongLong();
}

PurgeOutcome purgeLedger(db::Connection& c, const QDate& lastDay) {
    db::Transaction t(c);
    db::Query q = c.prepare(u"DELETE FROM sp_spkclslsb WHERE czrq < ?"_s);
    q.bindAll({QDateTime(lastDay.addDays(1), QTime(0, 0))});
    q.exec();
    const qint64 left = ledgerRowCount(c);
    t.commit();
    return {.message = u"数据删除成功,目前剩下"_s + QString::number(left) + u"笔数据!"_s, .left = left};
}

}  // namespace ld::statistics
