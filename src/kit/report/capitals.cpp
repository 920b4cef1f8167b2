#include "kit/report/capitals.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ld::report {

QString AmountInCapitals(double amount) {
    static const QString digits = u"零壹贰叁肆伍陆柒捌玖"_s;
    static const QString units = u"分角元拾佰仟万拾佰仟亿拾佰仟"_s;  // from the right
    if (!std::isfinite(amount)) return {};
    // Cents as digits, rounded the way the number is shown with two decimals.
    QString cents = QString::number(std::abs(amount), 'f', 2);
    cents.remove(u'.');
    while (cents.size() > 1 && cents.startsWith(u'0')) cents.remove(0, 1);
    if (cents == u"0") return u"零元"_s;
    if (cents.size() > units.size()) return {};
    QString out;
    for (int i = 0; i < cents.size(); ++i) {
        out += digits[cents[i].digitValue()];
        out += units[cents.size() - 1 - i];
    }
    for (const auto* zero : {u"零分", u"零角", u"零拾", u"零佰", u"零仟"}) out.remove(QString::fromUtf16(zero));
    out.replace(u"零元"_s, u"元"_s);
    out.replace(u"零万"_s, u"万"_s);
    out.replace(u"零亿"_s, u"亿"_s);
    out.replace(u"亿万"_s, u"亿"_s);
    if (amount < 0) out.prepend(u"负"_s);
    return out;
}

}  // namespace ld::report
