#include "biff8writer.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace ld::test {

namespace {

void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void putDouble(QByteArray& b, double d) {
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    char c[8];
    qToLittleEndian(bits, c);
    b.append(c, 8);
}
void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}
QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}
// A 16-bit Unicode string with a 16-bit or 8-bit character count.
QByteArray unicode(const QString& s, bool shortCount) {
    QByteArray d;
    if (shortCount)
        d.append(char(s.size()));
    else
        put16(d, quint16(s.size()));
    d.append(char(1));
    for (QChar ch : s) put16(d, ch.unicode());
    return d;
}
QByteArray xf(quint16 format) {
    QByteArray d;
    put16(d, 0);       // font
    put16(d, format);  // number format (14 = a built-in date format)
    put16(d, 0x0001);  // locked cell
    put16(d, 0x0020);
    put16(d, 0);
    put32(d, 0);
    put32(d, 0);
    put16(d, 0x20C0);
    return d;
}

// Wraps a stream of at least 4096 bytes (and at most about 7 MB) into a
// compound file: the allocation table's sectors first, then the stream's
// sectors, then the directory.
QByteArray compoundFile(QByteArray stream) {
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 streamSectors = quint32(stream.size() / 512);
    // Each table sector maps 128 sectors, its own among them.
    quint32 tableSectors = 1;
    while (tableSectors * 128 < tableSectors + streamSectors + 1) ++tableSectors;
    Q_ASSERT(tableSectors <= 109);
    const quint32 dirSector = tableSectors + streamSectors;
    QByteArray header;
    header.append(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);          // directory sectors (version 3: 0)
    put32(header, tableSectors);  // allocation-table sectors
    put32(header, dirSector);  // first directory sector
    put32(header, 0);
    put32(header, 4096);
    put32(header, 0xFFFFFFFE);  // no mini allocation table
    put32(header, 0);
    put32(header, 0xFFFFFFFE);  // no extra table sectors
    put32(header, 0);
    for (quint32 i = 0; i < 109; ++i) put32(header, i < tableSectors ? i : 0xFFFFFFFF);  // the table's sectors

    QByteArray fat;
    for (quint32 i = 0; i < tableSectors; ++i) put32(fat, 0xFFFFFFFD);
    for (quint32 s = 1; s <= streamSectors; ++s)
        put32(fat, s == streamSectors ? 0xFFFFFFFE : tableSectors + s);
    put32(fat, 0xFFFFFFFE);
    while (fat.size() < qsizetype(512 * tableSectors)) put32(fat, 0xFFFFFFFF);

    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : name) put16(e, ch.unicode());
        put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));  // black
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));  // class id, state bits, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
    dir += entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, tableSectors, streamSize);
    while (dir.size() < 512) dir += entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    return header + fat + stream + dir;
}

}  // namespace

QByteArray biffRecord(quint16 type, const QByteArray& data) {
    QByteArray out;
    record(out, type, data);
    return out;
}

QByteArray makeXls(const std::vector<XlsSheet>& sheets, const XlsOptions& options) {
    QStringList strings;
    QHash<QString, int> index;
    int textCells = 0;
    for (const auto& s : sheets)
        for (const auto& c : s.cells)
            if (c.value.typeId() == QMetaType::QString) {
                ++textCells;
                if (!index.contains(c.value.toString())) {
                    index.insert(c.value.toString(), int(strings.size()));
                    strings << c.value.toString();
                }
            }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 1200);
    record(globals, 0x0042, cp);
    for (int i = 0; i < 16; ++i) record(globals, 0x00E0, xf(0));  // the style formats every book carries
    record(globals, 0x00E0, xf(0));                               // xf 16: plain cells
    record(globals, 0x00E0, xf(14));                              // xf 17: dates
    // xf 18 on: each number format the cells name, in the order first named.
    std::vector<std::pair<quint16, QString>> formats;
    for (const auto& s : sheets)
        for (const auto& c : s.cells)
            if (c.numberFormat != 0 &&
                std::find(formats.begin(), formats.end(), std::pair{c.numberFormat, c.formatCode}) == formats.end())
                formats.emplace_back(c.numberFormat, c.formatCode);
    for (const auto& [id, code] : formats) {
        if (code.isEmpty()) continue;
        QByteArray d;
        put16(d, id);
        d += unicode(code, false);
        record(globals, 0x041E, d);
    }
    for (const auto& f : formats) record(globals, 0x00E0, xf(f.first));
    const auto xfOf = [&formats](const XlsCell& c) {
        const auto at = std::find(formats.begin(), formats.end(), std::pair{c.numberFormat, c.formatCode});
        return quint16(18 + (at - formats.begin()));
    };
    globals += options.globalRecords;
    std::vector<int> sheetOffsetAt;                               // where each sheet's position is patched in
    for (const auto& s : sheets) {
        QByteArray d;
        put32(d, 0);
        put16(d, 0);
        d += unicode(s.name, true);
        sheetOffsetAt.push_back(int(globals.size()) + 4);
        record(globals, 0x0085, d);
    }
    // The table in records of at most the limit: a string's header never
    // splits; its characters go on in the next record after a flags byte.
    std::vector<QByteArray> sst(1);
    const qsizetype limit = options.sstRecordLimit;
    put32(sst[0], quint32(textCells));
    put32(sst[0], quint32(strings.size()));
    for (const QString& s : strings) {
        if (sst.back().size() + 3 > limit) sst.emplace_back();
        put16(sst.back(), quint16(s.size()));
        sst.back().append(char(1));
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (sst.back().size() + 2 > limit) {
                sst.emplace_back();
                sst.back().append(char(1));
            }
            put16(sst.back(), s[i].unicode());
        }
    }
    record(globals, 0x00FC, sst[0]);
    for (size_t i = 1; i < sst.size(); ++i) record(globals, 0x003C, sst[i]);
    record(globals, 0x000A, {});

    QByteArray stream = globals;
    for (size_t si = 0; si < sheets.size(); ++si) {
        const quint32 at = quint32(stream.size());
        char c[4];
        qToLittleEndian(at, c);
        stream.replace(sheetOffsetAt[si], 4, QByteArray(c, 4));
        QByteArray sheet;
        record(sheet, 0x0809, bof(0x0010));
        int rows = 0, cols = 0;
        for (const auto& cell : sheets[si].cells) {
            rows = std::max(rows, cell.row + 1);
            cols = std::max(cols, cell.column + 1);
        }
        if (sheets[si].declared) {
            rows = int(sheets[si].declared->first);
            cols = sheets[si].declared->second;
        }
        QByteArray dim;
        put32(dim, 0);
        put32(dim, quint32(rows));
        put16(dim, 0);
        put16(dim, quint16(cols));
        put16(dim, 0);
        record(sheet, 0x0200, dim);
        for (const auto& cell : sheets[si].cells) {
            QByteArray d;
            put16(d, quint16(cell.row));
            put16(d, quint16(cell.column));
            if (cell.value.typeId() == QMetaType::QString) {
                put16(d, 16);
                put32(d, quint32(index.value(cell.value.toString())));
                record(sheet, 0x00FD, d);
            } else if (cell.value.typeId() == QMetaType::QDate) {
                put16(d, 17);
                putDouble(d, double(QDate(1899, 12, 30).daysTo(cell.value.toDate())));
                record(sheet, 0x0203, d);
            } else {
                put16(d, cell.numberFormat != 0 ? xfOf(cell) : 16);
                putDouble(d, cell.value.toDouble());
                record(sheet, 0x0203, d);
            }
        }
        sheet += sheets[si].records;
        record(sheet, 0x000A, {});
        stream += sheet;
    }
    // Streams under 4096 bytes would belong in the mini stream; pad instead.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    return compoundFile(stream);
}

QByteArray sampleXls() {
    using namespace Qt::StringLiterals;
    return makeXls({{u"职员"_s,
                     {{0, 0, u"编号"_s},
                      {0, 1, u"姓名"_s},
                      {0, 2, u"工资"_s},
                      {0, 3, u"入职"_s},
                      {1, 0, u"0001"_s},
                      {1, 1, u"张三"_s},
                      {1, 2, 3500.5},
                      {1, 3, QDate(2024, 3, 1)},
                      {2, 0, u"0002"_s},
                      {2, 1, u"李四"_s},
                      {2, 2, 42.0}}},
                    {u"Sheet2"_s, {{0, 0, u"x"_s}}}});
}

}  // namespace ld::test
