#include "fuzztargets.h"

#include <QDate>
#include <QImage>
#include <QTime>

#include "kit/grid/layout.h"
#include "kit/office/workbook.h"
#include "kit/report/layout.h"
#include "kit/report/renderer.h"
#include "kit/report/templatestream.h"
#include "kit/settings/scramble.h"
#include "kit/settings/settings.h"

using namespace Qt::StringLiterals;

namespace ld::fuzz {

namespace {

// What a read kept must lie within what it promised: the sheets asked for,
// cells in column order inside the sheet's width, numbers in a short form,
// no more cells than the bound.
bool keptWithinBounds(const office::Workbook& wb, const office::ReadOptions& o) {
    if (qint64(wb.sheets.size()) > std::min<qint64>(o.sheets, o.bounds.sheets)) return false;
    qint64 cells = 0;
    for (const office::Sheet& s : wb.sheets) {
        if (s.rowCount() > 1048576) return false;
        for (int r = 0; r < s.rowCount(); ++r) {
            int last = -1;
            for (const office::Cell& c : s.row(r)) {
                if (int(c.row) != r || c.column <= last || c.column >= s.columnCount()) return false;
                if (!s.value(c).isValid()) return false;
                // A number shows in a short form whatever its size.
                if (c.kind == office::CellKind::Number && s.text(c).size() > 24) return false;
                last = c.column;
                ++cells;
            }
        }
    }
    return cells <= o.bounds.cells;
}

bool sameIni(const settings::IniData& a, const settings::IniData& b) {
    const auto filled = [](const settings::IniData& d) {
        std::vector<settings::IniData::Section> out;
        for (const auto& s : d.sections)
            if (!s.values.empty()) out.push_back(s);
        return out;
    };
    const auto x = filled(a), y = filled(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].name != y[i].name || x[i].values != y[i].values) return false;
    return true;
}

// The program's bounds scaled down a sixteenth: the same code and the same
// refusals, while an input that would inflate to the full bound is read in
// milliseconds instead of a second. The crafted-file test keeps the real ones.
office::ReadOptions scaled(office::ReadOptions o) {
    o.bounds.bytes /= 16;
    o.bounds.chars /= 16;
    o.bounds.cells /= 16;
    o.bounds.strings /= 16;
    return o;
}

}  // namespace

bool workbook(QByteArrayView data) {
    for (const office::ReadOptions& o : {scaled(office::ReadOptions::forImport()), scaled(office::ReadOptions())}) {
        const office::Workbook wb = office::readWorkbookData(data, o);
        // Without a progress callback a read is never stopped: a refusal
        // always says why.
        if (!wb.ok) {
            if (wb.error.isEmpty() || !wb.sheets.empty()) return false;
            continue;
        }
        if (!keptWithinBounds(wb, o)) return false;
    }
    return true;
}

bool reportTemplate(QByteArrayView data) {
    report::ReportTemplate t;
    QString error;
    if (!report::readTemplate(QString::fromUtf8(data), &t, &error)) return !error.isEmpty();
    // What is read is written so that it reads back the same.
    const QString written = report::writeTemplate(t);
    report::ReportTemplate again;
    if (!report::readTemplate(written, &again, &error) || report::writeTemplate(again) != written)
        return false;
    report::TableRows rows({u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s});
    rows.addRow({u"A1"_s, u"苹果"_s, 2.0, 7.0});
    rows.addRow({u"A2"_s, u"梨"_s, 1.5, 4.5});
    rows.addRow({u"A3"_s, u"[spmc]"_s, -1.0, 0.0});
    // The date and time come from here, not from the clock: the same input
    // lays out the same way at any moment.
    const report::LaidOutReport r =
        report::layoutReport(t, rows, {{u"DATE"_s, QDate(2026, 1, 2)}, {u"TIME"_s, QTime(12, 30, 0)}});
    for (const report::PlacedItem& item : r.items)
        if (item.page < 0 || item.page >= std::max(r.pageCount, 1)) return false;
    return true;
}

bool gridLayout(QByteArrayView data) {
    const auto first = grid::parseLayoutText(QString::fromUtf8(data));
    if (first.size() > size_t(grid::kLayoutBounds.cells)) return false;
    // Written and read again, a layout stays as it was written.
    const auto second = grid::parseLayoutText(grid::layoutText(first));
    return grid::parseLayoutText(grid::layoutText(second)) == second && second.size() == first.size();
}

bool connectionFile(QByteArrayView data) {
    const settings::IniData ini = settings::IniData::parse(data);
    for (const char* key : {"ym", "dkh", "dlm", "sjk"}) {
        const QString* v = ini.find(u"sp"_s, QString::fromLatin1(key));
        if (!v) continue;
        const QString plain = settings::unscramble(*v);
        if (!plain.isEmpty() && settings::unscramble(settings::scramble(plain)) != plain) return false;
    }
    return true;
}

bool settingsFile(QByteArrayView data) {
    bool whole = true;
    const settings::IniData ini = settings::IniData::parse(data, &whole);
    if (!whole) return ini.sections.empty();
    // What is read is written so that it reads back the same, unless the
    // escapes make the text longer than a settings file may be.
    const QByteArray written = ini.text();
    if (written.size() > settings::kIniBounds.bytes) return true;
    return sameIni(settings::IniData::parse(written), ini);
}

bool barcode(QByteArrayView data) {
    if (data.isEmpty()) return true;
    const int symbology = 1 + int(uchar(data[0])) % 150;
    const QString text = QString::fromUtf8(data.sliced(1)).left(256);
    QString error;
    const QImage bars = report::barcodeImage(symbology, text, &error, false);
    // Bars are drawn only for data that reads back as it is; otherwise the
    // label says why.
    if (bars.isNull())
        return !error.isEmpty() || text.isEmpty() || !report::barcodeRefusal(symbology, text).isEmpty();
    return report::barcodeRefusal(symbology, text).isEmpty();
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"xlsx", workbook},
        {"xls", workbook},
        {"template", reportTemplate},
        {"layout", gridLayout},
        {"connection", connectionFile},
        {"settings", settingsFile},
        {"barcode", barcode},
    };
    return all;
}

}  // namespace ld::fuzz
