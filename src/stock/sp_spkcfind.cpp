#include "family/reports/sp_find_ck_select.h"
#include "stock/sp_spkcfind.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/reports/goodscriteria.h"
#include "kit/ui/messages.h"
#include "kit/ui/typing.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_spkc1_find_frm> sp_spkc1_find_frm;
QPointer<Tsp_spkc2_find_frm> sp_spkc2_find_frm;
QPointer<Tsp_spkcselect2_find_frm> sp_spkcselect2_find_frm;
QPointer<Tsp_gysspzjjhjlselect_find_frm> sp_gysspzjjhjlselect_find_frm;

namespace ld::stock {

namespace {

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// A combo's list from one column of a statement; a failure leaves it short.
void fillCombo(QComboBox* box, const QString& sql) {
    const QString typed = box->currentText();
    box->clear();
    try {
        db::Query q = shell::businessDb().exec(sql);
        while (q.next()) box->addItem(q.value(0).toString());
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
    box->setCurrentText(typed);
}

}  // namespace

StockSearchDialog::StockSearchDialog(const QString& formName, SearchScope scope, QWidget* parent) : QDialog(parent) {
    const bool stockRows = scope == SearchScope::StockRows;
    setObjectName(formName);
    setWindowTitle(u"查询"_s);
    Edit21 = edit(this, "Edit21");
    Edit22 = edit(this, "Edit22");
    Edit23 = edit(this, "Edit23");
    ui::showPickedOnly(Edit23, true);
    ComboBox22 = combo(this, "ComboBox22");
    Edit1 = edit(this, "Edit1");
    Edit32 = edit(this, "Edit32");
    Edit30 = edit(this, "Edit30");
    auto* category = new QToolButton(this);
    category->setObjectName(u"SpeedButton4"_s);
    ui::markPickerButton(category);
    connect(category, &QToolButton::clicked, this, &StockSearchDialog::SpeedButton4Click);
    auto* goods = new QToolButton(this);
    goods->setObjectName(u"SpeedButton6"_s);
    ui::markPickerButton(goods);
    connect(goods, &QToolButton::clicked, this, &StockSearchDialog::SpeedButton6Click);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& label, QWidget* w, QWidget* button = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row, 1);
        if (button) grid->addWidget(button, row, 2);
        ++row;
    };
    addRow(u"商品编号"_s, Edit21, goods);
    addRow(u"商品名称%"_s, Edit22);
    addRow(u"分类名称"_s, Edit23, category);
    addRow(u"库存单位"_s, ComboBox22);
    addRow(u"商品规格%"_s, Edit1);
    addRow(u"条码%"_s, Edit32);
    addRow(u"商品描述%"_s, Edit30);
    if (stockRows) {
        ComboBox120 = combo(this, "ComboBox120");
        auto* several = new QToolButton(this);
        several->setObjectName(u"SpeedButton81"_s);
        several->setText(u"多仓库"_s);
        connect(several, &QToolButton::clicked, this, &StockSearchDialog::SpeedButton81Click);
        addRow(u"仓库名称"_s, ComboBox120, several);
    }
    for (QWidget* w : {static_cast<QWidget*>(Edit21), static_cast<QWidget*>(Edit22), static_cast<QWidget*>(Edit23),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit32), static_cast<QWidget*>(Edit30),
                       static_cast<QWidget*>(ComboBox22), static_cast<QWidget*>(ComboBox120)})
        if (w) w->installEventFilter(this);

    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"SpeedButton1"_s);
    ok->setAutoDefault(false);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"SpeedButton2"_s);
    quit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &StockSearchDialog::SpeedButton1Click);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    if (stockRows) {
        m_custom = new family::reports::CustomCriteriaPanel(this);
        v->addWidget(m_custom, 1);
    }
    v->addLayout(buttons);
    fillLists();
}

void StockSearchDialog::fillLists() {
    fillCombo(ComboBox22, u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
    if (ComboBox120) fillCombo(ComboBox120, u"SELECT ckmc FROM sp_ckb ORDER BY ckmc"_s);
    ComboBox22->setCurrentText(QString());
    if (ComboBox120) ComboBox120->setCurrentText(QString());
}

void StockSearchDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_firstShow) return;
    m_firstShow = false;
    m_categoryCode.clear();
    Edit23->clear();
    if (m_custom) {
        m_custom->load();
        adjustSize();
    }
}

void StockSearchDialog::closeEvent(QCloseEvent* e) {
    family::reports::freeGoodsPicker();
    QDialog::closeEvent(e);
}

// Esc in a box closes the dialog (Enter runs 确定, as in every dialog).
bool StockSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool StockSearchDialog::filter(StockFilter& f) const {
    f = {};
    if (m_custom && !m_custom->collect(f.search.custom)) return false;
    auto& t = f.search.texts;
    t.insert(u"spbh"_s, Edit21->text());
    t.insert(u"spmc"_s, Edit22->text());
    t.insert(u"spflbh"_s, m_categoryCode);
    t.insert(u"spdwmc"_s, ComboBox22->currentText());
    t.insert(u"spgg"_s, Edit1->text());
    t.insert(u"sptxm"_s, Edit32->text());
    t.insert(u"spms"_s, Edit30->text());
    if (ComboBox120) t.insert(u"ckmc"_s, ComboBox120->currentText());
    return true;
}

void StockSearchDialog::SpeedButton1Click() {
    StockFilter f;
    if (m_run && filter(f)) m_run(f);
}

void StockSearchDialog::SpeedButton6Click() {
    // A failing picker leaves the box as it was, without a message.
    try {
        if (const std::optional<QString> spbh = family::reports::pickGoodsCode()) Edit21->setText(*spbh);
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
}

void StockSearchDialog::SpeedButton4Click() {
    if (!masterdata::runPicker(sp_flselect_frm)) return;
    // The tree's root gives two empty texts: no category condition.
    m_categoryCode = gSpFl.flbh;
    Edit23->setText(gSpFl.flmc);
}

void StockSearchDialog::SpeedButton81Click() {
    QString filter;
    if (ComboBox120 && Tsp_find_ck_select_frm::pick(this, &filter)) ComboBox120->setCurrentText(filter);
}

}  // namespace ld::stock

Tsp_spkc1_find_frm::Tsp_spkc1_find_frm(QWidget* parent) : StockSearchDialog(u"sp_spkc1_find_frm"_s, ld::stock::SearchScope::StockRows, parent) {}
Tsp_spkc2_find_frm::Tsp_spkc2_find_frm(QWidget* parent) : StockSearchDialog(u"sp_spkc2_find_frm"_s, ld::stock::SearchScope::StockRows, parent) {}
Tsp_spkcselect2_find_frm::Tsp_spkcselect2_find_frm(QWidget* parent)
    : StockSearchDialog(u"sp_spkcselect2_find_frm"_s, ld::stock::SearchScope::StockRows, parent) {
    // The first search keeps to the opener's warehouse unless the operator changes it.
    warehouseBox()->setCurrentText(gLszfc.ckmc);
}
Tsp_gysspzjjhjlselect_find_frm::Tsp_gysspzjjhjlselect_find_frm(QWidget* parent)
    : StockSearchDialog(u"sp_gysspzjjhjlselect_find_frm"_s, ld::stock::SearchScope::SupplierGoods, parent) {}
