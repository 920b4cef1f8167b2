#include "xlsxfile.h"

#include <zlib.h>

#include <memory>
#include <tuple>

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace ld::test {

namespace {

void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xff)).append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

QByteArray localHeader(const QByteArray& name, quint16 method, quint32 crc, quint32 compressed, quint32 size) {
    QByteArray b;
    put32(b, 0x04034b50u);
    put16(b, 20);
    put16(b, 0);
    put16(b, method);
    put32(b, 0);  // time and date
    put32(b, crc);
    put32(b, compressed);
    put32(b, size);
    put16(b, quint16(name.size()));
    put16(b, 0);
    return b + name;
}

QByteArray directoryEntry(const QByteArray& name, quint16 method, quint32 crc, quint32 compressed, quint32 size,
                          quint32 offset) {
    QByteArray b;
    put32(b, 0x02014b50u);
    put16(b, 20);
    put16(b, 20);
    put16(b, 0);
    put16(b, method);
    put32(b, 0);
    put32(b, crc);
    put32(b, compressed);
    put32(b, size);
    put16(b, quint16(name.size()));
    for (int i = 0; i < 4; ++i) put16(b, 0);
    put32(b, 0);
    put32(b, offset);
    return b + name;
}

QByteArray directoryEnd(size_t count, qsizetype directorySize, quint32 at) {
    QByteArray b;
    put32(b, 0x06054b50u);
    put16(b, 0);
    put16(b, 0);
    put16(b, quint16(count));
    put16(b, quint16(count));
    put32(b, quint32(directorySize));
    put32(b, at);
    put16(b, 0);
    return b;
}

}  // namespace

QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    QByteArray out, directory;
    for (const auto& [name, data] : members) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        out += localHeader(name, 0, crc, quint32(data.size()), quint32(data.size()));
        out += data;
        directory += directoryEntry(name, 0, crc, quint32(data.size()), quint32(data.size()), offset);
    }
    out += directory + directoryEnd(members.size(), directory.size(), quint32(out.size()));
    return out;
}

namespace {

// One member deflated as it is produced: its compressed bytes, CRC and size.
struct Deflated {
    QByteArray data;
    quint32 crc = 0;
    quint32 size = 0;
};

Deflated deflatePart(const std::function<QByteArray()>& next) {
    Deflated out;
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    const auto pump = [&](const QByteArray& in, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = uInt(in.size());
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zs.avail_out = uInt(buffer.size());
            deflate(&zs, flush);
            out.data.append(buffer.constData(), buffer.size() - qsizetype(zs.avail_out));
        } while (zs.avail_out == 0);
    };
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
        out.crc = quint32(crc32(out.crc, reinterpret_cast<const Bytef*>(piece.constData()), uInt(piece.size())));
        out.size += quint32(piece.size());
        pump(piece, Z_NO_FLUSH);
    }
    pump({}, Z_FINISH);
    deflateEnd(&zs);
    return out;
}

const QByteArray kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The relationships of a part: (id, type, target).
QByteArray relationships(const std::vector<std::tuple<QByteArray, QByteArray, QByteArray>>& links) {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, type, target] : links)
        out += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
               type + "\" Target=\"" + target + "\"/>";
    return out + "</Relationships>";
}
const QByteArray kPackageRelations = relationships({{"rId1", "officeDocument", "xl/workbook.xml"}});
QByteArray bookRelations(bool sharedStrings, bool styles) {
    std::vector<std::tuple<QByteArray, QByteArray, QByteArray>> links{{"rId1", "worksheet", "worksheets/sheet1.xml"}};
    if (sharedStrings) links.emplace_back("rId2", "sharedStrings", "sharedStrings.xml");
    if (styles) links.emplace_back("rId3", "styles", "styles.xml");
    return relationships(links);
}
const QByteArray kSheetHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const QByteArray kSheetTail = "</sheetData></worksheet>";

QByteArray columnName(int column) {
    QByteArray name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(char('A' + (c - 1) % 26));
    return name;
}

}  // namespace

QByteArray makeXlsx(const QByteArray& sheetDataXml) {
    return makeXlsx(XlsxBook{.sheetData = sheetDataXml});
}

QByteArray makeXlsx(const XlsxBook& book) {
    const QByteArray& f = book.folder;
    QByteArray workbook = kWorkbook;
    if (book.date1904) workbook.replace("<sheets>", "<workbookPr date1904=\"1\"/><sheets>");
    std::vector<std::pair<QByteArray, QByteArray>> members{
        {"_rels/.rels", relationships({{"rId1", "officeDocument", f + "/workbook.xml"}})},
        {f + "/workbook.xml", workbook},
        {f + "/_rels/workbook.xml.rels", bookRelations(!book.sharedStrings.isEmpty(), !book.styles.isEmpty())},
        {f + "/worksheets/sheet1.xml", kSheetHead + book.sheetData + kSheetTail}};
    if (!book.sharedStrings.isEmpty())
        members.emplace_back(f + "/sharedStrings.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                 book.sharedStrings + "</sst>");
    if (!book.styles.isEmpty())
        members.emplace_back(f + "/styles.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                 book.styles + "</styleSheet>");
    return storedZip(members);
}

QByteArray packageOf(const QByteArray& bookElements,
                     const std::vector<std::tuple<QByteArray, QByteArray, QByteArray>>& links,
                     std::vector<std::pair<QByteArray, QByteArray>> parts) {
    QByteArray workbook = kWorkbook;
    workbook.replace(workbook.indexOf("<sheets>"), workbook.size() - workbook.indexOf("<sheets>"),
                     bookElements + "</workbook>");
    parts.insert(parts.begin(), {{"_rels/.rels", kPackageRelations},
                                 {"xl/workbook.xml", workbook},
                                 {"xl/_rels/workbook.xml.rels", relationships(links)}});
    return storedZip(parts);
}

QByteArray worksheetXml(const QByteArray& rows) {
    return kSheetHead + rows + kSheetTail;
}

std::function<QByteArray()> repeatedPart(QByteArray head, std::function<QByteArray(qint64)> unit, qint64 count,
                                         QByteArray tail) {
    struct State {
        qint64 at = -1;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    return [=]() -> QByteArray {
        if (state->done) return {};
        QByteArray piece;
        if (state->at < 0) {
            piece = head;
            state->at = 0;
        }
        while (state->at < count && piece.size() < (1 << 20)) piece += unit(state->at++);
        if (state->at >= count) {
            piece += tail;
            state->done = true;
        }
        return piece;
    };
}

CraftedPart worksheetPart(const QByteArray& rows, std::function<QByteArray(qint64)> unit, qint64 count,
                          std::optional<quint32> claimedSize, const QByteArray& tail) {
    return {"xl/worksheets/sheet1.xml", repeatedPart(kSheetHead + rows, std::move(unit), count, tail + kSheetTail),
            claimedSize};
}

CraftedPart sharedStringsPart(const QByteArray& head, std::function<QByteArray(qint64)> unit, qint64 count,
                              const QByteArray& tail) {
    const QByteArray start =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    return {"xl/sharedStrings.xml", repeatedPart(start + head, std::move(unit), count, tail + "</sst>"), {}};
}

quint32 crc32Of(const QByteArray& bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

CraftedPart hugeWorksheetPart(qint64 bytes, std::optional<quint32> claimedSize) {
    const QByteArray rows = ("<row>" + QByteArray("<c><v>1234567</v></c>").repeated(30) + "</row>").repeated(1600);
    return worksheetPart({}, [rows](qint64) { return rows; }, bytes / rows.size(), claimedSize);
}

QByteArray craftedXlsx(const std::vector<CraftedPart>& parts) {
    const auto fixed = [](const QByteArray& text) {
        return [text, given = std::make_shared<bool>(false)]() {
            if (*given) return QByteArray();
            *given = true;
            return text;
        };
    };
    bool sharedStrings = false, styles = false;
    for (const CraftedPart& part : parts) {
        sharedStrings = sharedStrings || part.name == "xl/sharedStrings.xml";
        styles = styles || part.name == "xl/styles.xml";
    }
    std::vector<CraftedPart> all = {{"_rels/.rels", fixed(kPackageRelations), {}},
                                    {"xl/workbook.xml", fixed(kWorkbook), {}},
                                    {"xl/_rels/workbook.xml.rels", fixed(bookRelations(sharedStrings, styles)), {}}};
    all.insert(all.end(), parts.begin(), parts.end());
    QByteArray out, directory;
    for (const CraftedPart& part : all) {
        Deflated d;
        if (part.stored) {
            for (QByteArray piece = part.next(); !piece.isEmpty(); piece = part.next()) d.data += piece;
            d.crc = crc32Of(d.data);
            d.size = quint32(d.data.size());
        } else {
            d = deflatePart(part.next);
        }
        const quint16 method = part.stored ? 0 : 8;
        const quint32 size = part.claimedSize.value_or(d.size);
        const quint32 crc = part.claimedCrc.value_or(d.crc);
        const quint32 offset = quint32(out.size());
        out += localHeader(part.name, method, crc, quint32(d.data.size()), size);
        out += d.data;
        directory += directoryEntry(part.name, method, crc, quint32(d.data.size()), size, offset);
    }
    return out + directory + directoryEnd(all.size(), directory.size(), quint32(out.size()));
}

bool writeCraftedXlsx(const QString& path, const std::vector<CraftedPart>& parts) {
    const QByteArray bytes = craftedXlsx(parts);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray xlsxRow(int row, const QStringList& texts) {
    QByteArray out = "<row r=\"" + QByteArray::number(row) + "\">";
    for (int c = 0; c < texts.size(); ++c) {
        if (texts[c].isEmpty()) continue;
        const QByteArray ref = columnName(c) + QByteArray::number(row);
        out += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + texts[c].toHtmlEscaped().toUtf8() + "</t></is></c>";
    }
    return out + "</row>";
}

}  // namespace ld::test
