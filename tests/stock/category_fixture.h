#pragma once

#include <QString>

#include "kit/db/connection.h"
#include "masterdata/masterdata_ops.h"

namespace ld::test {

// A small goods-category tree: 食品 with 饮料 below it, and 五金.
struct SampleCategories {
    QString food, drink, hardware;
};

inline SampleCategories addSampleCategories(db::Connection& c) {
    const masterdata::TreeKind& k = masterdata::treeKind(masterdata::Tree::GoodsCategory);
    SampleCategories out;
    out.food = masterdata::addTreeNode(c, k, {}, QStringLiteral("食品")).code;
    out.drink = masterdata::addTreeNode(c, k, out.food, QStringLiteral("饮料")).code;
    out.hardware = masterdata::addTreeNode(c, k, {}, QStringLiteral("五金")).code;
    return out;
}

}  // namespace ld::test
