#include "goods/pickers/sp_spfind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/pickers/pickerforms.h"
#include "kit/ui/messages.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_spfind_frm> sp_spfind_frm;

std::vector<goods::CriterionRow> loginCriterionRows(bool fromPicker) {
    std::vector<goods::CriterionColumn> cols;
    for (const shell::CustomColumn& c : shell::customColumns()) {
        cols.push_back({c.zdbh, c.zdmc, c.nx, c.cyz, c.zdjzbxs == u"Y"_s});
    }
    return goods::criterionRows(cols, fromPicker);
}

Tsp_sp_zdyl_find_frm::Tsp_sp_zdyl_find_frm(QWidget* parent) : QWidget(parent) {
    setObjectName(u"sp_sp_zdyl_find_frm1"_s);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setHorizontalHeaderLabels({u"列名称"_s, u"列内容"_s});
    m_grid->setColumnWidth(0, 200);
    m_grid->setColumnWidth(1, 300);
    lay->addWidget(m_grid);
}

void Tsp_sp_zdyl_find_frm::setRows(std::vector<goods::CriterionRow> rows) {
    m_rows = std::move(rows);
    m_grid->setRowCount(0);
    for (const goods::CriterionRow& r : m_rows) {
        const int i = m_grid->rowCount();
        m_grid->insertRow(i);
        auto* name = new QTableWidgetItem(r.zdmc);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(i, 0, name);
        auto* value = new QComboBox(m_grid);
        value->setEditable(true);
        value->addItems(goods::criterionChoices(r));
        m_grid->setCellWidget(i, 1, value);
    }
}

void Tsp_sp_zdyl_find_frm::setValue(int row, const QString& value) {
    qobject_cast<QComboBox*>(m_grid->cellWidget(row, 1))->setEditText(value);
}

std::vector<goods::CriterionRow> Tsp_sp_zdyl_find_frm::rows() const {
    std::vector<goods::CriterionRow> out = m_rows;
    for (int i = 0; i < int(out.size()); ++i) {
        out[i].zdnr = qobject_cast<QComboBox*>(m_grid->cellWidget(i, 1))->currentText().trimmed();
    }
    return out;
}

bool Tsp_sp_zdyl_find_frm::postRows() {
    const std::vector<goods::CriterionRow> current = rows();
    for (int i = 0; i < int(current.size()); ++i) {
        RowValid = u"N"_s;
        const QString message = goods::checkCriterion(current[i]);
        if (!message.isEmpty()) {
            ui::information(this, message);
            m_grid->setCurrentCell(i, 1);
            return false;
        }
        RowValid = u"Y"_s;
    }
    return true;
}

namespace {
struct Box {
    const char* name;
    const char* label;
};
const Box kBoxes[] = {{"Edit21", "商品编号%"},  {"Edit22", "商品名称%"},  {"Edit23", "分类名称"},  {"Edit32", "条码%"},
                      {"Edit1", "商品规格%"},   {"Edit24", "客户编号"},   {"Edit25", "客户名称%"},
                      {"Edit26", "客户料号%"},  {"Edit27", "供应商编号"}, {"Edit28", "供应商名称%"},
                      {"Edit29", "供应商料号%"}, {"Edit95", "折扣(0到1)"}, {"Edit96", "到"},
                      {"Edit30", "商品描述%"},  {"Edit31", "备注%"},      {"Edit40", "创建人编号"},
                      {"Edit41", "创建人姓名%"}, {"Edit42", "修改人编号"}, {"Edit43", "修改人姓名%"}};
}  // namespace

Tsp_spfind_frm::Tsp_spfind_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spfind_frm"_s);
    setWindowTitle(u"查询商品信息"_s);
    auto* root = new QVBoxLayout(this);
    // A fixed dialog: as large as its boxes, and smaller again once the
    // custom-column panel hides, so no empty band is left.
    root->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    int i = 0;
    QHBoxLayout* range = nullptr;  // the 折扣 range: both bounds on one row
    for (const Box& b : kBoxes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        const QString label = QString::fromUtf8(b.label);
        if (range) {
            range->addWidget(new QLabel(label, this));
            range->addWidget(e, 1);
            range = nullptr;
            continue;
        }
        grid->addWidget(new QLabel(label, this), i / 3, (i % 3) * 2);
        if (QByteArray(b.name) == "Edit95") {
            auto* cell = new QWidget(this);
            range = new QHBoxLayout(cell);
            range->setContentsMargins(0, 0, 0, 0);
            range->addWidget(e, 1);
            grid->addWidget(cell, i / 3, (i % 3) * 2 + 1);
        } else {
            grid->addWidget(e, i / 3, (i % 3) * 2 + 1);
        }
        ++i;
    }
    findChild<QLineEdit*>(u"Edit23"_s)->setReadOnly(true);
    // The "▼" beside a box opens its picker; the pickers live until the dialog closes.
    const auto dropButton = [this, grid](const char* name, const char* box, void (Tsp_spfind_frm::*slot)()) {
        QLineEdit* e = findChild<QLineEdit*>(QString::fromLatin1(box));
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u"▼"_s);
        b->setToolTip(u"选择"_s);
        auto* cell = new QHBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        auto* holder = new QWidget(this);
        holder->setLayout(cell);
        QGridLayout* g = grid;
        int row = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(e), &row, &col, &rs, &cs);
        g->removeWidget(e);
        cell->addWidget(e);
        cell->addWidget(b);
        g->addWidget(holder, row, col);
        connect(b, &QToolButton::clicked, this, slot);
    };
    dropButton("SpeedButton4", "Edit23", &Tsp_spfind_frm::SpeedButton4Click);
    dropButton("SpeedButton3", "Edit24", &Tsp_spfind_frm::SpeedButton3Click);
    dropButton("SpeedButton7", "Edit27", &Tsp_spfind_frm::SpeedButton7Click);
    dropButton("SpeedButton5", "Edit40", &Tsp_spfind_frm::SpeedButton5Click);
    dropButton("SpeedButton6", "Edit42", &Tsp_spfind_frm::SpeedButton6Click);
    const auto combo = [&](const char* name, const char* label, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), i / 3, (i % 3) * 2);
        grid->addWidget(c, i / 3, (i % 3) * 2 + 1);
        ++i;
    };
    QStringList units{QString()};
    try {
        auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
        while (q.next()) units << q.text(u"dwmc"_s);
    } catch (const std::exception& e) {
        ui::logFault(e);  // the unit list stays empty
    }
    combo("ComboBox22", "库存单位", units);
    combo("ComboBox1", "不打折", {QString(), u"Y"_s, u"N"_s});
    combo("ComboBox27", "停用", {QString(), u"Y"_s, u"N"_s});
    const char* dates[] = {"DateTimePicker17", "DateTimePicker18", "DateTimePicker19", "DateTimePicker20"};
    const char* dateLabels[] = {"创建日期", "到", "修改日期", "到"};
    // Each date range on a row of its own, its "到" beside its start.
    const auto nextRow = [&i] { i += (3 - i % 3) % 3; };
    for (int k = 0; k < 4; ++k) {
        if (k % 2 == 0) nextRow();
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(dates[k]));
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        auto* tick = new QCheckBox(QString::fromUtf8(dateLabels[k]), this);
        tick->setObjectName(QString::fromLatin1(dates[k]) + u"Tick"_s);
        grid->addWidget(tick, i / 3, (i % 3) * 2);
        grid->addWidget(d, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"Panel_zdyl"_s);
    auto* panelLay = new QVBoxLayout(m_panel);
    m_frame = new Tsp_sp_zdyl_find_frm(m_panel);
    panelLay->addWidget(m_frame);
    root->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    connect(goods::addToolButton(this, buttons, "SpeedButton1", u"确定&Y"_s), &QToolButton::clicked, this,
            &Tsp_spfind_frm::SpeedButton1Click);
    connect(goods::addToolButton(this, buttons, "SpeedButton2", u"退出&Q"_s), &QToolButton::clicked, this,
            &QDialog::close);
}

void Tsp_spfind_frm::showEvent(QShowEvent* e) {
    if (m_firstShow) {
        m_firstShow = false;
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        for (const char* n : {"DateTimePicker17", "DateTimePicker19"}) findChild<QDateEdit*>(QString::fromLatin1(n))->setDate(first);
        for (const char* n : {"DateTimePicker18", "DateTimePicker20"}) {
            findChild<QDateEdit*>(QString::fromLatin1(n))->setDate(first.addMonths(1).addDays(-1));
        }
        ui::guarded(this, u"添加自定义列时错误,可能是数据库连接中断引起的!"_s,
                    [this] { m_frame->setRows(loginCriterionRows(FromPicker == u"Y"_s)); });
        if (m_frame->rowCount() == 0) m_panel->hide();
    }
    QDialog::showEvent(e);
}

void Tsp_spfind_frm::SpeedButton1Click() {
    const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text().trimmed(); };
    goods::GoodsCriteria k;
    for (const char* bound : {"Edit95", "Edit96"}) {
        const QString t = text(bound);
        if (t.isEmpty()) continue;
        const std::optional<double> v = goods::readDecimal(t);
        QString message;
        if (!v) message = u"您输入的不是小数类型的折扣(0到1)!"_s;
        else if (*v < 0) message = u"折扣(0到1)不能小于零!"_s;
        else if (*v > 1) message = u"折扣(0到1)不能大于1!"_s;
        if (!message.isEmpty()) {
            ui::information(this, message);
            findChild<QLineEdit*>(QString::fromLatin1(bound))->setFocus();
            return;
        }
        (QByteArray(bound) == "Edit95" ? k.zkFrom : k.zkTo) = v;
    }
    k.spbh = text("Edit21");
    k.spmc = text("Edit22");
    if (!text("Edit23").isEmpty()) k.flbh = m_category;
    k.txm = text("Edit32");
    k.spgg = text("Edit1");
    k.khbh = text("Edit24");
    k.khmc = text("Edit25");
    k.khlh = text("Edit26");
    k.gysbh = text("Edit27");
    k.gysmc = text("Edit28");
    k.gyslh = text("Edit29");
    k.spms = text("Edit30");
    k.spbz = text("Edit31");
    k.cj_rbh = text("Edit40");
    k.cj_rxm = text("Edit41");
    k.xg_rbh = text("Edit42");
    k.xg_rxm = text("Edit43");
    k.spdwmc = findChild<QComboBox*>(u"ComboBox22"_s)->currentText();
    k.spbdz = findChild<QComboBox*>(u"ComboBox1"_s)->currentText();
    k.spty = findChild<QComboBox*>(u"ComboBox27"_s)->currentText();
    const auto date = [this](const char* n) -> std::optional<QDate> {
        if (!findChild<QCheckBox*>(QString::fromLatin1(n) + u"Tick"_s)->isChecked()) return std::nullopt;
        return findChild<QDateEdit*>(QString::fromLatin1(n))->date();
    };
    k.cjFrom = date("DateTimePicker17");
    k.cjTo = date("DateTimePicker18");
    k.xgFrom = date("DateTimePicker19");
    k.xgTo = date("DateTimePicker20");
    std::vector<goods::CriterionRow> custom;
    if (!m_panel->isHidden()) {
        if (!m_frame->postRows()) return;
        custom = m_frame->rows();
    }
    ui::guarded(this, u"查询过程中出现错误!"_s, [&] {
        const goods::Statement s = goods::searchGoods(shell::businessDb().dialect(), k, custom);
        if (TargetQuery) TargetQuery(s);
    });
}

// A failing small picker is passed over: its value is simply not taken.
template <class T>
static bool runSmallPicker(QPointer<T>& global) {
    try {
        return masterdata::runPicker(global);
    } catch (const std::exception& e) {
        ui::logFault(e);
        return false;
    }
}

void Tsp_spfind_frm::SpeedButton4Click() {
    if (!runSmallPicker(sp_flselect_frm)) return;
    m_category = gSpFl.flbh;
    findChild<QLineEdit*>(u"Edit23"_s)->setText(gSpFl.flmc);
}

void Tsp_spfind_frm::pickPartner(const char* box) {
    if (runSmallPicker(sp_wldwselect_frm)) findChild<QLineEdit*>(QString::fromLatin1(box))->setText(gWldw.wldwbh);
}

void Tsp_spfind_frm::pickStaff(const char* box) {
    if (runSmallPicker(sp_ryselect_frm)) findChild<QLineEdit*>(QString::fromLatin1(box))->setText(gSpRy.rybh);
}

void Tsp_spfind_frm::SpeedButton3Click() { pickPartner("Edit24"); }
void Tsp_spfind_frm::SpeedButton7Click() { pickPartner("Edit27"); }
void Tsp_spfind_frm::SpeedButton5Click() { pickStaff("Edit40"); }
void Tsp_spfind_frm::SpeedButton6Click() { pickStaff("Edit42"); }

void Tsp_spfind_frm::done(int r) {
    masterdata::freePicker(sp_flselect_frm);
    masterdata::freePicker(sp_wldwselect_frm);
    masterdata::freePicker(sp_ryselect_frm);
    QDialog::done(r);
}
