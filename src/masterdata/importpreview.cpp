#include "masterdata/importpreview.h"

#include <QBrush>
#include <QColor>

namespace ld::masterdata {

void ImportPreviewModel::setSheet(office::Sheet sheet) {
    beginResetModel();
    m_sheet = std::move(sheet);
    m_marked.clear();
    endResetModel();
}

void ImportPreviewModel::markRows(const QSet<int>& sheetRows) {
    m_marked = sheetRows;
    if (m_sheet.rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)),
                         {Qt::BackgroundRole});
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_sheet.rowCount();
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_sheet.columnCount();
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_sheet.rowCount()) return {};
    if (role == Qt::DisplayRole) return m_sheet.text(index.row(), index.column());
    if (role == Qt::BackgroundRole && m_marked.contains(index.row() + 1))
        return QBrush(QColor(255, 200, 200));
    return {};
}

}  // namespace ld::masterdata
