#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace ld::office {

// One worksheet as rows of cells by column: text as QString, numbers as
// double, dates as QDate or QDateTime, empty cells invalid.
struct Sheet {
    QString name;
    std::vector<std::vector<QVariant>> rows;
    int columnCount() const;
    QVariant cell(int row, int column) const;
    QString text(int row, int column) const;  // numbers without a needless ".0"
};

struct Workbook {
    bool ok = false;
    QString error;  // the system's own message when ok is false
    std::vector<Sheet> sheets;
};

// Reads an .xls (through FreeXL) or .xlsx workbook. A missing, corrupt,
// protected or foreign file gives ok false and a message, never a crash.
Workbook readWorkbook(const QString& path);

// One member of a zip archive (an .xlsx part such as "xl/worksheets/sheet1.xml");
// empty when the archive or the member cannot be read.
QByteArray readArchiveMember(const QString& path, const QString& member);

}  // namespace ld::office
