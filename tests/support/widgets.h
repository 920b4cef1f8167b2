#pragma once

#include <QApplication>
#include <QString>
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

}  // namespace ld::test
