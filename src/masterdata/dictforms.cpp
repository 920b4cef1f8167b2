#include "masterdata/dictforms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/ui/messages.h"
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

namespace ld::masterdata {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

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
    m_ok = button(this, u"btnOk"_s, u"确定&Y"_s);
    m_prior = button(this, u"btnPrior"_s, u"上一笔&F"_s);
    m_next = button(this, u"btnNext"_s, u"下一笔&N"_s);
    auto* quit = button(this, u"btnQuit"_s, u"退出&Q"_s);
    for (QPushButton* b : {m_ok, m_prior, m_next, quit}) row->addWidget(b);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, &DictEntryForm::okClicked);
    connect(m_prior, &QPushButton::clicked, this, &DictEntryForm::priorClicked);
    connect(m_next, &QPushButton::clicked, this, &DictEntryForm::nextClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::returnPressed, this, &DictEntryForm::okClicked);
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

DictFindForm::DictFindForm(Dict dict, QWidget* parent) : QDialog(parent), m_kind(dictKind(dict)) {
    setModal(true);
    setWindowTitle(m_kind.findCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Edit1"_s);
    form->addRow(m_kind.noun + u"%"_s, m_text);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* ok = button(this, u"btnOk"_s, u"确定&Y"_s);
    auto* quit = button(this, u"btnQuit"_s, u"退出&Q"_s);
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &DictFindForm::okClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_text, &QLineEdit::returnPressed, this, &DictFindForm::okClicked);
}

void DictFindForm::okClicked() {
    if (!m_target) return;
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
        const Statement s = dictSearch(shell::businessDb().dialect(), m_kind, m_text->text());
        m_target->setStatement(s.sql, s.values);
        m_target->reload();
    });
}

DictPanel::DictPanel(Dict dict, QWidget* parent) : ListPanel(parent), m_kind(dictKind(dict)) {
    auto* all = addButton(u"btnAll"_s, u"全部&A"_s);
    auto* add = addButton(u"btnAdd"_s, u"添加&N"_s);
    auto* edit = addButton(u"btnEdit"_s, u"修改&E"_s);
    auto* del = addButton(u"btnDelete"_s, u"删除&D"_s);
    auto* find = addButton(u"btnFind"_s, u"查询&F"_s);
    auto* look = addButton(u"btnLook"_s, u"查看&V"_s);
    buttonRow()->addStretch();
    guardButton(add, m_kind.rightAdd);
    guardButton(edit, m_kind.rightModify);
    guardButton(del, m_kind.rightDelete);
    connect(all, &QPushButton::clicked, this, [this] {
        ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reloadAll(false); });
    });
    connect(add, &QPushButton::clicked, this, &DictPanel::addClicked);
    connect(edit, &QPushButton::clicked, this, &DictPanel::editClicked);
    connect(del, &QPushButton::clicked, this, &DictPanel::deleteClicked);
    connect(find, &QPushButton::clicked, this, &DictPanel::findClicked);
    connect(look, &QPushButton::clicked, this, &DictPanel::lookClicked);
    std::vector<GridColumn> cols;
    if (!m_kind.codeField.isEmpty()) cols.push_back({m_kind.codeField, u"仓库编号"_s, 100});
    cols.push_back({m_kind.field, m_kind.fieldTitle, 150});
    if (!m_kind.extraField.isEmpty()) cols.push_back({m_kind.extraField, m_kind.extraTitle, 100});
    setColumns(cols);
}

DictPanel::~DictPanel() { delete m_find.data(); }

void DictPanel::reloadAll(bool firstHundred) {
    rows()->setStatement(dictListSql(m_kind, firstHundred));
    rows()->reload();
}

void DictPanel::openEntry(const QString& mode) {
    // The entry form reports its own errors; nothing here reaches the caller.
    DictEntryForm* f = createDictEntryForm(m_kind.dict, this);
    if (!f) return;
    f->setUp(mode, rows());
    f->exec();
    delete f;
}

void DictPanel::addClicked() { openEntry(u"add"_s); }

void DictPanel::editClicked() {
    if (rows()->isEmpty()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    openEntry(u"update"_s);
}

void DictPanel::lookClicked() {
    if (rows()->isEmpty()) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    openEntry(u"look"_s);
}

void DictPanel::deleteClicked() {
    if (rows()->isEmpty() || rows()->current() < 0) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    ui::guarded(this, u"删除数据时出现错误!"_s, [this] {
        const Outcome o = deleteDictEntry(shell::businessDb(), m_kind, rows()->currentText(m_kind.field));
        if (!o.ok()) {
            ui::information(this, o.message);
            return;
        }
        rows()->reload();
    });
}

void DictPanel::findClicked() {
    if (!m_find) {
        m_find = createDictFindForm(m_kind.dict, this);
        if (m_kind.dict == Dict::Warehouse) sp_ckfind_frm = qobject_cast<Tsp_ckfind_frm*>(m_find.data());
    }
    m_find->setTarget(rows());
    m_find->exec();
}

DictPicker::DictPicker(Dict dict, int* counter, QString* target, QWidget* parent)
    : PickerBase(counter, parent), m_target(target) {
    m_panel = new DictPanel(dict, this);
    setWindowTitle(m_panel->kind().caption);
    resize(532, 445);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    addPickButtons(row);
    layout->addLayout(row);
    connect(m_panel, &ListPanel::activated, this, &PickerBase::pick);
}

void DictPicker::showEvent(QShowEvent* e) {
    PickerBase::showEvent(e);
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { m_panel->reloadAll(true); });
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

Tsp_ckadd_frm::Tsp_ckadd_frm(QWidget* parent) : DictEntryForm(Dict::Warehouse, parent) {
    setObjectName(u"sp_ckadd_frm"_s);
}
Tsp_ckfind_frm::Tsp_ckfind_frm(QWidget* parent) : DictFindForm(Dict::Warehouse, parent) {
    setObjectName(u"sp_ckfind_frm"_s);
}

#define LD_ENTRY(Name, D)                                                                    \
    Name::Name(QWidget* parent) : DictEntryForm(D, parent) { setObjectName(QStringLiteral(#Name).mid(1)); }
LD_ENTRY(Tsp_rklbadd_frm, Dict::StockIn)
LD_ENTRY(Tsp_cklbadd_frm, Dict::StockOut)
LD_ENTRY(Tsp_dwadd_frm, Dict::Unit)
LD_ENTRY(Tsp_jzfsadd_frm, Dict::Settlement)
LD_ENTRY(Tsp_zffsadd_frm, Dict::Payment)
LD_ENTRY(Tsp_zhxxadd_frm, Dict::Account)
LD_ENTRY(Tsp_bbyhladd_frm, Dict::Currency)
#undef LD_ENTRY

#define LD_FIND(Name, D)                                                                     \
    Name::Name(QWidget* parent) : DictFindForm(D, parent) { setObjectName(QStringLiteral(#Name).mid(1)); }
LD_FIND(Tsp_rklbfind_frm, Dict::StockIn)
LD_FIND(Tsp_cklbfind_frm, Dict::StockOut)
LD_FIND(Tsp_dwfind_frm, Dict::Unit)
LD_FIND(Tsp_jzfsfind_frm, Dict::Settlement)
LD_FIND(Tsp_zffsfind_frm, Dict::Payment)
LD_FIND(Tsp_zhxxfind_frm, Dict::Account)
LD_FIND(Tsp_bbyhlfind_frm, Dict::Currency)
#undef LD_FIND

#define LD_PICKER(Name, D, Record, Field)                                                    \
    Name::Name(QWidget* parent) : DictPicker(D, &Record.xzcs, &Record.Field, parent) {        \
        setObjectName(QStringLiteral(#Name).mid(1));                                          \
    }
LD_PICKER(Tsp_dwselect_frm, Dict::Unit, gSpDwxx, dwmc)
LD_PICKER(Tsp_jzfsselect_frm, Dict::Settlement, gSpJzfs, jzfs)
LD_PICKER(Tsp_zffsselect_frm, Dict::Payment, gSpZffs, zffs)
LD_PICKER(Tsp_zhxxselect_frm, Dict::Account, gSpZhxx, zhmc)
LD_PICKER(Tsp_bbyhlselect_frm, Dict::Currency, gSpBbyhl, bbmc)
LD_PICKER(Tsp_rklbselect_frm, Dict::StockIn, gSpRklb, rklb)
LD_PICKER(Tsp_cklbselect_frm, Dict::StockOut, gSpCklb, cklb)
#undef LD_PICKER

Tsp_ckselect_frm::Tsp_ckselect_frm(QWidget* parent) : DictPicker(Dict::Warehouse, &gSpCk.xzcs, nullptr, parent) {
    setObjectName(u"sp_ckselect_frm"_s);
}

bool Tsp_ckselect_frm::takePick() {
    ld::masterdata::RowSource* r = m_panel->rows();
    if (r->isEmpty() || r->current() < 0) return false;
    gSpCk.ckbh = r->currentText(u"ckbh"_s);
    gSpCk.ckmc = r->currentText(u"ckmc"_s);
    return true;
}

namespace ld::masterdata {

DictEntryForm* createDictEntryForm(Dict dict, QWidget* parent) {
    switch (dict) {
    case Dict::Warehouse: return new Tsp_ckadd_frm(parent);
    case Dict::StockIn: return new Tsp_rklbadd_frm(parent);
    case Dict::StockOut: return new Tsp_cklbadd_frm(parent);
    case Dict::Unit: return new Tsp_dwadd_frm(parent);
    case Dict::Settlement: return new Tsp_jzfsadd_frm(parent);
    case Dict::Payment: return new Tsp_zffsadd_frm(parent);
    case Dict::Account: return new Tsp_zhxxadd_frm(parent);
    case Dict::Currency: return new Tsp_bbyhladd_frm(parent);
    }
    return nullptr;
}

DictFindForm* createDictFindForm(Dict dict, QWidget* parent) {
    switch (dict) {
    case Dict::Warehouse: return new Tsp_ckfind_frm(parent);
    case Dict::StockIn: return new Tsp_rklbfind_frm(parent);
    case Dict::StockOut: return new Tsp_cklbfind_frm(parent);
    case Dict::Unit: return new Tsp_dwfind_frm(parent);
    case Dict::Settlement: return new Tsp_jzfsfind_frm(parent);
    case Dict::Payment: return new Tsp_zffsfind_frm(parent);
    case Dict::Account: return new Tsp_zhxxfind_frm(parent);
    case Dict::Currency: return new Tsp_bbyhlfind_frm(parent);
    }
    return nullptr;
}

}  // namespace ld::masterdata
