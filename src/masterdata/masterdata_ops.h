#pragma once

// Plain code of the master data: the descriptors of the dictionaries and tree
// dictionaries, their checks, adds, renames and deletes with the rule that a
// row still in use is never deleted, warehouse and tree codes, and the search
// statements of the search forms. Everything takes a Connection and values.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "kit/db/connection.h"

namespace ld::masterdata {

// ret 0 = done; otherwise message holds the text the operator is shown.
struct Outcome {
    int ret = 0;
    QString message;
    QString code;  // the code given to a new row, when one was made
    bool ok() const { return ret == 0; }
};

// A column of another table that holds a master row's code or name. It is
// consulted only when that table (and column) exist in the account set, so
// the check starts to work as later areas add their tables.
struct Reference {
    QString table;
    QString column;
    bool prefix = false;   // tree codes: the value's whole subtree counts
    QString message = {};  // what the operator is told; the kind's own text when empty
    // The column in the header and line tables of every registered document
    // kind, as they stand when the check runs (`table` is not used).
    bool inDocuments = false;
};

// A master table's copy of a name that must follow a rename (never documents).
struct NameCopy {
    QString table;
    QString keyColumn;   // where the renamed row's key is kept
    QString nameColumn;  // the copy rewritten; equal to keyColumn for name-keyed dictionaries
};

// References to master rows by these columns of the documents of every
// registered kind.
std::vector<Reference> inDocuments(const QStringList& columns, const QString& message = {});

// The first reference that still uses `value`, or nullptr.
const Reference* findUse(db::Connection& c, const std::vector<Reference>& refs, const QString& value);

// ---- one-column dictionaries (and warehouses) ----

enum class Dict { Warehouse, Unit, Settlement, Payment, Account, Currency, StockIn, StockOut, AdjustmentReason };

struct DictKind {
    Dict dict;
    QString table;       // "sp_ckb"
    QString field;       // the name column, the dictionary's key ("ckmc")
    QString codeField;   // a generated code column ("ckbh"), or empty
    QString noun;        // the field as messages name it ("仓库名称", "入库类别")
    QString caption;     // the picker's and list's caption
    QString formStem;    // abbreviation in form names ("ck" → Tsp_ckadd_frm)
    QString fieldTitle;  // column title of the name
    QString extraField;  // one more numeric column ("hl" of currencies), or empty
    QString extraTitle;
    bool forbidSlashes = false;
    // Rights of the add, modify and delete buttons.
    QString rightAdd, rightModify, rightDelete;
    // The right of 查询 and 查看 where the list has one; empty: both unguarded.
    QString rightFind;
    QString emptyMessage, duplicateMessage;
    QString addCaption, updateCaption, lookCaption, findCaption;
    QString inUseMessage;  // shown when the row is still used
    std::vector<Reference> uses;
    std::vector<NameCopy> copies;
};

const DictKind& dictKind(Dict d);
const std::vector<Dict>& allDicts();

// "SELECT * FROM t ORDER BY name" with LIMIT 100 for the pickers' first list.
QString dictListSql(const DictKind& k, bool firstHundred);

// A statement with its bound values.
struct Statement {
    QString sql;
    QVariantList values;
};
// The search of a search form: every row when the text is empty, otherwise the
// rows whose name contains the text as typed, ignoring letter case.
Statement dictSearch(const db::SqlDialect& d, const DictKind& k, const QString& text);

// The name checks of the entry forms: empty, "/" or "\" (warehouses), and a
// duplicate ignoring letter case; a rename that only changes the letter case
// is not a duplicate. `oldName` is empty when adding.
Outcome checkDictName(db::Connection& c, const DictKind& k, const QString& name, const QString& oldName = {});
// The next warehouse code: "CK" + four digits after the highest code of that
// form ("CK0001" for the first).
QString nextWarehouseCode(db::Connection& c);
Outcome addDictEntry(db::Connection& c, const DictKind& k, const QString& name, const QVariant& extra = {});
// Renames an entry and the master tables' copies of its name; saved documents
// keep theirs.
Outcome updateDictEntry(db::Connection& c, const DictKind& k, const QString& oldName, const QString& newName,
                        const QVariant& extra = {});
Outcome deleteDictEntry(db::Connection& c, const DictKind& k, const QString& name);

// ---- tree dictionaries ----

enum class Tree { Department, GoodsCategory, Region, Industry, PartnerCategory, PartnerSource };

struct TreeKind {
    Tree tree;
    QString table, codeField, nameField;
    QString caption;   // picker caption and the tree root's text
    QString formStem;  // "bm" → Tsp_bmadd_frm
    QString noun;      // "部门名称"
    bool uniqueNames = false;
    QString rightAdd, rightModify, rightDelete;
    std::vector<Reference> uses;
    std::vector<NameCopy> copies;
};

const TreeKind& treeKind(Tree t);
const std::vector<Tree>& allTrees();

inline constexpr int kTreeLevelWidth = 4;
QString treeRootCode();  // "0000"
// The code's parent ("0000" for a first-level code).
QString treeParent(const QString& code);

// The node `code` and every node below it, ordered by code; the root (or an
// empty code) lists the whole tree.
Statement treeSubtree(const TreeKind& k, const QString& code);

// The next free child code under `parent`: the highest child + 1, four digits.
// Callers hold the tree's lock (addTreeNode does), so two PCs never draw the same.
QString nextTreeCode(db::Connection& c, const TreeKind& k, const QString& parent);
Outcome addTreeNode(db::Connection& c, const TreeKind& k, const QString& parent, const QString& name);
Outcome renameTreeNode(db::Connection& c, const TreeKind& k, const QString& code, const QString& name);
Outcome deleteTreeNode(db::Connection& c, const TreeKind& k, const QString& code);

// Serialises writers of one dictionary across PCs: the sequence row `key` of
// sp_lsh is locked until the caller's transaction ends.
void lockSequence(db::Connection& c, const QString& key);

}  // namespace ld::masterdata
