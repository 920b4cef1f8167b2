#include "kit/office/export.h"

#include "kit/settings/replacefile.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace ld::office {

ExportFormat formatForPath(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"xls"_s || ext == u"xlsx"_s) return ExportFormat::Xlsx;
    if (ext == u"htm"_s || ext == u"html"_s) return ExportFormat::Html;
    if (ext == u"csv"_s) return ExportFormat::Csv;
    if (ext == u"rtf"_s) return ExportFormat::Rtf;
    return ExportFormat::Text;
}

QString defaultSuffix(ExportFormat format) {
    switch (format) {
        case ExportFormat::Xlsx:
            return u"xlsx"_s;
        case ExportFormat::Text:
            return u"txt"_s;
        case ExportFormat::Html:
            return u"htm"_s;
        case ExportFormat::Csv:
            return u"csv"_s;
        case ExportFormat::Rtf:
            return u"rtf"_s;
    }
    return u"txt"_s;
}

namespace {

QString cellText(const ExportTable& t, int r, int c) {
    return t.text ? t.text(r, c) : t.value(r, c).toString();
}

// A workbook cell holds at most 32,767 characters. A longer text is written
// cut to what the cell holds and counted, so the caller can say so instead
// of reporting a silent loss as success.
constexpr int kCellCharacters = 32767;

lxw_error writeString(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format,
                      int* cut) {
    lxw_error rc = worksheet_write_string(ws, row, col, text.toUtf8().constData(), format);
    if (rc != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) return rc;
    ++*cut;
    QString part = text.left(kCellCharacters);
    if (part.size() > 0 && part.back().isHighSurrogate()) part.chop(1);
    QByteArray utf8 = part.toUtf8();
    rc = worksheet_write_string(ws, row, col, utf8.constData(), format);
    if (rc != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) return rc;
    // A writer that counts bytes: cut at a character boundary below the limit.
    int end = kCellCharacters;
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.truncate(end);
    return worksheet_write_string(ws, row, col, utf8.constData(), format);
}

bool writeXlsx(const QString& path, const ExportTable& t, QString* error, int* cut) {
    const QByteArray file = QFile::encodeName(path);
    // Rows go out in order, so the constant-memory mode keeps a 100,000-row
    // export small; pictures need the normal mode.
    lxw_workbook_options options{};
    options.constant_memory = t.picture ? LXW_FALSE : LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        if (error) *error = u"cannot create workbook"_s;
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* stampFormat = workbook_add_format(wb);
    format_set_num_format(stampFormat, "yyyy-mm-dd hh:mm:ss");

    const int nc = int(t.columns.size());
    for (int c = 0; c < nc; ++c) {
        // Excel measures widths in characters of about seven pixels.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(1.0, t.columns[c].width / 7.0),
                             nullptr);
    }
    const int pictureColumn = t.picture ? nc : -1;
    if (pictureColumn >= 0) worksheet_set_column(ws, lxw_col_t(nc), lxw_col_t(nc), 16, nullptr);
    for (int c = 0; c < nc; ++c)
        writeString(ws, 0, lxw_col_t(c), t.columns[c].title, bold, cut);

    std::vector<QByteArray> keepAlive;  // picture buffers live until the workbook is closed
    for (int r = 0; r < t.rowCount; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < nc; ++c) {
            const QVariant v = t.value(r, c);
            if (!v.isValid() || v.isNull()) continue;
            const lxw_col_t col = lxw_col_t(c);
            switch (t.columns[c].kind) {
                case ExportColumn::Kind::Number: {
                    bool ok = false;
                    const double d = v.toDouble(&ok) + 0.0;  // -0.0 is written as 0
                    if (ok)
                        worksheet_write_number(ws, row, col, d, nullptr);
                    else
                        writeString(ws, row, col, v.toString(), nullptr, cut);
                    break;
                }
                case ExportColumn::Kind::Date:
                case ExportColumn::Kind::DateOnly: {
                    const bool dateOnly = t.columns[c].kind == ExportColumn::Kind::DateOnly;
                    QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                    if (!dt.isValid()) break;
                    if (dateOnly) dt.setTime(QTime(0, 0));
                    lxw_datetime when{dt.date().year(), dt.date().month(),  dt.date().day(),
                                      dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                    worksheet_write_datetime(ws, row, col, &when,
                                             dt.time() == QTime(0, 0) ? dateFormat : stampFormat);
                    break;
                }
                case ExportColumn::Kind::Text:
                    writeString(ws, row, col, cellText(t, r, c), nullptr, cut);
                    break;
            }
        }
        if (pictureColumn >= 0) {
            QByteArray bytes = t.picture(r);
            if (!bytes.isEmpty()) {
                worksheet_set_row(ws, row, 60, nullptr);
                keepAlive.push_back(std::move(bytes));
                lxw_image_options io{};
                io.x_scale = 0.5;
                io.y_scale = 0.5;
                io.object_position = LXW_OBJECT_MOVE_AND_SIZE;
                if (worksheet_insert_image_buffer_opt(
                        ws, row, lxw_col_t(pictureColumn),
                        reinterpret_cast<const unsigned char*>(keepAlive.back().constData()),
                        size_t(keepAlive.back().size()), &io) != LXW_NO_ERROR) {
                    keepAlive.pop_back();  // an unreadable picture leaves its cell empty
                }
            }
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

QString htmlEscape(const QString& s) {
    return s.toHtmlEscaped();
}

QString csvField(const QString& s) {
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
        return u"\""_s + QString(s).replace(u"\""_s, u"\"\""_s) + u"\""_s;
    return s;
}

// RTF is 7-bit: other characters go as \uN? with N signed 16-bit.
QString rtfEscape(const QString& s) {
    QString out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            out += u'\\' + QString(ch);
        else if (ch == u'\n')
            out += u"\\line "_s;
        else if (u < 0x80)
            out += ch;
        else
            out += u"\\u"_s + QString::number(qint16(u)) + u'?';
    }
    return out;
}

bool writeTextualTo(QFile& f, ExportFormat format, const ExportTable& t, QString* error) {
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = f.errorString();
        return false;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    const int nc = int(t.columns.size());
    switch (format) {
        case ExportFormat::Text:
            for (int c = 0; c < nc; ++c) out << (c ? u"\t"_s : QString()) << t.columns[c].title;
            out << u"\r\n"_s;
            for (int r = 0; r < t.rowCount; ++r) {
                for (int c = 0; c < nc; ++c) out << (c ? u"\t"_s : QString()) << cellText(t, r, c);
                out << u"\r\n"_s;
            }
            break;
        case ExportFormat::Csv:
            out.setGenerateByteOrderMark(true);  // so a spreadsheet reads the Chinese text as UTF-8
            for (int c = 0; c < nc; ++c) out << (c ? u","_s : QString()) << csvField(t.columns[c].title);
            out << u"\r\n"_s;
            for (int r = 0; r < t.rowCount; ++r) {
                for (int c = 0; c < nc; ++c) out << (c ? u","_s : QString()) << csvField(cellText(t, r, c));
                out << u"\r\n"_s;
            }
            break;
        case ExportFormat::Html:
            out << u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>\n"_s
                << u"<table border=\"1\" cellspacing=\"0\">\n<tr>"_s;
            for (int c = 0; c < nc; ++c)
                out << u"<th width=\""_s << t.columns[c].width << u"\">"_s << htmlEscape(t.columns[c].title)
                    << u"</th>"_s;
            out << u"</tr>\n"_s;
            for (int r = 0; r < t.rowCount; ++r) {
                out << u"<tr>"_s;
                for (int c = 0; c < nc; ++c) {
                    const bool number = t.columns[c].kind == ExportColumn::Kind::Number;
                    out << (number ? u"<td align=\"right\">"_s : u"<td>"_s) << htmlEscape(cellText(t, r, c))
                        << u"</td>"_s;
                }
                out << u"</tr>\n"_s;
            }
            out << u"</table>\n</body></html>\n"_s;
            break;
        case ExportFormat::Rtf: {
            out << u"{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil SimSun;}}\\f0\\fs18\n"_s;
            QString cells;
            int x = 0;
            for (int c = 0; c < nc; ++c) {
                x += t.columns[c].width * 15;  // pixels to twips
                cells += u"\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx"_s +
                         QString::number(x);
            }
            auto row = [&](const std::function<QString(int)>& cell, bool bold) {
                out << u"\\trowd\\trgaph60"_s << cells << u"\n"_s;
                for (int c = 0; c < nc; ++c)
                    out << u"\\pard\\intbl "_s << (bold ? u"\\b "_s : QString()) << rtfEscape(cell(c))
                        << (bold ? u"\\b0"_s : QString()) << u"\\cell\n"_s;
                out << u"\\row\n"_s;
            };
            row([&](int c) { return t.columns[c].title; }, true);
            for (int r = 0; r < t.rowCount; ++r) row([&](int c) { return cellText(t, r, c); }, false);
            out << u"}\n"_s;
            break;
        }
        case ExportFormat::Xlsx:
            break;
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !f.flush()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool writeTextual(const QString& path, ExportFormat format, const ExportTable& t, QString* error) {
    return settings::writeReplacing(
        path,
        [&](const QString& temporary) {
            QFile f(temporary);
            return writeTextualTo(f, format, t, error);
        },
        error);
}

}  // namespace

bool writeTable(const QString& path, ExportFormat format, const ExportTable& table, QString* error, int* cutCells) {
    int cut = 0;
    if (cutCells) *cutCells = 0;
    if (!table.value && !table.text) {
        if (error) *error = u"table without cells"_s;
        return false;
    }
    ExportTable t = table;
    if (!t.value) t.value = [&table](int r, int c) { return QVariant(table.text(r, c)); };
    bool ok = false;
    if (format == ExportFormat::Xlsx) {
        ok = settings::writeReplacing(
            path, [&](const QString& temporary) { return writeXlsx(temporary, t, error, &cut); }, error);
        if (ok && cutCells) *cutCells = cut;
    } else {
        ok = writeTextual(path, format, t, error);
    }
    return ok;
}

}  // namespace ld::office
