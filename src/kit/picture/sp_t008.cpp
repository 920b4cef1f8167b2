#include "kit/picture/sp_t008.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/picture/jpeg.h"
#include "kit/settings/replacefile.h"
#include "kit/ui/messages.h"
#include "kit/ui/savepath.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_t008_frm> sp_t008_frm;

Tsp_t008_frm::Tsp_t008_frm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"sp_t008_frm"_s);
    setWindowTitle(u"图"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_image = new QLabel(this);
    m_image->setObjectName(u"Image1"_s);
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);  // the window takes the picture's size
    auto* exportButton = new QPushButton(u"导出"_s, this);
    exportButton->setObjectName(u"Button1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 3);
    layout->setSpacing(0);
    layout->addWidget(exportButton, 0, Qt::AlignLeft);
    layout->addWidget(m_image, 1);
    m_choose = [this](const QString& name) {
        return QFileDialog::getSaveFileName(this, u"导出"_s, name + u".jpg"_s, u"JPEG Image File (*.jpg)"_s, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    connect(exportButton, &QPushButton::clicked, this, &Tsp_t008_frm::exportPicture);
}

Tsp_t008_frm* Tsp_t008_frm::showPicture(const QImage& picture, const QString& caption) {
    if (picture.isNull()) return nullptr;
    if (!sp_t008_frm) {
        sp_t008_frm = new Tsp_t008_frm;
        sp_t008_frm->move(10, 20);
    }
    sp_t008_frm->setWindowTitle(caption);
    sp_t008_frm->setPicture(picture);
    sp_t008_frm->resize(picture.width() + 6, picture.height() + 25);
    sp_t008_frm->hide();  // hidden and shown again so it comes to the front
    sp_t008_frm->show();
    sp_t008_frm->raise();
    sp_t008_frm->activateWindow();
    return sp_t008_frm;
}

void Tsp_t008_frm::setPicture(const QImage& picture) {
    m_picture = picture;
    m_image->setPixmap(QPixmap::fromImage(picture));
}

bool Tsp_t008_frm::exportPicture() {
    if (m_picture.isNull()) return false;
    const QString path =
        ld::ui::confirmSavePath(this, m_choose ? m_choose(windowTitle()) : QString(), {u".jpg"_s, u".jpeg"_s});
    if (path.isEmpty()) return false;
    const QByteArray jpeg = ld::picture::encodeJpeg(m_picture, 100);
    if (jpeg.isEmpty() || !ld::settings::writeReplacing(path, jpeg)) {
        ld::ui::information(this, u"保存图片时发生错误!"_s);
        return false;
    }
    return true;
}

void Tsp_t008_frm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tsp_t008_frm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The export dialog takes the focus too; only a real loss hides the window.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !QApplication::activeModalWidget()) hide();
}
