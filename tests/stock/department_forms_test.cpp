// The six warehouse-only stock kinds driven through their generic forms: one
// table of cases over the kinds, each saved, audited, un-audited and voided
// through the widgets, with its department or reason.
#include "stock/department_forms.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "family/documentforms.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "stock/department_kinds.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Goods A001 (purchase price 10, retail price 15) with 5 in stock in 总仓;
// the department 生产部 and the reason 盘盈.
class DepartmentStockForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                       "VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A001', 5, 8, 0, 0, 0, 0)"_s);
        conn().execute(u"INSERT INTO sp_bmb (bmbh, bmmc) VALUES ('0001', '生产部')"_s);
        conn().execute(u"INSERT INTO sp_kctzyyb (kctzyy) VALUES ('盘盈')"_s);
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    double stock() { return scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(); }
    // Fills 总仓, the department or reason, and `sl` × A001, then presses 保存.
    void fill(ld::family::DocumentEntryForm* f, const ld::family::DocumentKind& k, double sl, bool department) {
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
        if (k.header.category) findRequired<QComboBox>(f, u"ComboBox13"_s)->setEditText(u"盘盈"_s);
        if (QLineEdit* dept = f->findChild<QLineEdit*>(u"Edit25"_s); dept && department) {
            dept->setProperty("bmbh", u"0001"_s);
            dept->setText(u"生产部"_s);
        }
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(m->rowCount() - 1, m->columnOf(u"sl"_s)), sl);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    }
};

struct KindCase {
    const char* code;
    const char* entryName;
    const char* caption;
    const char* department;  // the department's label, empty for none
    double sl;
    double price;            // the kind's own price source
    double stockAfterAudit;
};

class Kinds : public DepartmentStockForms, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, SaveAuditUnauditAndVoidThroughTheForms) {
    const KindCase& c = GetParam();
    const ld::family::DocumentKind* kind = nullptr;
    for (const auto* k : ld::stock::departmentStockKinds())
        if (k->identity.code == QString::fromLatin1(c.code)) kind = k;
    ASSERT_TRUE(kind);
    const ld::family::DocumentKind& k = *kind;
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::departmentStockForms(k));
    list.show();
    EXPECT_EQ(list.objectName(), k.list.listForm);
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), QString::fromLatin1(c.entryName));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox93"_s), nullptr) << "no partner, no currency";
    EXPECT_EQ(f->findChild<QLabel*>(u"Label_hint"_s) != nullptr, k.questions.signedLines);
    if (*c.department) {
        EXPECT_EQ(findRequired<QLabel>(f, u"Label25"_s)->text(), QString::fromUtf8(c.department));
        // Required by its settings row, the department is asked for first.
        conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, ?, 'Y', '')"_s,
                       {k.list.settingsPrefix + u"bmmc"_s, QString::fromUtf8(c.department)});
        delete f;
        f = list.createEntry(u"add"_s);
        f->show();
        fill(f, k, c.sl, false);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.department) + u"不能为空!"_s);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM "_s + k.tables.headerTable).toInt(), 0);
        f->lines()->emptyDataSet();
    } else {
        EXPECT_EQ(f->findChild<QLineEdit*>(u"Edit25"_s), nullptr);
    }
    fill(f, k, c.sl, true);
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(k.identity.prefix)) << responder.texts().join(u'|').toStdString();
    EXPECT_FALSE(responder.saw(u"存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?"_s))
        << "an adjustment's negative line is asked about nowhere";
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), c.price);
    if (*c.department) {
        EXPECT_EQ(scalar(u"SELECT bmbh || '/' || bmmc FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s,
                         {djbh})
                      .toString(),
                  u"0001/生产部"_s);
    }
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT ze FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toDouble(),
        c.sl * c.price);

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmAudit));
    EXPECT_DOUBLE_EQ(stock(), c.stockAfterAudit);
    delete f;

    ASSERT_TRUE(list.locate(djbh));
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmUnaudit));
    EXPECT_DOUBLE_EQ(stock(), 5);
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton60"_s), Qt::LeftButton);
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton8"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmVoid));
    EXPECT_EQ(scalar(u"SELECT sfzf FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(), 5);
}

// The search and settings dialogs of a kind with a department: the boxes
// that only show a picked name are aqua, and every "▼" says "选择".
TEST_F(DepartmentStockForms, TheDialogsShowPickedNamesOnAquaAndHintTheirPickers) {
    const ld::family::DocumentKind* kind = nullptr;
    for (const auto* k : ld::stock::departmentStockKinds())
        if (k->identity.code == u"lyghd"_s) kind = k;
    ASSERT_TRUE(kind);
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::departmentStockForms(*kind));
    const std::unique_ptr<QDialog> find(list.createFindForm());
    const std::unique_ptr<QDialog> settings(list.createSettingsForm());
    struct Expected {
        QDialog* dialog;
        const char* name;
        const char* property;
        QVariant value;
    };
    const Expected expected[] = {
        {find.get(), "Edit25", "readOnly", true},
        {find.get(), "SpeedButton7", "toolTip", u"选择"_s},
        {find.get(), "SpeedButton4", "toolTip", u"选择"_s},
        {settings.get(), "Edit2", "readOnly", true},
        {settings.get(), "SpeedButton5", "toolTip", u"选择"_s},
        {settings.get(), "Edit25", "readOnly", true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        QWidget* w = findRequired<QWidget>(e.dialog, QString::fromLatin1(e.name));
        EXPECT_EQ(w->property(e.property), e.value);
        if (e.value == QVariant(true)) {
            EXPECT_TRUE(w->styleSheet().contains(u"aqua"_s)) << "a picked name on aqua";
        }
    }
    int arrows = 0;
    for (QDialog* d : {find.get(), settings.get()})
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text() == u"▼"_s) {
                ++arrows;
                EXPECT_EQ(b->toolTip(), u"选择"_s) << b->objectName().toStdString();
            }
    EXPECT_GE(arrows, 4);
}

INSTANTIATE_TEST_SUITE_P(
    All, Kinds,
    ::testing::Values(KindCase{"kctz", "sp_kctzgladd_frm", "添加库存调整", "", -2, 15, 3},
                      KindCase{"lyd", "sp_lydgladd_frm", "添加领用单", "领用部门", 2, 15, 3},
                      KindCase{"lyghd", "sp_lyghdgladd_frm", "添加领用归还单", "归还部门", 2, 10, 7},
                      KindCase{"lld", "sp_lldgladd_frm", "添加领料单", "领料部门", 2, 15, 3},
                      KindCase{"llghd", "sp_llghdgladd_frm", "添加领料归还单", "归还部门", 2, 10, 7},
                      KindCase{"scrk", "sp_scrkgladd_frm", "添加生产入库", "", 2, 10, 7}),
    [](const auto& i) { return std::string(i.param.code); });

}  // namespace
