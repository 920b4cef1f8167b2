#include "family/kindforms.h"

#include <QHash>

#include "family/documentforms.h"
#include "family/reports/reportform.h"
#include "family/tradehooks.h"
#include "shell/session.h"

namespace ld::family {

namespace {

QHash<QString, QPointer<QWidget>>& openWindows() {
    static QHash<QString, QPointer<QWidget>> s;
    return s;
}

std::vector<const KindForms*>& kinds() {
    static std::vector<const KindForms*> k;
    return k;
}

}  // namespace

std::shared_ptr<DocumentHooks> KindForms::makeHooks() const {
    std::shared_ptr<DocumentHooks> h = hooks ? hooks() : nullptr;
    return h ? h : std::make_shared<DocumentHooks>();
}

QPointer<QWidget>& formSlot(const QString& formName) { return openWindows()[formName]; }

void openSingle(const QString& formName, const std::function<QWidget*()>& create) {
    QPointer<QWidget>& slot = formSlot(formName);
    if (!slot) slot = create();
    shell::showChild(slot);
}

void registerKindForms(const KindForms& forms) {
    installGoodsPicker();
    const DocumentKind& k = forms.kind;
    shell::registerAction(k.action, [&forms] {
        openSingle(forms.kind.listForm, [&forms]() -> QWidget* {
            return forms.list ? forms.list() : new DocumentListForm(forms);
        });
    });
    for (const reports::ReportKind* r : forms.reports)
        shell::registerAction(r->action, [r] {
            openSingle(r->formName, [r]() -> QWidget* { return new reports::ReportForm(*r); });
        });
    auto& all = kinds();
    std::erase_if(all, [&k](const KindForms* f) { return &f->kind == &k; });
    all.push_back(&forms);
}

std::vector<const KindForms*> registeredKinds() { return kinds(); }

}  // namespace ld::family
