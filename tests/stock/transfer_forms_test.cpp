// The transfer list, entry form, settings and search driven through their
// widgets: both warehouse boxes, the preview shown before audit and
// un-audit whatever the system's switch says, and the settings rows.
#include "stock/transfer_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/sp_spfkcstx.h"
#include "shell/globals.h"
#include "stock/transfer_kind.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// Goods A001 (retail price 15) with 5 in stock in 总仓 at 8; warehouses 总仓 and 分仓.
class TransferForms : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓'), ('02', '分仓')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                       "VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A001', 5, 8, 0, 0, 0, 0)"_s);
        gSpSz.spfkcstx = 0;  // the transfer's preview runs all the same
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    double stock(const QString& ckbh) {
        return scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = ? AND spbh = 'A001'"_s, {ckbh}).toDouble();
    }
    // Fills `sl` of A001 from `out` to `in` and presses 保存.
    void fill(ld::family::DocumentEntryForm* f, const QString& out, const QString& in, double sl) {
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(out);
        findRequired<QComboBox>(f, u"ComboBox121"_s)->setEditText(in);
        if (f->lines()->rowCount() == 0) {
            QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
            QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        }
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(0, m->columnOf(u"sl"_s)), sl);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    }
    // Runs `click` while answering the preview, if it shows, with 是 or 否;
    // the rows it showed as warehouse / goods / after.
    QStringList previewed(const std::function<void()>& click, bool goOn) {
        QStringList rows;
        // A timer of this call alone: when no preview shows it dies unfired.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&rows, goOn] {
            auto* dialog = qobject_cast<Tsp_spfkcstx_frm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* d = dialog->ClientDataSet1();
            for (int r = 0; r < d->rowCount(); ++r)
                rows << d->value(r, u"ckmc"_s).toString() + u"/"_s + d->value(r, u"spbh"_s).toString() + u"/"_s +
                            QString::number(d->value(r, u"hkcsl"_s).toDouble());
            QTest::mouseClick(findRequired<QPushButton>(dialog, goOn ? u"BitBtn1"_s : u"BitBtn2"_s), Qt::LeftButton);
        });
        answer.start(0);
        click();
        return rows;
    }
};

TEST_F(TransferForms, TheEntryFormSavesBothWarehousesAndAuditsThroughTheList) {
    ld::test::ScriptedResponder responder;
    Tsp_spdbgl_frm list;
    list.show();
    EXPECT_EQ(list.objectName(), u"sp_spdbgl_frm"_s);
    EXPECT_EQ(list.windowTitle(), u"商品调拨管理"_s);
    EXPECT_EQ(list.headerGrid()->columnTitle(u"rkckmc"_s), u"入库仓库"_s);
    auto* f = qobject_cast<Tsp_spdbgladd_frm*>(list.createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), u"sp_spdbgladd_frm"_s);
    EXPECT_EQ(f->windowTitle(), u"添加商品调拨"_s);
    EXPECT_EQ(findRequired<QWidget>(f, u"Panel1"_s)->findChild<QLineEdit*>(u"Edit3"_s), nullptr) << "no partner";
    findRequired<QToolButton>(f, u"SpeedButton120"_s);
    findRequired<QToolButton>(f, u"SpeedButton121"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox121"_s)->count(), 2);

    const struct {
        const char* out;
        const char* in;
        const char* message;
    } refusals[] = {{"", "分仓", "出库仓库不能为空!"},
                    {"总仓", "", "入库仓库不能为空!"},
                    {"总仓", "别处", "入库仓库不存在!"},
                    {"总仓", "总仓", "出库仓库与入库仓库不能为相同的仓库!"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        fill(f, QString::fromUtf8(r.out), QString::fromUtf8(r.in), 2);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message));
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_spdbb"_s).toInt(), 0);
    }
    fill(f, u"总仓"_s, u"分仓"_s, 2);
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(u"KB"_s)) << responder.texts().join(u'|').toStdString();
    auto q = conn().exec(u"SELECT ckbh, ckmc, rkckbh, rkckmc, ze, sfsh FROM sp_spdbb WHERE djbh = ?"_s, {djbh});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"ckbh"_s), u"01"_s);
    EXPECT_EQ(q.text(u"ckmc"_s), u"总仓"_s);
    EXPECT_EQ(q.text(u"rkckbh"_s), u"02"_s);
    EXPECT_EQ(q.text(u"rkckmc"_s), u"分仓"_s);
    EXPECT_DOUBLE_EQ(q.number(u"ze"_s), 30) << "2 at the retail price 15";
    EXPECT_EQ(q.text(u"sfsh"_s), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"01"_s), 5) << "saving never moves stock";

    // Enough stock in 总仓: the preview has nothing to show.
    const QStringList rows = previewed([&] {
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton); }, true);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u',').toStdString();
    EXPECT_TRUE(responder.saw(ld::stock::transferKind().questions.confirmAudit));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_spdbb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(u"01"_s), 3);
    EXPECT_DOUBLE_EQ(stock(u"02"_s), 2);
    delete f;

    // The print names both warehouses in its header.
    ASSERT_TRUE(list.locate(djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview()) << responder.texts().join(u'|').toStdString();
    QHash<QString, QString> header;
    for (const auto& item : list.lastPreview()->report().items)
        if (item.object.startsWith(u"Memo_h_"_s)) header.insert(item.object.mid(7), item.text);
    EXPECT_EQ(header.value(u"ckmc"_s), u"出库仓库：总仓"_s);
    EXPECT_EQ(header.value(u"rkckmc"_s), u"入库仓库：分仓"_s);
    EXPECT_EQ(header.value(u"djbh"_s), u"单据编号："_s + djbh);
    delete list.lastPreview();

    // Look mode shows both warehouses of the stored document.
    ASSERT_TRUE(list.locate(djbh));
    auto* look = list.createEntry(u"look"_s);
    ASSERT_TRUE(look);
    look->show();
    EXPECT_EQ(findRequired<QComboBox>(look, u"ComboBox120"_s)->currentText(), u"总仓"_s);
    EXPECT_EQ(findRequired<QComboBox>(look, u"ComboBox121"_s)->currentText(), u"分仓"_s);
    delete look;
}

TEST_F(TransferForms, ThePreviewShowsTheOutWarehouseOnAuditAndTheInWarehouseOnUnaudit) {
    ld::test::ScriptedResponder responder;
    Tsp_spdbgl_frm list;
    list.show();
    auto* f = list.createEntry(u"add"_s);
    f->show();
    fill(f, u"总仓"_s, u"分仓"_s, 7);
    const QString djbh = f->number();
    delete f;
    ASSERT_TRUE(list.locate(djbh));
    const auto audit = [&] { QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton60"_s), Qt::LeftButton); };
    EXPECT_EQ(previewed(audit, false), QStringList{u"总仓/A001/-2"_s});
    EXPECT_FALSE(responder.saw(ld::stock::transferKind().questions.confirmAudit))
        << "否 stops before the question";
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_spdbb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"01"_s), 5);

    EXPECT_EQ(previewed(audit, true), QStringList{u"总仓/A001/-2"_s});
    EXPECT_DOUBLE_EQ(stock(u"01"_s), -2);
    EXPECT_DOUBLE_EQ(stock(u"02"_s), 7);

    // The goods have meanwhile left 分仓: taking the transfer back would leave it short.
    conn().execute(u"UPDATE sp_spkcb SET kcsl = 3 WHERE ckbh = '02' AND spbh = 'A001'"_s);
    ASSERT_TRUE(list.locate(djbh));
    const auto unaudit = [&] { QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton7"_s), Qt::LeftButton); };
    EXPECT_EQ(previewed(unaudit, false), QStringList{u"分仓/A001/-4"_s});
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_spdbb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    const auto cancel = [&] { QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton8"_s), Qt::LeftButton); };
    EXPECT_EQ(previewed(cancel, true), QStringList{u"分仓/A001/-4"_s});
    EXPECT_EQ(scalar(u"SELECT sfzf FROM sp_spdbb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(u"01"_s), 5);
    EXPECT_DOUBLE_EQ(stock(u"02"_s), -4);
}

TEST_F(TransferForms, SettingsStoreBothWarehousesAndNothingOfAPartner) {
    ld::test::ScriptedResponder responder;
    Tsp_spdbgl_frm list;
    auto* s = qobject_cast<ld::family::DocumentSettingsForm*>(list.createSettingsForm());
    ASSERT_TRUE(s);
    s->show();
    EXPECT_EQ(s->objectName(), u"sp_spdbglsz_frm"_s);
    EXPECT_FALSE(findRequired<QCheckBox>(s, u"CheckBox3"_s)->isVisible()) << "no partner to require";
    EXPECT_FALSE(findRequired<QLineEdit>(s, u"Edit3"_s)->isVisible());
    auto* out = findRequired<QComboBox>(s, u"ComboBox120"_s);
    auto* in = findRequired<QComboBox>(s, u"ComboBox121"_s);
    const struct {
        const char* out;
        const char* in;
        const char* message;
    } cases[] = {{"别处", "", "没有这个出库仓库,请从下拉框中选择!"},
                 {"总仓", "别处", "没有这个入库仓库,请从下拉框中选择!"},
                 {"总仓", "总仓", "出库仓库与入库仓库不能为相同的仓库!"},
                 {"总仓", "分仓", "数据保存成功!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        out->setEditText(QString::fromUtf8(c.out));
        in->setEditText(QString::fromUtf8(c.in));
        s->SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message));
    }
    delete s;
    QStringList keys;
    auto q = conn().exec(u"SELECT gjz, mc, sz FROM sp_kdszb WHERE gjz LIKE 'spdbgl_%' ORDER BY gjz"_s);
    while (q.next()) keys << q.text(u"gjz"_s) + u"="_s + q.text(u"mc"_s) + u":"_s + q.text(u"sz"_s);
    EXPECT_EQ(keys, (QStringList{u"spdbgl_ckmc=出库仓库:总仓"_s, u"spdbgl_rkckmc=入库仓库:分仓"_s}));

    // A new transfer starts from both; the settings read back the same.
    auto* f = list.createEntry(u"add"_s);
    f->show();
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox120"_s)->currentText(), u"总仓"_s);
    EXPECT_EQ(findRequired<QComboBox>(f, u"ComboBox121"_s)->currentText(), u"分仓"_s);
    delete f;
    s = qobject_cast<ld::family::DocumentSettingsForm*>(list.createSettingsForm());
    s->show();
    EXPECT_EQ(findRequired<QComboBox>(s, u"ComboBox121"_s)->currentText(), u"分仓"_s);
    findRequired<QComboBox>(s, u"ComboBox120"_s)->setEditText({});
    findRequired<QComboBox>(s, u"ComboBox121"_s)->setEditText({});
    s->SpeedButton1Click();
    delete s;
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz LIKE 'spdbgl_%'"_s).toInt(), 0)
        << "every default is an absent row";
}

TEST_F(TransferForms, TheListSearchFiltersByEitherWarehouse) {
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('03', '三仓')"_s);
    Tsp_spdbgl_frm list;
    list.show();
    QStringList numbers;
    for (const auto& [out, in] : {std::pair{u"总仓"_s, u"分仓"_s}, std::pair{u"总仓"_s, u"三仓"_s},
                                  std::pair{u"分仓"_s, u"三仓"_s}}) {
        auto* f = list.createEntry(u"add"_s);
        f->show();
        fill(f, out, in, 1);
        numbers << f->number();
        delete f;
    }
    auto* find = qobject_cast<ld::family::DocumentFindForm*>(list.createFindForm());
    ASSERT_TRUE(find);
    find->Target = &list;
    find->show();
    EXPECT_EQ(find->findChild<QLineEdit*>(u"Edit3"_s), nullptr) << "no partner criteria";
    findRequired<QPushButton>(find, u"SpeedButton121"_s);
    const struct {
        const char* out;
        const char* in;
        QStringList expected;  // newest first
        const char* message;
    } cases[] = {{"", "/三仓/", {numbers[2], numbers[1]}, ""},
                 {"总仓", "\\分仓\\", {numbers[1]}, ""},
                 {"/总仓/分仓/", "分仓", {numbers[0]}, ""},
                 {"", "三仓/", {}, "入库仓库不规范!"},
                 {"/总仓", "", {}, "出库仓库不规范!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.out) + " " + c.in);
        responder.clear();
        list.reload();
        findRequired<QComboBox>(find, u"ComboBox120"_s)->setEditText(QString::fromUtf8(c.out));
        findRequired<QComboBox>(find, u"ComboBox121"_s)->setEditText(QString::fromUtf8(c.in));
        find->SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(c.message));
        if (*c.message) continue;
        QStringList shown;
        auto* d = list.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) shown << d->text(r, d->fieldIndex(u"djbh"_s));
        EXPECT_EQ(shown, c.expected);
    }
    delete find;
}

}  // namespace
