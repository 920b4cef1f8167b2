#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

namespace ld::report {

// What a report reads its master rows from: field names and rows of values.
// The in-memory dataset and query results are adapted to this by a few lines
// each; the engine never sees where the rows come from.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // The index of a field, compared without letter case; -1 when missing.
    int fieldIndex(const QString& name) const;
};

// Rows held in memory: the simplest source, used by tests and small callers.
class TableRows : public RowSource {
public:
    TableRows() = default;
    explicit TableRows(QStringList fields) : m_fields(std::move(fields)) {}
    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

}  // namespace ld::report
