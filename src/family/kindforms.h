#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "family/documentkind.h"

class QDialog;

namespace ld::grid {
class DataGrid;
}

namespace ld::family::reports {
struct ReportKind;
}

namespace ld::family {

class DocumentEntryForm;
class DocumentHooks;
class DocumentListForm;

// A document kind's forms as data. The descriptor names every form and its
// menu action; the hooks add what the kind really does beyond its
// descriptor; the reports are the kind's report screens. A kind whose forms
// keep their own classes (the earlier kinds, whose classes other code and
// tests reach by type) gives their constructors; every role it leaves out is
// the generic form under the kind's names. So a new kind of an existing shape
// is its descriptor, plus hooks where it has behaviour of its own.
struct KindForms {
    using HooksMaker = std::function<std::shared_ptr<DocumentHooks>()>;
    const DocumentKind& kind;
    // The hooks every form of the kind is built with; none: the plain hooks.
    HooksMaker hooks = {};
    std::vector<const reports::ReportKind*> reports = {};
    std::function<DocumentListForm*()> list = {};
    std::function<DocumentEntryForm*()> entry = {};
    std::function<QDialog*()> settings = {};
    std::function<QDialog*()> find = {};
    // The list's search as a report's criteria on the header table, instead
    // of the kind's search form (the money lists').
    const reports::ReportKind* listSearch = nullptr;

    std::shared_ptr<DocumentHooks> makeHooks() const;
};

// The forms of a kind whose four roles keep classes of their own, each made
// by its default constructor.
template <class List, class Entry, class Settings, class Find>
KindForms namedKindForms(const DocumentKind& kind, KindForms::HooksMaker hooks,
                         std::vector<const reports::ReportKind*> reports = {}) {
    return {.kind = kind,
            .hooks = std::move(hooks),
            .reports = std::move(reports),
            .list = []() -> DocumentListForm* { return new List(); },
            .entry = []() -> DocumentEntryForm* { return new Entry(); },
            .settings = []() -> QDialog* { return new Settings(); },
            .find = []() -> QDialog* { return new Find(); }};
}

// The one window open under a form name (a list, a report, or the entry,
// settings or search form a list last created), empty once it is gone. It
// stands in for one global pointer per form: forms that need another form's
// window find it by its name.
QPointer<QWidget>& formSlot(const QString& formName);
// Opens the window of a form name: creates it on first use, then shows the
// same window again while it lives.
void openSingle(const QString& formName, const std::function<QWidget*()>& create);

// Registers the menu actions of a kind: its list action opens its list, each
// report's action its report window, one window each. The descriptor must
// live as long as the program (the kinds' descriptors are static).
void registerKindForms(const KindForms& forms);
// The kinds registered so far, in registration order.
std::vector<const KindForms*> registeredKinds();

// 查看 of a screen listing documents of several kinds: the document of the
// current row of `rows`, read-only, in the entry form of the registered kind
// whose number prefix begins its `djbh`; 上一笔/下一笔 walk `rows`. A number
// of no registered kind opens nothing.
void lookAtDocument(QWidget* parent, grid::DataGrid* rows);

}  // namespace ld::family
