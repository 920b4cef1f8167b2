#include "shell/sp_ztxz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

Tsp_ztxz_frm::Tsp_ztxz_frm(std::vector<ld::database::AccountSetEntry> sets, const QString& initial, QWidget* parent)
    : QDialog(parent), m_sets(std::move(sets)), m_list(new QListWidget(this)),
      m_otherButton(new QPushButton(u"连接其它服务器&F"_s, this)) {
    setObjectName(u"sp_ztxz_frm"_s);
    setWindowTitle(u"选择账套"_s);
    m_list->setObjectName(u"ListView1"_s);
    for (const auto& s : m_sets) {
        m_list->addItem(s.ztmc);
        if (s.ztmc == initial) m_list->setCurrentRow(m_list->count() - 1);
    }
    if (m_list->currentRow() < 0 && m_list->count() > 0) m_list->setCurrentRow(0);
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    ok->setDefault(true);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    m_otherButton->setObjectName(u"SpeedButton1"_s);
    m_otherButton->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"请选择账套:"_s, this));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_otherButton);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_list->currentRow() < 0) {
            ld::ui::information(this, u"请选择账套!"_s);
            return;
        }
        accept();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_otherButton, &QPushButton::clicked, this, [this] {
        m_otherServer = true;
        reject();
    });
}

ld::database::AccountSetEntry Tsp_ztxz_frm::chosen() const {
    const int row = m_list->currentRow();
    return row >= 0 && row < int(m_sets.size()) ? m_sets[size_t(row)] : ld::database::AccountSetEntry{};
}

void Tsp_ztxz_frm::setOtherServerVisible(bool visible) { m_otherButton->setVisible(visible); }
