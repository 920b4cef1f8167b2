#pragma once

#include <QString>
#include <vector>

#include "family/documentkind.h"
#include "family/entry_settings.h"
#include "family/headersections.h"

class QLineEdit;
class QMenu;
class QWidget;

namespace ld::dataset {
struct CustomColumn;
}

namespace ld::family {

// What an editor of line sets (LineSetEditor) and the sources of its lines
// ask of the form they edit lines on: the sets' descriptions, the goods
// custom columns, posting and counting lines, the goods frame, and the few
// header values a source fills or prices lines by. A document's entry form
// is one host; any other form whose lines name goods can be one too. Each
// editor keeps its host for its whole life. UI thread only.
class LineHost {
public:
    // The form itself: the parent of the editors' messages and pickers.
    virtual QWidget* hostWidget() = 0;
    // Line set `set` with its columns, rules and designed grid columns, and
    // the key its grid's saved widths and order are read under.
    virtual LineSet lineSetAt(int set) const = 0;
    virtual QString linesLayout(int set) const = 0;
    // The goods custom columns the lines of goods carry.
    virtual const std::vector<dataset::CustomColumn>& customColumns() const = 0;
    // False when the custom columns could not be read as the form was made:
    // the lines then skip their saved layout too.
    virtual bool customColumnsRead() const { return true; }
    // The items of line set `set`'s "其它信息" menu; none by default.
    virtual void fillOtherMenu(QMenu* /*menu*/, int /*set*/) {}

    // Posts a line being edited in any set before a picker opens; false after the message.
    virtual bool postPendingLine() = 0;
    // The lines changed: 保存, 删行 and 删除全部 follow them.
    virtual void updateSaveEnabled() = 0;
    // While true the lines take nothing (a saved document until 开新单).
    virtual bool linesClosed() const = 0;
    // The goods frame shows `spbh`, empty for none.
    virtual void showGoods(const QString& spbh) = 0;

    // The number of what the form shows, written into each line posted.
    virtual QString number() const = 0;
    // The entry settings lines are priced and counted by.
    virtual const EntryConfig& config() const = 0;
    // A line's quantity and amount are never below zero.
    virtual bool nonNegativeLines() const = 0;
    // The warehouse line set `set`'s stock moves in, and the header
    // warehouse's code; none without warehouses.
    virtual QString setWarehouseName(int /*set*/) const { return {}; }
    virtual QString warehouseCode() const { return {}; }
    // The partner's discount and its box the goods picker reads; none without a partner.
    virtual QString partnerDiscount() const { return {}; }
    virtual QLineEdit* partnerDiscountBox() const { return nullptr; }
    // The header's sections; none by default.
    virtual const HeaderSections& headerSections() const;

    // The header section of type S, nullptr when the form has none.
    template <class S>
    S* findSection() const {
        for (const std::unique_ptr<HeaderSection>& s : headerSections())
            if (auto* found = dynamic_cast<S*>(s.get())) return found;
        return nullptr;
    }

protected:
    ~LineHost() = default;
};

}  // namespace ld::family
