#pragma once

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <vector>

#include "support/widgets.h"

namespace ld::test {

// What an export menu item wrote: the file name the save dialog proposed
// and each row of the grid by column title, read back from a CSV file.
struct ExportedRows {
    QString proposed;
    std::vector<QHash<QString, QString>> rows;
};

// Triggers `item`, answers the save dialog with a CSV file in a temporary
// folder and reads the file back. Cells holding a comma are not split apart.
inline ExportedRows exportAsCsv(QAction* item) {
    ExportedRows out;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    whileModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "no save dialog";
            return;
        }
        out.proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
        d->selectNameFilter(QStringLiteral("CSV文件(*.csv)"));
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, through its public base
    });
    item->trigger();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QStringList lines =
        QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return out;
    const QStringList titles = lines.front().split(u',');
    for (qsizetype r = 1; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(u',');
        EXPECT_EQ(cells.size(), titles.size()) << lines[r].toStdString();
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < titles.size() && c < cells.size(); ++c) row.insert(titles[c], cells[c]);
        out.rows.push_back(row);
    }
    return out;
}

// The name an export proposes: its base name and today as "yyyyMMdd".
inline QString proposedName(const QString& base) {
    return base + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace ld::test
