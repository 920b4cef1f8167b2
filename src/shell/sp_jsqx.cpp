#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "kit/ui/messages.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_jsqx_frm> sp_jsqx_frm;

Tsp_jsqx_frm::Tsp_jsqx_frm(QWidget* parent)
    : MdiChild(parent), m_grid(new QTableWidget(this)), m_tree(new QTreeWidget(this)), m_rights(m_tree) {
    setObjectName(u"sp_jsqx_frm"_s);
    setWindowTitle(u"角色与权限"_s);
    m_code = new QLineEdit(this);
    m_code->setObjectName(u"Edit1"_s);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Edit2"_s);
    auto* form = new QFormLayout;
    form->addRow(u"角色编号:"_s, m_code);
    form->addRow(u"角色名称:"_s, m_name);
    auto* buttons = new QHBoxLayout;
    auto* add = adminButton(this, buttons, "SpeedButton1", "添加&N");
    auto* edit = adminButton(this, buttons, "SpeedButton2", "修改&E");
    auto* del = adminButton(this, buttons, "SpeedButton3", "删除&D");
    auto* quit = adminButton(this, buttons, "SpeedButton5", "退出&Q");
    layOutRightsEditor(this, m_grid, {u"角色编号"_s, u"角色名称"_s}, m_tree, form, buttons);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &Tsp_jsqx_frm::rowChosen);
    connect(add, &QPushButton::clicked, this, [this] { save(true); });
    connect(edit, &QPushButton::clicked, this, [this] { save(false); });
    connect(del, &QPushButton::clicked, this, &Tsp_jsqx_frm::remove);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    reload();
}

void Tsp_jsqx_frm::reload() {
    ld::ui::guarded(this, u"查询角色时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        auto& c = ld::shell::businessDb();
        const QSignalBlocker block(m_grid);
        m_grid->setRowCount(0);
        for (const auto& r : ld::shell::listRoles(c)) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            m_grid->setItem(row, 0, new QTableWidgetItem(r.jsbh));
            m_grid->item(row, 0)->setData(Qt::UserRole, r.jsqx);
            m_grid->setItem(row, 1, new QTableWidgetItem(r.jsmc));
        }
        m_rights.load(c, {});
    });
}

void Tsp_jsqx_frm::rowChosen() {
    const int row = m_grid->currentRow();
    if (row < 0) return;
    m_code->setText(m_grid->item(row, 0)->text());
    m_name->setText(m_grid->item(row, 1)->text());
    const QString rights = m_grid->item(row, 0)->data(Qt::UserRole).toString();
    ld::ui::guarded(this, u"读取权限时出现错误!"_s, [&] { m_rights.load(ld::shell::businessDb(), rights); });
}

void Tsp_jsqx_frm::save(bool adding) {
    const ld::shell::RoleRow row{m_code->text().trimmed(), m_name->text().trimmed(), m_rights.rightsString(), {}};
    ld::ui::guarded(this, u"保存角色时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto o = ld::shell::saveRole(ld::shell::businessDb(), row, adding);
        ld::ui::information(this, o.ok() ? u"保存成功!"_s : o.message);
        if (o.ok()) reload();
    });
}

void Tsp_jsqx_frm::remove() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty() || !ld::ui::question(this, u"真的要删除该角色吗?"_s)) return;
    ld::ui::guarded(this, u"删除角色时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto o = ld::shell::deleteRole(ld::shell::businessDb(), code);
        if (!o.ok()) ld::ui::information(this, o.message);
        reload();
    });
}
