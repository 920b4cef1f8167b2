#include "masterdata/importpreview.h"

#include <QBrush>
#include <QColor>

namespace ld::masterdata {

void ImportPreviewModel::setRows(QList<QStringList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_columns = 0;
    for (const QStringList& r : m_rows) m_columns = std::max(m_columns, int(r.size()));
    m_marked.clear();
    endResetModel();
}

void ImportPreviewModel::markRows(const QSet<int>& sheetRows) {
    m_marked = sheetRows;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, m_columns - 1)),
                         {Qt::BackgroundRole});
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole) return m_rows.at(index.row()).value(index.column());
    if (role == Qt::BackgroundRole && m_marked.contains(index.row() + 1))
        return QBrush(QColor(255, 200, 200));
    return {};
}

QList<QStringList> previewRows(office::Workbook book) {
    QList<QStringList> out;
    if (book.sheets.empty()) return out;
    office::Sheet& sheet = book.sheets.front();
    // The sheet's memory goes back row by row as the texts are made.
    std::vector<QStringList> rows = sheet.takeTexts(sheet.columnCount());
    out.reserve(qsizetype(rows.size()));
    for (QStringList& row : rows) out << std::move(row);
    return out;
}

}  // namespace ld::masterdata
