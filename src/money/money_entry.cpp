#include "money/money_forms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "family/documentforms.h"
#include "family/headersections.h"
#include "family/partnersection.h"
#include "family/sectionsupport.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "money/money_formsupport.h"
#include "money/offset_forms.h"
#include "money/offset_ops.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

// The document kind the entry form of a side, or of an offset kind over the
// side's advances, is built from: the side's document kind with the entry
// form's names; the money header section shows the partner block.
family::DocumentKind entryKindOf(const MoneyKind& k, const OffsetKind* offset) {
    family::DocumentKind e = k.document;
    e.header.hasPartner = false;
    e.forms.entryForm = k.entryForm;
    e.forms.dateLabel = k.verb + u"日期"_s;
    e.forms.entryColumns = k.entryLineColumns;
    e.forms.linesOptional = true;
    if (offset) {
        e.identity.noun = offset->noun;
        e.tables.lineTable = offset->side->lineTable;
        e.list.listForm = offset->listForm;
        e.list.rightsStem = offset->rightsStem;
        e.list.settingsPrefix = offset->settingsKey.chopped(int(qstrlen("bcwdjh")));
        e.forms.entryForm = offset->entryForm;
        e.forms.entryColumns = entryColumnsOf(offsetLineColumns(*offset));
        e.forms.printRight = "k5";
        // Only the advance's offset lines are edited; it stays as audited.
        e.forms.linesOnly = true;
        e.forms.updateTitle = u"冲款"_s;
    }
    return e;
}

const family::DocumentKind& entryKind(const MoneyKind& k, const OffsetKind* offset) {
    static const family::DocumentKind payment = entryKindOf(paymentKind(), nullptr);
    static const family::DocumentKind receipt = entryKindOf(receiptKind(), nullptr);
    static const family::DocumentKind prepayments = entryKindOf(paymentKind(), &prepaymentOffsetKind());
    static const family::DocumentKind advanceReceipts = entryKindOf(receiptKind(), &advanceReceiptOffsetKind());
    if (offset) return offset == &prepaymentOffsetKind() ? prepayments : advanceReceipts;
    return &k == &paymentKind() ? payment : receipt;
}

// What the money kinds add to the family's entry form: their header
// section, their write-off lines and their save. Offsets of an advance save
// through their own operation over the lines as loaded.
class MoneyEntryHooks : public family::DocumentHooks {
public:
    MoneyEntryHooks(const MoneyKind& kind, const OffsetKind* offset) : m_kind(kind), m_offset(offset) {}
    family::HeaderSections moreSections() override;
    std::unique_ptr<family::LineSource> lineSource(int) override;
    family::SaveResult save(family::DocumentEntryForm& f, const family::DocumentDraft& draft) override;

private:
    const MoneyKind& m_kind;
    const OffsetKind* m_offset;
};

}  // namespace

// The money document's own header: the family's partner block, the original
// number, payment method, account, type, the block's currency, the total of a
// document without lines and the order an advance pays the deposit of. With
// one currency the currency is not placed, and the boxes after it take its
// place. The block's contact is typed, and the partner's discount shows.
class MoneyHeaderSection : public family::HeaderSection {
public:
    MoneyHeaderSection(const MoneyKind& kind, const OffsetKind* offset)
        : m_kind(kind), m_offset(offset),
          m_partner(entryKind(kind, offset),
                    {.discountShown = true, .typedContact = true, .defaultCurrencyAlways = true}) {}
    void build(family::DocumentEntryForm& form, family::HeaderGrid& grid) override;
    void apply(const family::EntryConfig& config, const family::EntrySettings& settings) override;
    void clear() override;
    void load(const family::Row& header) override;
    // The draft's header from the boxes, checked at the family's stages as
    // the money save checks it; at the end the question about a negative total.
    bool check(family::SaveStage stage, family::SaveCheck& check) override;
    // The typed total counts for a document without lines and for an advance.
    void linesChanged(bool none) override;
    // The total box shows the stored total while the document has no lines.
    void shown(bool withLines) override;

    QString partner() const { return m_partner.code(); }
    bool advanceType() const { return m_type->currentText() == m_kind.advanceType(); }
    double loadedTotal() const { return m_loadedTotal; }
    // What the save's checks read beside the draft.
    MoneyChecks checks() const { return {.required = m_required, .severalCurrencies = ::gSpSz.bbmc == 1}; }
    void pickOrder();

private:
    QLineEdit* edit(const char* name, bool readOnly) {
        return family::sections::namedEdit(m_form, QString::fromLatin1(name), readOnly);
    }
    void typeChanged();

    const MoneyKind& m_kind;
    const OffsetKind* m_offset;
    family::PartnerSection m_partner;
    family::DocumentEntryForm* m_form = nullptr;
    QLineEdit* m_original = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_type = nullptr;
    QLabel* m_totalCaption = nullptr;
    QLineEdit* m_total = nullptr;
    QLabel* m_orderCaption = nullptr;
    QLineEdit* m_order = nullptr;
    QToolButton* m_orderButton = nullptr;
    // The boxes the save's draft reads and its checks focus, by header column.
    QHash<QString, QWidget*> m_boxes;
    QSet<QString> m_required;
    double m_loadedTotal = 0;
};

family::HeaderSections MoneyEntryHooks::moreSections() {
    family::HeaderSections s;
    s.push_back(std::make_unique<MoneyHeaderSection>(m_kind, m_offset));
    return s;
}

void MoneyHeaderSection::build(family::DocumentEntryForm& f, family::HeaderGrid& grid) {
    m_form = &f;
    const auto caption = [&](const QString& text) { return new QLabel(text, &f); };
    m_partner.buildPartner(f, grid);
    m_original = edit("Edit69", false);
    grid.pair(caption(u"原始单号"_s), m_original);
    // Payment method and account: the same list pickers as the partner block's
    // currency; the list is read again after each, picked or not.
    m_method = f.listCombo(u"ComboBox67"_s, u"sp_zffsb"_s, u"zffs"_s);
    grid.pair(caption(u"支付方式"_s), m_method);
    f.addListPicker(m_method, u"SpeedButton67"_s,
                    [] { return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString(); });
    m_account = f.listCombo(u"ComboBox68"_s, u"sp_zhxxb"_s, u"zhmc"_s);
    grid.pair(caption(u"帐户名称"_s), m_account);
    f.addListPicker(m_account, u"SpeedButton68"_s,
                    [] { return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString(); });
    m_type = new QComboBox(&f);
    m_type->setObjectName(u"ComboBox75"_s);
    m_type->addItems(m_kind.types);
    grid.pair(caption(m_kind.verb + u"类型"_s), m_type);
    QObject::connect(m_type, &QComboBox::currentTextChanged, &f, [this] { typeChanged(); });
    m_partner.buildCurrency(f, grid, false);
    m_totalCaption = caption(m_offset ? m_offset->advanceType() + u"总额"_s : u"总额"_s);
    m_totalCaption->setStyleSheet(u"color: red"_s);
    m_total = edit("Edit70", false);
    grid.pair(m_totalCaption, m_total);
    // The deposit-order picker sits at the right edge of the order box.
    m_orderCaption = caption(m_kind.orderNoun + u"号"_s);
    m_order = edit("Edit76", false);
    m_orderCaption->setBuddy(m_order);
    auto* holder = new QWidget(&f);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(m_order, 1);
    m_orderButton = new QToolButton(holder);
    m_orderButton->setObjectName(u"SpeedButton76"_s);
    m_orderButton->setText(u"▼"_s);
    m_orderButton->setToolTip(m_kind.orderNoun);
    h->addWidget(m_orderButton);
    QObject::connect(m_orderButton, &QToolButton::clicked, &f, [this] { ui::guarded(m_form, kFault, [this] { pickOrder(); }); });
    grid.pair(m_orderCaption, holder);
    m_boxes = {{u"wldwbh"_s, m_partner.codeBox()}, {u"lxr"_s, m_partner.contactBox()}, {u"ysdh"_s, m_original},
               {u"zffs"_s, m_method}, {u"zhmc"_s, m_account}, {u"lx"_s, m_type},
               {u"bbmc"_s, m_partner.currencyBox()}, {u"total"_s, m_total}, {u"dddh"_s, m_order}};
    // The total and the order come and go with the lines and the type; their
    // places stay, so the header keeps its height while lines are typed.
    for (QWidget* w : {static_cast<QWidget*>(m_totalCaption), static_cast<QWidget*>(m_total),
                       static_cast<QWidget*>(m_orderCaption), holder}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

void MoneyHeaderSection::pickOrder() {
    DepositOrderPicker picker(m_kind, partner(), m_order, m_form);
    picker.exec();
}

// The settings' required items, and in a new document their defaults.
void MoneyHeaderSection::apply(const family::EntryConfig& config, const family::EntrySettings& settings) {
    m_required.clear();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        if (it.value().bt == u"Y"_s) m_required.insert(it.key());
    if (m_form->Mode == u"add"_s) {
        if (!config.partner.isEmpty()) {
            m_partner.codeBox()->setText(config.partner);
            m_partner.fill();
        }
        for (const auto& [item, box] : {std::pair{u"zffs"_s, m_method}, std::pair{u"zhmc"_s, m_account},
                                        std::pair{u"lx"_s, m_type}, std::pair{u"bbmc"_s, m_partner.currencyBox()}}) {
            const QString sz = settings.value(item).sz;
            // A type outside the three is no default.
            if (!sz.isEmpty() && (box != m_type || m_kind.types.contains(sz))) box->setCurrentText(sz);
        }
    }
    typeChanged();
}

void MoneyHeaderSection::clear() {
    m_partner.clear();
    for (QLineEdit* e : {m_original, m_total, m_order}) e->clear();
    for (QComboBox* c : {m_method, m_account}) c->setCurrentIndex(-1);
    m_type->setCurrentIndex(1);
    m_loadedTotal = 0;
    typeChanged();
}

void MoneyHeaderSection::load(const family::Row& h) {
    const auto text = [&h](const QString& column) { return h.value(column).toString(); };
    // The partner, contact and currency as the document recorded them.
    m_partner.load(h);
    m_original->setText(text(u"ysdh"_s));
    for (const auto& [box, column] :
         {std::pair{m_method, u"zffs"_s}, std::pair{m_account, u"zhmc"_s}, std::pair{m_type, u"lx"_s}})
        box->setCurrentText(text(column));
    m_order->setText(text(u"dddh"_s));
    m_loadedTotal = h.value(u"ze"_s).toDouble();
    typeChanged();
}

void MoneyHeaderSection::shown(bool withLines) {
    m_total->setText(m_offset || !withLines ? QString::number(m_loadedTotal, 'g', 15) : QString());
    linesChanged(!withLines);
}

bool MoneyHeaderSection::check(family::SaveStage stage, family::SaveCheck& c) {
    const bool hasLines = !m_form->lines()->isEmpty();
    DraftCheck r;
    if (stage == family::SaveStage::Required) {
        // The partner's details alone: the contact list stays the one loaded
        // when the box was left, so a contact of a former partner is refused.
        m_partner.fillDetails();
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            const auto* list = qobject_cast<const QComboBox*>(it.value());
            c.header.insert(it.key(), list ? list->currentText() : static_cast<const QLineEdit*>(it.value())->text());
        }
        if (hasLines) c.header.remove(u"total"_s);
        r = checkMoneyTerms(shell::businessDb(), m_kind, c.header, hasLines, checks());
    } else if (stage == family::SaveStage::Boxes) {
        r = checkMoneyParties(shell::businessDb(), c.header, hasLines, checks(), decimals());
    } else if (stage == family::SaveStage::Total) {
        const double total = hasLines ? c.total : moneyTotal(c.header, {}, decimals()).value_or(0);
        return total >= 0 ||
               ui::question(m_form, u"总额为负数,代表"_s + (m_kind.verb == u"付款"_s ? u"收款"_s : u"付款"_s) +
                                        u"的意思,是否真的要保存?"_s);
    }
    return r.ok() || c.refuse(r.message, m_boxes.value(r.focus));
}

void MoneyHeaderSection::typeChanged() {
    const bool advance = advanceType();
    m_orderCaption->setVisible(advance);
    m_order->parentWidget()->setVisible(advance);
    linesChanged(m_form->lines()->isEmpty());
}

void MoneyHeaderSection::linesChanged(bool none) {
    const bool shown = none || m_offset || advanceType();
    m_totalCaption->setVisible(shown);
    m_total->setVisible(shown);
}

namespace {

// The write-off lines: each names a settled document, typed into the grid
// or beside 增行, or picked among the partner's documents; no goods. Only a
// document that is no advance takes them; offsets always do.
class WriteOffSource : public family::LineSource {
public:
    WriteOffSource(const MoneyKind& kind, const OffsetKind* offset) : m_money(kind), m_offset(offset) {}
    bool ofGoods() const override { return false; }
    bool picks() const override { return true; }
    std::optional<QVariantMap> fill(const family::LineSetEditor&, const family::Row&, QString&) const override {
        return std::nullopt;
    }
    bool check(family::LineSetEditor& lines, dataset::DataSet& d, QString& message) override;
    void typed(family::LineSetEditor& lines) override;
    void pick(family::LineSetEditor& lines, bool over) override;
    // The save's checks of the lines, then the question about lines writing
    // off nothing; of offsets, the lines against the advance's total.
    bool checkLines(family::LineSetEditor& lines, const QString& caption, family::SaveCheck& check) override;
    // Offsets keep the lines as loaded: their save replaces those.
    void loaded(family::LineSetEditor& lines) override {
        if (m_offset) m_basis = lines.rows();
    }
    const std::vector<family::LineDraft>& basis() const { return m_basis; }

private:
    static MoneyHeaderSection& section(const family::LineSetEditor& lines) {
        return *lines.host().findSection<MoneyHeaderSection>();
    }
    static QString partner(const family::LineSetEditor& lines) {
        return lines.host().findSection<MoneyHeaderSection>()->partner();
    }
    bool takesNoLines(const family::LineSetEditor& lines) const {
        return !m_offset && lines.host().findSection<MoneyHeaderSection>()->advanceType();
    }
    QString advanceRefusal(const char* verb) const {
        return m_money.verb + u"类型为"_s + m_money.advanceType() + u"的,不用"_s + QString::fromUtf8(verb) +
               m_money.settledNoun() + u"!"_s;
    }
    // 增行 with the number typed beside it: a settled document not among the
    // lines yet, looked up with the refusals of a typed number.
    bool addTyped(family::LineSetEditor& lines, const QString& typed);

    const MoneyKind& m_money;
    const OffsetKind* m_offset;
    std::vector<family::LineDraft> m_basis;  // the offset lines as loaded
};

}  // namespace

std::unique_ptr<family::LineSource> MoneyEntryHooks::lineSource(int) {
    return std::make_unique<WriteOffSource>(m_kind, m_offset);
}

// Stores the offsets over the lines as loaded, or the payment or receipt.
family::SaveResult MoneyEntryHooks::save(family::DocumentEntryForm& f, const family::DocumentDraft& draft) {
    db::Connection& c = shell::businessDb();
    if (!m_offset)
        return saveMoneyDocument(c, m_kind, draft, currentOperator(), decimals(),
                                 f.findSection<MoneyHeaderSection>()->checks());
    const auto& source = static_cast<const WriteOffSource&>(f.lineSet(0).source());
    family::SaveResult r;
    static_cast<Outcome&>(r) = family::editStoredLines(
        c, m_offset->document(),
        {.djbh = f.number(), .set = kOffsetLineSet, .basis = source.basis(), .lines = draft.lines}, currentOperator(),
        decimals());
    r.djbh = f.number();
    return r;
}

bool WriteOffSource::checkLines(family::LineSetEditor& lines, const QString&, family::SaveCheck& c) {
    const std::vector<family::LineDraft> made = lines.rows();
    QWidget* f = lines.host().hostWidget();
    const int n = decimals();
    // Lines writing off nothing are asked about; an offset's amounts as its save rounds them.
    const bool zero = std::any_of(made.begin(), made.end(), [&](const family::LineDraft& l) {
        const double bckje = l.values.value(WriteOffColumn::bckje).toDouble();
        return (m_offset ? dataset::roundTo(bckje, n) : bckje) == 0;
    });
    if (m_offset) {
        const QString refusal =
            family::storedLinesRefusal(m_offset->document(), kOffsetLineSet, made, section(lines).loadedTotal(), n);
        if (!refusal.isEmpty()) return c.refuse(refusal, nullptr);
        return !zero ||
               ui::question(f, u"存在着一些"_s + m_money.settledNoun() + u"的本次冲款金额等于零,是否真的要保存?"_s);
    }
    const DraftCheck check =
        checkWriteOffLines(shell::businessDb(), m_money, made, c.header.value(u"wldwbh"_s).toString().trimmed(), n);
    if (!check.ok()) return c.refuse(check.message, lines.grid());
    return !zero || ui::question(f, u"存在着一些"_s + m_money.settledNoun() + u"的"_s + m_money.thisTitle +
                                        u"等于零,是否真的要保存?"_s);
}

// The check of every line before it posts, however it was made. A settled
// document typed into the line (a new line, or a changed number) is looked
// up and the line filled from it; then the amounts are rounded and what is
// left open follows the amount written off.
bool WriteOffSource::check(family::LineSetEditor& lines, dataset::DataSet& d, QString& message) {
    using W = WriteOffColumn;
    if (takesNoLines(lines)) {
        message = advanceRefusal("添加");
        return false;
    }
    const int n = decimals();
    family::LineDraft line{.values = lines.currentRow()};
    QVariantList& row = line.values;
    // A new line starts from no document, so a number typed into it is always
    // looked up, whatever the line the cursor came from holds.
    const bool editing = d.state() == dataset::State::Edit;
    const QString startDoc = editing ? d.original(u"dh"_s).toString() : QString();
    const bool docChanged = editing && row[W::dh].toString() != startDoc;
    const QString dh = row[W::dh].toString().trimmed();
    if ((row[W::rq].isNull() || docChanged) && dh != startDoc.trimmed()) {
        // Nothing of the document the line named before stays, whatever the look-up finds.
        row = QVariantList(row.size());
        row[W::dh] = dh;
        if (!dh.isEmpty()) {
            const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_money, dh, partner(lines), false, n);
            if (!l.ok()) {
                lines.setCurrentRow(row);
                message = l.message;
                return false;
            }
            for (int at : {W::dh, W::rq, W::ze, W::yje, W::wje, W::bckje}) row[at] = l.line.values[at];
        }
    }
    settleLine(line, n);
    lines.setCurrentRow(row);
    d.set(u"djbh"_s, lines.host().number());
    return true;
}

void WriteOffSource::typed(family::LineSetEditor& lines) {
    QLineEdit* code = lines.codeBox();
    if (lines.host().postPendingLine() && addTyped(lines, code->text())) code->clear();
    code->setFocus();
}

bool WriteOffSource::addTyped(family::LineSetEditor& lines, const QString& typed) {
    const QString dh = typed.trimmed().toUpper();
    QWidget* f = lines.host().hostWidget();
    const auto refuse = [f](const QString& message) {
        ui::information(f, message);
        return false;
    };
    if (takesNoLines(lines)) return refuse(advanceRefusal("添加"));
    if (dh.isEmpty()) return refuse(m_money.settledNoun() + u"不能为空!"_s);
    if (lines.data()->locate({u"dh"_s}, {dh}, true) >= 0)
        return refuse(m_money.noun + u"中已经添加了这个"_s + m_money.settledNoun() + u",不能重复添加!"_s);
    const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_money, dh, partner(lines), true, decimals());
    return l.ok() ? lines.host().postPendingLine() && lines.appendRow(l.line.values) : refuse(l.message);
}

// Over the current line: a new line nothing was typed into is the line the pick fills.
void WriteOffSource::pick(family::LineSetEditor& lines, bool over) {
    // The cell's open editor must not write its text over the pick later.
    if (over) lines.grid()->closeCellEditor();
    if (!(over && lines.isFreshLine()) && !lines.host().postPendingLine()) return;
    if (takesNoLines(lines)) return ui::information(lines.host().hostWidget(), advanceRefusal(over ? "导入" : "选择"));
    SettledDocumentPicker picker(m_money, partner(lines), lines,
                                 over ? SettledDocumentPicker::Mode::Replace : SettledDocumentPicker::Mode::Append);
    picker.exec();
}

family::DocumentEntryForm* newMoneyEntryForm(const MoneyKind& kind, const OffsetKind* offset, QWidget* parent) {
    auto* f = new family::DocumentEntryForm(entryKind(kind, offset), std::make_shared<MoneyEntryHooks>(kind, offset),
                                            parent);
    f->lineGrid()->setFrozenColumns(2);
    return f;
}

}  // namespace ld::money
