#include "goods/pickers/partnergoods.h"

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

namespace ld::goods {

namespace {
const QString kSearchFailed = u"查询过程中出现错误!"_s;
}

PartnerGoodsPicker::PartnerGoodsPicker(const PartnerGoodsSide& side, QWidget* parent)
    : LinePicker(parent, side.section,
                 {{"SpeedButton1", "全部&A"},
                  {"SpeedButton55", "选中&S"},
                  {"SpeedButton4", "商品信息&B"},
                  {"SpeedButton2", "查询&F"},
                  {"SpeedButton6", "退出&Q"}}),
      m_side(side) {
    setObjectName(side.formName);
    setWindowTitle(side.caption);
    setDesignedColumns({{u"spbh"_s, u"商品编号"_s, 60},
                        {u"spmc"_s, u"商品名称"_s, 150},
                        {u"spgg"_s, u"商品规格"_s, 80},
                        {u"spflmc"_s, u"分类名称"_s, 80},
                        {u"jydw"_s, u"交易单位"_s, 60},
                        {u"spdj"_s, u"单价"_s, 50},
                        {side.links->partNumber, side.partNumberCaption, 100},
                        {u"sptxm"_s, u"条码"_s, 120},
                        {u"spty"_s, u"停用"_s, 40},
                        {u"spms"_s, u"商品描述"_s, 150},
                        {u"bz"_s, u"备注"_s, 150}});
    for (const auto& [name, placeholder] : {std::pair{"Edit1", u"商品编号%"_s},
                                            {"Edit2", u"商品名称%"_s},
                                            {"Edit3", u"条码%"_s},
                                            {"Edit4", side.partNumberCaption + u"%"_s}}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(placeholder);
        topRow()->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, &PartnerGoodsPicker::SpeedButton20Click);
    }
    connect(addToolButton(this, topRow(), "SpeedButton20", u"查询&Y"_s), &QToolButton::clicked, this,
            &PartnerGoodsPicker::SpeedButton20Click);
    topRow()->addStretch();
    connect(button("SpeedButton4"), &QToolButton::clicked, this, &PartnerGoodsPicker::SpeedButton4Click);
    if (wireList([this] { SpeedButton1Click(); }, [this] { SpeedButton55Click(); }, [this] { SpeedButton2Click(); },
                 [this] { TreeView1DblClick(); }))
        list({}, true);
}

void PartnerGoodsPicker::list(const LinkFilter& f, bool first100) {
    m_partner = gGlBs.*m_side.partner;
    runList(partnerGoods(shell::businessDb().dialect(), *m_side.links, m_partner, f, first100, m_custom),
            kSearchFailed);
}

void PartnerGoodsPicker::showEvent(QShowEvent* e) {
    // Opened for another partner than the one listed: that partner's first links.
    if (gGlBs.*m_side.partner != m_partner) list({}, true);
    LinePicker::showEvent(e);
    if (auto* name = findChild<QLineEdit*>(u"Edit2"_s)) name->setFocus();
}

void PartnerGoodsPicker::SpeedButton1Click() { list({}, false); }

void PartnerGoodsPicker::SpeedButton20Click() {
    const auto text = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
    LinkFilter f;
    f.spbh = text("Edit1");
    f.spmc = text("Edit2");
    f.txm = text("Edit3");
    f.lh = text("Edit4");
    list(f, false);
}

void PartnerGoodsPicker::TreeView1DblClick() {
    LinkFilter f;
    f.flbh = currentCategory(tree());
    list(f, false);
}

void PartnerGoodsPicker::search(const LineCriteria& k) {
    LinkFilter f;
    f.exactSpbh = k.exactSpbh;
    f.spmc = k.spmc;
    f.flbh = k.flbh;
    f.jydw = k.unit;
    f.spgg = k.spgg;
    f.txm = k.txm;
    f.lh = k.lh;
    f.spms = k.spms;
    list(f, false);
}

void PartnerGoodsPicker::SpeedButton2Click() {
    if (!m_find) m_find = new PartnerGoodsFindDialog(m_side, this);
    m_find->Search = [this](const LineCriteria& k) { search(k); };
    m_find->exec();
}

void PartnerGoodsPicker::SpeedButton4Click() {
    // A fresh goods picker in browse mode, freed right after; the links may
    // have changed meanwhile, so the list is read again.
    gSpSpbs.spxzms = kPickBrowse;
    ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s, [this] {
        delete sp_spselect_frm.data();
        sp_spselect_frm = new Tsp_spselect_frm(this);
        sp_spselect_frm->exec();
        delete sp_spselect_frm.data();
        grid()->requery();
    });
    gSpSpbs.spxzms = kPickSingle;
}

void PartnerGoodsPicker::SpeedButton55Click() {
    // Modes other than 1 and 2 append nothing; the close rule still applies.
    const int m = gGlBs.*m_side.mode;
    const int mode = m == 1 ? kPickPriced : m == 2 ? kPickStock : kPickBrowse;
    pickCurrent(mode, true);
}

void PartnerGoodsPicker::done(int r) {
    delete m_find.data();
    LinePicker::done(r);
}

PartnerGoodsFindDialog::PartnerGoodsFindDialog(const PartnerGoodsSide& side, QWidget* parent)
    : LineFindDialog(parent, u"交易单位"_s, side.partNumberCaption + u"%"_s, false) {
    setObjectName(side.findFormName);
}

}  // namespace ld::goods
