#include "kit/ui/formfill.h"

#include <QDialog>
#include <QMetaObject>

#include "kit/ui/messages.h"

namespace ld::ui {

bool runSteps(QWidget* parent, const std::vector<FillStep>& steps) {
    for (const FillStep& step : steps) {
        bool went = false;
        if (!guarded(parent, step.failure, [&] { went = step.run(); }) || !went) return false;
    }
    return true;
}

bool fillForm(QDialog* form, const std::vector<FillStep>& steps) {
    if (runSteps(form, steps)) return true;
    abandonForm(form);
    return false;
}

void abandonForm(QDialog* form) {
    form->setEnabled(false);
    // done() rather than reject(): a form's reject() may ask whether to drop
    // unsaved data, and there is none worth keeping.
    QMetaObject::invokeMethod(form, [form] { form->done(QDialog::Rejected); }, Qt::QueuedConnection);
}

}  // namespace ld::ui
