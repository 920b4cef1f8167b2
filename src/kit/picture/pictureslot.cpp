#include "kit/picture/pictureslot.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include "kit/picture/jpeg.h"
#include "kit/picture/picturestore.h"
#include "kit/picture/sp_t008.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::picture {

namespace {
const QString kClickHint = u"单击查看清晰图片"_s;
std::function<QString(QWidget*)> g_chooser;
int g_timeout = 16000;
constexpr qint64 kMaxDownloadBytes = 20 * 1024 * 1024;
}  // namespace

PictureSlot::PictureSlot(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    m_caption = new QLabel(this);
    m_caption->setObjectName(u"caption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    m_image = new QLabel(this);
    m_image->setObjectName(u"image"_s);
    m_image->setScaledContents(true);
    m_image->installEventFilter(this);
    setMinimumSize(40, 40);
}

QString PictureSlot::caption() const { return m_caption->text(); }
void PictureSlot::setCaption(const QString& caption) { m_caption->setText(caption); }

void PictureSlot::setHint(const QString& hint) {
    setToolTip(hint);
    m_image->setToolTip(hint);
}

void PictureSlot::setPicture(const QImage& picture) {
    m_picture = picture;
    m_image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    FitPicture(this);
}

void PictureSlot::clearPicture() {
    m_picture = QImage();
    m_image->clear();
    m_image->hide();
}

void PictureSlot::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    m_caption->setGeometry(rect());
    FitPicture(this);
}

void PictureSlot::mousePressEvent(QMouseEvent* e) {
    QFrame::mousePressEvent(e);
    emit clicked();
}

bool PictureSlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image && event->type() == QEvent::MouseButtonPress) emit clicked();
    return QFrame::eventFilter(watched, event);
}

bool LoadPictureFile(PictureSlot* slot, const QString& file) {
    if (!slot) return false;
    slot->clearPicture();
    slot->setHint(QString());
    slot->setCaption(QString());
    bool ok = true;
    if (QFileInfo::exists(file)) {
        const QImage img = readPictureFile(file);
        if (img.isNull()) ok = false;
        else {
            slot->setPicture(img);
            slot->setHint(kClickHint);
        }
    } else {
        slot->setCaption(u"无图"_s);
    }
    FitPicture(slot);
    return ok;
}

void FitPicture(PictureSlot* slot) {
    if (!slot) return;
    QLabel* image = slot->image();
    if (!slot->hasPicture()) {
        image->hide();
        return;
    }
    const QSize panel = slot->contentsRect().size();
    QSize size = slot->picture().size();
    if (size.width() > panel.width() || size.height() > panel.height())
        size = size.scaled(panel, Qt::KeepAspectRatio);  // whole pixels, aspect kept
    const QRect inner = slot->contentsRect();
    image->setGeometry(inner.x() + (panel.width() - size.width()) / 2, inner.y() + (panel.height() - size.height()) / 2,
                       size.width(), size.height());
    image->show();
    image->raise();
    slot->update();
}

void setPictureFileChooser(std::function<QString(QWidget*)> chooser) { g_chooser = std::move(chooser); }

bool ChoosePicture(PictureSlot* slot, int wz) {
    if (!slot) return false;
    const QString file = g_chooser ? g_chooser(slot)
                                   : QFileDialog::getOpenFileName(slot, u"加载图片"_s, QString(),
                                                                  u"JPEG Image File (*.jpg *.jpeg);;所有文件 (*)"_s);
    if (file.isEmpty()) return false;
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != u"jpg" && suffix != u"jpeg") {
        ui::information(slot, u"请选择JPG或JPEG图!"_s);
        return false;
    }
    if (wz == 0 && QFileInfo(file).size() > 204800 &&
        !ui::question(slot, u"保存到数据库的图片超过了200KB,太大会变慢,建议图片控制在100KB以下,真的要添加吗?"_s))
        return false;
    return LoadPictureFile(slot, file) && slot->hasPicture();
}

bool RemovePicture(PictureSlot* slot) {
    if (!slot) return false;
    if (!slot->hasPicture()) {
        ui::information(slot, u"没有图片可以删除!"_s);
        return false;
    }
    if (!ui::question(slot, u"真的要删除这张图吗?"_s)) return false;
    slot->clearPicture();
    return true;
}

void ShowLargePicture(PictureSlot* slot, const QString& caption) {
    if (!slot || !slot->hasPicture()) return;
    Tsp_t008_frm::showPicture(slot->picture(), caption);
}

void Ttpthread::setTransferTimeout(int ms) { g_timeout = ms; }
int Ttpthread::transferTimeout() { return g_timeout; }

void Ttpthread::start(PictureSlot* slot, const QString& address, const std::optional<CacheAs>& cache) {
    if (!slot) return;
    const quint64 ticket = slot->nextTicket();
    slot->clearPicture();
    slot->setHint(QString());
    slot->setCaption(u"正在加载图片"_s);
    slot->setHint(address);
    if (address.trimmed().isEmpty()) {
        slot->setCaption(u"无图"_s);
        return;
    }
    QPointer<PictureSlot> guard(slot);
    // Runs on the UI thread: the slot still waits for this address, or the
    // result is dropped.
    auto finish = [guard, ticket, address](const QImage& img) {
        PictureSlot* s = guard.data();
        if (!s || s->ticket() != ticket || s->hint() != address) return;
        s->setCaption(QString());
        if (!img.isNull()) {
            s->setPicture(img);
            s->setHint(kClickHint);
        } else {
            s->setCaption(u"加载图片失败"_s);
            s->setHint(QString());
        }
        FitPicture(s);
    };
    const QUrl url(address.trimmed());
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        finish(QImage());
        return;
    }
    static QNetworkAccessManager* manager = new QNetworkAccessManager(qApp);
    QNetworkRequest request(url);
    request.setTransferTimeout(g_timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    // A picture larger than any goods photo is not a picture: the download
    // stops there instead of filling memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxDownloadBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish, cache] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray bytes = ok ? reply->readAll() : QByteArray();
        if (bytes.isEmpty()) {
            finish(QImage());
            return;
        }
        QThreadPool::globalInstance()->start([bytes, finish, cache] {
            const QImage img = decodeJpeg(bytes);
            QMetaObject::invokeMethod(
                qApp,
                [img, finish, bytes, cache] {
                    // A picture that decoded is kept for the exports, whatever the slot does now.
                    if (cache && !img.isNull()) CachePicture(cache->spbh, cache->slot, bytes);
                    finish(img);
                },
                Qt::QueuedConnection);
        });
    });
}

}  // namespace ld::picture
