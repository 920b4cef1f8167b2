#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include "kit/office/workbook.h"

namespace ld::masterdata {

// The preview of an import: a table model over the rows of cell texts read
// from the worksheet, the caption row first. It holds the cells once (the
// view asks for each cell when it draws it; no item per value is made), so a
// sheet of a million cells costs the texts and nothing more. Rows with a
// problem found by the check are marked and drawn in red.
class ImportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<QStringList> rows);
    const QList<QStringList>& rows() const { return m_rows; }
    // Marks worksheet rows (the caption row is 1); the others are unmarked.
    void markRows(const QSet<int>& sheetRows);
    bool isMarked(int sheetRow) const { return m_marked.contains(sheetRow); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_rows;
    int m_columns = 0;
    QSet<int> m_marked;
};

// The rows of the first sheet of a workbook as the preview shows them; each
// row's cells are freed once its texts are made, so the cells are never held
// twice.
QList<QStringList> previewRows(office::Workbook book);

}  // namespace ld::masterdata
