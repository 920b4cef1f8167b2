#include "family/number_check.h"

#include "family/operation.h"

using namespace Qt::StringLiterals;

namespace ld::family {

CheckedValue checkValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name) {
    const dataset::CheckedNumber c = dataset::checkValue(v, rule);
    switch (c.fault) {
    case dataset::NumberFault::None:
        return {.value = c.value};
    case dataset::NumberFault::Empty:
        return {};
    case dataset::NumberFault::NotNumber:
        return {.refusal = name + u"不是有效的数值,不能保存!"_s};
    case dataset::NumberFault::BelowMin:
    case dataset::NumberFault::AboveMax:
        break;
    }
    return {.refusal = name + u"超出了允许的范围,不能保存!"_s};
}

QVariant checkedValue(const QVariant& v, const dataset::NumberRule& rule, const QString& name) {
    CheckedValue c = checkValue(v, rule, name);
    if (!c.ok()) throw Refusal{c.refusal};
    return c.value;
}

QVariant checkedNumber(const QVariant& v, const NumberColumn& n, int amountDecimals, const QString& name) {
    if (!v.isValid() || v.isNull()) return v;
    dataset::NumberRule rule = n.rule;
    if (n.amount) rule.decimals = amountDecimals;
    return checkedValue(v, rule, name);
}

QString goodsLineName(const QVariantMap& line) {
    return u"商品编号"_s + line.value(u"spbh"_s).toString() + u"的"_s;
}

std::vector<NumberColumn> writtenNumbers(const std::vector<NumberColumn>& columns, const QStringList& written) {
    std::vector<NumberColumn> out;
    for (const NumberColumn& n : columns) {
        if (written.contains(n.column)) out.push_back(n);
    }
    return out;
}

void checkLineNumbers(QVariantMap& line, const std::vector<NumberColumn>& columns, int amountDecimals) {
    for (const NumberColumn& n : columns) {
        const auto at = std::as_const(line).find(n.column);
        if (at == line.cend()) continue;
        const QVariant& v = at.value();
        if (!v.isValid() || v.isNull()) continue;
        dataset::NumberRule rule = n.rule;
        if (n.amount) rule.decimals = amountDecimals;
        // A number already stored as it would be checked is left as it is,
        // so a line checked once is not copied again by a second check; the
        // name of the line is written only into a refusal.
        const dataset::CheckedNumber c = dataset::checkValue(v, rule);
        if (c.ok() && v.metaType() == QMetaType::fromType<double>() && v.toDouble() == c.value) continue;
        line.insert(n.column, checkedValue(v, rule, goodsLineName(line) + n.title));
    }
}

void checkLineNumbers(QVariantMap& line, const std::vector<NumberColumn>& columns, const QStringList& written,
                      int amountDecimals) {
    checkLineNumbers(line, writtenNumbers(columns, written), amountDecimals);
}

}  // namespace ld::family
