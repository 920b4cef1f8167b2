#include "goods/import_ops.h"

#include <QHash>
#include <QSet>
#include <QtDebug>

#include "database/numbering.h"
#include "database/statistics.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

QStringList importCaptions() {
    return {u"商品编号"_s, u"商品名称"_s, u"商品规格"_s,   u"分类名称"_s,       u"库存单位"_s,      u"成本价"_s,
            u"进价"_s,     u"报价"_s,     u"最低报价"_s,   u"批发价"_s,         u"零售价"_s,        u"折扣(0到1)"_s,
            u"不打折"_s,   u"条码"_s,     u"商品描述"_s,   u"备注"_s,           u"库存上限"_s,      u"库存下限"_s,
            u"合理库存量"_s, u"默认供应商编号"_s, u"默认供应商名称"_s};
}

namespace {

// One checked row, ready to write.
struct ImportRow {
    QString spbh, spmc, spgg, spflbh, spflmc, spdwmc, sptxm, spms, spbz, mrgysbh, mrgysmc, spbdz;
    double prices[6] = {};
    double spkcsx = 0, spkcxx = 0, sphlkcl = 0;
    QVariant spzk;
};

// The text columns the import writes and their fields' widths.
const std::vector<std::pair<QString, int>>& textWidths() {
    static const std::vector<std::pair<QString, int>> widths = {
        {u"商品编号"_s, 100}, {u"商品名称"_s, 100}, {u"商品规格"_s, 100}, {u"分类名称"_s, 100},
        {u"库存单位"_s, 100}, {u"条码"_s, 100},     {u"商品描述"_s, 1000}, {u"备注"_s, 1000},
        {u"默认供应商编号"_s, 100}, {u"不打折"_s, 100}};
    return widths;
}

struct Refusal {
    QString message;
    int column = 0;
};

// Caches one dictionary lookup per distinct value for the whole import.
class Lookup {
public:
    Lookup(db::Connection& c, QString sql) : m_conn(c), m_sql(std::move(sql)) {}
    // The first column of the row found, or nothing.
    std::optional<QString> find(const QString& key) {
        const auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd()) return *it;
        auto q = m_conn.exec(m_sql, {key});
        std::optional<QString> v;
        if (q.next()) v = q.value(0).toString();
        m_cache.insert(key, v);
        return v;
    }

private:
    db::Connection& m_conn;
    QString m_sql;
    QHash<QString, std::optional<QString>> m_cache;
};

}  // namespace

ImportOutcome importGoods(db::Connection& c, const office::Sheet& sheet, const ImportOptions& o) {
    ImportOutcome out;
    if (sheet.rowCount() <= 1 || sheet.columnCount() <= 1) {
        out.empty = true;
        return out;
    }

    // Columns by caption; when a caption occurs twice the right-most counts.
    // Only the captions' cells are ever read: a value right of them, or in a
    // column no caption names, costs nothing.
    QHash<QString, int> at;
    for (const office::Cell& caption : sheet.row(0)) at.insert(sheet.text(caption).trimmed(), caption.column);
    for (const QString& caption : importCaptions()) {
        if (!at.contains(caption)) return {.ret = 1, .message = u"Excel的列不规范!"_s, .row = 1};
    }

    const GoodsSettings& s = o.settings;
    const bool typedCodes = s.spbh != 1;
    Lookup category(c, u"SELECT flbh FROM sp_flb WHERE flmc = ? LIMIT 1"_s);
    Lookup unit(c, u"SELECT dwmc FROM sp_dwb WHERE dwmc = ? LIMIT 1"_s);
    Lookup supplier(c, u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s);
    Lookup codeInUse(c, u"SELECT spbh FROM sp_spb WHERE spbh = ? LIMIT 1"_s);
    Lookup nameInUse(c, u"SELECT spbh FROM sp_spb WHERE spmc = ? LIMIT 1"_s);
    QSet<QString> sheetCodes, sheetNames;

    // Only the rows that import are kept: rows of nothing but a value to the
    // right (skipped below) cost nothing here.
    std::vector<ImportRow> checked;
    std::vector<int> sheetRows;

    // Every row is checked first; nothing is written before all have passed.
    for (int r = 1; r < sheet.rowCount(); ++r) {
        if (o.checking && r > 1 && !o.checking(r - 1)) {
            out.interrupted = true;
            return out;
        }
        const int sheetRow = r + 1;
        const auto cell = [&](const QString& caption) { return sheet.text(r, at.value(caption)).trimmed(); };
        const auto col = [&](const QString& caption) { return at.value(caption) + 1; };
        ImportRow row;
        row.spbh = cell(u"商品编号"_s);
        row.spmc = cell(u"商品名称"_s);
        if (row.spbh.isEmpty() && row.spmc.isEmpty()) continue;
        if (sheet.text(r, 0).trimmed() == u"记录数"_s) break;
        // A text longer than its field is refused before anything else is
        // looked at, naming the cell.
        for (const auto& [caption, width] : textWidths()) {
            if (cell(caption).size() <= width) continue;
            out.ret = 1;
            out.row = sheetRow;
            out.column = col(caption);
            out.message = u"Excel第%1行第%2列:%3的长度超过%4个字符!"_s.arg(sheetRow).arg(out.column).arg(caption).arg(width);
            return out;
        }

        const QString lead = u"Excel第"_s + QString::number(sheetRow) + u"行:"_s;
        const QString byName = lead + u"商品名称为:"_s + row.spmc;
        std::optional<Refusal> refusal;
        const auto fail = [&](const QString& message, const QString& caption) {
            refusal = Refusal{message, col(caption)};
        };

        if (typedCodes) {
            if (row.spbh.isEmpty()) {
                fail(byName + u"的商品编号不能为空!"_s, u"商品编号"_s);
            } else if (sheetCodes.contains(row.spbh) || codeInUse.find(row.spbh)) {
                fail(lead + u"系统已经存在一个商品编号为:"_s + row.spbh + u"的信息了!"_s, u"商品编号"_s);
            }
        } else {
            row.spbh.clear();
        }
        if (!refusal && row.spmc.isEmpty()) {
            fail(lead + u"商品编号为:"_s + row.spbh + u"的商品名称不能为空!"_s, u"商品名称"_s);
        }
        if (!refusal && o.askDuplicateNames && (sheetNames.contains(row.spmc) || nameInUse.find(row.spmc))) {
            const QString q = u"系统已经存在一个商品名称为:"_s + row.spmc + u"的信息了,系统将省略这条商品信息,确定吗?"_s;
            if (o.confirm && o.confirm(q)) continue;
        }
        if (!refusal) {
            row.spflmc = cell(u"分类名称"_s);
            if (!row.spflmc.isEmpty()) {
                const auto flbh = category.find(row.spflmc);
                if (!flbh) {
                    fail(byName + u"的分类名称:"_s + row.spflmc +
                             u"不存在,请先将此分类名称加到商品分类信息界面中去!"_s,
                         u"分类名称"_s);
                } else {
                    row.spflbh = *flbh;
                }
            }
        }
        if (!refusal) {
            row.spdwmc = cell(u"库存单位"_s);
            if (row.spdwmc.isEmpty()) {
                fail(byName + u"的库存单位不能为空!"_s, u"库存单位"_s);
            } else if (!unit.find(row.spdwmc)) {
                fail(byName + u"的库存单位:"_s + row.spdwmc + u"不存在,请先将此库存单位加到商品单位信息界面中去!"_s,
                     u"库存单位"_s);
            }
        }
        struct Num {
            const char* caption;
            double* target;
            bool price;
        };
        const Num numbers[] = {{"成本价", &row.prices[0], true},    {"进价", &row.prices[1], true},
                               {"报价", &row.prices[2], true},      {"最低报价", &row.prices[3], true},
                               {"批发价", &row.prices[4], true},    {"零售价", &row.prices[5], true},
                               {"库存上限", &row.spkcsx, false},    {"库存下限", &row.spkcxx, false},
                               {"合理库存量", &row.sphlkcl, false}};
        for (const Num& n : numbers) {
            if (refusal) break;
            const QString caption = QString::fromUtf8(n.caption);
            const QString text = cell(caption);
            if (text.isEmpty()) {
                *n.target = 0;
            } else {
                const auto v = readDecimal(text);
                if (!v) {
                    fail(byName + u"的"_s + caption + u"不是小数类型!"_s, caption);
                    break;
                }
                *n.target = readDecimal(formatNumber(*v, n.price ? s.djgs : s.slgs)).value_or(0);
                if (*v < 0) {
                    fail(byName + u"的"_s + caption + u"不能小于零!"_s, caption);
                    break;
                }
            }
            if (n.target == &row.spkcxx && row.spkcsx > 0 && row.spkcsx < row.spkcxx) {
                fail(byName + u"的库存下限不能大于库存上限!"_s, u"库存下限"_s);
            }
        }
        if (!refusal) {
            row.mrgysbh = cell(u"默认供应商编号"_s);
            if (!row.mrgysbh.isEmpty()) {
                const auto name = supplier.find(row.mrgysbh);
                if (!name) {
                    fail(byName + u"的默认供应商编号:"_s + row.mrgysbh +
                             u"不存在,请先将此供应商编号加到往来单位信息界面中去!"_s,
                         u"默认供应商编号"_s);
                } else {
                    row.mrgysmc = *name;
                }
            }
        }
        if (!refusal) {
            const QString zk = cell(u"折扣(0到1)"_s);
            row.spzk = QVariant(QMetaType(QMetaType::Double));
            if (!zk.isEmpty()) {
                const auto v = readDecimal(zk);
                if (!v) {
                    fail(byName + u"的折扣(0到1)不是小数类型!"_s, u"折扣(0到1)"_s);
                } else if (*v < 0) {
                    fail(byName + u"的折扣(0到1)不能小于零!"_s, u"折扣(0到1)"_s);
                } else if (*v > 1) {
                    fail(byName + u"的折扣(0到1)不能大于1!"_s, u"折扣(0到1)"_s);
                } else {
                    row.spzk = *v;
                }
            }
        }
        if (!refusal) {
            row.spbdz = cell(u"不打折"_s);
            if (row.spbdz.isEmpty()) row.spbdz = u"N"_s;
            if (row.spbdz != u"Y"_s && row.spbdz != u"N"_s) {
                fail(byName + u"的不打折不正确,只能填写Y或N!"_s, u"不打折"_s);
            }
        }
        if (refusal) {
            out.ret = 1;
            out.message = refusal->message;
            out.row = sheetRow;
            out.column = refusal->column;
            return out;
        }
        row.spgg = cell(u"商品规格"_s);
        row.sptxm = cell(u"条码"_s);
        row.spms = cell(u"商品描述"_s);
        row.spbz = cell(u"备注"_s);
        if (typedCodes) sheetCodes.insert(row.spbh);
        sheetNames.insert(row.spmc);
        checked.push_back(std::move(row));
        sheetRows.push_back(sheetRow);
    }

    if (o.checking && !o.checking(sheet.rowCount() - 1)) {
        out.interrupted = true;
        return out;
    }
    if (checked.empty()) return out;

    try {
        db::Transaction tx(c);
        const QDateTime now = c.serverTime();
        db::Query insert = c.prepare(
            u"INSERT INTO sp_spb (spbh, spmc, spgg, spflbh, spflmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, "
            "spzk, spbdz, sptxm, spms, spbz, spkcsx, spkcxx, sphlkcl, mrgysbh, mrgysmc, spty, cj_rbh, cj_rxm, cj_rq, "
            "xg_rbh, xg_rxm, xg_rq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, "
            "?, ?, ?, ?)"_s);
        const int total = int(checked.size());
        for (int i = 0; i < total; ++i) {
            ImportRow& r = checked[i];
            if (!typedCodes) {
                r.spbh = database::nextNumber(c, {.kind = database::NumberKind::Code,
                                                  .digits = s.spbh_ws,
                                                  .key = u"SPBH"_s,
                                                  .prefix = s.spbh_qz,
                                                  .name = u"商品编号"_s,
                                                  .table = u"sp_spb"_s,
                                                  .field = u"spbh"_s});
                if (r.spbh.isEmpty()) {
                    return {.ret = 1,
                            .message = u"Excel第"_s + QString::number(sheetRows[i]) + u"行:生成编号时出现错误!"_s,
                            .row = sheetRows[i]};
                }
            }
            insert.bindAll({r.spbh, r.spmc, r.spgg, r.spflbh, r.spflmc, r.spdwmc, r.prices[0], r.prices[1],
                            r.prices[2], r.prices[3], r.prices[4], r.prices[5], r.spzk, r.spbdz, r.sptxm, r.spms,
                            r.spbz, r.spkcsx, r.spkcxx, r.sphlkcl, r.mrgysbh, r.mrgysmc, o.op.code, o.op.name, now,
                            o.op.code, o.op.name, now});
            insert.exec();
            if (o.progress && !o.progress(i + 1, total)) {
                out.interrupted = true;
                return out;
            }
        }
        tx.commit();
        out.imported = total;
        if (total >= database::kLargeImport) database::analyseTablesAfterWrite(c, {u"sp_spb"_s});
    } catch (const std::exception& e) {
        qWarning().noquote() << "goods import failed:" << e.what();
        return {.ret = 1, .message = u"导入数据时出现错误!"_s};
    }
    return out;
}

}  // namespace ld::goods
