// The goods entry form's item: filling the unit lists, loading an item into
// the boxes and reading it back, saving it, moving to the previous or next
// item, and copying another item into a new one.

#include "goods/sp_spadd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "goods/sp_spadd_parts.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;
using namespace ld::goods::entryform;

void Tsp_spadd_frm::fillUnits() {
    // The stock unit list and the three unit lists of the link and unit pages.
    QStringList names;
    auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
    while (q.next()) names << q.text(u"dwmc"_s);
    for (const char* n : {"ComboBox1", "ComboBox71", "ComboBox81", "ComboBox95"}) {
        auto* box = findChild<QComboBox*>(QString::fromLatin1(n));
        const QString text = box->currentText();
        box->clear();
        box->addItems(names);
        box->setCurrentText(text);
    }
}

bool Tsp_spadd_frm::LoadGoods() {
    if (Current < 0 || Current >= Rows.size()) return true;
    static const LoadMessages kMessages = {u"加载客户--商品关联时出现错误!"_s, u"加载供应商--商品关联时出现错误!"_s,
                                           u"加载多条码时出现错误!"_s,         u"加载多单位时出现错误!"_s,
                                           u"加截商品图片信息时失败!"_s,       u"加截商品信息时失败!"_s,
                                           u"加载自定义列的值时出现错误!"_s};
    m_picturesChanged = u"N"_s;
    goods::GoodsDraft d;
    if (!readGoods(Rows[Current], kMessages, d)) return false;
    m_loaded = std::move(d);
    writeHeader(m_loaded);
    fillLinkPages();
    return true;
}

// Each step names its own failure; the form is never left half filled.
bool Tsp_spadd_frm::readGoods(const QString& spbh, const LoadMessages& messages, goods::GoodsDraft& d) {
    const auto defs = definitions();
    const goods::GoodsSettings s = settings();
    for (size_t i = 0; i < std::size(goods::kLoadSteps); ++i) {
        const goods::LoadStep step = goods::kLoadSteps[i];
        if (!ui::guarded(this, messages[i],
                         [&] { goods::loadGoodsStep(shell::businessDb(), spbh, step, defs, s, d); })) {
            return false;
        }
    }
    return true;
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
    for (LinkPage p : {Customers, Suppliers, Barcodes, Units}) {
        setEditing(p, kBrowsing);
        fillLinkPage(p);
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
    // A row still being added or changed on a list page stops the save.
    for (LinkPage p : {Customers, Suppliers, Barcodes, Units}) {
        if (!isEditing(p)) continue;
        ui::information(this, QString::fromUtf8(kPages[p].pending));
        m_pages->setCurrentWidget(findChild<QWidget*>(QString::fromLatin1(kPages[p].sheet)));
        return;
    }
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
    if (!LoadGoods()) reject();
}

void Tsp_spadd_frm::clearForNext(bool keep) {
    if (keep) return;
    m_loaded = {};
    writeHeader(m_loaded);
    for (int i = 0; i < m_custom->rowCount(); ++i) m_custom->item(i, 1)->setText({});
    fillLinkPages();
    // The first page the form shows: without custom columns their page is hidden.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->isTabVisible(i)) {
            m_pages->setCurrentIndex(i);
            break;
        }
    CategoryCode.clear();
}

void Tsp_spadd_frm::updateMoveButtons() {
    m_previous->setEnabled(Current > 0);
    m_next->setEnabled(Current >= 0 && Current + 1 < Rows.size());
}

void Tsp_spadd_frm::SpeedButton_helpClick() { shell::showHelp(this, {u"基础信息"_s, u"商品"_s}, u"商品信息"_s); }

void Tsp_spadd_frm::SpeedButton57Click() {
    if (Current <= 0) return;
    --Current;
    if (!LoadGoods()) reject();
    updateMoveButtons();
}

void Tsp_spadd_frm::SpeedButton58Click() {
    if (Current + 1 >= Rows.size()) return;
    ++Current;
    if (!LoadGoods()) reject();
    updateMoveButtons();
}

void Tsp_spadd_frm::Button7Click() {
    if (Mode == u"add"_s && copyHook) copyHook(this);
}

bool Tsp_spadd_frm::copyFrom(const QString& spbh) {
    static const LoadMessages kMessages = {u"加载客户--商品关联时出现错误!"_s, u"加载供应商-商品关联时出现错误!"_s,
                                           u"加载多条码时出现错误!"_s,         u"加载多单位时出现错误!"_s,
                                           u"加截商品图片信息时失败!"_s,       u"加截商品信息时失败!"_s,
                                           u"加载自定义列的值时出现错误!"_s};
    goods::GoodsDraft d;
    if (!readGoods(spbh, kMessages, d)) return false;
    return ui::guarded(this, kLoadFailed, [&] {
        for (auto& r : d.customers) r.id = 0;
        for (auto& r : d.suppliers) r.id = 0;
        for (auto& r : d.barcodes) r.id = 0;
        for (auto& r : d.units) r.id = 0;
        d.storedName.clear();
        QLineEdit* code = edit("Edit1");
        if (gSpSz.spbh == 1 || code->isReadOnly() || !code->isEnabled()) d.spbh = code->text();
        m_loaded = d;
        writeHeader(d);
        fillLinkPages();
        m_picturesChanged = u"Y"_s;
    });
}

void Tsp_spadd_frm::refillUnitLists() {
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { fillUnits(); });
}
