#include "family/kindforms.h"

#include <QHash>

#include "family/catalogue.h"
#include "family/documentforms.h"
#include "family/reports/reportform.h"
#include "family/tradehooks.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "shell/globals.h"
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
    registerKind(k);
    shell::registerAction(k.list.action, [&forms] {
        openSingle(forms.kind.list.listForm, [&forms]() -> QWidget* {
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

// The look form sizes itself from its screen; it needs nothing of the caller's window.
void lookAtDocument(QWidget*, grid::DataGrid* rows) {
    const dataset::DataSet* d = rows ? rows->dataSet() : nullptr;
    if (!d || d->current() < 0) return;
    const DocumentKind* kind = kindOfNumber(d->getText(QStringLiteral("djbh")));
    const auto forms = std::find_if(kinds().begin(), kinds().end(), [kind](const KindForms* f) { return &f->kind == kind; });
    const KindForms* found = forms == kinds().end() ? nullptr : *forms;
    if (!found) return;
    ::gEntryMode = QStringLiteral("look");
    showLookForm(found->entry ? found->entry() : new DocumentEntryForm(found->kind, found->makeHooks()), rows);
}

}  // namespace ld::family
