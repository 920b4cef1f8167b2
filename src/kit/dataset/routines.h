#pragma once

#include <QString>
#include <vector>

#include "kit/dataset/dataset.h"

namespace ld::dataset {

// The four display formats of the system settings, handed over by the form.
struct NumberFormats {
    QString slgs;  // quantities
    QString djgs;  // prices
    QString jegs;  // amounts
    QString tygs;  // general numbers (discounts, tax rates, custom number columns)
};

// One goods custom column definition (a row of sp_sp_columnb).
struct CustomColumn {
    QString zdbh;     // field name
    QString zdmc;     // title
    QString zdnx;     // "float" or "nvarchar" in any letter case, anything else text
    int zdcd = 0;     // text length
    int xskd = 80;    // grid width
    QString zdjzbxs;  // "Y": shown in pickers and the goods list only
    bool isFloat() const { return zdnx.compare(QStringLiteral("float"), Qt::CaseInsensitive) == 0; }
    bool pickerOnly() const { return zdjzbxs == QStringLiteral("Y"); }
};

// Gives each listed field (comma-separated) the display format of `kind`
// ("sl", "dj", "je" or "common"). A listed field the dataset lacks is left
// out and makes the answer false; an unknown kind answers false.
bool SetNumberFormat(DataSet& data, const QString& kind, const QString& fields, const NumberFormats& formats);

// True when some row's field equals `text` ignoring the case of a-z; the
// dataset then stands on the first such row, otherwise on the row it stood on.
bool DataSetHasText(DataSet& data, const QString& field, const QString& text);

// True when some row's field, read as a number, is below `limit`. The
// dataset always returns to the row it stood on.
bool ClientHasValueBelow(DataSet& data, const QString& field, const QString& limit);

// Keeps the first `count` rows and deletes the rest.
void KeepFirstRows(int count, DataSet& data);

// The dataset half of adding the custom columns: a field per definition
// (float with the general format, text of its length otherwise), leaving out
// picker-only columns when `dataSetFlag` is "N"; `providerFlag` "N" marks the
// fields display-only. `second` (may be null) gets the same fields.
void AddCustomFields(DataSet& data, const std::vector<CustomColumn>& columns, const QString& dataSetFlag,
                     const QString& providerFlag, DataSet* second, const QString& tygs);

// Copies each custom column's text from the source's current row into the
// target's current row (which must be in edit or insert state). With flag
// "N" picker-only columns are left out. Throws std::invalid_argument naming
// a missing field, std::logic_error when the target is not being edited.
void CopyCustomColumnValues(const DataSet& source, DataSet& target, const QString& flag,
                            const std::vector<CustomColumn>& columns);

// Splits a comma-separated field list, trimming blanks and dropping empties.
QStringList splitFieldList(const QString& fields);

}  // namespace ld::dataset
