#include "money/money_forms.h"
#include "money/money_reports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "family/documentforms.h"
#include "family/entry_settings.h"
#include "family/formsupport.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/gridreport.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/commands.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "purchase/order_forms.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/delivery_kind.h"
#include "sales/order_forms.h"
#include "sales/order_kind.h"
#include "sales/return_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "money/money_formsupport.h"
#include "money/offset_forms.h"
#include "money/offset_ops.h"
#include "kit/ui/toolbar.h"

using namespace Qt::StringLiterals;

namespace ld::money {

namespace {

// The cells of a write-off line the operator types: the settled document, the
// amount written off and the remark; the rest comes from the document.
const QStringList kTypedLineFields{u"dh"_s, u"bckje"_s, u"bz"_s};
// The read-only boxes showing the chosen contact: box, caption, header column.
constexpr std::tuple<const char*, const char*, const char*> kContactBoxes[] = {
    {"Edit56", "部门", "lxr_bm"}, {"Edit58", "座机", "lxr_lxdh"}, {"Edit36", "手机", "lxr_shouji"}};
// What a line holds of its settled document and of the operator, cleared
// before the line is filled from another document.
const QStringList kLineValues{u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s};

}  // namespace

MoneyEntryForm::MoneyEntryForm(const MoneyKind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_data(std::make_unique<dataset::DataSet>()) {
    setObjectName(kind.entryForm);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    v->addWidget(bar);
    const auto tool = [&](const char* name, const QString& text, void (MoneyEntryForm::*handler)()) {
        QToolButton* b = guardedTool(bar, this, name, text, handler);
        m_buttons.insert(QString::fromLatin1(name), b);
        return b;
    };
    tool("SpeedButton1", u"开新单&N"_s, &MoneyEntryForm::SpeedButton1Click);
    tool("SpeedButton2", u"保存&S"_s, &MoneyEntryForm::SpeedButton2Click);
    // 审核 and 打印 are commands under the kind's rights, each checked in its handler.
    m_commands = new ui::Commands(this, kFault);
    for (const auto& [name, text, handler, right] :
         {std::tuple{"SpeedButton60", u"审核&W"_s, &MoneyEntryForm::SpeedButton60Click,
                     std::function<bool()>([this] { return shell::operatorHasRight(m_kind.right("k5")); })},
          std::tuple{"SpeedButton9", u"打印&P"_s, &MoneyEntryForm::SpeedButton9Click,
                     std::function<bool()>([this] { return shell::operatorHasRight(printRight()); })}}) {
        QToolButton* b = family::forms::toolButton(bar, name, text);
        m_commands->bind(b, m_commands->add(b->objectName(), text, right, this, handler));
        m_buttons.insert(b->objectName(), b);
    }
    addHelp(tool("SpeedButton_help", u"帮助&K"_s, nullptr), this, m_kind);
    connect(tool("SpeedButton4", u"退出&Q"_s, nullptr), &QToolButton::clicked, this, &QWidget::close);
    // The look bar: the list's previous and next documents.
    m_lookBar = new QToolBar(this);
    m_lookBar->setObjectName(u"ToolBar2"_s);
    v->addWidget(m_lookBar);
    for (const auto& [name, text, step] : {std::tuple{"SpeedButton57", u"上一笔&F"_s, -1}, std::tuple{"SpeedButton58", u"下一笔&N"_s, 1}}) {
        QToolButton* b = family::forms::toolButton(m_lookBar, name, text);
        const int by = step;
        // A document that fails to show closes the form rather than stay half shown.
        connect(b, &QToolButton::clicked, this, [this, by] { ui::fillForm(this, {{kFault, [&] { return moveInList(by); }}}); });
        m_buttons.insert(QString::fromLatin1(name), b);
    }
    connect(family::forms::toolButton(m_lookBar, "SpeedButton59", u"退出&Q"_s), &QToolButton::clicked, this, &QWidget::close);
    m_lookBar->hide();

    auto* grid = new QGridLayout();
    v->addLayout(grid);
    int col = 0, row = 0;
    // A box left out of the grid (the one currency's) gives its place to the next.
    bool leaveOut = false;
    const auto place = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        if (leaveOut) {
            l->hide();
            w->hide();
            return l;
        }
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 4) {
            col = 0;
            ++row;
        }
        return l;
    };
    const auto edit = [&](const char* name, const QString& label, const QString& column, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        m_edits.insert(column, e);
        return place(label, e);
    };
    const auto combo = [&](const char* name, const QString& label, const QString& column) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        m_combos.insert(column, c);
        return place(label, c);
    };
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(u"DateTimePicker1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy年M月d日"_s);
    place(kind.verb + u"日期"_s, m_date);
    edit("Edit6", u"单据编号"_s, u"djbh"_s, true);
    edit("Edit1", u"经办人编号"_s, u"jbrbh"_s, false);
    edit("Edit2", u"经办人姓名"_s, u"jbrxm"_s, true);
    edit("Edit3", u"往来单位编号"_s, u"wldwbh"_s, false);
    edit("Edit4", u"往来单位名称"_s, u"wldwmc"_s, true);
    for (const family::PartnerBox& p : family::kPartnerBoxes)
        edit(p.box, QString::fromUtf8(p.label), QString::fromLatin1(p.column), true);
    combo("ComboBox51", u"联系人"_s, u"lxr"_s);
    for (const auto& [name, label, column] : kContactBoxes) edit(name, QString::fromUtf8(label), QString::fromLatin1(column), true);
    edit("Edit69", u"原始单号"_s, u"ysdh"_s, false);
    combo("ComboBox67", u"支付方式"_s, u"zffs"_s);
    combo("ComboBox68", u"帐户名称"_s, u"zhmc"_s);
    combo("ComboBox75", kind.verb + u"类型"_s, u"lx"_s);
    // With one currency the currency is not shown, and the total and order boxes
    // take its place.
    leaveOut = ::gSpSz.bbmc != 1;
    combo("ComboBox93", u"交易币别"_s, u"bbmc"_s);
    leaveOut = false;
    m_totalLabel = edit("Edit70", u"总额"_s, u"total"_s, false);
    m_totalLabel->setStyleSheet(u"color: red"_s);
    m_orderLabel = edit("Edit76", kind.orderNoun + u"号"_s, u"dddh"_s, false);
    edit("Edit10", u"备注"_s, u"bz"_s, false);
    m_combos[u"lx"_s]->addItems(kind.types);
    m_combos[u"lx"_s]->setEditable(false);
    // The "▼" picker buttons right beside their boxes.
    const auto withButton = [&](QWidget* box, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u"▼"_s);
        m_buttons.insert(QString::fromLatin1(name), b);
        const int at = grid->indexOf(box);
        if (at < 0) {  // a box left out of the grid: its button is not shown either
            b->hide();
            return b;
        }
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        grid->removeWidget(box);
        auto* holder = new QWidget(this);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        h->addWidget(box, 1);
        h->addWidget(b);
        grid->addWidget(holder, r, c);
        return b;
    };
    for (const auto& [name, column] : {std::pair{"SpeedButton5", u"jbrbh"_s}, std::pair{"SpeedButton6", u"wldwbh"_s}}) {
        const bool staff = column == u"jbrbh"_s;
        connect(withButton(m_edits[column], name), &QToolButton::clicked, this, [this, staff] {
            // A picker that fails leaves the form as it was.
            try {
                if (staff && masterdata::runPicker(sp_ryselect_frm)) {
                    m_edits[u"jbrbh"_s]->setText(gSpRy.rybh);
                    Edit1Exit();
                } else if (!staff && masterdata::runPicker(sp_wldwselect_frm)) {
                    m_edits[u"wldwbh"_s]->setText(gWldw.wldwbh);
                    partnerLeft();
                }
            } catch (const std::exception& e) {
                ui::logFault(e);
            }
        });
    }
    // Payment method, account and currency: the same list pickers as the goods
    // documents'; the list is read again after each, picked or not.
    const struct {
        const char* name;
        const char* column;
        const char* table;
        std::function<QString()> pick;
    } listPickers[] = {
        {"SpeedButton67", "zffs", "sp_zffsb",
         [] { return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString(); }},
        {"SpeedButton68", "zhmc", "sp_zhxxb",
         [] { return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString(); }},
        {"SpeedButton93", "bbmc", "sp_bbyhlb",
         [] { return masterdata::runPicker(::sp_bbyhlselect_frm) ? ::gSpBbyhl.bbmc : QString(); }}};
    for (const auto& p : listPickers) {
        QComboBox* box = m_combos[QString::fromLatin1(p.column)];
        const QString table = QString::fromLatin1(p.table);
        const QString column = QString::fromLatin1(p.column);
        const auto pick = p.pick;
        QToolButton* b = withButton(box, p.name);
        connect(b, &QToolButton::clicked, this, [this, box, table, column, pick] {
            ui::guarded(this, u"查询数据时出现错误!"_s, [&] { family::forms::pickIntoList(box, table, column, pick); });
        });
    }
    // The deposit-order picker sits at the right edge of the order box.
    connect(withButton(m_edits[u"dddh"_s], "SpeedButton76"), &QToolButton::clicked, this,
            [this] { ui::guarded(this, kFault, [this] { SpeedButton76Click(); }); });
    m_buttons[u"SpeedButton76"_s]->setToolTip(kind.orderNoun);
    connect(m_edits[u"wldwbh"_s], &QLineEdit::editingFinished, this, &MoneyEntryForm::partnerLeft);
    connect(m_edits[u"jbrbh"_s], &QLineEdit::editingFinished, this, &MoneyEntryForm::Edit1Exit);
    connect(m_combos[u"lx"_s], &QComboBox::currentTextChanged, this, &MoneyEntryForm::typeChanged);
    connect(m_combos[u"lxr"_s], &QComboBox::currentTextChanged, this, &MoneyEntryForm::contactChanged);

    auto* linesBar = new QHBoxLayout();
    v->addLayout(linesBar);
    auto* typed = new QLineEdit(this);
    typed->setObjectName(u"Edit5"_s);
    m_edits.insert(u"typed"_s, typed);
    linesBar->addWidget(new QLabel(kind.settledNoun(), this));
    linesBar->addWidget(typed);
    connect(typed, &QLineEdit::returnPressed, this, [this] { ui::guarded(this, kFault, [this] { SpeedButton7Click(); }); });
    const auto lineButton = [&](const char* name, const QString& text, void (MoneyEntryForm::*handler)()) {
        QToolButton* b = family::forms::panelButton(this, linesBar, name, text);
        connect(b, &QToolButton::clicked, this, [this, handler] { ui::guarded(this, kFault, [&] { (this->*handler)(); }); });
        m_buttons.insert(QString::fromLatin1(name), b);
    };
    lineButton("SpeedButton7", u"增行&Y"_s, &MoneyEntryForm::SpeedButton7Click);
    lineButton("SpeedButton10", u"删行&D"_s, &MoneyEntryForm::SpeedButton10Click);
    lineButton("SpeedButton_delall", u"删除全部&C"_s, &MoneyEntryForm::SpeedButton_delallClick);
    lineButton("SpeedButton8", kind.settledNoun() + u"&E"_s, &MoneyEntryForm::SpeedButton8Click);
    linesBar->addStretch(1);

    using dataset::FieldType;
    m_data->addField(u"id"_s, FieldType::Integer);
    m_data->addField(u"djbh"_s, FieldType::Text, 100);
    m_data->addField(u"dh"_s, FieldType::Text, 100);
    m_data->addField(u"rq"_s, FieldType::Date);
    for (const QString& f : kAmounts) m_data->addField(f, FieldType::Float);
    m_data->addField(u"bz"_s, FieldType::Text, 250);
    m_data->addBeforePost([this](dataset::DataSet& d, QString& message) { return linePost(d, message); });
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setMinimumHeight(160);
    m_grid->setDataSet(m_data.get());
    family::forms::designColumns(m_grid, kind.lineColumns);
    m_grid->setFrozenColumns(2);
    m_grid->setReadOnly(false);
    m_grid->setEditableFields(kTypedLineFields);
    m_grid->setItemDelegateForColumn(m_grid->columnOf(u"dh"_s),
                                     new family::forms::CellButtonDelegate(m_grid, [this](const QModelIndex& index) {
                                         m_grid->setCurrentIndex(index);
                                         DBGridEh1Columns0EditButtonClick();
                                     }));
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // Leaving a line posts it; a new line left untouched goes away.
        if (m_data->state() != dataset::State::Browse && now.row() != m_data->current()) postPending();
        // A dropped line moved the rows below it up; the lines follow the grid again.
        const int row = m_grid->currentIndex().row();
        if (m_data->state() == dataset::State::Browse && row >= 0 && row != m_data->current()) m_data->moveTo(row);
    });
    // Without the saved widths and order of the list's lines the form still opens.
    if (!grid::ApplyGridLayout(shell::businessDb(), kind.listForm + u"mx"_s, m_grid, false))
        ui::information(this, family::forms::kColumnsNotLoaded);
    v->addWidget(m_grid, 1);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_grid->dataModel(), signal, this, &MoneyEntryForm::linesChanged);
    connect(m_grid->dataModel(), &dataset::DataSetModel::postRefused, this,
            [this](const QString& message) { ui::information(this, message); });
    resize(980, 600);
}

MoneyEntryForm::MoneyEntryForm(const OffsetKind& offset, QWidget* parent) : MoneyEntryForm(*offset.money, parent) {
    m_offset = &offset;
    setObjectName(offset.entryForm);
    m_totalLabel->setText(offset.advanceType() + u"总额"_s);
    family::forms::designColumns(m_grid, offsetLineColumns(offset));
    m_grid->setFrozenColumns(2);
    if (!grid::ApplyGridLayout(shell::businessDb(), offset.listForm + u"mx"_s, m_grid, false))
        ui::information(this, family::forms::kColumnsNotLoaded);
    // Only the lines are edited: the advance's own boxes stay as audited.
    setEditable(true);
}

MoneyEntryForm::~MoneyEntryForm() = default;

bool MoneyEntryForm::takesNoLines() const {
    return !m_offset && m_combos[u"lx"_s]->currentText() == m_kind.advanceType();
}

QString MoneyEntryForm::lineTable() const { return m_offset ? m_offset->side->lineTable : m_kind.side->lineTable; }

// 保存 of the offsets: the lines' checks, the question about lines offsetting
// nothing, then one transaction over the lines as loaded.
void MoneyEntryForm::saveOffsets() {
    const std::vector<WriteOffLine> lines = draftLines();
    const Outcome check = checkOffsetLines(*m_offset, lines, m_advanceTotal, decimals());
    if (!check.ok()) return ui::information(this, check.message);
    bool zero = false;
    for (const WriteOffLine& l : lines) zero = zero || dataset::roundTo(l.bckje, decimals()) == 0;
    if (zero && !ui::question(this, u"存在着一些"_s + m_kind.settledNoun() + u"的本次冲款金额等于零,是否真的要保存?"_s))
        return;
    const Outcome o = money::saveOffsets(shell::businessDb(), *m_offset,
                                         {.djbh = m_edits[u"djbh"_s]->text(), .basis = m_basis, .lines = lines},
                                         currentOperator(), decimals());
    if (!o.ok()) return ui::information(this, o.message);
    m_saved = true;
    setEditable(false);
    m_buttons[u"SpeedButton2"_s]->setEnabled(false);
    m_buttons[u"SpeedButton9"_s]->setEnabled(true);
    if (m_afterSave == u"2"_s) SpeedButton9Click();
}

void MoneyEntryForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    const bool look = EntryMode == u"look"_s;
    setWindowTitle(m_offset ? (look ? u"查看"_s + m_offset->noun : u"冲款"_s)
                            : (EntryMode == u"add"_s ? u"添加"_s : look ? u"查看"_s : u"修改"_s) + m_kind.noun);
    const auto show = [this](const char* b, bool shown) { ui::showToolButton(m_buttons[QString::fromLatin1(b)], shown); };
    show("SpeedButton1", EntryMode == u"add"_s);
    show("SpeedButton2", !look);
    m_commands->setShown(u"SpeedButton60"_s, !look && !m_offset);
    m_commands->setShown(u"SpeedButton9"_s, !look);
    if (m_offset) {
        // An offset neither starts a document nor audits one; it prints once saved.
        show("SpeedButton1", false);
        m_buttons[u"SpeedButton9"_s]->setEnabled(m_saved);
    }
    std::vector<ui::FillStep> steps = openingSteps();
    steps.push_back({family::forms::kOpeningFailed, [this, look] {
                         if (!look) return;
                         setEditable(false);
                         bar()->hide();
                         m_lookBar->show();
                         updateLookButtons();
                     }});
    const std::vector<family::forms::LinesGridSetup> grids{
        {.grid = m_grid, .columns = {}, .quantitySums = {}, .amountSums = kAmounts.join(u","_s)}};
    steps.push_back(family::forms::sortingStep(grids));
    steps.push_back(family::forms::footersStep(grids));
    ui::fillForm(this, steps);
}

// The lists, then the settings and the document (a new one in "add"); a
// form that misses any of it closes, so no save replaces the stored lines.
std::vector<ui::FillStep> MoneyEntryForm::openingSteps() {
    // The amounts in the amount format, whatever columns the lines show.
    std::vector<family::FormColumn> amounts;
    for (const QString& f : kAmounts)
        amounts.push_back({.field = f, .title = {}, .width = 80, .format = family::ColumnFormat::Amount});
    std::vector<ui::FillStep> steps{family::forms::numberFormatsStep(
        {{.grid = m_grid, .columns = amounts, .quantitySums = {}, .amountSums = {}}})};
    for (const auto& [column, noun, table] : {std::tuple{u"zffs"_s, u"支付方式"_s, u"sp_zffsb"_s},
                                              std::tuple{u"zhmc"_s, u"帐户名称"_s, u"sp_zhxxb"_s},
                                              std::tuple{u"bbmc"_s, u"交易币别"_s, u"sp_bbyhlb"_s}}) {
        steps.push_back({u"添加"_s + noun + u"时出现错误,可能是数据库连接中断引起的!"_s, [this, column, table] {
                             QComboBox* box = m_combos[column];
                             box->clear();
                             box->addItems(family::namesOf(shell::businessDb(), table, column));
                         }});
    }
    const QString defaultsFailed = u"加载默认信息时出现错误,可能是数据库连接中断引起的!"_s;
    const QString documentFailed = u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s;
    if (EntryMode == u"add"_s) {
        steps.push_back({documentFailed, [this] { ClearEntry(); }});
        steps.push_back({defaultsFailed, [this] { loadSettings(); }});
    } else {
        steps.push_back({defaultsFailed, [this] { loadSettings(); }});
        steps.push_back({documentFailed, [this] { return LoadDocument(DocumentNumber); }});
    }
    return steps;
}

QToolBar* MoneyEntryForm::bar() const { return findChild<QToolBar*>(u"ToolBar1"_s); }

QString MoneyEntryForm::printRight() const { return m_offset ? m_offset->right("k5") : m_kind.right("k8"); }

void MoneyEntryForm::updateLookButtons() {
    const dataset::DataSet* d = Opener ? Opener->headerGrid()->dataSet() : nullptr;
    const int row = d ? d->current() : -1;
    m_buttons[u"SpeedButton57"_s]->setEnabled(d && row > 0);
    m_buttons[u"SpeedButton58"_s]->setEnabled(d && row >= 0 && row < d->rowCount() - 1);
}

bool MoneyEntryForm::moveInList(int by) {
    dataset::DataSet* d = Opener ? Opener->headerGrid()->dataSet() : nullptr;
    if (!d) return true;
    const int row = d->current() + by;
    if (row >= 0 && row < d->rowCount()) {
        const QString djbh = d->text(row, d->fieldIndex(u"djbh"_s));
        if (!djbh.toUpper().startsWith(m_kind.prefix)) {
            ui::information(this, (by < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + m_kind.noun + u"!"_s);
            close();
            return true;
        }
        Opener->headerGrid()->selectRow(row);
        DocumentNumber = djbh;
        if (!LoadDocument(djbh)) return false;
    }
    updateLookButtons();
    return true;
}

void MoneyEntryForm::loadSettings() {
    const MoneySettings settings = readMoneySettings(shell::businessDb(), m_kind);
    m_required = settings.required;
    m_afterSave = settings.afterSave;
    for (auto it = settings.defaults.begin(); it != settings.defaults.end(); ++it) {
        const QString& key = it.key();
        const QString& sz = it.value();
        if (EntryMode != u"add"_s) break;
        if (key == u"jbr"_s) {
            m_edits[u"jbrbh"_s]->setText(sz);
            Edit1Exit();
        } else if (key == u"wldw"_s) {
            m_edits[u"wldwbh"_s]->setText(sz);
            partnerLeft();
        } else if (m_combos.contains(key) && key != u"lxr"_s) {
            // A type outside the three is no default.
            if (key != u"lx"_s || m_kind.types.contains(sz)) m_combos[key]->setCurrentText(sz);
        }
    }
    typeChanged();
}

void MoneyEntryForm::ClearEntry() {
    m_data->emptyDataSet();
    m_date->setDate(QDate::currentDate());
    for (QLineEdit* e : std::as_const(m_edits)) e->clear();
    for (QComboBox* c : std::as_const(m_combos)) c->setCurrentIndex(-1);
    m_combos[u"lxr"_s]->clear();
    m_combos[u"lx"_s]->setCurrentIndex(1);
    m_saved = false;
    setEditable(true);
    m_buttons[u"SpeedButton1"_s]->setEnabled(false);
    m_buttons[u"SpeedButton2"_s]->setEnabled(true);
    m_buttons[u"SpeedButton60"_s]->setEnabled(false);
    m_buttons[u"SpeedButton9"_s]->setEnabled(false);
    linesChanged();
}

bool MoneyEntryForm::LoadDocument(const QString& djbh) {
    db::Connection& c = shell::businessDb();
    auto h = c.exec(u"SELECT * FROM "_s + m_kind.side->headerTable + u" WHERE djbh = ?"_s, {djbh});
    if (!h.next()) {
        ui::information(this, u"无此单据,可能已被删除,请重新打开试试!"_s);
        return false;
    }
    auto q = c.exec(u"SELECT id, djbh, dh, rq, ze, yje, wje, bckje, hsje, bz FROM "_s + lineTable() +
                        u" WHERE djbh = ? ORDER BY id"_s,
                    {djbh});
    m_data->fillFrom(q);
    m_date->setDate(h.date(u"kdrq"_s));
    // The contact list follows the partner; the names shown are the document's own.
    m_edits[u"wldwbh"_s]->setText(h.text(u"wldwbh"_s));
    Edit3Exit();
    for (const char* col : {"djbh", "jbrbh", "jbrxm", "ysdh", "wldwmc", "bz"})
        m_edits[QString::fromLatin1(col)]->setText(h.text(QString::fromLatin1(col)));
    const QString lxr = h.text(u"lxr_xm"_s).isEmpty() ? QString() : h.text(u"lxr_xm"_s) + u"【"_s + h.text(u"lxr_bh"_s) + u"】"_s;
    m_combos[u"lxr"_s]->setCurrentText(lxr);
    // The partner and contact as the document recorded them.
    for (const family::PartnerBox& p : family::kPartnerBoxes)
        m_edits[QString::fromLatin1(p.column)]->setText(h.text(QString::fromLatin1(p.column)));
    for (const auto& [name, label, column] : kContactBoxes)
        m_edits[QString::fromLatin1(column)]->setText(h.text(QString::fromLatin1(column)));
    for (const char* col : {"zffs", "zhmc", "lx", "bbmc"})
        m_combos[QString::fromLatin1(col)]->setCurrentText(h.text(QString::fromLatin1(col)));
    m_edits[u"total"_s]->setText(m_data->isEmpty() ? QString::number(h.value(u"ze"_s).toDouble(), 'g', 15) : QString());
    m_edits[u"dddh"_s]->setText(h.text(u"dddh"_s));
    m_advanceTotal = h.value(u"ze"_s).toDouble();
    if (m_offset) {
        m_edits[u"total"_s]->setText(QString::number(m_advanceTotal, 'g', 15));
        m_basis = draftLines();
        m_afterSave = readOffsetAfterSave(c, *m_offset);
    }
    typeChanged();
    linesChanged();
    return true;
}

void MoneyEntryForm::setEditable(bool on) {
    // The advance whose offsets are edited is never changed here.
    const bool header = on && !m_offset;
    m_date->setEnabled(header);
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        if (it.key() != u"djbh"_s && it.key() != u"jbrxm"_s && it.key() != u"wldwmc"_s)
            it.value()->setEnabled(it.key() == u"typed"_s ? on : header);
    }
    for (QComboBox* c : std::as_const(m_combos)) c->setEnabled(header);
    for (const char* b : {"SpeedButton7", "SpeedButton10", "SpeedButton_delall", "SpeedButton8"})
        m_buttons[QString::fromLatin1(b)]->setEnabled(on);
    for (const char* b : {"SpeedButton76", "SpeedButton5", "SpeedButton6", "SpeedButton67", "SpeedButton68", "SpeedButton93"})
        m_buttons[QString::fromLatin1(b)]->setEnabled(header);
    m_grid->setReadOnly(!on);
    if (on) m_grid->setEditableFields(kTypedLineFields);
}

void MoneyEntryForm::Edit1Exit() {
    const QString code = m_edits[u"jbrbh"_s]->text().trimmed();
    const QVariant name =
        code.isEmpty() ? QVariant() : shell::businessDb().scalar(u"SELECT ryxm FROM sp_ryb WHERE rybh = ?"_s, {code});
    m_edits[u"jbrxm"_s]->setText(name.toString());
}

void MoneyEntryForm::Edit3Exit() {
    const QString code = m_edits[u"wldwbh"_s]->text().trimmed();
    db::Connection& c = shell::businessDb();
    const family::Row partner =
        code.isEmpty() ? family::Row{} : family::lookupRow(c, u"sp_wldwb"_s, u"wldwbh"_s, code);
    const bool found = !partner.isEmpty();
    m_edits[u"wldwmc"_s]->setText(partner.value(u"wldwmc"_s).toString());
    for (const family::PartnerBox& p : family::kPartnerBoxes) {
        const QString column = QString::fromLatin1(p.column);
        m_edits[column]->setText(partner.value(column).toString());
    }
    QComboBox* contact = m_combos[u"lxr"_s];
    const QString was = contact->currentText();
    contact->blockSignals(true);
    contact->clear();
    if (found) {
        auto l = c.exec(u"SELECT id, xm FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY xm"_s, {code});
        while (l.next()) contact->addItem(l.text(u"xm"_s) + u"【"_s + l.value(u"id"_s).toString() + u"】"_s);
    }
    contact->setCurrentIndex(contact->findText(was));
    contact->blockSignals(false);
    contactChanged();
}

// The operator leaving the partner box, or picking a partner: besides its
// details the currency becomes the partner's own, else the settings' default.
// Loading and saving a document fill the details only, so a stored or chosen
// currency stays.
void MoneyEntryForm::partnerLeft() {
    Edit3Exit();
    db::Connection& c = shell::businessDb();
    const QString code = m_edits[u"wldwbh"_s]->text().trimmed();
    QString currency;
    if (!code.isEmpty())
        currency = c.scalar(u"SELECT bbmc FROM sp_wldwb WHERE wldwbh = ?"_s, {code}).toString();
    if (currency.isEmpty()) currency = readMoneySettings(c, m_kind).defaults.value(u"bbmc"_s);
    m_combos[u"bbmc"_s]->setCurrentText(currency);
}

// A contact chosen from the list shows its department, phone and mobile; a
// text that is not one of the items shows none.
void MoneyEntryForm::contactChanged() {
    QComboBox* box = m_combos[u"lxr"_s];
    const QString text = box->currentText();
    family::Contact k;
    if (!text.isEmpty() && box->findText(text) >= 0) {
        if (const std::optional<qint64> id = family::contactIdOf(text))
            k = family::contactById(shell::businessDb(), *id, m_edits[u"wldwbh"_s]->text().trimmed());
        else
            ui::information(this, u"分解联系人编号时出现错误!"_s);
    }
    m_edits[u"lxr_bm"_s]->setText(k.bm);
    m_edits[u"lxr_lxdh"_s]->setText(k.lxdh);
    m_edits[u"lxr_shouji"_s]->setText(k.shouji);
}

void MoneyEntryForm::typeChanged() {
    const bool advance = m_combos[u"lx"_s]->currentText() == m_kind.advanceType();
    m_orderLabel->setVisible(advance);
    m_edits[u"dddh"_s]->setVisible(advance);
    m_buttons[u"SpeedButton76"_s]->setVisible(advance);
    linesChanged();
}

void MoneyEntryForm::linesChanged() {
    const bool none = m_data->isEmpty();
    const bool advance = m_offset || m_combos[u"lx"_s]->currentText() == m_kind.advanceType();
    m_totalLabel->setVisible(none || advance);
    m_edits[u"total"_s]->setVisible(none || advance);
    if (!m_saved && EntryMode != u"look"_s) {
        m_buttons[u"SpeedButton10"_s]->setEnabled(!none);
        m_buttons[u"SpeedButton_delall"_s]->setEnabled(!none);
    }
}

QString MoneyEntryForm::advanceRefusal(const char* verb) const {
    return m_kind.verb + u"类型为"_s + m_kind.advanceType() + u"的,不用"_s + QString::fromUtf8(verb) + m_kind.settledNoun() +
           u"!"_s;
}

// The check of every line before it posts, however it was made. A settled
// document typed into the line (a new line, or a changed number) is looked
// up and the line filled from it; then the amounts are rounded and what is
// left open follows the amount written off.
bool MoneyEntryForm::linePost(dataset::DataSet& d, QString& message) {
    if (takesNoLines()) {
        message = advanceRefusal("添加");
        return false;
    }
    const int n = decimals();
    // A new line starts from no document, so a number typed into it is always
    // looked up, whatever the line the cursor came from holds.
    const bool editing = d.state() == dataset::State::Edit;
    const QString startDoc = editing ? d.original(u"dh"_s).toString() : QString();
    const bool docChanged = editing && d.getText(u"dh"_s) != startDoc;
    const QString dh = d.getText(u"dh"_s).trimmed();
    if ((d.get(u"rq"_s).isNull() || docChanged) && dh != startDoc.trimmed()) {
        for (const QString& f : kLineValues) d.set(f, QVariant());
        d.set(u"dh"_s, dh);
        if (!dh.isEmpty()) {
            const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_kind, dh,
                                                          m_edits[u"wldwbh"_s]->text(), false, n);
            if (!l.ok()) {
                message = l.message;
                return false;
            }
            d.set(u"dh"_s, l.line.dh);
            d.set(u"rq"_s, l.line.rq);
            d.set(u"ze"_s, l.line.ze);
            d.set(u"yje"_s, l.line.yje);
            d.set(u"wje"_s, l.line.wje);
            d.set(u"bckje"_s, l.line.bckje);
        }
    }
    for (const QString& f : {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s})
        d.set(f, dataset::roundTo(d.getNumber(f), n));
    d.set(u"hsje"_s, dataset::roundTo(d.getNumber(u"wje"_s) - d.getNumber(u"bckje"_s), n));
    d.set(u"djbh"_s, m_edits[u"djbh"_s]->text());
    return true;
}

bool MoneyEntryForm::isFreshLine() const {
    return m_data->state() == dataset::State::Insert && m_data->getText(u"dh"_s).trimmed().isEmpty() &&
           m_data->get(u"bckje"_s).isNull() && m_data->getText(u"bz"_s).isEmpty();
}

bool MoneyEntryForm::postPending() {
    m_grid->closeCellEditor();
    if (m_data->state() == dataset::State::Browse) return true;
    if (isFreshLine()) {
        m_data->cancel();
        linesChanged();
        return true;
    }
    if (!m_data->post()) {
        ui::information(this, m_data->lastError());
        return false;
    }
    linesChanged();
    return true;
}

bool MoneyEntryForm::writeLine(const WriteOffLine& l) {
    m_data->set(u"dh"_s, l.dh);
    m_data->set(u"rq"_s, l.rq);
    m_data->set(u"ze"_s, l.ze);
    m_data->set(u"yje"_s, l.yje);
    m_data->set(u"wje"_s, l.wje);
    m_data->set(u"bckje"_s, l.bckje);
    m_data->set(u"bz"_s, l.bz);
    if (!m_data->post()) {
        ui::information(this, m_data->lastError());
        m_data->cancel();
        linesChanged();
        return false;
    }
    linesChanged();
    return true;
}

bool MoneyEntryForm::appendLine(const WriteOffLine& l) {
    if (!postPending()) return false;
    m_data->append();
    return writeLine(l);
}

bool MoneyEntryForm::replaceLine(const WriteOffLine& l) {
    if (m_data->state() == dataset::State::Browse) {
        if (m_data->isEmpty()) {
            m_data->append();
        } else {
            m_data->edit();
            for (const QString& f : kTypedLineFields + kLineValues) m_data->set(f, QVariant());
        }
    }
    return writeLine(l);
}

void MoneyEntryForm::newGridLine(bool atEnd) {
    if (m_grid->isReadOnly() || !postPending()) return;
    if (atEnd || m_data->isEmpty()) m_data->append();
    else m_data->insert();
    const QModelIndex cell = m_grid->dataModel()->index(m_data->current(), m_grid->columnOf(u"dh"_s));
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

bool MoneyEntryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = m_grid->currentIndex().row();
        const bool down = key == Qt::Key_Down && (m_data->isEmpty() || row == m_data->rowCount() - 1);
        // Down past the last line starts a new one, Insert one before the current line.
        // A cell editor open in the grid keeps its keys.
        const QWidget* focus = QApplication::focusWidget();
        const bool cellOpen = focus && focus != m_grid && m_grid->isAncestorOf(focus);
        if ((down || key == Qt::Key_Insert) && !m_grid->isReadOnly() && !cellOpen) {
            // A new line nothing was typed into stays the only new one.
            if (down && m_data->state() == dataset::State::Insert) return true;
            ui::guarded(this, kFault, [&] { newGridLine(down); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool MoneyEntryForm::appendSettled(const QString& dh, bool typed) {
    if (takesNoLines()) {
        ui::information(this, advanceRefusal("添加"));
        return false;
    }
    if (m_data->locate({u"dh"_s}, {dh.trimmed()}, true) >= 0) {
        ui::information(this, m_kind.noun + u"中已经添加了这个"_s + m_kind.settledNoun() + u",不能重复添加!"_s);
        return false;
    }
    const SettledLookup l = lookupSettledDocument(shell::businessDb(), m_kind, dh, m_edits[u"wldwbh"_s]->text(), typed,
                                                  decimals());
    if (!l.ok()) {
        ui::information(this, l.message);
        return false;
    }
    return appendLine(l.line);
}

void MoneyEntryForm::SpeedButton7Click() {
    if (!postPending()) return;
    if (takesNoLines()) return ui::information(this, advanceRefusal("添加"));
    QLineEdit* typed = m_edits[u"typed"_s];
    const QString dh = typed->text().trimmed().toUpper();
    if (dh.isEmpty()) return ui::information(this, m_kind.settledNoun() + u"不能为空!"_s);
    if (appendSettled(dh, true)) typed->clear();
    typed->setFocus();
}

void MoneyEntryForm::SpeedButton10Click() {
    if (!postPending()) return;
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    m_data->remove();
    linesChanged();
}

void MoneyEntryForm::SpeedButton_delallClick() {
    if (m_data->isEmpty()) return ui::information(this, u"没有要删除的数据!"_s);
    if (!ui::question(this, u"真的要删除全部数据吗?"_s)) return;
    m_data->emptyDataSet();
    linesChanged();
}

void MoneyEntryForm::SpeedButton8Click() {
    if (!postPending()) return;
    if (takesNoLines()) return ui::information(this, advanceRefusal("选择"));
    SettledDocumentPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), this);
    picker.exec();
}

void MoneyEntryForm::DBGridEh1Columns0EditButtonClick() {
    if (m_grid->isReadOnly()) return;
    // The cell's open editor must not write its text over the pick later.
    m_grid->closeCellEditor();
    // A new line nothing was typed into is the line the pick fills.
    if (!isFreshLine() && !postPending()) return;
    if (takesNoLines()) return ui::information(this, advanceRefusal("导入"));
    SettledDocumentPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), this,
                                 SettledDocumentPicker::Mode::Replace);
    picker.exec();
}

void MoneyEntryForm::SpeedButton76Click() {
    DepositOrderPicker picker(m_kind, m_edits[u"wldwbh"_s]->text().trimmed(), m_edits[u"dddh"_s], this);
    picker.exec();
}

MoneyDraft MoneyEntryForm::draft() const {
    MoneyDraft d;
    d.mode = EntryMode == u"update"_s ? MoneyDraft::Mode::Update : MoneyDraft::Mode::Add;
    d.djbh = m_edits[u"djbh"_s]->text();
    d.header.insert(u"kdrq"_s, m_date->date());
    for (const char* col : {"jbrbh", "ysdh", "wldwbh", "bz", "dddh"})
        d.header.insert(QString::fromLatin1(col), m_edits[QString::fromLatin1(col)]->text());
    for (const char* col : {"lxr", "zffs", "zhmc", "lx", "bbmc"})
        d.header.insert(QString::fromLatin1(col), m_combos[QString::fromLatin1(col)]->currentText());
    if (m_data->isEmpty()) d.header.insert(u"total"_s, m_edits[u"total"_s]->text());
    d.lines = draftLines();
    d.required = m_required;
    d.severalCurrencies = ::gSpSz.bbmc == 1;
    return d;
}

std::vector<WriteOffLine> MoneyEntryForm::draftLines() const {
    std::vector<WriteOffLine> lines;
    for (int r = 0; r < m_data->rowCount(); ++r) {
        WriteOffLine l;
        l.id = m_data->value(r, u"id"_s).toLongLong();
        l.dh = m_data->text(r, m_data->fieldIndex(u"dh"_s));
        l.rq = m_data->value(r, u"rq"_s).toDate();
        l.ze = m_data->number(r, m_data->fieldIndex(u"ze"_s));
        l.yje = m_data->number(r, m_data->fieldIndex(u"yje"_s));
        l.wje = m_data->number(r, m_data->fieldIndex(u"wje"_s));
        l.bckje = m_data->number(r, m_data->fieldIndex(u"bckje"_s));
        l.bz = m_data->text(r, m_data->fieldIndex(u"bz"_s));
        lines.push_back(l);
    }
    return lines;
}

void MoneyEntryForm::SpeedButton2Click() {
    if (!postPending()) return;
    if (m_offset) return saveOffsets();
    Edit1Exit();
    if (m_edits[u"wldwbh"_s]->isEnabled()) Edit3Exit();
    db::Connection& c = shell::businessDb();
    const MoneyDraft d = draft();
    const DraftCheck check = checkDraft(c, m_kind, d, decimals());
    if (!check.ok()) {
        ui::information(this, check.message);
        if (QWidget* w = check.focus == u"line"_s ? static_cast<QWidget*>(m_grid)
                         : m_edits.contains(check.focus) ? static_cast<QWidget*>(m_edits[check.focus])
                                                         : m_combos.value(check.focus))
            w->setFocus();
        return;
    }
    if (hasZeroLine(d) &&
        !ui::question(this, u"存在着一些"_s + m_kind.settledNoun() + u"的"_s + m_kind.thisTitle + u"等于零,是否真的要保存?"_s))
        return;
    if (draftTotal(d, decimals()).value_or(0) < 0 &&
        !ui::question(this, u"总额为负数,代表"_s + (m_kind.verb == u"付款"_s ? u"收款"_s : u"付款"_s) +
                                u"的意思,是否真的要保存?"_s))
        return;
    const SaveResult r = saveMoneyDocument(c, m_kind, d, currentOperator(), decimals());
    if (!r.ok()) return ui::information(this, r.message);
    m_edits[u"djbh"_s]->setText(r.djbh);
    m_saved = true;
    setEditable(false);
    m_buttons[u"SpeedButton2"_s]->setEnabled(false);
    m_buttons[u"SpeedButton60"_s]->setEnabled(true);
    m_buttons[u"SpeedButton1"_s]->setEnabled(EntryMode == u"add"_s);
    if (HeaderQuery) HeaderQuery->reload(r.djbh);
    m_buttons[u"SpeedButton9"_s]->setEnabled(true);
    if (EntryMode == u"add"_s && m_afterSave == u"1"_s) SpeedButton1Click();
    else if (m_afterSave == u"2"_s) SpeedButton9Click();
}

void MoneyEntryForm::SpeedButton9Click() {
    if (!m_commands->enter(u"SpeedButton9"_s) || !Opener) return;
    Opener->printNumber(m_edits[u"djbh"_s]->text(), this);
}

void MoneyEntryForm::SpeedButton1Click() {
    ClearEntry();
    loadSettings();
}

void MoneyEntryForm::SpeedButton60Click() {
    if (!m_commands->enter(u"SpeedButton60"_s) || !HeaderQuery) return;
    HeaderQuery->locate(m_edits[u"djbh"_s]->text());
    HeaderQuery->SpeedButton60Click();
    if (HeaderQuery->currentText(u"sfsh"_s) == u"Y"_s) m_buttons[u"SpeedButton60"_s]->setEnabled(false);
}

void MoneyEntryForm::keyPressEvent(QKeyEvent* e) {
    // Esc in a header box, the grid or the typed-document box closes the form
    // through close(), so unsaved lines are asked about first.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MoneyEntryForm::closeEvent(QCloseEvent* e) {
    if (EntryMode != u"look"_s && !m_saved && m_buttons[u"SpeedButton2"_s]->isEnabled() &&
        !ui::question(this, u"数据没有保存,真的要退出吗?"_s)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace ld::money
