#pragma once

#include <QAbstractTableModel>
#include <QSet>

#include "kit/office/workbook.h"

namespace ld::masterdata {

// The preview of an import: a table model over the worksheet read, the
// caption row first. It holds the sheet's cells as they were kept and makes
// a cell's text when the view draws it (no item, no text per value is
// made), so a sheet costs the cells it holds whatever its width. Rows with a
// problem found by the check are marked and drawn in red.
class ImportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(office::Sheet sheet);
    const office::Sheet& sheet() const { return m_sheet; }
    // Marks worksheet rows (the caption row is 1); the others are unmarked.
    void markRows(const QSet<int>& sheetRows);
    bool isMarked(int sheetRow) const { return m_marked.contains(sheetRow); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    office::Sheet m_sheet;
    QSet<int> m_marked;
};

}  // namespace ld::masterdata
