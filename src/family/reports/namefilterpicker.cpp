#include "family/reports/namefilterpicker.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QColor>
#include <QHeaderView>
#include <QTableWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "family/entry_ops.h"
#include "kit/ui/messages.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

NameFilterPicker::NameFilterPicker(const QString& table, const QString& column, const QString& caption,
                                   const QString& title, QWidget* parent)
    : QDialog(parent), m_table(table), m_column(column) {
    setObjectName(u"sp_find_"_s + column + u"_select_frm"_s);
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const auto button = [this](QBoxLayout* row, const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    connect(button(top, "SpeedButton3", u"全选"_s), &QPushButton::clicked, this, &NameFilterPicker::SpeedButton3Click);
    connect(button(top, "SpeedButton4", u"全空"_s), &QPushButton::clicked, this, &NameFilterPicker::SpeedButton4Click);
    connect(button(top, "SpeedButton5", u"反选"_s), &QPushButton::clicked, this, &NameFilterPicker::SpeedButton5Click);
    v->addLayout(top);
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(u"DBGridEh1"_s);
    m_list->setHorizontalHeaderLabels({title, u"选择"_s});
    m_list->setColumnWidth(0, 124);
    m_list->setColumnWidth(1, 31);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The names' title sorts the rows, each click the other way; the ticks' title does not.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != 0) return;
        m_nameOrder = m_nameOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_list->sortItems(0, m_nameOrder);
        m_list->horizontalHeader()->setSortIndicatorShown(true);
        m_list->horizontalHeader()->setSortIndicator(0, m_nameOrder);
    });
    v->addWidget(m_list, 1);
    auto* group = new QGroupBox(this);
    group->setObjectName(u"RadioGroup1"_s);
    auto* gl = new QHBoxLayout(group);
    m_include = new QRadioButton(u"包含"_s, group);
    m_include->setObjectName(u"RadioButton1"_s);
    auto* exclude = new QRadioButton(u"不包含"_s, group);
    exclude->setObjectName(u"RadioButton2"_s);
    m_include->setChecked(true);
    gl->addWidget(m_include);
    gl->addWidget(exclude);
    v->addWidget(group);
    auto* bottom = new QHBoxLayout;
    QPushButton* ok = button(bottom, "SpeedButton1", u"确定&Y"_s);
    // Enter anywhere in the picker, the list included, takes the ticks.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &NameFilterPicker::SpeedButton1Click);
    connect(button(bottom, "SpeedButton2", u"退出&Q"_s), &QPushButton::clicked, this, &QDialog::reject);
    v->addLayout(bottom);
}

NameFilterPicker::NameFilterPicker(const QStringList& names, const QString& column, const QString& caption,
                                   const QString& title, QWidget* parent)
    : NameFilterPicker(QString(), column, caption, title, parent) {
    m_names = names;
}

void NameFilterPicker::addNames(const QStringList& names) {
    for (const QString& name : names) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        auto* text = new QTableWidgetItem(name);
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_list->setItem(row, 0, text);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        tick->setBackground(QColor(250, 252, 203));
        m_list->setItem(row, 1, tick);
    }
}

void NameFilterPicker::setAllTicks(const std::function<Qt::CheckState(Qt::CheckState)>& tick) {
    for (int row = 0; row < m_list->rowCount(); ++row) {
        QTableWidgetItem* item = m_list->item(row, 1);
        item->setCheckState(tick(item->checkState()));
    }
}

void NameFilterPicker::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void NameFilterPicker::FormShow() {
    m_filter.clear();
    if (m_list->rowCount() > 0) return;
    if (m_table.isEmpty()) {
        addNames(m_names);
        return;
    }
    ui::guarded(this, u"添加数据时发生错误!"_s, [this] { addNames(namesOf(shell::businessDb(), m_table, m_column)); });
}

// The ticked names in the order the grid shows them.
void NameFilterPicker::SpeedButton1Click() {
    QStringList names;
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_list->item(row, 1)->checkState() == Qt::Checked) names << m_list->item(row, 0)->text();
    m_filter = filterText(names, m_include->isChecked());
    picked(m_filter);
    accept();
}

void NameFilterPicker::SpeedButton3Click() { setAllTicks(allTicked); }

void NameFilterPicker::SpeedButton4Click() { setAllTicks(noneTicked); }

void NameFilterPicker::SpeedButton5Click() { setAllTicks(tickInverted); }

QString NameFilterPicker::filterText(const QStringList& names, bool include) {
    if (names.isEmpty()) return {};
    const QString sep = include ? u"/"_s : u"\\"_s;
    return sep + names.join(sep) + sep;
}

bool NameFilterPicker::pick(QWidget* opener, const QString& table, const QString& column, const QString& caption,
                            const QString& title, QString* filter) {
    const QString name = u"sp_find_"_s + column + u"_select_frm"_s;
    auto* picker = opener->findChild<NameFilterPicker*>(name, Qt::FindDirectChildrenOnly);
    if (!picker) picker = new NameFilterPicker(table, column, caption, title, opener);
    return pickWith(picker, filter);
}

bool NameFilterPicker::pick(QWidget* opener, const QStringList& names, const QString& column, const QString& caption,
                            const QString& title, QString* filter) {
    const QString name = u"sp_find_"_s + column + u"_select_frm"_s;
    auto* picker = opener->findChild<NameFilterPicker*>(name, Qt::FindDirectChildrenOnly);
    if (!picker) picker = new NameFilterPicker(names, column, caption, title, opener);
    return pickWith(picker, filter);
}

bool NameFilterPicker::pickWith(NameFilterPicker* picker, QString* filter) {
    if (picker->exec() != QDialog::Accepted) return false;
    *filter = picker->filter();
    return true;
}

}  // namespace ld::family::reports
