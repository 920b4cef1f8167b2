#include "shell/sp_ljsz.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "kit/settings/datafolder.h"
#include "kit/settings/credentials.h"
#include "kit/ui/messages.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

Tsp_ljsz_frm::Tsp_ljsz_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_ljsz_frm"_s);
    setWindowTitle(u"连接设置"_s);
    const char* captions[] = {"自动本地设置", "手动本地实例", "远程服务器"};
    auto* form = new QFormLayout(this);
    auto* ways = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_way[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        m_way[i]->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        ways->addWidget(m_way[i]);
        connect(m_way[i], &QRadioButton::toggled, this, &Tsp_ljsz_frm::wayChanged);
    }
    form->addRow(ways);
    auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    m_ym = edit("Edit_ym", "服务器:");
    m_dkh = edit("Edit_dkh", "端口:");
    m_dlm = edit("Edit_dlm", "登录名:");
    m_mm = edit("Edit_mm", "密码:");
    m_mm->setEchoMode(QLineEdit::Password);
    m_sjk = edit("Edit_sjk", "数据库:");
    m_ztmc = edit("Edit_ztmc", "账套名称:");
    // The administrator's password: the new set's when it is created, the
    // existing set's when it is opened or moved to its operators' logins.
    m_admin = edit("Edit_admin", "系统管理员密码:");
    m_admin->setEchoMode(QLineEdit::Password);
    m_admin->setPlaceholderText(u"新建账套时即为其密码"_s);

    // Start from what the files hold now.
    const ld::shell::ConnectFile f = ld::shell::readConnectFile(ld::shell::connectFilePath());
    ld::settings::IniFile ini(ld::shell::settingsIniPath());
    const int way = std::clamp(ini.text(ld::shell::keys::kDlfs).toInt(), 1, 3);
    m_way[way - 1]->setChecked(true);
    m_ym->setText(f.ym);
    m_dkh->setText(f.dkh.isEmpty() ? u"5432"_s : f.dkh);
    m_dlm->setText(f.dlm);
    // The login that reads the list of account sets; its password opens
    // nothing else and is kept in the connection file.
    m_mm->setText(f.mm);
    m_sjk->setText(f.sjk.isEmpty() ? u"stockwarden30618"_s : f.sjk);
    m_ztmc->setText(ini.text(ld::shell::keys::kInitialCatalog));

    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &Tsp_ljsz_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    wayChanged();
}

void Tsp_ljsz_frm::wayChanged() {
    const bool server = !m_way[0]->isChecked();
    for (QLineEdit* e : {m_ym, m_dkh, m_dlm, m_mm}) e->setEnabled(server);
    if (m_way[1]->isChecked() && m_ym->text().isEmpty()) m_ym->setText(u"localhost"_s);
}

void Tsp_ljsz_frm::BitBtn1Click() {
    ld::shell::ConnectionChoice choice;
    choice.way = m_way[0]->isChecked() ? 1 : (m_way[1]->isChecked() ? 2 : 3);
    choice.file = {.ym = m_ym->text().trimmed(),
                   .dkh = m_dkh->text().trimmed(),
                   .dlm = m_dlm->text().trimmed(),
                   .sjk = m_sjk->text().trimmed(),
                   .mm = m_mm->text()};
    choice.ztmc = m_ztmc->text();
    choice.adminPassword = m_admin->text();
    ld::ui::guarded(this, u"保存连接设置时出现错误!"_s, [&] {
        const ld::shell::Outcome o = ld::shell::applyConnectionSettings(
            choice, ld::settings::dataFolder(), ld::shell::connectFilePath(), ld::shell::settingsIniPath(),
            ld::settings::desktopCredentialStore().get());
        if (!o.message.isEmpty()) ld::ui::information(this, o.message);
        if (o.ok()) accept();
    });
}
