// The .xls reader: the workbook stream of a compound file, read as a stream
// of BIFF records. Only the globals and the sheets asked for are parsed, and
// nothing is sized from what the file declares (dimensions, table counts):
// what a read costs follows what it keeps, spent from its budget.

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cmath>
#include <cstring>
#include <optional>

#include "kit/office/reading.h"

using namespace Qt::StringLiterals;

namespace ld::office::detail {

namespace {

quint32 le32(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const uchar* p) {
    return quint16(p[0] | p[1] << 8);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFreeSector = 0xFFFFFFFFu;

// A compound file (the container of an .xls) over the mapped file. Sectors
// are followed through the allocation table as they are read; every sector
// number is checked against the file and every chain is cut after as many
// steps as the file has sectors, so a looping chain ends.
class CompoundFile {
public:
    explicit CompoundFile(QByteArrayView data) : m_data(data) { m_ok = readHeader(); }
    bool ok() const { return m_ok; }
    quint32 sectorSize() const { return m_sectorSize; }
    quint32 sectorCount() const { return m_sectors; }
    // The file bytes of a sector; empty when it lies outside the file.
    QByteArrayView sector(quint32 s) const {
        if (s >= m_sectors) return {};
        return m_data.sliced(qsizetype(s + 1) * m_sectorSize, m_sectorSize);
    }
    // The sector after `s` in its chain; kEndOfChain at the end, nullopt when
    // the table does not say.
    std::optional<quint32> next(quint32 s) const {
        const quint32 perSector = m_sectorSize / 4;
        const quint32 tableIndex = s / perSector;
        if (tableIndex >= m_table.size()) return std::nullopt;
        const QByteArrayView t = sector(m_table[tableIndex]);
        if (t.isEmpty()) return std::nullopt;
        return le32(reinterpret_cast<const uchar*>(t.data()) + (s % perSector) * 4);
    }

    struct Entry {
        QString name;
        int type = 0;  // 1 storage, 2 stream, 5 root
        quint32 start = 0;
        quint64 size = 0;
    };
    // Calls `f` for each directory entry in directory order until it gives false.
    template <class F>
    bool forEachEntry(F f) const {
        quint32 s = m_directory;
        for (quint32 steps = 0; s != kEndOfChain; ++steps) {
            const QByteArrayView sec = sector(s);
            if (sec.isEmpty() || steps > m_sectors) return false;
            for (quint32 at = 0; at + 128 <= m_sectorSize; at += 128) {
                const auto* p = reinterpret_cast<const uchar*>(sec.data()) + at;
                const int nameBytes = std::min<int>(le16(p + 64), 64);
                Entry e;
                for (int i = 0; i + 1 < nameBytes / 2; ++i) e.name.append(QChar(char16_t(le16(p + 2 * i))));
                e.type = p[66];
                e.start = le32(p + 116);
                e.size = m_sectorSize == 512 ? le32(p + 120) : (quint64(le32(p + 124)) << 32 | le32(p + 120));
                if (!f(e)) return true;
            }
            const auto n = next(s);
            if (!n) return false;
            s = *n;
        }
        return true;
    }
    quint32 miniCutoff() const { return m_miniCutoff; }
    quint32 miniTable() const { return m_miniTable; }

private:
    bool readHeader() {
        if (m_data.size() < 512) return false;
        const auto* h = reinterpret_cast<const uchar*>(m_data.data());
        const int shift = le16(h + 30);
        if (shift != 9 && shift != 12) return false;
        m_sectorSize = 1u << shift;
        if (m_data.size() < qsizetype(m_sectorSize)) return false;
        m_sectors = quint32(std::min<qint64>((m_data.size() - m_sectorSize) / m_sectorSize, 0x7FFFFFFF));
        const quint32 tableSectors = le32(h + 44);
        m_directory = le32(h + 48);
        m_miniCutoff = le32(h + 56);
        m_miniTable = le32(h + 60);
        quint32 extra = le32(h + 68);
        const quint32 extraCount = le32(h + 72);
        // The table's sectors: 109 in the header, the rest in a chain of
        // extra sectors, each ending with the number of the next.
        if (tableSectors > m_sectors) return false;
        for (int i = 0; i < 109 && m_table.size() < tableSectors; ++i)
            m_table.push_back(le32(h + 76 + 4 * i));
        const quint32 perSector = m_sectorSize / 4 - 1;
        for (quint32 steps = 0; m_table.size() < tableSectors; ++steps) {
            if (steps >= extraCount || steps > m_sectors) return false;
            const QByteArrayView sec = sector(extra);
            if (sec.isEmpty()) return false;
            const auto* p = reinterpret_cast<const uchar*>(sec.data());
            for (quint32 i = 0; i < perSector && m_table.size() < tableSectors; ++i)
                m_table.push_back(le32(p + 4 * i));
            extra = le32(p + 4 * perSector);
        }
        return true;
    }

    QByteArrayView m_data;
    bool m_ok = false;
    quint32 m_sectorSize = 512, m_sectors = 0, m_directory = 0, m_miniCutoff = 4096,
            m_miniTable = kEndOfChain;
    std::vector<quint32> m_table;  // sectors of the allocation table; at most one per 128 sectors of the file
};

// The bytes of one stream in order, followed sector by sector; each byte read
// is spent from the budget. A stream below the mini cutoff lives in the root's
// mini stream; such a stream is at most a few kilobytes and is gathered whole.
class StreamReader {
public:
    StreamReader(const CompoundFile& cf, quint32 start, quint64 size, settings::ReadBudget& budget)
        : m_cf(cf), m_start(start), m_size(size), m_budget(budget) {
        m_sector = start;
    }
    // A small stream: its bytes given whole.
    StreamReader(const CompoundFile& cf, QByteArray small, settings::ReadBudget& budget)
        : m_cf(cf),
          m_size(quint64(small.size())),
          m_budget(budget),
          m_small(std::move(small)),
          m_isSmall(true) {}

    quint64 size() const { return m_size; }
    quint64 pos() const { return m_pos; }
    bool broken() const { return m_broken; }

    // Reads exactly n bytes; false at the end of the stream or of its chain.
    bool read(char* out, quint32 n) {
        if (m_broken || n > m_size - std::min(m_pos, m_size)) return false;
        if (!m_budget.spend(Bound::Bytes, n)) return false;
        if (m_isSmall) {
            std::memcpy(out, m_small.constData() + m_pos, n);
            m_pos += n;
            return true;
        }
        const quint32 ss = m_cf.sectorSize();
        while (n > 0) {
            const QByteArrayView sec = m_cf.sector(m_sector);
            if (sec.isEmpty()) return fail();
            const quint32 in = quint32(m_pos % ss);
            const quint32 take = std::min(n, ss - in);
            std::memcpy(out, sec.data() + in, take);
            out += take;
            n -= take;
            m_pos += take;
            if (m_pos % ss == 0 && !step()) return m_pos == m_size && n == 0 ? true : fail();
        }
        return true;
    }
    // Moves to `to`; backwards starts the chain again.
    bool seek(quint64 to) {
        if (m_broken || to > m_size) return false;
        if (m_isSmall) {
            m_pos = to;
            return true;
        }
        const quint32 ss = m_cf.sectorSize();
        if (to < m_pos - m_pos % ss) {
            m_pos = 0;
            m_sector = m_start;
            m_steps = 0;
        }
        while (to / ss > m_pos / ss) {
            m_pos += ss - m_pos % ss;
            if (!step()) return m_pos == m_size && to == m_size ? true : fail();
        }
        m_pos = to;
        return true;
    }

private:
    bool step() {
        if (++m_steps > m_cf.sectorCount()) return false;
        const auto n = m_cf.next(m_sector);
        if (!n || *n == kEndOfChain) return false;
        m_sector = *n;
        return true;
    }
    bool fail() {
        m_broken = true;
        return false;
    }

    const CompoundFile& m_cf;
    quint32 m_start = 0;
    quint64 m_size = 0;
    settings::ReadBudget& m_budget;
    QByteArray m_small;
    bool m_isSmall = false;
    quint32 m_sector = 0;
    quint64 m_pos = 0;
    quint32 m_steps = 0;
    bool m_broken = false;
};

// A stream below the mini cutoff, gathered from the root's mini stream.
std::optional<QByteArray> smallStream(const CompoundFile& cf, const CompoundFile::Entry& root, quint32 start,
                                      quint32 size, settings::ReadBudget& budget) {
    constexpr quint32 kMini = 64;
    StreamReader rootStream(cf, root.start, root.size, budget);
    StreamReader table(cf, cf.miniTable(), quint64(cf.sectorCount()) * cf.sectorSize(), budget);
    QByteArray out;
    quint32 s = start;
    for (quint32 steps = 0; quint32(out.size()) < size; ++steps) {
        if (steps > size / kMini + 1) return std::nullopt;
        char piece[kMini];
        if (!rootStream.seek(quint64(s) * kMini) || !rootStream.read(piece, kMini)) return std::nullopt;
        out.append(piece, std::min<qsizetype>(kMini, size - out.size()));
        char link[4];
        if (!table.seek(quint64(s) * 4) || !table.read(link, 4)) return std::nullopt;
        s = le32(reinterpret_cast<const uchar*>(link));
    }
    return out;
}

// One BIFF record: its type and its data (at most 8224 bytes).
struct Record {
    quint16 type = 0;
    QByteArray data;
    const uchar* bytes() const { return reinterpret_cast<const uchar*>(data.constData()); }
    qsizetype size() const { return data.size(); }
};

class RecordReader {
public:
    explicit RecordReader(StreamReader& s) : m_s(s) {}
    // The next record; false at the end of the stream or on a broken one.
    bool next(Record* r) {
        if (m_held) {
            m_held = false;
            *r = std::move(m_heldRecord);
            return true;
        }
        char head[4];
        if (!m_s.read(head, 4)) return false;
        r->type = le16(reinterpret_cast<const uchar*>(head));
        const quint16 size = le16(reinterpret_cast<const uchar*>(head) + 2);
        if (size > 8224) return false;
        r->data.resize(size);
        return size == 0 || m_s.read(r->data.data(), size);
    }
    // Gives a record back: the next call returns it again.
    void hold(Record r) {
        m_heldRecord = std::move(r);
        m_held = true;
    }
    bool seek(quint64 at) {
        m_held = false;
        return m_s.seek(at);
    }

private:
    StreamReader& m_s;
    bool m_held = false;
    Record m_heldRecord;
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kSst = 0x00FC, kBoundSheet = 0x0085,
                  kFormat = 0x041E, kXf = 0x00E0, kDateMode = 0x0022, kCodePage = 0x0042, kFilePass = 0x002F,
                  kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kRk = 0x027E, kMulRk = 0x00BD,
                  kNumber = 0x0203, kFormula = 0x0006, kString = 0x0207, kBoolErr = 0x0205;

double rkValue(quint32 rk) {
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

// The workbook read: globals first, then the sheets asked for.
class BiffReader {
public:
    BiffReader(StreamReader& stream, Keeper& keep) : m_stream(stream), m_records(stream), m_keep(keep) {}

    Workbook read() {
        if (!readGlobals()) return failure();
        if (m_sheets.empty()) return failed(kUnreadable);
        Workbook wb;
        const qint64 total = qint64(m_stream.size());
        for (size_t i = 0; i < m_sheets.size(); ++i) {
            Sheet& sheet = wb.sheets.emplace_back();
            sheet.name = m_sheets[i].name;
            m_keep.startSheet(sheet);
            if (!readSheet(m_sheets[i].offset, total)) return failure();
            m_keep.finishSheet();
        }
        if (m_keep.options().progress && !m_keep.options().progress(1000)) return failed({});
        wb.ok = true;
        return wb;
    }

private:
    struct SheetEntry {
        QString name;
        quint32 offset = 0;
    };

    Workbook failure() {
        if (m_keep.failed()) return failed(m_keep.message());
        if (m_protected) return failed(u"该Excel文件有密码保护,无法读取!"_s);
        if (m_old) return failed(kOldFormat);
        return failed(kUnreadable);
    }

    // An 8-bit string of the book's code page (older books).
    QString bytesText(const uchar* p, qsizetype n) {
        if (!m_codec) {
            const char* name = "windows-1252";
            switch (m_codePage) {
                case 936:
                    name = "GBK";
                    break;
                case 950:
                    name = "Big5";
                    break;
                case 932:
                    name = "Shift_JIS";
                    break;
                case 949:
                    name = "windows-949";
                    break;
                case 1250:
                    name = "windows-1250";
                    break;
                case 1251:
                    name = "windows-1251";
                    break;
                case 1253:
                    name = "windows-1253";
                    break;
                case 1254:
                    name = "windows-1254";
                    break;
                case 1255:
                    name = "windows-1255";
                    break;
                case 1256:
                    name = "windows-1256";
                    break;
                case 1257:
                    name = "windows-1257";
                    break;
                case 1258:
                    name = "windows-1258";
                    break;
                case 874:
                    name = "windows-874";
                    break;
                default:
                    break;
            }
            m_codec.emplace(name);
            if (!m_codec->isValid()) m_codec.emplace(QStringDecoder::Latin1);
        }
        return m_codec->decode(QByteArrayView(reinterpret_cast<const char*>(p), n));
    }

    // Characters of a BIFF8 string: 8-bit ones stand for the first 256 code points.
    static void appendChars(QString* out, const uchar* p, quint32 count, bool wide) {
        if (wide) {
            for (quint32 i = 0; i < count; ++i) out->append(QChar(char16_t(le16(p + 2 * i))));
        } else {
            for (quint32 i = 0; i < count; ++i) out->append(QChar(char16_t(p[i])));
        }
    }

    // A string inside one record at *at: BIFF8's with its flags (and runs and
    // phonetic data skipped), or an older book's 8-bit one; `shortCount` for
    // a one-byte length. Nullopt when it runs past the record.
    std::optional<QString> recordString(const Record& r, qsizetype* at, bool shortCount) {
        const uchar* p = r.bytes();
        const qsizetype n = r.size();
        qsizetype i = *at;
        const qsizetype countBytes = shortCount ? 1 : 2;
        if (i + countBytes > n) return std::nullopt;
        const quint32 count = shortCount ? p[i] : le16(p + i);
        i += countBytes;
        QString out;
        if (!m_biff8) {
            if (i + count > n) return std::nullopt;
            out = bytesText(p + i, count);
            *at = i + count;
        } else {
            if (i + 1 > n) return std::nullopt;
            const quint8 flags = p[i++];
            quint32 runs = 0, phonetic = 0;
            if (flags & 8) {
                if (i + 2 > n) return std::nullopt;
                runs = le16(p + i);
                i += 2;
            }
            if (flags & 4) {
                if (i + 4 > n) return std::nullopt;
                phonetic = le32(p + i);
                i += 4;
            }
            const qsizetype bytes = qsizetype(count) * ((flags & 1) ? 2 : 1);
            if (i + bytes > n) return std::nullopt;
            appendChars(&out, p + i, count, flags & 1);
            *at = i + bytes + qsizetype(runs) * 4 + qsizetype(phonetic);
        }
        if (!m_keep.spendChars(out.size())) return std::nullopt;
        return out;
    }

    // A BIFF8 string that may go on in CONTINUE records (the shared-text
    // table, a formula's text result): the characters go on after a new
    // flags byte, the runs and phonetic data after none. *r and *at follow
    // the reading into the records that continue it.
    bool continuedString(Record* r, qsizetype* at, QString* out) {
        const auto advance = [&]() {
            Record next;
            if (!m_records.next(&next)) return false;
            if (next.type != kContinue) {
                m_records.hold(std::move(next));
                return false;
            }
            *r = std::move(next);
            *at = 0;
            return true;
        };
        if (*at + 3 > r->size()) return false;
        const uchar* p = r->bytes();
        quint32 left = le16(p + *at);
        quint8 flags = p[*at + 2];
        *at += 3;
        quint32 runs = 0, phonetic = 0;
        if (flags & 8) {
            if (*at + 2 > r->size()) return false;
            runs = le16(r->bytes() + *at);
            *at += 2;
        }
        if (flags & 4) {
            if (*at + 4 > r->size()) return false;
            phonetic = le32(r->bytes() + *at);
            *at += 4;
        }
        if (!m_keep.spendChars(left)) return false;
        while (left > 0) {
            if (*at >= r->size()) {
                if (!advance() || r->size() < 1) return false;
                flags = r->bytes()[0];
                *at = 1;
            }
            const bool wide = flags & 1;
            const quint32 fit = quint32((r->size() - *at) / (wide ? 2 : 1));
            const quint32 take = std::min(left, fit);
            if (take == 0) return false;
            appendChars(out, r->bytes() + *at, take, wide);
            *at += qsizetype(take) * (wide ? 2 : 1);
            left -= take;
        }
        qint64 skip = qint64(runs) * 4 + phonetic;
        while (skip > 0) {
            if (*at >= r->size() && !advance()) return false;
            const qint64 take = std::min<qint64>(skip, r->size() - *at);
            *at += take;
            skip -= take;
        }
        return true;
    }

    bool readSharedTexts(Record r) {
        if (r.size() < 8) return false;
        const quint32 unique = le32(r.bytes() + 4);
        qsizetype at = 8;
        // The declared count is only an upper end of the loop: nothing is
        // reserved for it.
        for (quint32 i = 0; i < unique; ++i) {
            if (at >= r.size()) {
                Record next;
                if (!m_records.next(&next)) break;
                if (next.type != kContinue) {
                    m_records.hold(std::move(next));
                    break;
                }
                r = std::move(next);
                at = 0;
            }
            if (!m_keep.budget().spend(Bound::Strings)) return false;
            QString s;
            if (!continuedString(&r, &at, &s)) return !m_keep.failed();
            m_shared.push_back(m_sharedPool.add(std::move(s)));
        }
        return true;
    }

    bool readGlobals() {
        Record r;
        if (!m_records.next(&r)) return false;
        // An Excel 2.x-4.0 book kept in a compound file.
        if (r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409) m_old = true;
        if (r.type != kBof || r.size() < 4) return false;
        const quint16 version = le16(r.bytes());
        if (version == 0x0600)
            m_biff8 = true;
        else if (version != 0x0500)
            return false;
        if (le16(r.bytes() + 2) != 0x0005) return false;
        const ReadOptions& o = m_keep.options();
        while (true) {
            if (!m_records.next(&r)) return false;
            if (m_keep.failed()) return false;
            const uchar* p = r.bytes();
            switch (r.type) {
                case kEof:
                    return true;
                case kFilePass:
                    m_protected = true;
                    return false;
                case kCodePage:
                    if (r.size() >= 2) m_codePage = le16(p);
                    break;
                case kDateMode:
                    if (r.size() >= 2) m_base1904 = le16(p) == 1;
                    break;
                case kXf:
                    if (r.size() >= 4) m_formats.addCellFormat(le16(p + 2));
                    break;
                case kFormat: {
                    if (r.size() < 2) break;
                    qsizetype at = 2;
                    const auto text = recordString(r, &at, !m_biff8);
                    if (!text) {
                        if (m_keep.failed()) return false;
                        break;
                    }
                    m_formats.addCode(le16(p), *text);
                    m_keep.budget().refund(Bound::Chars, text->size());
                    break;
                }
                case kBoundSheet: {
                    if (r.size() < 6) return false;
                    const quint32 offset = le32(p);
                    const quint8 kind = p[5];
                    qsizetype at = 6;
                    const auto name = recordString(r, &at, true);
                    if (!name) return false;
                    // Worksheets only; charts and macro sheets hold no cells to import.
                    if (kind != 0 || int(m_sheets.size()) >= o.sheets) {
                        m_keep.budget().refund(Bound::Chars, name->size());
                        break;
                    }
                    if (!m_keep.budget().spend(Bound::Sheets)) return false;
                    m_sheets.push_back({*name, offset});
                    break;
                }
                case kSst:
                    if (!m_biff8 || !m_shared.empty() || !readSharedTexts(std::move(r))) return false;
                    r = Record();
                    break;
                default:
                    break;
            }
        }
    }

    // A number cell's value as its format shows it, by the rule the .xlsx
    // reader shares. The file holds the binary number only: its text is the
    // shortest that gives it back, made when asked for.
    QVariant numberValue(quint16 xf, double v) const {
        return shownValue(v, m_formats.ofCell(xf), m_base1904);
    }

    bool readSheet(quint32 offset, qint64 total) {
        if (!m_records.seek(offset)) return false;
        Record r;
        if (!m_records.next(&r) || r.type != kBof || r.size() < 4) return false;
        const ReadOptions& o = m_keep.options();
        int nested = 0;  // substreams inside the sheet (embedded charts)
        qint64 nextTick = 0;
        bool stringPending = false;
        int pendingRow = 0, pendingColumn = 0;
        while (true) {
            if (!m_records.next(&r)) return false;
            if (m_keep.failed()) return false;
            if (o.progress && qint64(m_stream.pos()) >= nextTick) {
                nextTick = qint64(m_stream.pos()) + (1 << 16);
                if (!o.progress(int(
                        std::min<qint64>(999, qint64(m_stream.pos()) * 1000 / std::max<qint64>(total, 1))))) {
                    m_keep.fail({});
                    return false;
                }
            }
            if (r.type == kBof) {
                if (!m_keep.budget().spend(Bound::Depth)) return false;
                ++nested;
                continue;
            }
            if (r.type == kEof) {
                if (nested == 0) return true;
                m_keep.budget().refund(Bound::Depth);
                --nested;
                continue;
            }
            if (nested > 0) continue;
            const uchar* p = r.bytes();
            const qsizetype n = r.size();
            // A formula's text comes in the STRING record after it (records of
            // its shared formula may stand between); any other cell ends the wait.
            if (r.type == kLabelSst || r.type == kLabel || r.type == kRString || r.type == kRk ||
                r.type == kMulRk || r.type == kNumber || r.type == kFormula || r.type == kBoolErr)
                stringPending = false;
            // Every cell record starts with its row, its column and its format.
            if (n < 6 && r.type != kString && r.type != kContinue) continue;
            const int row = n >= 2 ? le16(p) : 0, column = n >= 4 ? le16(p + 2) : 0;
            const quint16 xf = n >= 6 ? le16(p + 4) : 0;
            switch (r.type) {
                case kLabelSst:
                    if (n >= 10 && m_keep.keeps(row, column)) {
                        // A text the table does not hold: the book is damaged.
                        const quint32 i = le32(p + 6);
                        if (i >= m_shared.size()) {
                            m_keep.fail(kUnreadable);
                            return false;
                        }
                        m_keep.putShared(row, column, m_sharedPool, m_shared[i], i);
                    }
                    break;
                case kLabel:
                case kRString: {
                    if (!m_keep.keeps(row, column)) break;
                    qsizetype at = 6;
                    const auto text = recordString(r, &at, false);
                    if (!text) {
                        if (m_keep.failed()) return false;
                        break;
                    }
                    m_keep.put(row, column, *text);
                    break;
                }
                case kRk:
                    if (n >= 10 && m_keep.keeps(row, column)) {
                        m_keep.put(row, column, numberValue(xf, rkValue(le32(p + 6))));
                    }
                    break;
                case kMulRk: {
                    // Format and value pairs from the first column to the last.
                    for (qsizetype at = 4, c = column; at + 6 <= n - 2; at += 6, ++c) {
                        if (!m_keep.keeps(row, int(c))) continue;
                        m_keep.put(row, int(c), numberValue(le16(p + at), rkValue(le32(p + at + 2))));
                    }
                    break;
                }
                case kNumber:
                    if (n >= 14 && m_keep.keeps(row, column)) {
                        double d;
                        std::memcpy(&d, p + 6, 8);
                        m_keep.put(row, column, numberValue(xf, d));
                    }
                    break;
                case kBoolErr:
                    // A logical value reads as 0 or 1; an error value holds nothing.
                    if (n >= 8 && p[7] == 0 && m_keep.keeps(row, column))
                        m_keep.put(row, column, double(p[6] != 0));
                    break;
                case kFormula: {
                    if (n < 14 || !m_keep.keeps(row, column)) break;
                    // The cached result: a number, or a mark that a STRING
                    // record with the text follows (type 0), or a logical
                    // value (type 1).
                    if (le16(p + 12) != 0xFFFF) {
                        double d;
                        std::memcpy(&d, p + 6, 8);
                        m_keep.put(row, column, numberValue(xf, d));
                    } else if (p[6] == 0) {
                        stringPending = true;
                        pendingRow = row;
                        pendingColumn = column;
                    } else if (p[6] == 1) {
                        m_keep.put(row, column, double(p[8] != 0));
                    }
                    break;
                }
                case kString: {
                    if (!stringPending) break;
                    stringPending = false;
                    QString text;
                    qsizetype at = 0;
                    if (m_biff8) {
                        if (!continuedString(&r, &at, &text)) return false;
                    } else {
                        const auto t = recordString(r, &at, false);
                        if (!t) return false;
                        text = *t;
                    }
                    m_keep.put(pendingRow, pendingColumn, text);
                    break;
                }
                default:
                    break;
            }
        }
    }

    StreamReader& m_stream;
    RecordReader m_records;
    Keeper& m_keep;
    bool m_biff8 = false;
    bool m_protected = false;
    bool m_old = false;
    bool m_base1904 = false;
    quint16 m_codePage = 1252;
    std::optional<QStringDecoder> m_codec;
    FormatTable m_formats;
    std::vector<SheetEntry> m_sheets;
    TextPool m_sharedPool;
    std::vector<TextPool::Ref> m_shared;  // the book's table of shared texts
};

}  // namespace

Workbook readXls(QByteArrayView data, const ReadOptions& o) {
    const CompoundFile cf(data);
    if (!cf.ok()) return failed(kUnreadable);
    Keeper keep(o, u"该Excel文件超过%1MB的上限,不能读取!"_s);

    std::optional<CompoundFile::Entry> root, book;
    bool enciphered = false;
    const bool listed = cf.forEachEntry([&](const CompoundFile::Entry& e) {
        if (e.type == 5 && !root) root = e;
        if (e.type == 2 && !book &&
            (e.name.compare(u"Workbook"_s, Qt::CaseInsensitive) == 0 ||
             e.name.compare(u"Book"_s, Qt::CaseInsensitive) == 0))
            book = e;
        // A newer workbook kept under a password comes as a compound file too.
        if (e.type == 2 && e.name == u"EncryptedPackage"_s) enciphered = true;
        return true;
    });
    if (!book) return failed(enciphered ? u"该Excel文件有密码保护,无法读取!"_s : kUnreadable);
    if (!listed) return failed(kUnreadable);
    std::optional<StreamReader> stream;
    if (book->size < cf.miniCutoff()) {
        if (!root) return failed(kUnreadable);
        const auto small = smallStream(cf, *root, book->start, quint32(book->size), keep.budget());
        if (!small) return failed(keep.failed() ? keep.message() : kUnreadable);
        stream.emplace(cf, *small, keep.budget());
    } else {
        stream.emplace(cf, book->start, book->size, keep.budget());
    }
    BiffReader reader(*stream, keep);
    return reader.read();
}

}  // namespace ld::office::detail
