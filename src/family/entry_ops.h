#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "family/documentkind.h"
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
std::vector<Contact> contactsOf(db::Connection& c, const QString& wldwbh);
// The contact with this id and partner, or one with id 0 when there is none.
Contact contactById(db::Connection& c, qint64 id, const QString& wldwbh);

// Goods whose code contains the typed text (at most two: one means that
// item, two means the operator must choose).
std::vector<Row> goodsByCode(db::Connection& c, const QString& code);
// Goods whose own barcode or an extra barcode equals the scanned text (at most two).
std::vector<Row> goodsByBarcode(db::Connection& c, const QString& barcode);

// The price a new line takes by the kind's price source: "1" cost price,
// "2" purchase price, "3" list price, "4" lowest price, "5" wholesale,
// "6" retail, "7" zero, "8" the stock unit cost in the warehouse.
double priceFor(db::Connection& c, const Row& goods, const QString& source, const QString& ckbh);
// The discount a new line takes: "1" none, "2" the settings' factor, "3"
// the goods' own discount, "4" the partner's discount before the goods' own.
// A discount outside 0..1 or empty counts as none.
double discountFor(const QString& rule, const QString& factor, const Row& goods, const QString& partnerZk);

// The list's header statements: the newest `limit` documents of the kind
// (0: all), newest first. Kinds sharing tables are told apart by the prefix.
QString headerListSql(const DocumentKind& k, int limit);
// The lines of one document in saving order, with the goods custom columns.
QString lineListSql(const DocumentKind& k, const QString& customSelect);

// The header row of a document, re-read by number; empty when deleted.
Row readHeader(db::Connection& c, const DocumentKind& k, const QString& djbh);
// The line rows of a document in saving order.
std::vector<Row> readLines(db::Connection& c, const DocumentKind& k, const QString& djbh);

}  // namespace ld::family
