// Goods structures: the checks before a save in the operator's order, codes
// from the sequence with a prefix or typed and kept unique, an update that
// rewrites the lines by id, delete, and the lines a pick gives for N products.
#include <gtest/gtest.h>

#include "kit/db/connection.h"
#include "stock/structure_ops.h"
#include "support/statement_texts.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::stock;
using ld::database::CodeNumbering;

namespace {

const QStringList kUnits{u"个"_s, u"箱"_s};
const CodeNumbering kAutomaticA{.automatic = true, .prefix = u"A"_s, .digits = 5};
const CodeNumbering kTyped{.automatic = false};

// Product P (a box, 箱) made of A and B; S is stopped.
class Structures : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spgg, spdwmc, spflmc, sptxm, spty) VALUES "
                       "('P', '套件', '大', '箱', '成品', '690P', 'N'), ('A', '螺丝', 'M3', '个', '零件', '690A', 'N'), "
                       "('B', '螺母', 'M3', '个', '零件', '690B', 'N'), ('S', '旧件', '', '个', '零件', '', 'Y')"_s);
    }
    StructureDraft draft() {
        return {.gzbh = {}, .spbh = u"P"_s, .spdwmc = u"箱"_s, .slText = u"3"_s, .bz = u"备注"_s,
                .lines = {{0, u"A"_s, u"个"_s, 2, {}}, {0, u"B"_s, u"个"_s, 0.5, {}}}};
    }
    QString save(const StructureDraft& d, const CodeNumbering& n) {
        const StructureCheck c = checkStructure(conn(), d, n, kUnits, 2);
        EXPECT_TRUE(c.ok()) << c.message.toStdString();
        const StructureSave s = saveStructure(conn(), d, n, c.quantity, u"00000"_s, u"系统管理员"_s, 2);
        EXPECT_TRUE(s.ok()) << s.message.toStdString();
        return s.gzbh;
    }
    QStringList lines(const QString& gzbh) {
        QStringList out;
        auto q = conn().exec(u"SELECT spbh, spdwmc, sl FROM sp_spgzjlb WHERE gzbh = ? ORDER BY id"_s, {gzbh});
        while (q.next()) out << q.text(u"spbh"_s) + u" "_s + q.text(u"spdwmc"_s) + u" "_s + QString::number(q.number(u"sl"_s));
        return out;
    }
};

// Both stages of the checks, as the form runs them when every question is answered yes.
StructureCheck checkAll(ld::db::Connection& c, const StructureDraft& d, const CodeNumbering& n) {
    const StructureCheck first = checkStructure(c, d, n, kUnits, 2);
    if (!first.ok()) return first;
    StructureDraft stored = d;
    stored.spbh = first.product;
    StructureCheck second = checkStructureProduct(c, stored);
    second.product = first.product;
    second.quantity = first.quantity;
    second.zeroLines = first.zeroLines;
    return second;
}

struct CheckCase {
    const char* name;
    std::function<void(StructureDraft&)> change;
    const char* message;
    StructureBox box;
};

TEST_F(Structures, ChecksRefuseInTheOperatorsOrder) {
    const QString taken = save(draft(), kAutomaticA);
    const CheckCase cases[] = {
        {"typed_code_empty", [](StructureDraft& d) { d.gzbh = u"  "_s; }, "构造编号不能为空!", StructureBox::Code},
        {"typed_code_taken", [&](StructureDraft& d) { d.gzbh = taken; }, "已经存在这个构造编号,请输入另外一个!",
         StructureBox::Code},
        {"no_product", [](StructureDraft& d) { d.spbh.clear(); }, "商品编号不能为空!", StructureBox::Product},
        {"unknown_product", [](StructureDraft& d) { d.spbh = u"X"_s; }, "商品信息中没有这个商品编号!",
         StructureBox::Product},
        {"stopped_product", [](StructureDraft& d) { d.spbh = u"S"_s; }, "这个商品编号已经被停用,不能再用!",
         StructureBox::Product},
        {"no_quantity", [](StructureDraft& d) { d.slText.clear(); }, "数量不能为空!", StructureBox::Quantity},
        {"quantity_not_number", [](StructureDraft& d) { d.slText = u"三"_s; }, "您输入的不是小数类型的数量!",
         StructureBox::Quantity},
        {"quantity_rounds_to_zero", [](StructureDraft& d) { d.slText = u"0.001"_s; }, "数量要大于零!",
         StructureBox::Quantity},
        {"no_unit", [](StructureDraft& d) { d.spdwmc.clear(); }, "单位不能为空!", StructureBox::Unit},
        {"unit_not_listed", [](StructureDraft& d) { d.spdwmc = u"吨"_s; }, "没有这个单位,请从下拉框中选择!",
         StructureBox::Unit},
        {"no_lines", [](StructureDraft& d) { d.lines.clear(); }, "网格中没有商品信息!", StructureBox::Lines},
        {"line_without_goods", [](StructureDraft& d) { d.lines[1].spbh.clear(); }, "网格中的商品编号不能为空!",
         StructureBox::Lines},
        {"line_without_unit", [](StructureDraft& d) { d.lines[1].spdwmc.clear(); }, "商品编号B的单位不能为空!",
         StructureBox::Lines},
        {"product_among_its_parts", [](StructureDraft& d) { d.lines[1].spbh = u"p"_s; },
         "商品编号p不应出现在商品构造明细里面!", StructureBox::Lines},
    };
    for (const CheckCase& c : cases) {
        StructureDraft d = draft();
        d.gzbh = u"T1"_s;
        c.change(d);
        const StructureCheck r = checkAll(conn(), d, kTyped);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(r.box, c.box) << c.name;
    }
    // A unit matching the list without regard to case passes; the yield is
    // rounded; a product code in other letter case finds the product and
    // gives its stored code.
    StructureDraft d = draft();
    d.gzbh = u"T1"_s;
    d.spbh = u" p "_s;
    d.slText = u"1.006"_s;
    d.lines[0].sl = 0;
    const StructureCheck r = checkAll(conn(), d, kTyped);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.product, u"P"_s);
    EXPECT_DOUBLE_EQ(r.quantity, 1.01);
    EXPECT_TRUE(r.zeroLines);
    EXPECT_TRUE(r.otherStructure) << "P already has a structure";
}

// The product among its own components is refused only after the zero
// quantities were asked about: the first stage passes such a draft and
// notes the zero line, the second refuses it on that line.
TEST_F(Structures, TheProductAmongItsComponentsIsRefusedAfterTheZeroQuestion) {
    StructureDraft d = draft();
    d.gzbh = u"T1"_s;
    d.lines[0].sl = 0;
    d.lines[1].spbh = u"p"_s;
    const StructureCheck first = checkStructure(conn(), d, kTyped, kUnits, 2);
    ASSERT_TRUE(first.ok()) << first.message.toStdString();
    EXPECT_TRUE(first.zeroLines);
    const StructureCheck second = checkStructureProduct(conn(), d);
    EXPECT_EQ(second.message, u"商品编号p不应出现在商品构造明细里面!"_s);
    EXPECT_EQ(second.line, 1);
}

TEST_F(Structures, AutomaticCodesComeFromTheSequenceAndTypedCodesStayUnique) {
    EXPECT_EQ(save(draft(), kAutomaticA), u"A00001"_s);
    // A code already in the table is passed over.
    conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh, spdwmc, sl) VALUES ('A00002', 'P', '箱', 1)"_s);
    EXPECT_EQ(save(draft(), kAutomaticA), u"A00003"_s);
    EXPECT_EQ(conn().scalar(u"SELECT mc FROM sp_lsh WHERE dh = 'GZBH'"_s).toString(), u"构造编号"_s);
    const QString header = conn().scalar(u"SELECT spbh || spdwmc || CAST(sl AS TEXT) || bz || cj_rbh || xg_rbh "
                                         "FROM sp_spgzb WHERE gzbh = 'A00001'"_s).toString();
    EXPECT_TRUE(header.startsWith(u"P箱3"_s)) << header.toStdString();
    EXPECT_EQ(lines(u"A00001"_s), (QStringList{u"A 个 2"_s, u"B 个 0.5"_s}));

    StructureDraft typed = draft();
    typed.gzbh = u" G7 "_s;
    EXPECT_EQ(save(typed, kTyped), u"G7"_s);
    // Another PC saved the same code after this one's check: the save refuses, nothing is written.
    const int before = conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb"_s).toInt();
    typed.gzbh = u"G7"_s;
    const StructureSave again = saveStructure(conn(), typed, kTyped, 3, u"00000"_s, u"系统管理员"_s, 2);
    EXPECT_EQ(again.message, u"已经存在这个构造编号,请输入另外一个!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb"_s).toInt(), before);
    // The database itself refuses a second row with the code.
    EXPECT_ANY_THROW(conn().execute(u"INSERT INTO sp_spgzb (gzbh, spbh) VALUES ('G7', 'P')"_s));
}

TEST_F(Structures, AnUpdateRewritesTheLinesByIdAndDeleteRemovesEverything) {
    const QString gzbh = save(draft(), kAutomaticA);
    StructureDraft d = draft();
    d.update = true;
    d.gzbh = gzbh;
    d.slText = u"6"_s;
    const qint64 first = conn().scalar(u"SELECT MIN(id) FROM sp_spgzjlb WHERE gzbh = ?"_s, {gzbh}).toLongLong();
    d.lines = {{first, u"A"_s, u"箱"_s, 4.004, {}}, {0, u"B"_s, u"个"_s, 1, {}}};
    const StructureCheck c = checkAll(conn(), d, kAutomaticA);
    ASSERT_TRUE(c.ok()) << c.message.toStdString();
    EXPECT_FALSE(c.otherStructure) << "the structure itself is no other structure";
    ASSERT_TRUE(saveStructure(conn(), d, kAutomaticA, c.quantity, u"01"_s, u"张三"_s, 2).ok());
    EXPECT_EQ(lines(gzbh), (QStringList{u"A 箱 4"_s, u"B 个 1"_s}));
    EXPECT_EQ(conn().scalar(u"SELECT MIN(id) FROM sp_spgzjlb WHERE gzbh = ?"_s, {gzbh}).toLongLong(), first);
    EXPECT_EQ(conn().scalar(u"SELECT cj_rbh || '/' || xg_rbh FROM sp_spgzb WHERE gzbh = ?"_s, {gzbh}).toString(),
              u"00000/01"_s);
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT sl FROM sp_spgzb WHERE gzbh = ?"_s, {gzbh}).toDouble(), 6);

    const QString kept = save(draft(), kAutomaticA);
    deleteStructure(conn(), gzbh);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_spgzb WHERE gzbh = ?"_s, {gzbh}).toInt(), 0);
    EXPECT_TRUE(lines(gzbh).isEmpty());
    EXPECT_EQ(lines(kept).size(), 2);
    d.gzbh = gzbh;
    EXPECT_EQ(saveStructure(conn(), d, kAutomaticA, 6, u"01"_s, u"张三"_s, 2).message,
              u"此商品构造表已经删除了,不能修改!"_s);
}

// Statement 1, 2, 3, ... of a save made to fail: nothing is written, and the
// failure names its step: a new structure's line by its goods code, a stored
// structure's changed lines, else the save itself.
TEST_F(Structures, AFailedSaveStatementWritesNothingAndNamesItsStep) {
    const QString stored = save(draft(), kAutomaticA);
    struct Case {
        const char* name;
        bool update;
        QStringList named;  // the texts some statement's failure gives
    };
    const Case cases[] = {
        {"add", false, {u"保存数据时出现错误!"_s, u"保存商品编号A时出现错误!"_s, u"保存商品编号B时出现错误!"_s}},
        {"update", true, {u"保存数据时出现错误!"_s, u"保存明细时出现错误!"_s}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        StructureDraft d = draft();
        d.update = t.update;
        d.gzbh = t.update ? stored : u"T1"_s;
        const auto snapshot = [&] {
            return conn().scalar(u"SELECT COUNT(*) FROM sp_spgzb"_s).toString() + u"/"_s +
                   conn().scalar(u"SELECT COUNT(*) || '/' || SUM(sl) FROM sp_spgzjlb"_s).toString() + u"/"_s +
                   conn().scalar(u"SELECT COALESCE(xg_rbh, '') FROM sp_spgzb WHERE gzbh = ?"_s, {stored}).toString();
        };
        const QString before = snapshot();
        const int first = conn().statementCount();
        {
            ld::db::Transaction probe(conn());  // a clean save, counted and taken back
            ASSERT_TRUE(saveStructure(conn(), d, kTyped, 3, u"01"_s, u"张三"_s, 2).ok());
        }
        const int sent = conn().statementCount() - first;
        ASSERT_EQ(snapshot(), before);
        QStringList texts;
        for (int n = 1; n <= sent; ++n) {
            conn().failStatement(n);
            const StructureSave s = saveStructure(conn(), d, kTyped, 3, u"01"_s, u"张三"_s, 2);
            conn().failStatement(0);
            EXPECT_FALSE(s.ok()) << "statement " << n;
            EXPECT_EQ(snapshot(), before) << "statement " << n;
            texts << s.message;
        }
        texts.removeDuplicates();
        texts.sort();
        QStringList named = t.named;
        named.sort();
        EXPECT_EQ(texts, named);
    }
}

// An update of a structure's lines sends statements of the same texts
// whatever their number: of `lines` lines first saved, every second one is
// deleted and the others changed, and half as many new ones added.
TEST_F(Structures, AnUpdateSendsTheSameStatementTextsAtAnyNumberOfLines) {
    const auto sent = [&](int lines) {
        StructureDraft first = draft();
        first.lines.clear();
        for (int i = 0; i < lines; ++i) first.lines.push_back({0, i % 2 ? u"B"_s : u"A"_s, u"个"_s, 1, {}});
        const QString gzbh = save(first, kAutomaticA);
        StructureDraft update = draft();
        update.update = true;
        update.gzbh = gzbh;
        update.lines.clear();
        auto q = conn().exec(u"SELECT id FROM sp_spgzjlb WHERE gzbh = ? ORDER BY id"_s, {gzbh});
        for (int i = 0; q.next(); ++i)
            if (i % 2 == 0) update.lines.push_back({q.integer(u"id"_s), u"A"_s, u"个"_s, 2, u"改"_s});
        const int kept = int(update.lines.size());
        for (int i = 0; i < lines / 2; ++i) update.lines.push_back({0, u"B"_s, u"个"_s, 3, {}});
        const ld::test::Sent out = ld::test::sentBy(conn(), [&] {
            const StructureSave r = saveStructure(conn(), update, kAutomaticA, 3, u"00000"_s, u"系统管理员"_s, 2);
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
        });
        const auto countOf = [&](const QString& where) {
            return conn().scalar(u"SELECT COUNT(*) FROM sp_spgzjlb WHERE gzbh = ? AND "_s + where, {gzbh}).toInt();
        };
        EXPECT_EQ(countOf(u"sl = 2 AND bz = '改'"_s), kept);
        EXPECT_EQ(countOf(u"sl = 3 AND spbh = 'B'"_s), lines / 2);
        EXPECT_EQ(countOf(u"sl = 1"_s), 0);
        return out;
    };
    ld::test::expectSameTextsAtAnyCount(sent);
}

// A structure yielding 3 of P from 2 A and 0.5 B, picked for N products at two
// quantity decimals.
TEST_F(Structures, APickScalesTheComponentsOrGivesNothing) {
    const QString gzbh = save(draft(), kAutomaticA);
    struct Case { const char* name; double n; double a, b; };
    for (const Case& c : {Case{"four", 4, 2.67, 0.67}, Case{"zero", 0, 0, 0}, Case{"three", 3, 2, 0.5}}) {
        const StructurePick p = pickStructure(conn(), gzbh, c.n, 2);
        ASSERT_TRUE(p.ok()) << c.name;
        EXPECT_EQ(p.product.value(u"spbh"_s).toString(), u"P"_s) << c.name;
        EXPECT_EQ(p.product.value(u"spmc"_s).toString(), u"套件"_s) << c.name;
        EXPECT_EQ(p.product.value(u"spdwmc"_s).toString(), u"箱"_s) << c.name;
        EXPECT_DOUBLE_EQ(p.product.value(u"sl"_s).toDouble(), c.n) << c.name;
        ASSERT_EQ(p.components.size(), 2u) << c.name;
        EXPECT_EQ(p.components[0].value(u"spbh"_s).toString(), u"A"_s);
        EXPECT_EQ(p.components[0].value(u"sptxm"_s).toString(), u"690A"_s);
        EXPECT_EQ(p.components[0].value(u"spdwmc"_s).toString(), u"个"_s);
        EXPECT_DOUBLE_EQ(p.components[0].value(u"sl"_s).toDouble(), c.a) << c.name;
        EXPECT_DOUBLE_EQ(p.components[1].value(u"sl"_s).toDouble(), c.b) << c.name;
    }
    // A yield that rounds to nothing gives zero quantities.
    conn().execute(u"UPDATE sp_spgzb SET sl = 0.001 WHERE gzbh = ?"_s, {gzbh});
    EXPECT_DOUBLE_EQ(pickStructure(conn(), gzbh, 4, 2).components[0].value(u"sl"_s).toDouble(), 0);
    // A stopped component or product gives no line at all.
    conn().execute(u"UPDATE sp_spb SET spty = 'y' WHERE spbh = 'B'"_s);
    StructurePick p = pickStructure(conn(), gzbh, 4, 2);
    EXPECT_EQ(p.message, u"商品编号B已经停用!"_s);
    EXPECT_TRUE(p.components.empty());
    conn().execute(u"UPDATE sp_spb SET spty = 'Y' WHERE spbh = 'P'"_s);
    EXPECT_EQ(pickStructure(conn(), gzbh, 4, 2).message, u"此商品信息已停用!"_s);
}

TEST(PickQuantityText, IsReadAsTheDialogReadsIt) {
    struct Case { const char* text; const char* message; double value; };
    for (const Case& c : {Case{"", "商品数量不能为空!", 0}, Case{"x", "您输入的不是小数类型的商品数量!", 0},
                          Case{"-1", "商品数量不能小于零!", 0}, Case{"2.347", "", 2.35}, Case{"0", "", 0}}) {
        const PickQuantity q = readPickQuantity(QString::fromUtf8(c.text), 2);
        EXPECT_EQ(q.message, QString::fromUtf8(c.message)) << c.text;
        EXPECT_DOUBLE_EQ(q.value, c.value) << c.text;
    }
}

}  // namespace
