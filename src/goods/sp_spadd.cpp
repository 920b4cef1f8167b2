#include "goods/sp_spadd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_spadd_frm> sp_spadd_frm;

namespace {

const QString kLoadFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

// The header boxes: objectName, label, required (red label).
struct HeaderBox {
    const char* name;
    const char* label;
    bool required;
};
const HeaderBox kBoxes[] = {
    {"Edit1", "商品编号", true},      {"Edit2", "商品名称", true},    {"Edit3", "商品规格", false},
    {"Edit89", "条码", false},        {"Edit12", "分类名称", false},  {"Edit7", "成本价", false},
    {"Edit8", "进价", false},         {"Edit15", "报价", false},      {"Edit16", "最低报价", false},
    {"Edit17", "批发价", false},      {"Edit9", "零售价", false},     {"Edit6", "库存下限", false},
    {"Edit5", "库存上限", false},     {"Edit85", "合理库存量", false}, {"Edit86", "默认供应商编号", false},
    {"Edit87", "默认供应商名称", false}, {"Edit88", "折扣(0到1)", false},
};

QToolButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) t->setItem(row, i, new QTableWidgetItem(cells[i]));
}

}  // namespace

Tsp_spadd_frm::Tsp_spadd_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spadd_frm"_s);
    resize(882, 568);
    auto* root = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    int row = 0, col = 0;
    for (const HeaderBox& b : kBoxes) {
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        label->setStyleSheet(b.required ? u"color: red"_s : u"color: blue"_s);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        label->setBuddy(e);
        header->addWidget(label, row, col * 2);
        header->addWidget(e, row, col * 2 + 1);
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spadd_frm::SpeedButton1Click);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    }
    edit("Edit12")->setReadOnly(true);
    edit("Edit87")->setReadOnly(true);
    for (const char* n : {"Edit12", "Edit87"}) edit(n)->setStyleSheet(u"background: aqua"_s);
    connect(edit("Edit86"), &QLineEdit::editingFinished, this, [this] {
        ui::guarded(this, kLoadFailed, [this] {
            const QString code = edit("Edit86")->text().trimmed();
            QString name;
            if (!code.isEmpty()) {
                name = shell::businessDb()
                           .scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {code})
                           .toString();
            }
            edit("Edit87")->setText(name);
        });
    });

    auto* unitLabel = new QLabel(u"库存单位"_s, this);
    unitLabel->setStyleSheet(u"color: red"_s);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(u"ComboBox1"_s);
    m_unit->setEditable(true);
    m_unit->setMaxVisibleItems(20);
    header->addWidget(unitLabel, row, col * 2);
    header->addWidget(m_unit, row, col * 2 + 1);
    ++row;
    m_noDiscount = new QCheckBox(u"不打折"_s, this);
    m_noDiscount->setObjectName(u"CheckBox2"_s);
    m_stopped = new QCheckBox(u"停用"_s, this);
    m_stopped->setObjectName(u"CheckBox1"_s);
    header->addWidget(m_noDiscount, row, 0);
    header->addWidget(m_stopped, row, 1);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(u"Memo4"_s);
    m_description->setPlaceholderText(u"商品描述"_s);
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(u"Memo1"_s);
    m_remarks->setPlaceholderText(u"备注"_s);
    m_description->setMaximumHeight(48);
    m_remarks->setMaximumHeight(48);
    header->addWidget(m_description, row, 2, 1, 2);
    header->addWidget(m_remarks, row, 4, 1, 2);
    root->addLayout(header);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"Ribsetpage"_s);
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        m_pages->addTab(w, caption);
        return w;
    };
    auto* customPage = page("TabSheet1", u"自定义列"_s);
    m_custom = table(customPage, "DBGridEh33", {u"列名称"_s, u"列内容"_s});
    m_custom->setEditTriggers(QAbstractItemView::AllEditTriggers);
    (new QVBoxLayout(customPage))->addWidget(m_custom);
    auto* customers = page("TabSheet2", u"客户--商品关联"_s);
    m_customers = table(customers, "DBGridEh5",
                        {u"客户编号"_s, u"客户名称"_s, u"单价"_s, u"交易单位"_s, u"客户料号"_s, u"备注"_s});
    (new QVBoxLayout(customers))->addWidget(m_customers);
    auto* suppliers = page("TabSheet4", u"供应商--商品关联"_s);
    m_suppliers = table(suppliers, "DBGridEh3",
                        {u"供应商编号"_s, u"供应商名称"_s, u"单价"_s, u"交易单位"_s, u"供应商料号"_s, u"备注"_s});
    (new QVBoxLayout(suppliers))->addWidget(m_suppliers);
    auto* barcodes = page("TabSheet8", u"多条码"_s);
    m_barcodes = table(barcodes, "DBGridEh20", {u"条码"_s});
    (new QVBoxLayout(barcodes))->addWidget(m_barcodes);
    auto* units = page("TabSheet23", u"多单位"_s);
    m_units = table(units, "DBGridEh23", {u"数量1"_s, u"单位"_s, u"数量2"_s});
    (new QVBoxLayout(units))->addWidget(m_units);

    // The picture slots: slot 1 is the default picture, 2..19 the further ones.
    auto* pictures = page("TabSheet3", u"高清图"_s);
    auto* grid = new QGridLayout(pictures);
    for (int i = 0; i < goods::kPictureSlots; ++i) {
        auto* slot = new picture::PictureSlot(pictures);
        slot->setObjectName(u"Image%1"_s.arg(11 + i));
        slot->setMinimumSize(100, 71);
        auto* url = new QLineEdit(pictures);
        url->setObjectName(u"Edit%1"_s.arg(61 + i));
        url->setPlaceholderText(i == 0 ? u"网址"_s : u"网址%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        auto* add = button(pictures, "", u"添加"_s);
        auto* remove = button(pictures, "", u"删除"_s);
        add->setObjectName(u"Add%1"_s.arg(i + 1));
        remove->setObjectName(u"Remove%1"_s.arg(i + 1));
        connect(add, &QToolButton::clicked, this, [this, slot] {
            m_picturesChanged = u"Y"_s;
            picture::ChoosePicture(slot, gSpSz.wz);
        });
        connect(remove, &QToolButton::clicked, this, [this, slot] {
            m_picturesChanged = u"Y"_s;
            picture::RemovePicture(slot);
        });
        connect(slot, &picture::PictureSlot::clicked, this, [this, slot, i] {
            if (slot->hasPicture()) {
                picture::ShowLargePicture(slot, edit("Edit1")->text() + u"-"_s +
                                                    u"%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')));
            }
        });
        auto* cell = new QVBoxLayout;
        cell->addWidget(slot);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        cell->addLayout(buttons);
        cell->addWidget(url);
        grid->addLayout(cell, i / 7, i % 7);
        m_slots.push_back(slot);
        m_urls.push_back(url);
        const bool web = gSpSz.wz == 1;
        slot->setVisible(!web);
        add->setVisible(!web);
        remove->setVisible(!web);
        url->setVisible(web);
    }
    root->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_keep = new QCheckBox(u"保存后保留数据"_s, this);
    m_keep->setObjectName(u"CheckBox33"_s);
    m_goOn = new QCheckBox(u"继续修改下一笔"_s, this);
    m_goOn->setObjectName(u"CheckBox34"_s);
    m_previous = button(this, "SpeedButton57", u"上一笔&F"_s);
    m_save = button(this, "SpeedButton1", u"确定&Y"_s);
    m_next = button(this, "SpeedButton58", u"下一笔&N"_s);
    auto* quit = button(this, "SpeedButton2", u"退出&Q"_s);
    bottom->addWidget(m_goOn);
    bottom->addWidget(m_keep);
    bottom->addStretch();
    for (QToolButton* b : {m_previous, m_save, m_next, quit}) bottom->addWidget(b);
    root->addLayout(bottom);
    connect(m_save, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton1Click);
    connect(m_previous, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
    connect(m_next, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_unit, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (auto* l = findChild<QLabel*>(u"Label88"_s)) l->setText(t);
    });
}

QLineEdit* Tsp_spadd_frm::edit(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

goods::GoodsSettings Tsp_spadd_frm::settings() const {
    return {.spbh = gSpSz.spbh,
            .spbh_qz = gSpSz.spbh_qz,
            .spbh_ws = gSpSz.spbh_ws,
            .slgs = gSpSz.slgs,
            .djgs = gSpSz.djgs,
            .tygs = gSpSz.tygs,
            .sptp = gSpSz.sptp,
            .wz = gSpSz.wz,
            .lj = gSpSz.lj};
}

std::vector<goods::CustomValue> Tsp_spadd_frm::definitions() const {
    std::vector<goods::CustomValue> out;
    for (const shell::CustomColumn& c : shell::customColumns()) {
        if (FromDocument == u"Y"_s && c.zdjzbxs == u"Y"_s) continue;
        out.push_back({.zdbh = c.zdbh, .zdmc = c.zdmc, .nx = c.nx, .bt = c.bt, .bxwcyz = c.bxwcyz, .cyz = c.cyz});
    }
    return out;
}

void Tsp_spadd_frm::prepare() {
    const bool ok = ui::guarded(this, kLoadFailed, [this] {
        const auto defs = definitions();
        m_custom->setRowCount(int(defs.size()));
        for (int i = 0; i < int(defs.size()); ++i) {
            auto* name = new QTableWidgetItem(defs[i].zdmc);
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            if (defs[i].bt == u"Y"_s) name->setForeground(Qt::red);
            m_custom->setItem(i, 0, name);
            m_custom->setItem(i, 1, new QTableWidgetItem);
        }
        m_pages->setTabVisible(0, !defs.empty());
        if (gSpSz.sptp == 0) m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet3"_s)), false);
        if (Mode != u"look"_s) fillUnits();
        if (Mode == u"add"_s) {
            CategoryCode.clear();
            if (gSpSz.spbh == 1) {
                edit("Edit1")->setReadOnly(true);
                edit("Edit1")->setStyleSheet(u"background: aqua"_s);
            }
        } else {
            LoadGoods();
        }
        const bool add = Mode == u"add"_s, update = Mode == u"update"_s, look = Mode == u"look"_s;
        setWindowTitle(add ? u"添加商品信息"_s : update ? u"修改商品信息"_s : u"查看商品信息"_s);
        m_keep->setVisible(add);
        m_save->setVisible(!look);
        m_goOn->setVisible(update);
        m_previous->setVisible(look);
        m_next->setVisible(look);
        if (update) edit("Edit1")->setEnabled(false);
        if (look) {
            grid::MakeFormReadOnly(this);
            // Look mode takes every handler off; the moves and the exit come back.
            auto* quit = findChild<QToolButton*>(u"SpeedButton2"_s);
            for (QToolButton* b : {m_previous, m_next, quit}) {
                b->disconnect(this);
                b->setEnabled(true);
            }
            connect(m_previous, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
            connect(m_next, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
            connect(quit, &QToolButton::clicked, this, &QDialog::reject);
            updateMoveButtons();
        }
        if (FromDocument == u"Y"_s) {
            m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet2"_s)), false);
            m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet4"_s)), false);
            for (const char* n : {"Edit7", "Edit8"}) edit(n)->setVisible(false);
        }
        QLineEdit* first = edit("Edit1");
        (first->isEnabled() && !first->isReadOnly() ? first : edit("Edit2"))->setFocus();
    });
    if (!ok) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void Tsp_spadd_frm::fillUnits() {
    const QString text = m_unit->currentText();
    m_unit->clear();
    auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
    while (q.next()) m_unit->addItem(q.text(u"dwmc"_s));
    m_unit->setCurrentText(text);
}

void Tsp_spadd_frm::LoadGoods() {
    if (Current < 0 || Current >= Rows.size()) return;
    m_picturesChanged = u"N"_s;
    m_loaded = goods::loadGoods(shell::businessDb(), Rows[Current], definitions(), settings());
    writeHeader(m_loaded);
    fillLinkPages();
}

void Tsp_spadd_frm::writeHeader(const goods::GoodsDraft& d, bool withPictures) {
    edit("Edit1")->setText(d.spbh);
    edit("Edit2")->setText(d.spmc);
    edit("Edit3")->setText(d.spgg);
    edit("Edit89")->setText(d.sptxm);
    m_unit->setCurrentText(d.spdwmc);
    CategoryCode = d.spflbh;
    edit("Edit12")->setText(d.spflmc);
    edit("Edit7")->setText(d.spcbj);
    edit("Edit8")->setText(d.spjj);
    edit("Edit15")->setText(d.spbj);
    edit("Edit16")->setText(d.spzdbj);
    edit("Edit17")->setText(d.sppfj);
    edit("Edit9")->setText(d.spsj);
    edit("Edit6")->setText(d.spkcxx);
    edit("Edit5")->setText(d.spkcsx);
    edit("Edit85")->setText(d.sphlkcl);
    edit("Edit86")->setText(d.mrgysbh);
    edit("Edit87")->setText(d.mrgysmc);
    edit("Edit88")->setText(d.spzk);
    m_noDiscount->setChecked(d.spbdz);
    m_stopped->setChecked(d.spty);
    m_description->setPlainText(d.spms);
    m_remarks->setPlainText(d.spbz);
    for (int i = 0; i < int(d.customValues.size()) && i < m_custom->rowCount(); ++i) {
        m_custom->item(i, 1)->setText(d.customValues[i].zdnr);
    }
    for (int i = 0; withPictures && i < goods::kPictureSlots; ++i) {
        m_urls[i]->setText(d.pictures.urls[i]);
        if (d.pictures.jpeg[i].isEmpty()) {
            m_slots[i]->clearPicture();
        } else {
            m_slots[i]->setPicture(picture::decodeJpeg(d.pictures.jpeg[i]));
        }
    }
}

void Tsp_spadd_frm::fillLinkPages() {
    const auto links = [](QTableWidget* t, const std::vector<goods::PartnerLink>& rows) {
        t->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& r = rows[i];
            setRow(t, i, {r.partner, r.partnerName, goods::formatNumber(r.spdj, gSpSz.djgs), r.jydw, r.partNumber, r.bz});
        }
    };
    links(m_customers, m_loaded.customers);
    links(m_suppliers, m_loaded.suppliers);
    m_barcodes->setRowCount(int(m_loaded.barcodes.size()));
    for (int i = 0; i < int(m_loaded.barcodes.size()); ++i) setRow(m_barcodes, i, {m_loaded.barcodes[i].sptxm});
    m_units->setRowCount(int(m_loaded.units.size()));
    for (int i = 0; i < int(m_loaded.units.size()); ++i) {
        const auto& u = m_loaded.units[i];
        setRow(m_units, i, {goods::formatNumber(u.snone, gSpSz.slgs), u.dwmc, goods::formatNumber(u.sntwo, gSpSz.slgs)});
    }
}

goods::GoodsDraft Tsp_spadd_frm::readDraft() const {
    goods::GoodsDraft d = m_loaded;
    d.spbh = edit("Edit1")->text();
    d.spmc = edit("Edit2")->text();
    d.spgg = edit("Edit3")->text();
    d.sptxm = edit("Edit89")->text();
    d.spdwmc = m_unit->currentText();
    d.spflbh = CategoryCode;
    d.spflmc = edit("Edit12")->text();
    d.spcbj = edit("Edit7")->text();
    d.spjj = edit("Edit8")->text();
    d.spbj = edit("Edit15")->text();
    d.spzdbj = edit("Edit16")->text();
    d.sppfj = edit("Edit17")->text();
    d.spsj = edit("Edit9")->text();
    d.spkcxx = edit("Edit6")->text();
    d.spkcsx = edit("Edit5")->text();
    d.sphlkcl = edit("Edit85")->text();
    d.mrgysbh = edit("Edit86")->text();
    d.mrgysmc = edit("Edit87")->text();
    d.spzk = edit("Edit88")->text();
    d.spbdz = m_noDiscount->isChecked();
    d.spty = m_stopped->isChecked();
    d.spms = m_description->toPlainText();
    d.spbz = m_remarks->toPlainText();
    d.customValues = definitions();
    for (int i = 0; i < int(d.customValues.size()) && i < m_custom->rowCount(); ++i) {
        d.customValues[i].zdnr = m_custom->item(i, 1)->text();
    }
    for (int i = 0; i < goods::kPictureSlots; ++i) {
        d.pictures.urls[i] = m_urls[i]->text();
        d.pictures.jpeg[i] = m_slots[i]->hasPicture() ? picture::encodeJpeg(m_slots[i]->picture(), 100) : QByteArray();
    }
    d.picturesChanged = m_picturesChanged == u"Y"_s;
    return d;
}

void Tsp_spadd_frm::SpeedButton1Click() {
    if (Mode == u"look"_s) return;
    const bool add = Mode == u"add"_s;
    goods::GoodsDraft d = readDraft();
    goods::SaveOutcome o;
    ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
        o = goods::saveGoods(shell::businessDb(), add ? goods::SaveMode::Add : goods::SaveMode::Update, d, settings(),
                             {gSpUser.czybh, gSpUser.czyxm},
                             [this](const QString& q) { return ui::question(this, q); });
    });
    // The checks normalise what they read; the boxes show it.
    d.customValues.clear();
    writeHeader(d, false);
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (!o.page.isEmpty()) m_pages->setCurrentWidget(findChild<QWidget*>(o.page));
        if (o.customRow >= 0) m_custom->setCurrentCell(o.customRow, 1);
        if (QWidget* w = o.focus.isEmpty() ? nullptr : findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    m_saved << o.spbh;
    if (add) {
        if (!ui::question(this, u"还要添加数据吗?"_s)) {
            accept();
            return;
        }
        edit("Edit1")->clear();
        clearForNext(m_keep->isChecked());
        QLineEdit* first = edit("Edit1");
        (first->isEnabled() && !first->isReadOnly() ? first : edit("Edit2"))->setFocus();
        return;
    }
    if (!m_goOn->isChecked()) {
        accept();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    if (Current + 1 >= Rows.size()) {
        ui::information(this, u"已经是最后一笔数据了!"_s);
        accept();
        return;
    }
    ++Current;
    if (!ui::guarded(this, kLoadFailed, [this] { LoadGoods(); })) reject();
}

void Tsp_spadd_frm::clearForNext(bool keep) {
    if (keep) return;
    m_loaded = {};
    writeHeader(m_loaded);
    for (int i = 0; i < m_custom->rowCount(); ++i) m_custom->item(i, 1)->setText({});
    fillLinkPages();
    m_pages->setCurrentIndex(0);
    CategoryCode.clear();
}

void Tsp_spadd_frm::updateMoveButtons() {
    m_previous->setEnabled(Current > 0);
    m_next->setEnabled(Current >= 0 && Current + 1 < Rows.size());
}

void Tsp_spadd_frm::SpeedButton57Click() {
    if (Current <= 0) return;
    --Current;
    if (!ui::guarded(this, kLoadFailed, [this] { LoadGoods(); })) reject();
    updateMoveButtons();
}

void Tsp_spadd_frm::SpeedButton58Click() {
    if (Current + 1 >= Rows.size()) return;
    ++Current;
    if (!ui::guarded(this, kLoadFailed, [this] { LoadGoods(); })) reject();
    updateMoveButtons();
}
