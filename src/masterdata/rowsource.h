#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "kit/db/connection.h"

namespace ld::masterdata {

// The rows of one statement held in memory with a current row: what a list
// form, a picker and the entry and search forms they open share. A search
// form replaces the statement and reloads; an entry form reloads after a save
// and moves the current row. Owned by the form that lists it; UI thread.
class RowSource : public QObject {
    Q_OBJECT
public:
    explicit RowSource(QObject* parent = nullptr) : QObject(parent) {}

    // The connection is looked up on every reload, so a source outlives a
    // change of account set.
    void setConnectionGetter(std::function<db::Connection&()> getter) { m_conn = std::move(getter); }
    void setStatement(const QString& sql, const QVariantList& values = {});
    const QString& sql() const { return m_sql; }
    const QVariantList& values() const { return m_values; }

    // Runs the statement again; keeps the current row on the same key when
    // `keyField` is given and the row still exists.
    void reload(const QString& keyField = {});

    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const { return m_fields.indexOf(field.toLower()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QVariant value(int row, const QString& field) const;
    // The value as text; an empty or NULL column gives an empty text.
    QString text(int row, const QString& field) const;
    QString currentText(const QString& field) const { return text(m_current, field); }

    int current() const { return m_current; }
    void setCurrent(int row);
    bool locate(const QString& field, const QVariant& value);
    bool atFirst() const { return m_current <= 0; }
    bool atLast() const { return m_current >= rowCount() - 1; }

Q_SIGNALS:
    void reset();
    void currentChanged(int row);

private:
    std::function<db::Connection&()> m_conn;
    QString m_sql;
    QVariantList m_values;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = -1;
};

}  // namespace ld::masterdata
