#include "shell/session.h"
#include "shell/shell_ops.h"
#include "family/reports/goodscriteria.h"

#include <stdexcept>

#include <QVBoxLayout>

#include "goods/pickers/line_ops.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

std::optional<QString> pickGoodsCode() {
    gSpSpbs.spxzms = goods::kPickSingle;
    gScanBarcode.clear();
    if (!sp_spselect_frm) sp_spselect_frm = new Tsp_spselect_frm();
    sp_spselect_frm->PickOnce = u"Y"_s;
    sp_spselect_frm->exec();
    if (gSp.xzcs != 2) return std::nullopt;
    return gSp.spbh;
}

void freeGoodsPicker() { delete sp_spselect_frm.data(); }

std::vector<CustomCriterion> customCriteriaOf(const std::vector<goods::CriterionRow>& rows) {
    std::vector<CustomCriterion> out;
    for (const goods::CriterionRow& r : rows) {
        if (r.zdnr.isEmpty()) continue;
        out.push_back({.zdbh = r.zdbh,
                       .numeric = r.nx == u"数字"_s,
                       .commonValues = !r.cyz.trimmed().isEmpty(),
                       .value = r.zdnr});
    }
    return out;
}

CustomCriteriaPanel::CustomCriteriaPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Panel_zdyl"_s);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_frame = new Tsp_sp_zdyl_find_frm(this);
    v->addWidget(m_frame);
}

void CustomCriteriaPanel::load() {
    if (m_loaded) return;
    m_loaded = true;
    ui::guarded(this, u"添加自定义列时错误,可能是数据库连接中断引起的!"_s,
                [this] { m_frame->setRows(loginCriterionRows(false)); });
    setVisible(m_frame->rowCount() > 0);
}

bool CustomCriteriaPanel::collect(std::vector<CustomCriterion>& out) {
    out.clear();
    if (isHidden()) return true;
    if (!m_frame->postRows()) return false;
    out = customCriteriaOf(m_frame->rows());
    return true;
}

}  // namespace ld::family::reports

namespace ld::family {

namespace {

// The login's definitions shown in documents; `unusable` decides what a
// definition whose code is not a custom column's does.
enum class Unusable { Skipped, Fails };
std::vector<dataset::CustomColumn> shownCustomColumns(Unusable unusable) {
    std::vector<dataset::CustomColumn> out;
    for (const auto& c : shell::customColumns()) {
        if (c.zdjzbxs == u"Y"_s) continue;
        if (!reports::isCustomColumnCode(c.zdbh)) {
            if (unusable == Unusable::Fails) throw std::runtime_error("a goods custom column's code cannot be read");
            continue;
        }
        out.push_back({.zdbh = c.zdbh, .zdmc = c.zdmc, .zdnx = c.zdnx, .zdcd = c.zdcd.toInt(),
                       .xskd = c.xskd.toInt() > 0 ? c.xskd.toInt() : 80, .zdjzbxs = c.zdjzbxs});
    }
    return out;
}

}  // namespace

std::vector<dataset::CustomColumn> documentCustomColumns() { return shownCustomColumns(Unusable::Skipped); }

std::vector<dataset::CustomColumn> entryCustomColumns() { return shownCustomColumns(Unusable::Fails); }

}  // namespace ld::family
