#include "goods/pickers/sp_sp01.h"

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "goods/goods_ops.h"
#include "goods/pickers/pickerforms.h"
#include "kit/dataset/routines.h"
#include "kit/grid/datagrid.h"
#include "masterdata/pickerbase.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/messages.h"
#include "kit/ui/typing.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

namespace {

GoodsInfoSettings settingsFromGlobals() {
    GoodsInfoSettings s;
    s.spxjl = gSpSz.spxjl;
    s.spxjl_mrxsy = gSpSz.spxjl_mrxsy;
    s.spxjl_spxx = gSpSz.spxjl_spxx;
    s.spxjl_kcxx = gSpSz.spxjl_kcxx;
    s.spxjl_sptxm = gSpSz.spxjl_sptxm;
    s.spxjl_gqt = gSpSz.spxjl_gqt;
    s.sptp = gSpSz.sptp;
    s.wz = gSpSz.wz;
    s.lj = gSpSz.lj;
    s.slgs = gSpSz.slgs;
    return s;
}

void clearSlot(picture::PictureSlot* slot) { goods::clearPictureSlot(slot); }

}  // namespace

namespace {

// The frame's two list pages show their designed columns, titled, with the
// count (and the stock sum) below; set again after every query, which may
// bring the table's other fields.
void layOutStock(grid::DataGrid* g, const QString& quantityFormat) {
    masterdata::showColumns(g, {{u"ckmc"_s, u"仓库名称"_s, 150}, {u"sumkcsl"_s, u"库存数量"_s, 100}});
    if (dataset::DataSet* d = g->dataSet()) d->setDisplayFormat(u"sumkcsl"_s, quantityFormat);
    grid::SetupGridSorting(g, {}, u"ado"_s, true);
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
    g->setFooter(u"sumkcsl"_s, 1, {.kind = grid::FooterKind::Sum, .format = quantityFormat, .bold = true});
}

void layOutBarcodes(grid::DataGrid* g) {
    masterdata::showColumns(g, {{u"sptxm"_s, u"条码"_s, 200}});
    grid::SetupGridSorting(g, {}, u"ado"_s, true);
    grid::SetupGridFooters(g, u"记录数"_s, {}, {}, false);
}

}  // namespace

Tsp_sp01_frm::Tsp_sp01_frm(QWidget* parent) : Tsp_sp01_frm(settingsFromGlobals(), nullptr, parent) {}

Tsp_sp01_frm::Tsp_sp01_frm(const GoodsInfoSettings& settings, db::Connection* conn, QWidget* parent)
    : QFrame(parent), m_settings(settings), m_conn(conn) {
    setObjectName(u"sp_sp01_frm1"_s);
    setProperty("embeddedFrame", true);
    build();
    // A failure in the set-up leaves the frame as far as it got.
    try {
        setUpPages();
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
}

Tsp_sp01_frm* Tsp_sp01_frm::embed(QWidget* host) {
    auto* panel = new QWidget(host);
    panel->setObjectName(u"Panel99"_s);
    panel->setFixedWidth(315);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* frame = new Tsp_sp01_frm(panel);
    lay->addWidget(frame);
    if (host->layout()) host->layout()->addWidget(panel);
    panel->setVisible(gSpSz.spxjl != 0);
    return frame;
}

db::Connection* Tsp_sp01_frm::conn() const {
    if (m_conn) return m_conn;
    return shell::hasBusinessDb() ? &shell::businessDb() : nullptr;
}

db::Query Tsp_sp01_frm::run(const QString& sql, const QVariantList& values) {
    db::Connection* c = conn();
    if (!c) throw std::runtime_error("no business connection");
    ++m_queries;
    return c->exec(sql, values);
}

void Tsp_sp01_frm::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    root->addWidget(m_pages, 1);

    auto* info = new QWidget;
    info->setObjectName(u"TabSheet1"_s);
    auto* infoLay = new QVBoxLayout(info);
    m_infoPages = new QTabWidget(info);
    m_infoPages->setObjectName(u"PageControl2"_s);
    infoLay->addWidget(m_infoPages);
    auto* basic = new QWidget;
    basic->setObjectName(u"TabSheet7"_s);
    auto* form = new QGridLayout(basic);
    const std::pair<const char*, const char*> boxes[] = {{"Edit1", "商品编号"}, {"Edit2", "商品名称"},
                                                         {"Edit6", "商品规格"}, {"Edit4", "条码"},
                                                         {"Edit5", "分类名称"}, {"Edit3", "单位"}};
    int row = 0;
    for (const auto& [name, caption] : boxes) {
        auto* e = new QLineEdit(basic);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        // A long name in the narrow frame shows its beginning.
        ld::ui::showStartWhileReadOnly(e);
        form->addWidget(new QLabel(QString::fromUtf8(caption), basic), row, 0);
        form->addWidget(e, row++, 1);
        if (row == 1) m_code = e;
    }
    m_memo = new QPlainTextEdit(basic);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setReadOnly(true);
    form->addWidget(new QLabel(u"商品描述"_s, basic), row, 0);
    form->addWidget(m_memo, row, 1);
    m_infoPages->addTab(basic, u"基本信息"_s);
    m_customData = std::make_unique<dataset::DataSet>();
    for (const char* f : {"zdbh", "zdmc", "zdnr"}) m_customData->addField(QString::fromLatin1(f), dataset::FieldType::Text, 250);
    m_custom = new grid::DataGrid(info);
    m_custom->setObjectName(u"DBGridEh33"_s);
    m_custom->setDataSet(m_customData.get());
    m_custom->setReadOnly(true);
    masterdata::showColumns(m_custom, {{u"zdmc"_s, u"列名称"_s, 110}, {u"zdnr"_s, u"列内容"_s, 150}});
    // Sorted in memory; the count under the names.
    grid::SetupGridSorting(m_custom, {}, u"cli"_s, true);
    grid::SetupGridFooters(m_custom, u"记录数"_s, {}, {}, false);
    m_infoPages->addTab(m_custom, u"自定义列"_s);
    m_pages->addTab(info, u"商品信息"_s);

    m_stock = new grid::DataGrid(this);
    m_stock->setObjectName(u"DBGridEh9"_s);
    m_pages->addTab(m_stock, u"库存信息"_s);
    m_barcodes = new grid::DataGrid(this);
    m_barcodes->setObjectName(u"DBGridEh20"_s);
    m_pages->addTab(m_barcodes, u"多条码"_s);

    auto* pics = new QWidget;
    pics->setObjectName(u"TabSheet2"_s);
    auto* picsLay = new QVBoxLayout(pics);
    m_picPages = new QTabWidget(pics);
    m_picPages->setObjectName(u"PageControl3"_s);
    picsLay->addWidget(m_picPages);
    m_pages->addTab(pics, u"高清图"_s);

    m_slots.resize(19);
    const char* pageNames[] = {"TabSheet6", "TabSheet9", "TabSheet10"};
    const char* pageCaptions[] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageNames[p]));
        auto* g = new QGridLayout(page);
        for (int k = 0; k < 6; ++k) {
            const int number = 2 + p * 6 + k;
            auto* slot = new picture::PictureSlot(page);
            slot->setObjectName(u"Panel%1"_s.arg(10 + number));
            slot->image()->setObjectName(u"Image%1"_s.arg(10 + number));
            slot->setMinimumSize(100, 71);
            g->addWidget(slot, k / 3, k % 3);
            m_slots[number - 1] = slot;
        }
        m_picPages->addTab(page, QString::fromUtf8(pageCaptions[p]));
    }
    auto* first = new picture::PictureSlot(this);
    first->setObjectName(u"Panel11"_s);
    first->image()->setObjectName(u"Image11"_s);
    first->setMinimumHeight(160);
    root->addWidget(first);
    m_slots[0] = first;
    for (int n = 1; n <= 19; ++n) {
        picture::PictureSlot* s = m_slots[n - 1];
        connect(s, &picture::PictureSlot::clicked, this, [this, s, n] {
            if (s->hasPicture()) picture::ShowLargePicture(s, m_code->text() + u"-%1"_s.arg(n, 2, 10, QChar(u'0')));
        });
    }
    connect(m_code, &QLineEdit::textChanged, this, [this] {
        m_pic01.clear();
        m_basic.clear();
        m_stockCode.clear();
        m_barcodeCode.clear();
        m_urlCode.clear();
        for (QString& c : m_pageCodes) c.clear();
        RefreshGoodsInfo();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, &Tsp_sp01_frm::RefreshGoodsInfo);
    connect(m_picPages, &QTabWidget::currentChanged, this, &Tsp_sp01_frm::RefreshGoodsInfo);
}

void Tsp_sp01_frm::setUpPages() {
    static const QStringList pageKeys{u"spxx"_s, u"kcxx"_s, u"sptxm"_s, u"gqt"_s};
    const int start = std::max<qsizetype>(0, pageKeys.indexOf(m_settings.spxjl_mrxsy));
    m_pages->setTabVisible(0, m_settings.spxjl_spxx == 1);
    m_pages->setTabVisible(1, m_settings.spxjl_kcxx == 1);
    m_pages->setTabVisible(2, m_settings.spxjl_sptxm == 1);
    m_pages->setTabVisible(3, m_settings.spxjl_gqt == 1 && m_settings.sptp != 0);
    m_slots[0]->setVisible(m_settings.sptp != 0);
    m_pages->setCurrentIndex(start);
    if (m_settings.spxjl_spxx == 1) {
        for (const shell::CustomColumn& c : shell::customColumns()) {
            if (c.zdjzbxs == u"Y"_s || !goods::isCustomColumnCode(c.zdbh)) continue;
            m_customData->appendRow({c.zdbh, c.zdmc, QString()});
            m_customRows.push_back({c.zdbh, c.nx});
        }
    }
    m_infoPages->setTabVisible(1, !m_customRows.empty());
}

picture::PictureSlot* Tsp_sp01_frm::pictureSlot(int number) const {
    return number >= 1 && number <= 19 ? m_slots[number - 1] : nullptr;
}

void Tsp_sp01_frm::showGoods(const QString& spbh) {
    if (m_settings.spxjl == 0) return;
    if (m_code->text() != spbh) m_code->setText(spbh);
}

void Tsp_sp01_frm::clearAll() {
    clearSlot(m_slots[0]);
    if (m_pages->currentIndex() == 0) {
        for (const char* n : {"Edit2", "Edit6", "Edit3", "Edit4", "Edit5"}) {
            findChild<QLineEdit*>(QString::fromLatin1(n))->clear();
        }
        m_memo->clear();
        const int zdnr = m_customData->fieldIndex(u"zdnr"_s);
        for (int r = 0; r < m_customData->rowCount(); ++r) m_customData->setValue(r, zdnr, QString());
    }
    db::Connection* c = conn();
    if (!c) return;
    try {
        if (m_pages->currentIndex() == 1 && !(m_stock->fields().size() > 0 && m_stock->rowCount() == 0)) {
            ++m_queries;
            m_stock->setQuery(*c, u"SELECT a.ckmc, b.kcsl AS sumkcsl FROM sp_ckb a INNER JOIN sp_spkcb b "
                                  "ON a.ckbh = b.ckbh WHERE 1 = 2"_s);
            layOutStock(m_stock, m_settings.slgs);
        }
        if (m_pages->currentIndex() == 2 && !(m_barcodes->fields().size() > 0 && m_barcodes->rowCount() == 0)) {
            ++m_queries;
            m_barcodes->setQuery(*c, u"SELECT * FROM sp_sp_txmb WHERE 1 = 2"_s);
            layOutBarcodes(m_barcodes);
        }
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
    if (m_pages->currentIndex() == 3) {
        const int p = m_picPages->currentIndex();
        for (int k = 0; k < 6; ++k) clearSlot(m_slots[1 + p * 6 + k]);
    }
}

void Tsp_sp01_frm::RefreshGoodsInfo() {
    if (m_settings.spxjl == 0) return;
    const QString code = m_code->text();
    if (code.isEmpty()) {
        clearAll();
        return;
    }
    const auto guard = [](const std::function<void()>& section) {
        try {
            section();
        } catch (const std::exception& e) {
            ui::logFault(e);
        }
    };
    if (m_settings.sptp != 0 && m_pic01 != code) loadPicture01(code);
    if (m_pages->currentIndex() == 0 && m_basic != code) guard([&] { loadBasic(code); });
    if (m_pages->currentIndex() == 1 && m_stockCode != code) {
        guard([&] {
            m_stockCode = code;
            ++m_queries;
            m_stock->setQuery(*conn(),
                              u"SELECT a.ckmc, b.kcsl AS sumkcsl FROM sp_ckb a INNER JOIN sp_spkcb b ON a.ckbh = b.ckbh "
                              "WHERE b.spbh = ? ORDER BY b.kcsl DESC"_s,
                              {code});
            layOutStock(m_stock, m_settings.slgs);
        });
    }
    if (m_pages->currentIndex() == 2 && m_barcodeCode != code) {
        guard([&] {
            m_barcodeCode = code;
            ++m_queries;
            m_barcodes->setQuery(*conn(), u"SELECT * FROM sp_sp_txmb WHERE spbh = ? ORDER BY sptxm"_s, {code});
            layOutBarcodes(m_barcodes);
        });
    }
    if (m_pages->currentIndex() == 3 && m_settings.sptp != 0) {
        if (m_settings.wz == 1 && m_urlCode != code) {
            try {
                m_urlCode = code;
                m_urls.fill(QString());
                auto q = run(u"SELECT * FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s, {code});
                if (q.next()) {
                    for (int n = 1; n <= 19; ++n) m_urls[n - 1] = q.text(u"wz%1"_s.arg(n, 2, 10, QChar(u'0')));
                }
            } catch (const std::exception& e) {
                ui::logFault(e);
                m_urlCode.clear();
                m_urls.fill(QString());
            }
        }
        const int p = m_picPages->currentIndex();
        if (p >= 0 && m_pageCodes[p] != code) loadPage(p, code);
    }
}

void Tsp_sp01_frm::loadBasic(const QString& code) {
    m_basic = code;
    auto q = run(u"SELECT * FROM sp_spb WHERE spbh = ? LIMIT 1"_s, {code});
    const bool found = q.next();
    const auto set = [&](const char* box, const char* field) {
        findChild<QLineEdit*>(QString::fromLatin1(box))->setText(found ? q.text(QString::fromLatin1(field)) : QString());
    };
    set("Edit2", "spmc");
    set("Edit6", "spgg");
    set("Edit3", "spdwmc");
    set("Edit4", "sptxm");
    set("Edit5", "spflmc");
    m_memo->setPlainText(found ? q.text(u"spms"_s) : QString());
    // Rows are found by their column code: the operator may have sorted them.
    const int zdbh = m_customData->fieldIndex(u"zdbh"_s), zdnr = m_customData->fieldIndex(u"zdnr"_s);
    for (int r = 0; r < m_customData->rowCount(); ++r) {
        QString value;
        const QString code = m_customData->text(r, zdbh);
        const auto row = std::find_if(m_customRows.begin(), m_customRows.end(),
                                      [&](const CustomRow& c) { return c.zdbh == code; });
        if (found && row != m_customRows.end()) {
            const QVariant v = q.value(row->zdbh);
            if (row->nx == u"数字"_s) {
                if (!v.isNull() && !v.toString().isEmpty()) value = dataset::formatNumber(v.toDouble(), m_settings.slgs);
            } else {
                value = v.toString();
            }
        }
        m_customData->setValue(r, zdnr, value);
    }
}

void Tsp_sp01_frm::loadSlot(picture::PictureSlot* slot, const QString& code, int number) {
    db::Connection* c = conn();
    if (!c) throw std::runtime_error("no business connection");
    if (m_settings.wz == 0) ++m_queries;  // the blob is read with the slot
    goods::loadGoodsPicture(slot, *c, m_settings.wz, m_settings.lj, code, number,
                            m_settings.wz == 1 ? std::optional<QString>(m_urls[number - 1]) : std::nullopt);
}

void Tsp_sp01_frm::loadPicture01(const QString& code) {
    m_pic01 = code;
    try {
        if (m_settings.wz == 1) {
            auto q = run(u"SELECT wz01 FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s, {code});
            m_urls[0] = q.next() ? q.text(u"wz01"_s) : QString();
        }
        loadSlot(m_slots[0], code, 1);
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_pic01.clear();
    }
}

void Tsp_sp01_frm::loadPage(int page, const QString& code) {
    m_pageCodes[page] = code;
    try {
        db::Connection* c = conn();
        if (!c) throw std::runtime_error("no business connection");
        const int first = 2 + page * 6;
        if (m_settings.wz == 0) ++m_queries;  // the page's six blobs come in one row
        goods::loadGoodsPicturePage({m_slots.begin() + first - 1, m_slots.begin() + first + 5}, *c, m_settings.wz,
                                    m_settings.lj, code, first,
                                    [this](int number) { return std::optional<QString>(m_urls[number - 1]); });
    } catch (const std::exception& e) {
        ui::logFault(e);
        m_pageCodes[page].clear();
        for (int k = 0; k < 6; ++k) clearSlot(m_slots[1 + page * 6 + k]);
    }
}
