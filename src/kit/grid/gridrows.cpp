#include "kit/grid/gridrows.h"

#include "kit/grid/datagrid.h"

namespace ld::grid {

GridRows::GridRows(const DataGrid* grid, Columns columns) : m_grid(grid) {
    const dataset::DataSet* d = grid ? grid->dataSet() : nullptr;
    if (!d) return;
    QStringList order = grid->visibleFields();
    if (columns == Columns::All) {
        for (const QString& f : grid->fields())
            if (!order.contains(f)) order << f;
    }
    for (const QString& f : order) {
        const int i = d->fieldIndex(f);
        if (i < 0) continue;
        m_fields << f;
        m_dataIndex.push_back(i);
    }
}

int GridRows::rowCount() const {
    const dataset::DataSet* d = m_grid ? m_grid->dataSet() : nullptr;
    return d ? d->rowCount() : 0;
}

QVariant GridRows::value(int row, int field) const {
    const dataset::DataSet* d = m_grid ? m_grid->dataSet() : nullptr;
    if (!d || field < 0 || field >= int(m_dataIndex.size()) || row < 0 || row >= d->rowCount()) return {};
    const int column = m_dataIndex[size_t(field)];
    const QVariant v = d->value(row, column);
    // A date column prints as a date; a date-time column keeps its time.
    if (d->field(column).dateOnly && v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v;
}

}  // namespace ld::grid
