#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QScreen>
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
GoodsPicker gPicker;

// The document number of a grid's current row; empty when it has none.
QString currentNumberOf(const grid::DataGrid* g) {
    const dataset::DataSet* d = g->dataSet();
    const int row = g->currentIndex().row();
    if (!d || row < 0 || row >= d->rowCount()) return {};
    return d->text(row, d->fieldIndex(u"djbh"_s));
}

// The decimals of the system's formats the lines are rounded to.
LineDecimals lineDecimals() {
    return {dataset::formatDecimals(::gSpSz.slgs), dataset::formatDecimals(::gSpSz.djgs),
            dataset::formatDecimals(::gSpSz.jegs)};
}

// A stored value as a header box shows it: a NULL is an empty box on both
// backends (PostgreSQL hands a NULL number back as a typed value that reads "0").
QString boxText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

void setGoodsPicker(GoodsPicker picker) { gPicker = std::move(picker); }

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
    : QDialog(parent), m_kind(kind), m_hooks(hooks ? std::move(hooks) : std::make_shared<DocumentHooks>()),
      m_custom(std::make_unique<std::vector<dataset::CustomColumn>>(documentCustomColumns())),
      m_data(std::make_unique<dataset::DataSet>()) {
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
        shell::showHelp(this, m_kind.helpChapter.split(u'\\', Qt::SkipEmptyParts), m_kind.listCaption);
    });
    connect(exit, &QToolButton::clicked, this, &QDialog::close);
    m_lookBar = new QWidget(this);
    m_lookBar->setObjectName(u"Panel23"_s);
    auto* look = new QHBoxLayout(m_lookBar);
    const auto lookButton = [&](const char* name, const QString& text) {
        return forms::panelButton(m_lookBar, look, name, text);
    };
    connect(lookButton("SpeedButton57", u"上一笔&F"_s), &QToolButton::clicked, this, &DocumentEntryForm::SpeedButton57Click);
    connect(lookButton("SpeedButton58", u"下一笔&N"_s), &QToolButton::clicked, this, &DocumentEntryForm::SpeedButton58Click);
    connect(lookButton("SpeedButton59", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::close);
    layout->addWidget(m_lookBar);
    m_lookBar->hide();
    // Look mode makes the form read-only but keeps its own moving buttons.
    m_lookBar->setProperty("embeddedFrame", true);

    // Header and lines on the left, the goods-information frame on the right.
    auto* body = new QWidget(this);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    h->addLayout(left, 1);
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
        buildLines(lines, set);
        left->addWidget(lines, 1);
    }
    m_goodsInfo = Tsp_sp01_frm::embed(body);
    // Look mode leaves the frame usable: it only shows. Lines naming
    // documents instead of goods have no goods to show.
    m_goodsInfo->parentWidget()->setProperty("embeddedFrame", true);
    m_goodsInfo->parentWidget()->setVisible(std::ranges::any_of(
        m_sets, [](const LineGrid& g) { return g.rules.fill != GoodsFill::Documents; }));
    layout->addWidget(body, 1);
    resize(900, 650);
}

// The grid goes first: it reads the lines dataset until it is gone.
DocumentEntryForm::~DocumentEntryForm() {
    for (const LineGrid& g : m_sets) delete g.grid;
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
    b->setText(u"▼"_s);
    b->setToolTip(u"选择"_s);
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
        forms::pickIntoList(box, src.first, src.second, pick);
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
    m_sections = headerSections(m_kind, m_hooks.get());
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

namespace {

// The object names of each line set's line bar and grid: the first set's as
// every kind has them, the second's as a kind of two sets names them; a third
// set and any after it take the first set's names with "_" and the set's
// number, so no two sets share a name.
struct LineNames {
    const char *panel, *code, *barcode, *add, *remove, *removeAll, *goods, *other, *menu, *grid;
};
const LineNames kLineNames[] = {
    {"Panel3", "Edit5", "Edit7", "SpeedButton7", "SpeedButton10", "SpeedButton_delall", "SpeedButton8",
     "SpeedButton111", "PopupMenu4", "DBGridEh1"},
    {"Panel31", "Edit51", "Edit71", "SpeedButton71", "SpeedButton101", "SpeedButton_2delall", "SpeedButton81",
     "SpeedButton1111", "PopupMenu41", "DBGridEh3"},
};

}  // namespace

void DocumentEntryForm::buildLines(QWidget* host, int set) {
    const bool named = size_t(set) < std::size(kLineNames);
    const LineNames& names = kLineNames[named ? size_t(set) : 0];
    const auto name = [named, set](const char* n) {
        return named ? QString::fromLatin1(n) : QString::fromLatin1(n) + u'_' + QString::number(set);
    };
    LineGrid lg;
    if (set == 0) {
        lg.data = m_data.get();
    } else {
        m_moreData.push_back(std::make_unique<dataset::DataSet>());
        lg.data = m_moreData.back().get();
    }
    dataset::DataSet* data = lg.data;
    const LineSet lineSet = m_kind.lineSets().at(size_t(set));
    lg.rules = lineSet.rules;
    const bool ofGoods = lg.rules.fill != GoodsFill::Documents;
    auto* v = new QVBoxLayout(host);
    auto* panel = new QWidget(host);
    panel->setObjectName(name(names.panel));
    lg.tools = panel;
    auto* h = new QHBoxLayout(panel);
    const auto box = [&](const char* objectName, const QString& text, bool shown) {
        auto* l = new QLabel(text, panel);
        h->addWidget(l);
        auto* e = new QLineEdit(panel);
        e->setObjectName(name(objectName));
        m_edits.insert(e->objectName(), e);
        h->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, [this, set] { addTypedLine(set); });
        l->setVisible(shown);
        e->setVisible(shown);
        return e;
    };
    lg.code = box(names.code, ofGoods ? u"商品编号"_s : lg.rules.keyLabel, true);
    lg.barcode = box(names.barcode, u"条码"_s, ofGoods);
    const auto button = [&](const char* objectName, const QString& text) {
        return forms::panelButton(panel, h, objectName, text);
    };
    connect(button(names.add, u"增行&Y"_s), &QToolButton::clicked, this, [this, set] { addTypedLine(set); });
    lg.deleteLine = button(names.remove, u"删行&D"_s);
    connect(lg.deleteLine, &QToolButton::clicked, this, [this, set] { deleteLine(set); });
    lg.deleteAll = button(names.removeAll, u"删除全部&C"_s);
    connect(lg.deleteAll, &QToolButton::clicked, this, [this, set] { deleteAllLines(set); });
    // The picker of the set's lines: goods, or the documents lines name.
    QToolButton* goods = button(names.goods, ofGoods ? u"商品信息&A"_s : lg.rules.keyLabel + u"&E"_s);
    goods->setVisible(!ofGoods || bool(gPicker));
    connect(goods, &QToolButton::clicked, this, [this, set, ofGoods] {
        if (m_saved) return;
        ui::guarded(this, kFault, [this, set, ofGoods] {
            if (ofGoods) return openGoodsPicker({}, false, 1, set);
            if (postPendingLine()) m_hooks->pickLines(*this, set, false);
        });
    });
    QToolButton* other = button(names.other, u"其它信息&B"_s);
    auto* menu = new QMenu(this);
    menu->setObjectName(name(names.menu));
    other->setMenu(menu);
    other->setPopupMode(QToolButton::InstantPopup);
    if (set == 0) m_hooks->fillOtherMenu(*this, menu);
    else m_hooks->fillSetMenu(*this, menu, set);
    other->setVisible(!menu->actions().isEmpty());
    v->addWidget(panel);

    using dataset::FieldType;
    data->addField(u"id"_s, FieldType::Integer);
    data->addField(u"djbh"_s, FieldType::Text, 100);
    for (const QString& f : lineSet.columns) {
        const bool number = lg.rules.isNumber(f);
        // A line naming a document keeps that document's date `rq`.
        const FieldType type = number            ? FieldType::Float
                               : f == u"ydid"_s ? FieldType::Integer
                               : f == u"rq"_s   ? FieldType::Date
                                                 : FieldType::Text;
        data->addField(f, type, 250);
    }
    if (ofGoods) dataset::AddCustomFields(*data, *m_custom, u"N"_s, u"N"_s, nullptr, ::gSpSz.tygs);
    data->addBeforePost([this](dataset::DataSet& d, QString& message) { return linePost(d, message); });
    auto* g = new grid::DataGrid(host);
    lg.grid = g;
    g->setObjectName(name(names.grid));
    // Room for a dozen lines even when the dialog opens at its smallest.
    g->setMinimumHeight(140);
    g->setDataSet(data);
    forms::designColumns(g, lineSet.entryColumns);
    if (ofGoods) grid::AddCustomColumns(nullptr, g, u"N"_s, u"N"_s, u"N"_s, nullptr, *m_custom, ::gSpSz.tygs);
    if (gPicker || !ofGoods) {
        g->setItemDelegateForColumn(g->columnOf(lg.rules.keyColumn),
                                    new forms::CellButtonDelegate(g, [this, g, set](const QModelIndex& index) {
                                        g->setCurrentIndex(index);
                                        if (set == 0) return DBGridEh1Columns0EditButtonClick();
                                        if (m_sets[size_t(set)].rules.fill == GoodsFill::Documents)
                                            return pickOver(set);
                                        if (g->isReadOnly()) return;
                                        ui::guarded(this, kFault, [this, set] {
                                            openGoodsPicker({}, true, lines(set)->isEmpty() ? 1 : 100, set);
                                        });
                                    }));
        // A line naming a document shows the whole number beside the cell's button.
        if (!ofGoods)
            g->setFieldWidth(lg.rules.keyColumn,
                             std::max(g->fieldWidth(lg.rules.keyColumn),
                                      forms::CellButtonDelegate::widthFor(g, u"CJ2612310001"_s)));
    }
    connect(g, &QAbstractItemView::clicked, this, [this, set] { showLineGoods(set); });
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, set] { showLineGoods(set); });
    if (!ofGoods) {
        // Lines are typed into the grid: Down past the last line and Insert
        // start one (eventFilter), and leaving a line posts it, a new line
        // left untouched going away.
        g->installEventFilter(this);
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, set, g](const QModelIndex& now) {
            dataset::DataSet* d = lines(set);
            if (d->state() != dataset::State::Browse && now.row() != d->current()) postPendingLine();
            // A dropped line moved the rows below it up; the lines follow the grid again.
            const int row = g->currentIndex().row();
            if (d->state() == dataset::State::Browse && row >= 0 && row != d->current()) d->moveTo(row);
        });
    }
    g->setReadOnly(false);
    g->setEditableFields(lg.rules.editable);
    // The unit is picked from the units of sp_dwb, never typed: a free text
    // without a conversion row would count one to one in stock.
    if (g->columnOf(u"spdwmc"_s) >= 0 && lg.rules.editable.contains(u"spdwmc"_s)) {
        lg.units = new grid::PickListDelegate(g, u"spdwmcList"_s, false);
        g->setItemDelegateForColumn(g->columnOf(u"spdwmc"_s), lg.units);
    }
    // The lines take the widths and order saved for the list's lines grid;
    // every designed column stays shown. Without them the form still opens.
    const QString layoutKey = linesLayoutKey(m_kind.listForm, size_t(set));
    if (!grid::ApplyGridLayout(shell::businessDb(), layoutKey, g, true)) ui::information(this, forms::kColumnsNotLoaded);
    connect(g->dataModel(), &dataset::DataSetModel::postRefused, this,
            [this, set](const QString& message) { postRefused(message, set); });
    connect(g->dataModel(), &QAbstractItemModel::dataChanged, this, &DocumentEntryForm::updateSaveEnabled);
    // A retyped code refills its line in place: the frame follows the new goods.
    connect(g->dataModel(), &QAbstractItemModel::dataChanged, this, [this, set] { showLineGoods(set); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(g->dataModel(), signal, this, &DocumentEntryForm::updateSaveEnabled);
    connect(g->dataModel(), &QAbstractItemModel::modelReset, this, &DocumentEntryForm::updateSaveEnabled);
    v->addWidget(g, 1);
    if (set == 0) {
        m_grid = g;
        m_units = lg.units;
        m_lineTools = lg.tools;
        m_deleteLine = lg.deleteLine;
        m_deleteAll = lg.deleteAll;
    }
    m_sets.push_back(lg);
}

int DocumentEntryForm::setOf(const dataset::DataSet* d) const {
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i].data == d) return int(i);
    return 0;
}

QString DocumentEntryForm::warehouseNameOf(int role) const {
    return m_warehouses && role >= 0 ? m_warehouses->name(size_t(role)) : QString();
}

QString DocumentEntryForm::setWarehouseName(int set) const {
    for (const MovementLeg& leg : m_kind.movementLegs())
        if (leg.lineSet == set) return warehouseNameOf(leg.warehouse);
    return warehouseNameOf(0);
}

namespace {

bool sameNumber(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

}  // namespace

// Completes a line from its goods item, rounds its numbers to their formats
// and checks it; refusing leaves the caller to cancel the row, so no
// half-made line stays behind. An empty message cancels without one.
bool DocumentEntryForm::linePost(dataset::DataSet& d, QString& message) {
    if (m_sets[size_t(setOf(&d))].rules.fill == GoodsFill::Documents) return m_hooks->postLine(*this, setOf(&d), d, message);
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
    const int set = setOf(&d);
    if (d.getText(u"spmc"_s).isEmpty() || retyped) {
        // No stock unit cost: the line is refused with the routine's message.
        const std::optional<QVariantMap> filled = goodsLineValues(set, goods, message);
        if (!filled) return false;
        for (const QString& f : d.fieldNames()) {
            if (f.compare(u"id"_s, Qt::CaseInsensitive) == 0 || f.compare(u"djbh"_s, Qt::CaseInsensitive) == 0) continue;
            if (retyped || d.get(f).isNull() || d.getText(f).isEmpty()) d.set(f, filled->value(f));
        }
    }
    // The set's numbers as its rules take them: a changed quantity, price
    // or discount of a stored line computes its amount again, otherwise a
    // typed amount stands.
    LineGrid& lg = m_sets[size_t(set)];
    const LineRules& rules = lg.rules;
    // The set's rules compiled once on the grid's own number fields: a
    // number the grid lacks is left out, a factor it lacks counts 1.
    if (!lg.numbers) {
        LineSet numbers{.table = {}, .columns = {}, .rules = rules};
        for (const QString& f : d.fieldNames())
            if (rules.isNumber(f)) numbers.columns << f;
        lg.numbers = std::make_shared<const CompiledLineSet>(compileLineSet(numbers));
    }
    const CompiledLineSet& numbers = *lg.numbers;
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
    // Without stock a negative line would mean nothing: no goods go out of a
    // requisition or an order. A return's lines are never negative either:
    // its direction is the kind's.
    const bool nonNegative = m_kind.movementLegs().empty() || m_kind.nonNegativeLines;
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

// A line the operator typed stays open with its values after a refusal, so
// it can be corrected; it cannot be left until it passes or is deleted.
void DocumentEntryForm::postRefused(const QString& message, int set) {
    if (message.isEmpty()) lines(set)->cancel();  // the price source found no price: the line is dropped
    else ui::information(this, message);
    updateSaveEnabled();
}

bool DocumentEntryForm::appendLine(const QVariantMap& values, const dataset::DataSet* customSource) {
    return appendLineTo(0, values, customSource);
}

bool DocumentEntryForm::appendLinesTo(const std::vector<std::pair<int, QVariantMap>>& values) {
    std::vector<int> counts;
    for (const LineGrid& g : m_sets) counts.push_back(g.data->rowCount());
    for (const auto& [set, line] : values) {
        if (appendLineTo(set, line)) continue;
        // All or none: the lines appended before the refused one go again.
        for (size_t i = 0; i < m_sets.size(); ++i) {
            dataset::DataSet* d = m_sets[i].data;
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
    dataset::DataSet* const d = lines(set);
    d->append();
    for (auto it = values.begin(); it != values.end(); ++it)
        if (d->hasField(it.key())) d->set(it.key(), it.value());
    if (customSource) {
        // Only the columns the source carries: a source without them copies none.
        std::vector<dataset::CustomColumn> present;
        for (const dataset::CustomColumn& col : *m_custom)
            if (customSource->hasField(col.zdbh)) present.push_back(col);
        dataset::CopyCustomColumnValues(*customSource, *d, u"N"_s, present);
    }
    if (!d->post()) {
        // A line made by a button or a picker is dropped whole when refused.
        const QString message = d->lastError();
        d->cancel();
        if (!message.isEmpty()) ui::information(this, message);
        updateSaveEnabled();
        return false;
    }
    // The grid stands on the new line, the goods frame following it, also
    // when the grid was empty and had no current line yet.
    standOnLine(set, d->current());
    updateSaveEnabled();
    return true;
}

std::optional<QVariantMap> DocumentEntryForm::goodsLineValuesFor(int set, const Row& goods) {
    QString failure;
    std::optional<QVariantMap> v = goodsLineValues(set, goods, failure);
    if (!v && !failure.isEmpty()) ui::information(this, failure);
    return v;
}

std::optional<QVariantMap> DocumentEntryForm::goodsLineValues(int set, const Row& goods, QString& failure) const {
    if (m_sets[size_t(set)].rules.fill == GoodsFill::BookStock) {
        std::optional<QVariantMap> v = m_hooks->goodsLine(*this, set, goods);
        if (!v) return std::nullopt;  // refused without a word: the caller drops the line
        for (const dataset::CustomColumn& col : *m_custom) v->insert(col.zdbh, goods.value(col.zdbh.toLower()));
        return v;
    }
    QVariantMap v;
    for (const char* f : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc"})
        v.insert(QString::fromLatin1(f), goods.value(QString::fromLatin1(f)));
    // A default quantity that is no usable number counts as none.
    const dataset::CheckedNumber sl = dataset::parseNumber(m_config.quantity, kDefaultQuantity);
    v.insert(u"sl"_s, sl.ok() ? sl.value : 0.0);
    const std::optional<double> price =
        priceFor(shell::businessDb(), goods, m_config.priceSource, setWarehouseName(set));
    if (!price) {
        failure = goods::kNoStockCost;
        return std::nullopt;
    }
    v.insert(u"dj"_s, dataset::roundTo(*price, dataset::formatDecimals(::gSpSz.djgs)));
    for (const dataset::CustomColumn& col : *m_custom) v.insert(col.zdbh, goods.value(col.zdbh.toLower()));
    v.insert(u"zk"_s, m_config.discountShown
                          ? discountFor(m_config.discountRule, m_config.discountFactor, goods, partnerDiscount())
                          : 1.0);
    return v;
}

bool DocumentEntryForm::appendGoods(const Row& goods) {
    const std::optional<QVariantMap> v = goodsLineValuesFor(0, goods);
    return v && appendLine(*v);
}

void DocumentEntryForm::SpeedButton7Click() { addTypedLine(0); }

void DocumentEntryForm::addTypedLine(int set) {
    if (m_saved) return;  // a saved document takes no lines until 开新单
    ui::guarded(this, kFault, [this, set] {
        QLineEdit* code = m_sets[size_t(set)].code;
        if (m_sets[size_t(set)].rules.fill == GoodsFill::Documents) {
            if (postPendingLine() && m_hooks->addTypedLine(*this, set, code->text())) code->clear();
            code->setFocus();
            return;
        }
        QLineEdit* barcode = m_sets[size_t(set)].barcode;
        const auto appendGoods = [this, set](const Row& goods) {
            if (listedAlready(set, goods.value(u"spbh"_s).toString())) return false;
            const std::optional<QVariantMap> v = goodsLineValuesFor(set, goods);
            return v && appendLineTo(set, *v);
        };
        db::Connection& c = shell::businessDb();
        if (!code->text().trimmed().isEmpty()) {
            const QString typed = code->text().trimmed();
            std::vector<Row> found = goodsByCode(c, typed);
            if (found.empty()) return ui::information(this, u"没有这个商品编号!"_s);
            Row pick = found.front();
            if (found.size() > 1) {
                if (gPicker) {
                    openGoodsPicker(typed, true, 1, set);
                    code->clear();
                    return;
                }
                pick = lookupRow(c, u"sp_spb"_s, u"spbh"_s, typed);
                if (pick.isEmpty()) return ui::information(this, u"没有这个商品编号!"_s);
            }
            if (pick.value(u"spty"_s).toString() == u"Y"_s) return ui::information(this, u"此商品信息已停用!"_s);
            if (appendGoods(pick)) code->clear();
            return;
        }
        if (!barcode->text().trimmed().isEmpty()) {
            // Whatever the scan gave, the box keeps it selected with the
            // focus, so the next scan replaces it.
            const auto selectScan = qScopeGuard([barcode] {
                barcode->setFocus();
                barcode->selectAll();
            });
            const QString scanned = barcode->text().trimmed();
            const std::vector<Row> found = goodsByBarcode(c, scanned);
            if (found.empty()) return ui::information(this, u"没有这个条码的商品信息!"_s);
            // A barcode several goods carry: the operator chooses among them, as for a typed code.
            if (found.size() > 1 && gPicker) return openGoodsPicker({}, true, 1, set, scanned);
            if (found.front().value(u"spty"_s).toString() == u"Y"_s)
                return ui::information(this, u"此条码的商品信息已停用!"_s);
            Row goods = found.front();
            goods.insert(u"sptxm"_s, scanned);
            appendGoods(goods);
            return;
        }
        ui::information(this, u"请输入商品编号或条码!"_s);
    });
}

bool DocumentEntryForm::listedAlready(int set, const QString& spbh) {
    if (!m_sets[size_t(set)].rules.uniqueGoods) return false;
    dataset::DataSet* d = lines(set);
    const int at = d->locate({u"spbh"_s}, {spbh}, true);
    if (at < 0) return false;
    ui::information(this, u"网格中已经存在商品编号"_s + spbh + u"的信息了!"_s);
    d->moveTo(at);
    return true;
}

bool DocumentEntryForm::postPendingLine() {
    for (size_t set = 0; set < m_sets.size(); ++set) {
        dataset::DataSet* d = m_sets[set].data;
        if (m_sets[set].rules.fill == GoodsFill::Documents) {
            m_sets[set].grid->closeCellEditor();
            // A line started in the grid that nothing was typed into goes away.
            if (isFreshLine(int(set))) {
                d->cancel();
                updateSaveEnabled();
                continue;
            }
        }
        if (d->state() == dataset::State::Browse || d->post()) continue;
        postRefused(d->lastError(), int(set));
        return false;
    }
    return true;
}

QString DocumentEntryForm::warehouseBoxName(size_t role) {
    return u"ComboBox12"_s + QString::number(role);
}

QString DocumentEntryForm::warehouseLabel(size_t role) const {
    return m_warehouses ? m_warehouses->label(role) : m_kind.forms.warehouseLabel;
}

QString DocumentEntryForm::warehouseName() const { return warehouseNameOf(0); }

void DocumentEntryForm::openGoodsPicker(const QString& code, bool once, int mode, int set, const QString& barcode) {
    if (!gPicker) return;
    if (!postPendingLine()) return;
    if (m_sets[size_t(set)].rules.fill == GoodsFill::BookStock) {
        // The picker reads each goods item's book stock in the set's warehouse.
        mode = mode >= goods::kPickPricedOver ? goods::kPickStocktakeOver : goods::kPickStocktake;
        ::gPickCkbh = lookupRow(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s, setWarehouseName(set)).value(u"ckbh"_s).toString();
    }
    gPicker(this, {.lines = lines(set), .mode = mode, .code = code, .barcode = barcode, .warehouseName = setWarehouseName(set),
                   .discountBox = partnerDiscountBox(), .config = &m_config, .once = once});
    updateSaveEnabled();
}

void DocumentEntryForm::SpeedButton8Click() {
    if (m_saved) return;
    ui::guarded(this, kFault, [this] { openGoodsPicker({}, false); });
}

// Mode 100 writes the picked goods over the current line; a read-only grid
// (saved or looked-at documents) opens nothing.
void DocumentEntryForm::DBGridEh1Columns0EditButtonClick() {
    if (m_grid->isReadOnly()) return;
    if (m_sets.front().rules.fill == GoodsFill::Documents) return pickOver(0);
    ui::guarded(this, kFault, [this] {
        if (m_data->isEmpty()) {
            // An empty grid has no line to replace: the pick starts one.
            return openGoodsPicker({}, true);
        }
        openGoodsPicker({}, true, 100);
    });
}

// The picker of a set of lines naming documents, its pick written over the
// current line: a new line nothing was typed into is the line it fills.
void DocumentEntryForm::pickOver(int set) {
    grid::DataGrid* g = lineGrid(set);
    if (g->isReadOnly()) return;
    // The cell's open editor must not write its text over the pick later.
    g->closeCellEditor();
    ui::guarded(this, kFault, [this, set] {
        if (isFreshLine(set) || postPendingLine()) m_hooks->pickLines(*this, set, true);
    });
}

bool DocumentEntryForm::isFreshLine(int set) const {
    const dataset::DataSet* d = lines(set);
    if (d->state() != dataset::State::Insert) return false;
    for (const QString& f : m_sets[size_t(set)].rules.editable)
        if (!d->get(f).isNull() && !d->getText(f).trimmed().isEmpty()) return false;
    return true;
}

void DocumentEntryForm::newGridLine(int set, bool atEnd) {
    grid::DataGrid* g = lineGrid(set);
    dataset::DataSet* d = lines(set);
    if (g->isReadOnly() || !postPendingLine()) return;
    if (atEnd || d->isEmpty()) d->append();
    else d->insert();
    const QModelIndex cell = g->dataModel()->index(d->current(), g->columnOf(m_sets[size_t(set)].rules.keyColumn));
    g->setCurrentIndex(cell);
    g->edit(cell);
}

bool DocumentEntryForm::eventFilter(QObject* watched, QEvent* event) {
    for (size_t set = 0; set < m_sets.size() && event->type() == QEvent::KeyPress; ++set) {
        grid::DataGrid* g = m_sets[set].grid;
        if (watched != g) continue;
        const dataset::DataSet* d = m_sets[set].data;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = g->currentIndex().row();
        const bool down = key == Qt::Key_Down && (d->isEmpty() || row == d->rowCount() - 1);
        // Down past the last line starts a new one, Insert one before the
        // current line; a cell editor open in the grid keeps its keys.
        const QWidget* focus = QApplication::focusWidget();
        const bool cellOpen = focus && focus != g && g->isAncestorOf(focus);
        if ((down || key == Qt::Key_Insert) && !g->isReadOnly() && !cellOpen) {
            // A new line nothing was typed into stays the only new one.
            if (down && d->state() == dataset::State::Insert) return true;
            ui::guarded(this, kFault, [&] { newGridLine(int(set), down); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentEntryForm::showLineGoods(int set) {
    if (m_sets[size_t(set)].rules.fill == GoodsFill::Documents) return;
    const dataset::DataSet* d = lines(set);
    const int row = lineGrid(set)->currentIndex().row();
    const int field = d->fieldIndex(u"spbh"_s);
    const QString spbh = row >= 0 && row < d->rowCount() ? d->text(row, field) : QString();
    if (m_goodsShown && spbh == m_shownGoods) return;  // every typed cell changes data: look the goods up once
    m_goodsShown = true;
    m_shownGoods = spbh;
    m_goodsInfo->showGoods(spbh);
}

void DocumentEntryForm::SpeedButton10Click() { deleteLine(0); }

void DocumentEntryForm::deleteLine(int set) {
    if (m_saved) return;
    dataset::DataSet* const d = lines(set);
    if (d->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    // A line still being typed goes without passing its check: a new one
    // vanishes with the cancel, an edited one is removed as stored.
    const bool inserting = d->state() == dataset::State::Insert;
    if (d->state() != dataset::State::Browse) d->cancel();
    if (!inserting && !d->isEmpty()) d->remove();
    updateSaveEnabled();
}

void DocumentEntryForm::SpeedButton_delallClick() { deleteAllLines(0); }

void DocumentEntryForm::deleteAllLines(int set) {
    if (m_saved) return;
    if (lines(set)->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除全部数据吗?"_s)) return;
    lines(set)->emptyDataSet();
    updateSaveEnabled();
}

// 保存 needs lines in every set: an assembly saves nothing without both
// what it consumes and what it produces.
void DocumentEntryForm::updateSaveEnabled() {
    m_hooks->linesChanged(*this);
    if (Mode == u"look"_s) return;
    bool every = true;
    for (const LineGrid& g : m_sets) {
        const bool any = g.data->rowCount() > 0;
        g.deleteLine->setEnabled(any);
        g.deleteAll->setEnabled(any);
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
    for (const LineGrid& g : m_sets) {
        g.tools->setEnabled(enabled);
        g.grid->setReadOnly(!enabled);
    }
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
    std::vector<std::pair<QString, QString>> named{{u"sp_jzfsb"_s, u"结帐方式"_s},
                                                   {u"sp_bbyhlb"_s, u"交易币别"_s},
                                                   {u"sp_dwb"_s, u"单位"_s},
                                                   // Kinds trading with customers receive by it.
                                                   {u"sp_zffsb"_s, m_kind.salespersons ? u"支收方式"_s : u"支付方式"_s},
                                                   {u"sp_zhxxb"_s, u"帐户名称"_s}};
    if (m_kind.category) named.push_back({m_kind.category->table, m_kind.category->label});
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
                             if (table != u"sp_dwb"_s || std::ranges::all_of(m_sets, [](const LineGrid& g) {
                                     return g.rules.fill == GoodsFill::Documents;
                                 }))
                                 return;
                             const QStringList units = namesOf(shell::businessDb(), table, u"dwmc"_s);
                             for (const LineGrid& g : m_sets)
                                 if (g.units) g.units->items = units;
                         }});
    }
    steps.push_back({kFault, [refill, tables] { refill([&](const QString& t) { return !tables.contains(t); }); }});
    return steps;
}

void DocumentEntryForm::ApplyEntrySettings() {
    const EntrySettings settings = loadEntrySettings(shell::businessDb(), m_kind.settingsPrefix);
    m_config = entryConfig(settings, m_kind.forms.defaultPriceSource, m_kind.categoryColumn(),
                           m_kind.forms.unknownPriceSource);
    m_edits.value(u"Edit1"_s)->setText(m_config.handler);
    showHandlerName();
    for (const LineGrid& g : m_sets) g.grid->setFieldShown(u"zk"_s, m_config.discountShown);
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
    for (const LineGrid& g : m_sets) g.data->emptyDataSet();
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
        dataset::DataSet* d = m_sets[set].data;
        d->disableControls();
        d->emptyDataSet();
        const bool ofGoods = m_sets[set].rules.fill != GoodsFill::Documents;
        for (const Row& r : readLines(c, m_kind, djbh, ofGoods ? reports::customSelectTail(codes) : QString(), int(set))) {
            QVariantList values;
            for (const QString& f : d->fieldNames()) values << r.value(f.toLower());
            d->appendRow(values);
        }
        d->enableControls();
    }
    m_hooks->documentLoaded(*this);
    return true;
}

void DocumentEntryForm::setState() {
    const bool look = Mode == u"look"_s;
    m_toolbar->setVisible(!look);
    m_lookBar->setVisible(look);
    if (Mode == u"add"_s) {
        setWindowTitle(u"添加"_s + m_kind.noun);
        // A new document from a scope can be started again at any time.
        m_new->setEnabled(m_kind.forms.startsFromScope);
        m_save->setEnabled(m_kind.forms.linesOptional);
        m_audit->setEnabled(false);
        m_print->setEnabled(false);
    } else if (Mode == u"update"_s) {
        setWindowTitle(u"修改"_s + m_kind.noun);
        forms::setToolVisible(m_new, false);
        m_save->setEnabled(true);
        m_audit->setEnabled(false);
        m_print->setEnabled(false);
    } else {
        setWindowTitle(u"查看"_s + m_kind.noun);
    }
    m_commands->apply();
    m_hooks->stateSet(*this);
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
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // Typing a document takes the whole screen; looking at one takes the
    // screen but for a margin, whichever list or picker opened it.
    if (Mode != u"look"_s) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        resize(area.width() - 100, area.height() - 50);
        move(area.center() - rect().center());
    }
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
                             for (QToolButton* b : m_lookBar->findChildren<QToolButton*>()) b->setEnabled(true);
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
        const LineGrid& lg = m_sets[set];
        out.push_back({.grid = lg.grid,
                       .columns = sets.at(set).entryColumns,
                       .quantitySums = forms::presentFields(lg.grid, lg.rules.quantitySums),
                       .amountSums = forms::presentFields(lg.grid, lg.rules.amountSums)});
    }
    return out;
}

// Checks the boxes and lines and builds the draft; false after the message
// (the first failing check wins). The order: the required boxes, the
// handler's first and the department's next, the handler, the sections'
// stages (the kind's own boxes such as deposit and money, the warehouses, the
// partner, the lists), the lines, then the amounts against the total.
bool DocumentEntryForm::checkAndBuild(DocumentDraft& draft) {
    if (const std::optional<bool> own = m_hooks->checkDraft(*this, draft)) return *own;
    db::Connection& c = shell::businessDb();
    const auto refuse = [this](const QString& message, QWidget* focus) {
        ui::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    QLineEdit* jbr = m_edits.value(u"Edit1"_s);
    if (m_config.handlerRequired && jbr->text().trimmed().isEmpty()) return refuse(u"经办人编号不能为空!"_s, jbr);
    QVariantMap& h = draft.header;
    SaveCheck check{.header = h};
    const auto stage = [&](SaveStage st) { return checkSections(st, check) || refuse(check.message, check.focus); };
    if (!stage(SaveStage::Required)) return false;
    h.insert(u"kdrq"_s, QDateTime(m_date->date(), QTime(0, 0)));
    if (!jbr->text().trimmed().isEmpty()) {
        const Row r = lookupRow(c, u"sp_ryb"_s, u"rybh"_s, jbr->text().trimmed());
        if (r.isEmpty()) return refuse(u"人员信息中没有这个人员编号!"_s, jbr);
        if (r.value(u"ryty"_s).toString() == u"Y"_s) return refuse(u"这个人员信息已经被停用,不能再用!"_s, jbr);
        m_edits.value(u"Edit2"_s)->setText(r.value(u"ryxm"_s).toString());
    } else {
        m_edits.value(u"Edit2"_s)->clear();
    }
    h.insert(u"jbrbh"_s, jbr->text().trimmed());
    h.insert(u"jbrxm"_s, m_edits.value(u"Edit2"_s)->text());
    for (SaveStage st : {SaveStage::Boxes, SaveStage::Warehouses, SaveStage::Partner, SaveStage::Lists})
        if (!stage(st)) return false;

    double total = 0;
    bool zero = false, negative = false, negativeAmount = false;
    const std::vector<LineSet> sets = m_kind.lineSets();
    draft.moreLines.resize(sets.size() - 1);
    for (size_t set = 0; set < sets.size(); ++set) {
        // A kind of several sets names the grid in its messages ("出库商品").
        const QString caption = set < size_t(m_kind.forms.lineCaptions.size()) ? m_kind.forms.lineCaptions[set] : QString();
        dataset::DataSet* d = m_sets[set].data;
        grid::DataGrid* g = m_sets[set].grid;
        const LineRules& rules = m_sets[set].rules;
        const int quantity = d->fieldIndex(rules.quantityColumn), amount = d->fieldIndex(rules.amountColumn);
        bool zeroHere = false;
        QStringList seen;
        for (int r = 0; r < d->rowCount(); ++r) {
            const QString spbh = d->text(r, d->fieldIndex(u"spbh"_s)).trimmed();
            if (spbh.isEmpty()) return refuse(caption + u"网格中的商品编号不能为空!"_s, g);
            if (rules.unitRequired && d->text(r, d->fieldIndex(u"spdwmc"_s)).isEmpty())
                return refuse(caption + (caption.isEmpty() ? u"商品编号"_s : u"编号"_s) + spbh + u"的单位不能为空!"_s, g);
            if (rules.uniqueGoods) {
                if (seen.contains(spbh.toLower())) {
                    d->moveTo(r);
                    return refuse(caption + u"网格中存在商品编号"_s + spbh + u"重复,请删除后再保存!"_s, g);
                }
                seen << spbh.toLower();
            }
            const double sl = quantity < 0 ? 0.0 : d->number(r, quantity);
            const double je = amount < 0 ? 0.0 : d->number(r, amount);
            // A set stating its own questions asks those alone.
            if (rules.questions.empty()) {
                zeroHere = zeroHere || (quantity >= 0 && sl == 0);
                negative = negative || sl < 0;
                negativeAmount = negativeAmount || je < 0;
            }
            if (set == 0) total += je;
            LineDraft line{.id = d->value(r, u"id"_s).toLongLong()};
            line.values.reserve(sets[set].columns.size());
            for (const QString& f : sets[set].columns) line.values << d->value(r, f);
            (set == 0 ? draft.lines : draft.moreLines[set - 1]).push_back(line);
        }
        if (caption.isEmpty()) {
            zero = zero || zeroHere;
        } else if (zeroHere && !ui::question(this, caption + u"存在着一些数量等于零,是否真的要保存?"_s)) {
            return false;
        }
    }
    // A set's own questions, in its order, each leaving the grid on the first line it is about.
    for (const LineGrid& lg : m_sets) {
        for (const LineQuestion& q : lg.rules.questions) {
            const int at = lg.data->fieldIndex(q.column);
            for (int r = 0; at >= 0 && r < lg.data->rowCount(); ++r) {
                const double v = lg.data->number(r, at);
                if (q.zero ? v != 0 : v >= 0) continue;
                lg.data->moveTo(r);
                if (!ui::question(this, q.text)) return false;
                break;
            }
        }
    }
    check.total = dataset::roundTo(total, ::gSpSz.jews);
    if (!stage(SaveStage::Total)) return false;
    if (zero && !ui::question(this, u"存在着一些商品的数量等于零,是否真的要保存?"_s)) return false;
    if (negative && !m_kind.signedLines && !ui::question(this, u"存在着一些商品的数量为负数,代表"_s + m_kind.negativeQuantityMeaning() +
                                            u"的意思,是否真的要保存?"_s))
        return false;
    if (negativeAmount && !m_kind.negativeAmountAtSave.isEmpty() && !ui::question(this, u"存在着一些商品的金额为负数,代表"_s + m_kind.negativeAmountAtSave +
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
    ui::guarded(this, kFault, [this, &chosen] { chosen = m_hooks->chooseScope(*this); });
    if (!chosen) return;
    if (!ui::guarded(this, kFault, [this] {
            for (const ui::FillStep& step : listSteps()) step.run();
            ClearEntryForm();
            ApplyEntrySettings();
        }))
        return;
    const std::optional<DocumentHooks::Scope> scope = m_hooks->takeScope(*this);
    if (!scope) {
        m_save->setEnabled(false);
        return;
    }
    if (m_warehouses) m_warehouses->setName(0, scope->warehouseName);
    // Each field takes the scope's column of its name, found once.
    dataset::DataSet* d = m_data.get();
    std::vector<qsizetype> from;
    for (const QString& f : d->fieldNames()) from.push_back(scope->columns.indexOf(f));
    d->disableControls();
    for (const QVariantList& values : scope->rows) {
        QVariantList row;
        row.reserve(qsizetype(from.size()));
        for (const qsizetype at : from) row << (at < 0 ? QVariant() : values[at]);
        d->appendRow(row);
    }
    d->enableControls();
    d->first();
    // The grid stands on the first line, the goods frame following it.
    if (d->rowCount() > 0) standOnLine(0, 0);
    // A loaded scope may be saved even without lines: the count of a
    // warehouse holding no stock rows records that nothing was there.
    m_save->setEnabled(true);
    (m_config.cursorOnBarcode ? m_edits.value(u"Edit7"_s) : m_edits.value(u"Edit5"_s))->setFocus();
}

// Makes line `row` of set `set` the grid's current line, keeping the column
// the operator stands in (the goods code when none), so the goods frame shows it.
void DocumentEntryForm::standOnLine(int set, int row) {
    grid::DataGrid* g = lineGrid(set);
    if (!g) return;
    const int column = g->currentIndex().isValid() ? g->currentIndex().column() : g->columnOf(u"spbh"_s);
    g->setCurrentIndex(g->model()->index(row, qMax(0, column)));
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

void DocumentEntryForm::updateLookButtons() {
    const grid::DataGrid* g = lookRows();
    const int row = g ? g->currentIndex().row() : -1;
    const int rows = g ? g->rowCount() : 0;
    m_lookBar->findChild<QToolButton*>(u"SpeedButton57"_s)->setEnabled(row > 0);
    m_lookBar->findChild<QToolButton*>(u"SpeedButton58"_s)->setEnabled(row >= 0 && row < rows - 1);
}

void DocumentEntryForm::neighbour(int step) {
    grid::DataGrid* g = lookRows();
    if (!g) return;
    const int row = g->currentIndex().row() + step;
    const QString noun = m_kind.forms.browseNoun.isEmpty() ? m_kind.documentNoun : m_kind.forms.browseNoun;
    const QString message = (step < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + noun + u"!"_s;
    if (row < 0 || row >= g->rowCount()) return ui::information(this, message);
    const QString djbh = g->dataSet()->text(row, g->dataSet()->fieldIndex(u"djbh"_s));
    if (!djbh.startsWith(m_kind.prefix)) {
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

// Every way out (退出, the close box, Esc) ends here: while 保存 is
// enabled the document on screen differs from the stored one, so the
// operator is asked first.
void DocumentEntryForm::reject() {
    if (mayLeave()) QDialog::reject();
}

bool DocumentEntryForm::mayLeave() {
    return Mode == u"look"_s || !m_save->isEnabled() || !m_save->isVisibleTo(this) ||
           ui::question(this, u"数据没有保存,真的要退出吗?"_s);
}

}  // namespace ld::family
