#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/settings/datafolder.h"
#include "kit/ui/messages.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_sjqk_frm> sp_sjqk_frm;

Tsp_sjqk_frm::Tsp_sjqk_frm(QWidget* parent) : MdiChild(parent), m_items(new QListWidget(this)) {
    setObjectName(u"sp_sjqk_frm"_s);
    setWindowTitle(u"数据清空"_s);
    m_items->setObjectName(u"CheckListBox1"_s);
    ld::ui::guarded(this, u"读取数据清空项目时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        for (const auto& item : ld::shell::listClearingItems(ld::shell::businessDb())) {
            auto* row = new QListWidgetItem(item.xmmc, m_items);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(Qt::Unchecked);
        }
    });
    auto* ok = new QPushButton(u"清空&Y"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"请选择要清空的数据:"_s, this));
    layout->addWidget(m_items);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tsp_sjqk_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void Tsp_sjqk_frm::BitBtn1Click() {
    QStringList chosen;
    for (int i = 0; i < m_items->count(); ++i)
        if (m_items->item(i)->checkState() == Qt::Checked) chosen << m_items->item(i)->text();
    if (chosen.isEmpty()) {
        ld::ui::information(this, u"请选择要清空的数据!"_s);
        return;
    }
    if (!ld::ui::question(this, u"真的要清空选中的数据吗?清空后将不能恢复!"_s)) return;
    ld::ui::guarded(this, u"清空数据时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        ld::db::Connection* c = ld::shell::schemaStepConnection(this);
        if (!c) return;
        const auto o = ld::shell::clearData(*c, chosen, ld::settings::dataFolder());
        ld::ui::information(this, o.ok() ? u"数据清空完成!"_s : o.message);
    });
}
