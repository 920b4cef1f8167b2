#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "kit/settings/datafolder.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_admin.h"
#include "shell/sp_main.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_xtcssz_frm> sp_xtcssz_frm;

Tsp_xtcssz_frm::Tsp_xtcssz_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_xtcssz_frm"_s);
    setWindowTitle(u"系统初始设置"_s);
    // The settings keep their own width at the top left of the maximised
    // window instead of stretching across the screen.
    auto* page = new QWidget(this);
    page->setObjectName(u"Panel1"_s);
    auto* outer = new QGridLayout(this);
    outer->addWidget(page, 0, 0);
    outer->setRowStretch(1, 1);
    outer->setColumnStretch(1, 1);
    auto* form = new QFormLayout(page);
    auto spin = [&](const char* name, const char* label, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 9);
        s->setValue(value);
        form->addRow(QString::fromUtf8(label), s);
        return s;
    };
    auto check = [&](const char* name, const char* label, bool on) {
        auto* c = new QCheckBox(QString::fromUtf8(label), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        form->addRow(c);
        return c;
    };
    m_sl = spin("SpinEdit1", "数量小数位数:", gSpSz.slws);
    m_dj = spin("SpinEdit2", "单价小数位数:", gSpSz.djws);
    m_je = spin("SpinEdit3", "金额小数位数:", gSpSz.jews);
    m_bbmc = check("CheckBox_bbmc", "使用多币种", gSpSz.bbmc == 1);
    m_xsyj = check("CheckBox_xsyj", "使用销售业绩", gSpSz.xsyj == 1);
    m_spfkcstx = check("CheckBox_spfkcstx", "负库存提醒", gSpSz.spfkcstx != 0);
    m_sptp = check("CheckBox_sptp", "商品有图片", gSpSz.sptp != 0);
    m_wz = new QComboBox(this);
    m_wz->setObjectName(u"ComboBox_wz"_s);
    m_wz->addItems({u"数据库"_s, u"网址"_s, u"文件夹"_s});
    m_wz->setCurrentIndex(std::clamp(gSpSz.wz, 0, 2));
    form->addRow(u"图片存放位置:"_s, m_wz);
    m_lj = new QLineEdit(gSpSz.lj, this);
    m_lj->setObjectName(u"Edit_lj"_s);
    form->addRow(u"图片文件夹:"_s, m_lj);
    m_spxjl = check("CheckBox_spxjl", "显示商品信息框", gSpSz.spxjl != 0);
    m_spxx = check("CheckBox_spxx", "商品信息", gSpSz.spxjl_spxx == 1);
    m_kcxx = check("CheckBox_kcxx", "库存信息", gSpSz.spxjl_kcxx == 1);
    m_sptxm = check("CheckBox_sptxm", "多条码", gSpSz.spxjl_sptxm == 1);
    m_gqt = check("CheckBox_gqt", "高清图", gSpSz.spxjl_gqt == 1);
    auto* ok = new QPushButton(u"保存&S"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"BitBtn2"_s);
    form->addRow(ok, quit);
    connect(ok, &QPushButton::clicked, this, &Tsp_xtcssz_frm::BitBtn1Click);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void Tsp_xtcssz_frm::BitBtn1Click() {
    Tsp_sz after = gSpSz;
    after.slws = m_sl->value();
    after.djws = m_dj->value();
    after.jews = m_je->value();
    after.bbmc = m_bbmc->isChecked() ? 1 : 0;
    after.xsyj = m_xsyj->isChecked() ? 1 : 0;
    after.spfkcstx = m_spfkcstx->isChecked() ? 1 : 0;
    after.sptp = m_sptp->isChecked() ? 1 : 0;
    after.wz = m_wz->currentIndex();
    after.lj = m_lj->text();
    after.spxjl = m_spxjl->isChecked() ? 1 : 0;
    after.spxjl_spxx = m_spxx->isChecked() ? 1 : 0;
    after.spxjl_kcxx = m_kcxx->isChecked() ? 1 : 0;
    after.spxjl_sptxm = m_sptxm->isChecked() ? 1 : 0;
    after.spxjl_gqt = m_gqt->isChecked() ? 1 : 0;
    bool restart = false;
    const bool ok = ld::ui::guarded(this, u"保存设置时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        auto& c = ld::shell::businessDb();
        restart = ld::shell::saveSystemSettings(c, gSpSz, after);
        gSpSz = ld::shell::loadSystemSettings(c, ld::settings::dataFolder() + u"/"_s);
    });
    if (!ok) return;
    if (restart) {
        ld::ui::information(this, u"由于设置了一些参数,本软件将会自动重新启动!"_s);
        if (sp_main_frm) sp_main_frm->fzsz_zxdlExecute();
        return;
    }
    ld::ui::information(this, u"保存成功!"_s);
}
