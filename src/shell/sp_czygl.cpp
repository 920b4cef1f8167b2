#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "kit/ui/messages.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_czygl_frm> sp_czygl_frm;

void RightsTree::load(ld::db::Connection& c, const QString& rights) {
    m_tree->clear();
    QHash<QString, QTreeWidgetItem*> byCode;
    for (const auto& n : ld::shell::loadRightsTree(c)) {
        QTreeWidgetItem* parent = byCode.value(n.sjbh);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, n.qxmc);
        item->setData(0, Qt::UserRole, n.qxbh);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        byCode.insert(n.qxbh, item);
    }
    // Leaves carry the state; parents follow them (all, part, none).
    for (QTreeWidgetItem* item : std::as_const(byCode))
        if (item->childCount() == 0)
            item->setCheckState(0, ld::shell::rightState(rights, item->data(0, Qt::UserRole).toString()) == 1
                                       ? Qt::Unchecked
                                       : Qt::Checked);
}

QString RightsTree::rightsString() const {
    std::vector<ld::shell::RightsNode> nodes;
    QStringList granted;
    std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* item, const QString& parent) {
        const QString code = item->data(0, Qt::UserRole).toString();
        nodes.push_back({code, parent, item->text(0)});
        if (item->childCount() == 0 && item->checkState(0) == Qt::Checked) granted << code;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), code);
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) walk(m_tree->topLevelItem(i), {});
    return ld::shell::buildRightsString(nodes, granted);
}

QPushButton* adminButton(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

void layOutRightsEditor(QWidget* form, QTableWidget* list, const QStringList& titles, QTreeWidget* tree,
                        QLayout* fields, QLayout* buttons) {
    list->setObjectName(u"DBGridEh1"_s);
    list->setColumnCount(int(titles.size()));
    list->setHorizontalHeaderLabels(titles);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setObjectName(u"TreeView1"_s);
    tree->setHeaderLabel(u"权限"_s);
    auto* left = new QVBoxLayout;
    left->addWidget(list);
    left->addLayout(fields);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(form);
    layout->addLayout(left, 1);
    layout->addWidget(tree, 1);
}

Tsp_czygl_frm::Tsp_czygl_frm(QWidget* parent)
    : MdiChild(parent), m_grid(new QTableWidget(this)), m_tree(new QTreeWidget(this)), m_rights(m_tree) {
    setObjectName(u"sp_czygl_frm"_s);
    setWindowTitle(u"操作员管理"_s);
    m_code = new QLineEdit(this);
    m_code->setObjectName(u"Edit1"_s);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Edit2"_s);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"Edit3"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_role = new QComboBox(this);
    m_role->setObjectName(u"ComboBox1"_s);
    m_stopped = new QCheckBox(u"停用"_s, this);
    m_stopped->setObjectName(u"CheckBox1"_s);

    auto* form = new QFormLayout;
    form->addRow(u"操作员编号:"_s, m_code);
    form->addRow(u"操作员姓名:"_s, m_name);
    form->addRow(u"密码:"_s, m_password);
    form->addRow(u"角色:"_s, m_role);
    form->addRow(m_stopped);
    auto* buttons = new QHBoxLayout;
    auto* add = adminButton(this, buttons, "SpeedButton1", "添加&N");
    auto* edit = adminButton(this, buttons, "SpeedButton2", "修改&E");
    auto* del = adminButton(this, buttons, "SpeedButton3", "删除&D");
    auto* pw = adminButton(this, buttons, "SpeedButton4", "设置密码&M");
    auto* quit = adminButton(this, buttons, "SpeedButton5", "退出&Q");
    layOutRightsEditor(this, m_grid, {u"操作员编号"_s, u"操作员姓名"_s, u"角色"_s, u"停用"_s}, m_tree, form, buttons);

    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &Tsp_czygl_frm::rowChosen);
    connect(add, &QPushButton::clicked, this, [this] { save(true); });
    connect(edit, &QPushButton::clicked, this, [this] { save(false); });
    connect(del, &QPushButton::clicked, this, &Tsp_czygl_frm::remove);
    connect(pw, &QPushButton::clicked, this, &Tsp_czygl_frm::setPassword);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_role, &QComboBox::activated, this, [this] {
        // Giving a role copies its rights string into the tree.
        const QString rights = m_role->currentData(Qt::UserRole + 1).toString();
        if (!m_role->currentData().toString().isEmpty())
            ld::ui::guarded(this, u"读取权限时出现错误!"_s, [&] { m_rights.load(ld::shell::businessDb(), rights); });
    });
    reload();
}

void Tsp_czygl_frm::reload() {
    ld::ui::guarded(this, u"查询操作员时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        auto& c = ld::shell::businessDb();
        m_role->clear();
        m_role->addItem(QString(), QString());
        for (const auto& r : ld::shell::listRoles(c)) {
            m_role->addItem(r.jsmc, r.jsbh);
            m_role->setItemData(m_role->count() - 1, r.jsqx, Qt::UserRole + 1);
        }
        const QSignalBlocker block(m_grid);
        m_grid->setRowCount(0);
        for (const auto& o : ld::shell::listOperators(c)) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            m_grid->setItem(row, 0, new QTableWidgetItem(o.czybh));
            m_grid->item(row, 0)->setData(Qt::UserRole, o.czyqx);
            m_grid->setItem(row, 1, new QTableWidgetItem(o.czyxm));
            m_grid->setItem(row, 2, new QTableWidgetItem(o.jsbh));
            m_grid->setItem(row, 3, new QTableWidgetItem(o.sfty));
        }
        m_rights.load(c, {});
    });
}

void Tsp_czygl_frm::rowChosen() {
    const int row = m_grid->currentRow();
    if (row < 0) return;
    m_code->setText(m_grid->item(row, 0)->text());
    m_name->setText(m_grid->item(row, 1)->text());
    m_role->setCurrentIndex(std::max(0, m_role->findData(m_grid->item(row, 2)->text())));
    m_stopped->setChecked(m_grid->item(row, 3)->text() == u"Y"_s);
    m_password->clear();
    const QString rights = m_grid->item(row, 0)->data(Qt::UserRole).toString();
    ld::ui::guarded(this, u"读取权限时出现错误!"_s, [&] { m_rights.load(ld::shell::businessDb(), rights); });
}

void Tsp_czygl_frm::save(bool adding) {
    const ld::shell::OperatorRow row{m_code->text().trimmed(), m_name->text().trimmed(), m_rights.rightsString(),
                                     m_role->currentData().toString(), m_stopped->isChecked() ? u"Y"_s : u"N"_s, {}};
    ld::ui::guarded(this, u"保存操作员时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        auto& c = ld::shell::businessDb();
        auto o = ld::shell::saveOperator(c, row, adding);
        if (o.ok() && adding) o = ld::shell::setOperatorPassword(c, row.czybh, m_password->text());
        ld::ui::information(this, o.ok() ? u"保存成功!"_s : o.message);
        if (o.ok()) reload();
    });
}

void Tsp_czygl_frm::remove() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty() || !ld::ui::question(this, u"真的要删除该操作员吗?"_s)) return;
    ld::ui::guarded(this, u"删除操作员时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto o = ld::shell::deleteOperator(ld::shell::businessDb(), code);
        if (!o.ok()) ld::ui::information(this, o.message);
        reload();
    });
}

void Tsp_czygl_frm::setPassword() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) return;
    ld::ui::guarded(this, u"设置密码时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto o = ld::shell::setOperatorPassword(ld::shell::businessDb(), code, m_password->text());
        ld::ui::information(this, o.ok() ? u"密码设置成功!"_s : o.message);
    });
}
