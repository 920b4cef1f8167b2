#include "family/linesource.h"

#include <cmath>

#include <QLineEdit>

#include "family/linesetedit.h"
#include "goods/pickers/line_ops.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

GoodsPicker gPicker;

// The decimals of the system's formats the lines are rounded to.
LineDecimals lineDecimals() {
    return {dataset::formatDecimals(::gSpSz.slgs), dataset::formatDecimals(::gSpSz.djgs),
            dataset::formatDecimals(::gSpSz.jegs)};
}

bool sameNumber(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

}  // namespace

void setGoodsPicker(GoodsPicker picker) { gPicker = std::move(picker); }

bool PricedGoodsSource::picks() const { return bool(gPicker); }

std::optional<QVariantMap> PricedGoodsSource::fill(const LineSetEditor& lines, const Row& goods, QString& failure) const {
    const LineHost& f = lines.host();
    const EntryConfig& config = f.config();
    QVariantMap v;
    for (const char* field : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc"})
        v.insert(QString::fromLatin1(field), goods.value(QString::fromLatin1(field)));
    // A default quantity that is no usable number counts as none.
    const dataset::CheckedNumber sl = dataset::parseNumber(config.quantity, kDefaultQuantity);
    v.insert(u"sl"_s, sl.ok() ? sl.value : 0.0);
    const std::optional<double> price = priceFor(shell::businessDb(), goods, config.priceSource, lines.warehouseName());
    if (!price) {
        failure = goods::kNoStockCost;
        return std::nullopt;
    }
    v.insert(u"dj"_s, dataset::roundTo(*price, dataset::formatDecimals(::gSpSz.djgs)));
    v.insert(u"zk"_s, config.discountShown
                          ? discountFor(config.discountRule, config.discountFactor, goods, f.partnerDiscount())
                          : 1.0);
    return v;
}

bool PricedGoodsSource::checkLines(LineSetEditor& lines, const QString& caption, SaveCheck& check) {
    dataset::DataSet* d = lines.data();
    grid::DataGrid* g = lines.grid();
    const LineRules& rules = lines.rules();
    QStringList seen;
    for (int r = 0; r < d->rowCount(); ++r) {
        const QString spbh = d->text(r, d->fieldIndex(u"spbh"_s)).trimmed();
        if (spbh.isEmpty()) return check.refuse(caption + u"网格中的商品编号不能为空!"_s, g);
        if (rules.unitRequired && d->text(r, d->fieldIndex(u"spdwmc"_s)).isEmpty())
            return check.refuse(caption + (caption.isEmpty() ? u"商品编号"_s : u"编号"_s) + spbh + u"的单位不能为空!"_s, g);
        if (!rules.uniqueGoods) continue;
        if (seen.contains(spbh.toLower())) {
            d->moveTo(r);
            return check.refuse(caption + u"网格中存在商品编号"_s + spbh + u"重复,请删除后再保存!"_s, g);
        }
        seen << spbh.toLower();
    }
    return true;
}

// Completes a line from its goods item, rounds its numbers to their formats
// and checks it.
bool PricedGoodsSource::check(LineSetEditor& lines, dataset::DataSet& d, QString& message) {
    const bool inserting = d.state() == dataset::State::Insert;
    const QString spbh = d.getText(u"spbh"_s).trimmed();
    const Row goods = lookupRow(shell::businessDb(), u"sp_spb"_s, u"spbh"_s, spbh);
    if (goods.isEmpty()) {
        message = u"没有这个商品编号的商品信息!"_s;
        return false;
    }
    if (goods.value(u"spty"_s).toString() == u"Y"_s) {
        message = u"此商品信息已停用!"_s;
        return false;
    }
    // The code remembered when the line's edit began; a line being inserted
    // remembers none, so a new line typed with the code of the line above is
    // completed as well. A code retyped by itself (the name left as it was)
    // brings a new goods item: the whole line is cleared and filled from it.
    // A line without a name takes from the goods what its appender left empty.
    const QString remembered = inserting ? QString() : d.original(u"spbh"_s).toString().trimmed();
    if (d.getText(u"spbh"_s) != goods.value(u"spbh"_s).toString()) d.set(u"spbh"_s, goods.value(u"spbh"_s));
    const bool retyped = !inserting && spbh != remembered && d.getText(u"spmc"_s) == d.original(u"spmc"_s).toString();
    // A drawn line given other goods no longer executes its source line.
    if (!inserting && spbh != remembered && d.hasField(u"yddh"_s)) {
        d.set(u"yddh"_s, QVariant());
        if (d.hasField(u"ydid"_s)) d.set(u"ydid"_s, QVariant());
    }
    if (d.getText(u"spmc"_s).isEmpty() || retyped) {
        // No stock unit cost: the line is refused with the routine's message.
        const std::optional<QVariantMap> filled = lines.fillLine(goods, message);
        if (!filled) return false;
        for (const QString& f : d.fieldNames()) {
            if (f.compare(u"id"_s, Qt::CaseInsensitive) == 0 || f.compare(u"djbh"_s, Qt::CaseInsensitive) == 0) continue;
            if (retyped || d.get(f).isNull() || d.getText(f).isEmpty()) d.set(f, filled->value(f));
        }
    }
    // The set's numbers as its rules take them: a changed quantity, price
    // or discount of a stored line computes its amount again, otherwise a
    // typed amount stands.
    const LineRules& rules = lines.rules();
    // The set's rules compiled once on the grid's own number fields: a
    // number the grid lacks is left out, a factor it lacks counts 1.
    if (!m_numbers) {
        LineSet numbers{.table = {}, .columns = {}, .rules = rules};
        for (const QString& f : d.fieldNames())
            if (rules.isNumber(f)) numbers.columns << f;
        m_numbers = std::make_shared<const CompiledLineSet>(compileLineSet(numbers));
    }
    const CompiledLineSet& numbers = *m_numbers;
    QVariantList line;
    std::vector<int> changed;
    for (qsizetype i = 0; i < numbers.columns.size(); ++i) {
        const QString& f = numbers.columns[i];
        line << d.get(f);
        if (!inserting && !sameNumber(d.get(f), d.original(f))) changed.push_back(int(i));
    }
    if (!settleRow(line, numbers, lineDecimals(), changed, retyped, message)) return false;
    // Only what settling changed is written back (a typed -0 comes back as 0).
    for (qsizetype i = 0; i < numbers.columns.size(); ++i) {
        const QVariant held = d.get(numbers.columns[i]);
        if (!sameNumber(held, line[i]) || std::signbit(held.toDouble()) != std::signbit(line[i].toDouble()))
            d.set(numbers.columns[i], line[i]);
    }
    const bool nonNegative = lines.host().nonNegativeLines();
    if (nonNegative && d.hasField(rules.quantityColumn) && d.getNumber(rules.quantityColumn) < 0) {
        message = u"必须为不能小于零的小数类型的数量!"_s;
        return false;
    }
    if (nonNegative && d.hasField(rules.amountColumn) && d.getNumber(rules.amountColumn) < 0) {
        message = u"必须为不能小于零的小数类型的金额!"_s;
        return false;
    }
    return true;
}

bool PricedGoodsSource::listedAlready(LineSetEditor& lines, const QString& spbh) {
    if (!lines.rules().uniqueGoods) return false;
    dataset::DataSet* d = lines.data();
    const int at = d->locate({u"spbh"_s}, {spbh}, true);
    if (at < 0) return false;
    ui::information(lines.host().hostWidget(), u"网格中已经存在商品编号"_s + spbh + u"的信息了!"_s);
    d->moveTo(at);
    return true;
}

bool PricedGoodsSource::appendGoods(LineSetEditor& lines, const Row& goods) {
    if (listedAlready(lines, goods.value(u"spbh"_s).toString())) return false;
    const std::optional<QVariantMap> v = lines.goodsLineValues(goods);
    return v && lines.appendLine(*v);
}

// The code typed beside 增行 names one goods item, or several, which the
// picker lists; else the scanned barcode.
void PricedGoodsSource::typed(LineSetEditor& lines) {
    QWidget* form = lines.host().hostWidget();
    QLineEdit* code = lines.codeBox();
    QLineEdit* barcode = lines.barcodeBox();
    db::Connection& c = shell::businessDb();
    if (!code->text().trimmed().isEmpty()) {
        const QString typed = code->text().trimmed();
        std::vector<Row> found = goodsByCode(c, typed);
        if (found.empty()) return ui::information(form, u"没有这个商品编号!"_s);
        Row pick = found.front();
        if (found.size() > 1) {
            if (gPicker) return openGoodsPicker(lines, typed, true, goods::kPickPriced);
            pick = goodsOfCode(c, typed);
            if (pick.isEmpty()) return ui::information(form, u"没有这个商品编号!"_s);
        }
        if (pick.value(u"spty"_s).toString() == u"Y"_s) return ui::information(form, u"此商品信息已停用!"_s);
        appendGoods(lines, pick);
        return;
    }
    if (!barcode->text().trimmed().isEmpty()) {
        const QString scanned = barcode->text().trimmed();
        const std::vector<Row> found = goodsByBarcode(c, scanned);
        if (found.empty()) return ui::information(form, u"没有这个条码的商品信息!"_s);
        // A barcode several goods carry: the operator chooses among them, as for a typed code.
        if (found.size() > 1 && gPicker) return openGoodsPicker(lines, {}, true, goods::kPickPriced, scanned);
        if (found.front().value(u"spty"_s).toString() == u"Y"_s)
            return ui::information(form, u"此条码的商品信息已停用!"_s);
        Row item = found.front();
        if (showsScannedBarcode()) item.insert(u"sptxm"_s, scanned);
        appendGoods(lines, item);
        return;
    }
    ui::information(form, u"请输入商品编号或条码!"_s);
}

// Over the current line the picker writes its pick there; an empty grid has
// no line to replace, so the pick starts one.
void PricedGoodsSource::pick(LineSetEditor& lines, bool over) {
    const bool replaces = over && !lines.data()->isEmpty();
    openGoodsPicker(lines, {}, over, replaces ? goods::kPickPricedOver : goods::kPickPriced);
}

void PricedGoodsSource::openGoodsPicker(LineSetEditor& lines, const QString& code, bool once, int mode,
                                        const QString& barcode) {
    if (!gPicker) return;
    LineHost& f = lines.host();
    if (!f.postPendingLine()) return;
    gPicker(f.hostWidget(), {.lines = lines.data(), .mode = mode, .code = code, .barcode = barcode,
                             .warehouseName = lines.warehouseName(), .discountBox = f.partnerDiscountBox(),
                             .config = &f.config(), .once = once});
    f.updateSaveEnabled();
}

}  // namespace ld::family
