#include "masterdata/sp_bhsz.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/ui/messages.h"
#include "kit/ui/titlebar.h"
#include "masterdata/pickerbase.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

NumberingForm::NumberingForm(CodeKind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setModal(true);
    const bool staff = kind == CodeKind::Staff;
    const bool structure = kind == CodeKind::Structure;
    setWindowTitle(structure ? u"设置"_s : staff ? u"人员编号设置"_s : u"往来单位编号设置"_s);
    setMinimumWidth(ui::wholeTitleWidth(windowTitle()));  // the title shows whole
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_auto = new QCheckBox(structure ? u"自动生成构造编号"_s
                           : staff   ? u"自动生成人员编号"_s
                                     : u"自动生成往来单位编号"_s,
                           this);
    m_auto->setObjectName(u"CheckBox1"_s);
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(u"Edit1"_s);
    m_digits = new QLineEdit(this);
    m_digits->setObjectName(u"Edit2"_s);
    form->addRow(m_auto);
    form->addRow(u"编号前缀"_s, m_prefix);
    form->addRow(u"编号流水号位数"_s, m_digits);
    layout->addLayout(form);
    connect(addOkQuitRow(this, layout), &QPushButton::clicked, this, &NumberingForm::okClicked);
    // Typed codes need neither prefix nor digits.
    connect(m_auto, &QCheckBox::toggled, this, [form, this](bool on) {
        form->setRowVisible(m_prefix, on);
        form->setRowVisible(m_digits, on);
    });
}

bool NumberingForm::prepare() {
    return ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
        const CodeNumbering n = readNumbering(shell::businessDb(), m_kind);
        m_auto->setChecked(!n.automatic);  // toggled either way, so the rows follow
        m_auto->setChecked(n.automatic);
        m_prefix->setText(n.prefix);
        m_digits->setText(QString::number(n.digits));
    });
}

void NumberingForm::okClicked() {
    NumberingOutcome o;
    if (!ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
            o = saveNumberingTexts(shell::businessDb(), m_kind, m_auto->isChecked(), m_prefix->text(),
                                   m_digits->text());
        }))
        return;
    if (o.ret != 0) {
        ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    accept();
}

}  // namespace ld::masterdata

LD_NAMED_FORM(Tsp_rybhsz_frm, ld::masterdata::NumberingForm, ld::masterdata::CodeKind::Staff)
LD_NAMED_FORM(Tsp_wldwbhsz_frm, ld::masterdata::NumberingForm, ld::masterdata::CodeKind::Partner)
