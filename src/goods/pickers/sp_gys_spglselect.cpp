#include "goods/pickers/sp_gys_spglselect.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "goods/pickers/sp_spselect.h"
#include "kit/grid/datagrid.h"
#include "masterdata/pickerbase.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_gys_spglselect_frm> sp_gys_spglselect_frm;
QPointer<Tsp_gys_spglselectfind_frm> sp_gys_spglselectfind_frm;

namespace {
const QString kSearchFailed = u"查询过程中出现错误!"_s;
}

Tsp_gys_spglselect_frm::Tsp_gys_spglselect_frm(QWidget* parent)
    : LinePicker(parent, u"gys_spgl"_s,
                 {{"SpeedButton1", "全部&A"},
                  {"SpeedButton55", "选中&S"},
                  {"SpeedButton4", "商品信息&B"},
                  {"SpeedButton2", "查询&F"},
                  {"SpeedButton6", "退出&Q"}}) {
    setObjectName(u"sp_gys_spglselect_frm"_s);
    setWindowTitle(u"供应商--商品关联"_s);
    setDesignedColumns({{u"spbh"_s, u"商品编号"_s, 60},
                        {u"spmc"_s, u"商品名称"_s, 150},
                        {u"spgg"_s, u"商品规格"_s, 80},
                        {u"spflmc"_s, u"分类名称"_s, 80},
                        {u"jydw"_s, u"交易单位"_s, 60},
                        {u"spdj"_s, u"单价"_s, 50},
                        {u"gyslh"_s, u"供应商料号"_s, 100},
                        {u"sptxm"_s, u"条码"_s, 120},
                        {u"spty"_s, u"停用"_s, 40},
                        {u"spms"_s, u"商品描述"_s, 150},
                        {u"bz"_s, u"备注"_s, 150}});
    for (const auto& [name, placeholder] :
         {std::pair{"Edit1", "商品编号%"}, {"Edit2", "商品名称%"}, {"Edit3", "条码%"}, {"Edit4", "供应商料号%"}}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(QString::fromUtf8(placeholder));
        topRow()->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_gys_spglselect_frm::SpeedButton20Click);
    }
    connect(goods::addToolButton(this, topRow(), "SpeedButton20", u"查询&Y"_s), &QToolButton::clicked, this,
            &Tsp_gys_spglselect_frm::SpeedButton20Click);
    topRow()->addStretch();
    connect(button("SpeedButton1"), &QToolButton::clicked, this, &Tsp_gys_spglselect_frm::SpeedButton1Click);
    connect(button("SpeedButton55"), &QToolButton::clicked, this, &Tsp_gys_spglselect_frm::SpeedButton55Click);
    connect(button("SpeedButton4"), &QToolButton::clicked, this, &Tsp_gys_spglselect_frm::SpeedButton4Click);
    connect(button("SpeedButton2"), &QToolButton::clicked, this, &Tsp_gys_spglselect_frm::SpeedButton2Click);
    connect(button("SpeedButton6"), &QToolButton::clicked, this, &QDialog::close);
    connect(grid(), &QAbstractItemView::doubleClicked, this, &Tsp_gys_spglselect_frm::SpeedButton55Click);
    masterdata::pickOnEnter(grid(), [this] { SpeedButton55Click(); });
    connect(tree(), &QTreeWidget::itemDoubleClicked, this, &Tsp_gys_spglselect_frm::TreeView1DblClick);
    const bool ok = ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s,
                                [this] { goods::buildCategoryTree(tree(), shell::businessDb()); });
    if (ok) list({}, true);
    else QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

void Tsp_gys_spglselect_frm::list(const goods::LinkFilter& f, bool first100) {
    m_supplier = gGlBs.gysbh;
    runList(goods::supplierGoods(shell::businessDb().dialect(), m_supplier, f, first100, m_custom), kSearchFailed);
}

void Tsp_gys_spglselect_frm::showEvent(QShowEvent* e) {
    // Opened for another supplier than the one listed: that supplier's first links.
    if (gGlBs.gysbh != m_supplier) list({}, true);
    LinePicker::showEvent(e);
    if (auto* name = findChild<QLineEdit*>(u"Edit2"_s)) name->setFocus();
}

void Tsp_gys_spglselect_frm::SpeedButton1Click() { list({}, false); }

void Tsp_gys_spglselect_frm::SpeedButton20Click() {
    const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
    goods::LinkFilter f;
    f.spbh = text("Edit1");
    f.spmc = text("Edit2");
    f.txm = text("Edit3");
    f.gyslh = text("Edit4");
    list(f, false);
}

void Tsp_gys_spglselect_frm::TreeView1DblClick() {
    goods::LinkFilter f;
    f.flbh = goods::currentCategory(tree());
    list(f, false);
}

void Tsp_gys_spglselect_frm::search(const goods::LineCriteria& k) {
    goods::LinkFilter f;
    f.exactSpbh = k.exactSpbh;
    f.spmc = k.spmc;
    f.flbh = k.flbh;
    f.jydw = k.unit;
    f.spgg = k.spgg;
    f.txm = k.txm;
    f.gyslh = k.gyslh;
    f.spms = k.spms;
    list(f, false);
}

void Tsp_gys_spglselect_frm::SpeedButton2Click() {
    if (!sp_gys_spglselectfind_frm) sp_gys_spglselectfind_frm = new Tsp_gys_spglselectfind_frm(this);
    sp_gys_spglselectfind_frm->Search = [this](const goods::LineCriteria& k) { search(k); };
    sp_gys_spglselectfind_frm->exec();
}

void Tsp_gys_spglselect_frm::SpeedButton4Click() {
    // A fresh goods picker in browse mode, freed right after; the links may
    // have changed meanwhile, so the list is read again.
    gSpSpbs.spxzms = goods::kPickBrowse;
    ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s, [this] {
        delete sp_spselect_frm.data();
        sp_spselect_frm = new Tsp_spselect_frm(this);
        sp_spselect_frm->exec();
        delete sp_spselect_frm.data();
        grid()->requery();
    });
    gSpSpbs.spxzms = goods::kPickSingle;
}

void Tsp_gys_spglselect_frm::SpeedButton55Click() {
    // Modes other than 1 and 2 append nothing; the close rule still applies.
    const int mode = gGlBs.gysms == 1 ? goods::kPickPriced : gGlBs.gysms == 2 ? goods::kPickStock : goods::kPickBrowse;
    pickCurrent(mode, true);
}

void Tsp_gys_spglselect_frm::done(int r) {
    delete sp_gys_spglselectfind_frm.data();
    LinePicker::done(r);
}

Tsp_gys_spglselectfind_frm::Tsp_gys_spglselectfind_frm(QWidget* parent)
    : LineFindDialog(parent, u"交易单位"_s, true, false) {
    setObjectName(u"sp_gys_spglselectfind_frm"_s);
}
