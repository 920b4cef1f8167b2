#include "family/line_rules.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <optional>

#include "database/schema.h"
#include "kit/dataset/numbers.h"

using namespace Qt::StringLiterals;

namespace ld::family {

LineRules goodsLineRules() {
    constexpr double kLargest = dataset::NumberRule::kLargest;
    return {
        // The amount may be typed too (it stands until a factor changes), and the barcode.
        .editable = {u"spbh"_s, u"sl"_s, u"dj"_s, u"zk"_s, u"je"_s, u"spdwmc"_s, u"bz"_s, u"sptxm"_s},
        .numbers = {{.column = u"sl"_s,
                     .format = ColumnFormat::Quantity,
                     .notNumber = u"您输入的不是小数类型的数量!"_s,
                     .below = u"输入的数量太小了!"_s,
                     .above = u"输入的数量太大了!"_s,
                     .title = u"数量"_s},
                    {.column = u"dj"_s,
                     .format = ColumnFormat::Price,
                     .min = 0,
                     .notNumber = u"您输入的不是小数类型的单价!"_s,
                     .below = u"必须为不能小于零的小数类型的单价!"_s,
                     .above = u"输入的单价太大了!"_s,
                     .title = u"单价"_s},
                    {.column = u"zk"_s,
                     .format = ColumnFormat::General,
                     .min = 0,
                     .max = 1,
                     .notNumber = u"您输入的不是小数类型的折扣!"_s,
                     .below = u"必须为不能小于零的小数类型的折扣!"_s,
                     .above = u"必须为不能大于1的小数类型的折扣!"_s,
                     .blank = 1.0,
                     .title = u"折扣"_s,
                     .savedMin = 0,
                     .savedMax = 1},
                    {.column = u"je"_s,
                     .format = ColumnFormat::Amount,
                     .min = -kLargest,
                     .notNumber = u"您输入的不是小数类型的金额!"_s,
                     .below = u"输入的金额太小了!"_s,
                     .above = u"输入的金额太大了!"_s,
                     .title = u"金额"_s}},
        .derived = {{.column = u"je"_s, .factors = {u"sl"_s, u"dj"_s, u"zk"_s}, .typedStands = true}},
        .quantitySums = {u"sl"_s},
        .amountSums = {u"je"_s},
    };
}

const LineNumberRule* LineRules::numberRule(const QString& column) const {
    for (const LineNumberRule& n : numbers)
        if (n.column == column) return &n;
    return nullptr;
}

bool LineRules::isNumber(const QString& column) const {
    if (numberRule(column)) return true;
    for (const DerivedColumn& c : derived)
        if (c.column == column) return true;
    return false;
}

int decimalsOf(ColumnFormat format, const LineDecimals& d) {
    switch (format) {
    case ColumnFormat::Quantity: return d.quantity;
    case ColumnFormat::Price: return d.price;
    case ColumnFormat::Amount: return d.amount;
    default: return -1;
    }
}

namespace {

bool isBlank(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

// Writes `value` unless the row holds that very number already, so a row
// settled before is not copied when settled again.
void put(QVariant& cell, double value) {
    if (value == 0) value = 0.0;  // no negative zero
    if (cell.metaType() == QMetaType::fromType<double>() && cell.toDouble() == value &&
        std::signbit(cell.toDouble()) == std::signbit(value))
        return;
    cell = value;
}

// Checks a number read as `x` against its rule and rounds it by its format
// unless `kept` (it equals the column the rule keeps it equal to); false
// with the rule's refusal.
bool settleValue(double& x, const LineNumberRule& rule, bool kept, const LineDecimals& d, QString& message) {
    if (!std::isfinite(x)) {
        message = rule.notNumber;
        return false;
    }
    if (x < rule.min) {
        message = rule.below;
        return false;
    }
    if (x > rule.max) {
        message = rule.above;
        return false;
    }
    const int decimals = decimalsOf(rule.format, d);
    if (!kept && decimals >= 0) x = dataset::roundTo(x, decimals);
    return true;
}

// Checks and rounds one number in place; false with the rule's refusal.
bool settleNumber(QVariantList& row, const CompiledLineSet::Number& n, const LineDecimals& d, QString& message) {
    const LineNumberRule& rule = n.rule;
    const QVariant& v = row[n.at];
    std::optional<double> read;
    if (isBlank(v)) {
        read = rule.blank.value_or(0.0);
    } else if (v.typeId() == QMetaType::QString) {
        read = dataset::readDecimal(v.toString().trimmed());  // as the operator types numbers
    } else {
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (ok) read = number;
    }
    if (!read) {
        message = rule.notNumber;
        return false;
    }
    double x = *read;
    const bool kept = n.keptAt >= 0 && !isBlank(row[n.keptAt]) && row[n.keptAt].toDouble() == x;
    if (!settleValue(x, rule, kept, d, message)) return false;
    put(row[n.at], x);
    return true;
}

template <class Row, class Read>
double derivedOf(const Row& row, const CompiledLineSet::Derived& d, Read read) {
    double x = 1;
    for (int f : d.factors)
        if (f >= 0) x *= read(row[f]);
    if (d.less >= 0) x -= read(row[d.less]);
    return x;
}

}  // namespace

double derivedValue(const QVariantList& row, const CompiledLineSet::Derived& d) {
    return derivedOf(row, d, [](const QVariant& v) { return v.toDouble(); });
}

bool settleRow(QVariantList& row, const CompiledLineSet& set, const LineDecimals& d, const std::vector<int>& changed,
               bool refill, QString& message) {
    for (const CompiledLineSet::Number& n : set.numbers) {
        if (!n.derived && !settleNumber(row, n, d, message)) return false;
    }
    const auto isChanged = [&changed](int at) {
        return at >= 0 && std::find(changed.begin(), changed.end(), at) != changed.end();
    };
    for (const CompiledLineSet::Derived& c : set.derived) {
        bool compute = !c.typedStands || refill || isBlank(row[c.at]);
        for (int f : c.factors) compute = compute || isChanged(f);
        compute = compute || isChanged(c.less);
        if (compute) put(row[c.at], derivedValue(row, c));
        if (c.number >= 0 && !settleNumber(row, set.numbers[size_t(c.number)], d, message)) return false;
    }
    return true;
}

bool settleNumbers(std::vector<double>& numbers, const CompiledLineSet& set, const LineDecimals& d,
                   QString& message) {
    for (const CompiledLineSet::Number& n : set.numbers) {
        if (n.derived) continue;
        double& x = numbers[size_t(n.at)];
        if (!settleValue(x, n.rule, n.keptAt >= 0 && numbers[size_t(n.keptAt)] == x, d, message))
            return false;
    }
    for (const CompiledLineSet::Derived& c : set.derived) {
        double& x = numbers[size_t(c.at)];
        // No number is blank here, so a typed value stands.
        if (!c.typedStands) x = derivedOf(numbers, c, [](double v) { return v; });
        if (c.number >= 0 && !settleValue(x, set.numbers[size_t(c.number)].rule, false, d, message))
            return false;
    }
    for (const CompiledLineSet::Number& n : set.numbers) {
        double& x = numbers[size_t(n.at)];
        if (x == 0) x = 0.0;  // no negative zero
    }
    return true;
}

QString CompiledLineSet::lineName(const QVariant& key) const {
    const QString label = rules.fill == GoodsFill::Documents ? rules.keyLabel : QStringLiteral("商品编号");
    return label + key.toString() + QStringLiteral("的");
}

LineNumberRule plainNumberRule(const QString& column, const QString& title) {
    return {.column = column, .format = ColumnFormat::Quantity, .title = title};
}

CompiledLineSet compileLineSet(const LineSet& set) {
    CompiledLineSet c{.table = set.table, .columns = set.columns, .rules = set.rules};
    for (const LineNumberRule& n : set.rules.numbers) {
        const bool derived = std::any_of(set.rules.derived.begin(), set.rules.derived.end(),
                                         [&n](const DerivedColumn& d) { return d.column == n.column; });
        if (const int at = c.at(n.column); at >= 0)
            c.numbers.push_back({at, n, n.keptEqualTo.isEmpty() ? -1 : c.at(n.keptEqualTo), derived});
    }
    for (const QString& column : database::numberColumns(set.table)) {
        const int at = c.at(column);
        if (at < 0 || std::any_of(c.numbers.begin(), c.numbers.end(),
                                  [at](const CompiledLineSet::Number& n) { return n.at == at; }))
            continue;
        c.plainNumbers.push_back({at, plainNumberRule(column, column)});
    }
    for (const DerivedColumn& d : set.rules.derived) {
        CompiledLineSet::Derived out{.at = c.at(d.column), .less = d.less.isEmpty() ? -1 : c.at(d.less),
                                     .typedStands = d.typedStands};
        if (out.at < 0) continue;
        for (const QString& f : d.factors) out.factors.push_back(c.at(f));
        for (size_t i = 0; i < c.numbers.size(); ++i)
            if (c.numbers[i].at == out.at) out.number = int(i);
        c.derived.push_back(std::move(out));
    }
    c.keyAt = c.at(set.rules.keyColumn);
    c.quantityAt = set.rules.quantityColumn.isEmpty() ? -1 : c.at(set.rules.quantityColumn);
    c.amountAt = set.rules.amountColumn.isEmpty() ? -1 : c.at(set.rules.amountColumn);
    for (const QString& f : set.rules.quantitySums) c.quantitySums.push_back(c.at(f));
    for (const QString& f : set.rules.amountSums) c.amountSums.push_back(c.at(f));
    return c;
}

namespace {

std::shared_ptr<const CompiledLines> compile(const DocumentKind& k) {
    auto out = std::make_shared<CompiledLines>();
    for (const LineSet& set : k.lineSets()) out->sets.push_back(compileLineSet(set));
    for (const LineSet& set : k.tables.storedLineSets) out->storedSets.push_back(compileLineSet(set));
    out->totalAt = out->sets.front().at(k.tables.totalColumn);
    for (const CompiledLineSet& set : out->sets)
        for (const CompiledLineSet::Number& n : set.numbers)
            out->refusesBelowZeroAtAudit = out->refusesBelowZeroAtAudit || n.rule.refusedBelowZeroAtAudit;
    return out;
}

QMutex& compiledLock() {
    static QMutex m;
    return m;
}

QHash<const DocumentKind*, std::shared_ptr<const CompiledLines>>& compiledKinds() {
    static QHash<const DocumentKind*, std::shared_ptr<const CompiledLines>> kinds;
    return kinds;
}

}  // namespace

void compileLines(const DocumentKind& k) {
    std::shared_ptr<const CompiledLines> c = compile(k);
    QMutexLocker lock(&compiledLock());
    compiledKinds().insert(&k, std::move(c));
}

std::shared_ptr<const CompiledLines> compiledLines(const DocumentKind& k) {
    {
        QMutexLocker lock(&compiledLock());
        if (auto found = compiledKinds().value(&k)) return found;
    }
    return compile(k);
}

}  // namespace ld::family
