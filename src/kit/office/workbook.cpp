#include "kit/office/workbook.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#include "kit/office/reading.h"

using namespace Qt::StringLiterals;

namespace ld::office {

TextPool::Ref TextPool::add(QStringView text) {
    const qsizetype n = text.size();
    if (n == 0) return {};
    // The place holds the block in 12 bits: four thousand blocks are more
    // characters than any bound lets a read keep.
    if (m_blocks.size() >= (size_t(1) << (32 - kOffsetBits)) || n > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    if (n > kBlock / 2) {
        m_blocks.push_back(text.toString());
        return {quint32(m_blocks.size() - 1) << kOffsetBits, quint32(n)};
    }
    if (m_current < 0 || m_blocks[size_t(m_current)].size() + n > m_blocks[size_t(m_current)].capacity()) {
        // Blocks start small and double up to the full size: a sheet of a
        // few texts costs a few kilobytes, a large one a block per million.
        m_blockSize = std::min(kBlock, std::max<qsizetype>(m_blockSize * 2, 2 * n));
        m_blocks.emplace_back().reserve(m_blockSize);
        m_current = int(m_blocks.size() - 1);
    }
    QString& block = m_blocks[size_t(m_current)];
    const Ref r{quint32(m_current) << kOffsetBits | quint32(block.size()), quint32(n)};
    block.append(text);
    return r;
}

TextPool::Ref TextPool::add(QString&& text) {
    const qsizetype n = text.size();
    if (n <= kBlock / 2) return add(QStringView(text));
    if (m_blocks.size() >= (size_t(1) << (32 - kOffsetBits)) || n > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    m_blocks.push_back(std::move(text));
    return {quint32(m_blocks.size() - 1) << kOffsetBits, quint32(n)};
}

TextPool::Ref TextPool::share(const TextPool& from, Ref r) {
    const QStringView text = from.view(r);
    if (text.size() <= kBlock / 2) return add(text);
    // A long text has its block to itself: the block's string is shared.
    return add(QString(from.m_blocks[blockOf(r)]));
}

QStringView TextPool::view(Ref r) const {
    if (r.size == 0) return {};
    const size_t block = blockOf(r);
    const qsizetype offset = r.place & ((1u << kOffsetBits) - 1);
    if (block >= m_blocks.size() || m_blocks[block].size() < offset + qsizetype(r.size)) return {};
    return QStringView(m_blocks[block]).sliced(offset, qsizetype(r.size));
}

namespace {

// The most characters a number shows without an exponent: every whole number
// of up to 21 digits (a long code typed as a number) and every fraction down
// to a few significant digits past twenty zeros.
constexpr qsizetype kPlainDigits = 21;

QString shortest(double v) {
    // -0 shows as 0.
    v += 0.0;
    QString plain = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (plain.size() - (v < 0 ? 1 : 0) <= kPlainDigits) return plain;
    // Beyond, as the general format shows it: the shortest digits and an
    // exponent (1.7976931348623157E+308), never hundreds of digits.
    return QString::number(v, 'e', QLocale::FloatingPointShortest).toUpper();
}

// Whole digits, with a sign: a number the file holds exactly as typed.
bool isWholeDigits(QStringView s) {
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!s[i].isDigit()) return false;
    return true;
}

}  // namespace

QString typedNumber(QStringView written, double value) {
    // Whole digits stay as written: a code longer than a double's digits
    // keeps every one of them, up to what a number shows without an
    // exponent. Anything else is what the sheet shows in its
    // general format: the shortest digits that give the same number back
    // (a value stored as 1.1399999999999999 shows 1.14).
    if (isWholeDigits(written)) {
        QStringView s = written;
        const bool negative = s.startsWith(u'-');
        if (negative) s = s.sliced(1);
        while (s.size() > 1 && s.front() == u'0') s = s.sliced(1);
        if (s == u"0") return u"0"_s;
        if (s.size() <= kPlainDigits) return negative ? u'-' + s.toString() : s.toString();
    }
    return shortest(value);
}

std::span<const Cell> Sheet::row(int r) const {
    if (r < 0 || r >= rowCount()) return {};
    return std::span<const Cell>(m_cells).subspan(m_rowStarts[size_t(r)],
                                                  m_rowStarts[size_t(r) + 1] - m_rowStarts[size_t(r)]);
}

int Sheet::rowEnd(int r) const {
    const auto cells = row(r);
    return cells.empty() ? 0 : cells.back().column + 1;
}

const Cell* Sheet::find(int r, int column) const {
    const auto cells = row(r);
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell& c, int col) { return c.column < col; });
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

QVariant Sheet::value(const Cell& c) const {
    switch (c.kind) {
        case CellKind::Number:
            return c.number;
        case CellKind::Text:
            return m_pool.view(c.text).toString();
        case CellKind::TypedNumber:
            return m_pool.view(c.text).toDouble();
        case CellKind::Date:
            return QDate::fromJulianDay(c.moment.julianDay);
        case CellKind::DateTime:
            return QDateTime(QDate::fromJulianDay(c.moment.julianDay), QTime(0, 0).addSecs(c.moment.seconds));
    }
    return {};
}

QString Sheet::text(const Cell& c) const {
    switch (c.kind) {
        case CellKind::Number:
            return shortest(c.number);
        case CellKind::Text:
        case CellKind::TypedNumber:
            return m_pool.view(c.text).toString();
        case CellKind::Date:
            return QDate::fromJulianDay(c.moment.julianDay).toString(u"yyyy-MM-dd"_s);
        case CellKind::DateTime:
            return value(c).toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    return {};
}

QVariant Sheet::cell(int r, int column) const {
    const Cell* c = find(r, column);
    return c ? value(*c) : QVariant();
}

QString Sheet::text(int r, int column) const {
    const Cell* c = find(r, column);
    return c ? text(*c) : QString();
}

namespace {

template <class Rows>
void keepTexts(const Rows& rows, std::vector<Cell>& cells, TextPool& pool) {
    for (qsizetype r = 0; r < qsizetype(rows.size()) && r < detail::kXlsxRows; ++r) {
        const QStringList& texts = rows[size_t(r)];
        for (qsizetype c = 0; c < texts.size() && c < detail::kXlsxColumns; ++c) {
            if (texts[c].isEmpty()) continue;
            Cell cell;
            cell.row = quint32(r);
            cell.column = quint16(c);
            cell.kind = CellKind::Text;
            cell.text = pool.add(texts[c]);
            cells.push_back(cell);
        }
    }
}

}  // namespace

Sheet::Sheet(const std::vector<QStringList>& rows) {
    keepTexts(rows, m_cells, m_pool);
    indexRows();
}

Sheet::Sheet(const QList<QStringList>& rows) {
    keepTexts(rows, m_cells, m_pool);
    indexRows();
}

void Sheet::indexRows() {
    const quint32 rows = m_cells.empty() ? 0 : m_cells.back().row + 1;
    m_rowStarts.assign(size_t(rows) + 1, 0);
    m_columns = 0;
    for (const Cell& c : m_cells) {
        ++m_rowStarts[c.row + 1];
        m_columns = std::max(m_columns, c.column + 1);
    }
    for (quint32 r = 0; r < rows; ++r) m_rowStarts[r + 1] += m_rowStarts[r];
}

namespace detail {

Workbook failed(const QString& message) {
    Workbook w;
    w.error = message;
    return w;
}

Keeper::Keeper(const ReadOptions& o, QString bytesMessage)
    : m_o(o), m_budget(o.bounds), m_bytesMessage(std::move(bytesMessage)) {}

void Keeper::fail(const QString& message) {
    if (failed()) return;
    m_failed = true;
    m_message = message;
}

QString Keeper::message() const {
    if (m_failed || !m_budget.exceeded()) return m_message;
    const qint64 limit = m_budget.limit();
    switch (m_budget.passed()) {
        case Bound::Bytes: return m_bytesMessage.arg(limit >> 20);
        case Bound::Chars: return u"工作簿的文本总长超过%1个字符的上限,不能读取该文件!"_s.arg(limit);
        case Bound::Cells: return u"工作簿中有值的单元格超过%1个的上限,不能读取该文件!"_s.arg(limit);
        case Bound::Strings: return u"工作簿的共享文本超过%1条的上限,不能读取该文件!"_s.arg(limit);
        case Bound::Depth: return u"工作簿中的元素嵌套超过%1层的上限,不能读取该文件!"_s.arg(limit);
        case Bound::Sheets: return u"工作簿的工作表超过%1个的上限,不能读取该文件!"_s.arg(limit);
    }
    return kUnreadable;
}

void Keeper::startSheet(Sheet& sheet) {
    m_sheet = &sheet;
    m_columnBound = kXlsxColumns;
    m_ordered = true;
    m_captionEnd = 0;
    if (m_o.captionColumns) m_heldInColumn.assign(size_t(kXlsxColumns), 0);
    m_sharedRefs.clear();
}

bool Keeper::widenCaptions(int end) {
    const int from = certainEnd();
    m_captionEnd = std::max(m_captionEnd, end);
    // The cells held in the columns the captions now reach are kept for
    // certain: they spend now.
    qint64 reached = 0;
    for (int c = from; c < certainEnd(); ++c) reached += m_heldInColumn[size_t(c)];
    return m_budget.spend(Bound::Cells, reached);
}

void Keeper::giveUpRightColumns() {
    // The columns from the first one whose cells, with every cell kept so
    // far, pass the cell bound are given up: were a caption ever to reach
    // one of them, the cells kept would pass the bound anyway. What is held
    // then fits the bound.
    const qint64 bound = m_budget.bounds().cells;
    qint64 kept = m_budget.spent(Bound::Cells);
    int cut = certainEnd();
    while (cut < m_columnBound && kept + m_heldInColumn[size_t(cut)] <= bound) kept += m_heldInColumn[size_t(cut++)];
    auto& cells = m_sheet->m_cells;
    std::erase_if(cells, [cut](const Cell& c) { return c.column >= cut; });
    std::fill(m_heldInColumn.begin() + cut, m_heldInColumn.begin() + m_columnBound, 0);
    m_columnBound = cut;
}

bool Keeper::admit(int row, int column) {
    if (failed() || !m_sheet || column < 0 || column >= kXlsxColumns || row < 0 || row >= kXlsxRows) return false;
    if (!m_o.captionColumns) return column < m_columnBound && m_budget.spend(Bound::Cells);
    if (column >= m_columnBound) {
        // A caption in a column given up: the cells to keep pass the bound.
        if (row == 0) m_budget.spend(Bound::Cells, m_budget.bounds().cells + 1);
        return false;
    }
    if (row == 0 && column >= m_captionEnd && !widenCaptions(column + 1)) return false;
    if (column < certainEnd()) {
        if (!m_budget.spend(Bound::Cells)) return false;
    } else {
        // Held right of the captions, spending nothing yet. What is held
        // stays within twice the bound: past it, the right-most columns are
        // given up until it fits the bound again, so giving up is rare and
        // its work follows the cells held.
        if (qint64(m_sheet->m_cells.size()) >= 2 * m_budget.bounds().cells) {
            giveUpRightColumns();
            if (column >= m_columnBound) return false;
        }
    }
    ++m_heldInColumn[size_t(column)];
    return true;
}

void Keeper::append(Cell c) {
    auto& cells = m_sheet->m_cells;
    if (!cells.empty() && m_ordered) {
        const Cell& last = cells.back();
        if (c.row < last.row || (c.row == last.row && c.column <= last.column)) m_ordered = false;
    }
    cells.push_back(c);
    m_sheet->m_columns = std::max(m_sheet->m_columns, c.column + 1);
}

void Keeper::put(int row, int column, const QVariant& value, QStringView written) {
    if (!value.isValid()) return;
    Cell c;
    switch (value.typeId()) {
        case QMetaType::Double: {
            if (!admit(row, column)) return;
            c.number = value.toDouble();
            // A number keeps text of its own only when the file holds more
            // digits than its shortest form.
            if (!written.isEmpty()) {
                const QString typed = typedNumber(written, c.number);
                if (typed != shortest(c.number)) {
                    c.kind = CellKind::TypedNumber;
                    c.text = m_sheet->m_pool.add(typed);
                }
            }
            break;
        }
        case QMetaType::QDate:
            if (!admit(row, column)) return;
            c.kind = CellKind::Date;
            c.moment = {qint32(value.toDate().toJulianDay()), 0};
            break;
        case QMetaType::QDateTime: {
            if (!admit(row, column)) return;
            const QDateTime t = value.toDateTime();
            c.kind = CellKind::DateTime;
            c.moment = {qint32(t.date().toJulianDay()), t.time().msecsSinceStartOfDay() / 1000};
            break;
        }
        default: {
            QString s = value.toString();
            if (s.isEmpty() || !admit(row, column)) return;
            c.kind = CellKind::Text;
            c.text = m_sheet->m_pool.add(std::move(s));
            break;
        }
    }
    c.row = quint32(row);
    c.column = quint16(column);
    append(c);
}

void Keeper::putShared(int row, int column, const TextPool& shared, TextPool::Ref text, quint32 index) {
    if (text.size == 0 || !admit(row, column)) return;
    if (m_sharedRefs.size() <= index) m_sharedRefs.resize(size_t(index) + 1);
    TextPool::Ref& copy = m_sharedRefs[index];
    if (copy.size == 0) copy = m_sheet->m_pool.share(shared, text);
    Cell c;
    c.row = quint32(row);
    c.column = quint16(column);
    c.kind = CellKind::Text;
    c.text = copy;
    append(c);
}

void Keeper::finishSheet() {
    if (!m_sheet) return;
    if (m_o.captionColumns) {
        // The captions are whole: what is held right of them goes, having
        // spent nothing.
        m_columnBound = certainEnd();
        std::erase_if(m_sheet->m_cells, [this](const Cell& c) { return c.column >= m_columnBound; });
        m_heldInColumn = {};
    }
    if (!m_ordered) putInOrder(m_sheet->m_cells);
    m_sheet->indexRows();
    m_sharedRefs = {};
    m_sheet = nullptr;
}

void Keeper::putInOrder(std::vector<Cell>& cells) {
    // Cells come in row and column order in every file written by a
    // spreadsheet; a file that repeats or reorders them keeps the last one
    // written. The cells are laid out by row in one counting pass (keeping
    // the order written within a row), and a row is sorted by column only
    // when it is out of order: the work follows the cells, never a row's
    // width or the rows' count squared.
    quint32 rows = 0;
    for (const Cell& c : cells) rows = std::max(rows, c.row + 1);
    std::vector<quint32> next(size_t(rows) + 1, 0);
    for (const Cell& c : cells) ++next[c.row + 1];
    for (quint32 r = 0; r < rows; ++r) next[r + 1] += next[r];
    std::vector<Cell> byRow(cells.size());
    std::vector<quint32> starts(next.begin(), next.end());
    for (const Cell& c : cells) byRow[next[c.row]++] = c;
    cells = {};
    const auto byColumn = [](const Cell& a, const Cell& b) { return a.column < b.column; };
    size_t out = 0;
    for (quint32 r = 0; r < rows; ++r) {
        const auto first = byRow.begin() + starts[r], last = byRow.begin() + starts[r + 1];
        if (!std::is_sorted(first, last, byColumn)) std::stable_sort(first, last, byColumn);
        for (auto it = first; it != last; ++it) {
            if (it + 1 != last && (it + 1)->column == it->column) {
                m_budget.refund(Bound::Cells);
                continue;
            }
            byRow[out++] = *it;
        }
    }
    byRow.resize(out);
    cells = std::move(byRow);
}

}  // namespace detail

namespace {

// An Excel 2.x-4.0 file is a bare stream of records, not a compound file:
// its first record is a BOF of the old versions naming a worksheet, a chart,
// a macro sheet or a workbook.
bool isOldBiff(QByteArrayView data) {
    if (data.size() < 8) return false;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const quint16 type = quint16(p[0] | p[1] << 8), size = quint16(p[2] | p[3] << 8);
    if (type != 0x0009 && type != 0x0209 && type != 0x0409) return false;
    if (size < 4 || size > 16) return false;
    const quint16 kind = quint16(p[6] | p[7] << 8);
    return kind == 0x0010 || kind == 0x0020 || kind == 0x0040 || kind == 0x0100;
}

// What a file that is no workbook of the two formats is, by its first
// kilobytes: a web page (a grid many systems save under an .xls name), a
// workbook of the 2003 XML format, or text (a table saved with tabs or
// commas). Empty when it is none of these: then it is damaged.
QString foreignKind(QByteArrayView data) {
    QByteArrayView head = data.first(std::min<qsizetype>(data.size(), 4096));
    QString text;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // Unicode text, as a spreadsheet saves it.
        QStringDecoder decode(head.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decode(head.sliced(2));
    } else {
        if (head.startsWith("\xEF\xBB\xBF")) head = head.sliced(3);
        for (char c : head)
            if (c == '\0') return {};
        text = QString::fromLatin1(head);
    }
    const QString lower = text.trimmed().toLower();
    if (lower.isEmpty()) return {};
    if (lower.contains(u"urn:schemas-microsoft-com:office:spreadsheet"_s) &&
        (lower.startsWith(u"<?xml"_s) || lower.contains(u"<workbook"_s) || lower.contains(u"<ss:workbook"_s)))
        return u"该文件是XML电子表格(Excel 2003 XML格式),不是.xls或.xlsx格式的工作簿,无法读取,"
               u"请在Excel中另存为.xls或.xlsx格式后再导入!"_s;
    if (lower.startsWith(u"<!doctype html"_s) || lower.contains(u"<html"_s) || lower.contains(u"<table"_s) ||
        lower.startsWith(u"mime-version:"_s))
        return u"该文件是网页文件,不是.xls或.xlsx格式的工作簿,无法读取,请在Excel中另存为.xls或.xlsx格式后再导入!"_s;
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f') return {};
    return u"该文件是文本文件,不是.xls或.xlsx格式的工作簿,无法读取,请在Excel中另存为.xls或.xlsx格式后再导入!"_s;
}

}  // namespace

Workbook readWorkbookData(QByteArrayView data, const ReadOptions& options) {
    try {
        // Decide by content, not by name: an .xls renamed .xlsx still opens.
        if (data.startsWith("PK\x03\x04")) return detail::readXlsx(data, options);
        if (data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return detail::readXls(data, options);
        if (isOldBiff(data)) return detail::failed(detail::kOldFormat);
    } catch (const std::bad_alloc&) {
        // What was kept is freed on the way out; the program goes on.
        return detail::failed(u"内存不足,不能读取该文件!"_s);
    }
    const QString foreign = foreignKind(data);
    return detail::failed(foreign.isEmpty() ? detail::kUnreadable : foreign);
}

Workbook readWorkbook(const QString& path, const ReadOptions& options) {
    QFile f(path);
    if (!f.exists()) return detail::failed(u"文件不存在!"_s);
    if (!f.open(QIODevice::ReadOnly)) return detail::failed(detail::kUnreadable);
    if (f.size() < 8) return detail::failed(detail::kUnreadable);
    // The file is mapped, not read: only the bytes a reader reads are touched.
    if (const uchar* mapped = f.map(0, f.size()))
        return readWorkbookData(QByteArrayView(reinterpret_cast<const char*>(mapped), f.size()), options);
    return readWorkbookData(f.readAll(), options);
}

}  // namespace ld::office
