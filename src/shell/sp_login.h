#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "kit/db/connection.h"
#include "shell/shell_ops.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The login: checks the version row and brings an account set of an older
// schema up to date (saying so when it shows), then takes company, operator
// code and password (three attempts). On success it fills the operator, company,
// settings and custom-column globals, rewrites "user.txt", writes the log row
// "登录系统" and accepts. Runs on the chosen account set's connection; on
// PostgreSQL, where each operator logs in to the server as themselves, it
// opens that connection with the code and password typed, and reads the
// account set once the server has accepted them: an upgrade the operator's
// own login may not make asks for the administrator's password, and an
// operator still on the initial password of a moved account set changes it
// in 修改密码 before the login goes on.
class Tsp_login_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_login_frm(ld::db::Connection& conn, QWidget* parent = nullptr);
    Tsp_login_frm(ld::shell::LoginGate::Connector connect, QWidget* parent = nullptr);
    // The operator's own connection after a login through the server.
    std::unique_ptr<ld::db::Connection> takeConnection() { return std::move(m_owned); }
    bool versionOk() const { return m_versionOk; }
    // The companies listed before the login on a server, where the account
    // set itself is read only once the server has accepted the operator.
    void setCompanies(const std::vector<ld::shell::Company>& companies);
    // Shows "连接其它服务器&F" (hidden unless the start-up offers another server).
    void setOtherServerVisible(bool visible);
    bool otherServerChosen() const { return m_otherServer; }

    void BitBtn1Click();  // 确定&Y

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    // Checks the version row and the schema, then lists the companies.
    void readAccountSet();
    bool completeLogin(const Tsp_user& user);
    // Shows the password change for `czybh` on the operator's connection and
    // waits for it to close; true when the password was changed.
    bool changeInitialPassword(const QString& czybh);

    ld::db::Connection* m_conn = nullptr;
    ld::shell::LoginGate::Connector m_connect;
    std::unique_ptr<ld::db::Connection> m_owned;
    ld::shell::LoginGate m_gate;
    std::vector<ld::shell::Company> m_companies;
    QComboBox* m_company = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_otherButton = nullptr;
    bool m_versionOk = false;
    // Why no login is possible: the version row, or a schema of a newer program.
    QString m_versionMessage = ld::shell::kWrongVersion;
    QString m_notice;  // the upgrade, told once the form shows
    bool m_versionShown = false;
    bool m_otherServer = false;
    // Whether the company chosen before the account set's own list came stays in it.
    bool m_choiceKept = false;
    // The operator the server accepted, while they choose the company.
    std::optional<Tsp_user> m_choosing;
};
