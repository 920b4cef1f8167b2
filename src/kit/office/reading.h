#pragma once

// What the two workbook readers share: the keeper of the cells read, which
// spends from the read's budget, and the common messages. Private to
// kit/office.

#include <QString>

#include "kit/office/workbook.h"
#include "kit/settings/readbudget.h"

namespace ld::office::detail {

using settings::Bound;

inline const QString kUnreadable = QStringLiteral("无法读取该文件,它不是有效的Excel工作簿或已经损坏!");
// The last row and column of the formats: cells beyond them are not kept.
inline constexpr int kXlsxRows = 1048576;
inline constexpr int kXlsxColumns = 16384;

Workbook failed(const QString& message);

// What one read has kept so far. Every value kept spends a cell of the
// budget; the readers spend the characters of the texts as they read them
// (before a text is whole), and the bytes as they read or inflate them. The
// first bound passed, or the first fault, is the read's message.
class Keeper {
public:
    // `bytesMessage` names the byte bound of the format (%1: megabytes).
    Keeper(const ReadOptions& o, QString bytesMessage);
    const ReadOptions& options() const { return m_o; }
    settings::ReadBudget& budget() { return m_budget; }
    bool failed() const { return m_failed || m_budget.exceeded(); }
    QString message() const;
    // A fault of the file (the system's message) or a stop (empty message).
    void fail(const QString& message);
    // Spends the characters of a text about to be kept; false past the bound.
    bool spendChars(qsizetype n) { return m_budget.spend(Bound::Chars, n); }

    // The first row holds the captions: once a later row starts, nothing right
    // of the caption row's last value is kept (and at least two columns, so
    // that a sheet without captions still shows the data it holds).
    void startRow(const Sheet& sheet, int row);
    void startSheet() { m_columnBound = kXlsxColumns; }
    bool keepsColumn(int column) const { return column >= 0 && column < m_columnBound; }

    // Keeps a cell that holds a value; rows are added only up to it.
    void put(Sheet& sheet, int row, int column, QVariant value, QString typed = {});

private:
    const ReadOptions& m_o;
    settings::ReadBudget m_budget;
    QString m_bytesMessage;
    int m_columnBound = kXlsxColumns;
    bool m_failed = false;
    QString m_message;
};

// The readers of the two formats, over the bytes of a file (mapped: only
// what is read is touched).
Workbook readXlsx(QByteArrayView data, const ReadOptions& o);
Workbook readXls(QByteArrayView data, const ReadOptions& o);

}  // namespace ld::office::detail
