#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace ld::test {

// Finds a child widget by its objectName; fails the test naming the missing
// widget instead of crashing on a null pointer.
template <class T>
T* findRequired(QObject* form, const QString& objectName) {
    T* w = form ? form->findChild<T*>(objectName) : nullptr;
    if (!w) {
        ADD_FAILURE() << "missing widget " << objectName.toStdString() << " in "
                      << (form ? form->objectName().toStdString() : std::string("(null)"));
        throw std::runtime_error("missing widget " + objectName.toStdString());
    }
    return w;
}

// Runs `action` on the next modal dialog once it is open, then closes it.
inline void whileModal(const std::function<void(QWidget*)>& action) {
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no modal dialog opened";
            return;
        }
        action(w);
        w->close();
    });
}

// The height a window manager's title bar adds above a window; the offscreen
// platform draws none, so it is counted here.
inline constexpr int kTitleBarHeight = 32;

// What keeps a shown top-level window from being used whole on its screen: a
// window (with a title bar above it) larger than the screen, where a window
// manager places it, or one of its shown buttons lying outside the window. A
// maximised window is the screen's size, its title bar included. Empty when
// the window fits.
inline QStringList partsOffScreen(const QWidget* window) {
    QStringList parts;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    const bool placedByScreen = window->isMaximized() || window->isFullScreen();
    const QSize frame = window->frameGeometry().size() + QSize(0, placedByScreen ? 0 : kTitleBarHeight);
    if (frame.width() > screen.width() || frame.height() > screen.height())
        parts << QStringLiteral("%1: %2x%3 (title bar included) larger than the %4x%5 screen")
                     .arg(name)
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(screen.width())
                     .arg(screen.height());
    const QRect inside = window->rect();
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        const QRect local(b->mapTo(window, QPoint(0, 0)), b->size());
        if (!inside.contains(local))
            parts << QStringLiteral("%1: button %2 \"%3\" at %4,%5 outside the %6x%7 window")
                         .arg(name, b->objectName(), b->text())
                         .arg(local.x())
                         .arg(local.y())
                         .arg(inside.width())
                         .arg(inside.height());
    }
    return parts;
}

}  // namespace ld::test
