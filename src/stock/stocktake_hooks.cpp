#include "stock/stocktake_hooks.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "family/documentforms.h"
#include "family/headersections.h"
#include "goods/pickers/line_ops.h"
#include "kit/dataset/numbers.h"
#include "kit/report/capitals.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/sp_spkcselect.h"
#include "stock/stocktake_forms.h"
#include "stock/stocktake_ops.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

StocktakeDecimals decimals() { return {::gSpSz.slws, ::gSpSz.djws, ::gSpSz.jews}; }
family::Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }

const QString kChooser = u"sp_ckandspflselect_frm"_s;

// The goods category the document counts: a read-only box set by the scope
// chooser, keeping the category's code beside its name.
class CountedCategory : public family::HeaderSection {
public:
    void build(family::DocumentEntryForm& f, family::HeaderGrid& grid) override {
        m_box = new QLineEdit(&f);
        m_box->setObjectName(u"Edit4"_s);
        m_box->setReadOnly(true);
        grid.pair(new QLabel(f.kind().forms.goodsCategoryLabel, &f), m_box);
    }
    void clear() override { set({}, {}); }
    void load(const family::Row& h) override { set(h.value(u"spflbh"_s).toString(), h.value(u"spflmc"_s).toString()); }
    bool check(family::SaveStage stage, family::SaveCheck& c) override {
        if (stage != family::SaveStage::Lists) return true;
        c.header.insert(u"spflbh"_s, m_spflbh);
        c.header.insert(u"spflmc"_s, m_box->text());
        return true;
    }
    void set(const QString& spflbh, const QString& spflmc) {
        m_spflbh = spflmc.isEmpty() ? QString() : spflbh;
        m_box->setText(spflmc);
    }

private:
    QLineEdit* m_box = nullptr;
    QString m_spflbh;
};

// The count's lines: goods lines whose figures are the book stock of the
// form's warehouse. A new document starts from the scope chooser (a
// warehouse and goods category) with the warehouse's book stock. A line
// added by hand takes the book figures of the warehouse's stock row (price
// source "8" its unit cost, whatever the cost method); nothing when the
// goods item has no stock row there. The goods picker lists each item's book
// stock in that warehouse.
class BookStockSource : public family::PricedGoodsSource {
public:
    // The chooser lives with its entry form, so it shows the last choice again.
    bool chooseScope(family::DocumentEntryForm& f) override {
        auto* chooser = f.findChild<Tsp_ckandspflselect_frm*>(kChooser);
        if (!chooser) chooser = new Tsp_ckandspflselect_frm(&f);
        chooser->exec();
        return chooser->picked();
    }
    std::optional<Scope> takeScope(family::DocumentEntryForm& f) override {
        const auto* chooser = f.findChild<Tsp_ckandspflselect_frm*>(kChooser);
        if (!chooser) return std::nullopt;
        if (auto* category = f.findSection<CountedCategory>()) category->set(chooser->spflbh, chooser->spflmc);
        std::optional<Scope> scope;
        ui::guarded(&f, u"查询商品库存信息时出现错误!"_s, [&] {
            BookStock stock = loadBookStock(shell::businessDb(), chooser->ckbh, chooser->spflbh, f.config().priceSource,
                                            ::gSpSz.spcbjsfs, decimals());
            scope = Scope{chooser->ckmc, std::move(stock.columns), std::move(stock.rows)};
        });
        return scope;
    }

    std::optional<QVariantMap> fill(const family::LineSetEditor& lines, const family::Row& goods,
                                    QString&) const override {
        const family::LineHost& f = lines.host();
        QVariantMap l = stocktakeLineForGoods(shell::businessDb(), f.warehouseCode(), goods.value(u"spbh"_s).toString(),
                                              f.config().priceSource, decimals());
        if (l.isEmpty()) return std::nullopt;  // refused without a word: the caller drops the line
        l.insert(u"sptxm"_s, goods.value(u"sptxm"_s));  // a scanned barcode stays the line's
        return l;
    }

protected:
    void openGoodsPicker(family::LineSetEditor& lines, const QString& code, bool once, int mode,
                         const QString& barcode) override {
        mode = mode >= goods::kPickPricedOver ? goods::kPickStocktakeOver : goods::kPickStocktake;
        ::gPickCkbh = family::lookupRow(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s, lines.warehouseName())
                          .value(u"ckbh"_s)
                          .toString();
        PricedGoodsSource::openGoodsPicker(lines, code, once, mode, barcode);
    }
};

// The stocktake's additions to the family's forms: the print's amount in
// words, the goods category the document counts (its own read-only box), the
// book-stock lines, the stock picker under 其它信息, and the save that derives
// every figure. Its audit is the kind's own (auditCount), which the family's
// audit asks about.
class StocktakeHooks : public family::DocumentHooks {
public:
    // The amount in words is the counted total: the lines keep no `je`.
    bool printMemos(family::DocumentListForm&, const family::Row& header, QHash<QString, QString>& memos) override {
        memos.insert(u"YMemo88"_s, report::AmountInCapitals(dataset::roundTo(header.value(u"ze"_s).toDouble(), ::gSpSz.jews)));
        return true;
    }

    family::HeaderSections moreSections() override {
        family::HeaderSections sections;
        sections.push_back(std::make_unique<CountedCategory>());
        return sections;
    }
    void fillOtherMenu(family::DocumentEntryForm& f, QMenu* menu, int) override {
        family::addMenuItem(f, menu, "N3", u"商品库存信息"_s, [](family::DocumentEntryForm& form) {
            family::runLinePicker<Tsp_spkcselect_frm>(form, ::sp_spkcselect_frm, [&form](Tsp_spkcselect_frm*, bool) {
                ::gSpSpbs.qtxzms = goods::kPickStocktake;
                ::gPickCkbh = form.warehouseCode();
            });
        });
    }

    std::unique_ptr<family::LineSource> lineSource(int) override { return std::make_unique<BookStockSource>(); }
    family::SaveResult save(family::DocumentEntryForm&, const family::DocumentDraft& draft) override {
        return saveStocktake(shell::businessDb(), draft, currentOperator(), decimals());
    }
};

}  // namespace

std::shared_ptr<family::DocumentHooks> makeStocktakeHooks() { return std::make_shared<StocktakeHooks>(); }

}  // namespace ld::stock
