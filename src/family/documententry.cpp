#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/documentforms.h"
#include "family/formsupport.h"
#include "family/line_rules.h"
#include "family/listwindow.h"
#include "family/reports/report_query.h"
#include "goods/pickers/line_ops.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/routines.h"
#include "shell/shell_ops.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/picklist.h"
#include "kit/ui/commands.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "kit/ui/typing.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kDefaultsFailed = u"加载默认信息时出现错误,可能是数据库连接中断引起的!"_s;
const QString kDocumentFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
constexpr int kLeastHeaderHeight = 120;

// The document number of a grid's current row; empty when it has none.
QString currentNumberOf(const grid::DataGrid* g) {
    const dataset::DataSet* d = g->dataSet();
    const int row = g->currentIndex().row();
    if (!d || row < 0 || row >= d->rowCount()) return {};
    return d->text(row, d->fieldIndex(u"djbh"_s));
}

// A stored value as a header box shows it: a NULL is an empty box on both
// backends (PostgreSQL hands a NULL number back as a typed value that reads "0").
QString boxText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

std::unique_ptr<LineSource> DocumentHooks::lineSource(int) { return std::make_unique<PricedGoodsSource>(); }

SaveResult DocumentHooks::save(DocumentEntryForm& f, const DocumentDraft& draft) {
    return saveDocument(shell::businessDb(), f.kind(), draft, {::gSpUser.czybh, ::gSpUser.czyxm}, ::gSpSz.jews);
}

const std::vector<SalesPerson>& salesPeople() {
    static const std::vector<SalesPerson> people{{"Edit311", "业务员1", "zrbh", "zrxm"},
                                                 {"Edit312", "业务员2", "kfybh", "kfyxm"},
                                                 {"Edit313", "业务员3", "gdybh", "gdyxm"},
                                                 {"Edit314", "业务员4", "ywybh", "ywyxm"},
                                                 {"Edit315", "所属部门", "bmbh", "bmmc"}};
    return people;
}

DocumentEntryForm::DocumentEntryForm(const DocumentKind& kind, std::shared_ptr<DocumentHooks> hooks, QWidget* parent)
    : EntryDialog(parent), m_kind(kind), m_hooks(hooks ? std::move(hooks) : std::make_shared<DocumentHooks>()),
      m_custom(std::make_unique<std::vector<dataset::CustomColumn>>()) {
    setObjectName(kind.forms.entryForm);
    auto* layout = new QVBoxLayout(this);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(u"ToolBar22"_s);
    layout->addWidget(m_toolbar);
    m_new = forms::toolButton(m_toolbar, "SpeedButton1", u"开新单&N"_s);
    m_save = forms::toolButton(m_toolbar, "SpeedButton2", u"保存&S"_s);
    m_audit = forms::toolButton(m_toolbar, "SpeedButton60", u"审核&W"_s);
    m_print = forms::toolButton(m_toolbar, "SpeedButton9", u"打印&P"_s);
    QToolButton* help = forms::toolButton(m_toolbar, "SpeedButton_help", u"帮助&K"_s);
    QToolButton* exit = forms::toolButton(m_toolbar, "SpeedButton4", u"退出&Q"_s);
    connect(m_new, &QToolButton::clicked, this, &DocumentEntryForm::SpeedButton1Click);
    connect(m_save, &QToolButton::clicked, this, &DocumentEntryForm::SpeedButton2Click);
    m_commands = new ui::Commands(this);
    m_commands->bind(m_audit, m_commands->add(m_audit->objectName(), m_audit->text(), shell::rightCheck(kind.right("k5")),
                                              this, &DocumentEntryForm::SpeedButton60Click));
    m_commands->bind(m_print, m_commands->add(m_print->objectName(), m_print->text(), shell::rightCheck(kind.right(kind.forms.printRight)),
                                              this, &DocumentEntryForm::SpeedButton9Click));
    connect(help, &QToolButton::clicked, this, [this] {
        shell::showHelp(this, m_kind.list.helpChapter.split(u'\\', Qt::SkipEmptyParts),
                        m_kind.list.listCaption);
    });
    connect(exit, &QToolButton::clicked, this, &QDialog::close);
    m_lookBar = forms::lookPanel(
        this, [this] { SpeedButton57Click(); }, [this] { SpeedButton58Click(); }, [this] { close(); });
    layout->addWidget(m_lookBar);

    // Header and lines on the left, the goods-information frame on the right.
    const forms::EntryBody entry = forms::entryBody(this);
    QWidget* body = entry.widget;
    QVBoxLayout* left = entry.left;
    // The header scrolls when the screen is too low for it, so the lines and
    // their totals stay in view on a laptop screen.
    m_headerPanel = new QWidget;
    m_headerPanel->setObjectName(u"Panel1"_s);
    auto* headerGrid = new QGridLayout(m_headerPanel);
    // Rows close together: a laptop screen shows the whole header unscrolled.
    headerGrid->setContentsMargins(4, 2, 4, 2);
    headerGrid->setVerticalSpacing(2);
    buildHeader(headerGrid);
    auto* headerScroll = new QScrollArea(body);
    headerScroll->setObjectName(u"ScrollBox1"_s);
    headerScroll->setFrameShape(QFrame::NoFrame);
    headerScroll->setWidgetResizable(true);
    headerScroll->setWidget(m_headerPanel);
    headerScroll->setMinimumHeight(kLeastHeaderHeight);
    m_headerScroll = headerScroll;
    left->addWidget(headerScroll);
    // The goods custom columns are read as the lines are made; when they
    // cannot be, the lines go without them and without their saved layout.
    m_customRead = ui::guarded(this, forms::kGoodsColumnsNotLoaded, [this] { *m_custom = entryCustomColumns(); });
    const QStringList& captions = m_kind.forms.lineCaptions;
    for (int set = 0; set < int(m_kind.lineSets().size()); ++set) {
        QWidget* lines = nullptr;
        if (set < captions.size()) {
            auto* group = new QGroupBox(captions[set], body);
            group->setObjectName(set == 0 ? u"GroupBox1"_s : u"GroupBox"_s + QString::number(set + 1));
            lines = group;
        } else {
            lines = new QWidget(body);
        }
        m_sets.push_back(std::make_unique<LineSetEditor>(*this, set, m_hooks->lineSource(set)));
        m_sets.back()->build(lines);
        // The line bar's boxes are the form's too: cleared with it, focused by the settings.
        for (QLineEdit* box : {m_sets.back()->codeBox(), m_sets.back()->barcodeBox()})
            m_edits.insert(box->objectName(), box);
        left->addWidget(lines, 1);
    }
    m_goodsInfo = forms::goodsFrame(entry);
    // Lines naming documents instead of goods have no goods to show.
    m_goodsInfo->parentWidget()->setVisible(
        std::ranges::any_of(m_sets, [](const auto& e) { return e->source().ofGoods(); }));
    layout->addWidget(body, 1);
    resize(900, 650);
}

// The line editors go first: each grid reads its lines until it is gone.
DocumentEntryForm::~DocumentEntryForm() {
    releaseFocusQuietly();
    m_sets.clear();
    // The pickers this form may have opened live until the form goes.
    masterdata::freePicker(::sp_ryselect_frm);
    masterdata::freePicker(::sp_wldwselect_frm);
    masterdata::freePicker(::sp_ckselect_frm);
    masterdata::freePicker(::sp_jzfsselect_frm);
    masterdata::freePicker(::sp_bbyhlselect_frm);
    masterdata::freePicker(::sp_zffsselect_frm);
    masterdata::freePicker(::sp_zhxxselect_frm);
}

QComboBox* DocumentEntryForm::listCombo(const QString& name, const QString& table, const QString& column) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    m_comboSources.insert(box, {table, column});
    return box;
}

void DocumentEntryForm::refillCombo(QComboBox* box) {
    const auto src = m_comboSources.value(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(namesOf(shell::businessDb(), src.first, src.second));
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QToolButton* DocumentEntryForm::addPickerButton(QWidget* box, const QString& name, const std::function<void()>& pick) {
    auto* b = new QToolButton(box->parentWidget());
    b->setObjectName(name);
    ui::markPickerButton(b);
    connect(b, &QToolButton::clicked, this, [this, pick] { ui::guarded(this, kFault, pick); });
    if (auto* g = qobject_cast<QGridLayout*>(box->parentWidget()->layout())) {
        int r, c, rs, cs;
        g->getItemPosition(g->indexOf(box), &r, &c, &rs, &cs);
        g->addWidget(b, r, c + 1);
    }
    return b;
}

QToolButton* DocumentEntryForm::addListPicker(QComboBox* box, const QString& name, const std::function<QString()>& pick) {
    // A picker may add entries: the list is read again after it closes, picked or not.
    return addPickerButton(box, name, [this, box, pick] {
        const auto src = m_comboSources.value(box);
        const QString picked = pick();
        ui::guarded(this, u"查询数据时出现错误!"_s,
                    [&] { forms::pickIntoList(box, src.first, src.second, [&picked] { return picked; }); });
    });
}

QLabel* DocumentEntryForm::headerLabel(QGridLayout* g, const QString& text, int row, int column) {
    auto* l = new QLabel(text, this);
    g->addWidget(l, row, column);
    return l;
}

QLineEdit* DocumentEntryForm::headerEdit(QGridLayout* g, const char* name, int row, int column, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    m_edits.insert(e->objectName(), e);
    g->addWidget(e, row, column);
    return e;
}

void DocumentEntryForm::buildHeader(QGridLayout* g) {
    int row = 0;
    const auto label = [&](int r, int c, const QString& text) { return headerLabel(g, text, r, c); };
    const auto edit = [&](const char* name, int r, int c, bool readOnly) { return headerEdit(g, name, r, c, readOnly); };
    QLabel* dateCaption = label(row, 0, m_kind.forms.dateLabel);
    m_date = new QDateEdit(this);
    dateCaption->setBuddy(m_date);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    g->addWidget(m_date, row, 1);
    label(row, 3, u"单据编号"_s)->setBuddy(edit("Edit6", row, 4, true));
    ++row;
    m_handlerCaptions.push_back(label(row, 0, u"经办人编号"_s));
    QLineEdit* e1 = edit("Edit1", row, 1, false);
    m_handlerCaptions.back()->setBuddy(e1);
    connect(e1, &QLineEdit::editingFinished, this, &DocumentEntryForm::Edit1Exit);
    addPickerButton(e1, u"SpeedButton5"_s, [this] {
        if (masterdata::runPicker(::sp_ryselect_frm)) {
            m_edits.value(u"Edit1"_s)->setText(::gSpRy.rybh);
            m_edits.value(u"Edit2"_s)->setText(::gSpRy.ryxm);
        }
    });
    m_handlerCaptions.push_back(label(row, 3, u"经办人姓名"_s));
    m_handlerCaptions.back()->setBuddy(edit("Edit2", row, 4, true));
    ++row;
    // The sections follow from the next row on, each placing its own boxes.
    HeaderGrid grid(g, row);
    m_sections = family::headerSections(m_kind, m_hooks.get());
    for (const std::unique_ptr<HeaderSection>& s : m_sections) {
        if (auto* w = dynamic_cast<WarehouseSection*>(s.get())) m_warehouses = w;
        if (auto* p = dynamic_cast<PartnerSection*>(s.get())) m_partner = p;
        s->build(*this, grid);
    }
}

bool DocumentEntryForm::checkSections(SaveStage stage, SaveCheck& check) {
    for (const std::unique_ptr<HeaderSection>& s : m_sections)
        if (!s->check(stage, check)) return false;
    return true;
}

QString DocumentEntryForm::warehouseNameOf(int role) const {
    return m_warehouses && role >= 0 ? m_warehouses->name(size_t(role)) : QString();
}

QString DocumentEntryForm::linesLayout(int set) const {
    return linesLayoutKey(m_kind.list.listForm, size_t(set));
}

// Without stock a negative line would mean nothing: no goods go out of a
// requisition or an order. A return's lines are never negative either: its
// direction is the kind's.
bool DocumentEntryForm::nonNegativeLines() const {
    return m_kind.movementLegs().empty() || m_kind.questions.nonNegativeLines;
}

QString DocumentEntryForm::setWarehouseName(int set) const {
    for (const MovementLeg& leg : m_kind.movementLegs())
        if (leg.lineSet == set) return warehouseNameOf(leg.warehouse);
    return warehouseNameOf(0);
}

bool DocumentEntryForm::appendLine(const QVariantMap& values, const dataset::DataSet* customSource) {
    return appendLineTo(0, values, customSource);
}

bool DocumentEntryForm::appendLinesTo(const std::vector<std::pair<int, QVariantMap>>& values) {
    std::vector<int> counts;
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) counts.push_back(e->data()->rowCount());
    for (const auto& [set, line] : values) {
        if (appendLineTo(set, line)) continue;
        // All or none: the lines appended before the refused one go again.
        for (size_t i = 0; i < m_sets.size(); ++i) {
            dataset::DataSet* d = m_sets[i]->data();
            while (d->rowCount() > counts[i]) {
                d->last();
                d->remove();
            }
        }
        updateSaveEnabled();
        return false;
    }
    return true;
}

bool DocumentEntryForm::appendLineTo(int set, const QVariantMap& values, const dataset::DataSet* customSource) {
    return lineSet(set).appendLine(values, customSource);
}

std::optional<QVariantMap> DocumentEntryForm::goodsLineValuesFor(int set, const Row& goods) {
    return lineSet(set).goodsLineValues(goods);
}

bool DocumentEntryForm::appendGoods(const Row& goods) {
    const std::optional<QVariantMap> v = goodsLineValuesFor(0, goods);
    return v && appendLine(*v);
}

void DocumentEntryForm::SpeedButton7Click() { lineSet(0).addTypedLine(); }

bool DocumentEntryForm::postPendingLine() {
    for (const std::unique_ptr<LineSetEditor>& e : m_sets)
        if (!e->postPending()) return false;
    return true;
}

QString DocumentEntryForm::warehouseBoxName(size_t role) {
    return u"ComboBox12"_s + QString::number(role);
}

QString DocumentEntryForm::warehouseLabel(size_t role) const {
    return m_warehouses ? m_warehouses->label(role) : m_kind.forms.warehouseLabel;
}

QString DocumentEntryForm::warehouseName() const { return warehouseNameOf(0); }

void DocumentEntryForm::SpeedButton8Click() { lineSet(0).pick(false); }

// The key cell's button: the pick replaces the current line; a read-only
// grid (saved or looked-at documents) opens nothing.
void DocumentEntryForm::DBGridEh1Columns0EditButtonClick() { lineSet(0).pick(true); }

bool DocumentEntryForm::isFreshLine(int set) const { return lineSet(set).isFreshLine(); }

void DocumentEntryForm::newGridLine(int set, bool atEnd) { lineSet(set).newGridLine(atEnd); }

void DocumentEntryForm::showGoods(const QString& spbh) {
    if (m_goodsShown && spbh == m_shownGoods) return;  // every typed cell changes data: look the goods up once
    m_goodsShown = true;
    m_shownGoods = spbh;
    m_goodsInfo->showGoods(spbh);
}

void DocumentEntryForm::SpeedButton10Click() { lineSet(0).deleteLine(); }

void DocumentEntryForm::SpeedButton_delallClick() { lineSet(0).deleteAllLines(); }

// 保存 needs lines in every set: an assembly saves nothing without both
// what it consumes and what it produces.
void DocumentEntryForm::updateSaveEnabled() {
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->linesChanged(lines()->isEmpty());
    if (Mode == u"look"_s) return;
    bool every = true;
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) {
        const bool any = e->data()->rowCount() > 0;
        e->linesCounted(any);
        every = every && any;
    }
    if (!m_saved) m_save->setEnabled(every || m_kind.forms.linesOptional);
}

// After a save the header, the money section, the code and barcode boxes and
// the line buttons wait for the next new document: a saved document cannot
// grow lines on screen that the database never gets.
void DocumentEntryForm::setHeaderEnabled(bool enabled) { m_headerPanel->setEnabled(enabled); }

void DocumentEntryForm::setInputsEnabled(bool enabled) {
    m_headerPanel->setEnabled(enabled);
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) e->setInputsEnabled(enabled);
}

QString DocumentEntryForm::number() const { return m_edits.value(u"Edit6"_s)->text(); }
QString DocumentEntryForm::partnerCode() const { return m_partner ? m_partner->code() : QString(); }
QString DocumentEntryForm::partnerDiscount() const { return m_partner ? m_partner->discount() : QString(); }
QLineEdit* DocumentEntryForm::partnerDiscountBox() const { return m_partner ? m_partner->discountBox() : nullptr; }

QString DocumentEntryForm::warehouseCode() const {
    if (m_kind.warehouses().empty()) return {};
    const Row r = lookupRow(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s, warehouseName());
    return r.value(u"ckbh"_s).toString();
}

void DocumentEntryForm::Edit1Exit() {
    ui::guarded(this, kFault, [this] { showHandlerName(); });
}

void DocumentEntryForm::showHandlerName() {
    const QString code = m_edits.value(u"Edit1"_s)->text().trimmed();
    const Row r = code.isEmpty() ? Row{} : lookupRow(shell::businessDb(), u"sp_ryb"_s, u"rybh"_s, code);
    m_edits.value(u"Edit2"_s)->setText(r.value(u"ryxm"_s).toString());
}

QString DocumentEntryForm::salesCode(const QString& column) const {
    return m_partner ? m_partner->salesCode(column) : QString();
}

void DocumentEntryForm::setPartner(const QString& wldwbh) {
    if (m_partner) m_partner->setPartner(wldwbh);
}

void DocumentEntryForm::takeHeaderTerms(qint64 contactId, const QString& hsl, const QString& jzfs,
                                        const QString& bbmc) {
    if (m_partner) m_partner->takeTerms(contactId, hsl, jzfs, bbmc);
}

void DocumentEntryForm::Edit3Exit() {
    if (m_partner) m_partner->codeLeft();
}

void DocumentEntryForm::ComboBox51Change() {
    if (m_partner) m_partner->contactChanged();
}

// The lists of the header boxes and the lines' units, read afresh: one step
// per list the opening names in its failure, then the others (the warehouses).
std::vector<ui::FillStep> DocumentEntryForm::listSteps() {
    std::vector<std::pair<QString, QString>> named{
        {u"sp_jzfsb"_s, u"结帐方式"_s},
        {u"sp_bbyhlb"_s, u"交易币别"_s},
        {u"sp_dwb"_s, u"单位"_s},
        // Kinds trading with customers receive by it.
        {u"sp_zffsb"_s, m_kind.header.salespersons ? u"支收方式"_s : u"支付方式"_s},
        {u"sp_zhxxb"_s, u"帐户名称"_s}};
    if (m_kind.header.category)
        named.push_back({m_kind.header.category->table, m_kind.header.category->label});
    QStringList tables;
    for (const auto& [table, noun] : named) tables << table;
    const auto refill = [this](const std::function<bool(const QString&)>& takes) {
        for (auto it = m_comboSources.cbegin(); it != m_comboSources.cend(); ++it)
            if (takes(it.value().first)) refillCombo(it.key());
    };
    std::vector<ui::FillStep> steps;
    for (const auto& [table, noun] : named) {
        steps.push_back({u"添加"_s + noun + u"时出现错误,可能是数据库连接中断引起的!"_s, [this, refill, table] {
                             refill([&](const QString& t) { return t == table; });
                             // Lines naming documents instead of goods have no units.
                             if (table != u"sp_dwb"_s ||
                                 std::ranges::none_of(m_sets, [](const auto& e) { return e->source().ofGoods(); }))
                                 return;
                             const QStringList units = namesOf(shell::businessDb(), table, u"dwmc"_s);
                             for (const std::unique_ptr<LineSetEditor>& e : m_sets)
                                 if (e->units()) e->units()->items = units;
                         }});
    }
    steps.push_back({kFault, [refill, tables] { refill([&](const QString& t) { return !tables.contains(t); }); }});
    return steps;
}

void DocumentEntryForm::ApplyEntrySettings() {
    const EntrySettings settings = loadEntrySettings(shell::businessDb(), m_kind.list.settingsPrefix);
    m_config = entryConfig(settings, m_kind.forms.defaultPriceSource, m_kind.categoryColumn(),
                           m_kind.forms.unknownPriceSource);
    m_edits.value(u"Edit1"_s)->setText(m_config.handler);
    showHandlerName();
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) e->grid()->setFieldShown(u"zk"_s, m_config.discountShown);
    // Red captions mark what the save requires, blue what it does not; each
    // section marks its own.
    for (QLabel* caption : m_handlerCaptions) forms::markRequired(caption, m_config.handlerRequired);
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->apply(m_config, settings);
    (m_config.cursorOnBarcode ? m_edits.value(u"Edit7"_s) : m_edits.value(u"Edit5"_s))->setFocus();
}

void DocumentEntryForm::ClearEntryForm() {
    for (QLineEdit* e : m_edits) e->clear();
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->clear();
    m_date->setDate(QDate::currentDate());
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) e->data()->emptyDataSet();
    m_goodsInfo->showGoods(QString());
    m_goodsShown = false;
    m_djbh.clear();
    m_saved = false;
    setInputsEnabled(true);
    updateSaveEnabled();
    setState();
}

bool DocumentEntryForm::LoadDocument(const QString& djbh) {
    db::Connection& c = shell::businessDb();
    const Row h = readHeader(c, m_kind, djbh);
    if (h.isEmpty()) {
        ui::information(this, u"无此单据,可能已被删除,请重新打开试试!"_s);
        return false;
    }
    m_djbh = djbh;
    m_date->setDate(db::toDateTime(h.value(u"kdrq"_s)).date());
    for (const auto& [box, column] : {std::pair{u"Edit6"_s, u"djbh"_s}, std::pair{u"Edit1"_s, u"jbrbh"_s},
                                      std::pair{u"Edit2"_s, u"jbrxm"_s}})
        m_edits.value(box)->setText(boxText(h.value(column)));
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->load(h);
    QStringList codes;
    for (const dataset::CustomColumn& col : *m_custom) codes << col.zdbh;
    for (size_t set = 0; set < m_sets.size(); ++set) {
        dataset::DataSet* d = m_sets[set]->data();
        d->disableControls();
        d->emptyDataSet();
        const bool ofGoods = m_sets[set]->source().ofGoods();
        for (const Row& r : readLines(c, m_kind, djbh, ofGoods ? reports::customSelectTail(codes) : QString(), int(set))) {
            QVariantList values;
            for (const QString& f : d->fieldNames()) values << r.value(f.toLower());
            d->appendRow(values);
        }
        d->enableControls();
        m_sets[set]->source().loaded(*m_sets[set]);
    }
    for (const std::unique_ptr<HeaderSection>& s : m_sections) s->shown(!lines()->isEmpty());
    return true;
}

void DocumentEntryForm::setState() {
    const bool look = Mode == u"look"_s;
    m_toolbar->setVisible(!look);
    m_lookBar->setVisible(look);
    if (Mode == u"add"_s) {
        setWindowTitle(u"添加"_s + m_kind.identity.noun);
        // A new document from a scope can be started again at any time.
        m_new->setEnabled(m_kind.forms.startsFromScope);
        m_save->setEnabled(m_kind.forms.linesOptional);
        m_audit->setEnabled(false);
        m_print->setEnabled(false);
    } else if (Mode == u"update"_s) {
        setWindowTitle(m_kind.forms.updateTitle.isEmpty() ? u"修改"_s + m_kind.identity.noun
                                                          : m_kind.forms.updateTitle);
        forms::setToolVisible(m_new, false);
        m_save->setEnabled(true);
        m_audit->setEnabled(false);
        m_print->setEnabled(false);
    } else {
        setWindowTitle(u"查看"_s + m_kind.identity.noun);
    }
    // A form editing lines only neither audits nor changes the header.
    if (m_kind.forms.linesOnly) {
        m_commands->setShown(u"SpeedButton60"_s, false);
        setHeaderEnabled(false);
    }
    m_commands->apply();
}

// The whole header, money section included, shows while the form leaves
// room for the lines below it; only a lower form scrolls it. The header never
// asks for more than the form has, so the form's least size stays as it is.
void DocumentEntryForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int others = minimumSizeHint().height() - m_headerScroll->minimumHeight();
    const int room = std::max(kLeastHeaderHeight, height() - others);
    m_headerScroll->setMinimumHeight(std::clamp(m_headerPanel->sizeHint().height() + 4, kLeastHeaderHeight, room));
}

void DocumentEntryForm::showEvent(QShowEvent* e) {
    EntryDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // Whichever list or picker opened it.
    placeOnScreen(Mode == u"look"_s);
    // An update or look form without its document, or with part of it, is
    // closed: a save from it would replace the stored document.
    const std::vector<forms::LinesGridSetup> grids = linesGridSetup();
    std::vector<ui::FillStep> steps{forms::numberFormatsStep(grids)};
    for (ui::FillStep& step : listSteps()) steps.push_back(std::move(step));
    steps.push_back({kDocumentFailed, [this] { ClearEntryForm(); }});
    steps.push_back({kDefaultsFailed, [this] { ApplyEntrySettings(); }});
    if (Mode != u"add"_s && HeaderQuery)
        steps.push_back({kDocumentFailed, [this] { return LoadDocument(HeaderQuery->currentNumber()); }});
    else if (Mode == u"look"_s && LookHeaders)
        steps.push_back({kDocumentFailed, [this] { return LoadDocument(currentNumberOf(LookHeaders)); }});
    steps.push_back({forms::kOpeningFailed, [this] {
                         if (Mode == u"look"_s) {
                             grid::MakeFormReadOnly(this);
                             updateLookButtons();
                         }
                         setState();
                         if (Mode == u"add"_s && m_kind.forms.startsFromScope) lockUntilScope();
                     }});
    steps.push_back(forms::sortingStep(grids));
    steps.push_back(forms::footersStep(grids));
    ui::fillForm(this, steps);
}

std::vector<forms::LinesGridSetup> DocumentEntryForm::linesGridSetup() const {
    std::vector<forms::LinesGridSetup> out;
    const std::vector<LineSet> sets = m_kind.lineSets();
    for (size_t set = 0; set < m_sets.size(); ++set) {
        const LineSetEditor& e = *m_sets[set];
        out.push_back({.grid = e.grid(),
                       .columns = sets.at(set).entryColumns,
                       .quantitySums = forms::presentFields(e.grid(), e.rules().quantitySums),
                       .amountSums = forms::presentFields(e.grid(), e.rules().amountSums)});
    }
    return out;
}

// Checks the boxes and lines and builds the draft; false after the message
// (the first failing check wins). The order: the required boxes, the
// handler's first and the department's next, the handler, the sections'
// stages (the kind's own boxes such as deposit and money, the warehouses, the
// partner, the lists), the lines, then the amounts against the total.
bool DocumentEntryForm::checkAndBuild(DocumentDraft& draft) {
    db::Connection& c = shell::businessDb();
    const auto refuse = [this](const QString& message, QWidget* focus) {
        ui::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    // A header shown as stored (a form editing lines only) is not checked again.
    const bool checked = !m_kind.forms.linesOnly;
    QLineEdit* jbr = m_edits.value(u"Edit1"_s);
    if (checked && m_config.handlerRequired && jbr->text().trimmed().isEmpty())
        return refuse(u"经办人编号不能为空!"_s, jbr);
    QVariantMap& h = draft.header;
    SaveCheck check{.header = h};
    // A check that failed without a message: the operator said no to its question.
    const auto failed = [&] { return check.message.isEmpty() ? false : refuse(check.message, check.focus); };
    const auto stage = [&](SaveStage st) { return !checked || checkSections(st, check) || failed(); };
    if (!stage(SaveStage::Required)) return false;
    h.insert(u"kdrq"_s, QDateTime(m_date->date(), QTime(0, 0)));
    if (jbr->text().trimmed().isEmpty()) {
        m_edits.value(u"Edit2"_s)->clear();
    } else if (checked) {
        const Row r = lookupRow(c, u"sp_ryb"_s, u"rybh"_s, jbr->text().trimmed());
        if (r.isEmpty()) return refuse(u"人员信息中没有这个人员编号!"_s, jbr);
        if (r.value(u"ryty"_s).toString() == u"Y"_s) return refuse(u"这个人员信息已经被停用,不能再用!"_s, jbr);
        m_edits.value(u"Edit2"_s)->setText(r.value(u"ryxm"_s).toString());
    }
    h.insert(u"jbrbh"_s, jbr->text().trimmed());
    h.insert(u"jbrxm"_s, m_edits.value(u"Edit2"_s)->text());
    for (SaveStage st : {SaveStage::Boxes, SaveStage::Warehouses, SaveStage::Partner, SaveStage::Lists})
        if (!stage(st)) return false;

    double total = 0;
    bool zero = false, negative = false, negativeAmount = false;
    draft.moreLines.resize(m_sets.size() - 1);
    for (size_t set = 0; set < m_sets.size(); ++set) {
        // A kind of several sets names the grid in its messages ("出库商品").
        const QString caption = set < size_t(m_kind.forms.lineCaptions.size()) ? m_kind.forms.lineCaptions[set] : QString();
        // The set's source checks its lines as only it knows them.
        if (!m_sets[set]->source().checkLines(*m_sets[set], caption, check)) return failed();
        dataset::DataSet* d = m_sets[set]->data();
        const LineRules& rules = m_sets[set]->rules();
        const int quantity = d->fieldIndex(rules.quantityColumn), amount = d->fieldIndex(rules.amountColumn);
        bool zeroHere = false;
        for (int r = 0; r < d->rowCount(); ++r) {
            const double sl = quantity < 0 ? 0.0 : d->number(r, quantity);
            const double je = amount < 0 ? 0.0 : d->number(r, amount);
            // A set stating its own questions asks those alone.
            if (rules.questions.empty()) {
                zeroHere = zeroHere || (quantity >= 0 && sl == 0);
                negative = negative || sl < 0;
                negativeAmount = negativeAmount || je < 0;
            }
            if (set == 0) total += je;
        }
        (set == 0 ? draft.lines : draft.moreLines[set - 1]) = m_sets[set]->rows();
        if (caption.isEmpty()) {
            zero = zero || zeroHere;
        } else if (zeroHere && !ui::question(this, caption + u"存在着一些数量等于零,是否真的要保存?"_s)) {
            return false;
        }
    }
    // A set's own questions, in its order, each leaving the grid on the first line it is about.
    for (const std::unique_ptr<LineSetEditor>& e : m_sets) {
        dataset::DataSet* d = e->data();
        for (const LineQuestion& q : e->rules().questions) {
            const int at = d->fieldIndex(q.column);
            for (int r = 0; at >= 0 && r < d->rowCount(); ++r) {
                const double v = d->number(r, at);
                if (q.zero ? v != 0 : v >= 0) continue;
                d->moveTo(r);
                if (!ui::question(this, q.text)) return false;
                break;
            }
        }
    }
    check.total = dataset::roundTo(total, ::gSpSz.jews);
    if (!stage(SaveStage::Total)) return false;
    if (zero && !ui::question(this, u"存在着一些商品的数量等于零,是否真的要保存?"_s)) return false;
    if (negative && !m_kind.questions.signedLines &&
        !ui::question(this, u"存在着一些商品的数量为负数,代表"_s + m_kind.negativeQuantityMeaning() +
                                u"的意思,是否真的要保存?"_s))
        return false;
    if (negativeAmount && !m_kind.questions.negativeAmountAtSave.isEmpty() &&
        !ui::question(this, u"存在着一些商品的金额为负数,代表"_s + m_kind.questions.negativeAmountAtSave +
                                u"的意思,是否真的要保存?"_s))
        return false;
    return true;
}

void DocumentEntryForm::SpeedButton2Click() {
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        if (!postPendingLine()) return;
        DocumentDraft draft;
        draft.mode = m_djbh.isEmpty() ? DocumentDraft::Mode::Add : DocumentDraft::Mode::Update;
        draft.djbh = m_djbh;
        if (!checkAndBuild(draft)) return;
        const SaveResult r = m_hooks->save(*this, draft);
        if (!r.ok()) return ui::information(this, r.message);
        m_djbh = r.djbh;
        m_edits.value(u"Edit6"_s)->setText(r.djbh);
        m_saved = true;
        // The document is stored: the form is in its saved state whatever
        // reading it back does, so a failed read never invites a second save.
        m_save->setEnabled(false);
        m_new->setEnabled(Mode == u"add"_s);
        m_audit->setEnabled(true);
        m_print->setEnabled(true);
        setInputsEnabled(false);
        const bool reread = ui::guarded(this, kFault, [&] {
            LoadDocument(r.djbh);  // the lines get their ids, so a second save updates them
            if (HeaderQuery) HeaderQuery->reload(r.djbh);
        });
        if (!reread) return;
        if (m_config.afterSave == u"1"_s && Mode == u"add"_s) {
            SpeedButton1Click();
        } else if (m_config.afterSave == u"2"_s && m_commands->allowed(u"SpeedButton9"_s)) {
            // Printing after a save needs the print right like the print button does.
            SpeedButton9Click();
        }
    });
}

void DocumentEntryForm::SpeedButton1Click() {
    if (m_kind.forms.startsFromScope) return newFromScope();
    ui::guarded(this, kFault, [this] {
        for (const ui::FillStep& step : listSteps()) step.run();
        ClearEntryForm();
        ApplyEntrySettings();
    });
}

// 开新单 of a kind starting from a scope: the scope first; only once one is
// chosen is the form cleared, its settings read again (a changed price
// source applies to the new document) and the scope's lines loaded.
void DocumentEntryForm::newFromScope() {
    if (m_save->isEnabled() && !ui::question(this, m_kind.forms.unsavedNewQuestion)) return;
    bool chosen = false;
    ui::guarded(this, kFault, [this, &chosen] { chosen = lineSet(0).source().chooseScope(*this); });
    if (!chosen) return;
    if (!ui::guarded(this, kFault, [this] {
            for (const ui::FillStep& step : listSteps()) step.run();
            ClearEntryForm();
            ApplyEntrySettings();
        }))
        return;
    const std::optional<LineSource::Scope> scope = lineSet(0).source().takeScope(*this);
    if (!scope) {
        m_save->setEnabled(false);
        return;
    }
    if (m_warehouses) m_warehouses->setName(0, scope->warehouseName);
    // Each field takes the scope's column of its name, found once.
    dataset::DataSet* d = lines();
    std::vector<qsizetype> from;
    for (const QString& f : d->fieldNames()) from.push_back(scope->columns.indexOf(f));
    d->disableControls();
    d->reserve(d->rowCount() + int(scope->rows.size()));
    for (const QVariantList& values : scope->rows) d->appendRow(values, from);
    d->enableControls();
    d->first();
    // The grid stands on the first line, the goods frame following it.
    if (d->rowCount() > 0) lineSet(0).standOnLine(0);
    // A loaded scope may be saved even without lines: the count of a
    // warehouse holding no stock rows records that nothing was there.
    m_save->setEnabled(true);
    (m_config.cursorOnBarcode ? m_edits.value(u"Edit7"_s) : m_edits.value(u"Edit5"_s))->setFocus();
}

void DocumentEntryForm::lockUntilScope() {
    setInputsEnabled(false);
    m_save->setEnabled(false);
}

// 审核 and 打印 act on this form's own document, whatever row the list shows.
void DocumentEntryForm::SpeedButton60Click() {
    if (!m_commands->enter(u"SpeedButton60"_s) || !HeaderQuery || m_djbh.isEmpty()) return;
    HeaderQuery->auditNumber(m_djbh, this);
    ui::guarded(this, kFault, [this] {
        if (readHeader(shell::businessDb(), m_kind, m_djbh).value(u"sfsh"_s).toString() == u"Y"_s)
            m_audit->setEnabled(false);
    });
}

void DocumentEntryForm::SpeedButton9Click() {
    if (!m_commands->enter(u"SpeedButton9"_s) || !HeaderQuery || m_djbh.isEmpty()) return;
    HeaderQuery->printNumber(m_djbh, this);
}

grid::DataGrid* DocumentEntryForm::lookRows() const { return HeaderQuery ? HeaderQuery->headerGrid() : LookHeaders; }

void DocumentEntryForm::updateLookButtons() { forms::followLookRows(m_lookBar, lookRows()); }

void DocumentEntryForm::neighbour(int step) {
    grid::DataGrid* g = lookRows();
    if (!g) return;
    const int row = g->currentIndex().row() + step;
    const QString noun =
        m_kind.forms.browseNoun.isEmpty() ? m_kind.identity.documentNoun : m_kind.forms.browseNoun;
    const QString message = (step < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + noun + u"!"_s;
    if (row < 0 || row >= g->rowCount()) return ui::information(this, message);
    const QString djbh = g->dataSet()->text(row, g->dataSet()->fieldIndex(u"djbh"_s));
    if (!djbh.startsWith(m_kind.identity.prefix)) {
        // A screen listing several kinds is left on the row reached.
        if (!HeaderQuery) g->selectRow(row);
        ui::information(this, message);
        return (void)close();
    }
    if (HeaderQuery) HeaderQuery->locate(djbh);
    else g->selectRow(row);
    if (ui::fillForm(this, {{kFault, [&] { return LoadDocument(djbh); }}})) updateLookButtons();
}

void DocumentEntryForm::SpeedButton57Click() { neighbour(-1); }
void DocumentEntryForm::SpeedButton58Click() { neighbour(1); }

bool DocumentEntryForm::unsaved() const {
    if (Mode == u"look"_s || !m_save->isVisibleTo(this)) return false;
    if (m_save->isEnabled()) return true;
    // A kind wanting lines in every set keeps 保存 off while one set is
    // empty; the lines typed into the others are typed all the same.
    return !m_saved && std::any_of(m_sets.begin(), m_sets.end(), [](const std::unique_ptr<LineSetEditor>& e) {
        return e->data()->rowCount() > 0;
    });
}

}  // namespace ld::family
