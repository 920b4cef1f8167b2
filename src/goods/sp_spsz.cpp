#include "goods/sp_spsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/goods_ops.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

QToolButton* button(QWidget* parent, QBoxLayout* row, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    row->addWidget(b);
    return b;
}

QString yn(bool on) { return on ? u"Y"_s : u"N"_s; }

}  // namespace

Tsp_spsz_frm::Tsp_spsz_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spsz_frm"_s);
    setWindowTitle(u"设置"_s);
    resize(760, 460);
    auto* root = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(u"PageControl1"_s);
    root->addWidget(pages);

    auto* columns = new QWidget(pages);
    auto* cl = new QVBoxLayout(columns);
    auto* bar = new QHBoxLayout;
    button(columns, bar, "SpeedButton3", u"全部&A"_s);
    button(columns, bar, "SpeedButton4", u"添加&N"_s);
    button(columns, bar, "SpeedButton5", u"修改&E"_s);
    button(columns, bar, "SpeedButton6", u"删除&D"_s);
    button(columns, bar, "SpeedButton7", u"查询&F"_s);
    button(columns, bar, "SpeedButton82", u"查看&V"_s);
    button(columns, bar, "SpeedButton8", u"退出&Q"_s);
    bar->addStretch();
    cl->addLayout(bar);
    m_grid = new QTableWidget(0, 10, columns);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setHorizontalHeaderLabels({u"显示序号"_s, u"列编号"_s, u"列名称"_s, u"列类型"_s, u"显示宽度"_s, u"默认值"_s,
                                       u"必填"_s, u"在单据中不显示"_s, u"必须为常用值"_s, u"常用值"_s});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cl->addWidget(m_grid);
    pages->addTab(columns, u"自定义列设置"_s);

    auto* other = new QWidget(pages);
    auto* form = new QFormLayout(other);
    m_auto = new QCheckBox(u"自动生成商品编号"_s, other);
    m_auto->setObjectName(u"CheckBox1"_s);
    m_prefix = new QLineEdit(other);
    m_prefix->setObjectName(u"Edit30"_s);
    m_digits = new QLineEdit(other);
    m_digits->setObjectName(u"Edit31"_s);
    form->addRow(m_auto);
    form->addRow(u"编号前缀"_s, m_prefix);
    form->addRow(u"编号流水号位数"_s, m_digits);
    auto* ok = new QHBoxLayout;
    button(other, ok, "SpeedButton1", u"确定&Y"_s);
    button(other, ok, "SpeedButton2", u"退出&Q"_s);
    form->addRow(ok);
    pages->addTab(other, u"其它设置"_s);
    connect(m_auto, &QCheckBox::toggled, this, [form, this](bool on) {
        form->setRowVisible(m_prefix, on);
        form->setRowVisible(m_digits, on);
    });
    for (QLineEdit* e : {m_prefix, m_digits}) connect(e, &QLineEdit::returnPressed, this, &Tsp_spsz_frm::SpeedButton1Click);

    const auto on = [this](const char* name, void (Tsp_spsz_frm::*slot)()) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, slot);
    };
    on("SpeedButton3", &Tsp_spsz_frm::SpeedButton3Click);
    on("SpeedButton4", &Tsp_spsz_frm::SpeedButton4Click);
    on("SpeedButton5", &Tsp_spsz_frm::SpeedButton5Click);
    on("SpeedButton6", &Tsp_spsz_frm::SpeedButton6Click);
    on("SpeedButton7", &Tsp_spsz_frm::SpeedButton7Click);
    on("SpeedButton82", &Tsp_spsz_frm::SpeedButton82Click);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (findChild<QToolButton*>(u"SpeedButton82"_s)->isVisible()) SpeedButton82Click();
    });
    on("SpeedButton1", &Tsp_spsz_frm::SpeedButton1Click);
    for (const char* quit : {"SpeedButton8", "SpeedButton2"}) {
        connect(findChild<QToolButton*>(QString::fromLatin1(quit)), &QToolButton::clicked, this, &QDialog::reject);
    }
}

bool Tsp_spsz_frm::prepare() {
    ColumnsChanged = u"N"_s;
    return ui::guarded(this, kFailed, [this] {
        const goods::CodeNumbering n = goods::readCodeNumbering(shell::businessDb());
        m_auto->setChecked(!n.automatic);
        m_auto->setChecked(n.automatic);
        m_prefix->setText(n.prefix);
        m_digits->setText(QString::number(n.digits));
        SpeedButton3Click();
    });
}

void Tsp_spsz_frm::fill() {
    m_grid->setRowCount(int(m_defs.size()));
    for (int r = 0; r < int(m_defs.size()); ++r) {
        const auto& d = m_defs[r];
        const QStringList cells{d.px, d.zdbh, d.zdmc, d.nx, d.xskd, d.mrz, yn(d.bt), yn(d.zdjzbxs), yn(d.bxwcyz), d.cyz};
        for (int c = 0; c < cells.size(); ++c) m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!m_defs.empty()) m_grid->selectRow(0);
}

void Tsp_spsz_frm::SpeedButton3Click() {
    ui::guarded(this, kFailed, [this] {
        m_defs = goods::listColumnDefinitions(shell::businessDb());
        fill();
    });
}

void Tsp_spsz_frm::SpeedButton4Click() {
    Tsp_spszadd_frm editor(this);
    editor.Mode = u"add"_s;
    editor.load({});
    editor.exec();
    if (editor.saved()) {
        ColumnsChanged = u"Y"_s;
        SpeedButton3Click();
    }
}

void Tsp_spsz_frm::SpeedButton5Click() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_defs.size())) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    Tsp_spszadd_frm editor(this);
    editor.Mode = u"update"_s;
    editor.load(m_defs[row]);
    editor.exec();
    if (editor.saved()) {
        ColumnsChanged = u"Y"_s;
        SpeedButton3Click();
    }
}

void Tsp_spsz_frm::SpeedButton6Click() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_defs.size())) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"商品信息中这个字段的内容也会被删除,数据将不能恢复,真的要删除这条数据吗?"_s)) return;
    goods::ColumnOutcome o;
    ui::guarded(this, u"删除数据时出现错误,请按全部按钮进行刷新!"_s,
                [&] { o = goods::deleteCustomColumn(shell::businessDb(), m_defs[row].id); });
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        return;
    }
    ColumnsChanged = u"Y"_s;
    SpeedButton3Click();
}

void Tsp_spsz_frm::SpeedButton7Click() {
    auto* find = findChild<Tsp_spszfind_frm*>();
    if (!find) find = new Tsp_spszfind_frm(this);
    find->exec();
}

void Tsp_spsz_frm::runSearch(const goods::ColumnCriteria& criteria) {
    ui::guarded(this, kFailed, [&] {
        m_defs = goods::searchColumnDefinitions(shell::businessDb(), criteria);
        fill();
    });
}

void Tsp_spsz_frm::SpeedButton82Click() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_defs.size())) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    Tsp_spszadd_frm editor(this);
    editor.Mode = u"look"_s;
    editor.look(m_defs, row);
    editor.exec();
}

Tsp_spszfind_frm::Tsp_spszfind_frm(Tsp_spsz_frm* opener) : QDialog(opener), m_opener(opener) {
    setObjectName(u"sp_spszfind_frm"_s);
    setWindowTitle(u"查询自定义列"_s);
    auto* form = new QFormLayout(this);
    const auto line = [this, form](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spszfind_frm::SpeedButton1Click);
    };
    const auto combo = [this, form](const char* name, const QString& label, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(QStringList{QString()} + items);
        form->addRow(label, c);
    };
    line("Edit20", u"列编号%"_s);
    line("Edit21", u"列名称%"_s);
    combo("ComboBox1", u"列类型"_s, goods::columnKinds());
    line("Edit22", u"默认值%"_s);
    combo("ComboBox2", u"必填"_s, {u"Y"_s, u"N"_s});
    combo("ComboBox3", u"在单据中不显示"_s, {u"Y"_s, u"N"_s});
    combo("ComboBox4", u"必须为常用值"_s, {u"Y"_s, u"N"_s});
    line("Edit23", u"常用值%"_s);
    auto* row = new QHBoxLayout;
    auto* ok = button(this, row, "SpeedButton1", u"确定&Y"_s);
    auto* quit = button(this, row, "SpeedButton2", u"退出&Q"_s);
    form->addRow(row);
    connect(ok, &QToolButton::clicked, this, &Tsp_spszfind_frm::SpeedButton1Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
}

goods::ColumnCriteria Tsp_spszfind_frm::criteria() const {
    const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
    const auto choice = [this](const char* n) { return findChild<QComboBox*>(QString::fromLatin1(n))->currentText(); };
    return {.zdbh = text("Edit20"),
            .zdmc = text("Edit21"),
            .nx = choice("ComboBox1"),
            .mrz = text("Edit22"),
            .bt = choice("ComboBox2"),
            .zdjzbxs = choice("ComboBox3"),
            .bxwcyz = choice("ComboBox4"),
            .cyz = text("Edit23")};
}

void Tsp_spszfind_frm::SpeedButton1Click() { m_opener->runSearch(criteria()); }

void Tsp_spsz_frm::SpeedButton1Click() {
    goods::NumberingOutcome o;
    ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
        o = goods::saveCodeNumbering(shell::businessDb(), m_auto->isChecked(), m_prefix->text(), m_digits->text());
    });
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    if (!o.saved.automatic) {
        m_prefix->clear();
        m_digits->setText(u"5"_s);
    }
    gSpSz.spbh = o.saved.automatic ? 1 : 0;
    gSpSz.spbh_qz = o.saved.prefix;
    gSpSz.spbh_ws = o.saved.digits;
    ui::information(this, u"数据保存成功!"_s);
}

void Tsp_spsz_frm::done(int r) {
    if (ColumnsChanged == u"Y"_s) {
        ColumnsChanged = u"N"_s;
        ui::information(this, u"由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!"_s);
        shell::requestRestart();
        if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr) {
            QMetaObject::invokeMethod(top, &QWidget::close, Qt::QueuedConnection);
        }
    }
    QDialog::done(r);
}

Tsp_spszadd_frm::Tsp_spszadd_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spszadd_frm"_s);
    auto* form = new QFormLayout(this);
    const auto line = [this, form](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spszadd_frm::SpeedButton1Click);
        return e;
    };
    line("Edit10", u"列编号"_s)->setReadOnly(true);
    line("Edit11", u"列名称"_s);
    auto* kind = new QComboBox(this);
    kind->setObjectName(u"ComboBox1"_s);
    kind->setEditable(true);
    kind->addItems(goods::columnKinds());
    form->addRow(u"列类型"_s, kind);
    auto* width = new QComboBox(this);
    width->setObjectName(u"ComboBox2"_s);
    width->setEditable(true);
    for (int w = 30; w <= 400; w += 10) width->addItem(QString::number(w));
    form->addRow(u"显示宽度"_s, width);
    auto* order = new QComboBox(this);
    order->setObjectName(u"ComboBox3"_s);
    order->setEditable(true);
    for (int i = 1; i <= 20; ++i) order->addItem(QString::number(i));
    form->addRow(u"显示序号"_s, order);
    line("Edit12", u"默认值"_s);
    for (const auto& [name, text] : {std::pair{"CheckBox11", "必填"}, {"CheckBox12", "在单据中不显示"},
                                     {"CheckBox13", "必须为常用值"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromLatin1(name));
        form->addRow(c);
    }
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(u"Memo1"_s);
    form->addRow(u"常用值"_s, memo);
    auto* row = new QHBoxLayout;
    auto* ok = new QToolButton(this);
    ok->setObjectName(u"SpeedButton1"_s);
    ok->setText(u"确定&Y"_s);
    auto* quit = new QToolButton(this);
    quit->setObjectName(u"SpeedButton2"_s);
    quit->setText(u"退出&Q"_s);
    auto* previous = new QToolButton(this);
    previous->setObjectName(u"SpeedButton57"_s);
    previous->setText(u"上一笔&F"_s);
    auto* next = new QToolButton(this);
    next->setObjectName(u"SpeedButton58"_s);
    next->setText(u"下一笔&N"_s);
    previous->hide();
    next->hide();
    row->addWidget(previous);
    row->addWidget(ok);
    row->addWidget(next);
    row->addWidget(quit);
    form->addRow(row);
    connect(ok, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton1Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
}

void Tsp_spszadd_frm::load(const goods::ColumnDefinition& d) {
    m_def = d;
    setWindowTitle(Mode == u"add"_s ? u"添加自定义列"_s : u"修改自定义列"_s);
    findChild<QLineEdit*>(u"Edit10"_s)->setText(d.zdbh);
    findChild<QLineEdit*>(u"Edit11"_s)->setText(d.zdmc);
    auto* kind = findChild<QComboBox*>(u"ComboBox1"_s);
    kind->setCurrentText(d.nx);
    kind->setEnabled(Mode == u"add"_s);
    findChild<QComboBox*>(u"ComboBox2"_s)->setCurrentText(Mode == u"add"_s ? u"80"_s : d.xskd);
    findChild<QComboBox*>(u"ComboBox3"_s)->setCurrentText(d.px);
    findChild<QLineEdit*>(u"Edit12"_s)->setText(d.mrz);
    findChild<QCheckBox*>(u"CheckBox11"_s)->setChecked(d.bt);
    findChild<QCheckBox*>(u"CheckBox12"_s)->setChecked(d.zdjzbxs);
    findChild<QCheckBox*>(u"CheckBox13"_s)->setChecked(d.bxwcyz);
    findChild<QPlainTextEdit*>(u"Memo1"_s)->setPlainText(d.cyz);
    findChild<QLineEdit*>(u"Edit11"_s)->setFocus();
}

void Tsp_spszadd_frm::look(const std::vector<goods::ColumnDefinition>& definitions, int current) {
    Mode = u"look"_s;
    m_looked = definitions;
    m_current = current;
    load(m_looked[m_current]);
    setWindowTitle(u"查看自定义列"_s);
    grid::MakeFormReadOnly(this);
    // Read-only takes the handlers off; the moves and the exit come back.
    auto* previous = findChild<QToolButton*>(u"SpeedButton57"_s);
    auto* next = findChild<QToolButton*>(u"SpeedButton58"_s);
    auto* quit = findChild<QToolButton*>(u"SpeedButton2"_s);
    findChild<QToolButton*>(u"SpeedButton1"_s)->hide();
    for (QToolButton* b : {previous, next, quit}) {
        b->disconnect(this);
        b->show();
        b->setEnabled(true);
    }
    connect(previous, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton57Click);
    connect(next, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton58Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    updateMoves();
}

void Tsp_spszadd_frm::updateMoves() {
    findChild<QToolButton*>(u"SpeedButton57"_s)->setEnabled(m_current > 0);
    findChild<QToolButton*>(u"SpeedButton58"_s)->setEnabled(m_current + 1 < int(m_looked.size()));
}

void Tsp_spszadd_frm::SpeedButton57Click() {
    if (m_current <= 0) return;
    load(m_looked[--m_current]);
    setWindowTitle(u"查看自定义列"_s);
    updateMoves();
}

void Tsp_spszadd_frm::SpeedButton58Click() {
    if (m_current + 1 >= int(m_looked.size())) return;
    load(m_looked[++m_current]);
    setWindowTitle(u"查看自定义列"_s);
    updateMoves();
}

void Tsp_spszadd_frm::SpeedButton1Click() {
    goods::ColumnDefinition d = m_def;
    d.zdmc = findChild<QLineEdit*>(u"Edit11"_s)->text();
    d.nx = findChild<QComboBox*>(u"ComboBox1"_s)->currentText();
    d.xskd = findChild<QComboBox*>(u"ComboBox2"_s)->currentText();
    d.px = findChild<QComboBox*>(u"ComboBox3"_s)->currentText();
    d.mrz = findChild<QLineEdit*>(u"Edit12"_s)->text();
    d.bt = findChild<QCheckBox*>(u"CheckBox11"_s)->isChecked();
    d.zdjzbxs = findChild<QCheckBox*>(u"CheckBox12"_s)->isChecked();
    d.bxwcyz = findChild<QCheckBox*>(u"CheckBox13"_s)->isChecked();
    d.cyz = findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
    goods::ColumnOutcome o;
    ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
        o = Mode == u"add"_s ? goods::addCustomColumn(shell::businessDb(), d, gSpSz.tygs)
                             : goods::updateCustomColumn(shell::businessDb(), d, m_def.zdmc, gSpSz.tygs);
    });
    findChild<QLineEdit*>(u"Edit12"_s)->setText(d.mrz);
    findChild<QPlainTextEdit*>(u"Memo1"_s)->setPlainText(d.cyz);
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    m_saved = true;
    findChild<QLineEdit*>(u"Edit10"_s)->setText(o.zdbh);
    if (Mode == u"add"_s && ui::question(this, u"还要添加数据吗?"_s)) {
        load({});
        return;
    }
    accept();
}
