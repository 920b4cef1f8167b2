#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "kit/settings/readbudget.h"

namespace ld::office {

namespace detail {
class Keeper;
}

// Texts kept one after another in blocks of up to a million characters, so
// that a million short texts cost their characters and no allocation of
// their own. A text longer than half a block gets a block to itself, which
// another pool may share.
class TextPool {
public:
    // Where a text lies (trivial, so that a cell can hold it; {} is no text).
    struct Ref {
        quint32 place;  // block << 20 | offset
        quint32 size;
    };
    Ref add(QStringView text);
    // The same, taking a long text over without a copy.
    Ref add(QString&& text);
    // A text of another pool: a long one (a block of its own) is shared with
    // it, never copied, so a long text read once is held once.
    Ref share(const TextPool& from, Ref r);
    QStringView view(Ref r) const;
    static quint32 blockOf(Ref r) { return r.place >> kOffsetBits; }

private:
    static constexpr int kOffsetBits = 20;
    static constexpr qsizetype kBlock = qsizetype(1) << kOffsetBits;
    // Each block is reserved whole when made, so appending never moves it.
    std::vector<QString> m_blocks;
    int m_current = -1;          // the block short texts go into
    qsizetype m_blockSize = 2048;  // characters of the last block made for short texts
};

// How a kept value reads: a number, a text, a date, a date and time.
enum class CellKind : quint8 { Number, Text, Date, DateTime, TypedNumber };

// One cell that holds a value, in 16 bytes: its row and column, its kind and
// either its number (a date's day and second) or where its text lies in the
// sheet's pool. A number whose digits the file holds beyond its shortest
// form (a long code) keeps them as text (TypedNumber).
struct Cell {
    quint32 row = 0;
    quint16 column = 0;
    CellKind kind = CellKind::Number;
    quint8 spare = 0;
    union {
        double number = 0;
        TextPool::Ref text;
        struct {
            qint32 julianDay;
            qint32 seconds;
        } moment;
    };
};
static_assert(sizeof(Cell) == 16);

// One worksheet. Only cells holding a value are kept, each row in column
// order, all in one array indexed by row once the sheet is read: memory
// follows the cells written, not the used range a styled empty cell can
// stretch to the sheet's last row and column, nor the rows × columns a value
// far to the right would stretch a grid of texts to. An import reads its
// cells from here, a text made when it is asked for. Rows after the last one
// holding a value are not kept.
class Sheet {
public:
    QString name;

    Sheet() = default;
    // A sheet of texts given row by row from column A, an empty text no
    // value: rows an import gets from elsewhere than a file. Not explicit, so
    // such rows pass wherever a sheet is read.
    Sheet(const std::vector<QStringList>& rows);
    Sheet(const QList<QStringList>& rows);

    int rowCount() const { return m_rowStarts.empty() ? 0 : int(m_rowStarts.size()) - 1; }
    // One past the right-most column holding a value.
    int columnCount() const { return m_columns; }
    // The cells of a row in column order.
    std::span<const Cell> row(int r) const;
    // One past the right-most column of a row holding a value; 0 for an empty row.
    int rowEnd(int r) const;
    QVariant value(const Cell& c) const;
    // A number as the sheet shows it in its general format: the shortest
    // digits that give the number back, without an exponent up to 21 digits
    // and with one beyond (1E+308), so a text of a number stays short.
    QString text(const Cell& c) const;
    QVariant cell(int row, int column) const;
    // The text of a cell; empty where the row holds no value.
    QString text(int row, int column) const;

private:
    friend class detail::Keeper;
    const Cell* find(int row, int column) const;
    void indexRows();
    std::vector<Cell> m_cells;
    std::vector<quint32> m_rowStarts;  // where each row starts in m_cells, and the end
    TextPool m_pool;
    int m_columns = 0;
};

struct Workbook {
    bool ok = false;
    QString error;  // the system's own message when ok is false
    std::vector<Sheet> sheets;
};

// What one read may cost, and what it keeps. The bounds are one budget for
// the whole read, spent as the reader goes whatever the file's shape: bytes
// inflated (an .xlsx) or read (an .xls), characters of all text kept, value
// cells kept, shared texts, elements open at once and sheets. Over a bound
// the read gives ok false and a message naming the bound, and keeps nothing;
// so a file of a few megabytes never makes the program take gigabytes.
struct ReadOptions {
    settings::ReadBounds bounds;
    int sheets = std::numeric_limits<int>::max();  // sheets read, from the first
    // Keeps no cell right of the first row's last value: a sheet whose first
    // row holds the captions, as every import's does.
    bool captionColumns = false;
    // Called now and then with the share read so far (0 to 1000); false stops
    // the read, which then gives ok false and an empty message.
    std::function<bool(int permille)> progress;

    // What the imports read: the first sheet, up to its last caption column.
    static ReadOptions forImport() {
        ReadOptions o;
        o.sheets = 1;
        o.captionColumns = true;
        return o;
    }
};

// Reads an .xls or .xlsx workbook as the spreadsheet shows it: numbers in
// their shortest form, dates and times by their cells' number formats, text
// as written. A missing, corrupt, protected, foreign, malformed or oversized
// file gives ok false and a message, never a crash. Rows past the format's
// last row are not kept. Of an .xls only the sheets read are parsed: the
// records of the file are read as a stream, so what a sheet declares (its
// dimensions, its table sizes) costs nothing.
Workbook readWorkbook(const QString& path, const ReadOptions& options = {});
// The same over a file's bytes.
Workbook readWorkbookData(QByteArrayView data, const ReadOptions& options = {});

// A number cell's text: `written` as the file holds it (empty when the file
// holds only the binary value). Whole digits stay as written (a long code
// typed as a number, up to 21 digits); anything else is the shortest decimal
// that reads back to the same number, as the sheet shows it (see Sheet::text).
QString typedNumber(QStringView written, double value);

// One member of a zip archive (an .xlsx part such as "xl/worksheets/sheet1.xml");
// empty when the archive or the member cannot be read.
QByteArray readArchiveMember(const QString& path, const QString& member);

}  // namespace ld::office
