#include "masterdata/rowsmodel.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

RowsModel::RowsModel(RowSource* rows, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(std::move(columns)) {
    connect(m_rows, &RowSource::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RowsModel::columnOf(const QString& field) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field) return static_cast<int>(i);
    return -1;
}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows->rowCount(); }

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return m_rows->text(index.row(), m_columns[index.column()].field);
    if (role == Qt::ForegroundRole && !m_stoppedField.isEmpty() &&
        m_rows->text(index.row(), m_stoppedField) == u"Y"_s)
        return QColor(Qt::red);
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < static_cast<int>(m_columns.size()))
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace ld::masterdata
