#include "kit/office/workbook.h"

#include "kit/office/reading.h"

#include <QFile>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ld::office {

namespace {

const Cell* findCell(const std::vector<Cell>& row, int column) {
    const auto it = std::lower_bound(row.begin(), row.end(), column,
                                     [](const Cell& c, int col) { return c.column < col; });
    return it != row.end() && it->column == column ? &*it : nullptr;
}

QString textOf(const Cell& c) {
    if (!c.typed.isEmpty()) return c.typed;
    const QVariant& v = c.value;
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"yyyy-MM-dd"_s);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    return v.toString();
}

bool isPlainDecimal(QStringView s) {
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit())
            digits = true;
        else if (s[i] == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

}  // namespace

QString typedNumber(QStringView written, double value) {
    // A file that holds the digits plainly keeps every one of them (a long
    // barcode); otherwise the shortest digits that give the same number back,
    // written without an exponent, which is what the sheet showed.
    if (isPlainDecimal(written)) {
        QString s = written.toString();
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        if (s == u"-0"_s) s = u"0"_s;
        return s;
    }
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QVariant Sheet::cell(int row, int column) const {
    if (row < 0 || row >= int(rows.size())) return {};
    const Cell* c = findCell(rows[row], column);
    return c ? c->value : QVariant();
}

QString Sheet::text(int row, int column) const {
    if (row < 0 || row >= int(rows.size())) return {};
    const Cell* c = findCell(rows[row], column);
    return c ? textOf(*c) : QString();
}

QStringList Sheet::rowTexts(int row, int maxColumns) const {
    QStringList cells;
    if (row < 0 || row >= int(rows.size())) return cells;
    for (const Cell& c : rows[size_t(row)]) {
        if (c.column >= maxColumns) break;
        while (cells.size() < c.column) cells.append(QString());
        cells.append(textOf(c));
    }
    return cells;
}

std::vector<QStringList> Sheet::texts(int maxColumns) const {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (int r = 0; r < int(rows.size()); ++r) out.push_back(rowTexts(r, maxColumns));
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

void Keeper::startRow(const Sheet& sheet, int row) {
    if (!m_o.captionColumns || row == 0 || m_columnBound < kXlsxColumns) return;
    const int captions = sheet.rows.empty() || sheet.rows.front().empty() ? 0 : sheet.rows.front().back().column + 1;
    m_columnBound = std::max(captions, 2);
}

void Keeper::put(Sheet& sheet, int row, int column, QVariant value, QString typed) {
    if (failed() || !keepsColumn(column) || row < 0 || row >= kXlsxRows) return;
    if (!value.isValid()) return;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return;
    if (!m_budget.spend(Bound::Cells)) return;
    // A number written in its shortest form keeps no text of its own.
    if (!typed.isEmpty() && value.typeId() == QMetaType::Double &&
        typed == QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest))
        typed.clear();
    if (int(sheet.rows.size()) <= row) sheet.rows.resize(row + 1);
    auto& cells = sheet.rows[row];
    Cell c{.column = column, .value = std::move(value), .typed = std::move(typed)};
    if (cells.empty() || cells.back().column < column) {
        cells.push_back(std::move(c));
    } else {
        // Cells come in column order in every file written by a spreadsheet;
        // a file that repeats or reorders them keeps the last one written.
        const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                         [](const Cell& x, int col) { return x.column < col; });
        if (it != cells.end() && it->column == column) {
            *it = std::move(c);
            return;
        }
        cells.insert(it, std::move(c));
    }
    sheet.columns = std::max(sheet.columns, column + 1);
}

}  // namespace detail

Workbook readWorkbookData(QByteArrayView data, const ReadOptions& options) {
    try {
        // Decide by content, not by name: an .xls renamed .xlsx still opens.
        if (data.startsWith("PK\x03\x04")) return detail::readXlsx(data, options);
        if (data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return detail::readXls(data, options);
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
