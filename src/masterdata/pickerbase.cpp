#include "masterdata/pickerbase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "kit/ui/messages.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

PickerBase::PickerBase(int* counter, QWidget* parent) : QDialog(parent), m_counter(counter) { setModal(true); }

void PickerBase::showEvent(QShowEvent* e) {
    *m_counter = 0;
    QDialog::showEvent(e);
}

void PickerBase::done(int r) {
    if (isVisible()) ++*m_counter;
    QDialog::done(r);
}

void PickerBase::pick() {
    if (!takePick()) {
        ui::information(this, u"没有选中数据!"_s);
        return;
    }
    ++*m_counter;
    accept();
}

void PickerBase::addPickButtons(QBoxLayout* row) {
    auto* pickButton = new QPushButton(u"选中&S"_s, this);
    pickButton->setObjectName(u"btnPick"_s);
    pickButton->setAutoDefault(false);
    connect(pickButton, &QPushButton::clicked, this, &PickerBase::pick);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"btnQuit"_s);
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(pickButton);
    row->addWidget(quit);
}

ListPanel::ListPanel(QWidget* parent) : QWidget(parent), m_rows(new RowSource(this)) {
    m_rows->setConnectionGetter([]() -> db::Connection& { return shell::businessDb(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    m_footer = new QLabel(this);
    m_footer->setObjectName(u"footer"_s);
    layout->addWidget(m_footer);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Q_EMIT activated(); });
    connect(m_rows, &RowSource::reset, this,
            [this] { m_footer->setText(u"记录数:"_s + QString::number(m_rows->rowCount())); });
    connect(m_rows, &RowSource::currentChanged, this, &ListPanel::syncSelection);
}

QPushButton* ListPanel::addButton(const QString& objectName, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    m_buttons->addWidget(b);
    return b;
}

void ListPanel::setColumns(std::vector<GridColumn> columns, const QString& stoppedField) {
    delete m_model;
    m_model = new RowsModel(m_rows, std::move(columns), this);
    m_model->setStoppedField(stoppedField);
    m_grid->setModel(m_model);
    for (int i = 0; i < static_cast<int>(m_model->columns().size()); ++i)
        m_grid->setColumnWidth(i, m_model->columns()[i].width);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid()) m_rows->setCurrent(now.row());
            });
}

void ListPanel::syncSelection() {
    if (!m_model) return;
    const int row = m_rows->current();
    if (row >= 0 && m_grid->currentIndex().row() != row) m_grid->setCurrentIndex(m_model->index(row, 0));
}

bool ListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_enterActivates) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT activated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListPanel::guardButton(QPushButton* button, const QString& right) {
    if (!right.isEmpty()) button->setVisible(shell::operatorHasRight(right));
}

}  // namespace ld::masterdata
