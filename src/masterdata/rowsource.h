#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"

namespace ld::masterdata {

// The rows of one statement held in an in-memory dataset with a current row:
// what a list form, a picker and the entry and search forms they open share.
// A search form replaces the statement and reloads; an entry form reloads
// after a save and moves the current row; the grid shows and sorts the same
// dataset, so the current row is the grid's. Owned by the form that lists it;
// UI thread.
class RowSource : public QObject {
    Q_OBJECT
public:
    explicit RowSource(QObject* parent = nullptr);
    ~RowSource() override;

    // The connection is looked up on every reload, so a source outlives a
    // change of account set.
    void setConnectionGetter(std::function<db::Connection&()> getter) { m_conn = std::move(getter); }
    void setStatement(const QString& sql, const QVariantList& values = {});
    const QString& sql() const { return m_sql; }
    const QVariantList& values() const { return m_values; }

    // Runs the statement again; keeps the current row on the same key when
    // `keyField` is given and the row still exists.
    void reload(const QString& keyField = {});

    dataset::DataSet* dataSet() { return &m_data; }
    const dataset::DataSet& data() const { return m_data; }
    QStringList fields() const { return m_data.fieldNames(); }
    int fieldIndex(const QString& field) const { return m_data.fieldIndex(field); }
    int rowCount() const { return m_data.rowCount(); }
    bool isEmpty() const { return m_data.isEmpty(); }
    QVariant value(int row, const QString& field) const;
    // The value as text; an empty or NULL column gives an empty text.
    QString text(int row, const QString& field) const;
    QString currentText(const QString& field) const { return text(current(), field); }

    int current() const { return m_data.current(); }
    void setCurrent(int row);
    bool locate(const QString& field, const QVariant& value);
    bool atFirst() const { return current() <= 0; }
    bool atLast() const { return current() >= rowCount() - 1; }

Q_SIGNALS:
    // The rows were replaced (a reload); the fields may have changed.
    void reset();
    // The current row moved, or the rows were re-sorted under it.
    void currentChanged(int row);

private:
    // Passes the dataset's moves (a grid click, a re-sort) on as currentChanged.
    class Follower : public dataset::Listener {
    public:
        explicit Follower(RowSource* owner) : m_owner(owner) {}
        void rowsInserted(int, int) override {}
        void rowsRemoved(int, int) override {}
        void rowChanged(int) override {}
        void structureChanged() override {}
        void rowsReordered() override { Q_EMIT m_owner->currentChanged(m_owner->current()); }
        void currentChanged(int row) override { Q_EMIT m_owner->currentChanged(row); }

    private:
        RowSource* m_owner;
    };

    std::function<db::Connection&()> m_conn;
    QString m_sql;
    QVariantList m_values;
    dataset::DataSet m_data;
    Follower m_follower{this};
};

}  // namespace ld::masterdata
