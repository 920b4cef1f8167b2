#include "money/money_forms.h"
#include "money/money_reports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "family/documentforms.h"
#include "family/entry_settings.h"
#include "family/formsupport.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/gridreport.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/gridrows.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "purchase/order_forms.h"
#include "purchase/order_kind.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/delivery_kind.h"
#include "sales/order_forms.h"
#include "sales/order_kind.h"
#include "sales/return_forms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "money/money_formsupport.h"

using namespace Qt::StringLiterals;

namespace ld::money {

MoneySettingsForm::MoneySettingsForm(const MoneyKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setObjectName(kind.listForm.chopped(4) + u"sz_frm"_s);
    setWindowTitle(u"设置"_s);
    auto* v = new QVBoxLayout(this);
    auto* required = new QGroupBox(u"必填项"_s, this);
    auto* r = new QHBoxLayout(required);
    const struct {
        const char* item;
        const char* name;
        QString text;
    } boxes[] = {{"jbr", "CheckBox1", u"经办人"_s},     {"wldw", "CheckBox3", u"往来单位"_s},
                 {"lxr", "CheckBox4", u"联系人"_s},     {"zffs", "CheckBox67", u"支付方式"_s},
                 {"zhmc", "CheckBox68", u"帐户名称"_s}, {"lx", "CheckBox75", kind.verb + u"类型"_s},
                 {"bbmc", "CheckBox7", u"交易币别"_s}};
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(b.text, required);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setVisible(qstrcmp(b.item, "bbmc") != 0 || ::gSpSz.bbmc == 1);
        r->addWidget(box);
        m_required.insert(QString::fromLatin1(b.item), box);
    }
    v->addWidget(required);
    auto* defaults = new QGroupBox(u"默认项"_s, this);
    auto* g = new QGridLayout(defaults);
    const auto code = [&](const char* item, const char* name, const QString& label, int row) {
        auto* e = new QLineEdit(defaults);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(label, defaults), row, 0);
        g->addWidget(e, row, 1);
        m_codes.insert(QString::fromLatin1(item), e);
    };
    code("jbr", "Edit1", u"经办人编号"_s, 0);
    code("wldw", "Edit3", u"往来单位编号"_s, 1);
    const auto combo = [&](const char* item, const char* name, const QString& label, int row, const QString& sql) {
        auto* c = new QComboBox(defaults);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        if (!sql.isEmpty()) {
            auto q = shell::businessDb().exec(sql);
            while (q.next()) c->addItem(q.value(0).toString());
        }
        g->addWidget(new QLabel(label, defaults), row, 0);
        g->addWidget(c, row, 1);
        m_combos.insert(QString::fromLatin1(item), c);
    };
    combo("zffs", "ComboBox67", u"支付方式"_s, 2, u"SELECT zffs FROM sp_zffsb ORDER BY zffs"_s);
    combo("zhmc", "ComboBox68", u"帐户名称"_s, 3, u"SELECT zhmc FROM sp_zhxxb ORDER BY zhmc"_s);
    combo("lx", "ComboBox75", kind.verb + u"类型"_s, 4, {});
    m_combos[u"lx"_s]->addItems(kind.types);
    combo("bbmc", "ComboBox93", u"交易币别"_s, 5, u"SELECT bbmc FROM sp_bbyhlb ORDER BY bbmc"_s);
    if (::gSpSz.bbmc != 1) {
        m_combos[u"bbmc"_s]->hide();
        g->itemAtPosition(5, 0)->widget()->hide();
    }
    v->addWidget(defaults);
    auto* after = new QGroupBox(u"保存完单据后"_s, this);
    auto* a = new QHBoxLayout(after);
    m_newDocument = new QRadioButton(u"开新单"_s, after);
    m_newDocument->setObjectName(u"RadioButton10"_s);
    m_print = new QRadioButton(u"打印"_s, after);
    m_print->setObjectName(u"RadioButton11"_s);
    auto* nothing = new QRadioButton(u"无操作"_s, after);
    nothing->setObjectName(u"RadioButton12"_s);
    nothing->setChecked(true);
    for (QRadioButton* b : {m_newDocument, m_print, nothing}) a->addWidget(b);
    v->addWidget(after);
    auto* buttons = new QHBoxLayout;
    QToolButton* ok = family::forms::panelButton(this, buttons, "SpeedButton1", u"确定&Y"_s);
    QToolButton* quit = family::forms::panelButton(this, buttons, "SpeedButton2", u"退出&Q"_s);
    addHelp(family::forms::panelButton(this, buttons, "SpeedButton_help", u"帮助&K"_s), this, kind);
    connect(ok, &QToolButton::clicked, this, [this] { ui::guarded(this, u"保存数据时出现错误!"_s, [this] { SpeedButton1Click(); }); });
    connect(quit, &QToolButton::clicked, this, &QDialog::close);
    v->addLayout(buttons);

    const MoneySettings stored = readMoneySettings(shell::businessDb(), kind);
    for (auto it = m_required.begin(); it != m_required.end(); ++it) it.value()->setChecked(stored.required.contains(it.key()));
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it) it.value()->setText(stored.defaults.value(it.key()));
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it) it.value()->setCurrentText(stored.defaults.value(it.key()));
    m_newDocument->setChecked(stored.afterSave == u"1"_s);
    m_print->setChecked(stored.afterSave == u"2"_s);
}

void MoneySettingsForm::SpeedButton1Click() {
    MoneySettings s;
    for (auto it = m_required.begin(); it != m_required.end(); ++it)
        if (it.value()->isChecked()) s.required.insert(it.key());
    for (auto it = m_codes.begin(); it != m_codes.end(); ++it)
        if (!it.value()->text().trimmed().isEmpty()) s.defaults.insert(it.key(), it.value()->text().trimmed());
    for (auto it = m_combos.begin(); it != m_combos.end(); ++it)
        if (!it.value()->currentText().trimmed().isEmpty()) s.defaults.insert(it.key(), it.value()->currentText().trimmed());
    s.afterSave = m_newDocument->isChecked() ? u"1"_s : m_print->isChecked() ? u"2"_s : u"3"_s;
    const DraftCheck r = saveMoneySettings(shell::businessDb(), m_kind, s, ::gSpSz.bbmc == 1);
    if (!r.ok()) {
        ui::information(this, r.message);
        const QString focus = r.focus == u"jbrbh"_s ? u"jbr"_s : r.focus == u"wldwbh"_s ? u"wldw"_s : r.focus;
        if (QWidget* w = m_codes.contains(focus) ? static_cast<QWidget*>(m_codes[focus]) : m_combos.value(focus)) w->setFocus();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    accept();
}

}  // namespace ld::money
