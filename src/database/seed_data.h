#pragma once

// Seed rows every new account set is created with. The data lives in plain
// tables so the schema code only has to copy it into the database.

#include <QString>
#include <vector>

namespace ld::database {

// One node of the rights tree (`sp_xtqxb`). Parent nodes (menu group, item,
// function) come before their children; `parent` is the code of the node
// above, empty for the menu groups.
struct RightNode {
    const char* code;     // "04a3f1k5z"; menu groups are the two digits + "z"
    const char* parent;   // code of the node above ("" for a menu group)
    const char* caption;  // the node's caption shown in the rights editor
};

// One item of the data clearing (`sp_sjqkb`). A document kind's item names
// its number prefix: what it empties are the tables the kind registers, its
// header and every line set. An item of no kind names its tables. The kinds'
// items follow from the kinds registered when the items are asked for.
struct ClearingItem {
    const char* caption;  // the document kind's caption, or "恢复初始设置"
    const char* tables;   // an item of no kind: the tables it empties, separated by ","
    const char* prefix;   // the kind's number prefix, whose `sp_lsh` row is removed too ("" for none)
};

// The rights tree, the registered document kinds' list nodes in their places.
std::vector<RightNode> rightsTree();
std::vector<ClearingItem> clearingItems();

}  // namespace ld::database
