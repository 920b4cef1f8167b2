#include "masterdata/rowsource.h"

#include <QSqlRecord>

namespace ld::masterdata {

void RowSource::setStatement(const QString& sql, const QVariantList& values) {
    m_sql = sql;
    m_values = values;
}

void RowSource::reload(const QString& keyField) {
    const QVariant key = keyField.isEmpty() || m_current < 0 ? QVariant() : value(m_current, keyField);
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    if (m_conn && !m_sql.isEmpty()) {
        db::Query q = m_conn().exec(m_sql, m_values);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) m_fields << rec.fieldName(i).toLower();
        while (q.next()) {
            QVariantList row;
            row.reserve(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i) row << q.value(i);
            m_rows << row;
        }
    }
    if (!m_rows.isEmpty()) m_current = 0;
    Q_EMIT reset();
    if (key.isValid() && locate(keyField, key)) return;
    Q_EMIT currentChanged(m_current);
}

QVariant RowSource::value(int row, const QString& field) const {
    const int col = fieldIndex(field);
    if (row < 0 || row >= rowCount() || col < 0) return {};
    return m_rows.at(row).at(col);
}

QString RowSource::text(int row, const QString& field) const {
    const QVariant v = value(row, field);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

void RowSource::setCurrent(int row) {
    if (row < -1 || row >= rowCount() || row == m_current) return;
    m_current = row;
    Q_EMIT currentChanged(m_current);
}

bool RowSource::locate(const QString& field, const QVariant& v) {
    const int col = fieldIndex(field);
    if (col < 0) return false;
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows.at(i).at(col).toString() == v.toString()) {
            m_current = -2;  // force the signal even when the row number is unchanged
            setCurrent(i);
            return true;
        }
    return false;
}

}  // namespace ld::masterdata
