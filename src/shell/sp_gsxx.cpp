#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "kit/ui/dialogenter.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_gsxx_frm> sp_gsxx_frm;

Tsp_gsxx_frm::Tsp_gsxx_frm(QWidget* parent) : MdiChild(parent), m_gsbh(u"01"_s) {
    setObjectName(u"sp_gsxx_frm"_s);
    setWindowTitle(u"公司信息"_s);
    auto* form = new QFormLayout(this);
    auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    m_gsmc = edit("Edit1", "公司名称:");
    m_gsdz = edit("Edit2", "公司地址:");
    m_lxdh = edit("Edit3", "联系电话:");
    m_gscz = edit("Edit4", "传真:");
    ld::ui::guarded(this, u"读取公司信息时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        const auto companies = ld::shell::listCompanies(ld::shell::businessDb());
        if (companies.empty()) return;
        m_gsbh = companies.front().gsbh;
        const Tsp_gsxx& g = companies.front().info;
        m_gsmc->setText(g.gsmc);
        m_gsdz->setText(g.gsdz);
        m_lxdh->setText(g.lxdh);
        m_gscz->setText(g.gscz);
    });
    auto* ok = new QPushButton(u"保存&S"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    // Enter in a box saves, as 确定 does in the other forms.
    ld::ui::enterRuns(ok);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    // Both buttons keep the size of their text, side by side under the boxes.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    buttons->addStretch(1);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &Tsp_gsxx_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void Tsp_gsxx_frm::BitBtn1Click() {
    const Tsp_gsxx info{m_gsmc->text().trimmed(), m_gsdz->text().trimmed(), m_lxdh->text().trimmed(),
                        m_gscz->text().trimmed()};
    ld::ui::guarded(this, u"保存公司信息时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto o = ld::shell::saveCompany(ld::shell::businessDb(), m_gsbh, info);
        if (!o.ok()) {
            ld::ui::information(this, o.message);
            return;
        }
        gSpGsxx = info;
        ld::ui::information(this, u"保存成功!"_s);
    });
}
