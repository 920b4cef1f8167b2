#include "kit/office/workbook.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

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

QStringView TextPool::view(Ref r) const {
    if (r.size == 0) return {};
    const size_t block = blockOf(r);
    const qsizetype offset = r.place & ((1u << kOffsetBits) - 1);
    if (block >= m_blocks.size() || m_blocks[block].size() < offset + qsizetype(r.size)) return {};
    return QStringView(m_blocks[block]).sliced(offset, qsizetype(r.size));
}

void TextPool::releaseBlock(quint32 block) {
    if (block < m_blocks.size()) m_blocks[block] = QString();
    if (int(block) == m_current) m_current = -1;
}

void TextPool::clear() {
    m_blocks = {};
    m_current = -1;
    m_blockSize = 2048;
}

namespace {

QString shortest(double v) {
    // -0 shows as 0.
    return QString::number(v + 0.0, 'f', QLocale::FloatingPointShortest);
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
    // keeps every one of them. Anything else is what the sheet shows in its
    // general format: the shortest digits that give the same number back
    // (a value stored as 1.1399999999999999 shows 1.14).
    if (isWholeDigits(written)) {
        QStringView s = written;
        const bool negative = s.startsWith(u'-');
        if (negative) s = s.sliced(1);
        while (s.size() > 1 && s.front() == u'0') s = s.sliced(1);
        if (s == u"0") return u"0"_s;
        return negative ? u'-' + s.toString() : s.toString();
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

QStringList Sheet::rowTexts(int r, int maxColumns) const {
    QStringList cells;
    const auto kept = row(r);
    if (!kept.empty()) cells.reserve(std::min(maxColumns, kept.back().column + 1));
    for (const Cell& c : kept) {
        if (c.column >= maxColumns) break;
        while (cells.size() < c.column) cells.append(QString());
        cells.append(text(c));
    }
    return cells;
}

std::vector<QStringList> Sheet::texts(int maxColumns) const {
    std::vector<QStringList> out;
    out.reserve(size_t(rowCount()));
    for (int r = 0; r < rowCount(); ++r) out.push_back(rowTexts(r, maxColumns));
    return out;
}

std::vector<QStringList> Sheet::takeTexts(int maxColumns) {
    // Each block of the pool goes back once the last cell using it is taken.
    std::vector<std::pair<quint32, quint32>> lastUse(size_t(m_pool.blockCount()));  // (cells up to it, block)
    for (quint32 b = 0; b < lastUse.size(); ++b) lastUse[b].second = b;
    for (quint32 i = 0; i < m_cells.size(); ++i) {
        const Cell& c = m_cells[i];
        if ((c.kind == CellKind::Text || c.kind == CellKind::TypedNumber) && c.text.size > 0)
            lastUse[TextPool::blockOf(c.text)].first = i + 1;
    }
    std::sort(lastUse.begin(), lastUse.end());
    size_t released = 0;
    std::vector<QStringList> out;
    out.reserve(size_t(rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        out.push_back(rowTexts(r, maxColumns));
        const quint32 taken = m_rowStarts[size_t(r) + 1];
        for (; released < lastUse.size() && lastUse[released].first <= taken; ++released)
            m_pool.releaseBlock(lastUse[released].second);
    }
    m_cells = {};
    m_rowStarts = {};
    m_pool.clear();
    m_columns = 0;
    return out;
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
    m_sharedRefs.clear();
}

void Keeper::startRow(int row) {
    if (!m_o.captionColumns || row == 0 || m_columnBound < kXlsxColumns || !m_sheet) return;
    // Row 0's cells come first while the cells are in order; a file that
    // gives them later has its captions found among all the cells kept.
    int captions = 0;
    for (const Cell& c : m_sheet->m_cells)
        if (c.row == 0) captions = std::max(captions, c.column + 1);
        else if (m_ordered) break;
    m_columnBound = std::max(captions, 2);
}

bool Keeper::admit(int row, int column) {
    if (failed() || !m_sheet || !keepsColumn(column) || row < 0 || row >= kXlsxRows) return false;
    return m_budget.spend(Bound::Cells);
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
            const QString s = value.toString();
            if (s.isEmpty() || !admit(row, column)) return;
            c.kind = CellKind::Text;
            c.text = m_sheet->m_pool.add(s);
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
    if (copy.size == 0) copy = m_sheet->m_pool.add(shared.view(text));
    Cell c;
    c.row = quint32(row);
    c.column = quint16(column);
    c.kind = CellKind::Text;
    c.text = copy;
    append(c);
}

void Keeper::finishSheet() {
    if (!m_sheet) return;
    auto& cells = m_sheet->m_cells;
    if (!m_ordered) {
        // Cells come in row and column order in every file written by a
        // spreadsheet; a file that repeats or reorders them keeps the last
        // one written.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        size_t out = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row && cells[i + 1].column == cells[i].column) {
                m_budget.refund(Bound::Cells);
                continue;
            }
            cells[out++] = cells[i];
        }
        cells.resize(out);
    }
    const quint32 rows = cells.empty() ? 0 : cells.back().row + 1;
    auto& starts = m_sheet->m_rowStarts;
    starts.assign(size_t(rows) + 1, 0);
    for (const Cell& c : cells) ++starts[c.row + 1];
    for (quint32 r = 0; r < rows; ++r) starts[r + 1] += starts[r];
    m_sharedRefs = {};
    m_sheet = nullptr;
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
    return detail::failed(detail::kUnreadable);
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
