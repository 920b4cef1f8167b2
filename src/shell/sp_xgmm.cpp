#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xgmm_frm> sp_xgmm_frm;

Tsp_xgmm_frm::Tsp_xgmm_frm(ld::db::Connection& conn, const QString& czybh, QWidget* parent)
    : Tsp_xgmm_frm(parent) {
    m_conn = &conn;
    m_czybh = czybh;
}

Tsp_xgmm_frm::Tsp_xgmm_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_xgmm_frm"_s);
    setWindowTitle(u"修改密码"_s);
    keepOwnSize();
    // Shown on its own at a login, its title bar shows the caption whole.
    setMinimumWidth(ld::ui::wholeTitleWidth(windowTitle()));
    auto* form = new QFormLayout(this);
    auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    m_old = edit("Edit1", "原密码:");
    m_new = edit("Edit2", "新密码:");
    m_again = edit("Edit3", "确认新密码:");
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    // The two buttons side by side under the boxes, of one width.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok, quit}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttons->addWidget(b);
    }
    const int width = std::max(ok->sizeHint().width(), quit->sizeHint().width());
    ok->setFixedWidth(width);
    quit->setFixedWidth(width);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &Tsp_xgmm_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void Tsp_xgmm_frm::BitBtn1Click() {
    if (m_new->text() != m_again->text()) {
        ld::ui::information(this, u"两次输入的新密码不一致!"_s);
        return;
    }
    ld::ui::guarded(this, u"修改密码时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        ld::db::Connection& c = m_conn ? *m_conn : ld::shell::businessDb();
        const auto o = ld::shell::changeOwnPassword(c, m_conn ? m_czybh : gSpUser.czybh, m_old->text(), m_new->text());
        ld::ui::information(this, o.ok() ? u"密码修改成功!"_s : o.message);
        if (!o.ok()) return;
        Q_EMIT passwordChanged();
        close();
    });
}
