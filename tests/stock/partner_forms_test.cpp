// The eight partner stock kinds' list, entry form, settings, search and
// print driven through their widgets: one table of kinds, each with its own
// names, captions, price source and stock direction.
#include "stock/partner_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "family/documentforms.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/sp_spfkcstx.h"
#include "kit/grid/datagrid.h"
#include "kit/report/capitals.h"
#include "kit/report/reportpreview.h"
#include "shell/globals.h"
#include "stock/partner_kinds.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::stock::PartnerKind;
using ld::test::findRequired;

namespace {

struct FormCase {
    const char* name;
    PartnerKind kind;
    const char* listName;
    const char* entryName;
    const char* caption;    // of a new document
    const char* warehouse;  // the warehouse caption
    const char* priceRadio; // the settings' built-in price source
    double price;           // purchase price 10 for kinds bringing goods in, retail price 15 for the others
    int sign;
};

const FormCase kCases[] = {
    {"jrd", PartnerKind::Jrd, "sp_jrdgl_frm", "sp_jrdgladd_frm", "添加借入单", "入库仓库", "RadioButton2", 10, 1},
    {"jrghd", PartnerKind::Jrghd, "sp_jrghdgl_frm", "sp_jrghdgladd_frm", "添加借入归还单", "出库仓库", "RadioButton6",
     15, -1},
    {"jcd", PartnerKind::Jcd, "sp_jcdgl_frm", "sp_jcdgladd_frm", "添加借出单", "出库仓库", "RadioButton6", 15, -1},
    {"jcghd", PartnerKind::Jcghd, "sp_jcghdgl_frm", "sp_jcghdgladd_frm", "添加借出归还单", "入库仓库", "RadioButton2",
     10, 1},
    {"zsd", PartnerKind::Zsd, "sp_zsdgl_frm", "sp_zsdgladd_frm", "添加赠送单", "出库仓库", "RadioButton6", 15, -1},
    {"hzd", PartnerKind::Hzd, "sp_hzdgl_frm", "sp_hzdgladd_frm", "添加获赠单", "入库仓库", "RadioButton2", 10, 1},
    {"wfjgrk", PartnerKind::Wfjgrk, "sp_wfjgrkgl_frm", "sp_wfjgrkgladd_frm", "添加外发加工入库", "入库仓库",
     "RadioButton2", 10, 1},
    {"wfjgck", PartnerKind::Wfjgck, "sp_wfjgckgl_frm", "sp_wfjgckgladd_frm", "添加外发加工出库", "出库仓库",
     "RadioButton6", 15, -1},
};

// Goods A001 (purchase price 10, retail price 15) with 5 in stock in W1; partner P001.
class PartnerForms : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', 'W1')"_s);
        conn().execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                       "VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                       "VALUES ('01', 'A001', 5, 8, 0, 0, 0, 0)"_s);
        conn().execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc) VALUES ('P001', '往来一')"_s);
    }
    const ld::family::DocumentKind& kind() const { return ld::stock::partnerKind(GetParam().kind); }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    double stock() { return scalar(u"SELECT kcsl FROM sp_spkcb WHERE spbh = 'A001'"_s).toDouble(); }
    // Puts a line of A001 into the entry form and types `sl` into it.
    void addLine(ld::family::DocumentEntryForm* f, double sl) {
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(m->rowCount() - 1, m->columnOf(u"sl"_s)), sl);
    }
};

// A new document of 2 × A001 to P001: saved with the kind's number and
// price, audited from the entry form with the kind's question, printed with
// its amount in capitals, un-audited from the list.
TEST_P(PartnerForms, EntrySavesAuditsAndPrints) {
    const FormCase& c = GetParam();
    const ld::family::DocumentKind& k = kind();
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::partnerForms(c.kind));
    list.show();
    EXPECT_EQ(list.objectName(), QString::fromLatin1(c.listName));
    EXPECT_EQ(list.windowTitle(), k.identity.noun + u"管理"_s);
    auto* f = list.createEntry(u"add"_s);
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->objectName(), QString::fromLatin1(c.entryName));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
    for (const char* absent : {"Edit35", "Edit77", "ComboBox13", "GroupBox53"})
        EXPECT_EQ(f->findChild<QWidget*>(QString::fromLatin1(absent)), nullptr)
            << absent << ": no discount, partner number, category or money section";

    // Names typed into the lists match them without letter case.
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"w1"_s);
    auto* partner = findRequired<QLineEdit>(f, u"Edit3"_s);
    partner->setText(u"P001"_s);
    QMetaObject::invokeMethod(partner, "editingFinished");
    addLine(f, -2);
    EXPECT_EQ(responder.lastText(), u"必须为不能小于零的小数类型的数量!"_s) << "refused at the line post";
    auto* m = f->lineGrid()->dataModel();
    m->setData(m->index(0, m->columnOf(u"sl"_s)), 2);
    EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), c.price) << "the kind's own price source";
    responder.clear();
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_TRUE(djbh.startsWith(k.identity.prefix)) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(
        scalar(u"SELECT wldwmc FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
        u"往来一"_s);
    EXPECT_EQ(scalar(u"SELECT ckmc FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"W1"_s);
    EXPECT_EQ(scalar(u"SELECT ckbh FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"01"_s);
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT ze FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toDouble(),
        2 * c.price);
    EXPECT_DOUBLE_EQ(stock(), 5) << "saving never moves stock";

    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmAudit));
    EXPECT_TRUE(k.questions.confirmAudit.contains(c.sign > 0 ? u"增加"_s : u"减少"_s));
    EXPECT_EQ(scalar(u"SELECT sfsh FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(), 5 + c.sign * 2);
    delete f;

    ASSERT_TRUE(list.locate(djbh));
    list.N60Click();
    ASSERT_TRUE(list.lastPreview());
    QString capitals;
    for (const auto& item : list.lastPreview()->report().items)
        if (item.object == u"YMemo88"_s) capitals = item.text;
    EXPECT_EQ(capitals, ld::report::AmountInCapitals(2 * c.price));
    delete list.lastPreview();

    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton7"_s), Qt::LeftButton);
    EXPECT_TRUE(responder.saw(k.questions.confirmUnaudit));
    EXPECT_DOUBLE_EQ(stock(), 5);
}

// The settings keep the eleven items of the kind under its own prefix: no
// discount and no money rule; the kind's built-in price source writes no row;
// a negative default quantity is refused.
TEST_P(PartnerForms, SettingsWriteTheKindsItems) {
    const FormCase& c = GetParam();
    const ld::family::DocumentKind& k = kind();
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::partnerForms(c.kind));
    std::unique_ptr<QDialog> s(list.createSettingsForm());
    ASSERT_TRUE(s);
    s->show();
    EXPECT_EQ(s->objectName(), u"sp_"_s + k.identity.code + u"glsz_frm"_s);
    EXPECT_TRUE(findRequired<QRadioButton>(s.get(), QString::fromLatin1(c.priceRadio))->isChecked());
    EXPECT_FALSE(findRequired<QCheckBox>(s.get(), u"CheckBox33"_s)->isVisibleTo(s.get())) << "no discount";
    EXPECT_EQ(s->findChild<QCheckBox*>(u"CheckBox53"_s), nullptr) << "no money section";
    auto* settings = qobject_cast<ld::family::DocumentSettingsForm*>(s.get());
    ASSERT_TRUE(settings);

    findRequired<QLineEdit>(s.get(), u"Edit92"_s)->setText(u"-1"_s);
    settings->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"数量不能小于零!"_s);
    findRequired<QLineEdit>(s.get(), u"Edit92"_s)->setText(u"0"_s);

    // Every item away from its default: a row each.
    findRequired<QCheckBox>(s.get(), u"CheckBox1"_s)->setChecked(true);
    findRequired<QComboBox>(s.get(), u"ComboBox120"_s)->setEditText(u"w1"_s);  // stored as the list spells it
    findRequired<QLineEdit>(s.get(), u"Edit3"_s)->setText(u"P001"_s);
    findRequired<QCheckBox>(s.get(), u"CheckBox4"_s)->setChecked(true);
    findRequired<QLineEdit>(s.get(), u"Edit91"_s)->setText(u"13"_s);
    findRequired<QCheckBox>(s.get(), u"CheckBox6"_s)->setChecked(true);
    findRequired<QCheckBox>(s.get(), u"CheckBox7"_s)->setChecked(true);
    findRequired<QLineEdit>(s.get(), u"Edit92"_s)->setText(u"3"_s);
    findRequired<QRadioButton>(s.get(), u"RadioButton1"_s)->setChecked(true);
    findRequired<QRadioButton>(s.get(), u"RadioButton9"_s)->setChecked(true);
    findRequired<QRadioButton>(s.get(), u"RadioButton11"_s)->setChecked(true);
    settings->SpeedButton1Click();
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    QStringList keys;
    auto q = conn().exec(u"SELECT gjz FROM sp_kdszb WHERE gjz LIKE ? ORDER BY gjz"_s,
                         {k.list.settingsPrefix + u"%"_s});
    while (q.next()) keys << q.value(0).toString();
    QStringList expected;
    for (const char* item : {"bbmc", "bcwdjh", "ckmc", "dj", "gbwz", "hsl", "jbr", "jzfs", "lxr", "sl", "wldw"})
        expected << k.list.settingsPrefix + QString::fromLatin1(item);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(
        scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = ?"_s, {k.list.settingsPrefix + u"dj"_s}).toString(),
        u"1"_s);
    EXPECT_EQ(
        scalar(u"SELECT sz FROM sp_kdszb WHERE gjz = ?"_s, {k.list.settingsPrefix + u"ckmc"_s}).toString(),
        u"W1"_s);
    EXPECT_EQ(
        scalar(u"SELECT mc FROM sp_kdszb WHERE gjz = ?"_s, {k.list.settingsPrefix + u"ckmc"_s}).toString(),
        QString::fromUtf8(c.warehouse));

    // Back to the kind's built-in price source: its row goes.
    findRequired<QRadioButton>(s.get(), QString::fromLatin1(c.priceRadio))->setChecked(true);
    settings->SpeedButton1Click();
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz = ?"_s, {k.list.settingsPrefix + u"dj"_s}).toInt(),
        0);
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM sp_kdszb WHERE gjz LIKE ?"_s, {k.list.settingsPrefix + u"%"_s}).toInt(),
        10);
}

// The list search has the thirteen header criteria and filters by a
// warehouse list, refusing a malformed one with the kind's warehouse caption.
TEST_P(PartnerForms, TheListSearchFiltersByWarehouse) {
    const FormCase& c = GetParam();
    const ld::family::DocumentKind& k = kind();
    ld::test::ScriptedResponder responder;
    conn().execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('02', 'W2')"_s);
    ld::family::DocumentListForm list(ld::stock::partnerForms(c.kind));
    list.show();
    QStringList numbers;
    for (const char* warehouse : {"W1", "W2"}) {
        auto* f = list.createEntry(u"add"_s);
        f->show();
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(QString::fromLatin1(warehouse));
        addLine(f, 1);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
        numbers << f->number();
        delete f;
    }
    std::unique_ptr<QDialog> dialog(list.createFindForm());
    auto* find = qobject_cast<ld::family::DocumentFindForm*>(dialog.get());
    ASSERT_TRUE(find);
    find->Target = &list;
    find->show();
    EXPECT_EQ(find->objectName(), u"sp_"_s + k.identity.code + u"glfind_frm"_s);
    int boxes = 0;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "ComboBox92", "ComboBox93",
                             "ComboBox120", "ComboBox51", "ComboBox2", "DateTimePicker1", "DateTimePicker2"})
        boxes += find->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
    EXPECT_EQ(boxes, 13);
    EXPECT_EQ(find->findChild<QWidget*>(u"Edit77"_s), nullptr) << "no partner number";
    EXPECT_EQ(find->findChild<QWidget*>(u"ComboBox13"_s), nullptr) << "no category";

    const struct {
        const char* text;
        QStringList expected;
        QString message;
    } cases[] = {{"/W2/", {numbers[1]}, {}},
                 {"\\W2\\", {numbers[0]}, {}},
                 {"W1", {numbers[0]}, {}},
                 {"/W1", {}, QString::fromUtf8(c.warehouse) + u"不规范!"_s}};
    for (const auto& s : cases) {
        SCOPED_TRACE(s.text);
        responder.clear();
        list.reload();
        findRequired<QComboBox>(find, u"ComboBox120"_s)->setEditText(QString::fromUtf8(s.text));
        find->SpeedButton1Click();
        EXPECT_EQ(responder.lastText(), s.message);
        if (!s.message.isEmpty()) continue;
        QStringList shown;
        auto* d = list.headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) shown << d->text(r, d->fieldIndex(u"djbh"_s));
        EXPECT_EQ(shown, s.expected);
    }
}

// With the negative-stock warning on, auditing 8 of the 5 in stock warns
// for the kinds taking goods out, and 否 leaves everything as it was; the
// kinds bringing goods in audit without a warning.
TEST_P(PartnerForms, AuditBeyondStockWarnsAndNoChangesNothing) {
    const FormCase& c = GetParam();
    const ld::family::DocumentKind& k = kind();
    ld::test::ScriptedResponder responder;
    ld::family::DocumentListForm list(ld::stock::partnerForms(c.kind));
    list.show();
    auto* f = list.createEntry(u"add"_s);
    f->show();
    findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"W1"_s);
    addLine(f, 8);
    QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    delete f;
    ASSERT_TRUE(list.locate(djbh)) << responder.texts().join(u'|').toStdString();
    gSpSz.spfkcstx = 1;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<Tsp_spfkcstx_frm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        EXPECT_EQ(dialog->grid()->rowCount(), 1);
        EXPECT_EQ(dialog->ClientDataSet1()->value(0, u"spbh"_s).toString(), u"A001"_s);
        EXPECT_DOUBLE_EQ(dialog->ClientDataSet1()->value(0, u"kcsl"_s).toDouble(), 5);
        EXPECT_DOUBLE_EQ(dialog->ClientDataSet1()->value(0, u"hkcsl"_s).toDouble(), -3);
        QTest::mouseClick(findRequired<QPushButton>(dialog, u"BitBtn2"_s), Qt::LeftButton);
    });
    QTest::mouseClick(findRequired<QToolButton>(&list, u"SpeedButton60"_s), Qt::LeftButton);
    EXPECT_EQ(shown, c.sign < 0);
    EXPECT_EQ(responder.saw(k.questions.confirmAudit), c.sign > 0);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM "_s + k.tables.headerTable + u" WHERE djbh = ?"_s, {djbh}).toString(),
              c.sign > 0 ? u"Y"_s : u"N"_s);
    EXPECT_DOUBLE_EQ(stock(), c.sign > 0 ? 13 : 5);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_spkclslsb"_s).toInt(), c.sign > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PartnerForms, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
