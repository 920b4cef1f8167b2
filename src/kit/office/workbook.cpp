#include "kit/office/workbook.h"

#include <freexl.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <memory>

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

const QString kUnreadable = u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s;
// The last row of the formats: cells below it are not kept.
constexpr int kXlsxRows = 1048576;
constexpr int kXlsxColumns = 16384;

Workbook failed(const QString& message) {
    Workbook w;
    w.error = message;
    return w;
}

QString megabytes(qint64 bytes) { return QString::number(bytes >> 20); }

// What one read has kept so far, checked against its options. The first
// bound passed is recorded as the read's message.
class Keeper {
public:
    explicit Keeper(const ReadOptions& o) : m_o(o) {}
    const ReadOptions& options() const { return m_o; }
    bool failed() const { return m_failed; }
    const QString& message() const { return m_message; }
    void fail(const QString& message) {
        if (m_failed) return;
        m_failed = true;
        m_message = message;
    }

    // The first row holds the captions: once a later row starts, nothing right
    // of the caption row's last value is kept (and at least two columns, so
    // that a sheet without captions still shows the data it holds).
    void startRow(const Sheet& sheet, int row) {
        if (!m_o.captionColumns || row == 0 || m_columnBound < kXlsxColumns) return;
        const int captions = sheet.rows.empty() || sheet.rows.front().empty() ? 0 : sheet.rows.front().back().column + 1;
        m_columnBound = std::max(captions, 2);
    }
    void startSheet() { m_columnBound = kXlsxColumns; }
    bool keepsColumn(int column) const { return column >= 0 && column < m_columnBound; }

    // Keeps a cell that holds a value; rows are added only up to it.
    void put(Sheet& sheet, int row, int column, QVariant value, QString typed = {}) {
        if (m_failed || !keepsColumn(column)) return;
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
            if (it != cells.end() && it->column == column) {
                *it = std::move(c);
                return;
            }
            cells.insert(it, std::move(c));
        }
        sheet.columns = std::max(sheet.columns, column + 1);
        if (++m_cells > m_o.cells)
            fail(u"工作簿中有值的单元格超过%1个的上限,不能读取该文件!"_s.arg(m_o.cells));
    }

private:
    const ReadOptions& m_o;
    qint64 m_cells = 0;
    int m_columnBound = kXlsxColumns;
    bool m_failed = false;
    QString m_message;
};

// --- .xls through FreeXL -----------------------------------------------------

Workbook readXls(const QString& path, const ReadOptions& o) {
    // FreeXL reads the whole file into its own structures, which grow with the
    // file: the file's size is the bound.
    if (QFileInfo(path).size() > o.fileBytes)
        return failed(u"该Excel文件超过%1MB的上限,不能读取!"_s.arg(megabytes(o.fileBytes)));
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
    sheetCount = std::min<unsigned int>({sheetCount, 0xFFFF, unsigned(std::max(0, o.sheets))});
    Keeper keep(o);
    Workbook wb;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        Sheet sheet;
        keep.startSheet();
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
            keep.startRow(sheet, int(r));
            if (o.progress && r % 4096 == 0 &&
                !o.progress(int((qint64(s) * rows + r) * 1000 / (qint64(sheetCount) * rows))))
                return failed({});
            for (unsigned short c = 0; c < cols && keep.keepsColumn(c); ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                switch (v.type) {
                    case FREEXL_CELL_INT:
                        keep.put(sheet, int(r), c, double(v.value.int_value), QString::number(v.value.int_value));
                        break;
                    case FREEXL_CELL_DOUBLE:
                        keep.put(sheet, int(r), c, v.value.double_value,
                                 typedNumber(QStringView(), v.value.double_value));
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_TIME:
                        if (v.value.text_value) keep.put(sheet, int(r), c, QString::fromUtf8(v.value.text_value));
                        break;
                    case FREEXL_CELL_DATE:
                        if (v.value.text_value)
                            keep.put(sheet, int(r), c,
                                     QDate::fromString(QString::fromUtf8(v.value.text_value), u"yyyy-MM-dd"_s));
                        break;
                    case FREEXL_CELL_DATETIME:
                        if (v.value.text_value)
                            keep.put(sheet, int(r), c,
                                     QDateTime::fromString(QString::fromUtf8(v.value.text_value),
                                                           u"yyyy-MM-dd HH:mm:ss"_s));
                        break;
                    default:
                        break;
                }
            }
            if (keep.failed()) return failed(keep.message());
        }
        wb.sheets.push_back(std::move(sheet));
    }
    wb.ok = true;
    return wb;
}

// --- .xlsx: a zip of XML parts -----------------------------------------------

quint32 le32(QByteArrayView b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.data()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(QByteArrayView b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.data()) + at;
    return quint16(p[0] | p[1] << 8);
}

// One archive member as a stream of its inflated bytes: it never holds more
// than the reader's buffer, counts what it gives and stops with an error past
// `limit` or when the member inflates to another size than the archive says.
class MemberDevice final : public QIODevice {
public:
    MemberDevice(QByteArrayView compressed, bool deflated, quint32 claimed, qint64 limit,
                 std::function<bool(qint64)> tick)
        : m_in(compressed), m_deflated(deflated), m_claimed(claimed), m_limit(limit), m_tick(std::move(tick)) {
        if (m_deflated && inflateInit2(&m_zs, -MAX_WBITS) != Z_OK) m_corrupt = true;
        m_zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_in.data()));
        m_zs.avail_in = uInt(m_in.size());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~MemberDevice() override {
        if (m_deflated) inflateEnd(&m_zs);
    }
    bool isSequential() const override { return true; }
    bool overLimit() const { return m_overLimit; }
    bool stopped() const { return m_stopped; }
    bool complete() const { return m_done && !m_corrupt && m_produced == m_claimed; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (m_corrupt || m_overLimit || m_stopped) return -1;
        if (m_done || max <= 0) return 0;
        max = std::min<qint64>(max, 1 << 20);
        qint64 n = 0;
        if (!m_deflated) {
            n = std::min<qint64>(max, m_in.size() - m_produced);
            memcpy(data, m_in.data() + m_produced, size_t(n));
            if (m_produced + n == m_in.size()) m_done = true;
        } else {
            m_zs.next_out = reinterpret_cast<Bytef*>(data);
            m_zs.avail_out = uInt(max);
            const int rc = inflate(&m_zs, Z_NO_FLUSH);
            n = max - qint64(m_zs.avail_out);
            if (rc == Z_STREAM_END)
                m_done = true;
            else if (rc != Z_OK && !(rc == Z_BUF_ERROR && n > 0))
                m_corrupt = true;
        }
        m_produced += n;
        if (m_produced > m_claimed || (m_done && m_produced != m_claimed)) m_corrupt = true;
        if (m_produced > m_limit) m_overLimit = true;
        if (m_tick && !m_tick(n)) m_stopped = true;
        if (m_corrupt || m_overLimit || m_stopped) return -1;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArrayView m_in;
    bool m_deflated;
    qint64 m_claimed, m_limit;
    std::function<bool(qint64)> m_tick;
    z_stream m_zs{};
    qint64 m_produced = 0;
    bool m_done = false, m_corrupt = false, m_overLimit = false, m_stopped = false;
};

// The members of a zip archive by name, read through its central directory.
// Every offset and size is checked against the archive before use. The file
// is mapped, not read: only the parts inflated are ever touched.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path) : m_file(path) {
        if (!m_file.open(QIODevice::ReadOnly)) return;
        if (uchar* p = m_file.map(0, m_file.size())) {
            m_data = QByteArrayView(reinterpret_cast<const char*>(p), m_file.size());
        } else {
            m_owned = m_file.readAll();
            m_data = m_owned;
        }
        m_ok = readDirectory();
    }
    bool ok() const { return m_ok; }
    bool has(const QString& name) const { return m_entries.contains(name); }
    // The size the archive claims for a member (0 when there is none).
    qint64 claimedSize(const QString& name) const {
        const auto it = m_entries.find(name);
        return it == m_entries.end() ? 0 : it->size;
    }
    // A stream of the member's bytes; null when the member is missing or its
    // entry does not fit the archive.
    std::unique_ptr<MemberDevice> open(const QString& name, qint64 limit,
                                       std::function<bool(qint64)> tick = {}) const {
        const auto it = m_entries.find(name);
        if (it == m_entries.end()) return nullptr;
        const Entry& e = *it;
        if (e.local + 30 > m_data.size() || le32(m_data, e.local) != 0x04034b50u) return nullptr;
        const qsizetype start = e.local + 30 + le16(m_data, e.local + 26) + le16(m_data, e.local + 28);
        if (start < 0 || start + qsizetype(e.compressed) > m_data.size()) return nullptr;
        if (e.method != 0 && e.method != 8) return nullptr;
        if (e.method == 0 && e.compressed != e.size) return nullptr;
        return std::make_unique<MemberDevice>(m_data.sliced(start, e.compressed), e.method == 8, e.size, limit,
                                              std::move(tick));
    }
    // A whole member, for callers that want its bytes (small parts only).
    bool read(const QString& name, qint64 limit, QByteArray* out) const {
        auto d = open(name, limit);
        if (!d) return false;
        *out = d->readAll();
        return d->complete();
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
            m_entries.insert(QString::fromUtf8(m_data.data() + at + 46, nameLen), e);
            at += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }
    QFile m_file;
    QByteArray m_owned;
    QByteArrayView m_data;
    QHash<QString, Entry> m_entries;
    bool m_ok = false;
};

int columnOfReference(QStringView ref) {
    int col = 0;
    for (QChar ch : ref) {
        if (ch < u'A' || ch > u'Z') break;
        col = col * 26 + (ch.unicode() - 'A' + 1);
        if (col > kXlsxColumns) return -1;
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

// Reads one XML part as a stream: `element` sees each start element. Over
// the part bound, or stopped, or broken, the keeper gets the message.
template <class OnElement>
void readPart(const ZipArchive& zip, const QString& name, Keeper& keep, const std::function<bool(qint64)>& tick,
              OnElement element) {
    const qint64 limit = keep.options().partBytes;
    if (zip.claimedSize(name) > limit) {
        keep.fail(u"工作簿中的%1解压后超过%2MB的上限,不能读取该文件!"_s.arg(name, megabytes(limit)));
        return;
    }
    const auto device = zip.open(name, limit, tick);
    if (!device) {
        keep.fail(kUnreadable);
        return;
    }
    QXmlStreamReader x(device.get());
    while (!x.atEnd() && !keep.failed()) {
        x.readNext();
        if (x.isStartElement()) element(x);
    }
    if (keep.failed()) return;
    // The parser may stop at the root's end before the stream has said it
    // ended; what is left (white space, at most the bound) is read through.
    char rest[4096];
    while (!x.hasError() && device->read(rest, sizeof rest) > 0) {
    }
    if (device->stopped()) {
        keep.fail({});
    } else if (device->overLimit()) {
        keep.fail(u"工作簿中的%1解压后超过%2MB的上限,不能读取该文件!"_s.arg(name, megabytes(limit)));
    } else if (x.hasError() || !device->complete()) {
        keep.fail(kUnreadable);
    }
}

Workbook readXlsx(const QString& path, const ReadOptions& o) {
    ZipArchive zip(path);
    if (!zip.ok()) return failed(kUnreadable);
    Keeper keep(o);
    // Sheet names and their parts, in workbook order.
    QHash<QString, QString> targets;
    if (zip.has(u"xl/_rels/workbook.xml.rels"_s)) {
        readPart(zip, u"xl/_rels/workbook.xml.rels"_s, keep, {}, [&](QXmlStreamReader& x) {
            if (x.name() != u"Relationship"_s) return;
            QString target = x.attributes().value(u"Target"_s).toString();
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = u"xl/"_s + target;
            targets.insert(x.attributes().value(u"Id"_s).toString(), target);
        });
    }
    std::vector<std::pair<QString, QString>> sheetParts;  // name, part
    readPart(zip, u"xl/workbook.xml"_s, keep, {}, [&](QXmlStreamReader& x) {
        if (x.name() != u"sheet"_s || int(sheetParts.size()) >= o.sheets) return;
        QString rid;
        for (const auto& a : x.attributes())
            if (a.name() == u"id"_s) rid = a.value().toString();
        sheetParts.emplace_back(x.attributes().value(u"name"_s).toString(), targets.value(rid));
    });
    if (keep.failed()) return failed(keep.message());
    if (sheetParts.empty()) return failed(kUnreadable);

    // Progress follows the bytes inflated out of all the parts read.
    const QString sharedName = u"xl/sharedStrings.xml"_s;
    qint64 total = zip.claimedSize(sharedName), done = 0, shown = -1;
    for (const auto& s : sheetParts) total += zip.claimedSize(s.second);
    std::function<bool(qint64)> tick;
    if (o.progress) {
        tick = [&](qint64 n) {
            done += n;
            const qint64 permille = total > 0 ? std::min<qint64>(1000, done * 1000 / total) : 0;
            if (permille == shown) return true;
            shown = permille;
            return o.progress(int(permille));
        };
    }

    QStringList shared;
    qint64 sharedChars = 0;
    if (zip.has(sharedName)) {
        readPart(zip, sharedName, keep, tick, [&](QXmlStreamReader& x) {
            if (x.name() != u"si"_s) return;
            shared << readText(x);
            sharedChars += shared.back().size();
            if (shared.size() > o.sharedStrings)
                keep.fail(u"工作簿的共享文本超过%1条的上限,不能读取该文件!"_s.arg(o.sharedStrings));
            else if (sharedChars > o.sharedChars)
                keep.fail(u"工作簿的共享文本总长超过%1个字符的上限,不能读取该文件!"_s.arg(o.sharedChars));
        });
        if (keep.failed()) return failed(keep.message());
    }

    Workbook wb;
    for (const auto& [name, part] : sheetParts) {
        Sheet sheet;
        sheet.name = name;
        keep.startSheet();
        int rowIndex = -1;
        int lastColumn = -1;
        bool rowKept = false;
        readPart(zip, part, keep, tick, [&](QXmlStreamReader& x) {
            if (x.name() == u"row"_s) {
                bool ok = false;
                const int r = x.attributes().value(u"r"_s).toInt(&ok);
                rowIndex = ok && r > 0 ? r - 1 : rowIndex + 1;
                lastColumn = -1;
                rowKept = rowIndex < kXlsxRows;
                if (rowKept) keep.startRow(sheet, rowIndex);
                return;
            }
            if (x.name() != u"c"_s || rowIndex < 0) return;
            const QXmlStreamAttributes attributes = x.attributes();
            const QStringView type = attributes.value(u"t"_s);
            // A cell without a reference follows the one before it.
            const QStringView ref = attributes.value(u"r"_s);
            int col = ref.isEmpty() ? lastColumn + 1 : columnOfReference(ref);
            if (col >= kXlsxColumns) col = -1;
            if (col >= 0) lastColumn = col;
            if (!rowKept || !keep.keepsColumn(col)) {
                x.skipCurrentElement();
                return;
            }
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
            if (type == u"s") {
                const int i = v.toInt();
                if (i >= 0 && i < shared.size()) keep.put(sheet, rowIndex, col, shared[i]);
            } else if (type == u"inlineStr") {
                keep.put(sheet, rowIndex, col, inlineText);
            } else if (type == u"str") {
                keep.put(sheet, rowIndex, col, v);
            } else if (!v.isEmpty()) {
                const double d = v.toDouble();
                keep.put(sheet, rowIndex, col, d, typedNumber(v.trimmed(), d));
            }
        });
        if (keep.failed()) return failed(keep.message());
        wb.sheets.push_back(std::move(sheet));
    }
    wb.ok = true;
    return wb;
}

}  // namespace

QByteArray readArchiveMember(const QString& path, const QString& member) {
    ZipArchive zip(path);
    QByteArray out;
    if (!zip.ok() || !zip.read(member, ReadOptions().partBytes, &out)) return {};
    return out;
}

Workbook readWorkbook(const QString& path, const ReadOptions& options) {
    QFile f(path);
    if (!f.exists()) return failed(u"文件不存在!"_s);
    if (!f.open(QIODevice::ReadOnly)) return failed(kUnreadable);
    const QByteArray head = f.read(8);
    f.close();
    try {
        // Decide by content, not by name: an .xls renamed .xlsx still opens.
        if (head.startsWith("PK\x03\x04")) return readXlsx(path, options);
        if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) return readXls(path, options);
    } catch (const std::bad_alloc&) {
        // What was kept is freed on the way out; the program goes on.
        return failed(u"内存不足,不能读取该文件!"_s);
    }
    return failed(kUnreadable);
}

}  // namespace ld::office
