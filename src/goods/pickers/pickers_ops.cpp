#include "goods/pickers/pickers_ops.h"

#include <stdexcept>

#include "kit/db/sqldialect.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

namespace {
const QString kNumeric = u"数字"_s;

QString checkedColumn(const QString& code) {
    if (!isCustomColumnCode(code)) throw std::invalid_argument("not a custom column code: " + code.toStdString());
    return db::SqlDialect::quoteIdentifier(code);
}

void addContains(db::Where& w, const db::SqlDialect& d, const QString& expr, const QString& text) {
    if (!text.isEmpty()) w.add(d.likeInsensitive(expr), db::SqlDialect::containsPattern(text));
}

// The goods item's own barcode or one of its extra barcodes contains the text.
void addBarcode(db::Where& w, const db::SqlDialect& d, const QString& alias, const QString& text) {
    if (text.isEmpty()) return;
    const QString p = db::SqlDialect::containsPattern(text);
    w.add(u"("_s + d.likeInsensitive(alias + u"sptxm"_s) + u" OR EXISTS (SELECT 1 FROM sp_sp_txmb t WHERE t.spbh = "_s +
              alias + u"spbh AND "_s + d.likeInsensitive(u"t.sptxm"_s) + u"))"_s,
          QVariantList{p, p});
}

void addCategory(db::Where& w, const QString& expr, const QString& flbh) {
    if (flbh.isEmpty() || flbh == u"0000"_s) return;
    w.add(expr + u" LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(flbh));
}
}  // namespace

std::vector<CriterionRow> criterionRows(const std::vector<CriterionColumn>& columns, bool fromPicker) {
    std::vector<CriterionRow> rows;
    for (const CriterionColumn& c : columns) {
        if (fromPicker && c.hiddenInDocuments) continue;
        const bool contains = c.cyz.trimmed().isEmpty() && c.nx != kNumeric;
        rows.push_back({c.zdbh, contains ? c.zdmc + u"%"_s : c.zdmc, {}, c.nx, c.cyz});
    }
    return rows;
}

QStringList criterionChoices(const CriterionRow& row) {
    QStringList list{QString()};
    for (const QString& line : row.cyz.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) list << t;
    }
    return list;
}

QString checkCriterion(const CriterionRow& row) {
    if (row.nx == kNumeric && !row.zdnr.isEmpty() && !readDecimal(row.zdnr)) {
        return row.zdmc + u"必须为小数类型!"_s;
    }
    return {};
}

void addCustomCriteria(db::Where& w, const db::SqlDialect& d, const std::vector<CriterionRow>& rows,
                       const QString& prefix) {
    for (const CriterionRow& r : rows) {
        if (r.zdnr.isEmpty()) continue;
        const QString column = prefix + checkedColumn(r.zdbh);
        if (r.nx == kNumeric) {
            const std::optional<double> v = readDecimal(r.zdnr);
            if (!v) throw std::invalid_argument("custom criterion is not a number");
            w.add(column + u" = ?"_s, *v);
        } else if (!r.cyz.trimmed().isEmpty()) {
            w.add(column + u" = ?"_s, r.zdnr);
        } else {
            addContains(w, d, column, r.zdnr);
        }
    }
}

Statement searchGoods(const db::SqlDialect& d, const GoodsCriteria& k, const std::vector<CriterionRow>& custom) {
    Statement s = searchGoods(d, k);
    db::Where w;
    addCustomCriteria(w, d, custom, {});
    if (w.isEmpty()) return s;
    // The custom criteria come after the search's own, before the order.
    const QString order = u" ORDER BY id DESC"_s;
    QString head = s.sql.endsWith(order) ? s.sql.chopped(order.size()) : s.sql;
    head += head.contains(u" WHERE "_s) ? u" AND "_s + w.andSql() : w.sql();
    s.sql = head + order;
    s.values += w.values();
    return s;
}

QString customSelectList(const std::vector<dataset::CustomColumn>& columns) {
    QString list;
    for (const dataset::CustomColumn& c : columns) {
        if (c.pickerOnly()) continue;
        list += u", hh."_s + checkedColumn(c.zdbh);
    }
    return list;
}

const LinkTable& supplierLinks() {
    static const LinkTable t{u"sp_sp_gysb"_s, u"gysbh"_s, u"gyslh"_s};
    return t;
}

const LinkTable& customerLinks() {
    static const LinkTable t{u"sp_sp_khb"_s, u"khbh"_s, u"khlh"_s};
    return t;
}

Statement partnerGoods(const db::SqlDialect& d, const LinkTable& t, const QString& partner, const LinkFilter& f,
                       bool first100, const std::vector<dataset::CustomColumn>& columns) {
    // The table and column names come from the two descriptions above, never from input.
    const QString lh = u"b."_s + t.partNumber;
    db::Where w;
    w.add(u"b."_s + t.partner + u" = ?"_s, partner);
    addContains(w, d, u"hh.spbh"_s, f.spbh);
    addContains(w, d, u"hh.spmc"_s, f.spmc);
    addBarcode(w, d, u"hh."_s, f.txm);
    addContains(w, d, lh, f.lh);
    addCategory(w, u"hh.spflbh"_s, f.flbh);
    if (!f.exactSpbh.isEmpty()) w.add(u"hh.spbh = ?"_s, f.exactSpbh);
    if (!f.jydw.isEmpty()) w.add(u"b.jydw = ?"_s, f.jydw);
    addContains(w, d, u"hh.spgg"_s, f.spgg);
    addContains(w, d, u"hh.spms"_s, f.spms);
    QString sql =
        u"SELECT hh.spbh, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, "
        "hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk, "
        "b.spdj, "_s +
        lh + u", b.jydw, b.bz"_s + customSelectList(columns) + u" FROM "_s + t.table +
        u" b INNER JOIN sp_spb hh ON hh.spbh = b.spbh"_s + w.sql() + u" ORDER BY hh.spbh, "_s + lh + u", b.id"_s;
    if (first100) sql += u" LIMIT 100"_s;
    return {sql, w.values()};
}

namespace {
// The goods criteria the stock-alarm and the purchase-plan lists share.
void addGoodsCriteria(db::Where& w, const db::SqlDialect& d, const AlarmFilter& f) {
    if (!f.exactSpbh.isEmpty()) w.add(u"hh.spbh = ?"_s, f.exactSpbh);
    addContains(w, d, u"hh.spmc"_s, f.spmc);
    addContains(w, d, u"hh.spgg"_s, f.spgg);
    addCategory(w, u"hh.spflbh"_s, f.flbh);
    if (!f.spdwmc.isEmpty()) w.add(u"hh.spdwmc = ?"_s, f.spdwmc);
    addBarcode(w, d, u"hh."_s, f.txm);
    addContains(w, d, u"hh.spms"_s, f.spms);
}
const QString kStockTotals =
    u" FROM sp_spb hh LEFT JOIN (SELECT spbh, SUM(kcsl) AS sumkcsl FROM sp_spkcb GROUP BY spbh) b ON hh.spbh = b.spbh"_s;
}  // namespace

Statement stockAlarmGoods(const db::SqlDialect& d, const AlarmFilter& f, bool first100,
                          const std::vector<dataset::CustomColumn>& columns) {
    db::Where w;
    w.add(u"COALESCE(b.sumkcsl, 0) < hh.spkcxx"_s);
    addGoodsCriteria(w, d, f);
    addCustomCriteria(w, d, f.custom, u"hh."_s);
    QString sql =
        u"SELECT hh.spbh, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, "
        "hh.spkcxx, hh.spkcsx, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk, "
        "COALESCE(b.sumkcsl, 0) AS sumkcsl"_s +
        customSelectList(columns) + kStockTotals + w.sql() + u" ORDER BY hh.spbh"_s;
    if (first100) sql += u" LIMIT 100"_s;
    return {sql, w.values()};
}

Statement purchasePlanGoods(const db::SqlDialect& d, const PlanFilter& f, bool first100,
                            const std::vector<dataset::CustomColumn>& columns) {
    db::Where w;
    w.add(u"COALESCE(b.sumkcsl, 0) < hh.sphlkcl AND hh.sphlkcl > 0"_s);
    addGoodsCriteria(w, d, f);
    if (!f.mrgysbh.isEmpty()) w.add(u"hh.mrgysbh = ?"_s, f.mrgysbh);
    addContains(w, d, u"hh.mrgysmc"_s, f.mrgysmc);
    addCustomCriteria(w, d, f.custom, u"hh."_s);
    QString sql =
        u"SELECT hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.sphlkcl, hh.mrgysbh, "
        "hh.mrgysmc, hh.spflbh, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk, "
        "COALESCE(b.sumkcsl, 0) AS sumkcsl, hh.sphlkcl - COALESCE(b.sumkcsl, 0) AS cysl"_s +
        customSelectList(columns) + kStockTotals + w.sql() + u" ORDER BY hh.mrgysbh, hh.spbh"_s;
    if (first100) sql += u" LIMIT 100"_s;
    return {sql, w.values()};
}

Statement goodsWithBarcode(const QString& txm) {
    return {u"SELECT * FROM sp_spb WHERE sptxm = ? OR EXISTS (SELECT 1 FROM sp_sp_txmb t WHERE t.spbh = sp_spb.spbh "
            "AND t.sptxm = ?) ORDER BY id DESC"_s,
            {txm, txm}};
}

// ---- barcode labels ----

LabelSettings loadLabelSettings(db::Connection& c) {
    LabelSettings s;
    auto q = c.exec(u"SELECT gjz, sz FROM sp_kdszb WHERE gjz IN ('txmxx_sl', 'txmxx_dj')"_s);
    while (q.next()) {
        if (q.text(u"gjz"_s) == u"txmxx_sl"_s) s.sl = q.text(u"sz"_s);
        if (q.text(u"gjz"_s) == u"txmxx_dj"_s) s.dj = q.text(u"sz"_s);
    }
    return s;
}

namespace {
void writeSetting(db::Connection& c, const QString& key, const QString& caption, const QString& value) {
    if (c.execute(u"UPDATE sp_kdszb SET mc = ?, bt = 'N', sz = ? WHERE gjz = ?"_s, {caption, value, key}) == 0) {
        c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, ?, 'N', ?)"_s, {key, caption, value});
    }
}
}  // namespace

LabelOutcome saveLabelSettings(db::Connection& c, const QString& quantity, const QString& priceSource) {
    LabelOutcome o;
    QString sl = quantity.trimmed().isEmpty() ? u"1"_s : quantity.trimmed();
    const std::optional<qint64> n = readInteger(sl);
    if (!n) return {1, u"您输入的不是整数类型的打印数量!"_s, {}};
    if (*n <= 0) return {1, u"打印数量要大于零!"_s, {}};
    if (*n >= 10001) return {1, u"输入的打印数量太大了!"_s, {}};
    sl = QString::number(*n);
    static const QStringList sources{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s};
    const QString dj = sources.contains(priceSource) ? priceSource : u"6"_s;
    db::Transaction t(c);
    if (sl == u"1"_s) {
        c.execute(u"DELETE FROM sp_kdszb WHERE gjz = 'txmxx_sl'"_s);
    } else {
        writeSetting(c, u"txmxx_sl"_s, u"打印数量"_s, sl);
    }
    if (dj == u"6"_s) {
        c.execute(u"DELETE FROM sp_kdszb WHERE gjz = 'txmxx_dj'"_s);
    } else {
        writeSetting(c, u"txmxx_dj"_s, u"单价"_s, dj);
    }
    t.commit();
    o.saved = {sl, dj};
    return o;
}

void addLabelFields(dataset::DataSet& data, const std::vector<dataset::CustomColumn>& columns,
                    const dataset::NumberFormats& formats) {
    for (const char* name : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflmc"}) {
        data.addField(QString::fromLatin1(name), dataset::FieldType::Text, 100);
    }
    data.addField({.name = u"dj"_s, .type = dataset::FieldType::Float, .displayFormat = formats.djgs});
    data.addField({.name = u"sl"_s, .type = dataset::FieldType::Float, .displayFormat = formats.slgs});
    dataset::AddCustomFields(data, columns, u"N"_s, u"Y"_s, nullptr, formats.tygs);
}

bool checkLabelLine(dataset::DataSet& line, QString& message, const dataset::NumberFormats& formats) {
    const int row = line.current();
    const int dj = line.requireField(u"dj"_s);
    const int sl = line.requireField(u"sl"_s);
    const double price =
        line.isNull(row, dj) ? 0.0 : dataset::roundTo(line.number(row, dj), dataset::formatDecimals(formats.djgs));
    line.setValue(row, dj, price);
    if (price < 0) {
        message = u"必须为不能小于零的小数类型的单价!"_s;
        return false;
    }
    const double count = line.isNull(row, sl) ? 1.0 : dataset::roundTo(line.number(row, sl), 0);
    line.setValue(row, sl, count);
    if (count <= 0) {
        message = u"必须为大于零的整数类型的打印数量!"_s;
        return false;
    }
    return true;
}

void expandLabels(const dataset::DataSet& list, dataset::DataSet& labels, LabelText text) {
    labels.emptyDataSet();
    const int sl = list.requireField(u"sl"_s);
    const int spbh = list.requireField(u"spbh"_s);
    const int sptxm = list.requireField(u"sptxm"_s);
    std::vector<int> from(labels.fieldCount(), -1);
    for (int i = 0; i < labels.fieldCount(); ++i) from[i] = list.fieldIndex(labels.field(i).name);
    const int target = labels.fieldIndex(u"sptxm"_s);
    for (int row = 0; row < list.rowCount(); ++row) {
        const qint64 n = qint64(list.number(row, sl));  // the fraction is cut off
        QVariantList values;
        for (int i = 0; i < labels.fieldCount(); ++i) values << (from[i] < 0 ? QVariant() : list.value(row, from[i]));
        const QString barcode = list.text(row, sptxm);
        const QString code = list.text(row, spbh);
        if (target >= 0) {
            if (text == LabelText::BarcodeOrCode && barcode.isEmpty()) values[target] = code;
            if (text == LabelText::Code) values[target] = code;
        }
        for (qint64 k = 0; k < n; ++k) labels.appendRow(values);
    }
}

}  // namespace ld::goods
