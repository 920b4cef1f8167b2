#include "stock/stocktake_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "family/tradehooks.h"
#include "goods/pickers/line_ops.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/report/capitals.h"
#include "kit/ui/commands.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/stocktake_kind.h"
#include "stock/stocktake_ops.h"
#include "stock/sp_spkcselect.h"
#include "stock/stocktake_reports.h"

using namespace Qt::StringLiterals;
using ld::family::forms::toolButton;

QPointer<Tsp_pdkqygb_frm> sp_pdkqygb_frm;

namespace ld::stock {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

StocktakeDecimals decimals() { return {::gSpSz.slws, ::gSpSz.djws, ::gSpSz.jews}; }
family::Operator currentOperator() { return {::gSpUser.czybh, ::gSpUser.czyxm}; }

// The stocktake's audit: the refusals first, the kind's confirmation, then
// the audit, which answers with the counts the stock moved away from since
// loading; each such list is asked about and, on Yes, the audit runs again
// with it accepted. An answer that no longer matches is asked again.
class StocktakeHooks : public family::DocumentHooks {
public:
    bool audit(QWidget* parent, const family::DocumentKind& kind, const QString& djbh) override {
        db::Connection& c = shell::businessDb();
        const QString refusal = djbh.isEmpty() ? u"没有要审核的数据!"_s : stocktakeAuditRefusal(c, djbh);
        if (!refusal.isEmpty()) {
            ui::information(parent, refusal);
            return false;
        }
        if (!ui::question(parent, kind.confirmAudit)) return false;
        std::vector<StaleCount> accepted;
        for (;;) {
            const StocktakeAudit r = auditStocktake(c, djbh, currentOperator(), ::gSpSz.jews, accepted);
            if (r.needsAnswer()) {
                if (!ui::question(parent, staleCountQuestion(r.stale, ::gSpSz.slws))) return false;
                accepted = r.stale;
                continue;
            }
            if (!r.ok()) ui::information(parent, r.message);
            return true;
        }
    }
    // The amount in words is the counted total: the lines keep no `je`.
    bool printMemos(family::DocumentListForm&, const family::Row& header, QHash<QString, QString>& memos) override {
        memos.insert(u"YMemo88"_s, report::AmountInCapitals(dataset::roundTo(header.value(u"ze"_s).toDouble(), ::gSpSz.jews)));
        return true;
    }
};

QLineEdit* box(QGridLayout* g, QWidget* parent, const char* name, const QString& label, int row, int column,
               bool readOnly) {
    g->addWidget(new QLabel(label, parent), row, column);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    g->addWidget(e, row, column + 1);
    return e;
}

// 确定&Y and 退出&Q at the foot of a dialog, after 帮助&K when the dialog has a
// help chapter; 退出 closes it unchanged.
QToolButton* confirmButtons(QDialog* d, QVBoxLayout* v, const QStringList& helpChapters = {}) {
    auto* buttons = new QHBoxLayout;
    if (!helpChapters.isEmpty()) family::forms::helpButton(d, nullptr, buttons, helpChapters);
    auto* ok = family::forms::panelButton(d, buttons, "SpeedButton1", u"确定&Y"_s);
    auto* quit = family::forms::panelButton(d, buttons, "SpeedButton2", u"退出&Q"_s);
    v->addLayout(buttons);
    QObject::connect(quit, &QToolButton::clicked, d, &QDialog::reject);
    return ok;
}

// A "▼" button that opens a picker.
QToolButton* pickButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(u"▼"_s);
    return b;
}

// The staff picker filling a handler's code and name boxes.
void pickHandler(QLineEdit* code, QLineEdit* name) {
    if (!masterdata::runPicker(::sp_ryselect_frm)) return;
    code->setText(::gSpRy.rybh);
    name->setText(::gSpRy.ryxm);
}

// The handler code checked against the staff list: its name shown, or the
// message with the focus back in the box and false. An empty code empties the name.
bool checkHandler(QWidget* parent, QLineEdit* code, QLineEdit* name) {
    const QString rybh = code->text().trimmed();
    if (rybh.isEmpty()) {
        name->clear();
        return true;
    }
    const family::Row r = family::lookupRow(shell::businessDb(), u"sp_ryb"_s, u"rybh"_s, rybh);
    if (r.isEmpty() || r.value(u"ryty"_s).toString() == u"Y"_s) {
        ui::information(parent, r.isEmpty() ? u"人员信息中没有这个人员编号!"_s : u"这个人员信息已经被停用,不能再用!"_s);
        code->setFocus();
        return false;
    }
    name->setText(r.value(u"ryxm"_s).toString());
    return true;
}

}  // namespace

const family::KindForms& stocktakeForms() {
    static const family::KindForms forms{
        .kind = stocktakeKind(),
        .hooks = [] { return std::make_shared<StocktakeHooks>(); },
        .reports = {&stocktakeDetailReport(), &stocktakeSummaryReport()},
        .list = [] { return new Tsp_sppdgl_frm(); },
        .settings = []() -> QDialog* { return new Tsp_sppdglsz_frm(); },
        .entryDialog = [](family::DocumentListForm& list, const QString& mode) -> QDialog* {
            return new Tsp_sppdgladd_frm(list, mode);
        }};
    return forms;
}

void registerStocktakeActions() {
    family::registerKindForms(stocktakeForms());
    shell::registerAction(u"kcgl_pdkqygb"_s, [] { shell::openSingle(sp_pdkqygb_frm); });
    shell::registerAction(u"xtsz_spcbjsfs"_s, [] {
        Tsp_spcbjsfs_frm f;
        f.exec();
    });
}

}  // namespace ld::stock

using namespace ld;
using namespace ld::stock;

Tsp_sppdgl_frm::Tsp_sppdgl_frm(QWidget* parent) : DocumentListForm(stocktakeForms(), parent) {}

// ---------------------------------------------------------------- chooser

Tsp_ckandspflselect_frm::Tsp_ckandspflselect_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_ckandspflselect_frm"_s);
    setWindowTitle(u"选择"_s);
    auto* v = new QVBoxLayout(this);
    m_whole = new QRadioButton(u"按整个仓库盘点"_s, this);
    m_whole->setObjectName(u"RadioButton1"_s);
    m_whole->setChecked(true);
    m_category = new QRadioButton(u"按仓库的商品分类盘点"_s, this);
    m_category->setObjectName(u"RadioButton2"_s);
    v->addWidget(m_whole);
    v->addWidget(m_category);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"盘点仓库"_s, this), 0, 0);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(u"ComboBox1"_s);
    m_warehouse->setEditable(true);
    m_warehouse->setMaxVisibleItems(20);
    g->addWidget(m_warehouse, 0, 1);
    v->addLayout(g);
    m_categoryRow = new QWidget(this);
    auto* h = new QHBoxLayout(m_categoryRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(u"商品分类名称"_s, m_categoryRow));
    m_categoryBox = new QLineEdit(m_categoryRow);
    m_categoryBox->setObjectName(u"Edit54"_s);
    m_categoryBox->setReadOnly(true);
    h->addWidget(m_categoryBox);
    auto* pick = pickButton(m_categoryRow, "SpeedButton3");
    h->addWidget(pick);
    v->addWidget(m_categoryRow);
    connect(confirmButtons(this, v), &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton1Click);
    connect(pick, &QToolButton::clicked, this, &Tsp_ckandspflselect_frm::SpeedButton3Click);
    connect(m_category, &QRadioButton::toggled, this, &Tsp_ckandspflselect_frm::showCategory);
    connect(m_warehouse->lineEdit(), &QLineEdit::returnPressed, this, &Tsp_ckandspflselect_frm::SpeedButton1Click);
    ui::guarded(this, kFault, [this] {
        m_warehouse->addItems(family::namesOf(shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s));
        m_warehouse->setCurrentIndex(-1);
    });
    showCategory();
    resize(307, 243);
}

void Tsp_ckandspflselect_frm::showEvent(QShowEvent* e) {
    m_picked = false;
    QDialog::showEvent(e);
}

void Tsp_ckandspflselect_frm::showCategory() { m_categoryRow->setVisible(m_category->isChecked()); }

void Tsp_ckandspflselect_frm::SpeedButton3Click() {
    if (!masterdata::runPicker(::sp_flselect_frm)) return;
    m_categoryCode = ::gSpFl.flbh;
    m_categoryBox->setText(::gSpFl.flmc);
}

void Tsp_ckandspflselect_frm::SpeedButton1Click() {
    ui::guarded(this, kFault, [this] {
        const StocktakeWarehouse w = checkStocktakeWarehouse(shell::businessDb(), m_warehouse->currentText().trimmed());
        if (!w.ok()) {
            ui::information(this, w.message);
            m_warehouse->setFocus();
            return;
        }
        const bool byCategory = m_category->isChecked();
        if (byCategory && m_categoryBox->text().isEmpty()) {
            ui::information(this, u"商品分类名称不能为空,如果想盘点整个仓库的商品,请选择按整个仓库进行盘点操作!"_s);
            m_categoryBox->setFocus();
            return;
        }
        ckbh = w.ckbh;
        ckmc = m_warehouse->currentText().trimmed();
        spflbh = byCategory ? m_categoryCode : QString();
        spflmc = byCategory ? m_categoryBox->text() : QString();
        m_picked = true;
        accept();
    });
}

// ---------------------------------------------------------------- entry form

Tsp_sppdgladd_frm::Tsp_sppdgladd_frm(family::DocumentListForm& list, const QString& mode, QWidget* parent)
    : QDialog(parent), m_list(list), m_mode(mode) {
    setObjectName(u"sp_sppdgladd_frm"_s);
    setWindowTitle(mode == u"add"_s ? u"添加商品盘点"_s : mode == u"update"_s ? u"修改商品盘点"_s : u"查看商品盘点"_s);
    resize(900, 650);
    m_data = std::make_unique<dataset::DataSet>();
    m_data->addField(u"id"_s, dataset::FieldType::Integer);
    const QStringList numbers = stocktakeQuantityColumns() + stocktakePriceColumns() + stocktakeAmountColumns();
    for (const QString& col : stocktakeKind().lineColumns)
        m_data->addField(col, numbers.contains(col) ? dataset::FieldType::Float : dataset::FieldType::Text);
    m_data->addBeforePost([this](dataset::DataSet& d, QString& message) { return linePost(d, message); });
    build();
}

Tsp_sppdgladd_frm::~Tsp_sppdgladd_frm() {
    masterdata::freePicker(::sp_ryselect_frm);
    delete ::sp_spkcselect_frm.data();
    delete m_chooser.data();
}

void Tsp_sppdgladd_frm::build() {
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    m_new = toolButton(bar, "SpeedButton1", u"开新单&N"_s);
    m_save = toolButton(bar, "SpeedButton2", u"保存&S"_s);
    m_audit = toolButton(bar, "SpeedButton60", u"审核&W"_s);
    m_print = toolButton(bar, "SpeedButton9", u"打印&P"_s);
    auto* quit = toolButton(bar, "SpeedButton4", u"退出&Q"_s);
    v->addWidget(bar);
    connect(m_new, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton1Click);
    connect(m_save, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton2Click);
    m_commands = new ui::Commands(this);
    m_commands->bind(m_audit, m_commands->add(m_audit->objectName(), m_audit->text(),
                                              shell::rightCheck(stocktakeKind().right("k5")), this,
                                              &Tsp_sppdgladd_frm::SpeedButton60Click));
    m_commands->bind(m_print, m_commands->add(m_print->objectName(), m_print->text(),
                                              shell::rightCheck(stocktakeKind().right("k8")), this,
                                              &Tsp_sppdgladd_frm::SpeedButton9Click));
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    const bool look = m_mode == u"look"_s;
    bar->setVisible(!look);
    auto* lookBar = new QToolBar(this);
    m_previous = toolButton(lookBar, "SpeedButton57", u"上一笔&F"_s);
    m_next = toolButton(lookBar, "SpeedButton58", u"下一笔&N"_s);
    auto* lookQuit = toolButton(lookBar, "SpeedButton59", u"退出&Q"_s);
    lookBar->setVisible(look);
    v->addWidget(lookBar);
    connect(m_previous, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton57Click);
    connect(m_next, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton58Click);
    connect(lookQuit, &QToolButton::clicked, this, &QDialog::reject);
    family::forms::setToolVisible(m_new, m_mode == u"add"_s);
    family::forms::setToolVisible(m_save, !look);
    m_commands->setShown(m_audit->objectName(), !look);
    m_commands->setShown(m_print->objectName(), !look);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(u"盘点日期"_s, this), 0, 0);
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy年M月d日"_s);
    g->addWidget(m_date, 0, 1);
    m_handler = box(g, this, "Edit1", u"经办人编号"_s, 0, 2, false);
    auto* staff = pickButton(this, "SpeedButton5");
    g->addWidget(staff, 0, 4);
    m_handlerName = box(g, this, "Edit2", u"经办人姓名"_s, 0, 5, true);
    m_warehouse = box(g, this, "Edit3", u"盘点仓库"_s, 1, 0, true);
    m_category = box(g, this, "Edit4", u"商品分类名称"_s, 1, 2, true);
    m_number = box(g, this, "Edit6", u"单据编号"_s, 1, 5, true);
    m_remark = box(g, this, "Edit8", u"备注"_s, 2, 0, false);
    v->addLayout(g);
    connect(m_handler, &QLineEdit::editingFinished, this, &Tsp_sppdgladd_frm::Edit1Exit);
    connect(staff, &QToolButton::clicked, this, [this] { pickHandler(m_handler, m_handlerName); });

    auto* lineBar = new QHBoxLayout;
    lineBar->addWidget(new QLabel(u"商品编号%"_s, this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(u"Edit5"_s);
    lineBar->addWidget(m_code);
    lineBar->addWidget(new QLabel(u"条码"_s, this));
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(u"Edit7"_s);
    lineBar->addWidget(m_barcode);
    auto* add = family::forms::panelButton(this, lineBar, "SpeedButton7", u"增行&Y"_s);
    auto* remove = family::forms::panelButton(this, lineBar, "SpeedButton10", u"删行&D"_s);
    auto* removeAll = family::forms::panelButton(this, lineBar, "SpeedButton_delall", u"删除全部&C"_s);
    auto* goods = family::forms::panelButton(this, lineBar, "SpeedButton8", u"商品信息&A"_s);
    auto* other = family::forms::panelButton(this, lineBar, "SpeedButton111", u"其它信息&B"_s);
    auto* otherMenu = new QMenu(other);
    QAction* stockRows = otherMenu->addAction(u"商品库存信息"_s);
    stockRows->setObjectName(u"N3"_s);
    connect(goods, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton8Click);
    connect(other, &QToolButton::clicked, this, [other, otherMenu] { otherMenu->popup(other->mapToGlobal(QPoint(0, other->height()))); });
    connect(stockRows, &QAction::triggered, this, &Tsp_sppdgladd_frm::N3Click);
    lineBar->addStretch();
    v->addLayout(lineBar);
    connect(m_code, &QLineEdit::returnPressed, this, &Tsp_sppdgladd_frm::SpeedButton7Click);
    connect(m_barcode, &QLineEdit::returnPressed, this, &Tsp_sppdgladd_frm::SpeedButton7Click);
    connect(add, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton7Click);
    connect(remove, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton10Click);
    connect(removeAll, &QToolButton::clicked, this, &Tsp_sppdgladd_frm::SpeedButton_delallClick);

    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setDataSet(m_data.get());
    family::forms::designColumns(m_grid, stocktakeKind().forms.entryColumns);
    m_grid->setFrozenColumns(2);
    m_grid->setEditableFields({u"pdsl"_s, u"dj"_s, u"bz"_s});
    m_grid->setFooterRowCount(2);
    for (const QString& f : stocktakeQuantityColumns())
        m_grid->setFooter(f, 1, {.kind = grid::FooterKind::Sum, .format = ::gSpSz.slgs});
    for (const QString& f : stocktakeAmountColumns())
        m_grid->setFooter(f, 1, {.kind = grid::FooterKind::Sum, .format = ::gSpSz.jegs});
    v->addWidget(m_grid, 1);
    m_inputs = {m_date, m_handler, staff, m_remark, m_code, m_barcode, add, remove, removeAll, goods, other};
}

void Tsp_sppdgladd_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    const QString documentFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
    std::vector<ui::FillStep> steps{{u"加载默认信息时出现错误,可能是数据库连接中断引起的!"_s, [this] { applySettings(); }}};
    if (m_mode == u"add"_s) {
        steps.push_back({documentFailed, [this] {
                             clear();
                             setEditing(false);  // locked until 开新单
                         }});
    } else {
        // A stocktake that fails to load closes: a save from a half-loaded
        // form would replace the stored counts.
        steps.push_back({documentFailed, [this] {
                             if (!loadDocument(m_list.currentNumber())) return false;
                             updateNeighbours();
                             setEditing(m_mode == u"update"_s);
                             return true;
                         }});
    }
    ui::fillForm(this, steps);
}

void Tsp_sppdgladd_frm::applySettings() {
    m_config = family::entryConfig(family::loadEntrySettings(shell::businessDb(), stocktakeKind().settingsPrefix),
                                   stocktakeKind().forms.defaultPriceSource);
    if (m_mode == u"add"_s && !m_config.handler.isEmpty()) {
        m_handler->setText(m_config.handler);
        showHandlerName();
    }
}

void Tsp_sppdgladd_frm::clear() {
    m_data->emptyDataSet();
    m_date->setDate(QDate::currentDate());
    for (QLineEdit* e : {m_handler, m_handlerName, m_warehouse, m_category, m_number, m_remark, m_code, m_barcode})
        e->clear();
    m_ckbh.clear();
    m_spflbh.clear();
}

void Tsp_sppdgladd_frm::setEditing(bool editing) {
    for (QWidget* w : m_inputs) w->setEnabled(editing);
    m_grid->setReadOnly(!editing);
    m_save->setEnabled(editing);
    m_audit->setEnabled(false);
    m_print->setEnabled(false);
}

QString Tsp_sppdgladd_frm::number() const { return m_number->text(); }

Tsp_ckandspflselect_frm* Tsp_sppdgladd_frm::chooser() {
    if (!m_chooser) m_chooser = new Tsp_ckandspflselect_frm(this);
    return m_chooser;
}

bool Tsp_sppdgladd_frm::loadDocument(const QString& djbh) {
    db::Connection& c = shell::businessDb();
    const family::Row h = family::readHeader(c, stocktakeKind(), djbh);
    if (h.isEmpty()) {
        ui::information(this, u"无此单据,可能已被删除,请重新打开试试!"_s);
        return false;
    }
    // Everything is read before the form changes, so a failed read leaves it as it was.
    const std::vector<family::Row> lines = family::readLines(c, stocktakeKind(), djbh);
    m_number->setText(h.value(u"djbh"_s).toString());
    m_date->setDate(db::toDateTime(h.value(u"kdrq"_s)).date());
    m_handler->setText(h.value(u"jbrbh"_s).toString());
    m_handlerName->setText(h.value(u"jbrxm"_s).toString());
    m_remark->setText(h.value(u"bz"_s).toString());
    m_ckbh = h.value(u"ckbh"_s).toString();
    m_warehouse->setText(h.value(u"ckmc"_s).toString());
    m_spflbh = h.value(u"spflbh"_s).toString();
    m_category->setText(h.value(u"spflmc"_s).toString());
    m_data->emptyDataSet();
    for (const family::Row& l : lines) {
        QVariantList row;
        for (int i = 0; i < m_data->fieldCount(); ++i) row << l.value(m_data->field(i).name);
        m_data->appendRow(row);
    }
    m_data->first();
    return true;
}

void Tsp_sppdgladd_frm::appendLine(const QVariantMap& values) {
    m_data->append();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (m_data->hasField(it.key())) m_data->set(it.key(), it.value());
    }
    if (!m_data->post()) {
        ui::information(this, m_data->lastError());
        m_data->cancel();
    }
}

// Every post makes the line's figures consistent with its count and price.
bool Tsp_sppdgladd_frm::linePost(dataset::DataSet& d, QString&) {
    QVariantMap l;
    for (const QString& f : stocktakeQuantityColumns() + stocktakePriceColumns()) l.insert(f, d.get(f));
    deriveStocktakeLine(l, decimals());
    for (auto it = l.cbegin(); it != l.cend(); ++it) d.set(it.key(), it.value());
    return true;
}

void Tsp_sppdgladd_frm::Edit1Exit() {
    ui::guarded(this, kFault, [this] { showHandlerName(); });
}

void Tsp_sppdgladd_frm::showHandlerName() {
    const QString code = m_handler->text().trimmed();
    const family::Row r =
        code.isEmpty() ? family::Row{} : family::lookupRow(shell::businessDb(), u"sp_ryb"_s, u"rybh"_s, code);
    m_handlerName->setText(r.value(u"ryxm"_s).toString());
}

void Tsp_sppdgladd_frm::SpeedButton1Click() {
    if (m_save->isEnabled() && !ui::question(this, u"此次盘点的数据没有保存,是否要开新单?"_s)) return;
    Tsp_ckandspflselect_frm* c = chooser();
    c->exec();
    if (!c->picked()) return;
    clear();
    ui::guarded(this, u"查询商品库存信息时出现错误!"_s, [this, c] {
        applySettings();
        m_ckbh = c->ckbh;
        m_warehouse->setText(c->ckmc);
        m_spflbh = c->spflbh;
        m_category->setText(c->spflmc);
        const BookStock stock = loadBookStock(shell::businessDb(), m_ckbh, m_spflbh, m_config.priceSource,
                                              ::gSpSz.spcbjsfs, decimals());
        // Each field of the grid takes the loaded column of its name, found once.
        std::vector<qsizetype> from;
        for (int i = 0; i < m_data->fieldCount(); ++i) from.push_back(stock.columns.indexOf(m_data->field(i).name));
        m_data->disableControls();
        for (const QVariantList& loaded : stock.rows) {
            QVariantList row;
            row.reserve(qsizetype(from.size()));
            for (const qsizetype at : from) row << (at < 0 ? QVariant() : loaded[at]);
            m_data->appendRow(row);
        }
        m_data->enableControls();
        m_data->first();
        setEditing(true);
        (m_config.cursorOnBarcode ? m_barcode : m_code)->setFocus();
    });
}

void Tsp_sppdgladd_frm::SpeedButton7Click() {
    if (m_data->state() != dataset::State::Browse && !m_data->post()) return ui::information(this, m_data->lastError());
    ui::guarded(this, kFault, [this] {
        db::Connection& c = shell::businessDb();
        const QString code = m_code->text().trimmed(), barcode = m_barcode->text().trimmed();
        if (code.isEmpty() && barcode.isEmpty()) {
            ui::information(this, u"请输入商品编号或条码!"_s);
            m_code->setFocus();
            return;
        }
        const bool byCode = !code.isEmpty();
        std::vector<family::Row> found = byCode ? family::goodsByCode(c, code) : family::goodsByBarcode(c, barcode);
        // Several matches: the one whose code is exactly the typed text.
        if (found.size() > 1 && byCode) {
            std::erase_if(found, [&](const family::Row& r) {
                return r.value(u"spbh"_s).toString().compare(code, Qt::CaseInsensitive) != 0;
            });
        }
        if (found.size() != 1) {
            ui::information(this, byCode ? u"没有这个商品编号!"_s : u"没有这个条码的商品信息!"_s);
            return;
        }
        const family::Row& g = found.front();
        const QString spbh = g.value(u"spbh"_s).toString();
        if (g.value(u"spty"_s).toString() == u"Y"_s) {
            ui::information(this, byCode ? u"此商品信息已停用!"_s : u"此条码的商品信息已停用!"_s);
            return;
        }
        const int at = m_data->locate({u"spbh"_s}, {spbh}, true);
        if (at >= 0) {
            ui::information(this, u"网格中已经存在商品编号"_s + spbh + u"的信息了!"_s);
            m_data->moveTo(at);
            return;
        }
        QVariantMap line = stocktakeLineForGoods(c, m_ckbh, spbh, m_config.priceSource, decimals());
        if (!byCode) line.insert(u"sptxm"_s, barcode);
        appendLine(line);
        (byCode ? m_code : m_barcode)->selectAll();
    });
}

void Tsp_sppdgladd_frm::pickLines(QDialog* picker) {
    if (m_data->state() != dataset::State::Browse && !m_data->post()) return ui::information(this, m_data->lastError());
    family::setLinePickParameters(&m_config, m_warehouse->text(), m_data.get(), nullptr);
    ::gPickCkbh = m_ckbh;
    ::gScanBarcode.clear();
    picker->exec();
    ::gPickTarget = nullptr;
}

void Tsp_sppdgladd_frm::SpeedButton8Click() {
    ui::guarded(this, kFault, [this] {
        if (!::sp_spselect_frm) ::sp_spselect_frm = new Tsp_spselect_frm();
        ::sp_spselect_frm->PickOnce = u"N"_s;
        ::gSpSpbs.spxzms = goods::kPickStocktake;
        pickLines(::sp_spselect_frm);
    });
}

void Tsp_sppdgladd_frm::N3Click() {
    ui::guarded(this, kFault, [this] {
        if (!::sp_spkcselect_frm) ::sp_spkcselect_frm = new Tsp_spkcselect_frm(this);
        ::gSpSpbs.qtxzms = goods::kPickStocktake;
        pickLines(::sp_spkcselect_frm);
    });
}

void Tsp_sppdgladd_frm::SpeedButton10Click() {
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (ui::question(this, u"真的要删除这条数据吗?"_s)) m_data->remove();
}

void Tsp_sppdgladd_frm::SpeedButton_delallClick() {
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (ui::question(this, u"真的要删除全部数据吗?"_s)) m_data->emptyDataSet();
}

void Tsp_sppdgladd_frm::SpeedButton2Click() {
    m_grid->closeCellEditor();
    if (m_data->state() != dataset::State::Browse && !m_data->post()) return ui::information(this, m_data->lastError());
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const QString code = m_handler->text().trimmed();
        if (m_config.handlerRequired && code.isEmpty()) {
            ui::information(this, u"经办人编号不能为空!"_s);
            return m_handler->setFocus();
        }
        if (!checkHandler(this, m_handler, m_handlerName)) return;
        if (m_warehouse->text().isEmpty()) return ui::information(this, u"盘点仓库不能为空!"_s);
        family::DocumentDraft d;
        d.mode = m_mode == u"update"_s ? family::DocumentDraft::Mode::Update : family::DocumentDraft::Mode::Add;
        d.djbh = m_number->text();
        QStringList seen;
        bool negativeCount = false, negativePrice = false;
        for (int r = 0; r < m_data->rowCount(); ++r) {
            family::LineDraft l;
            l.id = m_data->value(r, u"id"_s).toLongLong();
            for (const QString& f : stocktakeKind().lineColumns) l.values.insert(f, m_data->value(r, f));
            const QString spbh = l.values.value(u"spbh"_s).toString();
            if (spbh.trimmed().isEmpty()) return ui::information(this, u"网格中的商品编号不能为空!"_s);
            if (seen.contains(spbh.toLower())) {
                m_data->moveTo(r);
                return ui::information(this, u"网格中存在商品编号"_s + spbh + u"重复,请删除后再保存!"_s);
            }
            seen << spbh.toLower();
            negativeCount = negativeCount || l.values.value(u"pdsl"_s).toDouble() < 0;
            negativePrice = negativePrice || l.values.value(u"dj"_s).toDouble() < 0;
            d.lines.push_back(std::move(l));
        }
        if (negativeCount && !ui::question(this, u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s)) return;
        if (negativePrice && !ui::question(this, u"存在着一些商品的单价小于零,是否真的要保存?"_s)) return;
        d.header = {{u"kdrq"_s, m_date->date()},      {u"jbrbh"_s, code},
                    {u"jbrxm"_s, m_handlerName->text()}, {u"bz"_s, m_remark->text()},
                    {u"ckbh"_s, m_ckbh},               {u"ckmc"_s, m_warehouse->text()},
                    {u"spflbh"_s, m_spflbh},           {u"spflmc"_s, m_category->text()}};
        const family::SaveResult r = saveStocktake(c, d, currentOperator(), decimals());
        if (!r.ok()) return ui::information(this, r.message);
        m_number->setText(r.djbh);
        // The stocktake is stored: the form is in its saved state whatever
        // reading it back does, so a failed read never invites a second save.
        setEditing(false);
        m_audit->setEnabled(true);
        m_print->setEnabled(true);
        const bool reread = ui::guarded(this, kFault, [&] {
            loadDocument(r.djbh);
            m_list.reload(r.djbh);
        });
        if (!reread) return;
        if (m_config.afterSave == u"1"_s && m_mode == u"add"_s) SpeedButton1Click();
        else if (m_config.afterSave == u"2"_s && m_commands->action(u"SpeedButton9"_s)->isVisible())
            SpeedButton9Click();
    });
}

void Tsp_sppdgladd_frm::SpeedButton60Click() {
    if (!m_commands->enter(u"SpeedButton60"_s) || number().isEmpty()) return;
    m_list.auditNumber(number(), this);
    const family::Row h = family::readHeader(shell::businessDb(), stocktakeKind(), number());
    m_audit->setEnabled(h.value(u"sfsh"_s).toString() != u"Y"_s);
}

void Tsp_sppdgladd_frm::SpeedButton9Click() {
    if (m_commands->enter(u"SpeedButton9"_s) && !number().isEmpty()) m_list.printNumber(number(), this);
}

void Tsp_sppdgladd_frm::updateNeighbours() {
    const dataset::DataSet* h = m_list.headerGrid()->dataSet();
    const int row = h ? h->current() : -1;
    m_previous->setEnabled(row > 0);
    m_next->setEnabled(h && row >= 0 && row + 1 < h->rowCount());
}

void Tsp_sppdgladd_frm::neighbour(int step) {
    // A document that fails to show closes the form rather than stay half shown.
    ui::fillForm(this, {{kFault, [this, step] {
                             dataset::DataSet* h = m_list.headerGrid()->dataSet();
                             const int row = h ? h->current() + step : -1;
                             if (!h || row < 0 || row >= h->rowCount()) return true;
                             h->moveTo(row);
                             const QString djbh = h->text(row, h->fieldIndex(u"djbh"_s));
                             if (!djbh.toUpper().startsWith(stocktakeKind().prefix)) {
                                 ui::information(this, (step < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) +
                                                           stocktakeKind().noun + u"!"_s);
                                 QDialog::reject();
                                 return true;
                             }
                             if (!loadDocument(djbh)) return false;
                             updateNeighbours();
                             return true;
                         }}});
}

void Tsp_sppdgladd_frm::SpeedButton57Click() { neighbour(-1); }
void Tsp_sppdgladd_frm::SpeedButton58Click() { neighbour(1); }

void Tsp_sppdgladd_frm::reject() {
    if (m_mode != u"look"_s && m_save->isEnabled() && m_save->isVisibleTo(this) &&
        !ui::question(this, u"数据没有保存,真的要退出吗?"_s))
        return;
    QDialog::reject();
}

// ---------------------------------------------------------------- entry settings

namespace {

// The price sources in the order of their radio buttons ("1" to "8").
const char* const kPriceRadios[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                                    "RadioButton5", "RadioButton6", "RadioButton7", "RadioButton20"};

}  // namespace

Tsp_sppdglsz_frm::Tsp_sppdglsz_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_sppdglsz_frm"_s);
    setWindowTitle(u"设置"_s);
    auto* v = new QVBoxLayout(this);
    auto* required = new QGroupBox(u"必填项"_s, this);
    m_required = new QCheckBox(u"经办人"_s, required);
    m_required->setObjectName(u"CheckBox1"_s);
    (new QHBoxLayout(required))->addWidget(m_required);
    v->addWidget(required);
    auto* defaults = new QGroupBox(u"默认项"_s, this);
    auto* g = new QGridLayout(defaults);
    m_handler = box(g, defaults, "Edit1", u"经办人编号"_s, 0, 0, false);
    auto* staff = pickButton(defaults, "SpeedButton5");
    g->addWidget(staff, 0, 2);
    m_handlerName = box(g, defaults, "Edit2", u"经办人姓名"_s, 0, 3, true);
    v->addWidget(defaults);
    const auto group = [&](const QString& title, const std::vector<std::pair<const char*, QString>>& items) {
        auto* box = new QGroupBox(title, this);
        auto* l = new QGridLayout(box);
        int i = 0;
        for (const auto& [name, text] : items) {
            auto* r = new QRadioButton(text, box);
            r->setObjectName(QString::fromLatin1(name));
            l->addWidget(r, i / 5, i % 5);
            m_radios.insert(r->objectName(), r);
            ++i;
        }
        v->addWidget(box);
    };
    group(u"光标位置"_s, {{"RadioButton8", u"商品编号框"_s}, {"RadioButton9", u"条码框"_s}});
    group(u"保存完单据后"_s, {{"RadioButton10", u"开新单"_s}, {"RadioButton11", u"打印"_s}, {"RadioButton12", u"无操作"_s}});
    const QStringList prices{u"商品成本价"_s, u"商品进价"_s,   u"商品报价"_s, u"商品最低报价"_s,
                             u"商品批发价"_s, u"商品零售价"_s, u"0"_s,        u"库存成本价"_s};
    std::vector<std::pair<const char*, QString>> priceItems;
    for (int i = 0; i < prices.size(); ++i) priceItems.push_back({kPriceRadios[i], prices[i]});
    group(u"单价"_s, priceItems);
    connect(confirmButtons(this, v), &QToolButton::clicked, this, &Tsp_sppdglsz_frm::SpeedButton1Click);
    connect(staff, &QToolButton::clicked, this, [this] { pickHandler(m_handler, m_handlerName); });
    const bool loaded = ui::guarded(this, kFault, [this] {
        db::Connection& c = shell::businessDb();
        const family::EntryConfig e = family::entryConfig(family::loadEntrySettings(c, stocktakeKind().settingsPrefix),
                                                          stocktakeKind().forms.defaultPriceSource);
        m_required->setChecked(e.handlerRequired);
        m_handler->setText(e.handler);
        if (!e.handler.isEmpty())
            m_handlerName->setText(family::lookupRow(c, u"sp_ryb"_s, u"rybh"_s, e.handler).value(u"ryxm"_s).toString());
        m_radios.value(e.cursorOnBarcode ? u"RadioButton9"_s : u"RadioButton8"_s)->setChecked(true);
        m_radios.value(e.afterSave == u"1"_s   ? u"RadioButton10"_s
                       : e.afterSave == u"2"_s ? u"RadioButton11"_s
                                               : u"RadioButton12"_s)
            ->setChecked(true);
        const int source = e.priceSource.toInt();
        m_radios.value(QString::fromLatin1(kPriceRadios[source >= 1 && source <= 8 ? source - 1 : 1]))->setChecked(true);
    });
    if (!loaded) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void Tsp_sppdglsz_frm::SpeedButton1Click() {
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const QString code = m_handler->text().trimmed();
        if (!checkHandler(this, m_handler, m_handlerName)) return;
        QString price = u"2"_s;
        for (int i = 0; i < 8; ++i) {
            if (m_radios.value(QString::fromLatin1(kPriceRadios[i]))->isChecked()) price = QString::number(i + 1);
        }
        const bool onBarcode = m_radios.value(u"RadioButton9"_s)->isChecked();
        const QString after = m_radios.value(u"RadioButton10"_s)->isChecked()   ? u"1"_s
                              : m_radios.value(u"RadioButton11"_s)->isChecked() ? u"2"_s
                                                                                : u"3"_s;
        const bool required = m_required->isChecked();
        const family::Outcome o = family::saveEntrySettings(
            c, stocktakeKind().settingsPrefix,
            {{u"jbr"_s, u"经办人"_s, {required ? u"Y"_s : u"N"_s, code, {}}, !required && code.isEmpty()},
             {u"dj"_s, u"单价"_s, {u"N"_s, price, {}}, price == stocktakeKind().forms.defaultPriceSource},
             {u"gbwz"_s, u"光标位置"_s, {u"N"_s, u"2"_s, {}}, !onBarcode},
             {u"bcwdjh"_s, u"保存完单据后"_s, {u"N"_s, after, {}}, after == u"3"_s}});
        if (!o.ok()) return ui::information(this, o.message);
        ui::information(this, u"数据保存成功!"_s);
        accept();
    });
}

// ---------------------------------------------------------------- opening and closing

Tsp_pdkqygb_frm::Tsp_pdkqygb_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_pdkqygb_frm"_s);
    setWindowTitle(u"盘点开启与关闭"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto* all = toolButton(bar, "SpeedButton1", u"全部&A"_s);
    auto* open = toolButton(bar, "SpeedButton2", u"开启盘点&N"_s);
    auto* close = toolButton(bar, "SpeedButton3", u"关闭盘点&E"_s);
    family::forms::helpButton(this, bar, nullptr, {u"库存管理"_s, u"商品盘点"_s});
    auto* quit = toolButton(bar, "SpeedButton7", u"退出&Q"_s);
    v->addWidget(bar);
    m_commands = new ui::Commands(this);
    for (const auto& [b, right, handler] : {std::tuple{all, u"06b1f1k2z"_s, &Tsp_pdkqygb_frm::SpeedButton1Click},
                                            std::tuple{open, u"06b1f1k1z"_s, &Tsp_pdkqygb_frm::SpeedButton2Click},
                                            std::tuple{close, u"06b1f1k1z"_s, &Tsp_pdkqygb_frm::SpeedButton3Click}})
        m_commands->bind(b, m_commands->add(b->objectName(), b->text(), shell::rightCheck(right), this, handler));
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    v->addWidget(m_grid);
    if (!ui::guarded(this, kFault, [this] { list(100); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void Tsp_pdkqygb_frm::list(int limit) {
    m_limit = limit;
    const QString ckbh = m_grid->rowCount() > 0 && m_grid->dataSet()->current() >= 0
                             ? m_grid->dataSet()->text(m_grid->dataSet()->current(), m_grid->dataSet()->fieldIndex(u"ckbh"_s))
                             : QString();
    m_grid->setQuery(shell::businessDb(),
                     u"SELECT ckbh, ckmc, sfpd FROM sp_ckb ORDER BY ckmc"_s +
                         (limit > 0 ? u" LIMIT "_s + QString::number(limit) : QString()));
    family::forms::designColumns(m_grid, {{u"ckmc"_s, u"仓库名称"_s, 118}, {u"sfpd"_s, u"是否开启盘点"_s, 100}});
    if (!ckbh.isEmpty()) {
        const int at = m_grid->dataSet()->locate({u"ckbh"_s}, {ckbh});
        if (at >= 0) m_grid->dataSet()->moveTo(at);
    }
}

void Tsp_pdkqygb_frm::SpeedButton1Click() {
    if (m_commands->enter(u"SpeedButton1"_s)) ui::guarded(this, kFault, [this] { list(0); });
}

void Tsp_pdkqygb_frm::change(bool open) {
    ui::guarded(this, kFault, [this, open] {
        dataset::DataSet* d = m_grid->dataSet();
        if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有数据!"_s);
        const int row = d->current();
        const QString ckmc = d->text(row, d->fieldIndex(u"ckmc"_s));
        if (isOpenForStocktake(d->text(row, d->fieldIndex(u"sfpd"_s))) == open)
            return ui::information(this, ckmc + (open ? u"已经开启了盘点状态!"_s : u"已经是关闭盘点的状态了!"_s));
        if (!ui::question(this, open ? u"真的要开启盘点吗?"_s : u"真的要关闭盘点吗?"_s)) return;
        const family::Outcome o = setOpenForStocktake(shell::businessDb(), d->text(row, d->fieldIndex(u"ckbh"_s)), open);
        if (!o.ok()) ui::information(this, o.message);
        list(m_limit);
    });
}

void Tsp_pdkqygb_frm::SpeedButton2Click() {
    if (m_commands->enter(u"SpeedButton2"_s)) change(true);
}
void Tsp_pdkqygb_frm::SpeedButton3Click() {
    if (m_commands->enter(u"SpeedButton3"_s)) change(false);
}

// ---------------------------------------------------------------- cost method

Tsp_spcbjsfs_frm::Tsp_spcbjsfs_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spcbjsfs_frm"_s);
    setWindowTitle(u"商品成本计算方式"_s);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"商品成本计算方式"_s, this));
    m_method = new QComboBox(this);
    m_method->setObjectName(u"ComboBox1"_s);
    m_method->setEditable(true);
    m_method->setMaxVisibleItems(20);
    m_method->addItems(costMethods());
    v->addWidget(m_method);
    m_kinds = new QTableWidget(0, 2, this);
    m_kinds->setObjectName(u"DBGridEh1"_s);
    m_kinds->setHorizontalHeaderLabels({u"单据"_s, u"计算商品成本"_s});
    m_kinds->setColumnWidth(0, 124);
    m_kinds->setColumnWidth(1, 80);
    m_kinds->verticalHeader()->hide();
    v->addWidget(m_kinds, 1);
    connect(confirmButtons(this, v, {u"系统设置"_s}), &QToolButton::clicked, this, &Tsp_spcbjsfs_frm::SpeedButton1Click);
    // A fixed dialog: the grid takes what the box and the buttons leave.
    setFixedSize(286, 337);
    connect(m_method, &QComboBox::currentTextChanged, this, &Tsp_spcbjsfs_frm::ComboBox1Change);
    connect(m_method->lineEdit(), &QLineEdit::returnPressed, this, &Tsp_spcbjsfs_frm::SpeedButton1Click);
    const bool loaded = ui::guarded(this, u"查询时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        const CostMethodSetting s = readCostMethod(shell::businessDb());
        for (const CostKind& k : s.kinds) {
            const int r = m_kinds->rowCount();
            m_kinds->insertRow(r);
            auto* name = new QTableWidgetItem(k.djmc);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            name->setData(Qt::UserRole, k.djh);
            m_kinds->setItem(r, 0, name);
            auto* tick = new QTableWidgetItem();
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            tick->setCheckState(k.ticked ? Qt::Checked : Qt::Unchecked);
            m_kinds->setItem(r, 1, tick);
        }
        m_method->setCurrentText(s.method);
    });
    if (!loaded) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    ComboBox1Change();
}

void Tsp_spcbjsfs_frm::ComboBox1Change() { m_kinds->setVisible(listsCostKinds(m_method->currentText())); }

void Tsp_spcbjsfs_frm::SpeedButton1Click() {
    CostMethodSetting s;
    s.method = m_method->currentText();
    for (int r = 0; r < m_kinds->rowCount(); ++r)
        s.kinds.push_back({m_kinds->item(r, 0)->data(Qt::UserRole).toString(), m_kinds->item(r, 0)->text(),
                           m_kinds->item(r, 1)->checkState() == Qt::Checked});
    family::Outcome o;
    if (!ui::guarded(this, u"保存数据时出现错误!"_s, [&] { o = saveCostMethod(shell::businessDb(), s); })) return;
    if (!o.ok()) {
        ui::information(this, o.message);
        m_method->setFocus();
        return;
    }
    ::gSpSz.spcbjsfs = s.method;
    ui::information(this, u"数据保存成功!"_s);
    accept();
}
