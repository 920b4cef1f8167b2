#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/db/connection.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "shell/session.h"
#include "shell/sp_admin.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_czrz_frm> sp_czrz_frm;

Tsp_czrz_frm::Tsp_czrz_frm(QWidget* parent) : MdiChild(parent), m_grid(new QTableWidget(this)) {
    setObjectName(u"sp_czrz_frm"_s);
    setWindowTitle(u"操作日志"_s);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnCount(6);
    m_grid->setHorizontalHeaderLabels({u"时间"_s, u"操作员编号"_s, u"操作员姓名"_s, u"内容"_s, u"计算机名"_s, u"IP地址"_s});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* refresh = new QPushButton(u"刷新&F"_s, this);
    refresh->setObjectName(u"SpeedButton1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"SpeedButton13"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(quit);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid);
    connect(refresh, &QPushButton::clicked, this, &Tsp_czrz_frm::reload);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ld::ui::escapeCloses(m_grid);
    reload();
}

void Tsp_czrz_frm::reload() {
    ld::ui::guarded(this, u"查询操作日志时出现错误,可能是数据库连接中断引起的!"_s, [this] {
        auto q = ld::shell::businessDb().exec(
            u"SELECT czsj, czybh, czyxm, nr, jsjmc, ipdz FROM sp_czrzb ORDER BY id DESC LIMIT 1000"_s);
        m_grid->setRowCount(0);
        while (q.next()) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            m_grid->setItem(row, 0, new QTableWidgetItem(q.dateTime(u"czsj"_s).toString(u"yyyy-MM-dd HH:mm:ss"_s)));
            int col = 1;
            for (const char* f : {"czybh", "czyxm", "nr", "jsjmc", "ipdz"})
                m_grid->setItem(row, col++, new QTableWidgetItem(q.text(QString::fromLatin1(f))));
        }
    });
}
