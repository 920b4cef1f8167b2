#include "family/tradehooks.h"

#include <QMenu>

#include "family/entry_ops.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"

using namespace Qt::StringLiterals;

namespace ld::family {

void setLinePickParameters(const EntryConfig* config, const QString& warehouseName, dataset::DataSet* lines,
                           QLineEdit* discountBox) {
    ::gLszfc.ckmc = warehouseName;
    if (config) {
        ::gSpSpbs.dj = config->priceSource;
        ::gSpSpbs.sl = config->quantity;
        ::gSpSpbs.zk = config->discountShown ? config->discountRule : u"1"_s;
        ::gSpSpbs.zkcs = config->discountFactor;
    }
    ::gPickTarget = lines;
    ::gPickEdit = discountBox;
    ::gScanBarcode.clear();
}

int linePickMode(const dataset::DataSet* lines, bool overCurrent) {
    if (lines && lines->fieldIndex(u"zk"_s) < 0) return overCurrent ? goods::kPickStockOver : goods::kPickStock;
    return overCurrent ? goods::kPickPricedOver : goods::kPickPriced;
}

void installGoodsPicker() {
    setGoodsPicker([](QWidget* parent, const GoodsPickRequest& r) {
        setLinePickParameters(r.config, r.warehouseName, r.lines, r.discountBox);
        // The entry form asks for priced lines; lines without a discount take the stock modes.
        const bool priced = r.mode == goods::kPickPriced || r.mode == goods::kPickPricedOver;
        ::gSpSpbs.spxzms = priced ? linePickMode(r.lines, r.mode == goods::kPickPricedOver) : r.mode;
        if (!r.code.isEmpty() || !r.barcode.isEmpty()) {
            // A typed code or a scanned barcode with several matches: a
            // picker of its own for this call, listing them; the scanned
            // barcode is the picked line's.
            ::gScanBarcode = r.barcode;
            Tsp_spselect_frm picker(parent);
            picker.PickOnce = u"Y"_s;
            picker.runList(r.barcode.isEmpty() ? goodsMatchingCode(r.code) : goodsMatchingBarcode(r.barcode));
            picker.exec();
            ::gScanBarcode.clear();
        } else {
            if (!::sp_spselect_frm) ::sp_spselect_frm = new Tsp_spselect_frm();
            ::sp_spselect_frm->PickOnce = r.once ? u"Y"_s : u"N"_s;
            ::sp_spselect_frm->exec();
        }
        ::gPickTarget = nullptr;
    });
}

void addMenuItem(DocumentEntryForm& f, QMenu* menu, const char* name, const QString& text,
                 const std::function<void(DocumentEntryForm&)>& handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &f, [&f, handler] { handler(f); });
}

bool DrawingHooks::printMemos(DocumentListForm& list, const Row& h, QHash<QString, QString>& memos) {
    return m_menu.printMemos ? m_menu.printMemos(list, h, memos) : true;
}

KindForms::HooksMaker drawingHooks(const DocumentKind& kind, DrawingMenu menu) {
    std::shared_ptr<DocumentHooks> hooks = std::make_shared<DrawingHooks>(kind, std::move(menu));
    return [hooks] { return hooks; };
}

void DrawingHooks::fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) {
    addMenuItem(f, menu, m_menu.sourceItem, m_menu.sourceText, m_menu.draw);
    m_menu.partnerItems(f, menu);
}

}  // namespace ld::family
