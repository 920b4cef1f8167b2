#include "family/reports/sp_find_ck_select.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "family/entry_ops.h"
#include "kit/ui/messages.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_find_ck_select_frm> sp_find_ck_select_frm;

Tsp_find_ck_select_frm::Tsp_find_ck_select_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_find_ck_select_frm"_s);
    setWindowTitle(u"选择仓库"_s);
    auto* v = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"DBGridEh1"_s);
    v->addWidget(m_list, 1);
    auto* group = new QGroupBox(this);
    group->setObjectName(u"RadioGroup1"_s);
    auto* gl = new QHBoxLayout(group);
    m_include = new QRadioButton(u"包含"_s, group);
    m_include->setObjectName(u"RadioButton1"_s);
    m_exclude = new QRadioButton(u"不包含"_s, group);
    m_exclude->setObjectName(u"RadioButton2"_s);
    m_include->setChecked(true);
    gl->addWidget(m_include);
    gl->addWidget(m_exclude);
    v->addWidget(group);
    const auto button = [this](QBoxLayout* row, const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    auto* ticks = new QHBoxLayout;
    connect(button(ticks, "SpeedButton3", u"全选"_s), &QPushButton::clicked, this, &Tsp_find_ck_select_frm::SpeedButton3Click);
    connect(button(ticks, "SpeedButton4", u"全空"_s), &QPushButton::clicked, this, &Tsp_find_ck_select_frm::SpeedButton4Click);
    connect(button(ticks, "SpeedButton5", u"反选"_s), &QPushButton::clicked, this, &Tsp_find_ck_select_frm::SpeedButton5Click);
    v->addLayout(ticks);
    auto* buttons = new QHBoxLayout;
    connect(button(buttons, "SpeedButton1", u"确定&Y"_s), &QPushButton::clicked, this, &Tsp_find_ck_select_frm::SpeedButton1Click);
    connect(button(buttons, "SpeedButton2", u"退出&Q"_s), &QPushButton::clicked, this, &QDialog::reject);
    v->addLayout(buttons);
    // Enter in the list takes the ticks, as 确定 does.
    ld::masterdata::pickOnEnter(m_list, [this] { SpeedButton1Click(); });
}

void Tsp_find_ck_select_frm::tickEach(Qt::CheckState (*state)(Qt::CheckState)) {
    for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setCheckState(state(m_list->item(i)->checkState()));
}

void Tsp_find_ck_select_frm::SpeedButton3Click() { tickEach(allTicked); }

void Tsp_find_ck_select_frm::SpeedButton4Click() { tickEach(noneTicked); }

void Tsp_find_ck_select_frm::SpeedButton5Click() { tickEach(tickInverted); }

void Tsp_find_ck_select_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tsp_find_ck_select_frm::FormShow() {
    ::gSpCk.xzcs = 0;
    if (m_list->count() > 0) return;
    ld::ui::guarded(this, u"添加数据时发生错误!"_s, [this] {
        for (const QString& name : ld::family::namesOf(ld::shell::businessDb(), u"sp_ckb"_s, u"ckmc"_s)) {
            auto* item = new QListWidgetItem(name, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

QString Tsp_find_ck_select_frm::filterText(const QStringList& names, bool include) {
    if (names.isEmpty()) return {};
    const QString sep = include ? u"/"_s : u"\\"_s;
    return sep + names.join(sep) + sep;
}

void Tsp_find_ck_select_frm::SpeedButton1Click() {
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) names << m_list->item(i)->text();
    ::gSpCk.ckmc = filterText(names, m_include->isChecked());
    ::gSpCk.xzcs = 2;
    accept();
}

bool Tsp_find_ck_select_frm::pick(QWidget* opener, QString* filter) {
    if (!::sp_find_ck_select_frm) ::sp_find_ck_select_frm = new Tsp_find_ck_select_frm(opener);
    ::sp_find_ck_select_frm->exec();
    if (::gSpCk.xzcs != 2) return false;
    *filter = ::gSpCk.ckmc;
    return true;
}
