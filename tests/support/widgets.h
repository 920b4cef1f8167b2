#pragma once

#include <QString>
#include <QWidget>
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

}  // namespace ld::test
