#include "goods/pickers/pickerforms.h"

#include "goods/webaddresses.h"

#include "goods/goodsgrids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTabWidget>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/pickers/sp_spselect.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/picture/picturestore.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

std::vector<dataset::CustomColumn> loginCustomColumns() { return goodsCustomColumns(); }

dataset::NumberFormats formatsFromGlobals() { return {gSpSz.slgs, gSpSz.djgs, gSpSz.jegs, gSpSz.tygs}; }

LineRules rulesFromGlobals() {
    LineRules r;
    r.priceSource = gSpSpbs.dj;
    r.quantity = gSpSpbs.sl;
    r.discountRule = gSpSpbs.zk;
    r.discountFactor = gSpSpbs.zkcs;
    r.partnerDiscount = gPickEdit ? gPickEdit->text() : QString();
    r.scanBarcode = gScanBarcode;
    r.warehouseName = gLszfc.ckmc;
    r.stocktakeWarehouse = gPickCkbh;
    r.formats = formatsFromGlobals();
    return r;
}

void buildCategoryTree(QTreeWidget* tree, db::Connection& c) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {u"商品分类信息"_s});
    root->setData(0, Qt::UserRole, u"0000"_s);
    QHash<QString, QTreeWidgetItem*> byCode;
    auto q = c.exec(u"SELECT flbh, flmc FROM sp_flb ORDER BY flbh"_s);
    while (q.next()) {
        const QString code = q.text(u"flbh"_s);
        auto* item = new QTreeWidgetItem(byCode.value(code.left(code.size() - 4), root), {q.text(u"flmc"_s)});
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    tree->setCurrentItem(root);
    tree->expandAll();
}

QString currentCategory(const QTreeWidget* tree) {
    const QTreeWidgetItem* item = tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : u"0000"_s;
}

QToolButton* addToolButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& caption) {
    auto* b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    row->addWidget(b);
    return b;
}

namespace {

const QString kClickHint = u"单击查看清晰图片"_s;

// Decodes on a pool thread and places the picture on the UI thread while the
// slot still holds the same ticket.
void placeDecoded(picture::PictureSlot* slot, QByteArray bytes, QString file) {
    const quint64 ticket = slot->nextTicket();
    QPointer<picture::PictureSlot> guard(slot);
    QThreadPool::globalInstance()->start([guard, ticket, bytes = std::move(bytes), file] {
        QImage image;
        if (!file.isEmpty()) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) image = picture::decodeJpeg(f.readAll());
        } else {
            image = picture::decodeJpeg(bytes);
        }
        QMetaObject::invokeMethod(
            qApp,
            [guard, ticket, image, fromFile = !file.isEmpty()] {
                picture::PictureSlot* s = guard.data();
                if (!s || s->ticket() != ticket) return;
                if (image.isNull()) {
                    if (fromFile) s->setCaption(u"加载图片失败"_s);
                    return;
                }
                s->setCaption(QString());
                s->setPicture(image);
                s->setHint(kClickHint);
                picture::FitPicture(s);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace

void clearPictureSlot(picture::PictureSlot* slot) {
    slot->nextTicket();
    slot->clearPicture();
    slot->setHint(QString());
    slot->setCaption(QString());
}

void loadGoodsPicture(picture::PictureSlot* slot, db::Connection& c, int wz, const QString& lj, const QString& code,
                      int number, const std::optional<QString>& address) {
    clearPictureSlot(slot);
    if (wz == 1) {
        picture::Ttpthread::start(slot, address ? *address : picture::loadPictureAddress(c, code, number),
                                  picture::Ttpthread::CacheAs{code, number});
    } else if (wz == 0) {
        const QByteArray blob = picture::loadPictureBlob(c, code, number);
        if (!blob.isEmpty()) placeDecoded(slot, blob, {});
    } else {
        const QString file = pictureFile(lj, code, number);
        if (file.isEmpty() || !QFile::exists(file)) {
            slot->setCaption(u"无图"_s);
            return;
        }
        placeDecoded(slot, {}, file);
    }
}

void showGoodsPictureBlob(picture::PictureSlot* slot, const QByteArray& blob) {
    clearPictureSlot(slot);
    if (!blob.isEmpty()) placeDecoded(slot, blob, {});
}

void loadGoodsPicturePage(const std::vector<picture::PictureSlot*>& places, db::Connection& c, int wz,
                          const QString& lj, const QString& code, int first,
                          const std::function<std::optional<QString>(int number)>& address) {
    if (wz == 0) {
        const std::vector<QByteArray> blobs = picture::loadPictureBlobs(c, code, first, int(places.size()));
        for (size_t k = 0; k < places.size(); ++k) showGoodsPictureBlob(places[k], blobs[k]);
        return;
    }
    for (size_t k = 0; k < places.size(); ++k) {
        const int number = first + int(k);
        loadGoodsPicture(places[k], c, wz, lj, code, number, address ? address(number) : std::nullopt);
    }
}

GoodsPictures::GoodsPictures(QWidget* owner, QTabWidget* sideTabs) : QObject(owner), m_sideTabs(sideTabs) {
    const auto makeSlot = [this](QWidget* parent, int number) {
        auto* slot = new picture::PictureSlot(parent);
        slot->setObjectName(u"Panel%1"_s.arg(10 + number));
        slot->image()->setObjectName(u"Image%1"_s.arg(10 + number));
        slot->setCursor(Qt::PointingHandCursor);
        connect(slot, &picture::PictureSlot::clicked, this, [this, slot, number] {
            if (slot->hasPicture()) picture::ShowLargePicture(slot, m_code + u"-%1"_s.arg(number, 2, 10, QChar(u'0')));
        });
        m_slots[number - 1] = slot;
        return slot;
    };
    m_slots.resize(19);
    m_pane = makeSlot(owner, 1);
    m_pane->setMinimumSize(200, 150);
    m_tab = new QWidget(sideTabs);
    m_tab->setObjectName(u"TabSheet3"_s);
    m_pages = new QTabWidget(m_tab);
    m_pages->setObjectName(u"PageControl3"_s);
    (new QVBoxLayout(m_tab))->addWidget(m_pages);
    const char* sheets[] = {"TabSheet6", "TabSheet9", "TabSheet10"};
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(sheets[p]));
        auto* g = new QGridLayout(page);
        for (int k = 0; k < 6; ++k) {
            picture::PictureSlot* s = makeSlot(page, 2 + p * 6 + k);
            s->setMinimumSize(100, 71);
            g->addWidget(s, k / 3, k % 3);
        }
        m_pages->addTab(page, u"%1-%2张图片"_s.arg(p * 6 + 1, 2, 10, QChar(u'0')).arg(p * 6 + 6, 2, 10, QChar(u'0')));
    }
    m_addresses = new WebAddressPages(m_pages);
    sideTabs->addTab(m_tab, u"高清图"_s);
    connect(sideTabs, &QTabWidget::currentChanged, this, [this] { show(m_code); });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { show(m_code); });
}

void GoodsPictures::setEnabled(bool on) {
    m_on = on;
    m_pane->setVisible(on);
    const int i = m_sideTabs->indexOf(m_tab);
    if (i >= 0) m_sideTabs->setTabVisible(i, on);
}

void GoodsPictures::show(const QString& code) {
    m_code = code;
    if (!m_on) return;
    db::Connection* c = shell::hasBusinessDb() ? &shell::businessDb() : nullptr;
    if (code.isEmpty() || !c) {
        for (picture::PictureSlot* s : m_slots) clearPictureSlot(s);
        m_addresses->clear();
        m_paneCode.clear();
        m_pageCodes = {};
        return;
    }
    // A failing picture read leaves its place empty; the list goes on.
    try {
        if (m_paneCode != code) {
            m_paneCode = code;
            loadGoodsPicture(m_slots[0], *c, gSpSz.wz, gSpSz.lj, code, 1);
        }
        if (m_sideTabs->currentWidget() != m_tab) return;
        // Web pictures come from the addresses the address pages show.
        const bool web = gSpSz.wz == 1;
        if (web) m_addresses->load(*c, code);
        const int p = m_pages->currentIndex();
        if (p < 0 || p >= int(m_pageCodes.size()) || m_pageCodes[p] == code) return;
        m_pageCodes[p] = code;
        const int first = 2 + p * 6;
        loadGoodsPicturePage({m_slots.begin() + first - 1, m_slots.begin() + first + 5}, *c, gSpSz.wz, gSpSz.lj,
                             code, first, [this, web](int number) {
                                 return web ? std::optional<QString>(m_addresses->address(number)) : std::nullopt;
                             });
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_paneCode.clear();
        m_pageCodes = {};
    }
}

LinePicker::LinePicker(QWidget* parent, const QString& section, std::initializer_list<ButtonSpec> buttons,
                       const QString& pageCaption)
    : QDialog(parent), m_section(section) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    QWidget* holder = this;
    QVBoxLayout* root = outer;
    if (!pageCaption.isEmpty()) {
        auto* pages = new QTabWidget(this);
        pages->setObjectName(u"PageControl1"_s);
        holder = new QWidget(pages);
        holder->setObjectName(u"TabSheet1"_s);
        root = new QVBoxLayout(holder);
        pages->addTab(holder, pageCaption);
        outer->addWidget(pages);
    }
    auto* panel1 = new QWidget(holder);
    panel1->setObjectName(u"Panel1"_s);
    m_top = new QHBoxLayout(panel1);
    m_top->setContentsMargins(0, 0, 0, 0);
    root->addWidget(panel1);
    for (const ButtonSpec& b : buttons) addToolButton(this, m_top, b.name, QString::fromUtf8(b.caption));
    m_continuous = new QCheckBox(u"连续选择"_s, holder);
    m_continuous->setObjectName(u"CheckBox1"_s);
    m_top->addWidget(m_continuous);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    m_tree = new QTreeWidget(holder);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(200);
    body->addWidget(m_tree);
    m_grid = new grid::DataGrid(holder);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setFrozenColumns(2);
    body->addWidget(m_grid, 1);
    auto* side = new QWidget(holder);
    side->setLayout(new QVBoxLayout);
    side->layout()->setContentsMargins(0, 0, 0, 0);
    body->addWidget(side);
    m_info = Tsp_sp01_frm::embed(side);
    connect(m_continuous, &QCheckBox::clicked, this, [this](bool on) { setContinuousPick(m_section, on); });
    connect(m_grid, &QAbstractItemView::clicked, this, [this] {
        const dataset::DataSet* d = m_grid->dataSet();
        const int row = m_grid->currentIndex().row();
        if (d && row >= 0 && row < d->rowCount()) m_info->showGoods(d->text(row, d->fieldIndex(u"spbh"_s)));
    });
    m_continuous->setChecked(continuousPick(section));
    for (const dataset::CustomColumn& c : loginCustomColumns()) {
        if (!c.pickerOnly()) m_custom.push_back(c);
    }
}

bool LinePicker::wireList(std::function<void()> all, std::function<void()> pick, std::function<void()> search,
                          std::function<void()> category) {
    connect(button("SpeedButton1"), &QToolButton::clicked, this, all);
    connect(button("SpeedButton55"), &QToolButton::clicked, this, pick);
    connect(button("SpeedButton2"), &QToolButton::clicked, this, search);
    connect(button("SpeedButton6"), &QToolButton::clicked, this, &QDialog::close);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, pick);
    masterdata::pickOnEnter(m_grid, pick);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, category);
    const bool ok = ui::guarded(this, u"出现错误,可能是数据库连接中断引起的!"_s,
                                [this] { buildCategoryTree(m_tree, shell::businessDb()); });
    if (!ok) QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
    return ok;
}

QToolButton* LinePicker::button(const char* name) const { return findChild<QToolButton*>(QString::fromLatin1(name)); }

bool LinePicker::runList(const Statement& s, const QString& failure) {
    return ui::guarded(this, failure, [&] {
        const bool first = m_grid->fields().isEmpty();
        m_grid->setQuery(shell::businessDb(), s.sql, s.values);
        if (!first) return;
        for (const QString& f : m_grid->fields()) {
            const QString caption = goodsCaption(f);
            if (!caption.isEmpty()) m_grid->setColumnTitle(f, caption);
        }
        for (const dataset::CustomColumn& c : m_custom) m_grid->setColumnTitle(c.zdbh, c.zdmc);
        if (!m_designed.empty()) {
            std::vector<masterdata::GridColumn> shown = m_designed;
            for (const dataset::CustomColumn& c : m_custom) shown.push_back({c.zdbh, c.zdmc, 100});
            masterdata::showColumns(m_grid, shown);
        }
        if (dataset::DataSet* d = m_grid->dataSet()) {
            const dataset::NumberFormats f = formatsFromGlobals();
            dataset::SetNumberFormat(*d, u"sl"_s, u"spkcxx,spkcsx,sumkcsl,sphlkcl,cysl"_s, f);
            dataset::SetNumberFormat(*d, u"dj"_s, u"spcbj,spjj,spbj,spzdbj,sppfj,spsj,spdj"_s, f);
            dataset::SetNumberFormat(*d, u"common"_s, u"spzk"_s, f);
        }
        m_grid->addRowColourRule({u"spty"_s, u"Y"_s, Qt::red});
        grid::SetupGridSorting(m_grid, {}, u"ado"_s, true);
        grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
    });
}

void LinePicker::showEvent(QShowEvent* e) {
    if (QScreen* s = screen()) resize(s->size().width() - 100, s->size().height() - 100);
    QDialog::showEvent(e);
}

AppendOutcome LinePicker::appendRow(int mode, bool linked, const QString& quantityField) {
    dataset::DataSet* d = m_grid->dataSet();
    GoodsPick g = goodsPickFrom(*d);
    LineSources src;
    src.customSource = d;
    src.customColumns = m_custom;
    src.cost = databaseCostLookup(shell::businessDb());
    LineRules rules = rulesFromGlobals();
    if (!quantityField.isEmpty()) rules.quantity = d->text(d->current(), d->requireField(quantityField));
    if (linked) {
        g.linkPrice = d->text(d->current(), d->requireField(u"spdj"_s));
        src.unit = d->text(d->current(), d->requireField(u"jydw"_s));
    }
    try {
        return appendGoodsLine(*gPickTarget, mode, g, rules, src);
    } catch (const std::exception& e) {
        ui::logFault(e);
        return {AppendStatus::Failed, kAppendFailed};
    }
}

void LinePicker::pickCurrent(int mode, bool linked, const QString& quantityField) {
    dataset::DataSet* d = m_grid->dataSet();
    if (!d || d->isEmpty()) {
        ui::information(this, kNoPick);
        return;
    }
    d->moveTo(std::clamp(m_grid->currentIndex().row(), 0, d->rowCount() - 1));
    if (goodsPickFrom(*d).spty == u"Y"_s) {
        ui::information(this, kGoodsStopped);
        return;
    }
    if ((mode == kPickPriced || mode == kPickStock) && gPickTarget) {
        const AppendOutcome o = appendRow(mode, linked, quantityField);
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (!o.written()) return;
    }
    if (closesAfterPick(!m_continuous->isHidden(), m_continuous->isChecked(), u"N"_s)) close();
}

void LinePicker::pickAll(int mode, const QString& quantityField) {
    dataset::DataSet* d = m_grid->dataSet();
    if (!d || d->isEmpty()) {
        ui::information(this, kNoPick);
        return;
    }
    if ((mode == kPickPriced || mode == kPickStock) && gPickTarget) {
        const int spbh = d->fieldIndex(u"spbh"_s);
        for (int row = 0; row < d->rowCount(); ++row) {
            d->moveTo(row);
            if (goodsPickFrom(*d).spty == u"Y"_s) continue;
            const AppendOutcome o = appendRow(mode, false, quantityField);
            if (o.status == AppendStatus::CostFailed) return ui::information(this, o.message);
            if (o.status == AppendStatus::Failed) {
                ui::information(this, u"添加商品编号"_s + d->text(row, spbh) + u"时出现错误!"_s);
                return;
            }
        }
    }
    if (closesAfterPick(!m_continuous->isHidden(), m_continuous->isChecked(), u"N"_s)) close();
}

LineFindDialog::LineFindDialog(QWidget* parent, const QString& unitLabel, const QString& partNumberLabel,
                               bool criteria, bool defaultSupplier)
    : QDialog(parent) {
    setWindowTitle(u"查询"_s);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    int i = 0;
    const auto place = [&](const QString& label, QWidget* w, QToolButton* drop = nullptr) {
        grid->addWidget(new QLabel(label, this), i / 2, (i % 2) * 3);
        grid->addWidget(w, i / 2, (i % 2) * 3 + 1);
        if (drop) grid->addWidget(drop, i / 2, (i % 2) * 3 + 2);
        ++i;
    };
    const auto edit = [&](const char* name, const QString& label, const char* dropName = nullptr) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        QToolButton* drop = nullptr;
        if (dropName) {
            drop = new QToolButton(this);
            drop->setObjectName(QString::fromLatin1(dropName));
            drop->setText(u"▼"_s);
            drop->setToolTip(u"选择"_s);
        }
        place(label, e, drop);
        return drop;
    };
    connect(edit("Edit21", u"商品编号"_s, "SpeedButton6"), &QToolButton::clicked, this, &LineFindDialog::SpeedButton6Click);
    edit("Edit22", u"商品名称%"_s);
    connect(edit("Edit23", u"分类名称"_s, "SpeedButton4"), &QToolButton::clicked, this, &LineFindDialog::SpeedButton4Click);
    box("Edit23")->setReadOnly(true);
    auto* units = new QComboBox(this);
    units->setObjectName(u"ComboBox22"_s);
    units->setEditable(true);
    units->setMaxVisibleItems(20);
    units->addItem(QString());
    try {
        auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
        while (q.next()) units->addItem(q.text(u"dwmc"_s));
    } catch (const std::exception& e) {
        ui::logFault(e);  // the unit list stays empty
    }
    place(unitLabel, units);
    edit("Edit1", u"商品规格%"_s);
    edit("Edit32", u"条码%"_s);
    if (!partNumberLabel.isEmpty()) edit("Edit29", partNumberLabel);
    edit("Edit30", u"商品描述%"_s);
    if (defaultSupplier) {
        connect(edit("Edit33", u"默认供应商编号"_s, "SpeedButton7"), &QToolButton::clicked, this,
                &LineFindDialog::SpeedButton7Click);
        edit("Edit34", u"默认供应商名称%"_s);
        // It starts with the caller's supplier.
        box("Edit33")->setText(gGlBs.gysbh);
    }
    if (criteria) {
        m_panel = new QWidget(this);
        m_panel->setObjectName(u"Panel_zdyl"_s);
        auto* lay = new QVBoxLayout(m_panel);
        lay->setContentsMargins(0, 0, 0, 0);
        m_frame = new Tsp_sp_zdyl_find_frm(m_panel);
        lay->addWidget(m_frame);
        root->addWidget(m_panel);
    }
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    connect(addToolButton(this, buttons, "SpeedButton1", u"确定&Y"_s), &QToolButton::clicked, this,
            &LineFindDialog::SpeedButton1Click);
    connect(addToolButton(this, buttons, "SpeedButton2", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::close);
}

QLineEdit* LineFindDialog::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

void LineFindDialog::showEvent(QShowEvent* e) {
    if (m_firstShow) {
        m_firstShow = false;
        m_category.clear();
        if (m_frame) {
            ui::guarded(this, u"添加自定义列时错误,可能是数据库连接中断引起的!"_s,
                        [this] { m_frame->setRows(loginCriterionRows(true)); });
            if (m_frame->rowCount() == 0) {
                m_panel->hide();
                adjustSize();
            }
        }
    }
    QDialog::showEvent(e);
}

void LineFindDialog::SpeedButton4Click() {
    if (!sp_flselect_frm) m_ownsCategoryPicker = true;
    bool picked = false;
    try {
        picked = masterdata::runPicker(sp_flselect_frm);
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
    if (!picked) return;
    m_category = gSpFl.flbh;
    box("Edit23")->setText(gSpFl.flmc);
}

void LineFindDialog::SpeedButton6Click() {
    if (!sp_spselect_frm) {
        m_ownsGoodsPicker = true;
        gSpSpbs.spxzms = kPickSingle;
        sp_spselect_frm = new Tsp_spselect_frm(this);
    }
    gSpSpbs.spxzms = kPickSingle;
    sp_spselect_frm->PickOnce = u"N"_s;
    sp_spselect_frm->exec();
    if (gSp.xzcs == 2) box("Edit21")->setText(gSp.spbh);
}

void LineFindDialog::SpeedButton7Click() {
    bool picked = false;
    try {
        picked = masterdata::runPicker(sp_wldwselect_frm);
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
    if (picked) box("Edit33")->setText(gWldw.wldwbh);
}

void LineFindDialog::SpeedButton1Click() {
    LineCriteria k;
    const auto text = [this](const char* n) {
        QLineEdit* e = box(n);
        return e ? e->text().trimmed() : QString();
    };
    k.exactSpbh = text("Edit21");
    k.spmc = text("Edit22");
    if (!text("Edit23").isEmpty()) k.flbh = m_category;
    k.unit = findChild<QComboBox*>(u"ComboBox22"_s)->currentText().trimmed();
    k.spgg = text("Edit1");
    k.txm = text("Edit32");
    k.lh = text("Edit29");
    k.spms = text("Edit30");
    k.mrgysbh = text("Edit33");
    k.mrgysmc = text("Edit34");
    if (m_panel && !m_panel->isHidden()) {
        if (!m_frame->postRows()) return;
        k.custom = m_frame->rows();
    }
    if (Search) Search(k);
}

void LineFindDialog::done(int r) {
    if (m_ownsGoodsPicker) delete sp_spselect_frm.data();
    if (m_ownsCategoryPicker) masterdata::freePicker(sp_flselect_frm);
    m_ownsGoodsPicker = m_ownsCategoryPicker = false;
    QDialog::done(r);
}

}  // namespace ld::goods
