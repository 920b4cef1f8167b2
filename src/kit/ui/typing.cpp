#include "kit/ui/typing.h"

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

void typeUpperCase(QComboBox* box) {
    if (box->isEditable()) box->setValidator(new UpperCase(box));
}

}  // namespace ld::ui
