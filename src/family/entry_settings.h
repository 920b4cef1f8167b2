#pragma once

#include <QMap>
#include <QString>
#include <vector>

#include "family/document_ops.h"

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

// What the entry form makes of the rows.
struct EntryConfig {
    // Required header fields and the values a new document starts with.
    bool handlerRequired = false, partnerRequired = false, contactRequired = false, taxRequired = false,
         settlementRequired = false, currencyRequired = false;
    QString handler, warehouse, partner, tax, settlement, currency;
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
// kind's own ("2" purchase price for purchase documents).
EntryConfig entryConfig(const EntrySettings& s, const QString& defaultPriceSource);

}  // namespace ld::family
