#pragma once

#include <vector>

#include "kit/report/rowsource.h"

namespace ld::grid {

class DataGrid;

// The rows a grid shows, as the report engine reads them: fields in the
// grid's display order (a layout may have moved columns), each value read
// from the dataset by its field's name, in the grid's row order. Every print
// of a grid reads through this one source. Date-only fields give dates. With `Columns::All` the hidden fields
// follow the shown ones, so a stored template naming a field the operator
// hid still prints it. The grid must outlive the adapter; the field list is
// taken when the adapter is made. UI thread.
class GridRows : public report::RowSource {
public:
    enum class Columns { Shown, All };
    explicit GridRows(const DataGrid* grid, Columns columns = Columns::Shown);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override;
    QVariant value(int row, int field) const override;

private:
    const DataGrid* m_grid;
    QStringList m_fields;
    std::vector<int> m_dataIndex;  // per field, its index in the dataset
};

}  // namespace ld::grid
