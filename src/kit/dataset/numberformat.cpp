// The display formats of numbers ("0.##", "0.00", "#,##0.00"): writing a
// number in one and the decimals one writes.

#include "kit/dataset/dataset.h"

#include <QString>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ld::dataset {

QString decimalsFormat(int decimals) {
    return u"0."_s + QString(std::clamp(decimals, 0, 9), u'#');
}

int formatDecimals(const QString& format) {
    const int dot = format.indexOf(u'.');
    if (dot < 0) return 0;
    int n = 0;
    for (int i = dot + 1; i < format.size(); ++i)
        if (format[i] == u'0' || format[i] == u'#') ++n;
    return n;
}

QString formatNumber(double value, const QString& format) {
    const int dot = format.indexOf(u'.');
    int fixed = 0, optional = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < format.size(); ++i) {
            if (format[i] == u'0')
                ++fixed;
            else if (format[i] == u'#')
                ++optional;
        }
    }
    const bool grouping = format.left(dot < 0 ? format.size() : dot).contains(u',');
    const int decimals = fixed + optional;
    const double r = roundTo(value, decimals);
    QString s = QString::number(std::abs(r), 'f', decimals);
    if (optional > 0) {
        int keep = s.size();
        const int minEnd = s.indexOf(u'.') + 1 + fixed;
        while (keep > minEnd && s[keep - 1] == u'0') --keep;
        s.truncate(keep);
    }
    if (s.endsWith(u'.')) s.chop(1);
    if (grouping) {
        const int intEnd = s.contains(u'.') ? s.indexOf(u'.') : s.size();
        for (int i = intEnd - 3; i > 0; i -= 3) s.insert(i, u',');
    }
    const bool negative = r < 0;  // -0.0 after rounding is not below zero
    return negative ? u"-"_s + s : s;
}

}  // namespace ld::dataset
