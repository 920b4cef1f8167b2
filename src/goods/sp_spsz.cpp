#include "goods/sp_spsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/goods_ops.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/sp_xslsz.h"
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

// The goods settings share the help topic of the goods information.
void showGoodsHelp(QWidget* parent) { shell::showHelp(parent, {u"基础信息"_s, u"商品"_s}, u"商品信息"_s); }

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
    button(columns, bar, "SpeedButton_wgl", u"网格列&T"_s);
    button(columns, bar, "SpeedButton_help", u"帮助&K"_s);
    button(columns, bar, "SpeedButton8", u"退出&Q"_s);
    bar->addStretch();
    cl->addLayout(bar);
    // Titles of the definition grid, in display order; id stays hidden.
    static const std::pair<const char*, const char*> kColumns[] = {
        {"px", "显示序号"}, {"zdbh", "列编号"}, {"zdmc", "列名称"}, {"nx", "列类型"}, {"xskd", "显示宽度"},
        {"mrz", "默认值"}, {"bt", "必填"}, {"zdjzbxs", "在单据中不显示"}, {"bxwcyz", "必须为常用值"},
        {"cyz", "常用值"}};
    for (const auto& [field, title] : kColumns) {
        const QString name = QString::fromLatin1(field);
        m_data.addField(name, name == u"px"_s || name == u"xskd"_s ? dataset::FieldType::Integer
                                                                    : dataset::FieldType::Text);
    }
    m_data.addField(u"id"_s, dataset::FieldType::Integer);
    m_grid = new grid::DataGrid(columns);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setDataSet(&m_data);
    for (const auto& [field, title] : kColumns) {
        m_grid->setColumnTitle(QString::fromLatin1(field), QString::fromUtf8(title));
    }
    m_grid->setFieldShown(u"id"_s, false);
    m_grid->setReadOnly(true);
    m_grid->setFrozenColumns(2);
    grid::SetupGridSorting(m_grid, {}, u"cli"_s, true);
    grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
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

    const auto on = [this](const char* name, void (Tsp_spsz_frm::*slot)()) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, slot);
    };
    on("SpeedButton3", &Tsp_spsz_frm::SpeedButton3Click);
    on("SpeedButton4", &Tsp_spsz_frm::SpeedButton4Click);
    on("SpeedButton5", &Tsp_spsz_frm::SpeedButton5Click);
    on("SpeedButton6", &Tsp_spsz_frm::SpeedButton6Click);
    on("SpeedButton7", &Tsp_spsz_frm::SpeedButton7Click);
    on("SpeedButton82", &Tsp_spsz_frm::SpeedButton82Click);
    on("SpeedButton_wgl", &Tsp_spsz_frm::SpeedButton_wglClick);
    connect(findChild<QToolButton*>(u"SpeedButton_help"_s), &QToolButton::clicked, this,
            [this] { showGoodsHelp(this); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (findChild<QToolButton*>(u"SpeedButton82"_s)->isVisible()) SpeedButton82Click();
    });
    on("SpeedButton1", &Tsp_spsz_frm::SpeedButton1Click);
    for (const char* quit : {"SpeedButton8", "SpeedButton2"}) {
        connect(findChild<QToolButton*>(QString::fromLatin1(quit)), &QToolButton::clicked, this, &QDialog::reject);
    }
}

// The grid reads m_data, which members outlive only until this body ends.
Tsp_spsz_frm::~Tsp_spsz_frm() { delete m_grid; }

bool Tsp_spsz_frm::prepare() {
    if (!grid::ApplyGridLayout(shell::businessDb(), u"sp_sp_frmsz"_s, m_grid, false)) {
        ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
        return false;
    }
    ColumnsChanged = u"N"_s;
    return ui::guarded(this, kFailed, [this] {
        const goods::CodeNumbering n = goods::readCodeNumbering(shell::businessDb());
        // Toggled both ways so the prefix and digit rows follow the box.
        m_auto->setChecked(!n.automatic);
        m_auto->setChecked(n.automatic);
        m_prefix->setText(n.prefix);
        m_digits->setText(QString::number(n.digits));
        m_defs = goods::listColumnDefinitions(shell::businessDb());
        fill();
    });
}

void Tsp_spsz_frm::fill() {
    m_data.emptyDataSet();
    m_data.reserve(int(m_defs.size()));
    for (const auto& d : m_defs) {
        m_data.appendRow({d.px.isEmpty() ? QVariant() : QVariant(d.px.toLongLong()), d.zdbh, d.zdmc, d.nx,
                          d.xskd.toLongLong(), d.mrz, yn(d.bt), yn(d.zdjzbxs), yn(d.bxwcyz), d.cyz, d.id});
    }
    if (!m_defs.empty()) m_grid->selectRow(0);
}

int Tsp_spsz_frm::currentDefinition() const {
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_data.rowCount()) return -1;
    const qint64 id = m_data.value(row, u"id"_s).toLongLong();
    for (int i = 0; i < int(m_defs.size()); ++i) {
        if (m_defs[i].id == id) return i;
    }
    return -1;
}

void Tsp_spsz_frm::SpeedButton_wglClick() {
    Tsp_xslsz_frm dialog(this);
    sp_xslsz_frm = &dialog;
    dialog.Grid = m_grid;
    dialog.LayoutKey = u"sp_sp_frmsz"_s;
    dialog.LayoutCaption = u"商品信息设置"_s;
    dialog.Conn = &shell::businessDb();
    dialog.exec();
    sp_xslsz_frm = nullptr;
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
    editor.prepare();
    editor.exec();
    if (editor.saved()) {
        ColumnsChanged = u"Y"_s;
        SpeedButton3Click();
    }
}

void Tsp_spsz_frm::SpeedButton5Click() {
    const int row = currentDefinition();
    if (row < 0) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    Tsp_spszadd_frm editor(this);
    editor.Mode = u"update"_s;
    editor.Definitions = m_defs;
    editor.Current = row;
    editor.prepare();
    editor.exec();
    if (editor.saved()) {
        ColumnsChanged = u"Y"_s;
        SpeedButton3Click();
    }
}

void Tsp_spsz_frm::SpeedButton6Click() {
    const int row = currentDefinition();
    if (row < 0) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"商品信息中这个字段的内容也会被删除,数据将不能恢复,真的要删除这条数据吗?"_s)) return;
    goods::ColumnOutcome o;
    bool cancelled = false;
    ui::guarded(this, u"删除数据时出现错误,请按全部按钮进行刷新!"_s, [&] {
        db::Connection* c = shell::schemaStepConnection(this);
        if (!c) cancelled = true;
        else o = goods::deleteCustomColumn(*c, m_defs[row].id);
    });
    if (cancelled) return;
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
    const int row = currentDefinition();
    if (row < 0) {
        ui::information(this, u"没有要查看的数据!"_s);
        return;
    }
    Tsp_spszadd_frm editor(this);
    editor.Mode = u"look"_s;
    editor.Definitions = m_defs;
    editor.Current = row;
    editor.prepare();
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
        shell::restartSession();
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
        return e;
    };
    line("Edit10", u"列编号"_s)->setReadOnly(true);
    line("Edit11", u"列名称"_s);
    const auto combo = [this, form](const char* name, const QString& label, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->addItems(items);
        form->addRow(label, c);
        return c;
    };
    combo("ComboBox1", u"列类型"_s, goods::columnKinds());
    QStringList widths, orders;
    for (int w = 30; w <= 400; w += 10) widths << QString::number(w);
    for (int i = 1; i <= 20; ++i) orders << QString::number(i);
    combo("ComboBox2", u"显示宽度"_s, widths);
    combo("ComboBox3", u"显示序号"_s, orders);
    line("Edit12", u"默认值"_s);
    const auto box = [this, form](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromLatin1(name));
        form->addRow(c);
        return c;
    };
    box("CheckBox11", "必填");
    box("CheckBox12", "在单据中不显示");
    box("CheckBox13", "必须为常用值");
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(u"Memo1"_s);
    form->addRow(u"常用值"_s, memo);
    box("CheckBox33", "保存后保留数据");
    box("CheckBox34", "继续修改下一笔");
    auto* row = new QHBoxLayout;
    auto* help = button(this, row, "SpeedButton_help", u"帮助&K"_s);
    auto* previous = button(this, row, "SpeedButton57", u"上一笔&F"_s);
    auto* ok = button(this, row, "SpeedButton1", u"确定&Y"_s);
    auto* next = button(this, row, "SpeedButton58", u"下一笔&N"_s);
    auto* quit = button(this, row, "SpeedButton2", u"退出&Q"_s);
    form->addRow(row);
    connect(help, &QToolButton::clicked, this, [this] { showGoodsHelp(this); });
    connect(previous, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton57Click);
    connect(ok, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton1Click);
    connect(next, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton58Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
}

void Tsp_spszadd_frm::prepare() {
    const bool add = Mode == u"add"_s, update = Mode == u"update"_s, look = Mode == u"look"_s;
    setWindowTitle(add ? u"添加自定义列"_s : update ? u"修改自定义列"_s : u"查看自定义列"_s);
    auto* ok = findChild<QToolButton*>(u"SpeedButton1"_s);
    auto* previous = findChild<QToolButton*>(u"SpeedButton57"_s);
    auto* next = findChild<QToolButton*>(u"SpeedButton58"_s);
    ok->setVisible(!look);
    previous->setVisible(look);
    next->setVisible(look);
    findChild<QCheckBox*>(u"CheckBox33"_s)->setVisible(add);
    findChild<QCheckBox*>(u"CheckBox34"_s)->setVisible(update);
    findChild<QComboBox*>(u"ComboBox1"_s)->setEnabled(add);
    if (add || Current < 0 || Current >= int(Definitions.size())) {
        load({});
        findChild<QComboBox*>(u"ComboBox2"_s)->setCurrentText(u"80"_s);
    } else {
        load(Definitions[Current]);
    }
    if (look) {
        grid::MakeFormReadOnly(this);
        // Read-only takes the handlers off; help, the moves and the exit come back.
        auto* quit = findChild<QToolButton*>(u"SpeedButton2"_s);
        auto* help = findChild<QToolButton*>(u"SpeedButton_help"_s);
        for (QToolButton* b : {previous, next, quit, help}) {
            b->disconnect(this);
            b->setEnabled(true);
        }
        connect(previous, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton57Click);
        connect(next, &QToolButton::clicked, this, &Tsp_spszadd_frm::SpeedButton58Click);
        connect(quit, &QToolButton::clicked, this, &QDialog::reject);
        connect(help, &QToolButton::clicked, this, [this] { showGoodsHelp(this); });
        updateMoves();
    }
    findChild<QLineEdit*>(u"Edit11"_s)->setFocus();
}

void Tsp_spszadd_frm::load(const goods::ColumnDefinition& d) {
    m_def = d;
    findChild<QLineEdit*>(u"Edit10"_s)->setText(d.zdbh);
    findChild<QLineEdit*>(u"Edit11"_s)->setText(d.zdmc);
    findChild<QComboBox*>(u"ComboBox1"_s)->setCurrentText(d.nx);
    findChild<QComboBox*>(u"ComboBox2"_s)->setCurrentText(d.xskd);
    findChild<QComboBox*>(u"ComboBox3"_s)->setCurrentText(d.px);
    findChild<QLineEdit*>(u"Edit12"_s)->setText(d.mrz);
    findChild<QCheckBox*>(u"CheckBox11"_s)->setChecked(d.bt);
    findChild<QCheckBox*>(u"CheckBox12"_s)->setChecked(d.zdjzbxs);
    findChild<QCheckBox*>(u"CheckBox13"_s)->setChecked(d.bxwcyz);
    findChild<QPlainTextEdit*>(u"Memo1"_s)->setPlainText(d.cyz);
}

void Tsp_spszadd_frm::clearForNext() {
    if (findChild<QCheckBox*>(u"CheckBox33"_s)->isChecked()) {
        findChild<QLineEdit*>(u"Edit10"_s)->clear();
        m_def.id = 0;
        m_def.zdbh.clear();
    } else {
        load({});
    }
    findChild<QLineEdit*>(u"Edit11"_s)->setFocus();
}

void Tsp_spszadd_frm::updateMoves() {
    findChild<QToolButton*>(u"SpeedButton57"_s)->setEnabled(Current > 0);
    findChild<QToolButton*>(u"SpeedButton58"_s)->setEnabled(Current + 1 < int(Definitions.size()));
}

void Tsp_spszadd_frm::SpeedButton57Click() {
    if (Current <= 0) return;
    load(Definitions[--Current]);
    updateMoves();
}

void Tsp_spszadd_frm::SpeedButton58Click() {
    if (Current + 1 >= int(Definitions.size())) return;
    load(Definitions[++Current]);
    updateMoves();
}

void Tsp_spszadd_frm::SpeedButton1Click() {
    if (Mode == u"look"_s) return;
    const bool add = Mode == u"add"_s;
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
    bool cancelled = false;
    ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
        // A new column changes the goods table: the administrator's step.
        db::Connection* c = add ? shell::schemaStepConnection(this) : &shell::businessDb();
        if (!c) cancelled = true;
        else o = add ? goods::addCustomColumn(*c, d, gSpSz.tygs)
                     : goods::updateCustomColumn(*c, d, m_def.zdmc, gSpSz.tygs);
    });
    if (cancelled) return;
    // The checks normalise the default and the common values; the boxes show it.
    findChild<QLineEdit*>(u"Edit12"_s)->setText(d.mrz);
    findChild<QPlainTextEdit*>(u"Memo1"_s)->setPlainText(d.cyz);
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    m_saved = true;
    findChild<QLineEdit*>(u"Edit10"_s)->setText(o.zdbh);
    if (add) {
        if (ui::question(this, u"还要添加数据吗?"_s)) {
            clearForNext();
        } else {
            accept();
        }
        return;
    }
    if (Current >= 0 && Current < int(Definitions.size())) Definitions[Current] = d;
    if (!findChild<QCheckBox*>(u"CheckBox34"_s)->isChecked()) {
        accept();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    if (Current + 1 >= int(Definitions.size())) {
        ui::information(this, u"已经是最后一笔数据了!"_s);
        accept();
        return;
    }
    load(Definitions[++Current]);
    findChild<QLineEdit*>(u"Edit11"_s)->setFocus();
}
