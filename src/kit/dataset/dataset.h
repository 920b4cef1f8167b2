#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include "kit/dataset/numbers.h"

namespace ld::db {
class Query;
}

namespace ld::dataset {

enum class FieldType { Text, Float, Integer, Date };

// One field of a dataset. `inUpdate` false marks a display-only field that a
// save never writes back to a table (the goods custom columns of lists).
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    bool inUpdate = true;
    QString displayFormat;  // number format ("0.##") applied to displayText
    bool dateOnly = false;  // a date whose time of day is never shown, printed or exported
};

// What a statement declares about one of its columns. Declared columns keep
// their type whatever the rows look like (none, or text dates from SQLite).
struct DeclaredField {
    FieldType type = FieldType::Text;
    bool dateOnly = false;
    QString displayFormat;
};
// By field name in lower case.
using DeclaredFields = QHash<QString, DeclaredField>;

enum class State { Browse, Edit, Insert };

struct SortKey {
    QString field;
    bool descending = false;
};

// Told about every change so a view can follow. Row numbers are the rows'
// positions at the time of the call.
// Each change is announced before it happens and reported after, so a view
// can bracket it (Qt's begin/end protocol).
class Listener {
public:
    virtual ~Listener() = default;
    virtual void aboutToInsert(int, int) {}
    virtual void rowsInserted(int first, int count) = 0;
    virtual void aboutToRemove(int, int) {}
    virtual void rowsRemoved(int first, int count) = 0;
    virtual void rowChanged(int row) = 0;
    // Fields or all rows replaced (fill, empty, a new field).
    virtual void aboutToRestructure() {}
    virtual void structureChanged() = 0;
    // Same rows and fields, new order (a sort).
    virtual void aboutToReorder() {}
    virtual void rowsReordered() = 0;
    virtual void currentChanged(int) {}
    // The dataset is being destroyed: a listener that may outlive it drops
    // every reference to it here.
    virtual void dataSetDestroyed() {}
};

// The in-memory table forms keep their lines in and reports their rows:
// typed fields by name, a current row, an edit buffer with before- and
// after-post hooks, local multi-field sort, locate and sums. Values live
// column by column (numbers in plain arrays), so a million rows fill, sort and
// sum quickly. Owned by one thread; not copyable.
class DataSet {
public:
    // A before-post hook refuses the row by returning false and setting the
    // message (or by throwing db::Refusal); the row then stays in its edit
    // state, as the operator left it.
    using BeforePost = std::function<bool(DataSet&, QString& message)>;
    using AfterPost = std::function<void(DataSet&)>;

    DataSet();
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Structure. Adding a field to a filled dataset gives every row an empty value.
    int addField(const FieldDef& def);
    int addField(const QString& name, FieldType type, int size = 0) {
        return addField(FieldDef{name, type, size});
    }
    int fieldIndex(const QString& name) const;    // -1 when missing (names compare case-insensitively)
    int requireField(const QString& name) const;  // throws std::invalid_argument naming the field
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldCount() const { return int(m_columns.size()); }
    const FieldDef& field(int index) const;
    FieldDef& field(int index);
    QStringList fieldNames() const;
    void setDisplayFormat(const QString& field, const QString& format);
    // Removes every field and row.
    void clearStructure();

    // Rows.
    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, requireField(field)); }
    double number(int row, int column) const;
    QString text(int row, int column) const;
    bool isNull(int row, int column) const;
    // The value as the grid shows it: numbers in the field's display format,
    // empty values empty, dates as "yyyy-MM-dd" (with the time when it has one).
    QString displayText(int row, int column) const;
    // Writes one cell directly, without edit state or hooks (loading, the grid's model).
    void setValue(int row, int column, const QVariant& value);
    // Appends a whole row at once (fast fill); values in field order, missing ones empty.
    void appendRow(const QVariantList& values);
    // Appends a row held in another column order: field i takes
    // values[from[i]], an empty value where from[i] is negative or past the
    // row's end, so rows read in their own order fill a grid without being
    // copied into its order first.
    void appendRow(const QVariantList& values, const std::vector<qsizetype>& from);
    void reserve(int rows);
    // Removes every row; the fields stay.
    void emptyDataSet();

    // The current row (-1 when empty).
    int current() const { return m_current; }
    void moveTo(int row);
    bool first();
    bool next();  // false past the last row
    bool last();

    // Editing the current row: append adds a row at the end, insert before the
    // current row; both and edit open the edit buffer; post runs the
    // before-post hooks, keeps the values and runs the after-post hooks.
    State state() const { return m_state; }
    void append();
    void insert();
    void edit();
    void set(const QString& field, const QVariant& value);
    QVariant get(const QString& field) const;
    QString getText(const QString& field) const;
    double getNumber(const QString& field) const;
    // The field's value when the current edit began; empty for an appended or
    // inserted row, which had none.
    QVariant original(const QString& field) const;
    bool post();
    void cancel();
    // Deletes the current row (cancelling a pending append or insert first).
    void remove();
    const QString& lastError() const { return m_lastError; }
    void addBeforePost(BeforePost hook) { m_beforePost.push_back(std::move(hook)); }
    void addAfterPost(AfterPost hook) { m_afterPost.push_back(std::move(hook)); }

    // Moves to the first row whose fields equal the values (text compared
    // without letter case when asked). Returns the row or -1 and then stays.
    int locate(const QStringList& fields, const QVariantList& values, bool ignoreCase = false);
    // Stable sort by one or more fields; empty values first. The current row
    // stays on the same record.
    void sort(const std::vector<SortKey>& keys);
    const std::vector<SortKey>& sortKeys() const { return m_sortKeys; }
    double sum(const QString& field) const;
    double sum(int column) const;

    // Replaces the rows with the query's result. Without fields the dataset
    // takes the query's columns; with fields it keeps them and reads the
    // columns of the same names. A declared column takes its declared type;
    // any other the driver's type or else the first row's value. A column
    // typed from an empty result is typed again from the next result that
    // has rows.
    void fillFrom(db::Query& query, const DeclaredFields& declared = {});

    // Batch changes (a walk over all rows) tell the listeners once at the end.
    void disableControls();
    void enableControls();
    void addListener(Listener* l);
    void removeListener(Listener* l);

private:
    struct Column;
    void store(int row, int column, const QVariant& value);
    void insertRowAt(int row);
    void removeRowAt(int row);
    void announceInsert(int first, int count);
    void announceRemove(int first, int count);
    void announceRestructure();
    void announceReorder();
    void notifyInserted(int first, int count);
    void notifyRemoved(int first, int count);
    void notifyChanged(int row);
    void notifyStructure();
    void notifyReordered();
    void notifyCurrent();
    Column& col(int index);
    const Column& col(int index) const;
    static bool appendCell(Column& c, const QVariant& v);
    void appendValue(int column, const QVariant& v);
    template <class ValueOf>
    void appendRowOf(ValueOf valueOf);

    std::vector<Column*> m_columns;
    int m_rows = 0;
    int m_current = -1;
    State m_state = State::Browse;
    QVariantList m_backup;  // the row's values when edit began
    QString m_lastError;
    std::vector<BeforePost> m_beforePost;
    std::vector<AfterPost> m_afterPost;
    std::vector<SortKey> m_sortKeys;
    std::vector<Listener*> m_listeners;
    int m_controlsDisabled = 0;
    bool m_missedChange = false;
};

// "0." followed by one "#" per decimal (so 0 decimals give "0.").
QString decimalsFormat(int decimals);
// Formats a number with a format text such as "0.##", "0.00", "0.######" or
// "#,##0.00": "0" places always written, "#" places only when not zero.
QString formatNumber(double value, const QString& format);
// The number of decimals a format writes at most.
int formatDecimals(const QString& format);

}  // namespace ld::dataset
