#include "masterdata/dictforms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using ld::masterdata::Dict;

QPointer<Tsp_ckfind_frm> sp_ckfind_frm;
QPointer<Tsp_ckselect_frm> sp_ckselect_frm;
QPointer<Tsp_dwselect_frm> sp_dwselect_frm;
QPointer<Tsp_jzfsselect_frm> sp_jzfsselect_frm;
QPointer<Tsp_zffsselect_frm> sp_zffsselect_frm;
QPointer<Tsp_zhxxselect_frm> sp_zhxxselect_frm;
QPointer<Tsp_bbyhlselect_frm> sp_bbyhlselect_frm;
QPointer<Tsp_rklbselect_frm> sp_rklbselect_frm;
QPointer<Tsp_cklbselect_frm> sp_cklbselect_frm;
QPointer<Tsp_kctzyyselect_frm> sp_kctzyyselect_frm;

namespace ld::masterdata {

DictEntryForm::DictEntryForm(Dict dict, QWidget* parent) : QDialog(parent), m_kind(dictKind(dict)) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Edit1"_s);
    form->addRow(m_kind.noun, m_name);
    if (!m_kind.extraField.isEmpty()) {
        m_extra = new QLineEdit(this);
        m_extra->setObjectName(u"Edit2"_s);
        form->addRow(m_kind.extraTitle, m_extra);
    }
    layout->addLayout(form);
    m_keep = new QCheckBox(u"保存后保留数据"_s, this);
    m_keep->setObjectName(u"CheckBox33"_s);
    m_continue = new QCheckBox(u"继续修改下一笔"_s, this);
    m_continue->setObjectName(u"CheckBox34"_s);
    layout->addWidget(m_keep);
    layout->addWidget(m_continue);
    auto* row = new QHBoxLayout;
    m_ok = addButton(this, row, u"btnOk"_s, u"确定&Y"_s);
    m_prior = addButton(this, row, u"btnPrior"_s, u"上一笔&F"_s);
    m_next = addButton(this, row, u"btnNext"_s, u"下一笔&N"_s);
    auto* quit = addButton(this, row, u"btnQuit"_s, u"退出&Q"_s);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, &DictEntryForm::okClicked);
    connect(m_prior, &QPushButton::clicked, this, &DictEntryForm::priorClicked);
    connect(m_next, &QPushButton::clicked, this, &DictEntryForm::nextClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void DictEntryForm::showEvent(QShowEvent* e) {
    const bool add = m_mode == u"add"_s, look = m_mode == u"look"_s;
    setWindowTitle(add ? m_kind.addCaption : look ? m_kind.lookCaption : m_kind.updateCaption);
    m_ok->setVisible(!look);
    m_keep->setVisible(add);
    m_continue->setVisible(m_mode == u"update"_s);
    m_prior->setVisible(look);
    m_next->setVisible(look);
    m_name->setReadOnly(look);
    if (m_extra) m_extra->setReadOnly(look);
    if (add) {
        m_name->clear();
        if (m_extra) m_extra->setText(u"1"_s);
    } else {
        loadCurrent();
    }
    QDialog::showEvent(e);
}

void DictEntryForm::loadCurrent() {
    if (!m_rows) return;
    m_name->setText(m_rows->currentText(m_kind.field));
    if (m_extra) m_extra->setText(m_rows->currentText(m_kind.extraField));
    updateMoveButtons();
}

void DictEntryForm::updateMoveButtons() {
    if (!m_rows) return;
    m_prior->setEnabled(!m_rows->atFirst());
    m_next->setEnabled(!m_rows->atLast());
}

QVariant DictEntryForm::extraValue() const {
    if (!m_extra) return {};
    bool ok = false;
    const double v = m_extra->text().trimmed().toDouble(&ok);
    return ok && v > 0 ? QVariant(v) : QVariant();
}

void DictEntryForm::okClicked() {
    if (m_mode == u"look"_s) return;
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const QString name = m_name->text();  // taken as typed
        if (m_extra && !extraValue().isValid()) {
            ui::information(this, m_kind.extraTitle + u"必须是大于0的数字!"_s);
            return;
        }
        if (m_mode == u"add"_s) {
            const Outcome o = addDictEntry(c, m_kind, name, extraValue());
            if (!o.ok()) {
                ui::information(this, o.message);
                m_name->setFocus();
                return;
            }
            if (m_rows) {
                m_rows->reload();
                m_rows->locate(m_kind.field, name);
            }
            if (ui::question(this, u"还要添加数据吗?"_s)) {
                if (!m_keep->isChecked()) m_name->clear();
                m_name->setFocus();
            } else {
                accept();
            }
            return;
        }
        if (!m_rows || m_rows->current() < 0) return;
        const QString old = m_rows->currentText(m_kind.field);
        const Outcome o = updateDictEntry(c, m_kind, old, name, extraValue());
        if (!o.ok()) {
            ui::information(this, o.message);
            return;
        }
        const int at = m_rows->current();
        m_rows->reload();
        m_rows->locate(m_kind.field, name);
        if (!m_continue->isChecked()) {
            accept();
            return;
        }
        ui::information(this, u"数据保存成功!"_s);
        if (at >= m_rows->rowCount() - 1 || m_rows->atLast()) {
            ui::information(this, u"已经是最后一笔数据了!"_s);
            return;
        }
        m_rows->setCurrent(m_rows->current() + 1);
        loadCurrent();
    });
}

void DictEntryForm::priorClicked() {
    if (!m_rows || m_rows->atFirst()) return;
    m_rows->setCurrent(m_rows->current() - 1);
    loadCurrent();
}

void DictEntryForm::nextClicked() {
    if (!m_rows || m_rows->atLast()) return;
    m_rows->setCurrent(m_rows->current() + 1);
    loadCurrent();
}

DictFindForm::DictFindForm(Dict dict, QWidget* parent)
    : LineFindForm(
          dictKind(dict).findCaption, dictKind(dict).noun + u"%"_s,
          [&k = dictKind(dict)](const db::SqlDialect& d, const QString& text) {
              return dictSearch(d, k, text);
          },
          parent) {}

DictPanel::DictPanel(Dict dict, QWidget* parent) : ListPanel(parent), m_kind(dictKind(dict)) {
    m_buttons = addMaintenanceButtons(this, buttonRow(), true);
    const MaintenanceButtons& b = m_buttons;
    m_commands = new ui::Commands(this);
    connect(b.all, &QPushButton::clicked, this,
            [this] { ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reloadAll(false); }); });
    guardButton(m_commands, b.add, m_kind.rightAdd, [this] { addClicked(); }, ui::Commands::Check::InHandler);
    guardButton(m_commands, b.edit, m_kind.rightModify, [this] { editClicked(); }, ui::Commands::Check::InHandler);
    guardButton(m_commands, b.remove, m_kind.rightDelete, [this] { deleteClicked(); }, ui::Commands::Check::InHandler);
    if (m_kind.rightFind.isEmpty()) {
        connect(b.find, &QPushButton::clicked, this, &DictPanel::findClicked);
        connect(b.look, &QPushButton::clicked, this, &DictPanel::lookClicked);
    } else {
        guardButton(m_commands, b.find, m_kind.rightFind, [this] { findClicked(); }, ui::Commands::Check::InHandler);
        guardButton(m_commands, b.look, m_kind.rightFind, [this] { lookClicked(); }, ui::Commands::Check::InHandler);
    }
    std::vector<GridColumn> cols;
    if (!m_kind.codeField.isEmpty()) cols.push_back({m_kind.codeField, u"仓库编号"_s, 100});
    cols.push_back({m_kind.field, m_kind.fieldTitle, 150});
    if (!m_kind.extraField.isEmpty()) cols.push_back({m_kind.extraField, m_kind.extraTitle, 100});
    setColumns(cols);
}

DictPanel::~DictPanel() {
    delete m_find.data();
}

void DictPanel::reloadAll(bool firstHundred) {
    rows()->setStatement(dictListSql(m_kind, firstHundred));
    rows()->reload();
}

void DictPanel::openEntry(const QString& mode) {
    // The entry form reports its own errors; nothing here reaches the caller.
    DictEntryForm* f = createDictEntryForm(m_kind.dict, this);
    if (!f) return;
    f->setUp(mode, rows());
    ui::execFromOpener(f);
    delete f;
}

void DictPanel::addClicked() {
    if (!m_commands->enter(u"btnAdd"_s)) return;
    openEntry(u"add"_s);
}

void DictPanel::editClicked() {
    if (!m_commands->enter(u"btnEdit"_s)) return;
    if (rows()->isEmpty()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    openEntry(u"update"_s);
}

void DictPanel::lookClicked() {
    if (!m_kind.rightFind.isEmpty() && !m_commands->enter(u"btnLook"_s)) return;
    if (rows()->isEmpty()) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    openEntry(u"look"_s);
}

void DictPanel::deleteClicked() {
    if (!m_commands->enter(u"btnDelete"_s)) return;
    confirmAndDelete(
        this, rows()->current() >= 0,
        [this] { return deleteDictEntry(shell::businessDb(), m_kind, rows()->currentText(m_kind.field)); },
        [this] { rows()->reload(); });
}

void DictPanel::findClicked() {
    if (!m_kind.rightFind.isEmpty() && !m_commands->enter(u"btnFind"_s)) return;
    if (!m_find) {
        m_find = createDictFindForm(m_kind.dict, this);
        if (m_kind.dict == Dict::Warehouse) sp_ckfind_frm = qobject_cast<Tsp_ckfind_frm*>(m_find.data());
    }
    m_find->setTarget(rows());
    ui::execFromOpener(m_find);
}

DictPicker::DictPicker(Dict dict, int* counter, QString* target, QWidget* parent)
    : PickerBase(counter, parent), m_target(target) {
    m_panel = new DictPanel(dict, this);
    setBody(m_panel, m_panel->kind().caption, 532, 445);
    connect(m_panel, &ListPanel::activated, this, &PickerBase::pick);
}

void DictPicker::refresh() {
    m_panel->reloadAll(true);
}

bool DictPicker::takePick() {
    RowSource* r = m_panel->rows();
    if (r->isEmpty() || r->current() < 0) return false;
    if (m_target) *m_target = r->currentText(m_panel->kind().field);
    return true;
}

}  // namespace ld::masterdata

using ld::masterdata::DictEntryForm;
using ld::masterdata::DictFindForm;
using ld::masterdata::DictPicker;

LD_NAMED_FORM(Tsp_ckadd_frm, DictEntryForm, Dict::Warehouse)
LD_NAMED_FORM(Tsp_ckfind_frm, DictFindForm, Dict::Warehouse)

LD_NAMED_FORM(Tsp_rklbadd_frm, DictEntryForm, Dict::StockIn)
LD_NAMED_FORM(Tsp_cklbadd_frm, DictEntryForm, Dict::StockOut)
LD_NAMED_FORM(Tsp_dwadd_frm, DictEntryForm, Dict::Unit)
LD_NAMED_FORM(Tsp_jzfsadd_frm, DictEntryForm, Dict::Settlement)
LD_NAMED_FORM(Tsp_zffsadd_frm, DictEntryForm, Dict::Payment)
LD_NAMED_FORM(Tsp_zhxxadd_frm, DictEntryForm, Dict::Account)
LD_NAMED_FORM(Tsp_bbyhladd_frm, DictEntryForm, Dict::Currency)
LD_NAMED_FORM(Tsp_kctzyyadd_frm, DictEntryForm, Dict::AdjustmentReason)

LD_NAMED_FORM(Tsp_rklbfind_frm, DictFindForm, Dict::StockIn)
LD_NAMED_FORM(Tsp_cklbfind_frm, DictFindForm, Dict::StockOut)
LD_NAMED_FORM(Tsp_dwfind_frm, DictFindForm, Dict::Unit)
LD_NAMED_FORM(Tsp_jzfsfind_frm, DictFindForm, Dict::Settlement)
LD_NAMED_FORM(Tsp_zffsfind_frm, DictFindForm, Dict::Payment)
LD_NAMED_FORM(Tsp_zhxxfind_frm, DictFindForm, Dict::Account)
LD_NAMED_FORM(Tsp_bbyhlfind_frm, DictFindForm, Dict::Currency)
LD_NAMED_FORM(Tsp_kctzyyfind_frm, DictFindForm, Dict::AdjustmentReason)

LD_NAMED_FORM(Tsp_dwselect_frm, DictPicker, Dict::Unit, &gSpDwxx.xzcs, &gSpDwxx.dwmc)
LD_NAMED_FORM(Tsp_jzfsselect_frm, DictPicker, Dict::Settlement, &gSpJzfs.xzcs, &gSpJzfs.jzfs)
LD_NAMED_FORM(Tsp_zffsselect_frm, DictPicker, Dict::Payment, &gSpZffs.xzcs, &gSpZffs.zffs)
LD_NAMED_FORM(Tsp_zhxxselect_frm, DictPicker, Dict::Account, &gSpZhxx.xzcs, &gSpZhxx.zhmc)
LD_NAMED_FORM(Tsp_bbyhlselect_frm, DictPicker, Dict::Currency, &gSpBbyhl.xzcs, &gSpBbyhl.bbmc)
LD_NAMED_FORM(Tsp_rklbselect_frm, DictPicker, Dict::StockIn, &gSpRklb.xzcs, &gSpRklb.rklb)
LD_NAMED_FORM(Tsp_cklbselect_frm, DictPicker, Dict::StockOut, &gSpCklb.xzcs, &gSpCklb.cklb)
LD_NAMED_FORM(Tsp_kctzyyselect_frm, DictPicker, Dict::AdjustmentReason, &gSpKctzyy.xzcs, &gSpKctzyy.kctzyy)

Tsp_ckselect_frm::Tsp_ckselect_frm(QWidget* parent) : DictPicker(Dict::Warehouse, &gSpCk.xzcs, nullptr, parent) {
    setObjectName(u"sp_ckselect_frm"_s);
    const ld::masterdata::MaintenanceButtons& b = m_panel->buttons();
    QBoxLayout* bar = m_panel->buttonRow();
    QPushButton* help = addHelp({u"基础信息"_s, u"仓库"_s});
    // 选中 between 删除 and 查询, 帮助 and 退出 after 查看, all in the one bar.
    for (QPushButton* moved : {pickButton(), help, quitButton()}) bottomRow()->removeWidget(moved);
    bar->insertWidget(bar->indexOf(b.remove) + 1, pickButton());
    bar->insertWidget(bar->indexOf(b.look) + 1, help);
    bar->insertWidget(bar->indexOf(help) + 1, quitButton());
    const std::pair<QPushButton*, const char*> names[] = {
        {b.all, "SpeedButton1"},    {b.add, "SpeedButton2"},  {b.edit, "SpeedButton3"},
        {b.remove, "SpeedButton4"}, {pickButton(), "SpeedButton10"}, {b.find, "SpeedButton5"},
        {b.look, "SpeedButton82"},  {quitButton(), "SpeedButton7"}};
    for (const auto& [button, name] : names) button->setObjectName(QString::fromLatin1(name));
    // Nine buttons in one bar: they shrink to their captions so the picker keeps its width.
    ld::masterdata::letButtonsShrink(bar);
    m_panel->setColumns({{u"ckmc"_s, u"仓库名称"_s, 150}});
}

void Tsp_ckselect_frm::refresh() {
    if (std::exchange(m_loaded, true)) return;
    m_panel->reloadAll(true);
}

bool Tsp_ckselect_frm::takePick() {
    ld::masterdata::RowSource* r = m_panel->rows();
    if (r->isEmpty() || r->current() < 0) return false;
    gSpCk.ckbh = r->currentText(u"ckbh"_s);
    gSpCk.ckmc = r->currentText(u"ckmc"_s);
    return true;
}

namespace ld::masterdata {

namespace {

template <class Base, class T>
Base* make(QWidget* parent) {
    return new T(parent);
}

// The named entry and search form of each dictionary.
struct DictForms {
    Dict dict;
    DictEntryForm* (*entry)(QWidget*);
    DictFindForm* (*find)(QWidget*);
};
constexpr DictForms kDictForms[] = {
    {Dict::Warehouse, make<DictEntryForm, Tsp_ckadd_frm>, make<DictFindForm, Tsp_ckfind_frm>},
    {Dict::StockIn, make<DictEntryForm, Tsp_rklbadd_frm>, make<DictFindForm, Tsp_rklbfind_frm>},
    {Dict::StockOut, make<DictEntryForm, Tsp_cklbadd_frm>, make<DictFindForm, Tsp_cklbfind_frm>},
    {Dict::Unit, make<DictEntryForm, Tsp_dwadd_frm>, make<DictFindForm, Tsp_dwfind_frm>},
    {Dict::Settlement, make<DictEntryForm, Tsp_jzfsadd_frm>, make<DictFindForm, Tsp_jzfsfind_frm>},
    {Dict::Payment, make<DictEntryForm, Tsp_zffsadd_frm>, make<DictFindForm, Tsp_zffsfind_frm>},
    {Dict::Account, make<DictEntryForm, Tsp_zhxxadd_frm>, make<DictFindForm, Tsp_zhxxfind_frm>},
    {Dict::Currency, make<DictEntryForm, Tsp_bbyhladd_frm>, make<DictFindForm, Tsp_bbyhlfind_frm>},
    {Dict::AdjustmentReason, make<DictEntryForm, Tsp_kctzyyadd_frm>, make<DictFindForm, Tsp_kctzyyfind_frm>},
};

const DictForms* formsOf(Dict dict) {
    for (const DictForms& f : kDictForms)
        if (f.dict == dict) return &f;
    return nullptr;
}

}  // namespace

DictEntryForm* createDictEntryForm(Dict dict, QWidget* parent) {
    const DictForms* f = formsOf(dict);
    return f ? f->entry(parent) : nullptr;
}

DictFindForm* createDictFindForm(Dict dict, QWidget* parent) {
    const DictForms* f = formsOf(dict);
    return f ? f->find(parent) : nullptr;
}

}  // namespace ld::masterdata
