#include "masterdata/masterdata_ops.h"

#include <QHash>
#include <QSet>

#include "database/document_tables.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

std::vector<Reference> inDocuments(const QStringList& columns, const QString& message) {
    std::vector<Reference> out;
    for (const QString& col : columns) out.push_back({.column = col, .message = message, .inDocuments = true});
    return out;
}

namespace {

std::vector<Reference> join(std::vector<Reference> a, const std::vector<Reference>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const QString kSaveError = u"保存数据时出现错误!"_s;

// `right` is the stem of the list's right: "k1z", "k2z" and "k3z" after it
// guard adding, changing and deleting.
DictKind makeDict(Dict d, const char* table, const char* field, const char* noun, const char* caption,
                  const char* stem, const char* title, const char* right) {
    DictKind k;
    k.dict = d;
    k.table = QString::fromLatin1(table);
    k.field = QString::fromLatin1(field);
    k.noun = QString::fromUtf8(noun);
    k.caption = QString::fromUtf8(caption);
    k.formStem = QString::fromLatin1(stem);
    k.fieldTitle = QString::fromUtf8(title);
    k.emptyMessage = k.noun + u"不能为空!"_s;
    k.duplicateMessage = u"已经存在这个"_s + k.noun + u",请输入另外一个!"_s;
    k.addCaption = u"添加"_s + k.caption;
    k.updateCaption = u"修改"_s + k.caption;
    k.lookCaption = u"查看"_s + k.caption;
    k.findCaption = u"查询"_s + k.caption;
    k.inUseMessage = u"这个"_s + k.noun + u"已经被使用,不能删除!"_s;
    const QString r = QString::fromLatin1(right);
    k.rightAdd = r + u"k1z"_s;
    k.rightModify = r + u"k2z"_s;
    k.rightDelete = r + u"k3z"_s;
    return k;
}

std::vector<DictKind> buildDicts() {
    std::vector<DictKind> out;

    DictKind ck =
        makeDict(Dict::Warehouse, "sp_ckb", "ckmc", "仓库名称", "仓库信息", "ck", "仓库名称", "03a4f1");
    ck.codeField = u"ckbh"_s;
    ck.forbidSlashes = true;
    ck.inUseMessage = u"这个仓库已经被单据使用,不能删除!"_s;
    // Any stock row blocks the delete, whatever its quantity.
    const QString stockMessage = u"这个仓库已经有商品库存信息了,不能删除!"_s;
    ck.uses = join({{.table = u"sp_spkcb"_s, .column = u"ckbh"_s, .message = stockMessage},
                    {.table = u"sp_spkclslsb"_s, .column = u"ckbh"_s, .message = stockMessage}},
                   inDocuments({u"ckbh"_s, u"rkckbh"_s, u"ckckbh"_s}));
    out.push_back(ck);

    DictKind dw =
        makeDict(Dict::Unit, "sp_dwb", "dwmc", "单位名称", "商品单位信息", "dw", "单位名称", "03a3f3");
    dw.inUseMessage = u"这个单位已经被商品或单据使用,不能删除!"_s;
    // Goods, their units and partner links, and the goods structures keep
    // unit names besides the documents.
    dw.uses = join({{.table = u"sp_spb"_s, .column = u"spdwmc"_s},
                    {.table = u"sp_sp_dwb"_s, .column = u"dwmc"_s},
                    {.table = u"sp_sp_khb"_s, .column = u"jydw"_s},
                    {.table = u"sp_sp_gysb"_s, .column = u"jydw"_s},
                    {.table = u"sp_spgzb"_s, .column = u"spdwmc"_s},
                    {.table = u"sp_spgzjlb"_s, .column = u"spdwmc"_s}},
                   inDocuments({u"spdwmc"_s}));
    dw.copies = {{u"sp_spb"_s, u"spdwmc"_s, u"spdwmc"_s},
                 {u"sp_sp_dwb"_s, u"dwmc"_s, u"dwmc"_s},
                 {u"sp_sp_khb"_s, u"jydw"_s, u"jydw"_s}};
    out.push_back(dw);

    DictKind jz =
        makeDict(Dict::Settlement, "sp_jzfsb", "jzfs", "结帐方式", "结帐方式", "jzfs", "结帐方式", "03a5f1");
    jz.caption = u"结帐方式"_s;
    jz.uses = join({{.table = u"sp_wldwb"_s, .column = u"jzfs"_s}}, inDocuments({u"jzfs"_s}));
    jz.copies = {{u"sp_wldwb"_s, u"jzfs"_s, u"jzfs"_s}};
    out.push_back(jz);

    DictKind zf =
        makeDict(Dict::Payment, "sp_zffsb", "zffs", "支付方式", "支付方式", "zffs", "支付方式", "03a5f2");
    zf.uses = inDocuments({u"zffs"_s});
    out.push_back(zf);

    DictKind zh =
        makeDict(Dict::Account, "sp_zhxxb", "zhmc", "帐户名称", "帐户信息", "zhxx", "帐户名称", "03a5f3");
    zh.uses = inDocuments({u"zhmc"_s});
    out.push_back(zh);

    DictKind bb = makeDict(Dict::Currency, "sp_bbyhlb", "bbmc", "币别名称", "币别与汇率", "bbyhl", "币别名称",
                           "03a5f4");
    bb.extraField = u"hl"_s;
    bb.extraTitle = u"汇率"_s;
    bb.uses = join({{.table = u"sp_wldwb"_s, .column = u"bbmc"_s}}, inDocuments({u"bbmc"_s}));
    bb.copies = {{u"sp_wldwb"_s, u"bbmc"_s, u"bbmc"_s}};
    out.push_back(bb);

    // A category a document names cannot go: the document's next update
    // save would refuse the name it keeps.
    DictKind rk =
        makeDict(Dict::StockIn, "sp_rklbb", "rklb", "入库类别", "入库类别", "rklb", "入库类别", "06b9f4");
    rk.uses = {{.table = u"sp_sprkb"_s, .column = u"rklb"_s}};
    out.push_back(rk);

    DictKind ckl =
        makeDict(Dict::StockOut, "sp_cklbb", "cklb", "出库类别", "出库类别", "cklb", "出库类别", "06c1f4");
    ckl.uses = {{.table = u"sp_spckb"_s, .column = u"cklb"_s}};
    out.push_back(ckl);

    // The reasons of stock adjustments: a reason an adjustment gives stays.
    DictKind yy = makeDict(Dict::AdjustmentReason, "sp_kctzyyb", "kctzyy", "库存调整原因", "库存调整原因", "kctzyy",
                           "库存调整原因", "06a9f4");
    yy.uses = {{.table = u"sp_kctzb"_s, .column = u"kctzyy"_s}};
    yy.rightFind = u"06a9f4k4z"_s;  // this list alone guards its search
    out.push_back(yy);
    return out;
}

TreeKind makeTree(Tree t, const char* table, const char* code, const char* name, const char* caption,
                  const char* stem, const char* noun, const char* right) {
    TreeKind k;
    k.tree = t;
    k.table = QString::fromLatin1(table);
    k.codeField = QString::fromLatin1(code);
    k.nameField = QString::fromLatin1(name);
    k.caption = QString::fromUtf8(caption);
    k.formStem = QString::fromLatin1(stem);
    k.noun = QString::fromUtf8(noun);
    const QString r = QString::fromLatin1(right);
    k.rightAdd = r + u"k1z"_s;
    k.rightModify = r + u"k2z"_s;
    k.rightDelete = r + u"k3z"_s;
    return k;
}

std::vector<TreeKind> buildTrees() {
    std::vector<TreeKind> out;
    TreeKind bm = makeTree(Tree::Department, "sp_bmb", "bmbh", "bmmc", "部门信息", "bm", "部门", "03a1f2");
    bm.uses = join({{.table = u"sp_ryb"_s, .column = u"bmbh"_s, .prefix = true},
                    {.table = u"sp_wldwb"_s, .column = u"bmbh"_s, .prefix = true}},
                   inDocuments({u"bmbh"_s}));
    for (auto& r : bm.uses) r.prefix = true;
    bm.copies = {{u"sp_ryb"_s, u"bmbh"_s, u"rybm"_s}, {u"sp_wldwb"_s, u"bmbh"_s, u"bmmc"_s}};
    out.push_back(bm);

    // Goods look categories up by name, so category names are unique.
    TreeKind fl =
        makeTree(Tree::GoodsCategory, "sp_flb", "flbh", "flmc", "商品分类信息", "fl", "分类名称", "03a3f2");
    fl.uniqueNames = true;
    fl.uses = {{.table = u"sp_spb"_s,
                .column = u"spflbh"_s,
                .prefix = true,
                .message = u"这个分类下已经有商品信息了,不能删除!"_s}};
    fl.copies = {{u"sp_spb"_s, u"spflbh"_s, u"spflmc"_s}};
    out.push_back(fl);

    TreeKind dq = makeTree(Tree::Region, "sp_dqb", "dqbh", "dqmc", "地区信息", "dq", "地区", "03a2f4");
    dq.uses = {{.table = u"sp_wldwb"_s, .column = u"dqbh"_s, .prefix = true}};
    dq.copies = {{u"sp_wldwb"_s, u"dqbh"_s, u"dqmc"_s}};
    out.push_back(dq);

    TreeKind hy = makeTree(Tree::Industry, "sp_hyb", "hybh", "hymc", "行业信息", "hy", "行业", "03a2f5");
    hy.uses = {{.table = u"sp_wldwb"_s, .column = u"hybh"_s, .prefix = true}};
    hy.copies = {{u"sp_wldwb"_s, u"hybh"_s, u"hymc"_s}};
    out.push_back(hy);

    TreeKind wf = makeTree(Tree::PartnerCategory, "sp_wldwflb", "flbh", "flmc", "往来单位分类", "wldwfl",
                           "往来单位分类", "03a2f2");
    wf.uses = {{.table = u"sp_wldwb"_s, .column = u"wldwflbh"_s, .prefix = true}};
    wf.copies = {{u"sp_wldwb"_s, u"wldwflbh"_s, u"wldwflmc"_s}};
    out.push_back(wf);

    TreeKind wl = makeTree(Tree::PartnerSource, "sp_wldwlyb", "lybh", "lymc", "往来单位来源", "wldwly",
                           "往来单位来源", "03a2f3");
    wl.uses = {{.table = u"sp_wldwb"_s, .column = u"wldwlybh"_s, .prefix = true}};
    wl.copies = {{u"sp_wldwb"_s, u"wldwlybh"_s, u"wldwlymc"_s}};
    out.push_back(wl);
    return out;
}

QSet<QString> existingTables(db::Connection& c) {
    QSet<QString> out;
    for (const QString& t : c.tables()) out.insert(t.toLower());
    return out;
}

bool containsSlash(const QString& s) {
    return s.contains(u'/') || s.contains(u'\\');
}

}  // namespace

const Reference* findUse(db::Connection& c, const std::vector<Reference>& refs, const QString& value) {
    const QSet<QString> tables = existingTables(c);
    const QStringList documents = database::registeredDocumentTableNames();
    QHash<QString, QSet<QString>> columns;
    for (const Reference& r : refs) {
        for (const QString& table : r.inDocuments ? documents : QStringList{r.table}) {
            if (!tables.contains(table)) continue;
            if (!columns.contains(table)) {
                QSet<QString> cols;
                for (const QString& col : c.columns(table)) cols.insert(col.toLower());
                columns.insert(table, cols);
            }
            if (!columns.value(table).contains(r.column)) continue;
            const bool used =
                r.prefix ? c.exists(u"SELECT 1 FROM "_s + table + u" WHERE "_s + r.column +
                                        u" LIKE ? ESCAPE '\\' LIMIT 1"_s,
                                    {db::SqlDialect::startsWithPattern(value)})
                         : c.exists(u"SELECT 1 FROM "_s + table + u" WHERE "_s + r.column + u" = ? LIMIT 1"_s,
                                    {value});
            if (used) return &r;
        }
    }
    return nullptr;
}

const DictKind& dictKind(Dict d) {
    static const std::vector<DictKind> kinds = buildDicts();
    for (const DictKind& k : kinds)
        if (k.dict == d) return k;
    return kinds.front();
}

const std::vector<Dict>& allDicts() {
    static const std::vector<Dict> all = {Dict::Warehouse, Dict::Unit,     Dict::Settlement, Dict::Payment,
                                          Dict::Account,   Dict::Currency, Dict::StockIn,    Dict::StockOut,
                                          Dict::AdjustmentReason};
    return all;
}

QString dictListSql(const DictKind& k, bool firstHundred) {
    return u"SELECT * FROM "_s + k.table + u" ORDER BY "_s + k.field +
           (firstHundred ? u" LIMIT 100"_s : QString());
}

Statement dictSearch(const db::SqlDialect& d, const DictKind& k, const QString& text) {
    Statement s{u"SELECT * FROM "_s + k.table, {}};
    if (!text.isEmpty()) {
        s.sql += u" WHERE "_s + d.likeInsensitive(k.field);
        s.values << db::SqlDialect::containsPattern(text);
    }
    s.sql += u" ORDER BY "_s + k.field;
    return s;
}

Outcome checkDictName(db::Connection& c, const DictKind& k, const QString& name, const QString& oldName) {
    if (name.isEmpty()) return {1, k.emptyMessage};
    if (k.forbidSlashes && containsSlash(name)) return {1, u"仓库名称中不能存在特殊符号/与\\!"_s};
    const bool onlyCaseChanged = !oldName.isEmpty() && name.compare(oldName, Qt::CaseInsensitive) == 0;
    if (!onlyCaseChanged &&
        c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE LOWER("_s + k.field + u") = LOWER(?) LIMIT 1"_s,
                 {name}))
        return {1, k.duplicateMessage};
    return {};
}

QString nextWarehouseCode(db::Connection& c) {
    qint64 highest = 0;
    auto q = c.exec(u"SELECT ckbh FROM sp_ckb WHERE ckbh LIKE 'CK%'"_s);
    while (q.next()) {
        bool ok = false;
        const qint64 n = q.text(u"ckbh"_s).mid(2).toLongLong(&ok);
        if (ok && n > highest) highest = n;
    }
    return u"CK"_s + QString::number(highest + 1).rightJustified(4, u'0');
}

void lockSequence(db::Connection& c, const QString& key) {
    c.execute(u"INSERT INTO sp_lsh (dh, lsh, mc, zhdh) VALUES (?, 0, ?, '') ON CONFLICT (dh) DO NOTHING"_s,
              {key, key});
    c.execute(u"UPDATE sp_lsh SET lsh = lsh WHERE dh = ?"_s, {key});
}

Outcome addDictEntry(db::Connection& c, const DictKind& k, const QString& name, const QVariant& extra) {
    db::Transaction tx(c);
    // Two PCs adding at once queue here, so the duplicate test and the code stay true.
    lockSequence(c, u"MD_"_s + k.table);
    Outcome o = checkDictName(c, k, name);
    if (!o.ok()) return o;
    QStringList cols{k.field};
    QVariantList values{name};
    if (!k.codeField.isEmpty()) {
        o.code = nextWarehouseCode(c);
        if (o.code.isEmpty()) return {1, u"自动生成仓库编号时出现错误!"_s};
        cols << k.codeField;
        values << o.code;
    }
    if (!k.extraField.isEmpty()) {
        cols << k.extraField;
        values << (extra.isValid() ? extra : QVariant(1.0));
    }
    const QString marks = QStringList(QList<QString>(cols.size(), u"?"_s)).join(u", "_s);
    c.execute(u"INSERT INTO "_s + k.table + u" ("_s + cols.join(u", "_s) + u") VALUES ("_s + marks + u")"_s,
              values);
    tx.commit();
    return o;
}

Outcome updateDictEntry(db::Connection& c, const DictKind& k, const QString& oldName, const QString& newName,
                        const QVariant& extra) {
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + k.table);
    Outcome o = checkDictName(c, k, newName, oldName);
    if (!o.ok()) return o;
    if (!c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE "_s + k.field + u" = ?"_s, {oldName}))
        return {1, u"这条数据已经被别人删除了!"_s};
    QString sql = u"UPDATE "_s + k.table + u" SET "_s + k.field + u" = ?"_s;
    QVariantList values{newName};
    if (!k.extraField.isEmpty() && extra.isValid()) {
        sql += u", "_s + k.extraField + u" = ?"_s;
        values << extra;
    }
    c.execute(sql + u" WHERE "_s + k.field + u" = ?"_s, values << oldName);
    if (newName != oldName) {
        const QSet<QString> tables = existingTables(c);
        for (const NameCopy& copy : k.copies)
            if (tables.contains(copy.table))
                c.execute(u"UPDATE "_s + copy.table + u" SET "_s + copy.nameColumn + u" = ? WHERE "_s +
                              copy.keyColumn + u" = ?"_s,
                          {newName, oldName});
    }
    tx.commit();
    return o;
}

Outcome deleteDictEntry(db::Connection& c, const DictKind& k, const QString& name) {
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + k.table);
    QString key = name;
    if (!k.codeField.isEmpty()) {
        // Stock and documents keep the warehouse's code, not its name.
        auto q = c.exec(u"SELECT ckbh FROM sp_ckb WHERE ckmc = ?"_s, {name});
        if (q.next()) key = q.text(u"ckbh"_s);
    }
    if (const Reference* r = findUse(c, k.uses, key))
        return {1, r->message.isEmpty() ? k.inUseMessage : r->message};
    c.execute(u"DELETE FROM "_s + k.table + u" WHERE "_s + k.field + u" = ?"_s, {name});
    tx.commit();
    return {};
}

// ---- tree dictionaries ----

const TreeKind& treeKind(Tree t) {
    static const std::vector<TreeKind> kinds = buildTrees();
    for (const TreeKind& k : kinds)
        if (k.tree == t) return k;
    return kinds.front();
}

const std::vector<Tree>& allTrees() {
    static const std::vector<Tree> all = {Tree::Department, Tree::GoodsCategory,   Tree::Region,
                                          Tree::Industry,   Tree::PartnerCategory, Tree::PartnerSource};
    return all;
}

QString treeRootCode() {
    return u"0000"_s;
}

QString treeParent(const QString& code) {
    if (code.size() <= 2 * kTreeLevelWidth) return treeRootCode();
    return code.left(code.size() - kTreeLevelWidth);
}

Statement treeSubtree(const TreeKind& k, const QString& code) {
    db::Where w;
    if (!code.isEmpty() && code != treeRootCode())
        w.add(k.codeField + u" LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(code));
    return {u"SELECT "_s + k.codeField + u", "_s + k.nameField + u" FROM "_s + k.table + w.sql() +
                u" ORDER BY "_s + k.codeField,
            w.values()};
}

QString nextTreeCode(db::Connection& c, const TreeKind& k, const QString& parent) {
    const QString base = parent.isEmpty() ? treeRootCode() : parent;
    int highest = 0;
    auto q = c.exec(u"SELECT "_s + k.codeField + u" FROM "_s + k.table + u" WHERE "_s + k.codeField +
                        u" LIKE ? ESCAPE '\\'"_s,
                    {db::SqlDialect::startsWithPattern(base)});
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (code.size() != base.size() + kTreeLevelWidth) continue;
        bool ok = false;
        const int n = code.right(kTreeLevelWidth).toInt(&ok);
        if (ok && n > highest) highest = n;
    }
    if (highest >= 9999) return {};
    return base + QString::number(highest + 1).rightJustified(kTreeLevelWidth, u'0');
}

Outcome addTreeNode(db::Connection& c, const TreeKind& k, const QString& parent, const QString& name) {
    if (name.isEmpty()) return {1, k.noun + u"不能为空!"_s};
    const QString base = parent.isEmpty() ? treeRootCode() : parent;
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + k.table);
    if (base != treeRootCode() &&
        !c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE "_s + k.codeField + u" = ?"_s, {base}))
        return {1, u"上级"_s + k.noun + u"已经被别人删除了!"_s};
    if (k.uniqueNames &&
        c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE LOWER("_s + k.nameField + u") = LOWER(?)"_s,
                 {name}))
        return {1, u"已经存在这个"_s + k.noun + u",请输入另外一个!"_s};
    Outcome o;
    o.code = nextTreeCode(c, k, base);
    if (o.code.isEmpty()) return {1, u"这一级的"_s + k.noun + u"已经满了,不能再添加!"_s};
    c.execute(
        u"INSERT INTO "_s + k.table + u" ("_s + k.codeField + u", "_s + k.nameField + u") VALUES (?, ?)"_s,
        {o.code, name});
    tx.commit();
    return o;
}

Outcome renameTreeNode(db::Connection& c, const TreeKind& k, const QString& code, const QString& name) {
    if (code.isEmpty() || code == treeRootCode()) return {1, u"不能修改根节点!"_s};
    if (name.isEmpty()) return {1, k.noun + u"不能为空!"_s};
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + k.table);
    if (k.uniqueNames && c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE LOWER("_s + k.nameField +
                                      u") = LOWER(?) AND "_s + k.codeField + u" <> ?"_s,
                                  {name, code}))
        return {1, u"已经存在这个"_s + k.noun + u",请输入另外一个!"_s};
    if (c.execute(
            u"UPDATE "_s + k.table + u" SET "_s + k.nameField + u" = ? WHERE "_s + k.codeField + u" = ?"_s,
            {name, code}) == 0)
        return {1, u"这条数据已经被别人删除了!"_s};
    // Master tables that show the name follow it; documents keep their copies.
    const QSet<QString> tables = existingTables(c);
    for (const NameCopy& copy : k.copies)
        if (tables.contains(copy.table))
            c.execute(u"UPDATE "_s + copy.table + u" SET "_s + copy.nameColumn + u" = ? WHERE "_s +
                          copy.keyColumn + u" = ?"_s,
                      {name, code});
    tx.commit();
    return {};
}

Outcome deleteTreeNode(db::Connection& c, const TreeKind& k, const QString& code) {
    if (code.isEmpty() || code == treeRootCode()) return {1, u"不能删除根节点!"_s};
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + k.table);
    if (c.exists(u"SELECT 1 FROM "_s + k.table + u" WHERE "_s + k.codeField + u" LIKE ? ESCAPE '\\' AND "_s +
                     k.codeField + u" <> ? LIMIT 1"_s,
                 {db::SqlDialect::startsWithPattern(code), code}))
        return {1, u"这个"_s + k.noun + u"下面还有下级,不能删除!"_s};
    if (const Reference* r = findUse(c, k.uses, code))
        return {1, r->message.isEmpty() ? u"这个"_s + k.noun + u"已经被使用,不能删除!"_s : r->message};
    c.execute(u"DELETE FROM "_s + k.table + u" WHERE "_s + k.codeField + u" = ?"_s, {code});
    tx.commit();
    return {};
}

}  // namespace ld::masterdata
