// Seed rows of the rights tree (sp_xtqxb) and of the data-clearing items
// (sp_sjqkb), which every account set is brought up to. The clearing items
// follow from the registered kinds.

#include "database/seed_data.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "database/document_tables.h"

namespace ld::database {

namespace {

// The clearing items' texts come from the registered kinds; the rows keep
// them as C strings like the rights tree's, so each text is kept once for the
// program's life.
const char* internedText(const QString& text) {
    static QMutex lock;
    static std::set<std::string> texts;
    QMutexLocker hold(&lock);
    return texts.insert(text.toStdString()).first->c_str();
}

// The nodes kept here; the document kinds' list nodes and the report
// screens' nodes, with their buttons, are added by rightsTree from the
// registered kinds and reports.
const std::vector<RightNode>& keptNodes() {
    static const std::vector<RightNode> nodes = {
        {"03z", "", "基础信息"},
        {"03a1z", "03z", "人员"},
        {"03a1f1z", "03a1z", "人员信息"},
        {"03a1f1k1z", "03a1f1z", "添加"},
        {"03a1f1k2z", "03a1f1z", "修改"},
        {"03a1f1k3z", "03a1f1z", "删除"},
        {"03a1f2z", "03a1z", "部门信息"},
        {"03a1f2k1z", "03a1f2z", "添加"},
        {"03a1f2k2z", "03a1f2z", "修改"},
        {"03a1f2k3z", "03a1f2z", "删除"},
        {"03a2z", "03z", "往来单位"},
        {"03a2f1z", "03a2z", "往来单位信息"},
        {"03a2f1k1z", "03a2f1z", "添加"},
        {"03a2f1k2z", "03a2f1z", "修改"},
        {"03a2f1k3z", "03a2f1z", "删除"},
        {"03a2f2z", "03a2z", "往来单位分类"},
        {"03a2f2k1z", "03a2f2z", "添加"},
        {"03a2f2k2z", "03a2f2z", "修改"},
        {"03a2f2k3z", "03a2f2z", "删除"},
        {"03a2f3z", "03a2z", "往来单位来源"},
        {"03a2f3k1z", "03a2f3z", "添加"},
        {"03a2f3k2z", "03a2f3z", "修改"},
        {"03a2f3k3z", "03a2f3z", "删除"},
        {"03a2f4z", "03a2z", "地区信息"},
        {"03a2f4k1z", "03a2f4z", "添加"},
        {"03a2f4k2z", "03a2f4z", "修改"},
        {"03a2f4k3z", "03a2f4z", "删除"},
        {"03a2f5z", "03a2z", "行业信息"},
        {"03a2f5k1z", "03a2f5z", "添加"},
        {"03a2f5k2z", "03a2f5z", "修改"},
        {"03a2f5k3z", "03a2f5z", "删除"},
        {"03a3z", "03z", "商品"},
        {"03a3f1z", "03a3z", "商品信息"},
        {"03a3f1k1z", "03a3f1z", "添加"},
        {"03a3f1k2z", "03a3f1z", "修改"},
        {"03a3f1k3z", "03a3f1z", "删除"},
        {"03a3f1k4z", "03a3f1z", "查询"},
        {"03a3f1k5z", "03a3f1z", "打印"},
        {"03a3f1k6z", "03a3f1z", "设计"},
        {"03a3f1k7z", "03a3f1z", "导出(无默认图)"},
        {"03a3f1k8z", "03a3f1z", "导出(有默认图)"},
        {"03a3f1k9z", "03a3f1z", "设置"},
        {"03a3f1l1z", "03a3f1z", "网格列"},
        {"03a3f2z", "03a3z", "商品分类信息"},
        {"03a3f2k1z", "03a3f2z", "添加"},
        {"03a3f2k2z", "03a3f2z", "修改"},
        {"03a3f2k3z", "03a3f2z", "删除"},
        {"03a3f3z", "03a3z", "商品单位信息"},
        {"03a3f3k1z", "03a3f3z", "添加"},
        {"03a3f3k2z", "03a3f3z", "修改"},
        {"03a3f3k3z", "03a3f3z", "删除"},
        {"03a3f8z", "03a3z", "条码信息"},
        {"03a3f8k5z", "03a3f8z", "打印"},
        {"03a3f8k6z", "03a3f8z", "设计"},
        {"03a3f8k7z", "03a3f8z", "导出(无默认图)"},
        {"03a3f8k8z", "03a3f8z", "导出(有默认图)"},
        {"03a3f8k9z", "03a3f8z", "设置"},
        {"03a3f8l1z", "03a3f8z", "网格列"},
        {"03a4z", "03z", "仓库"},
        {"03a4f1z", "03a4z", "仓库信息"},
        {"03a4f1k1z", "03a4f1z", "添加"},
        {"03a4f1k2z", "03a4f1z", "修改"},
        {"03a4f1k3z", "03a4f1z", "删除"},
        {"03a5z", "03z", "财务资料"},
        {"03a5f1z", "03a5z", "结帐方式"},
        {"03a5f1k1z", "03a5f1z", "添加"},
        {"03a5f1k2z", "03a5f1z", "修改"},
        {"03a5f1k3z", "03a5f1z", "删除"},
        {"03a5f2z", "03a5z", "支付方式"},
        {"03a5f2k1z", "03a5f2z", "添加"},
        {"03a5f2k2z", "03a5f2z", "修改"},
        {"03a5f2k3z", "03a5f2z", "删除"},
        {"03a5f3z", "03a5z", "帐户信息"},
        {"03a5f3k1z", "03a5f3z", "添加"},
        {"03a5f3k2z", "03a5f3z", "修改"},
        {"03a5f3k3z", "03a5f3z", "删除"},
        {"03a5f4z", "03a5z", "币别与汇率"},
        {"03a5f4k1z", "03a5f4z", "添加"},
        {"03a5f4k2z", "03a5f4z", "修改"},
        {"03a5f4k3z", "03a5f4z", "删除"},
        {"04z", "", "采购管理"},
        {"04a1z", "04z", "采购申请"},
        {"04a2z", "04z", "采购订单"},
        {"04a3z", "04z", "采购进货"},
        {"04a4z", "04z", "采购退货"},
        {"04a5z", "04z", "采购换货"},
        {"04a6z", "04z", "采购进退换货统计"},
        {"05z", "", "销售管理"},
        {"05a1z", "05z", "销售报价"},
        {"05a2z", "05z", "销售订单"},
        {"05a3z", "05z", "销售出货"},
        {"05a4z", "05z", "销售退货"},
        {"05a5z", "05z", "销售换货"},
        {"05a6z", "05z", "销售出退换货统计"},
        {"05a7z", "05z", "销售排行榜"},
        {"05a8z", "05z", "销售明细与汇总"},
        {"05a9z", "05z", "销售业绩分析"},
        {"06z", "", "库存管理"},
        {"06a1z", "06z", "领料单"},
        {"06a2z", "06z", "领料归还单"},
        {"06a3z", "06z", "生产入库"},
        {"06a4z", "06z", "领用单"},
        {"06a5z", "06z", "领用归还单"},
        {"06a6z", "06z", "外发加工出库"},
        {"06a7z", "06z", "外发加工入库"},
        {"06a8z", "06z", "商品调拨"},
        {"06a9z", "06z", "库存调整"},
        {"06a9f4z", "06a9z", "库存调整原因"},
        {"06a9f4k1z", "06a9f4z", "添加"},
        {"06a9f4k2z", "06a9f4z", "修改"},
        {"06a9f4k3z", "06a9f4z", "删除"},
        {"06a9f4k4z", "06a9f4z", "查询"},
        {"06b1z", "06z", "商品盘点"},
        {"06b1f1z", "06b1z", "盘点开启与关闭"},
        {"06b1f1k1z", "06b1f1z", "开启/关闭盘点"},
        {"06b1f1k2z", "06b1f1z", "全部"},
        {"06b2z", "06z", "借入单"},
        {"06b3z", "06z", "借入归还单"},
        {"06b4z", "06z", "借出单"},
        {"06b5z", "06z", "借出归还单"},
        {"06b6z", "06z", "赠送单"},
        {"06b7z", "06z", "获赠单"},
        {"06b8z", "06z", "组装与拆卸"},
        {"06b8f4z", "06b8z", "商品构造表"},
        {"06b8f4k1z", "06b8f4z", "添加"},
        {"06b8f4k2z", "06b8f4z", "修改"},
        {"06b8f4k3z", "06b8f4z", "删除"},
        {"06b8f4k4z", "06b8f4z", "查询"},
        {"06b8f4k5z", "06b8f4z", "打印"},
        {"06b8f4k6z", "06b8f4z", "设计"},
        {"06b8f4k7z", "06b8f4z", "导出(无默认图)"},
        {"06b8f4k8z", "06b8f4z", "导出(有默认图)"},
        {"06b8f4k9z", "06b8f4z", "设置"},
        {"06b8f4l1z", "06b8f4z", "网格列"},
        {"06b9z", "06z", "其它入库"},
        {"06b9f4z", "06b9z", "入库类别"},
        {"06b9f4k1z", "06b9f4z", "添加"},
        {"06b9f4k2z", "06b9f4z", "修改"},
        {"06b9f4k3z", "06b9f4z", "删除"},
        {"06c1z", "06z", "其它出库"},
        {"06c1f4z", "06c1z", "出库类别"},
        {"06c1f4k1z", "06c1f4z", "添加"},
        {"06c1f4k2z", "06c1f4z", "修改"},
        {"06c1f4k3z", "06c1f4z", "删除"},
        {"06c2z", "06z", "商品库存信息"},
        {"06c2f1z", "06c2z", "查询"},
        {"06c2f2z", "06c2z", "打印"},
        {"06c2f3z", "06c2z", "设计"},
        {"06c2f4z", "06c2z", "导出(无默认图)"},
        {"06c2f5z", "06c2z", "导出(有默认图)"},
        {"06c2f6z", "06c2z", "网格列"},
        {"06c4z", "06z", "库存报警信息"},
        {"06c4f1z", "06c4z", "查询"},
        {"06c4f2z", "06c4z", "打印"},
        {"06c4f3z", "06c4z", "设计"},
        {"06c4f4z", "06c4z", "导出(无默认图)"},
        {"06c4f5z", "06c4z", "导出(有默认图)"},
        {"06c4f6z", "06c4z", "网格列"},
        {"07z", "", "财务管理"},
        {"07a1z", "07z", "收款单"},
        {"07a2z", "07z", "付款单"},
        {"07a3z", "07z", "预收冲应收"},
        {"07a3f1z", "07a3z", "预收冲应收管理"},
        {"07a3f1k1z", "07a3f1z", "冲款"},
        {"07a3f1k2z", "07a3f1z", "完成"},
        {"07a3f1k3z", "07a3f1z", "删除"},
        {"07a3f1k4z", "07a3f1z", "查询"},
        {"07a3f1k5z", "07a3f1z", "打印"},
        {"07a3f1k6z", "07a3f1z", "设计"},
        {"07a3f1k7z", "07a3f1z", "导出"},
        {"07a3f1k8z", "07a3f1z", "设置"},
        {"07a3f1k9z", "07a3f1z", "网格列"},
        {"07a4z", "07z", "预付冲应付"},
        {"07a4f1z", "07a4z", "预付冲应付管理"},
        {"07a4f1k1z", "07a4f1z", "冲款"},
        {"07a4f1k2z", "07a4f1z", "完成"},
        {"07a4f1k3z", "07a4f1z", "删除"},
        {"07a4f1k4z", "07a4f1z", "查询"},
        {"07a4f1k5z", "07a4f1z", "打印"},
        {"07a4f1k6z", "07a4f1z", "设计"},
        {"07a4f1k7z", "07a4f1z", "导出"},
        {"07a4f1k8z", "07a4f1z", "设置"},
        {"07a4f1k9z", "07a4f1z", "网格列"},
        {"09z", "", "系统设置"},
        {"09a4z", "09z", "商品成本计算方式"},
    };
    return nodes;
}

// The buttons of a document list, each a right under the list's node.
constexpr std::pair<const char*, const char*> kListButtons[] = {
    {"k1", "添加"}, {"k2", "修改"}, {"k3", "删除"},     {"k4", "查询"},           {"k5", "审核"},
    {"k6", "反审"}, {"k7", "作废"}, {"k8", "打印"},     {"k9", "设计"},           {"l1", "导出"},
    {"l2", "导出(有默认图)"},       {"l3", "设置"},     {"l4", "网格列"}};

// The node a stem's node stands under: the stem without its last letter and
// number ("06b1f2": "06b1z"; "04a7": "04z").
QString parentOf(const QString& stem) {
    qsizetype at = stem.size();
    while (at > 0 && stem[at - 1].isDigit()) --at;
    return at > 2 ? stem.left(at - 1) + u'z' : QString();
}

}  // namespace

// Right codes: two-digit menu group + item letter and digit, optionally
// "f" + function digit, optionally "k"/"l" + button digit, always ending in
// "z". Report windows without a function part number their buttons with
// "f" directly under the item. Rows are depth-first, parents first, so the
// rights editor can build the tree in a single pass; the nodes under one
// parent stand in the order of their codes, so each registered list and
// report finds its place among the nodes kept here.
std::vector<RightNode> rightsTree() {
    std::vector<RightNode> nodes = keptNodes();
    const auto addScreen = [&nodes](const QString& stem, const QString& caption,
                                     const std::vector<std::pair<QString, QString>>& buttons) {
        const QString node = stem + u'z';
        nodes.push_back({internedText(node), internedText(parentOf(stem)), internedText(caption)});
        for (const auto& [button, text] : buttons)
            nodes.push_back({internedText(stem + button + u'z'), internedText(node), internedText(text)});
    };
    for (const KindFacts& f : registeredKindFacts()) {
        if (f.listRights.isEmpty()) continue;
        std::vector<std::pair<QString, QString>> buttons = f.listButtons;
        if (buttons.empty())
            for (const auto& [button, caption] : kListButtons)
                buttons.push_back({QLatin1String(button), QString::fromUtf8(caption)});
        addScreen(f.listRights, f.listCaption, buttons);
    }
    for (const ReportFacts& f : registeredReportFacts())
        if (!f.rights.isEmpty()) addScreen(f.rights, f.caption, f.buttons);

    // Each code once (the first holds), children by code under their parent.
    QSet<QString> seen;
    QHash<QString, std::vector<const RightNode*>> children;
    for (const RightNode& n : nodes) {
        const QString code = QString::fromUtf8(n.code);
        if (seen.contains(code)) continue;
        seen.insert(code);
        children[QString::fromUtf8(n.parent)].push_back(&n);
    }
    for (auto& list : children)
        std::sort(list.begin(), list.end(),
                  [](const RightNode* a, const RightNode* b) { return std::strcmp(a->code, b->code) < 0; });
    std::vector<RightNode> out;
    QSet<QString> placed;
    const auto walk = [&](const auto& self, const QString& parent) -> void {
        for (const RightNode* n : children.value(parent)) {
            out.push_back(*n);
            placed.insert(QString::fromUtf8(n->code));
            self(self, QString::fromUtf8(n->code));
        }
    };
    walk(walk, QString());
    // A node whose parent is missing still reaches the tree, last.
    for (const RightNode& n : nodes) {
        const QString code = QString::fromUtf8(n.code);
        if (!placed.contains(code)) {
            placed.insert(code);
            out.push_back(n);
            walk(walk, code);
        }
    }
    return out;
}

// One item per registered document kind with a caption, by its number
// prefix, in the catalogue's order; then the restoring of the initial
// settings. Kinds that share their tables (purchase receipt/return/exchange,
// sales delivery/return/exchange) lose only their own rows unless every kind
// of the table is chosen.
std::vector<ClearingItem> clearingItems() {
    std::vector<ClearingItem> items;
    for (const KindFacts& f : registeredKindFacts())
        if (!f.caption.isEmpty()) items.push_back({internedText(f.caption), "", internedText(f.prefix)});
    items.push_back({"恢复初始设置", "sp_szb,sp_kdszb", ""});
    return items;
}

}  // namespace ld::database
