#pragma once

// The reading side of the stock routines: which tables and columns an
// account set has, the locked document header with its warehouses and cost
// rule, every line set of a document with its goods' unit conversion, and
// the movements the legs make of those lines. Shared by the routines' files only.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>
#include <vector>

#include "database/locked_header.h"
#include "database/schema.h"
#include "database/stock_book.h"
#include "database/stock_routines.h"

namespace ld::database::stockwork {

using namespace Qt::StringLiterals;

// The goods' unit conversion of a document: the first conversion row of
// each goods item and unit (unit names compared without letter case); a unit
// without a usable row is the stock unit.
class UnitFactors {
public:
    // One conversion row, as read beside the document's lines.
    void add(const QString& spbh, const QString& dwmc, double snone, double sntwo) {
        const QString key = spbh + QChar(0) + dwmc.toLower();
        if (m_factors.contains(key)) return;
        m_factors.insert(key, snone > 0 && sntwo > 0 ? std::pair{sntwo, snone} : std::pair{1.0, 1.0});
    }
    // A quantity in `unit` in stock units: q x sntwo / snone, in that order,
    // as the statements of the set-based audit work it out.
    double inStockUnits(const QString& spbh, const QString& unit, double quantity) const {
        const auto [sntwo, snone] = m_factors.value(spbh + QChar(0) + unit.toLower(), {1.0, 1.0});
        return quantity * sntwo / snone;
    }

private:
    QHash<QString, std::pair<double, double>> m_factors;  // sntwo, snone
};

// The stock cost method in force: the setting's name, 商品成本价 when the
// account set has no setting row.
QString costMethodOf(const QVariant& mc);
QString costMethod(db::Connection& c);
// The goods column that values an outgoing line for the two fixed cost
// methods; empty when the stock row's own unit cost does.
QString fixedPriceColumn(const QString& method);

// Which tables and columns an account set has, from its schema description,
// so the routines ask the database's catalogue nothing on every audit. Only a
// table the description does not know (a test's own) is looked up there.
class Catalogue {
public:
    explicit Catalogue(db::Connection& c) : m_c(c) {}
    bool contains(const QString& table) const {
        if (findTable(table)) return true;
        if (!m_listed) {
            m_tables = m_c.tables();
            m_listed = true;
        }
        return m_tables.contains(table);
    }
    QStringList columns(const QString& table) const {
        const Table* t = findTable(table);
        if (!t) return m_c.columns(table);
        QStringList names;
        for (const Column& col : t->columns) names << col.name;
        return names;
    }

private:
    db::Connection& m_c;
    mutable QStringList m_tables;
    mutable bool m_listed = false;
};

QString warehouseName(db::Connection& c, const Catalogue& tables, const QString& ckbh,
                      const QString& fallback);

// A warehouse as the ledger names it: its code and its name.
struct Warehouse {
    QString ckbh;
    QString ckmc;
    bool listed = false;  // the warehouse list holds the code
};

// The header columns naming the warehouses a kind's legs move, each once, in
// the order the legs name them.
QStringList warehouseColumns(const std::vector<StockLeg>& legs);

// The part of a header statement that reads the warehouses the legs move:
// each named as in the warehouse list when it is there (the list holds each
// code once at most), else by the header's own name column.
struct WarehouseSelect {
    QStringList codeColumns;
    QStringList nameColumns;
    bool listed = false;

    WarehouseSelect(const Catalogue& tables, const QStringList& headerColumns, const std::vector<StockLeg>& legs) {
        codeColumns = warehouseColumns(legs);
        for (const QString& code : codeColumns) {
            QString name;
            for (const StockLeg& leg : legs) {
                if (leg.warehouseColumn == code) name = leg.warehouseNameColumn;
            }
            nameColumns << (headerColumns.contains(name) ? name : QString());
        }
        listed = !codeColumns.isEmpty() && tables.contains(u"sp_ckb"_s);
    }
    void select(QStringList* columns) const {
        if (!listed) return;
        for (qsizetype i = 0; i < codeColumns.size(); ++i) {
            const QString n = QString::number(i);
            *columns << u"w"_s + n + u".ckbh AS ld_listed_code"_s + n << u"w"_s + n + u".ckmc AS ld_listed_name"_s + n;
        }
    }
    QString joins() const {
        QString sql;
        if (!listed) return sql;
        for (qsizetype i = 0; i < codeColumns.size(); ++i) {
            const QString w = u"w"_s + QString::number(i);
            sql += u" LEFT JOIN sp_ckb "_s + w + u" ON "_s + w + u".ckbh = h."_s + codeColumns[i];
        }
        return sql;
    }
    QMap<QString, Warehouse> read(const db::Query& f) const {
        QMap<QString, Warehouse> out;
        for (qsizetype i = 0; i < codeColumns.size(); ++i) {
            const QString n = QString::number(i);
            Warehouse w{f.text(codeColumns[i]), QString(), false};
            if (!nameColumns[i].isEmpty()) w.ckmc = f.text(nameColumns[i]);
            if (listed && !f.isNull(u"ld_listed_code"_s + n)) {
                w.ckmc = f.text(u"ld_listed_name"_s + n);
                w.listed = true;
            }
            out.insert(codeColumns[i], w);
        }
        return out;
    }
};

// The document header as a routine starts from it: its state, the warehouses
// its legs move (by header column), the cost rule in force, the currency's
// rate, whether the audit was already applied, and the whole row as stored.
struct Header {
    HeaderState state;
    QMap<QString, Warehouse> warehouses;
    QString bbmc;
    QDateTime kdrq;
    bool applied = false;
    QString method;              // the cost method
    bool kindTakesPart = false;  // whether the kind moves the stock cost
    double rate = 1.0;
    QVariantMap row;
};

// Locks the header row and reads everything a routine needs before it
// touches stock, in one statement; a header the caller holds locked
// (`locked`) is read without locking it again.
Header lockAndReadHeader(db::Connection& c, const Catalogue& tables, const StockKind& k,
                         const std::vector<StockLeg>& legs, const QString& djbh, bool auditing, bool locked = false);

// The line sets a kind's audit reads, the one source lines and line costs go
// with first, then those of the legs in the order the legs name them.
QStringList lineSetsOf(const StockKind& k, const std::vector<StockLeg>& legs);

// One document line as the movements need it: its quantity columns in the
// order the set's reading asked for them.
struct Line {
    qint64 id = 0;
    QString spbh, unit, spmc;
    std::vector<double> quantities;
    double je = 0;
    QVariant ydid;
    double price = 0;
};

// What one statement reads of a line set: the quantity columns the legs on
// it move (and `sl` for source lines), the amount, the source id, the goods'
// price for a fixed cost method and the goods' unit conversion rows.
struct LineRead {
    QString table;
    QStringList quantities;
    bool amount = false;
    bool source = false;
    bool units = false;  // the set has a unit column and moves stock
    bool names = false;  // the goods name as the line keeps it
    QString priceColumn;
    // The warehouses whose stock rows of the line's goods are read beside
    // the lines (SQLite, whose write transaction already holds them all):
    // the stock an audit starts from comes with the lines it moves.
    QStringList stockWarehouses = {};

    int quantityIndex(const QString& column) const { return int(quantities.indexOf(column)); }
};

// `book` (when the read names stock warehouses) is told each stock row read.
std::vector<Line> readLines(db::Connection& c, const LineRead& r, const QString& djbh, UnitFactors* factors,
                            StockBook* book = nullptr);

// Every line set of a document read once, with the goods' unit conversion.
struct DocumentLines {
    std::vector<LineRead> reads;
    std::vector<std::vector<Line>> lines;  // per read
    UnitFactors factors;

    const LineRead& readOf(const QString& table) const {
        for (const LineRead& r : reads) {
            if (r.table == table) return r;
        }
        throw db::DbError(u"单据类型的明细表不合法: "_s + table);
    }
    const std::vector<Line>& linesOf(const QString& table) const {
        for (size_t i = 0; i < reads.size(); ++i) {
            if (reads[i].table == table) return lines[i];
        }
        throw db::DbError(u"单据类型的明细表不合法: "_s + table);
    }
};

// With `book` on SQLite, the stock rows of the legs' warehouses (`warehouses`,
// by header column) come with the lines and `book` is told them.
DocumentLines readDocumentLines(db::Connection& c, const Catalogue& tables, const StockKind& k,
                                const std::vector<StockLeg>& legs, const QString& djbh, bool source,
                                const QString& priceColumn, bool names, StockBook* book = nullptr,
                                const QMap<QString, Warehouse>& warehouses = {});

// One movement of stock the audit plans for a line: the leg that makes it,
// its warehouse and goods, and the quantity in stock units (signed), kept
// (`delta`) and as converted (`converted`: a line's amount over it is the
// price per stock unit the line paid, 10 for 1/12 of a box is 120).
struct Movement {
    const StockLeg* leg;
    int legIndex;
    const Line* line;
    StockKey key;
    double delta;
    double converted;
};

// Every movement of a document, line set by line set, each line's legs in
// the order the kind declares them. Lines without goods move nothing.
std::vector<Movement> planMovements(const std::vector<StockLeg>& legs, const DocumentLines& d,
                                    const QMap<QString, Warehouse>& warehouses, int direction);

}  // namespace ld::database::stockwork
