#include "kit/office/workbook.h"

#include <freexl.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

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

std::vector<QStringList> Sheet::texts(int maxColumns) const {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        QStringList cells;
        for (const Cell& c : row) {
            if (c.column >= maxColumns) break;
            while (cells.size() < c.column) cells.append(QString());
            cells.append(textOf(c));
        }
        out.push_back(std::move(cells));
    }
    return out;
}

namespace {

// Keeps a cell that holds a value; rows are added only up to it.
void put(Sheet& sheet, int row, int column, QVariant value, QString typed = {}) {
    if (!value.isValid()) return;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return;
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
        if (it != cells.end() && it->column == column)
            *it = std::move(c);
        else
            cells.insert(it, std::move(c));
    }
    sheet.columns = std::max(sheet.columns, column + 1);
}

const QString kUnreadable = u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s;

Workbook failed(const QString& message) {
    Workbook w;
    w.error = message;
    return w;
}

// --- .xls through FreeXL -----------------------------------------------------

Workbook readXls(const QString& path) {
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int rc = freexl_open(name.constData(), &handle);
    struct Closer {
        const void* h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{handle};
    if (rc != FREEXL_OK || !handle) return failed(kUnreadable);
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        return failed(u"该Excel文件有密码保护,无法读取!"_s);
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return failed(kUnreadable);
    Workbook wb;
    for (unsigned int s = 0; s < sheetCount && s < 0xFFFF; ++s) {
        Sheet sheet;
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &sheetName) == FREEXL_OK &&
            sheetName)
            sheet.name = QString::fromUtf8(sheetName);
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK)
            return failed(kUnreadable);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) return failed(kUnreadable);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                switch (v.type) {
                    case FREEXL_CELL_INT:
                        put(sheet, int(r), c, double(v.value.int_value), QString::number(v.value.int_value));
                        break;
                    case FREEXL_CELL_DOUBLE:
                        put(sheet, int(r), c, v.value.double_value,
                            typedNumber(QStringView(), v.value.double_value));
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_TIME:
                        if (v.value.text_value) put(sheet, int(r), c, QString::fromUtf8(v.value.text_value));
                        break;
                    case FREEXL_CELL_DATE:
                        if (v.value.text_value)
                            put(sheet, int(r), c,
                                QDate::fromString(QString::fromUtf8(v.value.text_value), u"yyyy-MM-dd"_s));
                        break;
                    case FREEXL_CELL_DATETIME:
                        if (v.value.text_value)
                            put(sheet, int(r), c,
                                QDateTime::fromString(QString::fromUtf8(v.value.text_value),
                                                      u"yyyy-MM-dd HH:mm:ss"_s));
                        break;
                    default:
                        break;
                }
            }
        }
        wb.sheets.push_back(std::move(sheet));
    }
    wb.ok = true;
    return wb;
}

// --- .xlsx: a zip of XML parts -----------------------------------------------

quint32 le32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// The members of a zip archive by name, read through its central directory.
// Every offset and size is checked against the archive before use.
class ZipArchive {
public:
    explicit ZipArchive(QByteArray data) : m_data(std::move(data)) { m_ok = readDirectory(); }
    bool ok() const { return m_ok; }
    bool has(const QString& name) const { return m_entries.contains(name); }
    bool read(const QString& name, QByteArray* out) const {
        const auto it = m_entries.find(name);
        if (it == m_entries.end()) return false;
        const Entry& e = *it;
        if (e.local + 30 > m_data.size() || le32(m_data, e.local) != 0x04034b50u) return false;
        const qsizetype start = e.local + 30 + le16(m_data, e.local + 26) + le16(m_data, e.local + 28);
        if (start < 0 || start + qsizetype(e.compressed) > m_data.size()) return false;
        // Deflate packs at most about 1032:1, so a larger claimed size is a lie
        // (a damaged or hostile file) and is not allocated.
        if (e.size > 512u * 1024 * 1024 ||
            (e.method == 8 && quint64(e.size) > quint64(e.compressed) * 1032 + 1024))
            return false;
        if (e.method == 0) {
            *out = m_data.mid(start, e.compressed);
            return true;
        }
        if (e.method != 8) return false;
        out->resize(qsizetype(e.size));
        z_stream zs{};
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_data.constData() + start));
        zs.avail_in = e.compressed;
        zs.next_out = reinterpret_cast<Bytef*>(out->data());
        zs.avail_out = e.size;
        const int rc = inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        return rc == Z_STREAM_END && zs.total_out == e.size;
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 compressed = 0, size = 0;
        qsizetype local = 0;
    };
    bool readDirectory() {
        const qsizetype n = m_data.size();
        if (n < 22) return false;
        qsizetype eocd = -1;
        for (qsizetype i = n - 22; i >= std::max<qsizetype>(0, n - 22 - 65535); --i) {
            if (le32(m_data, i) == 0x06054b50u) {
                eocd = i;
                break;
            }
        }
        if (eocd < 0) return false;
        const int count = le16(m_data, eocd + 10);
        qsizetype at = le32(m_data, eocd + 16);
        for (int i = 0; i < count; ++i) {
            if (at < 0 || at + 46 > n || le32(m_data, at) != 0x02014b50u) return false;
            Entry e;
            e.method = le16(m_data, at + 10);
            e.compressed = le32(m_data, at + 20);
            e.size = le32(m_data, at + 24);
            const int nameLen = le16(m_data, at + 28), extraLen = le16(m_data, at + 30),
                      commentLen = le16(m_data, at + 32);
            e.local = le32(m_data, at + 42);
            if (at + 46 + nameLen > n) return false;
            m_entries.insert(QString::fromUtf8(m_data.constData() + at + 46, nameLen), e);
            at += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }
    QByteArray m_data;
    QHash<QString, Entry> m_entries;
    bool m_ok = false;
};

int columnOfReference(QStringView ref) {
    int col = 0;
    for (QChar ch : ref) {
        if (ch < u'A' || ch > u'Z') break;
        col = col * 26 + (ch.unicode() - 'A' + 1);
        if (col > 16384) return -1;
    }
    return col - 1;
}

// Text of an element with its rich-text runs (<t> children) joined.
QString readText(QXmlStreamReader& x) {
    QString out;
    const QString end = x.name().toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"t"_s)
            out += x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (x.isEndElement() && x.name() == end)
            break;
    }
    return out;
}

Workbook readXlsx(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(kUnreadable);
    ZipArchive zip(f.readAll());
    if (!zip.ok()) return failed(kUnreadable);
    QByteArray part;
    QStringList shared;
    if (zip.read(u"xl/sharedStrings.xml"_s, &part)) {
        QXmlStreamReader x(part);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si"_s) shared << readText(x);
        }
    }
    // Sheet names and their parts, in workbook order.
    QHash<QString, QString> targets;
    if (zip.read(u"xl/_rels/workbook.xml.rels"_s, &part)) {
        QXmlStreamReader x(part);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship"_s) {
                QString target = x.attributes().value(u"Target"_s).toString();
                if (target.startsWith(u'/'))
                    target = target.mid(1);
                else
                    target = u"xl/"_s + target;
                targets.insert(x.attributes().value(u"Id"_s).toString(), target);
            }
        }
    }
    if (!zip.read(u"xl/workbook.xml"_s, &part)) return failed(kUnreadable);
    Workbook wb;
    QXmlStreamReader wx(part);
    while (!wx.atEnd()) {
        wx.readNext();
        if (!wx.isStartElement() || wx.name() != u"sheet"_s) continue;
        Sheet sheet;
        sheet.name = wx.attributes().value(u"name"_s).toString();
        QString rid;
        for (const auto& a : wx.attributes())
            if (a.name() == u"id"_s) rid = a.value().toString();
        QByteArray sheetXml;
        if (!zip.read(targets.value(rid), &sheetXml)) return failed(kUnreadable);
        QXmlStreamReader x(sheetXml);
        int rowIndex = -1;
        int lastColumn = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"row"_s) {
                bool ok = false;
                const int r = x.attributes().value(u"r"_s).toInt(&ok);
                rowIndex = ok && r > 0 ? r - 1 : rowIndex + 1;
                lastColumn = -1;
                if (rowIndex >= 1048576) return failed(kUnreadable);
            } else if (x.isStartElement() && x.name() == u"c"_s && rowIndex >= 0) {
                const QXmlStreamAttributes attributes = x.attributes();
                const QString type = attributes.value(u"t"_s).toString();
                // A cell without a reference follows the one before it.
                const QStringView ref = attributes.value(u"r"_s);
                int col = ref.isEmpty() ? lastColumn + 1 : columnOfReference(ref);
                if (col >= 16384) col = -1;
                if (col >= 0) lastColumn = col;
                QString v;
                QString inlineText;
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == u"v"_s)
                        v = x.readElementText();
                    else if (x.isStartElement() && x.name() == u"is"_s)
                        inlineText = readText(x);
                    else if (x.isEndElement() && x.name() == u"c"_s)
                        break;
                }
                if (col < 0) continue;
                if (type == u"s"_s) {
                    const int i = v.toInt();
                    if (i >= 0 && i < shared.size()) put(sheet, rowIndex, col, shared[i]);
                } else if (type == u"inlineStr"_s) {
                    put(sheet, rowIndex, col, inlineText);
                } else if (type == u"str"_s) {
                    put(sheet, rowIndex, col, v);
                } else if (!v.isEmpty()) {
                    const double d = v.toDouble();
                    put(sheet, rowIndex, col, d, typedNumber(v.trimmed(), d));
                }
            }
        }
        if (x.hasError()) return failed(kUnreadable);
        wb.sheets.push_back(std::move(sheet));
    }
    if (wx.hasError() || wb.sheets.empty()) return failed(kUnreadable);
    wb.ok = true;
    return wb;
}

}  // namespace

QByteArray readArchiveMember(const QString& path, const QString& member) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    ZipArchive zip(f.readAll());
    QByteArray out;
    if (!zip.ok() || !zip.read(member, &out)) return {};
    return out;
}

Workbook readWorkbook(const QString& path) {
    QFile f(path);
    if (!f.exists()) return failed(u"文件不存在!"_s);
    if (!f.open(QIODevice::ReadOnly)) return failed(kUnreadable);
    const QByteArray head = f.read(8);
    f.close();
    // Decide by content, not by name: an .xls renamed .xlsx still opens.
    if (head.startsWith("PK\x03\x04")) return readXlsx(path);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) return readXls(path);
    return failed(kUnreadable);
}

}  // namespace ld::office
