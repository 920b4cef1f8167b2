#pragma once

#include <QMap>
#include <QString>
#include <vector>

#include "family/document_ops.h"
#include "kit/dataset/numbers.h"

namespace ld::family {

// One stored choice of a kind's entry settings (a row of sp_kdszb).
struct SettingRow {
    QString bt;
    QString sz;
    QString cs;
};

// The rows of one kind by item ("jbr", "dj", ...); an item without a row is at
// its built-in default.
using EntrySettings = QMap<QString, SettingRow>;

// Reads the kind's rows: keys prefix + item.
EntrySettings loadEntrySettings(db::Connection& c, const QString& prefix);

// One item as the settings form saves it. An item at its default has no row:
// saving deletes it.
struct SettingWrite {
    QString item;
    QString caption;  // `mc`
    SettingRow row;
    bool isDefault = false;
};

// Writes or deletes every item in one transaction; "保存数据时出现错误!" on failure.
Outcome saveEntrySettings(db::Connection& c, const QString& prefix, const std::vector<SettingWrite>& items);

// The default quantity of a new line lies within ±1000000.
inline constexpr dataset::NumberRule kDefaultQuantity{.min = -1000000, .max = 1000000, .decimals = -1};

// A number read from a box: the value, or the system's message for the box.
struct BoxNumber {
    std::optional<double> value;  // empty for an empty box
    QString message;              // set when the text is refused
    bool ok() const { return message.isEmpty(); }
};
// The tax rate in percent, 0 to 1000; an empty box gives no value.
BoxNumber readTaxRate(const QString& text);
// The default quantity, rounded to `decimals`; an empty box gives 0.
BoxNumber readDefaultQuantity(const QString& text, int decimals);

// What the entry form makes of the rows.
struct EntryConfig {
    // Required header fields and the values a new document starts with.
    bool handlerRequired = false, partnerRequired = false, contactRequired = false, taxRequired = false,
         settlementRequired = false, currencyRequired = false;
    QString handler, warehouse, partner, tax, settlement, currency;
    // The header category of kinds that have one (item named by its column).
    bool categoryRequired = false;
    QString category;
    QString quantity = QStringLiteral("0");
    QString priceSource;               // "1".."8"
    bool discountShown = true;
    QString discountRule = QStringLiteral("1");
    QString discountFactor = QStringLiteral("1");
    bool moneyOn = true;
    bool moneyAudited = true;
    bool cursorOnBarcode = false;
    QString afterSave = QStringLiteral("3");  // "1" new document, "2" print, "3" nothing
};

// Applies the rows over the built-in defaults; `defaultPriceSource` is the
// kind's own ("2" purchase price for purchase documents); `categoryItem` the
// item of the kind's header category ("rklb"), empty when it has none;
// `unknownPriceSource` the source a row outside "1".."8" stands for (empty:
// the default source).
EntryConfig entryConfig(const EntrySettings& s, const QString& defaultPriceSource, const QString& categoryItem = {},
                        const QString& unknownPriceSource = {});

}  // namespace ld::family
