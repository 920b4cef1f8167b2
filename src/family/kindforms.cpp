#include "family/kindforms.h"

#include <QHash>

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
    registerKindTables(k);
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

void lookAtDocument(QWidget* parent, grid::DataGrid* rows) {
    const dataset::DataSet* d = rows ? rows->dataSet() : nullptr;
    if (!d || d->current() < 0) return;
    const QString djbh = d->getText(QStringLiteral("djbh"));
    // The longest prefix wins, should one kind's prefix begin another's.
    const KindForms* found = nullptr;
    for (const KindForms* f : kinds()) {
        const QString& prefix = f->kind.prefix;
        if (!prefix.isEmpty() && djbh.startsWith(prefix) && (!found || prefix.size() > found->kind.prefix.size()))
            found = f;
    }
    if (!found) return;
    ::gEntryMode = QStringLiteral("look");
    showLookForm(parent, found->entry ? found->entry() : new DocumentEntryForm(found->kind, found->makeHooks()), rows);
}

}  // namespace ld::family
