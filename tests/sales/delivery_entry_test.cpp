#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "kit/dataset/dataset.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/report/reportpreview.h"
#include "sales/delivery_forms.h"
#include "shell/globals.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::test::findRequired;

namespace {

// The delivery entry form as the operator meets it: two customers with their
// own terms, goods A001 with 100 in stock in 总仓, and the list behind.
class DeliveryEntry : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_jzfsb (jzfs) VALUES ('月结')"_s);
        c.execute(u"INSERT INTO sp_jzfsb (jzfs) VALUES ('现结')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, zk, ty, hsl, jzfs) "
                  u"VALUES ('C01', '华北商贸', '北京', 0.9, 'N', '17', '月结')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, dz, zk, ty) VALUES ('C02', '华南商贸', '广州', 1, 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                  u"VALUES ('A001', '螺丝', '个', 10, 15, 8, 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spsj, spcbj, spty) "
                  u"VALUES ('B002', '螺母', '个', 2, 3, 1, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  u"VALUES ('01', 'A001', 100, 8, 0, 0, 0, 0)"_s);
        list = new Tsp_xschgl_frm();
        list->show();
    }
    void TearDown() override {
        delete list.data();
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        auto q = conn().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    // An add form with one line of A001 for `customer`, `quantity` pieces, unsaved.
    Tsp_xschgladd_frm* filled(const QString& customer, int quantity) {
        auto* f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"add"_s));
        EXPECT_TRUE(f);
        f->show();
        findRequired<QLineEdit>(f, u"Edit3"_s)->setText(customer);
        f->Edit3Exit();
        findRequired<QComboBox>(f, u"ComboBox120"_s)->setEditText(u"总仓"_s);
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), u"A001"_s);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
        setCell(f, 0, u"sl"_s, quantity);
        return f;
    }
    static void setCell(Tsp_xschgladd_frm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }
    static void click(QWidget* f, const char* button) {
        QTest::mouseClick(findRequired<QToolButton>(f, QString::fromLatin1(button)), Qt::LeftButton);
    }
    QString saveNew(const QString& customer, int quantity) {
        Tsp_xschgladd_frm* f = filled(customer, quantity);
        click(f, "SpeedButton2");
        const QString djbh = f->number();
        delete f;
        return djbh;
    }

    QPointer<Tsp_xschgl_frm> list;
};

// The texts printed in the lines band under the column title `title`.
QStringList printedUnder(const ld::report::LaidOutReport& r, const QString& title) {
    const ld::report::PlacedItem* head = nullptr;
    for (const auto& i : r.items)
        if (i.band == ld::report::BandKind::ColumnHeader && i.text == title) head = &i;
    if (!head) return {u"<no title "_s + title + u">"_s};
    QStringList texts;
    for (const auto& i : r.items) {
        const double centre = i.rect.center().x();
        if (i.band == ld::report::BandKind::MasterData && centre > head->rect.left() && centre < head->rect.right())
            texts << i.text;
    }
    return texts;
}

// With the list searched for another customer, the entry form's 审核 and
// 打印 act on the delivery on screen: only it is audited and printed.
TEST_F(DeliveryEntry, AuditAndPrintActOnTheDocumentOnScreen) {
    ld::test::ScriptedResponder responder;
    const QString other = saveNew(u"C01"_s, 1);
    list->showSearch(u" AND wldwbh = ?"_s, {u"C01"_s});
    ASSERT_EQ(list->currentNumber(), other);

    Tsp_xschgladd_frm* f = filled(u"C02"_s, 3);
    click(f, "SpeedButton2");
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    ASSERT_EQ(list->currentNumber(), other) << "the list keeps its search";

    click(f, "SpeedButton60");
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {other}).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT kcsl FROM sp_spkcb WHERE ckbh = '01' AND spbh = 'A001'"_s).toDouble(), 97.0);
    EXPECT_FALSE(findRequired<QToolButton>(f, u"SpeedButton60"_s)->isEnabled());

    click(f, "SpeedButton9");
    ld::report::ReportPreview* preview = list->lastPreview();
    ASSERT_TRUE(preview) << responder.texts().join(u'|').toStdString();
    // A window of the entry form: a modal entry form leaves it usable.
    EXPECT_EQ(preview->parentWidget(), f);
    EXPECT_TRUE(preview->isWindow());
    QScreen* screen = f->screen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->availableGeometry().contains(preview->frameGeometry()))
        << "the whole preview is on the screen";
    const ld::report::LaidOutReport& r = preview->report();
    const struct {
        const char* title;
        double value;
    } printed[] = {{"数量", 3.0}, {"单价", 15.0}, {"金额", 45.0}};
    for (const auto& p : printed) {
        const QStringList texts = printedUnder(r, QString::fromUtf8(p.title));
        ASSERT_EQ(texts.size(), 1) << p.title << ": " << texts.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(texts.front().toDouble(), p.value) << p.title;
    }
    EXPECT_EQ(list->currentNumber(), djbh) << "the list shows the printed delivery";
    EXPECT_EQ(list->headerGrid()->rowCount(), 1);
    delete preview;

    // A document deleted meanwhile prints nothing and says so.
    conn().execute(u"DELETE FROM sp_xschjlb WHERE djbh = ?"_s, {djbh});
    conn().execute(u"DELETE FROM sp_xschb WHERE djbh = ?"_s, {djbh});
    list->showSearch(u" AND wldwbh = ?"_s, {u"C01"_s});
    responder.clear();
    click(f, "SpeedButton9");
    EXPECT_EQ(responder.lastText(), u"无此单据,可能已被删除,请重新打开试试!"_s);
    EXPECT_FALSE(list->lastPreview());
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {other}).toString(), u"N"_s);
    delete f;
}

// On a 1366 x 768 screen the maximised entry form (under its title bar)
// shows the whole header down to the money section's hint line, unscrolled.
TEST_F(DeliveryEntry, TheHeaderShowsItsHintLineUnscrolledAt1366By768) {
    ld::test::ScriptedResponder responder;
    auto* f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    f->setWindowState(Qt::WindowNoState);
    f->setGeometry(0, ld::test::kTitleBarHeight, 1366, 768 - ld::test::kTitleBarHeight);
    QApplication::processEvents();
    auto* scroll = findRequired<QScrollArea>(f, u"ScrollBox1"_s);
    auto* hint = findRequired<QLabel>(f, u"Label53"_s);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->text().isEmpty());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the header scrolls";
    const QRect shown(hint->mapTo(scroll->viewport(), QPoint(0, 0)), hint->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << "hint at y " << shown.y() << ".." << shown.bottom() << " in a " << scroll->viewport()->height()
        << " px high header";
    delete f;
}

// Esc, 退出 and the close box all ask while 保存 is enabled: a new document
// with lines, and an update whatever changed; look mode and a saved
// document close at once.
TEST_F(DeliveryEntry, EveryWayOutAsksWhileTheDocumentIsUnsaved) {
    ld::test::ScriptedResponder responder;
    const QString question = u"数据没有保存,真的要退出吗?"_s;
    const struct {
        const char* name;
        const char* box;  // where Esc is pressed; empty: 退出 is clicked
    } ways[] = {{"esc_in_remark", "Edit10"}, {"esc_in_code_box", "Edit5"}, {"exit_button", ""}};
    for (const auto& w : ways) {
        Tsp_xschgladd_frm* f = filled(u"C01"_s, 2);
        const auto leave = [&] {
            if (*w.box) QTest::keyClick(findRequired<QLineEdit>(f, QString::fromLatin1(w.box)), Qt::Key_Escape);
            else click(f, "SpeedButton4");
        };
        responder.clear();
        responder.answer(false);
        leave();
        EXPECT_EQ(responder.texts(), QStringList{question}) << w.name;
        EXPECT_TRUE(f->isVisible()) << w.name << ": 否 keeps the form open";
        EXPECT_EQ(f->lines()->rowCount(), 1) << w.name;
        responder.clear();
        leave();
        EXPECT_EQ(responder.texts(), QStringList{question}) << w.name;
        EXPECT_FALSE(f->isVisible()) << w.name;
        delete f;
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_xschb"_s).toInt(), 0);

    // Saved: nothing to ask.
    Tsp_xschgladd_frm* f = filled(u"C01"_s, 2);
    click(f, "SpeedButton2");
    responder.clear();
    QTest::keyClick(f, Qt::Key_Escape);  // the boxes of a saved document are disabled
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
    EXPECT_FALSE(f->isVisible());
    delete f;

    // Update: a header change alone is asked about, and 否 keeps it.
    f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"update"_s));
    ASSERT_TRUE(f);
    f->show();
    findRequired<QLineEdit>(f, u"Edit10"_s)->setText(u"改过的备注"_s);
    responder.clear();
    responder.answer(false);
    QTest::keyClick(findRequired<QLineEdit>(f, u"Edit10"_s), Qt::Key_Escape);
    EXPECT_EQ(responder.texts(), QStringList{question});
    EXPECT_TRUE(f->isVisible());
    click(f, "SpeedButton2");
    EXPECT_EQ(scalar(u"SELECT bz FROM sp_xschb"_s).toString(), u"改过的备注"_s);
    delete f;

    // Look mode never asks.
    f = qobject_cast<Tsp_xschgladd_frm*>(list->createEntry(u"look"_s));
    ASSERT_TRUE(f);
    f->show();
    responder.clear();
    f->close();
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_FALSE(f->isVisible());
    delete f;
}

// A line the check refuses stays as typed, still being edited, until it is
// corrected; the corrected line is the one saved.
TEST_F(DeliveryEntry, ARefusedLineStaysOpenForCorrection) {
    ld::test::ScriptedResponder responder;
    Tsp_xschgladd_frm* f = filled(u"C01"_s, 2);
    ld::dataset::DataSet* lines = f->lines();
    const struct {
        const char* name;
        const char* field;
        QVariant typed;
        const char* message;
    } refusals[] = {{"negative_price", "dj", -1.0, "必须为不能小于零的小数类型的单价!"},
                    {"discount_above_one", "zk", 1.5, "必须为不能大于1的小数类型的折扣!"},
                    {"unknown_goods", "spbh", u"ZZ9"_s, "没有这个商品编号的商品信息!"}};
    for (const auto& r : refusals) {
        responder.clear();
        setCell(f, 0, QString::fromLatin1(r.field), r.typed);
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message)) << r.name;
        ASSERT_EQ(lines->rowCount(), 1) << r.name;
        EXPECT_EQ(lines->state(), ld::dataset::State::Edit) << r.name << ": the line stays open";
        EXPECT_EQ(lines->value(0, QString::fromLatin1(r.field)), r.typed) << r.name << ": the typed value stays";
        // The save refuses the open line with the same message and writes nothing.
        responder.clear();
        click(f, "SpeedButton2");
        EXPECT_EQ(responder.lastText(), QString::fromUtf8(r.message)) << r.name;
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_xschb"_s).toInt(), 0) << r.name;
        // Corrected, the line posts.
        const QVariant fixed = QString::fromLatin1(r.field) == u"spbh"_s ? QVariant(u"B002"_s)
                               : QString::fromLatin1(r.field) == u"zk"_s ? QVariant(1.0)
                                                                         : QVariant(15.0);
        setCell(f, 0, QString::fromLatin1(r.field), fixed);
        EXPECT_EQ(lines->state(), ld::dataset::State::Browse) << r.name;
    }
    // The retyped code refilled the line with B002 at its retail price.
    EXPECT_EQ(lines->value(0, u"spbh"_s).toString(), u"B002"_s);
    EXPECT_EQ(lines->value(0, u"spmc"_s).toString(), u"螺母"_s);
    EXPECT_DOUBLE_EQ(lines->value(0, u"dj"_s).toDouble(), 3.0);
    delete f;
}

// A delivery saved through its widgets stores the customer block as the
// customer row holds it, the contact chosen in the box, the typed 收款金额,
// the lines as priced and their total, field by field.
TEST_F(DeliveryEntry, ASavedDeliveryStoresWhatItsWidgetsHold) {
    ld::test::ScriptedResponder responder;
    gSpSz.bbmc = 1;  // the currency box is shown
    gSpSz.xsyj = 1;  // and the salespersons
    auto& c = conn();
    c.execute(u"INSERT INTO sp_bbyhlb (bbmc, hl) VALUES ('人民币', 1)"_s);
    c.execute(u"UPDATE sp_wldwb SET yb = '100001', dh = '010-1', cz = '010-2', shouji = '13900000001', "
              u"bbmc = '人民币', zrbh = 'R1', zrxm = '张一', kfybh = 'R2', kfyxm = '李二', gdybh = 'R3', "
              u"gdyxm = '王三', ywybh = 'R4', ywyxm = '赵四', bmbh = 'D1', bmmc = '销售部' WHERE wldwbh = 'C01'"_s);
    c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) VALUES ('C01', '陈一', '采购', '010-3', '138')"_s);
    c.execute(u"INSERT INTO sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) VALUES ('C01', '周二', '财务', '010-4', '137')"_s);
    const struct {
        const char* customer;
        int contact;  // item of the contact box; -1: none chosen
        int quantity;
        const char* typed;  // 收款金额 as typed
        double cxyje, zk, je;  // the line discount: the default rule gives none
    } cases[] = {{"C01", 1, 2, "12.5", 12.5, 1.0, 30.0}, {"C02", -1, 3, "", 0.0, 1.0, 45.0}};
    for (const auto& k : cases) {
        const QString customer = QString::fromLatin1(k.customer);
        Tsp_xschgladd_frm* f = filled(customer, k.quantity);
        findRequired<QComboBox>(f, u"ComboBox51"_s)->setCurrentIndex(k.contact);
        findRequired<QLineEdit>(f, u"Edit70"_s)->setText(QString::fromLatin1(k.typed));
        click(f, "SpeedButton2");
        const QString djbh = f->number();
        delete f;
        ASSERT_FALSE(djbh.isEmpty()) << k.customer << ": " << responder.texts().join(u'|').toStdString();
        auto header = c.exec(u"SELECT * FROM sp_xschb WHERE djbh = ?"_s, {djbh});
        ASSERT_TRUE(header.next()) << k.customer;
        auto partner = c.exec(u"SELECT * FROM sp_wldwb WHERE wldwbh = ?"_s, {customer});
        ASSERT_TRUE(partner.next());
        for (const char* column : {"wldwbh", "wldwmc", "dz", "yb", "dh", "cz", "shouji", "jzfs", "bbmc", "zrbh", "zrxm",
                                   "kfybh", "kfyxm", "gdybh", "gdyxm", "ywybh", "ywyxm", "bmbh", "bmmc"}) {
            const QString name = QString::fromLatin1(column);
            EXPECT_EQ(header.value(name).toString(), partner.value(name).toString()) << k.customer << " " << column;
        }
        for (const char* column : {"zk", "hsl"}) {
            const QString name = QString::fromLatin1(column);
            EXPECT_EQ(header.value(name).isNull(), partner.value(name).isNull()) << k.customer << " " << column;
            EXPECT_DOUBLE_EQ(header.value(name).toDouble(), partner.value(name).toDouble()) << k.customer << " " << column;
        }
        // The contact is the chosen row of the customer's contacts.
        auto contact = c.exec(u"SELECT * FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY id"_s, {customer});
        bool found = false;
        for (int i = 0; i <= k.contact; ++i) found = contact.next();
        EXPECT_EQ(found, k.contact >= 0);
        EXPECT_EQ(header.value(u"lxr_bh"_s).toString(), found ? contact.value(u"id"_s).toString() : QString()) << k.customer;
        for (const auto& [stored, column] : {std::pair{"lxr_xm", "xm"}, {"lxr_bm", "bm"}, {"lxr_lxdh", "lxdh"},
                                             {"lxr_shouji", "shouji"}})
            EXPECT_EQ(header.value(QString::fromLatin1(stored)).toString(),
                      found ? contact.value(QString::fromLatin1(column)).toString() : QString())
                << k.customer << " " << stored;
        EXPECT_EQ(header.value(u"ckbh"_s).toString(), u"01"_s);
        EXPECT_EQ(header.value(u"ckmc"_s).toString(), u"总仓"_s);
        EXPECT_DOUBLE_EQ(header.value(u"cxyje"_s).toDouble(), k.cxyje) << k.customer;
        EXPECT_DOUBLE_EQ(header.value(u"ze"_s).toDouble(), k.je) << k.customer;
        auto line = c.exec(u"SELECT * FROM sp_xschjlb WHERE djbh = ?"_s, {djbh});
        ASSERT_TRUE(line.next()) << k.customer;
        EXPECT_EQ(line.value(u"spbh"_s).toString(), u"A001"_s);
        EXPECT_EQ(line.value(u"spmc"_s).toString(), u"螺丝"_s);
        EXPECT_EQ(line.value(u"spdwmc"_s).toString(), u"个"_s);
        EXPECT_DOUBLE_EQ(line.value(u"sl"_s).toDouble(), k.quantity) << k.customer;
        EXPECT_DOUBLE_EQ(line.value(u"dj"_s).toDouble(), 15.0) << k.customer;
        EXPECT_DOUBLE_EQ(line.value(u"zk"_s).toDouble(), k.zk) << k.customer;
        EXPECT_DOUBLE_EQ(line.value(u"je"_s).toDouble(), k.je) << k.customer;
        EXPECT_FALSE(line.next()) << k.customer << ": one line";
    }
}

// The list's writing handlers ask for their right themselves: an operator
// without it changes nothing, whoever calls the handler.
TEST_F(DeliveryEntry, TheListsWritingHandlersCheckTheirRight) {
    ld::test::ScriptedResponder responder;
    const QString djbh = saveNew(u"C01"_s, 2);
    gSpUser = {u"00001"_s, u"操作员"_s, {}};
    list->SpeedButton60Click();
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    list->SpeedButton4Click();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toInt(), 1);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
    gSpUser = {u"00000"_s, u"管理员"_s, {}};
    list->SpeedButton60Click();
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    list->SpeedButton7Click();
    EXPECT_EQ(scalar(u"SELECT sfsh FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"N"_s);
    gSpUser = {u"00001"_s, u"操作员"_s, {}};
    list->SpeedButton60Click();
    list->SpeedButton8Click();
    EXPECT_EQ(scalar(u"SELECT sfsh || sfzf FROM sp_xschb WHERE djbh = ?"_s, {djbh}).toString(), u"NN"_s);
}

// The search ticks each date of a pair by itself: an end date alone lists
// every delivery up to it, a start alone every one from it.
TEST_F(DeliveryEntry, TheSearchTakesEitherDateOfAPairAlone) {
    ld::test::ScriptedResponder responder;
    const QString march = saveNew(u"C01"_s, 1);
    const QString june = saveNew(u"C02"_s, 1);
    conn().execute(u"UPDATE sp_xschb SET kdrq = ? WHERE djbh = ?"_s, {QDateTime(QDate(2024, 3, 10), QTime(0, 0)), march});
    conn().execute(u"UPDATE sp_xschb SET kdrq = ? WHERE djbh = ?"_s, {QDateTime(QDate(2024, 6, 10), QTime(0, 0)), june});
    std::unique_ptr<QDialog> dialog(list->createFindForm());
    auto* find = qobject_cast<ld::family::DocumentFindForm*>(dialog.get());
    ASSERT_TRUE(find);
    find->Target = list;
    find->show();
    auto* from = findRequired<QCheckBox>(find, u"CheckBox1"_s);
    auto* to = findRequired<QCheckBox>(find, u"CheckBox1to"_s);
    findRequired<QDateEdit>(find, u"DateTimePicker1"_s)->setDate(QDate(2024, 5, 1));
    findRequired<QDateEdit>(find, u"DateTimePicker2"_s)->setDate(QDate(2024, 5, 1));
    const auto listed = [&] {
        QStringList numbers;
        const auto* d = list->headerGrid()->dataSet();
        for (int r = 0; r < d->rowCount(); ++r) numbers << d->text(r, d->fieldIndex(u"djbh"_s));
        numbers.sort();
        return numbers;
    };
    const struct {
        const char* name;
        bool from, to;
        QStringList expected;
    } cases[] = {{"to_only", false, true, {march}},
                 {"from_only", true, false, {june}},
                 {"both", true, true, {}},
                 {"neither", false, false, {march, june}}};
    for (const auto& c : cases) {
        from->setChecked(c.from);
        to->setChecked(c.to);
        find->SpeedButton1Click();
        EXPECT_EQ(listed(), c.expected) << c.name << " " << responder.texts().join(u'|').toStdString();
    }
    // The pair's caption ticks and unticks its end as well.
    to->setChecked(false);
    from->setChecked(true);
    EXPECT_TRUE(to->isChecked());
    from->setChecked(false);
    EXPECT_FALSE(to->isChecked());
}

}  // namespace
