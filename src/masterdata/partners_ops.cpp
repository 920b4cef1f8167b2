#include "masterdata/partners_ops.h"

#include <QRegularExpression>
#include <QSet>

#include "database/numbering.h"
#include "database/statistics.h"

using namespace Qt::StringLiterals;

namespace ld::masterdata {

namespace {

QString insertSql(const QString& table, const QStringList& cols) {
    return u"INSERT INTO "_s + table + u" ("_s + cols.join(u", "_s) + u") VALUES ("_s +
           QStringList(QList<QString>(cols.size(), u"?"_s)).join(u", "_s) + u")"_s;
}

QString updateSql(const QString& table, const QStringList& cols, const QString& keyColumn) {
    QStringList sets;
    for (const QString& col : cols) sets << col + u" = ?"_s;
    return u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + keyColumn + u" = ?"_s;
}

bool isNumberColumn(const QString& col) {
    return col == u"zk"_s || col == u"hsl"_s;
}

QVariantList valuesOf(const Fields& row, const QStringList& cols) {
    QVariantList out;
    for (const QString& col : cols) {
        const QString v = row.value(col);
        if (isNumberColumn(col))
            out << (v.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Double))
                                          : QVariant(v.trimmed().toDouble()));
        else if (col == u"ty"_s || col == u"ryty"_s)
            out << (v == u"Y"_s ? u"Y"_s : u"N"_s);
        else if (col == u"dr"_s)
            out << (v == u"N"_s ? u"N"_s : u"Y"_s);
        else
            out << v;
    }
    return out;
}

// Numbers typed for a discount or tax rate: empty, or a number in range.
QString checkNumber(const QString& text, const QString& title, double low, double high) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return title + u"必须是数字!"_s;
    if (v < low || v > high)
        return title + u"必须在"_s + QString::number(low) + u"到"_s + QString::number(high) + u"之间!"_s;
    return {};
}

// The checks a partner row must pass, whether typed or imported.
QString checkPartnerValues(db::Connection& c, Fields& row) {
    if (row.value(u"wldwmc"_s).trimmed().isEmpty()) return u"往来单位名称不能为空!"_s;
    if (QString m = checkNumber(row.value(u"zk"_s), u"折扣"_s, 0, 1); !m.isEmpty()) return m;
    if (QString m = checkNumber(row.value(u"hsl"_s), u"税率"_s, 0, 1000); !m.isEmpty()) return m;
    const QString jzfs = row.value(u"jzfs"_s);
    if (!jzfs.isEmpty() && !c.exists(u"SELECT 1 FROM sp_jzfsb WHERE jzfs = ?"_s, {jzfs}))
        return u"没有这个结帐方式,请从下拉框中选择!"_s;
    const QString bbmc = row.value(u"bbmc"_s);
    if (!bbmc.isEmpty() && !c.exists(u"SELECT 1 FROM sp_bbyhlb WHERE bbmc = ?"_s, {bbmc}))
        return u"没有这个交易币别,请从下拉框中选择!"_s;
    // Salespeople and trees are kept by code; their names are copied as they are now.
    static const QList<QPair<QString, QString>> people = {
        {u"zrbh"_s, u"zrxm"_s}, {u"kfybh"_s, u"kfyxm"_s}, {u"gdybh"_s, u"gdyxm"_s}, {u"ywybh"_s, u"ywyxm"_s}};
    for (const auto& [code, name] : people) {
        const QString v = row.value(code);
        if (v.isEmpty()) {
            row[name] = QString();
            continue;
        }
        auto q = c.exec(u"SELECT ryxm FROM sp_ryb WHERE rybh = ?"_s, {v});
        if (!q.next()) return u"人员信息中没有这个人员编号!"_s;
        row[name] = q.text(u"ryxm"_s);
    }
    struct TreeCopy {
        Tree tree;
        QString code, name;
    };
    for (const TreeCopy& t :
         {TreeCopy{Tree::Department, u"bmbh"_s, u"bmmc"_s}, TreeCopy{Tree::Region, u"dqbh"_s, u"dqmc"_s},
          TreeCopy{Tree::Industry, u"hybh"_s, u"hymc"_s},
          TreeCopy{Tree::PartnerCategory, u"wldwflbh"_s, u"wldwflmc"_s},
          TreeCopy{Tree::PartnerSource, u"wldwlybh"_s, u"wldwlymc"_s}}) {
        const TreeKind& k = treeKind(t.tree);
        const QString v = row.value(t.code);
        if (v.isEmpty()) {
            row[t.name] = QString();
            continue;
        }
        auto q = c.exec(
            u"SELECT "_s + k.nameField + u" FROM "_s + k.table + u" WHERE "_s + k.codeField + u" = ?"_s, {v});
        if (!q.next()) return u"没有这个"_s + k.noun + u"!"_s;
        row[t.name] = q.value(0).toString();
    }
    return {};
}

QString checkStaffValues(db::Connection& c, Fields& row) {
    if (row.value(u"ryxm"_s).trimmed().isEmpty()) return u"人员姓名不能为空!"_s;
    const QString bmbh = row.value(u"bmbh"_s);
    if (bmbh.isEmpty()) {
        row[u"rybm"_s] = QString();
    } else {
        auto q = c.exec(u"SELECT bmmc FROM sp_bmb WHERE bmbh = ?"_s, {bmbh});
        if (!q.next()) return u"没有这个部门!"_s;
        row[u"rybm"_s] = q.text(u"bmmc"_s);
    }
    return {};
}

struct PersonKind {
    CodeKind kind;
    QString table, codeField, codeTitle;
};
const PersonKind kStaff{CodeKind::Staff, u"sp_ryb"_s, u"rybh"_s, u"人员编号"_s};
const PersonKind kPartner{CodeKind::Partner, u"sp_wldwb"_s, u"wldwbh"_s, u"往来单位编号"_s};

// Gives a new row its code (typed, or drawn when numbering is automatic and
// none was typed) and checks it is free; an existing row keeps its code.
Outcome settleCode(db::Connection& c, const PersonKind& p, Fields& row, const QString& originalCode,
                   const CodeNumbering& n) {
    if (!originalCode.isEmpty()) {
        row[p.codeField] = originalCode;
        if (!c.exists(u"SELECT 1 FROM "_s + p.table + u" WHERE "_s + p.codeField + u" = ?"_s, {originalCode}))
            return {1, u"这条数据已经被别人删除了!"_s};
        return {};
    }
    QString code = row.value(p.codeField).trimmed();
    if (code.isEmpty()) {
        if (!n.automatic) return {1, p.codeTitle + u"不能为空!"_s};
        code = drawCode(c, p.kind, n);
        if (code.isEmpty()) return {1, u"生成编号时出现错误!"_s};
    } else if (c.exists(u"SELECT 1 FROM "_s + p.table + u" WHERE UPPER("_s + p.codeField + u") = UPPER(?)"_s,
                        {code})) {
        return {1, u"已经存在这个"_s + p.codeTitle + u",请输入另外一个!"_s};
    }
    row[p.codeField] = code;
    return {0, {}, code};
}

}  // namespace

QString numberingKey(CodeKind k) {
    switch (k) {
    case CodeKind::Staff: return u"rybh"_s;
    case CodeKind::Partner: return u"wldwbh"_s;
    case CodeKind::Structure: return u"gzbh"_s;  // goods structures
    }
    return {};
}

CodeNumbering readNumbering(db::Connection& c, CodeKind k) { return database::readCodeNumbering(c, numberingKey(k)); }

void saveNumbering(db::Connection& c, CodeKind k, const CodeNumbering& n) {
    database::writeCodeNumbering(c, numberingKey(k), n);
}

NumberingOutcome saveNumberingTexts(db::Connection& c, CodeKind k, bool automatic, const QString& prefix,
                                    const QString& digitsText) {
    const database::NumberingCheck check = database::checkCodeNumbering(automatic, prefix, digitsText);
    if (check.ret != 0) return {1, check.message, check.onPrefix ? u"Edit1"_s : u"Edit2"_s, {}};
    db::Transaction t(c);
    saveNumbering(c, k, check.numbering);
    t.commit();
    return {0, {}, {}, check.numbering};
}

QString drawCode(db::Connection& c, CodeKind k, const CodeNumbering& n) {
    const bool staff = k == CodeKind::Staff;
    return database::nextNumber(c, {.kind = database::NumberKind::Code,
                                    .digits = n.digits,
                                    .key = staff ? u"RYBH"_s : u"WLDWBH"_s,
                                    .prefix = n.prefix,
                                    .name = staff ? u"人员编号"_s : u"往来单位编号"_s,
                                    .table = staff ? u"sp_ryb"_s : u"sp_wldwb"_s,
                                    .field = staff ? u"rybh"_s : u"wldwbh"_s});
}

const QStringList& staffColumns() {
    static const QStringList cols = {u"rybh"_s, u"ryxm"_s,   u"bmbh"_s, u"rybm"_s, u"ryzw"_s, u"xb"_s,
                                     u"dh"_s,   u"shouji"_s, u"dz"_s,   u"ryty"_s, u"bz"_s};
    return cols;
}

const QStringList& partnerColumns() {
    static const QStringList cols = {
        u"wldwbh"_s, u"wldwmc"_s,   u"dz"_s,       u"yb"_s,       u"shouji"_s,   u"dh"_s,
        u"cz"_s,     u"zk"_s,       u"hsl"_s,      u"jzfs"_s,     u"bbmc"_s,     u"zrbh"_s,
        u"zrxm"_s,   u"kfybh"_s,    u"kfyxm"_s,    u"gdybh"_s,    u"gdyxm"_s,    u"ywybh"_s,
        u"ywyxm"_s,  u"bmbh"_s,     u"bmmc"_s,     u"dqbh"_s,     u"dqmc"_s,     u"hybh"_s,
        u"hymc"_s,   u"wldwflbh"_s, u"wldwflmc"_s, u"wldwlybh"_s, u"wldwlymc"_s, u"lxr"_s,
        u"khyh"_s,   u"yhzh"_s,     u"sh"_s,       u"bz"_s,       u"ty"_s,       u"dr"_s};
    return cols;
}

const std::vector<Reference>& staffUses() {
    static const std::vector<Reference> refs = [] {
        std::vector<Reference> r = {{u"sp_wldwb"_s, u"zrbh"_s},
                                    {u"sp_wldwb"_s, u"kfybh"_s},
                                    {u"sp_wldwb"_s, u"gdybh"_s},
                                    {u"sp_wldwb"_s, u"ywybh"_s}};
        const auto docs = inDocuments({u"jbrbh"_s, u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s});
        r.insert(r.end(), docs.begin(), docs.end());
        return r;
    }();
    return refs;
}

const std::vector<Reference>& partnerUses() {
    static const std::vector<Reference> refs = [] {
        std::vector<Reference> r = {
            {u"sp_spb"_s, u"mrgysbh"_s}, {u"sp_sp_khb"_s, u"khbh"_s}, {u"sp_sp_gysb"_s, u"gysbh"_s}};
        const auto docs = inDocuments({u"wldwbh"_s});
        r.insert(r.end(), docs.begin(), docs.end());
        return r;
    }();
    return refs;
}

Outcome saveStaff(db::Connection& c, Fields row, const QString& originalCode, const CodeNumbering& n) {
    db::Transaction tx(c);
    lockSequence(c, u"MD_sp_ryb"_s);
    if (QString m = checkStaffValues(c, row); !m.isEmpty()) return {1, m};
    Outcome o = settleCode(c, kStaff, row, originalCode, n);
    if (!o.ok()) return o;
    if (originalCode.isEmpty()) {
        c.execute(insertSql(u"sp_ryb"_s, staffColumns()), valuesOf(row, staffColumns()));
    } else {
        QStringList cols = staffColumns();
        cols.removeAll(u"rybh"_s);
        c.execute(updateSql(u"sp_ryb"_s, cols, u"rybh"_s), valuesOf(row, cols) << originalCode);
    }
    o.code = row.value(u"rybh"_s);
    tx.commit();
    return o;
}

Outcome deleteStaff(db::Connection& c, const QString& rybh) {
    db::Transaction tx(c);
    if (findUse(c, staffUses(), rybh)) return {1, u"这个人员已经被单据或往来单位使用,不能删除!"_s};
    c.execute(u"DELETE FROM sp_ryb WHERE rybh = ?"_s, {rybh});
    tx.commit();
    return {};
}

Outcome savePartner(db::Connection& c, Fields row, const QList<Contact>& contacts,
                    const QString& originalCode, const CodeNumbering& n) {
    db::Transaction tx(c);
    lockSequence(c, u"MD_sp_wldwb"_s);
    if (QString m = checkPartnerValues(c, row); !m.isEmpty()) return {1, m};
    for (const Contact& ct : contacts)
        if (ct.xm.trimmed().isEmpty()) return {1, u"联系人姓名不能为空!"_s};
    Outcome o = settleCode(c, kPartner, row, originalCode, n);
    if (!o.ok()) return o;
    const QString code = row.value(u"wldwbh"_s);
    if (originalCode.isEmpty()) {
        c.execute(insertSql(u"sp_wldwb"_s, partnerColumns()), valuesOf(row, partnerColumns()));
    } else {
        QStringList cols = partnerColumns();
        cols.removeAll(u"wldwbh"_s);
        c.execute(updateSql(u"sp_wldwb"_s, cols, u"wldwbh"_s), valuesOf(row, cols) << originalCode);
    }
    // Contacts: documents keep their copies, so removing one is safe.
    QSet<qint64> kept;
    for (const Contact& ct : contacts)
        if (ct.id > 0) kept.insert(ct.id);
    for (const Contact& old : partnerContacts(c, code))
        if (!kept.contains(old.id)) c.execute(u"DELETE FROM sp_wldw_lxrb WHERE id = ?"_s, {old.id});
    for (const Contact& ct : contacts) {
        if (ct.id > 0)
            c.execute(
                u"UPDATE sp_wldw_lxrb SET xm = ?, bm = ?, lxdh = ?, shouji = ? WHERE id = ? AND wldwbh = ?"_s,
                {ct.xm, ct.bm, ct.lxdh, ct.shouji, ct.id, code});
        else
            c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) VALUES (?, ?, ?, ?, ?)"_s,
                      {code, ct.xm, ct.bm, ct.lxdh, ct.shouji});
    }
    o.code = code;
    tx.commit();
    return o;
}

Outcome deletePartner(db::Connection& c, const QString& wldwbh) {
    db::Transaction tx(c);
    if (findUse(c, partnerUses(), wldwbh)) return {1, u"这个往来单位已经被商品或单据使用,不能删除!"_s};
    c.execute(u"DELETE FROM sp_wldw_lxrb WHERE wldwbh = ?"_s, {wldwbh});
    c.execute(u"DELETE FROM sp_wldwb WHERE wldwbh = ?"_s, {wldwbh});
    tx.commit();
    return {};
}

QList<Contact> partnerContacts(db::Connection& c, const QString& wldwbh) {
    QList<Contact> out;
    auto q = c.exec(u"SELECT id, xm, bm, lxdh, shouji FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY xm, id"_s,
                    {wldwbh});
    while (q.next())
        out << Contact{q.integer(u"id"_s), q.text(u"xm"_s), q.text(u"bm"_s), q.text(u"lxdh"_s),
                       q.text(u"shouji"_s)};
    return out;
}

Statement staffSearch(const db::SqlDialect& d, const QString& text, const QString& departmentCode) {
    db::Where w;
    if (!text.isEmpty()) {
        const QString p = db::SqlDialect::containsPattern(text);
        w.add(u"("_s + d.likeInsensitive(u"rybh"_s) + u" OR "_s + d.likeInsensitive(u"ryxm"_s) + u")"_s,
              {p, p});
    }
    if (!departmentCode.isEmpty() && departmentCode != treeRootCode())
        w.add(u"bmbh LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(departmentCode));
    return {u"SELECT * FROM sp_ryb"_s + w.sql() + u" ORDER BY rybh"_s, w.values()};
}

Statement partnerSearch(const db::SqlDialect& d, const QString& text, const QString& categoryCode) {
    db::Where w;
    if (!text.isEmpty()) {
        const QString p = db::SqlDialect::containsPattern(text);
        w.add(u"("_s + d.likeInsensitive(u"wldwbh"_s) + u" OR "_s + d.likeInsensitive(u"wldwmc"_s) + u")"_s,
              {p, p});
    }
    if (!categoryCode.isEmpty() && categoryCode != treeRootCode())
        w.add(u"wldwflbh LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(categoryCode));
    return {u"SELECT * FROM sp_wldwb"_s + w.sql() + u" ORDER BY wldwbh"_s, w.values()};
}

// ---- imports ----

const QStringList& staffImportLayout() {
    static const QStringList l = {u"人员编号"_s, u"人员姓名"_s, u"所属部门"_s, u"职位"_s, u"性别"_s,
                                  u"电话"_s,     u"手机"_s,     u"地址"_s,     u"备注"_s};
    return l;
}

const QStringList& partnerImportLayout() {
    static const QStringList l = {u"往来单位编号"_s, u"往来单位名称"_s, u"地址"_s,     u"邮编"_s,
                                  u"手机"_s,         u"座机"_s,         u"传真"_s,     u"折扣"_s,
                                  u"税率"_s,         u"结帐方式"_s,     u"交易币别"_s, u"联系人"_s,
                                  u"联系人电话"_s,   u"备注"_s};
    return l;
}

namespace {

// The widths of the columns the imports write, in layout order: a longer
// text would not fit its field (and a name of millions of characters would
// slow every later list of the table).
const std::vector<int>& staffImportWidths() {
    static const std::vector<int> w = {100, 100, 100, 100, 100, 100, 100, 100, 250};
    return w;
}
const std::vector<int>& partnerImportWidths() {
    static const std::vector<int> w = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 250};
    return w;
}

// One row of the sheet as the imports read it: the cells of the layout's
// columns, by position.
struct SheetRow {
    const office::Sheet& sheet;
    int row;
    QString operator()(int column) const { return sheet.text(row, column).trimmed(); }
};

// The first cell of a row longer than its column's field, named by its
// column; empty when every cell fits.
QString overlongCell(const SheetRow& cell, const QStringList& layout, const std::vector<int>& widths) {
    for (int i = 0; i < int(layout.size()); ++i) {
        if (cell(i).size() > widths.at(size_t(i)))
            return u"第%1列(%2)的长度超过%3个字符!"_s.arg(i + 1).arg(layout.at(i)).arg(widths.at(size_t(i)));
    }
    return {};
}

bool isBlank(const office::Sheet& sheet, int row) {
    for (const office::Cell& c : sheet.row(row))
        if (!sheet.text(c).trimmed().isEmpty()) return false;
    return true;
}

QString rowText(int row, const QString& message) {
    return u"第"_s + QString::number(row) + u"行:"_s + message;
}

// A prepared row of either import.
struct PreparedRow {
    int sheetRow = 0;
    Fields fields;
    QString contactName, contactPhone;
};

QSet<QString> existingCodes(db::Connection& c, const QString& table, const QString& field) {
    QSet<QString> out;
    auto q = c.exec(u"SELECT "_s + field + u" FROM "_s + table);
    while (q.next()) out.insert(q.value(0).toString().toUpper());
    return out;
}

QHash<QString, QString> treeNames(db::Connection& c, const TreeKind& k) {
    QHash<QString, QString> out;  // name → code
    auto q = c.exec(u"SELECT "_s + k.codeField + u", "_s + k.nameField + u" FROM "_s + k.table +
                    u" ORDER BY "_s + k.codeField);
    while (q.next())
        if (!out.contains(q.value(1).toString())) out.insert(q.value(1).toString(), q.value(0).toString());
    return out;
}

QSet<QString> dictValues(db::Connection& c, const DictKind& k) {
    QSet<QString> out;
    auto q = c.exec(u"SELECT "_s + k.field + u" FROM "_s + k.table);
    while (q.next()) out.insert(q.value(0).toString());
    return out;
}

ImportResult checkLayout(const office::Sheet& sheet, const QStringList& layout) {
    ImportResult r;
    if (sheet.rowCount() == 0) {
        r.problems << ImportProblem{1, u"工作表中没有数据!"_s};
        return r;
    }
    const SheetRow titles{sheet, 0};
    for (int i = 0; i < layout.size(); ++i)
        if (titles(i) != layout.at(i)) {
            r.problems << ImportProblem{
                1, u"第"_s + QString::number(i + 1) + u"列的标题应为\""_s + layout.at(i) + u"\"!"_s};
            break;
        }
    return r;
}

void finish(ImportResult& r) {
    if (r.problems.isEmpty()) return;
    r.ret = 1;
    r.message = rowText(r.problems.first().row, r.problems.first().message);
}

ImportResult prepareStaff(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n,
                          QList<PreparedRow>* out) {
    ImportResult r = checkLayout(sheet, staffImportLayout());
    if (!r.problems.isEmpty()) {
        finish(r);
        return r;
    }
    const QSet<QString> existing = existingCodes(c, u"sp_ryb"_s, u"rybh"_s);
    const QHash<QString, QString> departments = treeNames(c, treeKind(Tree::Department));
    QHash<QString, int> seen;
    for (int i = 1; i < sheet.rowCount(); ++i) {
        if (isBlank(sheet, i)) continue;
        const SheetRow cell{sheet, i};
        const int sheetRow = i + 1;
        PreparedRow p{sheetRow, {}, {}, {}};
        const QString code = cell(0);
        auto problem = [&](const QString& m) { r.problems << ImportProblem{sheetRow, m}; };
        if (const QString m = overlongCell(cell, staffImportLayout(), staffImportWidths()); !m.isEmpty()) {
            problem(m);
            continue;
        }
        if (code.isEmpty() && !n.automatic) problem(u"人员编号不能为空!"_s);
        if (!code.isEmpty()) {
            if (existing.contains(code.toUpper()))
                problem(u"人员编号"_s + code + u"已经存在!"_s);
            else if (seen.contains(code.toUpper()))
                problem(u"人员编号"_s + code + u"与第"_s + QString::number(seen.value(code.toUpper())) +
                        u"行重复!"_s);
            else
                seen.insert(code.toUpper(), sheetRow);
        }
        if (cell(1).isEmpty()) problem(u"人员姓名不能为空!"_s);
        const QString dept = cell(2);
        if (!dept.isEmpty() && !departments.contains(dept))
            problem(u"的部门:"_s + dept + u"不存在,请先将此部门加到部门信息界面中去!"_s);
        p.fields = {{u"rybh"_s, code},
                    {u"ryxm"_s, cell(1)},
                    {u"bmbh"_s, departments.value(dept)},
                    {u"rybm"_s, dept.isEmpty() ? QString() : dept},
                    {u"ryzw"_s, cell(3)},
                    {u"xb"_s, cell(4)},
                    {u"dh"_s, cell(5)},
                    {u"shouji"_s, cell(6)},
                    {u"dz"_s, cell(7)},
                    {u"bz"_s, cell(8)},
                    {u"ryty"_s, u"N"_s}};
        // Once a row has a problem nothing is written: no later row is kept.
        if (out && r.problems.isEmpty()) out->append(p);
    }
    finish(r);
    return r;
}

ImportResult preparePartners(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n,
                             QList<PreparedRow>* out) {
    ImportResult r = checkLayout(sheet, partnerImportLayout());
    if (!r.problems.isEmpty()) {
        finish(r);
        return r;
    }
    const QSet<QString> existing = existingCodes(c, u"sp_wldwb"_s, u"wldwbh"_s);
    const QSet<QString> settlements = dictValues(c, dictKind(Dict::Settlement));
    const QSet<QString> currencies = dictValues(c, dictKind(Dict::Currency));
    QHash<QString, int> seen;
    for (int i = 1; i < sheet.rowCount(); ++i) {
        if (isBlank(sheet, i)) continue;
        const SheetRow cell{sheet, i};
        const int sheetRow = i + 1;
        auto problem = [&](const QString& m) { r.problems << ImportProblem{sheetRow, m}; };
        if (const QString m = overlongCell(cell, partnerImportLayout(), partnerImportWidths()); !m.isEmpty()) {
            problem(m);
            continue;
        }
        const QString code = cell(0);
        if (code.isEmpty() && !n.automatic) problem(u"往来单位编号不能为空!"_s);
        if (!code.isEmpty()) {
            if (existing.contains(code.toUpper()))
                problem(u"往来单位编号"_s + code + u"已经存在!"_s);
            else if (seen.contains(code.toUpper()))
                problem(u"往来单位编号"_s + code + u"与第"_s + QString::number(seen.value(code.toUpper())) +
                        u"行重复!"_s);
            else
                seen.insert(code.toUpper(), sheetRow);
        }
        if (cell(1).isEmpty()) problem(u"往来单位名称不能为空!"_s);
        if (QString m = checkNumber(cell(7), u"折扣"_s, 0, 1); !m.isEmpty()) problem(m);
        if (QString m = checkNumber(cell(8), u"税率"_s, 0, 1000); !m.isEmpty()) problem(m);
        if (!cell(9).isEmpty() && !settlements.contains(cell(9)))
            problem(u"的结帐方式:"_s + cell(9) + u"不存在,请先将此结帐方式加到结帐方式界面中去!"_s);
        if (!cell(10).isEmpty() && !currencies.contains(cell(10)))
            problem(u"的交易币别:"_s + cell(10) + u"不存在,请先将此币别加到币别与汇率界面中去!"_s);
        PreparedRow p;
        p.sheetRow = sheetRow;
        p.fields = {{u"wldwbh"_s, code},       {u"wldwmc"_s, cell(1)}, {u"dz"_s, cell(2)},
                    {u"yb"_s, cell(3)},   {u"shouji"_s, cell(4)}, {u"dh"_s, cell(5)},
                    {u"cz"_s, cell(6)},   {u"zk"_s, cell(7)},     {u"hsl"_s, cell(8)},
                    {u"jzfs"_s, cell(9)}, {u"bbmc"_s, cell(10)},  {u"lxr"_s, cell(11)},
                    {u"bz"_s, cell(13)},  {u"ty"_s, u"N"_s},           {u"dr"_s, u"Y"_s}};
        p.contactName = cell(11);
        p.contactPhone = cell(12);
        // Once a row has a problem nothing is written: no later row is kept.
        if (out && r.problems.isEmpty()) out->append(p);
    }
    finish(r);
    return r;
}

// Writes prepared rows in one transaction; a failure names the row being written.
ImportResult writeRows(db::Connection& c, const PersonKind& kind, const QStringList& columns,
                       const QList<PreparedRow>& rows, const CodeNumbering& n) {
    ImportResult r;
    db::Transaction tx(c);
    lockSequence(c, u"MD_"_s + kind.table);
    const QString insert = insertSql(kind.table, columns);
    for (const PreparedRow& p : rows) {
        try {
            Fields f = p.fields;
            if (f.value(kind.codeField).isEmpty()) {
                f[kind.codeField] = drawCode(c, kind.kind, n);
                if (f.value(kind.codeField).isEmpty()) {
                    r.ret = 1;
                    r.message = rowText(p.sheetRow, u"生成编号时出现错误!"_s);
                    r.problems << ImportProblem{p.sheetRow, u"生成编号时出现错误!"_s};
                    return r;
                }
            }
            c.execute(insert, valuesOf(f, columns));
            if (!p.contactName.isEmpty())
                c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, lxdh) VALUES (?, ?, ?)"_s,
                          {f.value(kind.codeField), p.contactName, p.contactPhone});
        } catch (const db::DbError&) {
            r.ret = 1;
            r.message = rowText(p.sheetRow, u"保存数据时出现错误!"_s);
            r.problems << ImportProblem{p.sheetRow, u"保存数据时出现错误!"_s};
            return r;  // the transaction rolls back: nothing of the import stays
        }
        ++r.imported;
    }
    tx.commit();
    if (r.imported >= database::kLargeImport) {
        QStringList filled{kind.table};
        if (&kind == &kPartner) filled << u"sp_wldw_lxrb"_s;
        database::analyseTablesAfterWrite(c, filled);
    }
    return r;
}

}  // namespace

ImportResult checkStaffImport(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n) {
    return prepareStaff(c, sheet, n, nullptr);
}

ImportResult checkPartnerImport(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n) {
    return preparePartners(c, sheet, n, nullptr);
}

ImportResult importStaff(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n) {
    QList<PreparedRow> prepared;
    ImportResult r = prepareStaff(c, sheet, n, &prepared);
    if (r.ret != 0) return r;
    return writeRows(c, kStaff, staffColumns(), prepared, n);
}

ImportResult importPartners(db::Connection& c, const office::Sheet& sheet, const CodeNumbering& n) {
    QList<PreparedRow> prepared;
    ImportResult r = preparePartners(c, sheet, n, &prepared);
    if (r.ret != 0) return r;
    return writeRows(c, kPartner, partnerColumns(), prepared, n);
}

}  // namespace ld::masterdata
