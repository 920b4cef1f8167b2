#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "family/documentforms.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"

namespace ld::family {

// The hooks of a trading kind (purchase receipts, sales deliveries, ...),
// which keep the kind they serve. The header (partner number, due date,
// deposit, money section) is the kind's header sections; a kind derives from
// this class for its "其它信息" menu and pickers.
class TradeDocumentHooks : public DocumentHooks {
public:
    explicit TradeDocumentHooks(const DocumentKind& kind) : m_kind(kind) {}

protected:
    const DocumentKind& m_kind;
};

// The "其它信息" menu of a kind whose lines are drawn from another kind's
// documents (returns and exchanges): its first item opens the drawing
// picker, the partner side's line pickers follow; and the partner side's
// print rule, where it has one.
struct DrawingMenu {
    const char* sourceItem;  // "N2"
    QString sourceText;      // "采购进货"
    std::function<void(DocumentEntryForm&)> draw;
    std::function<void(DocumentEntryForm&, QMenu*)> partnerItems;
    std::function<bool(DocumentListForm&, const Row&, QHash<QString, QString>&)> printMemos = {};
};

// The hooks of a return or an exchange: the trading header and its drawing menu.
class DrawingHooks : public TradeDocumentHooks {
public:
    DrawingHooks(const DocumentKind& kind, DrawingMenu menu) : TradeDocumentHooks(kind), m_menu(std::move(menu)) {}
    bool printMemos(DocumentListForm& list, const Row& h, QHash<QString, QString>& memos) override;
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int) override;

private:
    DrawingMenu m_menu;
};

// The drawing hooks of a kind, made once and shared by every form of the kind.
KindForms::HooksMaker drawingHooks(const DocumentKind& kind, DrawingMenu menu);

// The drawing hooks whose source item opens `picker` over the entry form.
template <class Picker>
KindForms::HooksMaker drawingHooks(const DocumentKind& kind, QPointer<Picker>& picker, DrawingMenu menu);

// Sets the picker parameters every line picker of an entry form reads: the
// form's price, quantity and discount settings, its warehouse, its lines and
// its partner-discount box.
void setLinePickParameters(const EntryConfig* config, const QString& warehouseName, dataset::DataSet* lines,
                           QLineEdit* discountBox);

// The mode a line picker appends in for these lines: priced lines with a
// discount (1, or 100 over the current line) or, for lines that store no
// discount (stock documents), stock lines (2, or 102).
int linePickMode(const dataset::DataSet* lines, bool overCurrent = false);

// Installs the goods picker as the one every document entry form opens.
void installGoodsPicker();

// Adds an item of the "其它信息" menu whose handler gets the entry form.
void addMenuItem(DocumentEntryForm& f, QMenu* menu, const char* name, const QString& text,
                 const std::function<void(DocumentEntryForm&)>& handler);

// Shows a copy or source picker of the entry form modally (its "其它信息"
// items); the picker is made on first use as the entry form's child and
// starts from its opening list on every later showing.
template <class Picker>
void runDocumentPicker(DocumentEntryForm& f, QPointer<Picker>& picker) {
    if (!f.postPendingLine()) return;
    ::gSpSpbs.qtxzms = 1;
    if (!picker) picker = new Picker(&f, &f);
    else picker->showAgain();
    picker->exec();
    // One whose layout failed is made afresh at the next use.
    if (picker && picker->layoutFailed()) delete picker.data();
}

// Shows a line picker of the entry form modally; the picker stays (hidden)
// until the entry form, its parent, goes.
template <class Picker>
void runLinePicker(DocumentEntryForm& f, QPointer<Picker>& picker,
                   const std::function<void(Picker*, bool)>& prepare) {
    ui::guarded(&f, QStringLiteral("出现错误,可能是数据库连接中断引起的!"), [&] {
        if (!f.postPendingLine()) return;
        setLinePickParameters(&f.config(), f.warehouseName(), f.lines(), f.partnerDiscountBox());
        const bool created = !picker;
        if (created) picker = new Picker(&f);
        if (prepare) prepare(picker, created);
        picker->exec();
        ::gPickTarget = nullptr;
    });
}

template <class Picker>
KindForms::HooksMaker drawingHooks(const DocumentKind& kind, QPointer<Picker>& picker, DrawingMenu menu) {
    menu.draw = [&picker](DocumentEntryForm& f) { runDocumentPicker(f, picker); };
    return drawingHooks(kind, std::move(menu));
}

}  // namespace ld::family
