#include "shell/sp_login.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <utility>

#include "database/operator_roles.h"
#include "database/statistics.h"
#include "kit/settings/datafolder.h"
#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

Tsp_login_frm::Tsp_login_frm(ld::db::Connection& conn, QWidget* parent) : QDialog(parent), m_conn(&conn) {
    build();
    readAccountSet();
}

Tsp_login_frm::Tsp_login_frm(ld::shell::LoginGate::Connector connect, QWidget* parent)
    : QDialog(parent), m_connect(std::move(connect)) {
    build();
    // Nothing of the account set is readable before the server accepts the
    // operator: it is read at the login.
    m_versionOk = true;
}

void Tsp_login_frm::build() {
    m_company = new QComboBox(this);
    m_code = new QLineEdit(this);
    m_password = new QLineEdit(this);
    m_ok = new QPushButton(u"确定&Y"_s, this);
    m_otherButton = new QPushButton(u"连接其它服务器&F"_s, this);
    setObjectName(u"sp_login_frm"_s);
    setWindowTitle(u"系统登录"_s);
    m_company->setObjectName(u"ComboBox1"_s);
    m_code->setObjectName(u"Edit1"_s);
    m_password->setObjectName(u"Edit2"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_ok->setDefault(true);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    m_otherButton->setObjectName(u"SpeedButton1"_s);
    m_otherButton->setVisible(false);

    auto* form = new QFormLayout(this);
    form->addRow(u"公司:"_s, m_company);
    form->addRow(u"操作员编号:"_s, m_code);
    form->addRow(u"密码:"_s, m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_otherButton);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(quit);
    form->addRow(buttons);
    // A login narrower than its title bar would cut "系统登录" and the program's name.
    setMinimumWidth(ld::ui::wholeTitleWidth(windowTitle()));

    connect(m_ok, &QPushButton::clicked, this, &Tsp_login_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_otherButton, &QPushButton::clicked, this, [this] {
        m_otherServer = true;
        reject();
    });

    m_code->setText(ld::shell::readLastOperator(ld::settings::dataFolder()));
    // The first box to type into: the password of the remembered operator, else the operator's code.
    (m_code->text().isEmpty() ? m_code : m_password)->setFocus();
}

void Tsp_login_frm::readAccountSet() {
    m_versionOk = false;
    ld::ui::guarded(this, ld::shell::kLoginReadFailed, [this] {
        const ld::shell::Outcome version = ld::shell::checkVersion(*m_conn);
        m_versionOk = version.ok();
        if (!m_versionOk) {
            m_versionMessage = version.message;
            return;
        }
        // An account set of an older program is brought up to date before
        // anything else reads it, by its administrator's login alone; one of
        // a newer program is not logged into.
        const ld::shell::Outcome schema = ld::shell::openAccountSetSchema(*m_conn);
        if (!schema.ok()) {
            m_versionOk = false;
            m_versionMessage = schema.message;
            return;
        }
        m_notice = schema.message;
        setCompanies(ld::shell::listCompanies(*m_conn));
    });
}

void Tsp_login_frm::setCompanies(const std::vector<ld::shell::Company>& companies) {
    // The company chosen before the login stays chosen when the account set's
    // own list replaces the one read before it.
    const QVariant chosen = m_company->currentData();
    m_companies = companies;
    m_company->clear();
    for (const auto& c : m_companies) m_company->addItem(c.info.gsmc, c.gsbh);
    const int at = chosen.isValid() ? m_company->findData(chosen) : -1;
    if (at >= 0) m_company->setCurrentIndex(at);
    m_choiceKept = at >= 0;
}

void Tsp_login_frm::setOtherServerVisible(bool visible) { m_otherButton->setVisible(visible); }

void Tsp_login_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_versionOk && !m_versionShown) {
        m_versionShown = true;
        m_ok->setEnabled(false);
        ld::ui::information(this, m_versionMessage);
    } else if (!m_notice.isEmpty()) {
        ld::ui::information(this, std::exchange(m_notice, QString()));
    }
}

void Tsp_login_frm::BitBtn1Click() {
    if (!m_versionOk) {
        ld::ui::information(this, m_versionMessage);
        return;
    }
    ld::ui::guarded(this, u"登录时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        Tsp_user user;
        if (m_choosing) {
            // The server accepted the operator already; the company is now chosen.
            user = *std::exchange(m_choosing, std::nullopt);
        } else if (const ld::shell::Outcome o =
                       m_connect ? m_gate.attempt(m_connect, m_code->text(), m_password->text(), user, m_owned)
                                 : m_gate.attempt(*m_conn, m_code->text(), m_password->text(), user);
                   !o.ok()) {
            m_password->clear();
            ld::ui::information(this, o.message);
            if (m_gate.exhausted()) reject();
            return;
        } else if (m_connect) {
            m_conn = m_owned.get();
            readAccountSet();
            if (!m_versionOk) {
                ld::ui::information(this, m_versionMessage);
                m_conn = nullptr;
                m_owned.reset();
                // The account set is read afresh at the next attempt, which
                // may find it free to upgrade or be given the password.
                m_versionOk = true;
                return;
            }
            if (!m_notice.isEmpty()) ld::ui::information(this, std::exchange(m_notice, QString()));
            // The companies listed before the login (none when the catalog
            // could not be read) did not hold the one chosen: the operator
            // chooses from the set's own list before the login goes on.
            if (!m_choiceKept && m_companies.size() > 1) {
                m_choosing = user;
                m_code->setEnabled(false);
                m_password->setEnabled(false);
                m_company->setFocus();
                m_company->showPopup();
                return;
            }
        }
        // An operator still on an initial password (a moved account set's on
        // a server, the demo account set's) changes it before anything else.
        const bool initial = m_connect ? ld::database::isOnInitialPassword(*m_conn)
                                       : ld::database::isInitialPassword(*m_conn, user.czybh, m_password->text());
        if (initial && !changeInitialPassword(user.czybh)) {
            m_password->clear();
            if (m_connect) {
                m_conn = nullptr;
                m_owned.reset();
                m_code->setEnabled(true);
                m_password->setEnabled(true);
            }
            return;
        }
        if (completeLogin(user)) accept();
    });
}

bool Tsp_login_frm::changeInitialPassword(const QString& czybh) {
    // On a server the initial passwords are a move's; an embedded set has
    // one only when it is the demo account set.
    ld::ui::information(this, m_connect ? ld::shell::kInitialPasswordMustChange : ld::shell::kDemoPasswordMustChange);
    // A window of the login's own, over it, which the login waits on.
    auto* form = new Tsp_xgmm_frm(*m_conn, czybh, this);
    form->setWindowFlags(Qt::Dialog);
    form->setWindowModality(Qt::ApplicationModal);
    form->adjustSize();
    form->move(geometry().center() - form->rect().center());
    bool changed = false;
    QEventLoop wait;
    connect(form, &Tsp_xgmm_frm::passwordChanged, this, [&changed] { changed = true; });
    connect(form, &QObject::destroyed, &wait, &QEventLoop::quit);
    form->show();
    wait.exec();
    return changed;
}

bool Tsp_login_frm::completeLogin(const Tsp_user& user) {
    gSpUser = user;
    gSpGsxx = m_company->currentIndex() >= 0 ? ld::shell::loadCompany(*m_conn, m_company->currentData().toString())
                                              : Tsp_gsxx{};
    gSpSz = ld::shell::loadSystemSettings(*m_conn, ld::settings::dataFolder() + u"/"_s);
    try {
        ld::shell::setCustomColumns(ld::shell::loadCustomColumns(*m_conn));
    } catch (const std::exception& e) {
        ld::ui::logFault(e);
        ld::ui::information(this, u"添加自定义列时错误,可能是数据库连接中断引起的!"_s);
        reject();
        return false;
    }
    try {
        // Statistics catch up with what the account set has grown by; a
        // failure here costs speed only, never the login.
        ld::database::refreshStatistics(*m_conn);
    } catch (const std::exception& e) {
        ld::ui::logFault(e);
    }
    ld::shell::writeLastOperator(ld::settings::dataFolder(), user.czybh);
    ld::shell::writeLog(*m_conn, user, u"登录系统"_s, ld::shell::localHostName(), ld::shell::localIpAddress());
    return true;
}
