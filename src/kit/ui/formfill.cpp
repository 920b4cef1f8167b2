#include "kit/ui/formfill.h"

#include <QDialog>
#include <QMetaObject>

#include "kit/ui/messages.h"

namespace ld::ui {

bool fillForm(QDialog* form, const std::vector<FillStep>& steps) {
    for (const FillStep& step : steps) {
        bool went = false;
        if (!guarded(form, step.failure, [&] { went = step.run(); }) || !went) {
            abandonForm(form);
            return false;
        }
    }
    return true;
}

void abandonForm(QDialog* form) {
    form->setEnabled(false);
    // done() rather than reject(): a form's reject() may ask whether to drop
    // unsaved data, and there is none worth keeping.
    QMetaObject::invokeMethod(form, [form] { form->done(QDialog::Rejected); }, Qt::QueuedConnection);
}

}  // namespace ld::ui
