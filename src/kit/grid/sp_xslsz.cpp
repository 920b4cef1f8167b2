#include "kit/grid/sp_xslsz.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "kit/grid/datagrid.h"
#include "kit/grid/layout.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xslsz_frm> sp_xslsz_frm;

namespace {
constexpr int kFieldRole = Qt::UserRole;
constexpr int kWidthRole = Qt::UserRole + 1;
}  // namespace

Tsp_xslsz_frm::Tsp_xslsz_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_xslsz_frm"_s);
    setWindowTitle(u"网格列"_s);
    auto* main = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setHeaderLabels({u"列名"_s, u"宽度"_s});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    main->addWidget(ListView1);
    auto* row = new QHBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"上移"_s);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"下移"_s);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(u"SpinEdit1"_s);
    SpinEdit1->setRange(30, 400);
    SpinEdit1->setSingleStep(10);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton2);
    row->addWidget(new QLabel(u"宽度"_s, this));
    row->addWidget(SpinEdit1);
    row->addStretch();
    BitBtn1 = new QPushButton(u"确定"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(u"取消"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    main->addLayout(row);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { moveCurrent(-1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { moveCurrent(1); });
    connect(ListView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { currentItemChanged(item); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &Tsp_xslsz_frm::SpinEdit1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &Tsp_xslsz_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

void Tsp_xslsz_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) FormShow();
}

void Tsp_xslsz_frm::FormShow() {
    m_loaded = true;
    ListView1->clear();
    if (!Grid) return;
    for (const ld::grid::ColumnLayout& c : Grid->columnLayout()) {
        QString title = Grid->columnTitle(c.field);
        title.replace(u'|', u' ');
        auto* item = new QTreeWidgetItem(ListView1, {title, QString::number(c.width)});
        item->setData(0, kFieldRole, c.field);
        item->setData(0, kWidthRole, c.width);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.shown ? Qt::Checked : Qt::Unchecked);
    }
    if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void Tsp_xslsz_frm::moveCurrent(int delta) {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    const int from = ListView1->indexOfTopLevelItem(item);
    const int to = from + delta;
    if (to < 0 || to >= ListView1->topLevelItemCount()) return;
    ListView1->takeTopLevelItem(from);
    ListView1->insertTopLevelItem(to, item);
    ListView1->setCurrentItem(item);
}

void Tsp_xslsz_frm::currentItemChanged(QTreeWidgetItem* item) {
    if (!item) return;
    const QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(item->data(0, kWidthRole).toInt());
}

void Tsp_xslsz_frm::SpinEdit1Change(int width) {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    item->setData(0, kWidthRole, width);
    item->setText(1, QString::number(width));
}

void Tsp_xslsz_frm::BitBtn1Click() {
    std::vector<ld::grid::ColumnLayout> layout;
    int shown = 0;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        const bool on = item->checkState(0) == Qt::Checked;
        shown += on ? 1 : 0;
        layout.push_back({item->data(0, kFieldRole).toString(), item->data(0, kWidthRole).toInt(), on});
    }
    if (shown == 0) {
        ld::ui::information(this, u"显示的列至少要1项!"_s);
        return;
    }
    const bool saved = ld::ui::guarded(this, u"保存网格列时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        if (!Conn) throw std::runtime_error("grid-column dialog without a connection");
        ld::grid::saveGridLayout(*Conn, LayoutKey, LayoutCaption, ld::grid::layoutText(layout));
    });
    if (!saved) return;
    if (Grid) {
        Grid->setFrozenColumns(0);
        int position = 0;
        for (const auto& c : layout) {
            Grid->setFieldShown(c.field, c.shown);
            Grid->setFieldWidth(c.field, c.width);
            Grid->moveField(c.field, position++);
        }
        Grid->setFrozenColumns(Grid->visibleColumnCount() > 3 ? 2 : 0);
    }
    accept();
}
