// The dataset's rows and fields: structure, cells, the current row, the edit
// buffer with its hooks, locate, sort, sums and the listeners that follow
// every change. Filling from a query is in dataset_fill.cpp, number display
// formats in numberformat.cpp.

#include "kit/dataset/dataset.h"

#include <QDate>
#include <QSqlField>
#include <QSqlQuery>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "kit/db/connection.h"
#include "kit/db/refusal.h"
#include "kit/dataset/dataset_column.h"

using namespace Qt::StringLiterals;

namespace ld::dataset {

namespace {

qint64 toStamp(const QDateTime& dt) {
    return QDateTime(dt.date(), dt.time(), QTimeZone::utc()).toMSecsSinceEpoch();
}
QDateTime fromStamp(qint64 ms) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    return QDateTime(utc.date(), utc.time());
}


}  // namespace

DataSet::DataSet() = default;

DataSet::~DataSet() {
    // A view may outlive the rows it shows (its owner frees them first); it is
    // told while the rows are still readable, and may unregister while told.
    const std::vector<Listener*> listeners = std::exchange(m_listeners, {});
    for (Listener* l : listeners) l->dataSetDestroyed();
    for (Column* c : m_columns) delete c;
}

DataSet::Column& DataSet::col(int index) {
    if (index < 0 || index >= fieldCount()) throw std::out_of_range("field index out of range");
    return *m_columns[index];
}
const DataSet::Column& DataSet::col(int index) const {
    if (index < 0 || index >= fieldCount()) throw std::out_of_range("field index out of range");
    return *m_columns[index];
}

int DataSet::addField(const FieldDef& def) {
    if (def.name.isEmpty()) throw std::invalid_argument("field without a name");
    if (hasField(def.name)) throw std::invalid_argument("field exists: " + def.name.toStdString());
    announceRestructure();
    auto* c = new Column{def};
    c->resize(m_rows);
    m_columns.push_back(c);
    if (m_state != State::Browse) m_backup.append(QVariant());
    notifyStructure();
    return fieldCount() - 1;
}

int DataSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (m_columns[i]->def.name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DataSet::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw std::invalid_argument("dataset has no field " + name.toStdString());
    return i;
}

const FieldDef& DataSet::field(int index) const {
    return col(index).def;
}
FieldDef& DataSet::field(int index) {
    return col(index).def;
}

QStringList DataSet::fieldNames() const {
    QStringList out;
    for (const Column* c : m_columns) out << c->def.name;
    return out;
}

void DataSet::setDisplayFormat(const QString& f, const QString& format) {
    Column& c = col(requireField(f));
    announceRestructure();
    c.def.displayFormat = format;
    notifyStructure();
}

void DataSet::clearStructure() {
    announceRestructure();
    for (Column* c : m_columns) delete c;
    m_columns.clear();
    m_rows = 0;
    m_current = -1;
    m_state = State::Browse;
    m_backup.clear();
    m_sortKeys.clear();
    notifyStructure();
}

bool DataSet::isNull(int row, int column) const {
    const Column& c = col(column);
    if (row < 0 || row >= m_rows) return true;
    return c.null[row] != 0;
}

QVariant DataSet::value(int row, int column) const {
    const Column& c = col(column);
    if (row < 0 || row >= m_rows || c.null[row]) return {};
    switch (c.def.type) {
        case FieldType::Float:
            return c.num[row];
        case FieldType::Integer:
            return c.ints[row];
        case FieldType::Date:
            return fromStamp(c.ints[row]);
        case FieldType::Text:
            return c.str[row];
    }
    return {};
}

double DataSet::number(int row, int column) const {
    const Column& c = col(column);
    if (row < 0 || row >= m_rows || c.null[row]) return 0.0;
    switch (c.def.type) {
        case FieldType::Float:
            return c.num[row];
        case FieldType::Integer:
            return double(c.ints[row]);
        case FieldType::Date:
            return 0.0;
        case FieldType::Text:
            return c.str[row].trimmed().toDouble();
    }
    return 0.0;
}

QString DataSet::text(int row, int column) const {
    const Column& c = col(column);
    if (row < 0 || row >= m_rows || c.null[row]) return {};
    switch (c.def.type) {
        case FieldType::Float:
            // A sum that cancels out can be -0.0; it reads, prints and exports as 0.
            return QString::number(c.num[row] + 0.0, 'g', 15);
        case FieldType::Integer:
            return QString::number(c.ints[row]);
        case FieldType::Date: {
            const QDateTime dt = fromStamp(c.ints[row]);
            return c.def.dateOnly || dt.time() == QTime(0, 0) ? dt.date().toString(u"yyyy-MM-dd"_s)
                                            : dt.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        }
        case FieldType::Text:
            return c.str[row];
    }
    return {};
}

QString DataSet::displayText(int row, int column) const {
    const Column& c = col(column);
    if (row < 0 || row >= m_rows || c.null[row]) return {};
    if (!c.def.displayFormat.isEmpty() &&
        (c.def.type == FieldType::Float || c.def.type == FieldType::Integer))
        return formatNumber(number(row, column), c.def.displayFormat);
    return text(row, column);
}

void DataSet::setValue(int row, int column, const QVariant& v) {
    store(row, column, v);
    notifyChanged(row);
}

void DataSet::store(int row, int column, const QVariant& v) {
    Column& c = col(column);
    if (row < 0 || row >= m_rows) throw std::out_of_range("row out of range");
    const bool empty = !v.isValid() || v.isNull() ||
                       (c.def.type != FieldType::Text && v.typeId() == QMetaType::QString &&
                        v.toString().trimmed().isEmpty());
    c.null[row] = empty ? 1 : 0;
    switch (c.def.type) {
        case FieldType::Float:
            c.num[row] = empty ? 0.0 : v.toDouble();
            break;
        case FieldType::Integer:
            c.ints[row] = empty ? 0 : v.toLongLong();
            break;
        case FieldType::Date: {
            const QDateTime dt = empty ? QDateTime() : db::toDateTime(v);
            if (!empty && !dt.isValid()) c.null[row] = 1;
            c.ints[row] = dt.isValid() ? toStamp(dt) : 0;
            break;
        }
        case FieldType::Text:
            c.str[row] = empty ? QString() : v.toString();
            break;
    }
}

void DataSet::reserve(int rows) {
    for (Column* c : m_columns) c->reserve(rows);
}

// Appends one row whose field i takes valueOf(i): one insert notice, no
// change per cell, each value straight onto the end of its field.
template <class ValueOf>
void DataSet::appendRowOf(ValueOf valueOf) {
    const int row = m_rows;
    announceInsert(row, 1);
    for (int i = 0; i < fieldCount(); ++i) appendValue(i, valueOf(i));
    ++m_rows;
    if (m_current < 0) m_current = 0;
    notifyInserted(row, 1);
}

void DataSet::appendRow(const QVariantList& values) {
    static const QVariant empty;
    appendRowOf([&](int i) -> const QVariant& { return i < values.size() ? values[i] : empty; });
}

void DataSet::appendRow(const QVariantList& values, const std::vector<qsizetype>& from) {
    static const QVariant empty;
    appendRowOf([&](int i) -> const QVariant& {
        const qsizetype at = size_t(i) < from.size() ? from[size_t(i)] : -1;
        return at >= 0 && at < values.size() ? values[at] : empty;
    });
}

void DataSet::emptyDataSet() {
    announceRestructure();
    for (Column* c : m_columns) c->clear();
    m_rows = 0;
    m_current = -1;
    m_state = State::Browse;
    m_backup.clear();
    notifyStructure();
}

void DataSet::moveTo(int row) {
    if (m_rows == 0) {
        m_current = -1;
        return;
    }
    if (m_state != State::Browse && !post()) return;
    m_current = std::clamp(row, 0, m_rows - 1);
    notifyCurrent();
}

bool DataSet::first() {
    if (m_rows == 0) return false;
    moveTo(0);
    return true;
}

bool DataSet::next() {
    if (m_current + 1 >= m_rows) return false;
    moveTo(m_current + 1);
    return true;
}

bool DataSet::last() {
    if (m_rows == 0) return false;
    moveTo(m_rows - 1);
    return true;
}

void DataSet::insertRowAt(int row) {
    announceInsert(row, 1);
    for (Column* c : m_columns) c->insertAt(row);
    ++m_rows;
    notifyInserted(row, 1);
}

void DataSet::removeRowAt(int row) {
    announceRemove(row, 1);
    for (Column* c : m_columns) c->eraseAt(row);
    --m_rows;
    notifyRemoved(row, 1);
}

void DataSet::append() {
    if (m_state != State::Browse && !post()) return;
    insertRowAt(m_rows);
    m_current = m_rows - 1;
    m_state = State::Insert;
    m_backup.clear();
    notifyCurrent();
}

void DataSet::insert() {
    if (m_state != State::Browse && !post()) return;
    const int at = m_current < 0 ? 0 : m_current;
    insertRowAt(at);
    m_current = at;
    m_state = State::Insert;
    m_backup.clear();
    notifyCurrent();
}

void DataSet::edit() {
    if (m_state != State::Browse) return;
    if (m_current < 0) throw std::logic_error("edit on an empty dataset");
    m_backup.clear();
    for (int i = 0; i < fieldCount(); ++i) m_backup.append(value(m_current, i));
    m_state = State::Edit;
}

void DataSet::set(const QString& f, const QVariant& v) {
    if (m_state == State::Browse) edit();
    setValue(m_current, requireField(f), v);
}

QVariant DataSet::get(const QString& f) const {
    return value(m_current, requireField(f));
}
QString DataSet::getText(const QString& f) const {
    return text(m_current, requireField(f));
}
double DataSet::getNumber(const QString& f) const {
    return number(m_current, requireField(f));
}

QVariant DataSet::original(const QString& f) const {
    const int i = requireField(f);
    return m_state == State::Edit && i < m_backup.size() ? m_backup[i] : QVariant();
}

bool DataSet::post() {
    if (m_state == State::Browse) return true;
    m_lastError.clear();
    for (const BeforePost& hook : m_beforePost) {
        QString message;
        bool passed = false;
        // A hook that refuses by throwing (a rule met a value read back from
        // the database) refuses the row as one that returns its message: a
        // post runs from the grid's own events, where nothing may escape.
        try {
            passed = hook(*this, message);
        } catch (const db::Refusal& r) {
            message = r.message;
        }
        if (!passed) {
            m_lastError = message;
            return false;
        }
    }
    m_state = State::Browse;
    m_backup.clear();
    for (const AfterPost& hook : m_afterPost) hook(*this);
    return true;
}

void DataSet::cancel() {
    if (m_state == State::Insert) {
        const int row = m_current;
        m_state = State::Browse;
        removeRowAt(row);
        m_current = m_rows == 0 ? -1 : std::min(row, m_rows - 1);
        notifyCurrent();
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        for (int i = 0; i < m_backup.size() && i < fieldCount(); ++i) setValue(m_current, i, m_backup[i]);
    }
    m_backup.clear();
}

void DataSet::remove() {
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    m_state = State::Browse;
    if (m_current < 0) return;
    const int row = m_current;
    removeRowAt(row);
    m_current = m_rows == 0 ? -1 : std::min(row, m_rows - 1);
    notifyCurrent();
}

int DataSet::locate(const QStringList& fields, const QVariantList& values, bool ignoreCase) {
    std::vector<int> cols;
    for (const QString& f : fields) cols.push_back(requireField(f));
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < m_rows; ++r) {
        bool match = true;
        for (size_t k = 0; k < cols.size() && match; ++k) {
            const Column& c = *m_columns[cols[k]];
            const QVariant& want = k < size_t(values.size()) ? values[int(k)] : QVariant();
            if (!want.isValid() || want.isNull()) {
                match = c.null[r] != 0;
            } else if (c.null[r]) {
                match = false;
            } else if (c.def.type == FieldType::Float || c.def.type == FieldType::Integer) {
                match = number(r, cols[k]) == want.toDouble();
            } else if (c.def.type == FieldType::Date) {
                match = c.ints[r] == toStamp(db::toDateTime(want));
            } else {
                match = c.str[r].compare(want.toString(), cs) == 0;
            }
        }
        if (match) {
            moveTo(r);
            return r;
        }
    }
    return -1;
}

void DataSet::sort(const std::vector<SortKey>& keys) {
    if (m_state != State::Browse && !post()) return;
    std::vector<std::pair<const Column*, bool>> by;
    for (const SortKey& k : keys) by.emplace_back(m_columns[requireField(k.field)], k.descending);
    m_sortKeys = keys;
    if (by.empty() || m_rows < 2) return;
    std::vector<int> perm(m_rows);
    std::iota(perm.begin(), perm.end(), 0);
    auto compare = [&](int a, int b) {
        for (const auto& [c, desc] : by) {
            int r = 0;
            const bool na = c->null[a], nb = c->null[b];
            if (na || nb) {
                r = na == nb ? 0 : (na ? -1 : 1);
            } else {
                switch (c->def.type) {
                    case FieldType::Float:
                        r = c->num[a] < c->num[b] ? -1 : (c->num[b] < c->num[a] ? 1 : 0);
                        break;
                    case FieldType::Integer:
                    case FieldType::Date:
                        r = c->ints[a] < c->ints[b] ? -1 : (c->ints[b] < c->ints[a] ? 1 : 0);
                        break;
                    case FieldType::Text:
                        r = QString::compare(c->str[a], c->str[b]);
                        break;
                }
            }
            if (r != 0) return desc ? r > 0 : r < 0;
        }
        return false;
    };
    std::stable_sort(perm.begin(), perm.end(), compare);
    announceReorder();
    for (Column* c : m_columns) c->permute(perm);
    if (m_current >= 0) m_current = int(std::find(perm.begin(), perm.end(), m_current) - perm.begin());
    notifyReordered();
}

double DataSet::sum(const QString& f) const {
    return sum(requireField(f));
}

double DataSet::sum(int column) const {
    const Column& c = col(column);
    double total = 0.0;
    if (c.def.type == FieldType::Float) {
        for (int r = 0; r < m_rows; ++r) total += c.null[r] ? 0.0 : c.num[r];
    } else {
        for (int r = 0; r < m_rows; ++r) total += number(r, column);
    }
    return total;
}

void DataSet::disableControls() {
    ++m_controlsDisabled;
}

void DataSet::enableControls() {
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0 && m_missedChange) {
        m_missedChange = false;
        announceRestructure();
        notifyStructure();
    }
}

void DataSet::addListener(Listener* l) {
    m_listeners.push_back(l);
}

void DataSet::removeListener(Listener* l) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void DataSet::announceInsert(int first, int count) {
    if (!m_controlsDisabled)
        for (Listener* l : m_listeners) l->aboutToInsert(first, count);
}
void DataSet::announceRemove(int first, int count) {
    if (!m_controlsDisabled)
        for (Listener* l : m_listeners) l->aboutToRemove(first, count);
}
void DataSet::announceRestructure() {
    if (!m_controlsDisabled)
        for (Listener* l : m_listeners) l->aboutToRestructure();
}
void DataSet::announceReorder() {
    if (!m_controlsDisabled)
        for (Listener* l : m_listeners) l->aboutToReorder();
}
void DataSet::notifyInserted(int first, int count) {
    if (m_controlsDisabled) {
        m_missedChange = true;
        return;
    }
    for (Listener* l : m_listeners) l->rowsInserted(first, count);
}
void DataSet::notifyRemoved(int first, int count) {
    if (m_controlsDisabled) {
        m_missedChange = true;
        return;
    }
    for (Listener* l : m_listeners) l->rowsRemoved(first, count);
}
void DataSet::notifyChanged(int row) {
    if (m_controlsDisabled) {
        m_missedChange = true;
        return;
    }
    for (Listener* l : m_listeners) l->rowChanged(row);
}
void DataSet::notifyStructure() {
    if (m_controlsDisabled) {
        m_missedChange = true;
        return;
    }
    for (Listener* l : m_listeners) l->structureChanged();
}
void DataSet::notifyReordered() {
    if (m_controlsDisabled) {
        m_missedChange = true;
        return;
    }
    for (Listener* l : m_listeners) l->rowsReordered();
}
void DataSet::notifyCurrent() {
    if (m_controlsDisabled) return;
    for (Listener* l : m_listeners) l->currentChanged(m_current);
}

}  // namespace ld::dataset
