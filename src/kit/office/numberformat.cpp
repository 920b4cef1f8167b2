// The one rule by which both workbook readers show a number through its
// cell's number format: as a number, a date, a time of day, both, or an
// elapsed time.

#include <QDate>
#include <QDateTime>
#include <cmath>

#include "kit/office/reading.h"

using namespace Qt::StringLiterals;

namespace ld::office::detail {

namespace {

using Shows = NumberFormat::Shows;

bool isUnit(QStringView inside, char16_t unit) {
    if (inside.isEmpty()) return false;
    for (QChar c : inside)
        if (c.toLower() != QChar(unit)) return false;
    return true;
}

}  // namespace

NumberFormat formatOfCode(QStringView code) {
    // Letters for years, days and months make a date, hours and seconds a
    // time; quoted text, escaped characters, colours, locales and conditions
    // in brackets and "General" do not count. A bracketed [h], [m] or [s]
    // counts elapsed time. Only the first section (positive numbers) counts.
    bool date = false, time = false, afterHour = false;
    NumberFormat elapsed;
    elapsed.shows = Shows::Number;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u';') {
            break;
        } else if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0) break;
            i = close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0) break;
            const QStringView inside = code.sliced(i + 1, close - i - 1);
            for (char16_t unit : {u'h', u'm', u's'}) {
                if (isUnit(inside, unit) && elapsed.shows == Shows::Number) {
                    elapsed.shows = Shows::Elapsed;
                    elapsed.unit = char(unit);
                    afterHour = unit == u'h';
                }
            }
            i = close;
        } else if (code.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (code.sliced(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
            time = true;
            i += 4;
        } else if (c == u'y' || c == u'd') {
            date = true;
            afterHour = false;
        } else if (c == u'h') {
            time = true;
            afterHour = true;
        } else if (c == u's') {
            time = true;
            if (elapsed.shows == Shows::Elapsed && elapsed.unit != 's') elapsed.seconds = true;
            afterHour = false;
        } else if (c == u'm') {
            // Minutes follow an hour or precede seconds; otherwise a month.
            qsizetype j = i;
            while (j < code.size() && code[j].toLower() == u'm') ++j;
            qsizetype k = j;
            while (k < code.size() && (code[k] == u':' || code[k] == u' ')) ++k;
            const bool beforeSeconds = j < code.size() && code[j] == u':' && k < code.size() && code[k].toLower() == u's';
            if (afterHour || beforeSeconds) {
                time = true;
                if (elapsed.shows == Shows::Elapsed && elapsed.unit == 'h') elapsed.minutes = true;
            } else {
                date = true;
            }
            afterHour = false;
            i = j - 1;
        }
    }
    // An elapsed time stands alone: a date beside it is no elapsed count.
    if (elapsed.shows == Shows::Elapsed && !date) return elapsed;
    NumberFormat f;
    f.shows = date && time ? Shows::DateTime : date ? Shows::Date : time ? Shows::Time : Shows::Number;
    return f;
}

NumberFormat formatOfBuiltIn(int id) {
    NumberFormat f;
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 ||
        id == 58)
        f.shows = Shows::Date;
    else if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || id == 45 || id == 47 || id == 55 || id == 56)
        f.shows = Shows::Time;
    else if (id == 22)
        f.shows = Shows::DateTime;
    else if (id == 46)  // [h]:mm:ss
        f = {.shows = Shows::Elapsed, .unit = 'h', .minutes = true, .seconds = true};
    return f;
}

QVariant shownValue(double v, const NumberFormat& f, bool base1904) {
    if (!std::isfinite(v)) return {};
    if (f.shows == Shows::Number) return v;
    if (f.shows == Shows::Elapsed) {
        // Counted in whole seconds, then in the format's units: 12.3 days as
        // [h] are 295 hours, as [h]:mm 295:12.
        if (std::fabs(v) > 1e9) return v;
        const qint64 total = std::llround(std::fabs(v) * 86400);
        const qint64 perUnit = f.unit == 'h' ? 3600 : f.unit == 'm' ? 60 : 1;
        const qint64 count = total / perUnit;
        const bool negative = v < 0 && total >= perUnit;
        if (!f.minutes && !f.seconds) return double(negative ? -count : count);
        QString out = (negative ? u"-"_s : QString()) + QString::number(count);
        if (f.minutes) out += u':' + QString::number(total / 60 % 60).rightJustified(2, u'0');
        if (f.seconds) out += u':' + QString::number(total % 60).rightJustified(2, u'0');
        return out;
    }
    // Dates before the base or past 9999 show as numbers.
    if (v < 0 || v >= 2958466) return v;
    const qint64 total = std::llround(v * 86400);
    const qint64 whole = total / 86400;
    const QDate base = base1904 ? QDate(1904, 1, 1) : whole < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate day = base.addDays(whole);
    const QTime time = QTime(0, 0).addSecs(int(total % 86400));
    switch (f.shows) {
        case Shows::Date:
            return day;
        case Shows::Time:
            return time.toString(u"HH:mm:ss"_s);
        case Shows::DateTime:
            return QDateTime(day, time);
        default:
            break;
    }
    return v;
}

void FormatTable::addCode(int id, QStringView code) {
    if (m_codes.size() < 0x10000) m_codes.insert(id, formatOfCode(code));
}

void FormatTable::addCellFormat(int numberFormatId) {
    if (m_cellFormats.size() < 0x10000) m_cellFormats.push_back(numberFormatId);
}

NumberFormat FormatTable::ofCell(int cellFormat) const {
    if (cellFormat < 0 || cellFormat >= int(m_cellFormats.size())) return {};
    const int id = m_cellFormats[size_t(cellFormat)];
    const auto it = m_codes.constFind(id);
    return it != m_codes.constEnd() ? *it : formatOfBuiltIn(id);
}

}  // namespace ld::office::detail
