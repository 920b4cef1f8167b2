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

void checkLineNumbers(QVariantMap& line, const std::vector<NumberColumn>& columns, const QStringList& written,
                      int amountDecimals) {
    const QString owner = goodsLineName(line);
    for (const NumberColumn& n : columns) {
        if (written.contains(n.column) && line.contains(n.column))
            line.insert(n.column, checkedNumber(line.value(n.column), n, amountDecimals, owner + n.title));
    }
}

}  // namespace ld::family
