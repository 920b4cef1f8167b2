// The one rule by which both workbook readers show a number through its
// cell's number format: as a number, a date, a time of day, both, or an
// elapsed time.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/office/reading.h"

using namespace Qt::StringLiterals;

namespace ld::office::detail {

namespace {

using Shows = NumberFormat::Shows;

// The most digits of a second a format shows (thousandths).
constexpr int kSecondDigits = 3;

// What may stand between minutes and the seconds after them.
bool isTimeSeparator(QChar c) {
    return c == u':' || c == u' ' || c == u'.' || c == u',';
}

bool isUnit(QStringView inside, char16_t unit) {
    if (inside.isEmpty()) return false;
    for (QChar c : inside)
        if (c.toLower() != QChar(unit)) return false;
    return true;
}

// A piece of a format code's first section: a part of a date or time with
// the letters it is written with, an elapsed unit, or text shown as written.
struct Piece {
    enum Kind : quint8 { Literal, Year, Month, Day, Weekday, Hour, Minute, Second, AmPm, Fraction, Elapsed };
    Kind kind = Literal;
    int count = 1;     // letters (yyyy: 4); Fraction: digits of a second; Elapsed: the unit, 'h', 'm' or 's'
    QStringView text;  // Literal: the text; AmPm: as written ("AM/PM", "A/P", "上午/下午")
};

// The pieces of the first section (positive numbers) of a format code.
// Colours, locales and conditions in brackets, fill characters, "General"
// and the placeholders of digits show no date or time and are left out.
std::vector<Piece> piecesOf(QStringView code) {
    std::vector<Piece> out;
    bool afterHour = false;    // an m right after an hour counts minutes
    bool afterSecond = false;  // a point and zeros right after seconds show its fraction
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        const auto run = [&] {
            qsizetype j = i;
            while (j < code.size() && code[j].toLower() == c) ++j;
            return j - i;
        };
        if (c == u';') {
            break;
        } else if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0) break;
            out.push_back({Piece::Literal, 1, code.sliced(i + 1, close - i - 1)});
            i = close;
        } else if (c == u'\\') {
            if (i + 1 < code.size()) out.push_back({Piece::Literal, 1, code.sliced(i + 1, 1)});
            ++i;
        } else if (c == u'_') {
            out.push_back({Piece::Literal, 1, u" "});
            ++i;
        } else if (c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0) break;
            const QStringView inside = code.sliced(i + 1, close - i - 1);
            for (char16_t unit : {u'h', u'm', u's'}) {
                if (isUnit(inside, unit)) {
                    out.push_back({Piece::Elapsed, int(unit), {}});
                    afterHour = unit == u'h';
                    afterSecond = unit == u's';
                }
            }
            i = close;
        } else if (c == u'.' && afterSecond && i + 1 < code.size() && code[i + 1] == u'0') {
            qsizetype n = 0;
            while (i + 1 + n < code.size() && code[i + 1 + n] == u'0') ++n;
            out.push_back({Piece::Fraction, int(std::min<qsizetype>(n, kSecondDigits)), {}});
            afterHour = afterSecond = false;
            i += n;
        } else if (code.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (code.sliced(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
            out.push_back({Piece::AmPm, 1, code.sliced(i, 5)});
            i += 4;
        } else if (code.sliced(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
            out.push_back({Piece::AmPm, 1, code.sliced(i, 3)});
            i += 2;
        } else if (code.sliced(i).startsWith(u"上午/下午")) {
            // The Chinese marker of the morning and the afternoon.
            out.push_back({Piece::AmPm, 1, code.sliced(i, 5)});
            i += 4;
        } else if (c == u'y' || c == u'd' || c == u'h' || c == u's') {
            const qsizetype n = run();
            const Piece::Kind kind = c == u'y'   ? Piece::Year
                                     : c == u'h' ? Piece::Hour
                                     : c == u's' ? Piece::Second
                                     : n >= 3    ? Piece::Weekday
                                                 : Piece::Day;
            out.push_back({kind, int(std::min<qsizetype>(n, 5)), {}});
            afterHour = kind == Piece::Hour;
            afterSecond = kind == Piece::Second;
            i += n - 1;
        } else if (c == u'm') {
            // Minutes follow an hour or precede seconds, with or without a
            // colon between them ("hhmm", "mmss.0"); otherwise a month.
            const qsizetype n = run();
            qsizetype k = i + n;
            while (k < code.size() && isTimeSeparator(code[k])) ++k;
            const bool beforeSeconds = k < code.size() && code[k].toLower() == u's';
            out.push_back({afterHour || beforeSeconds ? Piece::Minute : Piece::Month, int(std::min<qsizetype>(n, 5)), {}});
            afterHour = afterSecond = false;
            i += n - 1;
        } else if (c == u'.' || c == u',') {
            // Shown as written between the parts of a date or time ("h.mm",
            // "h,mm"); in a format of numbers ("#,##0.00") it shows no date
            // or time, and the format stays one of numbers.
            out.push_back({Piece::Literal, 1, code.sliced(i, 1)});
        } else if (c.isLetterOrNumber() || c == u'#' || c == u'?' || c == u'%') {
            // Placeholders of digits, and letters that show no date.
        } else {
            out.push_back({Piece::Literal, 1, code.sliced(i, 1)});
        }
    }
    return out;
}

// The longest first section kept to show the parts of a date or time by.
constexpr qsizetype kLongestPartCode = 64;

// A moment as a format shows it: its day, its time of day in whole seconds
// and the fraction of its second, rounded to the digits the format shows.
struct Moment {
    QDate day;
    QTime time;
    QString fraction;  // the digits of the second, as many as the format shows
};

// A part of a date or time as its piece shows it.
QString showPiece(const Piece& p, const Moment& m, bool twelveHours) {
    const QDate day = m.day;
    const QTime time = m.time;
    const QLocale names = QLocale::c();
    const auto digits = [&](int v) { return QString::number(v).rightJustified(p.count >= 2 ? 2 : 1, u'0'); };
    switch (p.kind) {
        case Piece::Literal:
            return p.text.toString();
        case Piece::Year:
            return p.count <= 2 ? QString::number(day.year() % 100).rightJustified(2, u'0')
                                : QString::number(day.year());
        case Piece::Month:
            if (p.count == 5) return names.monthName(day.month(), QLocale::LongFormat).left(1);
            if (p.count >= 3)
                return names.monthName(day.month(), p.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            return digits(day.month());
        case Piece::Day:
            return digits(day.day());
        case Piece::Weekday:
            return names.dayName(day.dayOfWeek(), p.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        case Piece::Hour:
            return digits(twelveHours ? (time.hour() + 11) % 12 + 1 : time.hour());
        case Piece::Minute:
            return digits(time.minute());
        case Piece::Second:
            return digits(time.second());
        case Piece::AmPm: {
            // AM/PM in capitals however written; the halves of the others
            // ("a/p", "上午/下午") as written.
            const bool pm = time.hour() >= 12;
            if (p.text.compare(u"am/pm", Qt::CaseInsensitive) == 0) return pm ? u"PM"_s : u"AM"_s;
            const qsizetype slash = p.text.indexOf(u'/');
            return (pm ? p.text.sliced(slash + 1) : p.text.first(slash)).toString();
        }
        case Piece::Fraction:
            return u'.' + m.fraction.left(p.count);
        case Piece::Elapsed:
            break;
    }
    return {};
}

qint64 powerOfTen(int digits) {
    qint64 scale = 1;
    for (int d = 0; d < digits; ++d) scale *= 10;
    return scale;
}

// The digits of a second's fraction of `ticks`, counted in tenths,
// hundredths or thousandths.
QString fractionOf(qint64 ticks, int digits) {
    return QString::number(ticks % powerOfTen(digits)).rightJustified(digits, u'0');
}

// The moment `ticks` (of the smallest part a format shows) after the start of `day`.
Moment momentAt(QDate day, qint64 ticks, int digits) {
    const qint64 total = ticks / powerOfTen(digits);
    return {day.addDays(total / 86400), QTime(0, 0).addSecs(int(total % 86400)),
            digits > 0 ? fractionOf(ticks, digits) : QString()};
}

// A moment as a format of dates or times shows it.
QVariant showMoment(const Moment& m, const NumberFormat& f) {
    const QString point = f.digits > 0 ? u"."_s : QString();
    switch (f.shows) {
        case Shows::Date:
            return m.day;
        case Shows::Time:
            return m.time.toString(u"HH:mm:ss"_s) + point + m.fraction;
        case Shows::DateTime:
            if (f.digits > 0) return QDateTime(m.day, m.time).toString(u"yyyy-MM-dd HH:mm:ss"_s) + point + m.fraction;
            return QDateTime(m.day, m.time);
        case Shows::Part: {
            const std::vector<Piece> pieces = piecesOf(f.code);
            const bool twelveHours =
                std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.kind == Piece::AmPm; });
            QString out;
            for (const Piece& p : pieces) out += showPiece(p, m, twelveHours);
            return out;
        }
        case Shows::Number:
        case Shows::Elapsed:
            break;
    }
    return {};
}

}  // namespace

NumberFormat formatOfCode(QStringView code) {
    // Letters for years, months and days make a date, hours, minutes and
    // seconds a time; a bracketed [h], [m] or [s] counts elapsed time. A
    // format showing a whole date (year, month and day), a whole time of day
    // (hours and minutes, a colon or words between them) or both reads as
    // one. A format showing only some parts (the day, the year, the hour;
    // month and day), or hours, minutes and seconds run together ("hhmm",
    // "mmss.0") or parted by a point or a comma ("h.mm", "hh,mm,ss"), reads
    // as the text it shows. Only the first section (positive numbers)
    // counts; the digits of a second it shows are kept.
    const std::vector<Piece> pieces = piecesOf(code);
    bool has[Piece::Elapsed + 1] = {};
    // Hours and minutes, or minutes and seconds, run together or with a
    // point or a comma between them: the time shows as written ("1617",
    // "16.17", "16,17"), not as a time of day.
    bool asWritten = false;
    const Piece* lastTimePart = nullptr;
    char16_t point = 0;       // a point or a comma since the last time part
    bool anyBetween = false;  // any text since the last time part
    quint8 digits = 0;
    NumberFormat elapsed;
    for (const Piece& p : pieces) {
        // What shows between this part and the time part before it.
        const char16_t mark = point ? point : anyBetween ? u':' : 0;
        if (p.kind == Piece::Literal) {
            anyBetween = true;
            if (p.text == u"." || p.text == u",") point = p.text.front().unicode();
        } else if (p.kind == Piece::Hour || p.kind == Piece::Minute || p.kind == Piece::Second ||
                   p.kind == Piece::Elapsed) {
            if (lastTimePart && ((lastTimePart->kind == Piece::Hour && p.kind == Piece::Minute) ||
                                 (lastTimePart->kind == Piece::Minute && p.kind == Piece::Second)))
                asWritten = asWritten || mark != u':';
            lastTimePart = &p;
            anyBetween = false;
            point = 0;
        } else {
            lastTimePart = nullptr;
        }
        if (p.kind == Piece::Elapsed && elapsed.shows == Shows::Number) {
            elapsed.shows = Shows::Elapsed;
            elapsed.unit = char(p.count);
        } else if (elapsed.shows == Shows::Elapsed) {
            if (p.kind == Piece::Minute && elapsed.unit == 'h') {
                elapsed.minutes = true;
                elapsed.minuteMark = mark;
            }
            if (p.kind == Piece::Second && elapsed.unit != 's') {
                elapsed.seconds = true;
                elapsed.secondMark = mark;
            }
        }
        if (p.kind == Piece::Fraction) digits = std::max(digits, quint8(p.count));
        has[p.kind] = true;
    }
    const bool date = has[Piece::Year] || has[Piece::Month] || has[Piece::Day] || has[Piece::Weekday];
    const bool time = has[Piece::Hour] || has[Piece::Minute] || has[Piece::Second] || has[Piece::AmPm];
    // An elapsed time stands alone: a date beside it is no elapsed count.
    if (elapsed.shows == Shows::Elapsed && !date) {
        elapsed.digits = digits;
        return elapsed;
    }
    const bool wholeDate = has[Piece::Year] && has[Piece::Month] && has[Piece::Day];
    const bool wholeTime = has[Piece::Hour] && has[Piece::Minute] && !asWritten;
    NumberFormat f;
    if (date && time)
        f.shows = wholeDate && wholeTime ? Shows::DateTime : Shows::Part;
    else if (date)
        f.shows = wholeDate ? Shows::Date : Shows::Part;
    else if (time)
        f.shows = wholeTime ? Shows::Time : Shows::Part;
    if (time) f.digits = digits;
    if (f.shows == Shows::Part) {
        const qsizetype end = code.indexOf(u';');
        const QStringView first = end < 0 ? code : code.first(end);
        // A section longer than any written to show a date is no date format.
        if (first.size() > kLongestPartCode) return {};
        f.code = first.toString();
    }
    return f;
}

NumberFormat formatOfBuiltIn(int id) {
    // Those showing some parts of a date or time only, by their codes.
    switch (id) {
        case 16:
            return formatOfCode(u"d-mmm");
        case 17:
            return formatOfCode(u"mmm-yy");
        case 45:
            return formatOfCode(u"mm:ss");
        case 47:
            // Minutes, seconds and tenths run together, as the format's
            // table of built-in codes gives it.
            return formatOfCode(u"mmss.0");
        default:
            break;
    }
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
    // Counted in ticks of the smallest part the format shows: whole seconds,
    // or tenths, hundredths or thousandths of one, rounded as the sheet
    // rounds what it shows.
    const qint64 perSecond = powerOfTen(f.digits);
    const QString point = f.digits > 0 ? u"."_s : QString();
    if (f.shows == Shows::Elapsed) {
        // 12.3 days as [h] are 295 hours, as [h]:mm 295:12.
        if (std::fabs(v) > 1e9) return v;
        const qint64 ticks = std::llround(std::fabs(v) * 86400 * double(perSecond));
        const qint64 total = ticks / perSecond;
        const QString fraction = f.digits > 0 ? point + fractionOf(ticks, f.digits) : QString();
        const qint64 perUnit = f.unit == 'h' ? 3600 : f.unit == 'm' ? 60 : 1;
        const qint64 count = total / perUnit;
        const bool negative = v < 0 && (total >= perUnit || (fraction.size() > 0 && ticks > 0));
        if (!f.minutes && !f.seconds && fraction.isEmpty()) return double(negative ? -count : count);
        QString out = (negative ? u"-"_s : QString()) + QString::number(count);
        const auto markOf = [](char16_t m) { return m ? QString(QChar(m)) : QString(); };
        if (f.minutes) out += markOf(f.minuteMark) + QString::number(total / 60 % 60).rightJustified(2, u'0');
        if (f.seconds) out += markOf(f.secondMark) + QString::number(total % 60).rightJustified(2, u'0');
        return out + fraction;
    }
    // Dates before the base or past 9999 show as numbers.
    if (v < 0 || v >= 2958466) return v;
    const qint64 ticks = std::llround(v * 86400 * double(perSecond));
    const qint64 whole = ticks / perSecond / 86400;
    const QDate base = base1904 ? QDate(1904, 1, 1) : whole < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return showMoment(momentAt(base, ticks, f.digits), f);
}

QVariant shownDay(QDate day, double secondOfDay, const NumberFormat& f) {
    if (f.shows == Shows::Number || f.shows == Shows::Elapsed || !day.isValid() || !std::isfinite(secondOfDay))
        return {};
    // Rounded as shownValue() rounds, a second rounding up into the next day.
    return showMoment(momentAt(day, std::llround(secondOfDay * double(powerOfTen(f.digits))), f.digits), f);
}

qint64 dayNumber(QDate day, bool base1904) {
    if (base1904) return QDate(1904, 1, 1).daysTo(day);
    // Day 60 is the 29 February 1900 that never was: the days before it
    // count from a day later.
    const qint64 n = QDate(1899, 12, 30).daysTo(day);
    return n < 61 ? n - 1 : n;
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
