#include "shell/mdichild.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace ld::shell {

MdiChild::MdiChild(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose); }

QString MdiChild::showFormText() const {
    return windowTitle() + u"="_s + QString::fromLatin1(metaObject()->className()) + u"|"_s + objectName();
}

void MdiChild::abandonOpening() {
    m_abandoned = true;
    setEnabled(false);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool MdiChild::isActiveForm() const {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
}

bool MdiChild::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && isActiveForm()) Q_EMIT qvzshowform(1, showFormText());
    return QWidget::event(e);
}

void MdiChild::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted()) Q_EMIT qvzshowform(2, showFormText());
}

}  // namespace ld::shell
