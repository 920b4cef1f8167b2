#include "kit/ui/typing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace ld::ui {

namespace {

class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void typeUpperCase(QLineEdit* box) { box->setValidator(new UpperCase(box)); }

void showStartWhileReadOnly(QLineEdit* box) {
    if (box->property("showsStart").toBool()) return;
    box->setProperty("showsStart", true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (box->isReadOnly() && !box->hasFocus()) box->setCursorPosition(0);
    });
    if (box->isReadOnly()) box->setCursorPosition(0);
}

void showPickedOnly(QLineEdit* box, bool blueText) {
    box->setReadOnly(true);
    box->setStyleSheet(blueText ? QStringLiteral("QLineEdit { background: aqua; color: blue; }")
                                : QStringLiteral("QLineEdit { background: aqua; }"));
}

void markPickerButton(QAbstractButton* button) {
    button->setText(QStringLiteral("▼"));
    button->setToolTip(QStringLiteral("选择"));
}

void typeUpperCase(QComboBox* box) {
    if (box->isEditable()) box->setValidator(new UpperCase(box));
}

}  // namespace ld::ui
