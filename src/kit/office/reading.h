#pragma once

// What the two workbook readers share: the keeper of the cells read, which
// spends from the read's budget, the one rule by which a number format shows
// a number, and the common messages. Private to kit/office.

#include <QDate>
#include <QHash>
#include <QString>
#include <algorithm>
#include <vector>

#include "kit/office/workbook.h"
#include "kit/settings/readbudget.h"

namespace ld::office::detail {

using settings::Bound;

inline const QString kUnreadable = QStringLiteral("无法读取该文件,它不是有效的Excel工作簿或已经损坏!");
inline const QString kOldFormat =
    QStringLiteral("该文件是Excel 2.x-4.0格式的工作簿,无法读取,请在新版本的Excel中另存为.xls或.xlsx格式后再导入!");
// The last row and column of the formats: cells beyond them are not kept.
inline constexpr int kXlsxRows = 1048576;
inline constexpr int kXlsxColumns = 16384;

Workbook failed(const QString& message);

// What a number format makes of a number: the number itself, a date, a time
// of day, both, an elapsed time counted in the format's first unit (its
// [h], [m] or [s]) with the smaller units it shows after it, or the parts of
// a date or time it shows when it shows no whole one ("d", "yy", "h", "m月d日";
// hours, minutes and seconds run together, "hhmm", "mmss.0"). The digits of a
// second a format shows are kept.
struct NumberFormat {
    enum class Shows : quint8 { Number, Date, Time, DateTime, Elapsed, Part };
    Shows shows = Shows::Number;
    char unit = 'h';         // Elapsed: the counted unit, 'h', 'm' or 's'
    bool minutes = false;    // Elapsed: the minutes shown after the hours
    bool seconds = false;    // Elapsed: the seconds shown after the minutes or hours
    // Elapsed: what shows before the minutes and before the seconds, as
    // written when a point or a comma ("[h].mm"), none when run together
    // ("[h]mm"), a colon otherwise.
    char16_t minuteMark = u':';
    char16_t secondMark = u':';
    quint8 digits = 0;       // digits of a second shown after the seconds (".0": 1)
    QString code;            // Part: the format's first section, which shows the parts
    bool operator==(const NumberFormat&) const = default;
};

// The format of a format code as a spreadsheet writes it ("yyyy-mm-dd",
// "[h]:mm", "#,##0.00"): its first section counts.
NumberFormat formatOfCode(QStringView code);
// The format of a built-in number format, by its number, including the
// formats a Chinese spreadsheet shows by number without writing them.
NumberFormat formatOfBuiltIn(int id);
// A number cell's value as its format shows it: the number itself (a
// double), a QDate, a QDateTime, a time of day as text ("08:30:00"), an
// elapsed time (a number of its unit, or text such as "295:12:00"), or the
// parts a format shows as text ("15" for "d", "7月15日" for "m月d日"). Day
// numbers count from the book's base: 1904-01-01, or the 1900 system with its
// 29 February that never was.
QVariant shownValue(double v, const NumberFormat& format, bool base1904);
// A day and the seconds after its start as a format of dates or times (no
// number, no elapsed time) shows them, as shownValue() would show its day
// number; a day before the book's base shows so too. Null for other formats.
QVariant shownDay(QDate day, double secondOfDay, const NumberFormat& format);
// The day number of a day, from the same base: negative before it.
qint64 dayNumber(QDate day, bool base1904);

// The number formats of a book: the custom ones by number, and each cell
// format's number format.
class FormatTable {
public:
    void addCode(int id, QStringView code);
    void addCellFormat(int numberFormatId);
    int cellFormats() const { return int(m_cellFormats.size()); }
    NumberFormat ofCell(int cellFormat) const;

private:
    QHash<int, NumberFormat> m_codes;
    std::vector<int> m_cellFormats;
};

// What one read has kept so far. Every value kept spends a cell of the
// budget (with captions, once it is known to lie under them); the readers spend the characters of the texts as they read them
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

    // The first row holds the captions, however the file writes or
    // interleaves its cells (first, last, split around the data, column by
    // column): the sheet keeps nothing right of its last value (and at least
    // two columns, so that a sheet without captions still shows the data it
    // holds). Cells left of the captions seen so far are kept for certain
    // and spend from the cell bound; cells right of them are held until the
    // sheet ends, spending nothing until a caption reaches them. See admit()
    // for what bounds the cells held.
    void startSheet(Sheet& sheet);
    // Cuts the cells right of the captions, orders the cells kept by row and
    // column (a file that repeats a cell keeps the last one written) and
    // indexes them by row.
    void finishSheet();
    // Whether a cell at `row`, `column` may be kept: a reader skips the
    // others unread.
    bool keeps(int row, int column) const {
        return column >= 0 && (column < m_columnBound || (row == 0 && m_o.captionColumns && column < kXlsxColumns));
    }

    // Keeps a cell that holds a value (a QString, a double, a QDate, a
    // QDateTime); an empty text is no value. `written` is a number's digits
    // as the file holds them.
    void put(int row, int column, const QVariant& value, QStringView written = {});
    // Keeps a text of the book's shared table, the first use of each copied
    // into the sheet's pool and every further use sharing it.
    void putShared(int row, int column, const TextPool& shared, TextPool::Ref text, quint32 index);

private:
    bool admit(int row, int column);
    int certainEnd() const { return std::max(m_captionEnd, 2); }
    bool widenCaptions(int end);
    void giveUpRightColumns();
    void append(Cell c);
    void putInOrder(std::vector<Cell>& cells);
    const ReadOptions& m_o;
    settings::ReadBudget m_budget;
    QString m_bytesMessage;
    Sheet* m_sheet = nullptr;
    // Cells at this column or right of it are not kept: the format's last
    // column, or the columns given up while the captions were not whole.
    int m_columnBound = kXlsxColumns;
    bool m_ordered = true;
    int m_captionEnd = 0;  // one past the caption row's last value kept
    // With captions: the cells held in each of the format's columns,
    // whatever the file claims; those right of the captions have spent
    // nothing yet.
    std::vector<quint32> m_heldInColumn;
    bool m_failed = false;
    QString m_message;
    std::vector<TextPool::Ref> m_sharedRefs;  // each shared text's copy in the sheet, size 0 when not yet made
};

// The readers of the two formats, over the bytes of a file (mapped: only
// what is read is touched).
Workbook readXlsx(QByteArrayView data, const ReadOptions& o);
Workbook readXls(QByteArrayView data, const ReadOptions& o);

}  // namespace ld::office::detail
