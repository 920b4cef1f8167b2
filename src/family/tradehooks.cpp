#include "family/tradehooks.h"

#include "family/headerboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {
const QString kDueTick = QStringLiteral("CheckBox3");
const QString kDueDate = QStringLiteral("DateTimePicker3");

// The kind's box of that name; none for an empty name, which Qt would match
// with any box of the form.
QLineEdit* namedBox(DocumentEntryForm& f, const QString& name) {
    return name.isEmpty() ? nullptr : f.findChild<QLineEdit*>(name);
}
}  // namespace

void TradeDocumentHooks::buildHeader(DocumentEntryForm& f, QGridLayout* g, int& row) {
    const DocumentForms& forms = m_kind.forms;
    if (!forms.partnerNumberBox.isEmpty()) {
        g->addWidget(new QLabel(forms.partnerRole + u"单号"_s, &f), row, 0);
        auto* number = new QLineEdit(&f);
        number->setObjectName(forms.partnerNumberBox);
        g->addWidget(number, row, 1);
    }
    if (!forms.depositBox.isEmpty()) addDepositBox(f, g, row, 3);
    if (!forms.dueDateLabel.isEmpty())
        addOptionalDate(f, g, row, forms.depositBox.isEmpty() ? 3 : 5, forms.dueDateLabel, kDueTick, kDueDate);
    ++row;
    if (m_kind.money && m_kind.hasMoney) buildMoneySection(f, g, row);
}

void TradeDocumentHooks::applySettings(DocumentEntryForm& f, const EntryConfig& c) { applyMoneySection(f, c); }

void TradeDocumentHooks::clearHeader(DocumentEntryForm& f) {
    if (auto* number = namedBox(f, m_kind.forms.partnerNumberBox)) number->clear();
    clearDeposit(f);
    if (!m_kind.forms.dueDateLabel.isEmpty()) clearOptionalDate(f, kDueTick, kDueDate);
    clearMoneySection(f);
}

void TradeDocumentHooks::loadHeader(DocumentEntryForm& f, const Row& h) {
    if (auto* number = namedBox(f, m_kind.forms.partnerNumberBox))
        number->setText(h.value(u"wldwdh"_s).toString());
    loadDeposit(f, h);
    if (!m_kind.forms.dueDateLabel.isEmpty()) loadOptionalDate(f, kDueTick, kDueDate, h.value(u"fkqx"_s));
    loadMoneySection(f, h);
}

bool TradeDocumentHooks::readBoxes(DocumentEntryForm& f, QVariantMap& h, QString& message, QWidget*& focus) {
    return readDepositAndMoneyBoxes(f, h, message, focus);
}

bool TradeDocumentHooks::readHeader(DocumentEntryForm& f, QVariantMap& h, double total, QString& message,
                                    QWidget*& focus) {
    if (auto* number = namedBox(f, m_kind.forms.partnerNumberBox))
        h.insert(u"wldwdh"_s, number->text());
    if (!m_kind.forms.dueDateLabel.isEmpty()) h.insert(u"fkqx"_s, optionalDate(f, kDueTick, kDueDate));
    return checkDepositAndMoney(f, h, total, message, focus);
}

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
        if (!r.code.isEmpty()) {
            // A typed code with several matches: a picker of its own for this call, listing them.
            Tsp_spselect_frm picker(parent);
            picker.PickOnce = u"Y"_s;
            picker.runList(
                {u"SELECT * FROM sp_spb WHERE spbh LIKE ? ORDER BY spbh"_s, {u"%"_s + r.code + u"%"_s}});
            picker.exec();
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

void DrawingHooks::fillOtherMenu(DocumentEntryForm& f, QMenu* menu) {
    addMenuItem(f, menu, m_menu.sourceItem, m_menu.sourceText, m_menu.draw);
    m_menu.partnerItems(f, menu);
}

}  // namespace ld::family
