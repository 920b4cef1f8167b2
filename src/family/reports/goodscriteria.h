#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "family/reports/report_query.h"
#include "kit/dataset/routines.h"
#include "goods/pickers/pickers_ops.h"

class Tsp_sp_zdyl_find_frm;

namespace ld::family::reports {

// The goods parts the search dialogs of reports and stock lists share: the
// goods "▼" and the custom-column criteria panel. UI thread.

// Runs the goods picker in its single-pick mode; the picked code, or nothing
// when the operator closed it without a pick.
std::optional<QString> pickGoodsCode();
// Frees the goods picker when it exists (a search dialog's closing).
void freeGoodsPicker();

// The filled rows of the criteria frame as the report layer takes them.
std::vector<CustomCriterion> customCriteriaOf(const std::vector<goods::CriterionRow>& rows);

// "Panel_zdyl" with the criteria frame "sp_sp_zdyl_find_frm1": one row per
// goods custom column usable in searches. load() reads the rows once and
// hides the panel when there are none; a failure says
// "添加自定义列时错误,可能是数据库连接中断引起的!".
class CustomCriteriaPanel : public QWidget {
public:
    explicit CustomCriteriaPanel(QWidget* parent);
    void load();
    Tsp_sp_zdyl_find_frm* frame() const { return m_frame; }
    // Posts the rows; false when a value was refused (the frame has said why).
    // A hidden panel gives no criterion.
    bool collect(std::vector<CustomCriterion>& out);

private:
    Tsp_sp_zdyl_find_frm* m_frame;
    bool m_loaded = false;
};

}  // namespace ld::family::reports

namespace ld::family {
// The goods custom columns documents show (definitions marked for pickers
// only are left out, and so is any code the program did not make).
std::vector<dataset::CustomColumn> documentCustomColumns();
// The same for an entry form's lines, which add them as the form is made: a
// definition whose code is not one the program makes cannot be read, and
// throws.
std::vector<dataset::CustomColumn> entryCustomColumns();
}  // namespace ld::family
