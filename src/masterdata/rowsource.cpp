#include "masterdata/rowsource.h"

#include <QSqlRecord>

namespace ld::masterdata {

RowSource::RowSource(QObject* parent) : QObject(parent) {
    m_data.addListener(&m_follower);
}

RowSource::~RowSource() {
    m_data.removeListener(&m_follower);
}

void RowSource::setStatement(const QString& sql, const QVariantList& values) {
    m_sql = sql;
    m_values = values;
}

void RowSource::reload(const QString& keyField) {
    const QVariant key = keyField.isEmpty() || current() < 0 ? QVariant() : value(current(), keyField);
    if (m_conn && !m_sql.isEmpty()) {
        db::Query q = m_conn().exec(m_sql, m_values);
        // A statement with other columns (a search joining more tables) gets
        // fresh fields; the same columns keep theirs and the grid its layout.
        QStringList columns;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) columns << rec.fieldName(i);
        if (columns.join(u',').compare(m_data.fieldNames().join(u','), Qt::CaseInsensitive) != 0)
            m_data.clearStructure();
        m_data.fillFrom(q);
    } else {
        m_data.emptyDataSet();
    }
    Q_EMIT reset();
    if (key.isValid() && locate(keyField, key)) return;
    Q_EMIT currentChanged(current());
}

QVariant RowSource::value(int row, const QString& field) const {
    const int col = fieldIndex(field);
    if (row < 0 || row >= rowCount() || col < 0) return {};
    return m_data.value(row, col);
}

QString RowSource::text(int row, const QString& field) const {
    const int col = fieldIndex(field);
    if (row < 0 || row >= rowCount() || col < 0) return {};
    return m_data.text(row, col);
}

void RowSource::setCurrent(int row) {
    if (row < 0 || row >= rowCount() || row == current()) return;
    m_data.moveTo(row);
}

bool RowSource::locate(const QString& field, const QVariant& v) {
    const int col = fieldIndex(field);
    if (col < 0) return false;
    for (int i = 0; i < rowCount(); ++i)
        if (m_data.text(i, col) == v.toString()) {
            // Told even when the row number is unchanged: the rows behind it were replaced.
            if (i == current())
                Q_EMIT currentChanged(i);
            else
                m_data.moveTo(i);
            return true;
        }
    return false;
}

}  // namespace ld::masterdata
