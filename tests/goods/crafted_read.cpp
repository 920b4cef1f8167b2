// Reads one crafted workbook as an import does, then the import's good
// workbook, in this process alone, and writes to standard output what it
// read and how far its peak resident size grew over the crafted read:
//   crafted_read goods|partners <crafted file> <good file>
// A crash or an abort shows as this process's death; the test that starts it
// lives on.

#include <QDataStream>
#include <QFile>
#include <cstdio>

#include "kit/office/workbook.h"
#include "masterdata/importpreview.h"

namespace {

// The peak resident size of this process's own memory. (The resource usage
// the kernel reports starts from the peak of the process that started this
// one, so a small read after a large parent would show no growth at all.)
qint64 peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Read {
    bool ok = false;
    QString error;
    qint64 rows = 0;
    QList<QStringList> firstRows;  // the first three rows as texts, each to the sheet's width
};

QList<QStringList> firstRows(const ld::office::Sheet& sheet) {
    QList<QStringList> out;
    for (int r = 0; r < std::min(3, sheet.rowCount()); ++r) {
        QStringList row;
        for (int c = 0; c < sheet.columnCount(); ++c) row << sheet.text(r, c);
        out << row;
    }
    return out;
}

// What the import's form holds after reading the file: the goods import's
// sheet, or the partner import's preview (its model over the sheet).
Read readAsImport(const QString& path, bool goods) {
    ld::office::Workbook wb = ld::office::readWorkbook(path, ld::office::ReadOptions::forImport());
    Read r{wb.ok, wb.error, 0, {}};
    if (!wb.ok || wb.sheets.empty()) return r;
    if (goods) {
        const ld::office::Sheet sheet = std::move(wb.sheets.front());
        r.rows = sheet.rowCount();
        r.firstRows = firstRows(sheet);
        return r;
    }
    ld::masterdata::ImportPreviewModel preview;
    preview.setSheet(std::move(wb.sheets.front()));
    // The view asks for the cells it shows.
    for (int row : {0, preview.rowCount() - 1})
        for (int c = 0; c < std::min(preview.columnCount(), 64); ++c) (void)preview.data(preview.index(row, c));
    r.rows = preview.rowCount();
    r.firstRows = firstRows(preview.sheet());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const bool goods = QByteArray(argv[1]) == "goods";
    const qint64 before = peakKb();
    qint64 craftedRows = 0;
    bool ok = false;
    QString error;
    QList<QStringList> craftedFirst;
    {
        Read crafted = readAsImport(QString::fromLocal8Bit(argv[2]), goods);
        ok = crafted.ok;
        error = crafted.error;
        craftedRows = crafted.rows;
        craftedFirst = std::move(crafted.firstRows);
    }
    const qint64 growth = peakKb() - before;
    const Read good = readAsImport(QString::fromLocal8Bit(argv[3]), goods);
    QByteArray out;
    {
        QDataStream s(&out, QIODevice::WriteOnly);
        s << ok << error << growth << craftedRows << craftedFirst << good.ok << good.error << good.firstRows;
    }
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly)) return 2;
    return stdoutFile.write(out) == out.size() ? 0 : 2;
}
