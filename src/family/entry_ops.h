#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "family/documentkind.h"
#include "goods/goods_ops.h"
#include "goods/pickers/pick_rules.h"
#include "kit/db/connection.h"

namespace ld::family {

// The plain code behind a document entry form: look-ups of staff, partners,
// contacts, warehouses and goods, the price and discount a new line takes,
// and the statements of the management list. Values are always bound; the
// table and column names come from the program, never from the operator.

// One row by column name; empty when nothing matched.
using Row = QVariantMap;

// The first row of `table` whose `column` equals the value.
Row lookupRow(db::Connection& c, const QString& table, const QString& column, const QVariant& value);
// The trading partner a typed code names, the case of its letters aside, as
// the line bar and the searches find codes; a partner whose code matches
// exactly comes first. Empty when none matches.
Row partnerByCode(db::Connection& c, const QString& code);
// The values of one column of a dictionary table, sorted.
QStringList namesOf(db::Connection& c, const QString& table, const QString& column);

// A contact of a partner. The id travels as the combo item's data, so a
// name holding brackets never changes which contact is meant.
struct Contact {
    qint64 id = 0;
    QString xm;
    QString bm;
    QString lxdh;
    QString shouji;
    // The text of the contact's combo item: name + "【" + id + "】".
    QString itemText() const;
};
// The partner's contacts in the order they were added, or `byName`.
std::vector<Contact> contactsOf(db::Connection& c, const QString& wldwbh, bool byName = false);
// The contact with this id and partner, or one with id 0 when there is none.
Contact contactById(db::Connection& c, qint64 id, const QString& wldwbh);
// The contact id an item text carries between "【" and "】" (the last such
// pair, so a name holding brackets still gives its id); nothing when the text
// holds no pair or no whole number between them.
std::optional<qint64> contactIdOf(const QString& itemText);

// The read-only boxes an entry form header shows the partner in, with their
// captions and the partner columns (`sp_wldwb`) they show.
struct PartnerBox {
    const char* box;
    const char* label;
    const char* column;
};
inline constexpr PartnerBox kPartnerBoxes[] = {{"Edit50", "地址", "dz"},     {"Edit31", "邮编", "yb"},
                                               {"Edit51", "座机", "dh"},     {"Edit32", "手机", "shouji"},
                                               {"Edit52", "传真", "cz"},     {"Edit35", "折扣", "zk"}};

// Goods whose code contains the typed text, letter case aside (at most two:
// one means that item, two means the operator must choose).
std::vector<Row> goodsByCode(db::Connection& c, const QString& code);
// The goods item whose code is the typed text, letter case aside (the one
// spelt exactly so first); empty when none.
Row goodsOfCode(db::Connection& c, const QString& code);
// Goods whose own barcode or an extra barcode equals the scanned text (at most two).
std::vector<Row> goodsByBarcode(db::Connection& c, const QString& barcode);
// Every goods item a typed code or a scanned barcode matches, in code order:
// the goods picker lists them when more than one does.
goods::Statement goodsMatchingCode(const QString& code);
goods::Statement goodsMatchingBarcode(const QString& barcode);

// The price and discount rules and the pickers' ticks, which the goods
// pickers share and which sit below the framework.
using goods::GoodsPrices;
using goods::ruleDiscount;
using goods::sourcePrice;
GoodsPrices goodsPrices(const Row& goods);

// The price a new line of an entry form takes from a goods row: the source's
// price, or for "8" the stock unit cost in the warehouse named `ckmc`
// (get_kcdj). Nothing when that look-up fails or answers no number: the line
// is then not added.
std::optional<double> priceFor(db::Connection& c, const Row& goods, const QString& source, const QString& ckmc);
// The discount a new line takes from a goods row by `ruleDiscount`, as a number.
double discountFor(const QString& rule, const QString& factor, const Row& goods, const QString& partnerZk);

using goods::continuousPick;
using goods::omitCompleted;
using goods::setContinuousPick;
using goods::setOmitCompleted;

// The list's header statements: the newest `limit` documents of the kind
// (0: all), newest first. Kinds sharing tables are told apart by the prefix.
QString headerListSql(const DocumentKind& k, int limit);
// The lines of one document in saving order, with the goods custom columns;
// those of line set `set` for a kind of several.
QString lineListSql(const DocumentKind& k, const QString& customSelect, int set = 0);

// The header row of a document, re-read by number; empty when deleted.
Row readHeader(db::Connection& c, const DocumentKind& k, const QString& djbh);
// The line rows of a document in saving order, with the goods columns of
// `customSelect` (",hh.zd0001...") read from the goods table.
std::vector<Row> readLines(db::Connection& c, const DocumentKind& k, const QString& djbh,
                           const QString& customSelect = {}, int set = 0);

}  // namespace ld::family
