#include "goods/pickers/sp_gqt.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "goods/pickers/pickerforms.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_gqt_frm> sp_gqt_frm;

namespace {
QString pictureName(const QString& code, int k) { return code + u"-%1"_s.arg(k + 1, 2, 10, QChar(u'0')); }
}  // namespace

Tsp_gqt_frm::Tsp_gqt_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_gqt_frm"_s);
    setWindowTitle(u"高清图"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(765, 503);
    auto* root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl3"_s);
    m_pages->setFixedSize(312, 173);
    root->addWidget(m_pages, 0, Qt::AlignHCenter);
    const char* sheets[] = {"TabSheet6", "TabSheet9", "TabSheet10"};
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(sheets[p]));
        auto* g = new QGridLayout(page);
        g->setContentsMargins(0, 1, 0, 0);
        g->setSpacing(2);
        for (int i = 0; i < 6; ++i) {
            const int k = p * 6 + i + 1;
            auto* slot = new picture::PictureSlot(page);
            slot->setObjectName(u"Panel%1"_s.arg(11 + k));
            slot->image()->setObjectName(u"Image%1"_s.arg(11 + k));
            slot->setFixedSize(100, 71);
            slot->setCursor(Qt::PointingHandCursor);
            slot->setStyleSheet(u"background: white"_s);
            slot->setMouseTracking(true);
            slot->image()->setMouseTracking(true);
            slot->installEventFilter(this);
            slot->image()->installEventFilter(this);
            connect(slot, &picture::PictureSlot::clicked, this, [this, k] { ImageClick(k); });
            g->addWidget(slot, i / 3, i % 3);
            m_slots.push_back(slot);
        }
        m_pages->addTab(page, u"%1-%2张图片"_s.arg(p * 6 + 1, 2, 10, QChar(u'0')).arg(p * 6 + 6, 2, 10, QChar(u'0')));
    }
    connect(m_pages, &QTabWidget::currentChanged, this, &Tsp_gqt_frm::TabSheetShow);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"ScrollBox88"_s);
    m_scroll->setStyleSheet(u"background: white"_s);
    m_scroll->setMinimumHeight(327);
    m_view = new picture::PictureSlot;
    m_view->setObjectName(u"Panel88"_s);
    m_view->image()->setObjectName(u"Image88"_s);
    m_view->setFixedSize(200, 50);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setMouseTracking(true);
    m_view->installEventFilter(this);
    m_scroll->setWidget(m_view);
    connect(m_view, &picture::PictureSlot::clicked, this, &Tsp_gqt_frm::Image88Click);
    root->addWidget(m_scroll, 1);
}

void Tsp_gqt_frm::open(QWidget* opener, const QString& code, const QStringList& urls, int page) {
    // Failures here are swallowed: the viewer shows no message box.
    try {
        if (!sp_gqt_frm) sp_gqt_frm = new Tsp_gqt_frm(opener ? opener->window() : nullptr);
        sp_gqt_frm->PageLoadedCode = {};
        sp_gqt_frm->GoodsCode = code;
        sp_gqt_frm->PictureUrls = urls;
        while (sp_gqt_frm->PictureUrls.size() < 18) sp_gqt_frm->PictureUrls << QString();
        const QSignalBlocker quiet(sp_gqt_frm->m_pages);
        sp_gqt_frm->m_pages->setCurrentIndex(std::clamp(page, 0, 2));
        sp_gqt_frm->TabSheetShow(sp_gqt_frm->m_pages->currentIndex());
    } catch (const std::exception& e) {
        ui::logFault(e);
    }
    if (sp_gqt_frm) sp_gqt_frm->exec();
}

QString Tsp_gqt_frm::viewName() const { return m_scroll->toolTip(); }

void Tsp_gqt_frm::clearPage(int page) {
    goods::clearPictureSlot(m_view);
    m_view->setFixedSize(200, 50);
    m_scroll->setToolTip(QString());
    for (int i = 0; i < 6; ++i) goods::clearPictureSlot(m_slots[page * 6 + i]);
}

void Tsp_gqt_frm::TabSheetShow(int page) {
    if (page < 0 || page > 2 || page != m_pages->currentIndex()) return;
    if (!PageLoadedCode[page].isEmpty() && PageLoadedCode[page] == GoodsCode) return;
    try {
        PageLoadedCode[page] = GoodsCode;
        clearPage(page);
        for (int i = 0; i < 6; ++i) {
            const int k = page * 6 + i + 1;
            picture::Ttpthread::start(m_slots[k - 1], PictureUrls.value(k - 1).trimmed());
        }
    } catch (const std::exception& e) {
        ui::logFault(e);
        PageLoadedCode[page].clear();
        clearPage(page);
    }
}

void Tsp_gqt_frm::ImageMouseMove(int k) {
    picture::PictureSlot* slot = m_slots[k - 1];
    const QImage& img = slot->picture();
    if (img.width() == 0 && img.height() == 0) return;
    m_view->setFixedSize(img.size());
    m_view->setPicture(img);
    picture::FitPicture(m_view);
    m_scroll->setToolTip(pictureName(GoodsCode, k));
}

void Tsp_gqt_frm::ImageClick(int k) {
    picture::PictureSlot* slot = m_slots[k - 1];
    if (slot->hasPicture()) picture::ShowLargePicture(slot, pictureName(GoodsCode, k));
}

void Tsp_gqt_frm::Image88Click() {
    if (m_view->hasPicture()) picture::ShowLargePicture(m_view, viewName());
}

bool Tsp_gqt_frm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        for (int k = 1; k <= int(m_slots.size()); ++k) {
            if (watched == m_slots[k - 1] || watched == m_slots[k - 1]->image()) {
                ImageMouseMove(k);
                return false;
            }
        }
        if (watched == m_view) m_view->setHint(m_view->hasPicture() ? u"单击查看清晰图片"_s : QString());
    }
    return QDialog::eventFilter(watched, event);
}
