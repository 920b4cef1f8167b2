#include "family/entry_settings.h"

#include "kit/db/sqldialect.h"

using namespace Qt::StringLiterals;

namespace ld::family {

EntrySettings loadEntrySettings(db::Connection& c, const QString& prefix) {
    EntrySettings out;
    auto q = c.exec(u"SELECT gjz, bt, sz, cs FROM sp_kdszb WHERE gjz LIKE ? ESCAPE '\\'"_s,
                    {db::SqlDialect::startsWithPattern(prefix)});
    while (q.next()) {
        const QString key = q.text(u"gjz"_s);
        out.insert(key.mid(prefix.size()), {q.text(u"bt"_s), q.text(u"sz"_s), q.text(u"cs"_s)});
    }
    return out;
}

Outcome saveEntrySettings(db::Connection& c, const QString& prefix, const std::vector<SettingWrite>& items) {
    try {
        db::Transaction tx(c);
        for (const SettingWrite& w : items) {
            const QString key = prefix + w.item;
            c.execute(u"DELETE FROM sp_kdszb WHERE gjz = ?"_s, {key});
            if (w.isDefault) continue;
            c.execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES (?, ?, ?, ?, ?)"_s,
                      {key, w.caption, w.row.bt, w.row.sz, w.row.cs});
        }
        tx.commit();
        return {};
    } catch (const db::DbError&) {
        return {.ret = 1, .message = u"保存数据时出现错误!"_s};
    }
}

BoxNumber readTaxRate(const QString& text) {
    const dataset::CheckedNumber n = dataset::parseNumber(text, {.min = 0, .max = 1000, .decimals = -1});
    switch (n.fault) {
    case dataset::NumberFault::None: return {.value = n.value};
    case dataset::NumberFault::Empty: return {};
    case dataset::NumberFault::NotNumber: return {.message = u"您输入的不是小数类型的税率(%)!"_s};
    case dataset::NumberFault::BelowMin: return {.message = u"税率(%)不能小于零!"_s};
    case dataset::NumberFault::AboveMax: return {.message = u"税率(%)不能大于1000!"_s};
    }
    return {};
}

BoxNumber readDefaultQuantity(const QString& text, int decimals) {
    dataset::NumberRule rule = kDefaultQuantity;
    rule.decimals = decimals;
    const dataset::CheckedNumber n = dataset::parseNumber(text, rule);
    switch (n.fault) {
    case dataset::NumberFault::None: return {.value = n.value};
    case dataset::NumberFault::Empty: return {.value = 0.0};
    case dataset::NumberFault::NotNumber: return {.message = u"您输入的不是小数类型的数量!"_s};
    case dataset::NumberFault::BelowMin: return {.message = u"输入的数量太小了!"_s};
    case dataset::NumberFault::AboveMax: return {.message = u"输入的数量太大了!"_s};
    }
    return {};
}

EntryConfig entryConfig(const EntrySettings& s, const QString& defaultPriceSource, const QString& categoryItem,
                        const QString& unknownPriceSource) {
    EntryConfig e;
    e.priceSource = defaultPriceSource;
    const auto required = [&s](const char* item) { return s.value(QString::fromLatin1(item)).bt == u"Y"_s; };
    const auto value = [&s](const char* item) { return s.value(QString::fromLatin1(item)).sz; };
    e.handlerRequired = required("jbr");
    e.partnerRequired = required("wldw");
    e.contactRequired = required("lxr");
    e.taxRequired = required("hsl");
    e.settlementRequired = required("jzfs");
    e.currencyRequired = required("bbmc");
    e.handler = value("jbr");
    e.warehouse = value("ckmc");
    e.partner = value("wldw");
    e.tax = value("hsl");
    e.settlement = value("jzfs");
    e.currency = value("bbmc");
    if (!categoryItem.isEmpty()) {
        e.categoryRequired = s.value(categoryItem).bt == u"Y"_s;
        e.category = s.value(categoryItem).sz;
    }
    if (s.contains(u"sl"_s)) e.quantity = value("sl");
    if (s.contains(u"dj"_s)) {
        bool ok = false;
        const int source = value("dj").toInt(&ok);
        if (ok && source >= 1 && source <= 8) e.priceSource = QString::number(source);
        else if (!unknownPriceSource.isEmpty()) e.priceSource = unknownPriceSource;
    }
    if (s.contains(u"zk"_s)) {
        const SettingRow z = s.value(u"zk"_s);
        if (z.bt == u"N"_s) {
            e.discountShown = false;
        } else {
            e.discountRule = QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}.contains(z.sz) ? z.sz : u"1"_s;
            if (e.discountRule == u"2"_s) e.discountFactor = z.cs;
        }
    }
    if (s.contains(u"cw"_s)) {
        const SettingRow w = s.value(u"cw"_s);
        e.moneyOn = w.bt != u"N"_s;
        e.moneyAudited = w.sz != u"2"_s;
    }
    e.cursorOnBarcode = value("gbwz") == u"2"_s;
    const QString after = value("bcwdjh");
    e.afterSave = (after == u"1"_s || after == u"2"_s) ? after : u"3"_s;
    return e;
}

}  // namespace ld::family
