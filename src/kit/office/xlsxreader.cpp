// The .xlsx reader: a zip of XML parts. The archive is mapped, each part
// inflated as a stream and checked against its CRC-32, and its XML read by
// the scanner, so what a read costs follows its budget only.

#include <zlib.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "kit/office/reading.h"
#include "kit/office/xmlscanner.h"

using namespace Qt::StringLiterals;

namespace ld::office {

namespace detail {

namespace {

quint32 le32(QByteArrayView b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.data()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(QByteArrayView b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.data()) + at;
    return quint16(p[0] | p[1] << 8);
}

using Tick = std::function<bool(qint64)>;

// One archive member as a stream of its inflated bytes: it never holds more
// than the reader's buffer and spends every byte it gives from the budget.
// It stops with an error past the budget, or when the member inflates to
// another size or another CRC-32 than the archive says: a damaged member is
// never taken for a sound one.
class MemberDevice final : public QIODevice {
public:
    MemberDevice(QByteArrayView compressed, bool deflated, quint32 claimed, quint32 crc,
                 settings::ReadBudget& budget, Tick tick)
        : m_in(compressed),
          m_deflated(deflated),
          m_claimed(claimed),
          m_crc(crc),
          m_budget(budget),
          m_tick(std::move(tick)) {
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
    bool complete() const { return m_done && !m_corrupt && m_produced == m_claimed && m_sum == m_crc; }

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
        m_sum = quint32(crc32(m_sum, reinterpret_cast<const Bytef*>(data), uInt(n)));
        if (m_produced > m_claimed || (m_done && (m_produced != m_claimed || m_sum != m_crc)))
            m_corrupt = true;
        if (!m_budget.spend(Bound::Bytes, n)) m_overLimit = true;
        if (m_tick && !m_tick(n)) m_stopped = true;
        if (m_corrupt || m_overLimit || m_stopped) return -1;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArrayView m_in;
    bool m_deflated;
    qint64 m_claimed;
    quint32 m_crc;
    settings::ReadBudget& m_budget;
    Tick m_tick;
    z_stream m_zs{};
    qint64 m_produced = 0;
    quint32 m_sum = 0;
    bool m_done = false, m_corrupt = false, m_overLimit = false, m_stopped = false;
};

// The members of a zip archive by name, read through its central directory.
// Every offset and size is checked against the archive before use. A
// package's part names are the same whatever their letter case, so members
// are found without it.
class ZipArchive {
public:
    ZipArchive(QByteArrayView data, settings::ReadBudget& budget) : m_budget(budget), m_data(data) {
        m_ok = readDirectory();
    }
    bool ok() const { return m_ok; }
    bool has(const QString& name) const { return m_entries.contains(name.toLower()); }
    // The size the archive claims for a member (0 when there is none).
    qint64 claimedSize(const QString& name) const {
        const auto it = m_entries.find(name.toLower());
        return it == m_entries.end() ? 0 : it->size;
    }
    // A stream of the member's bytes; null when the member is missing, its
    // entry does not fit the archive or it is enciphered.
    std::unique_ptr<MemberDevice> open(const QString& name, Tick tick = {}) const {
        const auto it = m_entries.find(name.toLower());
        if (it == m_entries.end()) return nullptr;
        const Entry& e = *it;
        if (e.local + 30 > m_data.size() || le32(m_data, e.local) != 0x04034b50u) return nullptr;
        const qsizetype start = e.local + 30 + le16(m_data, e.local + 26) + le16(m_data, e.local + 28);
        if (start < 0 || start + qsizetype(e.compressed) > m_data.size()) return nullptr;
        if ((e.flags & 1) != 0) return nullptr;
        if (e.method != 0 && e.method != 8) return nullptr;
        if (e.method == 0 && e.compressed != e.size) return nullptr;
        return std::make_unique<MemberDevice>(m_data.sliced(start, e.compressed), e.method == 8, e.size,
                                              e.crc, m_budget, std::move(tick));
    }

private:
    struct Entry {
        quint16 flags = 0, method = 0;
        quint32 crc = 0, compressed = 0, size = 0;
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
            e.flags = le16(m_data, at + 8);
            e.method = le16(m_data, at + 10);
            e.crc = le32(m_data, at + 16);
            e.compressed = le32(m_data, at + 20);
            e.size = le32(m_data, at + 24);
            const int nameLen = le16(m_data, at + 28), extraLen = le16(m_data, at + 30),
                      commentLen = le16(m_data, at + 32);
            e.local = le32(m_data, at + 42);
            if (at + 46 + nameLen > n) return false;
            // No part the reader wants has a long name; the names kept are
            // text of the read.
            if (nameLen <= 1024) {
                if (!m_budget.spend(Bound::Chars, nameLen)) return false;
                m_entries.insert(QString::fromUtf8(m_data.data() + at + 46, nameLen).toLower(), e);
            }
            at += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }
    settings::ReadBudget& m_budget;
    QByteArrayView m_data;
    QHash<QString, Entry> m_entries;
    bool m_ok = false;
};

using Token = XmlScanner::Token;

// An element of the spreadsheet's own vocabulary: in its namespace (as
// written by the transitional or the strict format), or in none at all (a
// hand-made part). An extension's element of the same name (x15:workbookPr
// inside extLst) is another element.
bool isSheetElement(const XmlScanner& x, QByteArrayView local) {
    if (x.name() != local) return false;
    const QByteArrayView ns = x.namespaceUri();
    return ns.isEmpty() || ns == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
           ns == "http://purl.oclc.org/ooxml/spreadsheetml/main";
}

bool isRelationship(const XmlScanner& x) {
    if (x.name() != "Relationship") return false;
    const QByteArrayView ns = x.namespaceUri();
    return ns.isEmpty() || ns == "http://schemas.openxmlformats.org/package/2006/relationships";
}

// The text of the element just started, spent from the budget as it comes.
bool elementText(XmlScanner& x, Keeper& keep, QString* out) {
    const int d = x.depth();
    while (true) {
        const Token t = x.next();
        if (t == Token::Text) {
            if (!keep.spendChars(x.text().size())) return false;
            out->append(x.text());
        } else if (t == Token::EndElement) {
            if (x.depth() < d) return true;
        } else if (t != Token::StartElement) {
            return false;
        }
    }
}

// Decodes the escapes a spreadsheet writes for characters XML cannot hold
// in a text: _xHHHH_ is the character of that number, and _x005F_ the
// underscore that keeps a written "_x0000_" from reading as one. A NUL is
// left out: no text of the program may hold it.
void unescapeText(QString* s) {
    qsizetype i = s->indexOf(u"_x");
    if (i < 0) return;
    QString out;
    out.reserve(s->size());
    qsizetype from = 0;
    for (; i >= 0; i = s->indexOf(u"_x", i)) {
        if (i + 7 > s->size() || s->at(i + 6) != u'_') {
            ++i;
            continue;
        }
        char16_t code = 0;
        bool hex = true;
        for (qsizetype k = i + 2; k < i + 6 && hex; ++k) {
            const char16_t c = s->at(k).unicode();
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
            hex = digit >= 0;
            code = char16_t(code << 4 | (hex ? digit : 0));
        }
        if (!hex) {
            ++i;
            continue;
        }
        out.append(QStringView(*s).sliced(from, i - from));
        if (code != 0) out.append(QChar(code));
        i += 7;
        from = i;
    }
    out.append(QStringView(*s).sliced(from));
    *s = std::move(out);
}

// The text of a shared or inline string just started (<si>, <is>): its <t>
// runs joined, each with its escapes decoded, phonetic runs (<rPh>) left out.
bool stringText(XmlScanner& x, Keeper& keep, QString* out) {
    const int d = x.depth();
    int phonetic = 0, text = 0;  // depth of the open <rPh> and <t>, 0 when none
    QString run;
    while (true) {
        const Token t = x.next();
        switch (t) {
            case Token::StartElement:
                if (isSheetElement(x, "rPh") && phonetic == 0)
                    phonetic = x.depth();
                else if (isSheetElement(x, "t") && text == 0 && phonetic == 0)
                    text = x.depth();
                break;
            case Token::EndElement:
                if (x.depth() < d) return true;
                if (x.depth() < phonetic) phonetic = 0;
                if (x.depth() < text) {
                    text = 0;
                    unescapeText(&run);
                    out->append(run);
                    run.clear();
                }
                break;
            case Token::Text:
                if (text != 0 && phonetic == 0) {
                    if (!keep.spendChars(x.text().size())) return false;
                    run.append(x.text());
                }
                break;
            default:
                return false;
        }
    }
}

// A date cell's ISO 8601 value: its day, its time of day (a fraction of a
// second included), and its fraction of a second and zone as written.
struct IsoMoment {
    QDate day;            // invalid for a time of day alone
    bool timed = false;   // a time is written
    QTime time;           // whole seconds
    double fraction = 0;  // of the second
    QString tail;         // the fraction and the zone as written (",765Z")
};

std::optional<IsoMoment> parseIsoMoment(QStringView v) {
    const qsizetype t = v.indexOf(u'T');
    QStringView datePart = t < 0 ? v : v.first(t), timePart = t < 0 ? QStringView() : v.sliced(t + 1);
    if (t < 0 && v.contains(u':')) std::swap(datePart, timePart);
    IsoMoment m;
    QStringView zone;
    if (timePart.endsWith(u'Z')) {
        zone = timePart.last(1);
        timePart.chop(1);
    } else if (const qsizetype sign = std::max(timePart.lastIndexOf(u'+'), timePart.lastIndexOf(u'-')); sign > 0) {
        zone = timePart.sliced(sign);
        timePart.truncate(sign);
        static const QRegularExpression offset(u"^[+-]\\d\\d(:?\\d\\d)?$"_s);
        if (!offset.match(zone.toString()).hasMatch()) return std::nullopt;
    }
    if (!timePart.isEmpty()) {
        // hh:mm, hh:mm:ss, and a fraction of the second after a point or a
        // comma; 24:00 is the end of the day, the next day's start.
        static const QRegularExpression time(u"^(\\d\\d):(\\d\\d)(?::(\\d\\d)([.,]\\d+)?)?$"_s);
        const QRegularExpressionMatch match = time.match(timePart.toString());
        if (!match.hasMatch()) return std::nullopt;
        const int h = match.capturedView(1).toInt(), min = match.capturedView(2).toInt(),
                  sec = match.capturedView(3).toInt();
        const QStringView fraction = match.capturedView(4);
        m.fraction = fraction.isEmpty() ? 0 : (u"0."_s + fraction.sliced(1).toString()).toDouble();
        const bool endOfDay = h == 24 && min == 0 && sec == 0 && m.fraction == 0;
        if (min > 59 || sec > 59 || (h > 23 && !endOfDay)) return std::nullopt;
        m.timed = true;
        m.time = QTime(endOfDay ? 0 : h, min, sec);
        if (endOfDay) {
            // No day to go on to: a time of day alone stays as written.
            if (datePart.isEmpty()) return std::nullopt;
            m.tail = zone.toString();
        } else {
            m.tail = fraction.toString() + zone.toString();
        }
        if (!datePart.isEmpty()) m.day = QDate::fromString(datePart, Qt::ISODate).addDays(endOfDay ? 1 : 0);
    } else if (!datePart.isEmpty()) {
        m.day = QDate::fromString(datePart, Qt::ISODate);
    }
    if (!datePart.isEmpty() && !m.day.isValid()) return std::nullopt;
    if (!m.day.isValid() && !m.timed) return std::nullopt;
    return m;
}

// A date cell's value as the sheet shows it. Through a number format of
// dates or times it shows as any other date does: its day and time (the
// time as written, its zone shifting nothing) are the number the format
// shows. In the general format it is a date, a date and a time, or a time
// of day ("08:30:00", as a number format shows one); one with a zone or a
// fraction of a second is the text of its day and time with them as written
// ("2023-07-15 18:30:05.250+08:00"). A value that is none of these stays the
// text it is.
QVariant dateCellValue(const QString& written, const NumberFormat& format, bool base1904) {
    const std::optional<IsoMoment> m = parseIsoMoment(QStringView(written).trimmed());
    if (!m) return written;
    const double secondOfDay = (m->timed ? m->time.msecsSinceStartOfDay() / 1000 : 0) + m->fraction;
    if (format.shows != NumberFormat::Shows::Number) {
        // A day shows as its format shows it, one before the book's first
        // day number too; a time alone, or an elapsed count, goes by the
        // number of its day from the base.
        if (const QVariant shown = shownDay(m->day, secondOfDay, format); shown.isValid()) return shown;
        const double day = m->day.isValid() ? dayNumber(m->day, base1904) : 0;
        if (day >= 0) return shownValue(day + secondOfDay / 86400, format, base1904);
    }
    if (!m->day.isValid()) return m->time.toString(u"HH:mm:ss"_s) + m->tail;
    if (!m->tail.isEmpty()) return m->day.toString(u"yyyy-MM-dd"_s) + m->time.toString(u" HH:mm:ss"_s) + m->tail;
    if (!m->timed || m->time == QTime(0, 0)) return m->day;
    return QDateTime(m->day, m->time);
}

int columnOfReference(QByteArrayView ref) {
    int col = 0;
    for (char ch : ref) {
        if (ch < 'A' || ch > 'Z') break;
        col = col * 26 + (ch - 'A' + 1);
        if (col > kXlsxColumns) return -1;
    }
    return col - 1;
}

// An attribute of plain ASCII (a cell's reference or type) as written,
// without making a copy; one holding a reference to a character is decoded
// into *storage first.
QByteArrayView plainAttribute(const XmlScanner& x, QByteArrayView name, QByteArray* storage) {
    const QByteArrayView raw = x.rawAttribute(name);
    if (!raw.contains('&')) return raw;
    *storage = x.attribute(name).toUtf8();
    return *storage;
}

QString partBytesMessage() {
    return u"工作簿解压后超过%1MB的上限,不能读取该文件!"_s;
}

// Reads one XML part as a stream: `element` sees each start element outside
// the ones it reads itself. Over a bound, stopped or broken, the keeper gets
// the message.
template <class OnElement>
void readPart(const ZipArchive& zip, const QString& name, Keeper& keep, const Tick& tick, OnElement element) {
    settings::ReadBudget& budget = keep.budget();
    // A part that claims more than the budget has left is refused before a
    // byte of it is inflated.
    const qint64 left = budget.bounds().bytes - budget.spent(Bound::Bytes);
    if (zip.claimedSize(name) > left) {
        budget.spend(Bound::Bytes, zip.claimedSize(name));
        return;
    }
    const auto device = zip.open(name, tick);
    if (!device) {
        keep.fail(kUnreadable);
        return;
    }
    XmlScanner x(*device, budget);
    while (!keep.failed() && !x.failed()) {
        const Token t = x.next();
        if (t == Token::StartElement)
            element(x);
        else if (t == Token::EndOfDocument || t == Token::Invalid)
            break;
    }
    if (device->stopped()) {
        keep.fail({});
        return;
    }
    if (keep.failed()) return;
    // What is left after the root (white space, at most the bound) is read
    // through, so the member's size and CRC-32 are checked.
    char rest[4096];
    while (!x.failed() && device->read(rest, sizeof rest) > 0) {
    }
    if (device->stopped())
        keep.fail({});
    else if (!keep.failed() && (x.failed() || !device->complete()))
        keep.fail(kUnreadable);
}

// The part a relationship's target names, from the part that holds the
// relationship: relative to its folder, or from the package's root.
QString resolveTarget(const QString& source, const QString& target) {
    QString t = QString::fromUtf8(QByteArray::fromPercentEncoding(target.toUtf8()));
    QStringList path;
    if (!t.startsWith(u'/')) {
        path = source.split(u'/');
        path.removeLast();
    }
    for (const QString& step : t.split(u'/', Qt::SkipEmptyParts)) {
        if (step == u"."_s) continue;
        if (step == u".."_s) {
            if (!path.isEmpty()) path.removeLast();
            continue;
        }
        path << step;
    }
    return path.join(u'/');
}

// The relationships part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
QString relationshipsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

struct Relationship {
    QString id, type, part;
};

// The relationships of a part to other parts of the package, by their
// type's last word ("worksheet", "sharedStrings"); links out of the package
// are left out.
std::vector<Relationship> readRelationships(const ZipArchive& zip, const QString& part, Keeper& keep) {
    std::vector<Relationship> out;
    const QString name = relationshipsOf(part);
    if (!zip.has(name)) return out;
    readPart(zip, name, keep, {}, [&](XmlScanner& x) {
        if (!isRelationship(x) || x.attribute("TargetMode").compare(u"External"_s, Qt::CaseInsensitive) == 0)
            return;
        if (out.size() >= 0x10000) return;
        const QString type = x.attribute("Type");
        Relationship r{x.attribute("Id"), type.mid(type.lastIndexOf(u'/') + 1),
                       resolveTarget(part, x.attribute("Target"))};
        if (!keep.spendChars(r.id.size() + r.type.size() + r.part.size())) return;
        out.push_back(std::move(r));
    });
    return out;
}

}  // namespace

Workbook readXlsx(QByteArrayView data, const ReadOptions& o) {
    Keeper keep(o, partBytesMessage());
    ZipArchive zip(data, keep.budget());
    if (!zip.ok()) return failed(keep.failed() ? keep.message() : kUnreadable);

    // The parts are found as the package names them: the workbook through
    // the package's relationships, its sheets, shared texts and styles
    // through the workbook's.
    QString bookPart;
    for (const Relationship& r : readRelationships(zip, {}, keep))
        if (r.type == u"officeDocument"_s && bookPart.isEmpty()) bookPart = r.part;
    if (keep.failed()) return failed(keep.message());
    if (bookPart.isEmpty() || !zip.has(bookPart)) return failed(kUnreadable);

    // The workbook's relationships name each sheet's kind and part, its
    // shared texts and its styles.
    QString sharedName, stylesName;
    const std::vector<Relationship> parts = readRelationships(zip, bookPart, keep);
    for (const Relationship& r : parts) {
        if (r.type == u"sharedStrings"_s && sharedName.isEmpty()) sharedName = r.part;
        if (r.type == u"styles"_s && stylesName.isEmpty()) stylesName = r.part;
    }
    if (keep.failed()) return failed(keep.message());

    // Worksheets in workbook order, up to the sheets asked for; each kept one
    // spends a sheet. A chart sheet (or any other kind) holds no cells to
    // import and is passed over, as the .xls reader does.
    struct SheetPart {
        QString name, part;
    };
    std::vector<SheetPart> sheets;
    bool dangling = false;  // a sheet whose part the workbook does not name
    bool base1904 = false;
    readPart(zip, bookPart, keep, {}, [&](XmlScanner& x) {
        if (isSheetElement(x, "workbookPr")) {
            const QString v = x.attribute("date1904");
            base1904 = v == u"1"_s || v.compare(u"true"_s, Qt::CaseInsensitive) == 0;
            return;
        }
        if (!isSheetElement(x, "sheet") || int(sheets.size()) >= o.sheets) return;
        const QString id = x.attribute("id");
        const auto r = std::find_if(parts.begin(), parts.end(), [&](const Relationship& p) { return p.id == id; });
        if (r == parts.end()) {
            dangling = true;
            return;
        }
        if (r->type != u"worksheet"_s) return;
        if (!keep.budget().spend(Bound::Sheets)) return;
        SheetPart s{x.attribute("name"), r->part};
        if (!keep.spendChars(s.name.size())) return;
        sheets.push_back(std::move(s));
    });
    if (keep.failed()) return failed(keep.message());
    if (dangling || sheets.empty()) return failed(kUnreadable);

    // The number formats: the book's own by number, and each cell format's.
    FormatTable formats;
    if (!stylesName.isEmpty() && zip.has(stylesName)) {
        readPart(zip, stylesName, keep, {}, [&](XmlScanner& x) {
            const bool codes = isSheetElement(x, "numFmts"), cellFormats = isSheetElement(x, "cellXfs");
            if (!codes && !cellFormats) return;
            const int d = x.depth();
            while (true) {
                const Token t = x.next();
                if (t == Token::StartElement) {
                    if (x.depth() != d + 1) continue;
                    if (codes && isSheetElement(x, "numFmt"))
                        formats.addCode(x.attribute("numFmtId").toInt(), x.attribute("formatCode"));
                    else if (cellFormats && isSheetElement(x, "xf"))
                        formats.addCellFormat(x.attribute("numFmtId").toInt());
                } else if (t == Token::EndElement) {
                    if (x.depth() < d) return;
                } else if (t != Token::Text) {
                    return;
                }
            }
        });
        if (keep.failed()) return failed(keep.message());
    }

    // Progress follows the bytes inflated out of all the parts read.
    qint64 total = zip.claimedSize(sharedName), done = 0, shown = -1;
    for (const auto& s : sheets) total += zip.claimedSize(s.part);
    Tick tick;
    if (o.progress) {
        tick = [&](qint64 n) {
            done += n;
            const qint64 permille = total > 0 ? std::min<qint64>(1000, done * 1000 / total) : 0;
            if (permille == shown) return true;
            shown = permille;
            return o.progress(int(permille));
        };
    }

    TextPool sharedPool;
    std::vector<TextPool::Ref> shared;
    if (!sharedName.isEmpty() && zip.has(sharedName)) {
        readPart(zip, sharedName, keep, tick, [&](XmlScanner& x) {
            if (!isSheetElement(x, "si")) return;
            if (!keep.budget().spend(Bound::Strings)) return;
            QString s;
            if (stringText(x, keep, &s)) shared.push_back(sharedPool.add(std::move(s)));
        });
        if (keep.failed()) return failed(keep.message());
    }

    Workbook wb;
    for (const SheetPart& part : sheets) {
        if (!zip.has(part.part)) return failed(kUnreadable);
        Sheet& sheet = wb.sheets.emplace_back();
        sheet.name = part.name;
        keep.startSheet(sheet);
        int rowIndex = -1;
        int lastColumn = -1;
        bool rowKept = false;
        readPart(zip, part.part, keep, tick, [&](XmlScanner& x) {
            if (isSheetElement(x, "row")) {
                bool ok = false;
                const int r = x.attribute("r").toInt(&ok);
                rowIndex = ok && r > 0 ? r - 1 : rowIndex + 1;
                lastColumn = -1;
                rowKept = rowIndex < kXlsxRows;
                return;
            }
            if (!isSheetElement(x, "c") || rowIndex < 0) return;
            // A cell without a reference follows the one before it.
            QByteArray refStorage, typeStorage, styleStorage;
            const QByteArrayView ref = plainAttribute(x, "r", &refStorage);
            int col = ref.isEmpty() ? lastColumn + 1 : columnOfReference(ref);
            if (col >= kXlsxColumns) col = -1;
            if (col >= 0) lastColumn = col;
            if (!rowKept || !keep.keeps(rowIndex, col)) {
                x.skipElement();
                return;
            }
            // Read before the cell's children move the scanner on.
            const QByteArray type = plainAttribute(x, "t", &typeStorage).toByteArray();
            const int style = plainAttribute(x, "s", &styleStorage).toInt();
            QString v, inlineText;
            const int d = x.depth();
            while (true) {
                const Token t = x.next();
                if (t == Token::StartElement) {
                    const bool read = isSheetElement(x, "v")    ? elementText(x, keep, &v)
                                      : isSheetElement(x, "is") ? stringText(x, keep, &inlineText)
                                                                : x.skipElement();
                    if (!read) return;
                } else if (t == Token::EndElement) {
                    if (x.depth() < d) break;
                } else if (t != Token::Text) {
                    return;
                }
            }
            if (type == "s") {
                // A shared-text cell may hold no value: it is empty. A text
                // the table does not hold: the book is damaged.
                if (v.trimmed().isEmpty()) return;
                bool ok = false;
                const qint64 i = v.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || i >= qint64(shared.size())) {
                    keep.fail(kUnreadable);
                    return;
                }
                keep.putShared(rowIndex, col, sharedPool, shared[size_t(i)], quint32(i));
            } else if (type == "inlineStr") {
                keep.put(rowIndex, col, inlineText);
            } else if (type == "str") {
                unescapeText(&v);
                keep.put(rowIndex, col, v);
            } else if (type == "d") {
                keep.put(rowIndex, col, dateCellValue(v, formats.ofCell(style), base1904));
            } else if (type == "e") {
                // An error value (#N/A, #DIV/0!) holds nothing to import.
            } else if (!v.isEmpty()) {
                bool ok = false;
                const QString written = v.trimmed();
                const double n = written.toDouble(&ok);
                if (!ok) {
                    keep.put(rowIndex, col, v);
                    return;
                }
                // A logical value is 0 or 1 whatever its format.
                const QVariant value = type == "b" ? QVariant(n) : shownValue(n, formats.ofCell(style), base1904);
                if (value.typeId() == QMetaType::Double && value.toDouble() == n)
                    keep.put(rowIndex, col, value, written);
                else
                    keep.put(rowIndex, col, value);
            }
        });
        if (keep.failed()) return failed(keep.message());
        keep.finishSheet();
    }
    wb.ok = true;
    return wb;
}

}  // namespace detail

QByteArray readArchiveMember(const QString& path, const QString& member) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    settings::ReadBudget budget;
    detail::ZipArchive zip(bytes, budget);
    if (!zip.ok()) return {};
    auto d = zip.open(member);
    if (!d) return {};
    QByteArray out = d->readAll();
    return d->complete() ? out : QByteArray();
}

}  // namespace ld::office
