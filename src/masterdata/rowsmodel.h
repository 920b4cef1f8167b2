#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <vector>

#include "masterdata/rowsource.h"

namespace ld::masterdata {

// A grid column addressed by field name.
struct GridColumn {
    QString field;
    QString title;
    int width = 100;
};

// A read-only table model over a RowSource: the columns are chosen by field
// name, and rows whose `stoppedField` holds "Y" are drawn red (stopped staff
// and partners stay pickable).
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowsModel(RowSource* rows, std::vector<GridColumn> columns, QObject* parent = nullptr);
    void setStoppedField(const QString& field) { m_stoppedField = field; }
    const std::vector<GridColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RowSource* m_rows;
    std::vector<GridColumn> m_columns;
    QString m_stoppedField;
};

}  // namespace ld::masterdata
