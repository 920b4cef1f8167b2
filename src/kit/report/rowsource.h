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

// Several row sources one after the other as one: the fields of the first,
// then those only later ones have, and last `setField` holding the label of
// the part a row comes from (the line sets of a document under their
// captions, which a group band keyed on it heads). The parts must outlive it.
class StackedRows : public RowSource {
public:
    explicit StackedRows(QString setField);
    void add(const QString& label, const RowSource* rows);

    QStringList fieldNames() const override;
    int rowCount() const override { return m_rowCount; }
    QVariant value(int row, int field) const override;

private:
    struct Part {
        QString label;
        const RowSource* rows;
        int firstRow;
        std::vector<int> fields;
    };
    QString m_setField;
    QStringList m_fields;
    std::vector<Part> m_parts;
    int m_rowCount = 0;
};

}  // namespace ld::report
