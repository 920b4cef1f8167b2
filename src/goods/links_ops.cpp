#include "goods/links_ops.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace ld::goods {

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool listHas(const QStringList& items, const QString& text) {
    for (const QString& i : items)
        if (sameText(i, text)) return true;
    return false;
}

// True when a row other than `editing` holds the text in the picked field.
template <class Row, class Field>
bool otherRowHas(const std::vector<Row>& rows, int editing, const QString& text, Field field) {
    for (int i = 0; i < int(rows.size()); ++i)
        if (i != editing && sameText(field(rows[i]), text)) return true;
    return false;
}

}  // namespace

LinkOutcome checkPartnerLink(db::Connection& c, LinkSide side, LinkEntry& entry, const QStringList& units,
                             const std::vector<PartnerLink>& rows, int editing, const QString& djgs) {
    const bool customer = side == LinkSide::Customer;
    const QString who = customer ? u"客户"_s : u"供应商"_s;
    const QString codeBox = customer ? u"Edit13"_s : u"Edit10"_s;
    const QString priceBox = customer ? u"Edit81"_s : u"Edit91"_s;
    const QString unitBox = customer ? u"ComboBox71"_s : u"ComboBox81"_s;
    LinkOutcome out;
    const auto refuse = [&out](const QString& message, const QString& focus) {
        out.ret = 1;
        out.message = message;
        out.focus = focus;
        return out;
    };
    entry.partner = entry.partner.trimmed();
    if (entry.partner.isEmpty()) return refuse(who + u"编号不能为空!"_s, codeBox);
    auto q = c.exec(u"SELECT wldwmc, ty FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {entry.partner});
    if (!q.next()) return refuse(who + u"信息中没有这个"_s + who + u"编号!"_s, codeBox);
    if (q.text(u"ty"_s) == u"Y"_s) return refuse(u"这个"_s + who + u"编号已经被停用,不能再用!"_s, codeBox);
    out.row.partnerName = q.text(u"wldwmc"_s);

    double price = 0;
    if (entry.price.trimmed().isEmpty()) {
        entry.price = u"0"_s;
    } else {
        const auto v = readDecimal(entry.price);
        if (!v) return refuse(u"您输入的不是小数类型的单价!"_s, priceBox);
        entry.price = formatNumber(*v, djgs);
        price = readDecimal(entry.price).value_or(0);
        if (price < 0) return refuse(u"单价不能小于零!"_s, priceBox);
    }
    if (entry.unit.isEmpty()) return refuse(u"交易单位不能为空!"_s, unitBox);
    if (!listHas(units, entry.unit)) return refuse(u"没有这个交易单位,请从下拉框中选择!"_s, unitBox);

    if (otherRowHas(rows, editing, entry.partner, [](const PartnerLink& r) { return r.partner; }))
        out.duplicateQuestion = u"此"_s + who + u"已经与这个商品关联过了,是否还要关联?"_s;
    out.row.id = editing >= 0 && editing < int(rows.size()) ? rows[editing].id : 0;
    out.row.partner = entry.partner;
    out.row.spdj = price;
    out.row.jydw = entry.unit;
    out.row.partNumber = entry.partNumber;
    out.row.bz = entry.bz;
    return out;
}

RowOutcome checkBarcode(const QString& barcode, const std::vector<ExtraBarcode>& rows, int editing) {
    if (barcode.isEmpty()) return {1, u"条码不能为空!"_s, u"Edit20"_s};
    if (otherRowHas(rows, editing, barcode, [](const ExtraBarcode& r) { return r.sptxm; }))
        return {1, u"此条码"_s + barcode + u"已经与这个商品关联过了!"_s, u"Edit20"_s};
    return {};
}

BarcodesOutcome checkNewBarcodes(const QString& lines, const std::vector<ExtraBarcode>& rows) {
    BarcodesOutcome out;
    QStringList kept;
    for (const QString& line : lines.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) kept << t;
    }
    out.cleaned = kept.join(u'\n');
    if (kept.isEmpty()) {
        out.ret = 1;
        out.message = u"条码不能为空!"_s;
        out.focus = u"Memo20"_s;
        return out;
    }
    QSet<QString> seen;
    for (const ExtraBarcode& r : rows) seen.insert(r.sptxm.toLower());
    for (const QString& b : kept) {
        if (seen.contains(b.toLower())) {
            out.skipped << u"此条码"_s + b + u"已经与这个商品关联过了,将跳过!"_s;
            continue;
        }
        seen.insert(b.toLower());
        out.added << b;
    }
    return out;
}

UnitOutcome checkExtraUnit(UnitEntry& entry, const QStringList& units, const QString& stockUnit,
                           const std::vector<ExtraUnit>& rows, int editing, const QString& slgs) {
    UnitOutcome out;
    const auto refuse = [&out](const QString& message, const QString& focus) {
        out.ret = 1;
        out.message = message;
        out.focus = focus;
        return out;
    };
    // Both quantities share their checks; only the words differ.
    const auto quantity = [&](QString& text, const QString& word, double* value) -> bool {
        if (text.trimmed().isEmpty()) {
            out.message = word + u"不能为空!"_s;
            return false;
        }
        const auto v = readDecimal(text);
        if (!v) {
            out.message = u"您输入的不是小数类型的"_s + word + u"!"_s;
            return false;
        }
        text = formatNumber(*v, slgs);
        *value = readDecimal(text).value_or(0);
        if (*value <= 0) {
            out.message = word + u"必须大于零!"_s;
            return false;
        }
        return true;
    };
    double one = 0, two = 0;
    if (!quantity(entry.snone, u"数量1"_s, &one)) return refuse(out.message, u"Edit94"_s);
    if (entry.dwmc.isEmpty()) return refuse(u"单位不能为空!"_s, u"ComboBox95"_s);
    if (!listHas(units, entry.dwmc)) return refuse(u"没有这个单位,请从下拉框中选择!"_s, u"ComboBox95"_s);
    if (sameText(entry.dwmc, stockUnit)) return refuse(u"这个单位是商品的库存单位,没有必要再添加!"_s, u"ComboBox95"_s);
    if (!quantity(entry.sntwo, u"数量2"_s, &two)) return refuse(out.message, u"Edit96"_s);
    if (otherRowHas(rows, editing, entry.dwmc, [](const ExtraUnit& r) { return r.dwmc; }))
        return refuse(u"此单位已经与这个商品关联过了!"_s, u"ComboBox95"_s);
    out.row.id = editing >= 0 && editing < int(rows.size()) ? rows[editing].id : 0;
    out.row.dwmc = entry.dwmc;
    out.row.snone = one;
    out.row.sntwo = two;
    return out;
}

}  // namespace ld::goods
