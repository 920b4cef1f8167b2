#include "statistics/sp_spkclsls.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/ui/commands.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "statistics/ledger_ops.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_spkclsls_frm> sp_spkclsls_frm;

Tsp_spkclsls_frm::Tsp_spkclsls_frm(QWidget* parent) : ReportForm(ld::statistics::stockLedgerReport(), parent) {
    addCommand("SpeedButton18", u"批量删除&A"_s, 6, [this] {
        Tsp_spkclslsdel_frm dialog(this);
        ld::ui::execFromOpener(&dialog);
    });
    commands()->apply();
}

// Through the command, so a direct call meets its right too.
void Tsp_spkclsls_frm::SpeedButton18Click() { commands()->action(u"SpeedButton18"_s)->trigger(); }

Tsp_spkclslsdel_frm::Tsp_spkclslsdel_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spkclslsdel_frm"_s);
    setWindowTitle(u"批量删除"_s);
    m_day = new QDateEdit(this);
    m_day->setObjectName(u"DateTimePicker1"_s);
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat(u"yyyy年MM月dd日"_s);
    m_count = new QLineEdit(this);
    m_count->setObjectName(u"Edit2"_s);
    m_count->setReadOnly(true);
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"SpeedButton1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"SpeedButton2"_s);
    connect(ok, &QPushButton::clicked, this, &Tsp_spkclslsdel_frm::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(u"删除操作日期在"_s, this));
    first->addWidget(m_day);
    first->addWidget(new QLabel(u"之前(含这天)的历史流水数据"_s, this));
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(u"目前合计总共有"_s, this));
    second->addWidget(m_count);
    second->addWidget(new QLabel(u"笔历史流水数据"_s, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(first);
    v->addLayout(second);
    v->addLayout(buttons);
}

void Tsp_spkclslsdel_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tsp_spkclslsdel_frm::FormShow() {
    m_day->setDate(QDate::currentDate().addDays(-90));
    m_day->setFocus();
    ld::ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s, [this] {
        m_count->setText(QString::number(ld::statistics::ledgerRowCount(ld::shell::businessDb())));
    });
}

void Tsp_spkclslsdel_frm::SpeedButton1Click() {
    m_day->interpretText();
    if (!ld::ui::question(this, u"批量删除可能要花费较长时间,请耐心等待,真的要批量删除数据吗?"_s)) return;
    ld::ui::guarded(this, u"删除数据时出现错误!"_s, [this] {
        const ld::statistics::PurgeOutcome o = ld::statistics::purgeLedger(ld::shell::businessDb(), m_day->date());
        m_count->setText(QString::number(o.left));
        ld::ui::information(this, o.message);
    });
}

namespace ld::statistics {

void registerLedgerActions() {
    shell::registerAction(stockLedgerReport().action, [] { family::reports::openReport(sp_spkclsls_frm); });
}

}  // namespace ld::statistics
