// Filling a dataset from a query's result: the columns typed as declared,
// by the driver or by the first rows, and the values appended column by
// column on a fast path for the common types and SQLite's date texts.

#include "kit/dataset/dataset.h"

#include <QDate>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <vector>

#include "kit/dataset/dataset_column.h"
#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace ld::dataset {

namespace {

FieldType typeOfValue(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return FieldType::Float;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return FieldType::Integer;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return FieldType::Date;
        default:
            return FieldType::Text;
    }
}

// Reads "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd", the forms SQLite stores, as
// the stamp toStamp(db::toDateTime(text)) would give, without the general
// date parser; false for any other text, which then takes the general path.
bool quickStamp(const QString& t, qint64* stamp) {
    const qsizetype n = t.size();
    if (n != 19 && n != 10) return false;
    const QChar* c = t.constData();
    auto digits = [c](int from, int count, int* out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t ch = c[i].unicode();
            if (ch < u'0' || ch > u'9') return false;
            v = v * 10 + (ch - u'0');
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (c[4] != u'-' || c[7] != u'-' || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d)) return false;
    if (n == 19 && (c[10] != u' ' || c[13] != u':' || c[16] != u':' || !digits(11, 2, &h) ||
                    !digits(14, 2, &mi) || !digits(17, 2, &se)))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid() || !QTime::isValid(h, mi, se)) return false;
    *stamp = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * qint64(86400000) +
             qint64((h * 60 + mi) * 60 + se) * 1000;
    return true;
}

}  // namespace

// Appends one query value to the end of a column as store() would keep it.
// The common cases (a value of the column's own type, a SQLite date text)
// take a direct path; everything else goes through store().
bool DataSet::appendCell(Column& c, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        c.null.push_back(1);
        switch (c.def.type) {
            case FieldType::Float:
                c.num.push_back(0.0);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                c.ints.push_back(0);
                break;
            case FieldType::Text:
                c.str.emplace_back();
                break;
        }
        return true;
    }
    const int id = v.typeId();
    switch (c.def.type) {
        case FieldType::Float:
            if (id != QMetaType::Double) return false;
            c.num.push_back(v.toDouble());
            break;
        case FieldType::Integer:
            if (id != QMetaType::LongLong && id != QMetaType::Int) return false;
            c.ints.push_back(v.toLongLong());
            break;
        case FieldType::Date: {
            qint64 stamp = 0;
            if (id != QMetaType::QString || !quickStamp(v.toString(), &stamp)) return false;
            c.ints.push_back(stamp);
            break;
        }
        case FieldType::Text:
            if (id != QMetaType::QString) return false;
            c.str.push_back(v.toString());
            break;
    }
    c.null.push_back(0);
    return true;
}

// Appends `v` to field `column` of the row being added (row m_rows, counted
// once every field holds its value).
void DataSet::appendValue(int column, const QVariant& v) {
    Column& c = *m_columns[column];
    if (appendCell(c, v)) return;
    c.resize(m_rows + 1);
    ++m_rows;  // store() checks the row against the count
    store(m_rows - 1, column, v);
    --m_rows;
}

void DataSet::fillFrom(db::Query& q, const DeclaredFields& declared) {
    const QSqlRecord rec = q.record();
    announceRestructure();
    ++m_controlsDisabled;
    for (Column* c : m_columns) c->clear();
    m_rows = 0;
    m_current = -1;
    m_state = State::Browse;
    // A declared type holds for every fill; the values were just cleared, so
    // a column can change its type here.
    const auto declare = [&declared](FieldDef& def) {
        const auto it = declared.constFind(def.name.toLower());
        if (it == declared.constEnd()) return false;
        def.type = it->type;
        def.dateOnly = it->dateOnly;
        if (!it->displayFormat.isEmpty()) def.displayFormat = it->displayFormat;
        return true;
    };
    for (Column* c : m_columns)
        if (declare(c->def)) c->guessed = false;
    bool defineFromFirstRow = m_columns.empty();
    bool retypeGuessed = std::any_of(m_columns.begin(), m_columns.end(), [](const Column* c) { return c->guessed; });
    std::vector<int> source;  // query column of each field, -1 when absent
    auto mapColumns = [&] {
        source.assign(fieldCount(), -1);
        for (int i = 0; i < fieldCount(); ++i) source[i] = rec.indexOf(m_columns[i]->def.name);
    };
    if (!defineFromFirstRow) mapColumns();
    // Rows are appended column by column straight into the value arrays: no
    // row list, no per-row notice (the views hear of the new structure once).
    QSqlQuery& raw = q.raw();
    while (raw.next()) {
        if (defineFromFirstRow) {
            for (int i = 0; i < rec.count(); ++i) {
                FieldDef def{rec.fieldName(i)};
                if (!declare(def)) {
                    // The driver's declared type when it names one, else the first value's.
                    def.type = typeOfValue(QVariant(rec.field(i).metaType()));
                    if (def.type == FieldType::Text) def.type = typeOfValue(raw.value(i));
                }
                m_columns.push_back(new Column{def});
            }
            defineFromFirstRow = false;
            mapColumns();
        } else if (retypeGuessed) {
            for (int i = 0; i < fieldCount(); ++i) {
                Column& c = *m_columns[i];
                if (!c.guessed || source[i] < 0) continue;
                c.def.type = typeOfValue(raw.value(source[i]));
                c.guessed = false;
            }
            retypeGuessed = false;
        }
        for (int i = 0; i < fieldCount(); ++i) appendValue(i, source[i] >= 0 ? raw.value(source[i]) : QVariant());
        ++m_rows;
    }
    if (defineFromFirstRow) {
        for (int i = 0; i < rec.count(); ++i) {
            FieldDef def{rec.fieldName(i)};
            bool guessed = false;
            if (!declare(def)) {
                def.type = typeOfValue(QVariant(rec.field(i).metaType()));
                guessed = def.type == FieldType::Text;
            }
            m_columns.push_back(new Column{def, guessed});
        }
    }
    m_current = m_rows > 0 ? 0 : -1;
    m_sortKeys.clear();
    --m_controlsDisabled;
    m_missedChange = false;
    notifyStructure();
}

}  // namespace ld::dataset
