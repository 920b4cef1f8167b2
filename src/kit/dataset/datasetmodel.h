#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

#include "kit/dataset/dataset.h"

namespace ld::dataset {

// A table model over a DataSet: one model column per field, in field order,
// titles by field name. Editing a cell opens the row, writes the value and
// posts it, so the dataset's before-post hooks see every change. Lives on the
// UI thread with its dataset. When the dataset goes first, the model turns
// empty (it never reads freed rows) and says so with dataSetGone().
class DataSetModel : public QAbstractTableModel, private Listener {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* data, QObject* parent = nullptr);
    ~DataSetModel() override;

    DataSet* dataSet() const { return m_data; }
    int columnOf(const QString& field) const { return m_data->fieldIndex(field); }
    QString fieldAt(int column) const;
    void setTitle(const QString& field, const QString& title);
    QString title(const QString& field) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Runs a post the view asked for and tells whether it ran to its end; a
    // fault it raises (a hook that read the database) stops there, shown to
    // the operator, and the row stays as it was typed, not posted. The view
    // that shows the rows installs it; without one a fault goes to the caller.
    using PostGuard = std::function<bool(const std::function<void()>& post)>;
    void setPostGuard(PostGuard guard) { m_postGuard = std::move(guard); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A post refused by a before-post hook, with its message.
    void postRefused(const QString& message);
    // A post the post guard stopped for a fault; it has shown its message.
    void postFailed();
    // The rows or their order changed as a whole (fill, sort, empty).
    void reloaded();
    // The dataset is being destroyed; sent before the model turns empty, while
    // the old rows are still readable.
    void dataSetGone();

private:
    void aboutToInsert(int first, int count) override;
    void rowsInserted(int first, int count) override;
    void aboutToRemove(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void rowChanged(int row) override;
    void aboutToRestructure() override;
    void structureChanged() override;
    void aboutToReorder() override;
    void rowsReordered() override;
    void dataSetDestroyed() override;

    DataSet* m_data;
    DataSet m_none;  // stands in once the dataset is gone
    QHash<QString, QString> m_titles;  // lower-case field name -> title
    bool m_readOnly = false;
    PostGuard m_postGuard;
};

}  // namespace ld::dataset
