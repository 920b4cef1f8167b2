// Every entry kind with a warehouse, the partner kinds included, takes its
// lines from each picker route at the price its settings name; the pickers that list documents audit them as
// their lists do and draw only the lines they may draw.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "family/document_ops.h"
#include "family/documentforms.h"
#include "family/tradehooks.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/sp_spfkcstx.h"
#include "purchase/receipt_forms.h"
#include "purchase/receipt_kind.h"
#include "purchase/return_forms.h"
#include "sales/delivery_forms.h"
#include "sales/delivery_kind.h"
#include "sales/return_forms.h"
#include "stock/otherstock_forms.h"
#include "stock/partner_forms.h"
#include "stock/partner_kinds.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentEntryForm;
using ld::family::DocumentListForm;
using ld::test::findRequired;

namespace {

// Goods A001 with six different prices and 5 in stock in 总仓 at a stock cost
// of 7.5 (costs kept by moving average, so the stock row's cost is the one);
// partner P01 as supplier and customer, linked to A001 without a link price.
class EntryPickers : public ld::test::BusinessDbTest {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P01', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spty) "
                  "VALUES ('A001', '螺丝', '个', 8, 10, 12, 11, 13, 15, 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spty) VALUES ('B002', '螺母', '个', 2, 3, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A001', 5, 7.5, 0, 0, 0, 0)"_s);
        c.execute(u"INSERT INTO sp_szb (gjz, mc, sz) VALUES ('spcbjsfs', '移动平均法', 0)"_s);
        c.execute(u"INSERT INTO sp_sp_gysb (spbh, gysbh, spdj) VALUES ('A001', 'P01', 0)"_s);
        c.execute(u"INSERT INTO sp_sp_khb (spbh, khbh, spdj) VALUES ('A001', 'P01', 0)"_s);
    }
    void TearDown() override {
        ld::family::setGoodsPicker({});
        BusinessDbTest::TearDown();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return conn().scalar(sql, values); }
};

// Answers the picker the next route opens: moves its list to goods A001,
// picks it with "选中&S" and closes the picker.
void pickA001InNextPicker(bool* opened) {
    QTimer::singleShot(0, [opened] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        *opened = true;
        for (auto* g : w->findChildren<ld::grid::DataGrid*>()) {
            const ld::dataset::DataSet* d = g->dataSet();
            const int spbh = d ? d->fieldIndex(u"spbh"_s) : -1;
            if (spbh < 0) continue;
            for (int row = 0; row < d->rowCount(); ++row)
                if (d->text(row, spbh) == u"A001"_s) g->setCurrentIndex(g->model()->index(row, spbh));
        }
        auto* pick = findRequired<QAbstractButton>(w, u"SpeedButton55"_s);
        pick->click();
        if (w->isVisible()) w->close();
    });
}

QAction* menuItem(DocumentEntryForm* f, const QString& name) {
    for (QAction* a : findRequired<QMenu>(f, u"PopupMenu4"_s)->actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

struct EntryKindCase {
    const char* name;
    std::function<DocumentListForm*()> list;
    // The 其它信息 items that add goods lines at the entry's price source.
    std::vector<const char*> menuRoutes;
};

const std::vector<EntryKindCase>& entryKinds() {
    static const std::vector<EntryKindCase> kinds{
        {"receipt", [] { return new Tsp_cgjhgl_frm; }, {"MenuItem2", "N3"}},
        {"purchase_return", [] { return new Tsp_cgthgl_frm; }, {"MenuItem2", "N3"}},
        {"delivery", [] { return new Tsp_xschgl_frm; }, {"MenuItem2", "N3"}},
        {"sales_return", [] { return new Tsp_xsthgl_frm; }, {"MenuItem2", "N3"}},
        {"other_stock_in", [] { return new Tsp_sprkgl_frm; }, {"MenuItem2", "N1", "N3"}},
        {"other_stock_out", [] { return new Tsp_spckgl_frm; }, {"MenuItem2", "N1", "N3"}},
    };
    // The eight partner kinds keep the generic list of their registered forms.
    static const std::vector<EntryKindCase> all = [] {
        std::vector<EntryKindCase> out = kinds;
        for (size_t i = 0; i < ld::stock::partnerKinds().size(); ++i) {
            const auto which = ld::stock::PartnerKind(i);
            static std::deque<std::string> names;
            names.push_back("partner_" + ld::stock::partnerKind(which).identity.code.toStdString());
            out.push_back({names.back().c_str(),
                           [which] { return new DocumentListForm(ld::stock::partnerForms(which)); },
                           {"MenuItem2", "N1", "N3"}});
        }
        return out;
    }();
    return all;
}

struct PriceCase {
    const char* source;
    double price;
};

class PriceSources : public EntryPickers,
                     public ::testing::WithParamInterface<std::tuple<int, PriceCase>> {};

TEST_P(PriceSources, EveryRouteAddsOneLineAtTheSourcesPrice) {
    const EntryKindCase& k = entryKinds()[std::get<0>(GetParam())];
    const PriceCase& p = std::get<1>(GetParam());
    ld::purchase::installGoodsPicker();
    std::unique_ptr<DocumentListForm> list(k.list());
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz) VALUES (?, '单价', 'Y', ?)"_s,
                   {list->kind().list.settingsPrefix + u"dj"_s, QString::fromLatin1(p.source)});
    list->show();
    std::unique_ptr<DocumentEntryForm> f(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    findRequired<QLineEdit>(f.get(), u"Edit3"_s)->setText(u"P01"_s);
    f->Edit3Exit();
    findRequired<QComboBox>(f.get(), u"ComboBox120"_s)->setEditText(u"总仓"_s);

    struct Route {
        QString name;
        std::function<void()> run;
        bool opensPicker;
    };
    std::vector<Route> routes{
        {u"typed code"_s,
         [&] {
             QTest::keyClicks(findRequired<QLineEdit>(f.get(), u"Edit5"_s), u"A001"_s);
             QTest::mouseClick(findRequired<QToolButton>(f.get(), u"SpeedButton7"_s), Qt::LeftButton);
         },
         false},
        {u"goods picker"_s,
         [&] { QTest::mouseClick(findRequired<QToolButton>(f.get(), u"SpeedButton8"_s), Qt::LeftButton); }, true},
        // The goods-code cell's button writes the pick over the current line.
        {u"code cell button"_s,
         [&] {
             ASSERT_TRUE(f->appendLine({{u"spbh"_s, u"B002"_s}, {u"sl"_s, 1}, {u"dj"_s, 3}}));
             f->lineGrid()->setCurrentIndex(f->lineGrid()->model()->index(0, f->lineGrid()->columnOf(u"spbh"_s)));
             f->DBGridEh1Columns0EditButtonClick();
         },
         true},
    };
    for (const char* item : k.menuRoutes) {
        QAction* a = menuItem(f.get(), QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        routes.push_back({QString::fromLatin1(item) + u" "_s + a->text(), [a] { a->trigger(); }, true});
    }
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name.toStdString());
        ld::test::ScriptedResponder responder;
        f->lines()->emptyDataSet();
        bool opened = false;
        if (r.opensPicker) pickA001InNextPicker(&opened);
        r.run();
        EXPECT_EQ(opened, r.opensPicker);
        EXPECT_EQ(responder.texts(), QStringList()) << "no message";
        ASSERT_EQ(f->lines()->rowCount(), 1);
        EXPECT_EQ(f->lines()->value(0, u"spbh"_s).toString(), u"A001"_s);
        EXPECT_DOUBLE_EQ(f->lines()->value(0, u"dj"_s).toDouble(), p.price);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PriceSources,
    ::testing::Combine(::testing::Range(0, int(entryKinds().size())),
                       ::testing::Values(PriceCase{"1", 8}, PriceCase{"2", 10}, PriceCase{"3", 12},
                                         PriceCase{"4", 11}, PriceCase{"5", 13}, PriceCase{"6", 15},
                                         PriceCase{"7", 0}, PriceCase{"8", 7.5})),
    [](const auto& i) {
        return std::string(entryKinds()[std::get<0>(i.param)].name) + "_source_" + std::get<1>(i.param).source;
    });

// ---- audit and draw from the pickers that list receipts and deliveries ----

const ld::family::Operator kOperator{u"00000"_s, u"管理员"_s};

QVariantMap line(const QString& spbh, double sl, double dj) {
    return {{u"spbh"_s, spbh}, {u"spmc"_s, spbh}, {u"spdwmc"_s, u"个"_s}, {u"sl"_s, sl},
            {u"dj"_s, dj},     {u"je"_s, sl * dj}, {u"zk"_s, 1.0}};
}

// One document kind whose pickers list it: its list, the entry form of the
// kind drawing from it and that kind's two pickers (returns and exchanges).
struct SourceCase {
    const char* name;
    const ld::family::DocumentKind& (*kind)();
    std::function<DocumentListForm*()> list;
    std::function<DocumentListForm*()> drawingList;
    std::function<ld::family::DocumentCopyPicker*(DocumentEntryForm*)> returnPicker;
    std::function<ld::family::DocumentCopyPicker*(DocumentEntryForm*)> exchangePicker;
    std::vector<QVariantMap> shortAndNegative;  // a line short of stock (or taking more out) and a negative line
    const char* shortGoods;  // the goods the negative-stock dialog lists
    std::vector<const char*> questions;
    const char* negativeQuantity;  // the 选中 refusal of a negative line
};

const std::vector<SourceCase>& sources() {
    static const std::vector<SourceCase> cases{
        {"receipt", &ld::purchase::purchaseReceiptKind, [] { return new Tsp_cgjhgl_frm; },
         [] { return new Tsp_cgthgl_frm; }, [](DocumentEntryForm* f) { return new Tsp_cgjhglselect_frm(f); },
         [](DocumentEntryForm* f) { return new Tsp_cgjhglselect02_frm(f); },
         // B002 has no stock: its negative line takes 4 out.
         {line(u"A001"_s, 3, 10), line(u"B002"_s, -4, 3)}, "B002",
         {"存在着一些商品的数量为负数,代表商品出库的意思,是否真的要审核?",
          "存在着一些商品的金额为负数,代表收款的意思,是否真的要审核?"},
         "选中的商品编号为B002的商品的数量为负数,代表商品出库的意思,不能选择!"},
        {"delivery", &ld::sales::salesDeliveryKind, [] { return new Tsp_xschgl_frm; },
         [] { return new Tsp_xsthgl_frm; }, [](DocumentEntryForm* f) { return new Tsp_xschglselect_frm(f); },
         [](DocumentEntryForm* f) { return new Tsp_xschglselect02_frm(f); },
         // 10 of A001 out with 5 in stock; B002 comes back in.
         {line(u"A001"_s, 10, 15), line(u"B002"_s, -1, 3)}, "A001",
         {"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要审核?",
          "存在着一些商品的金额为负数,代表付款的意思,是否真的要审核?"},
         "选中的商品编号为B002的商品的数量为负数,代表商品入库的意思,不能选择!"},
    };
    return cases;
}

class SourcePickers : public EntryPickers, public ::testing::WithParamInterface<SourceCase> {
protected:
    QString save(const std::vector<QVariantMap>& lines) {
        ld::family::DocumentDraft d;
        d.header = {{u"kdrq"_s, QDate::currentDate()}, {u"wldwbh"_s, u"P01"_s}, {u"wldwmc"_s, u"华南五金"_s},
                    {u"ckbh"_s, u"01"_s},             {u"ckmc"_s, u"总仓"_s},     {u"cxyje"_s, 0.0}};
        for (const QVariantMap& l : lines) d.lines.push_back(ld::family::namedLine(GetParam().kind(), l));
        const ld::family::SaveResult r = ld::family::saveDocument(conn(), GetParam().kind(), d, kOperator, 2);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.djbh;
    }
    QString state(const QString& djbh) {
        return scalar(u"SELECT sfsh FROM "_s + GetParam().kind().tables.headerTable + u" WHERE djbh = ?"_s,
                      {djbh})
            .toString();
    }
    static void selectDocument(ld::grid::DataGrid* g, const QString& djbh) {
        const ld::dataset::DataSet* d = g->dataSet();
        for (int row = 0; row < d->rowCount(); ++row)
            if (d->text(row, d->fieldIndex(u"djbh"_s)) == djbh) g->selectRow(row);
    }
};

// What one audit asked: the questions in order and the goods the
// negative-stock dialog listed, answered `stockAnswer` ("BitBtn1" 是, "BitBtn2" 否).
struct AuditDialogue {
    QStringList questions;
    QStringList negativeGoods;
};

AuditDialogue audit(const std::function<void()>& press, const char* stockAnswer) {
    ld::test::ScriptedResponder responder;
    AuditDialogue said;
    const QString answer = QString::fromLatin1(stockAnswer);
    QTimer::singleShot(0, [&said, answer] {
        auto* dialog = qobject_cast<Tsp_spfkcstx_frm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (int row = 0; row < dialog->ClientDataSet1()->rowCount(); ++row)
            said.negativeGoods << dialog->ClientDataSet1()->value(row, u"spbh"_s).toString();
        findRequired<QAbstractButton>(dialog, answer)->click();
    });
    press();
    for (const auto& m : responder.messages()) said.questions << m.kind + u": "_s + m.text;
    return said;
}

TEST_P(SourcePickers, AuditFromEachPickerAsksWhatTheListAsks) {
    const SourceCase& c = GetParam();
    gSpSz.spfkcstx = 1;
    const QString djbh = save(c.shortAndNegative);
    ASSERT_FALSE(djbh.isEmpty());
    QStringList expected;
    for (const char* q : c.questions) expected << u"question: "_s + QString::fromUtf8(q);

    std::unique_ptr<DocumentListForm> list(c.list());
    list->show();
    ASSERT_TRUE(list->locate(djbh));
    const AuditDialogue fromList =
        audit([&] { QTest::mouseClick(findRequired<QToolButton>(list.get(), u"SpeedButton60"_s), Qt::LeftButton); },
              "BitBtn2");
    EXPECT_EQ(fromList.questions, expected);
    EXPECT_EQ(fromList.negativeGoods, QStringList{QString::fromLatin1(c.shortGoods)});
    EXPECT_EQ(state(djbh), u"N"_s) << "否 in the negative-stock dialog stops the audit";

    std::unique_ptr<DocumentListForm> drawing(c.drawingList());
    drawing->show();
    std::unique_ptr<DocumentEntryForm> target(drawing->createEntry(u"add"_s));
    ASSERT_TRUE(target);
    for (const auto& make : {c.returnPicker, c.exchangePicker}) {
        std::unique_ptr<ld::family::DocumentCopyPicker> picker(make(target.get()));
        SCOPED_TRACE(picker->metaObject()->className());
        picker->show();
        QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton1"_s), Qt::LeftButton);  // 全部
        selectDocument(picker->headerGrid(), djbh);
        const auto press = [&] {
            QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton60"_s), Qt::LeftButton);
        };
        const AuditDialogue fromPicker = audit(press, "BitBtn2");
        EXPECT_EQ(fromPicker.questions, fromList.questions);
        EXPECT_EQ(fromPicker.negativeGoods, fromList.negativeGoods);
        EXPECT_EQ(state(djbh), u"N"_s);
    }
    // Going on through every question audits the document from the picker.
    std::unique_ptr<ld::family::DocumentCopyPicker> picker(c.returnPicker(target.get()));
    picker->show();
    QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton1"_s), Qt::LeftButton);
    selectDocument(picker->headerGrid(), djbh);
    const AuditDialogue through = audit(
        [&] { QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton60"_s), Qt::LeftButton); },
        "BitBtn1");
    EXPECT_EQ(through.questions, expected + QStringList{u"question: "_s + c.kind().questions.confirmAudit});
    EXPECT_EQ(state(djbh), u"Y"_s);
}

// Lines +, −, + of an audited document: 选中 refuses the negative one with its
// own text and takes each positive one; 选中全部 takes both positive ones and
// skips the negative one silently; with 省略已完成 on or off.
TEST_P(SourcePickers, DrawingTakesThePositiveLinesOnly) {
    const SourceCase& c = GetParam();
    conn().execute(u"UPDATE sp_spkcb SET kcsl = 100"_s);
    conn().execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                   "VALUES ('01', 'B002', 100, 2, 0, 0, 0, 0)"_s);
    const QString djbh = save({line(u"A001"_s, 2, 10), line(u"B002"_s, -1, 3), line(u"A001"_s, 3, 10)});
    ASSERT_TRUE(ld::family::auditDocument(conn(), c.kind(), djbh, kOperator, 2).ok());

    std::unique_ptr<DocumentListForm> drawing(c.drawingList());
    drawing->show();
    std::unique_ptr<DocumentEntryForm> target(drawing->createEntry(u"add"_s));
    ASSERT_TRUE(target);
    target->show();
    std::unique_ptr<ld::family::DocumentCopyPicker> picker(c.returnPicker(target.get()));
    for (bool omit : {true, false}) {
        SCOPED_TRACE(omit ? "省略已完成 on" : "省略已完成 off");
        picker->show();
        findRequired<QCheckBox>(picker.get(), u"CheckBox1"_s)->setChecked(true);  // 连续选择: stays open
        findRequired<QCheckBox>(picker.get(), u"CheckBox2"_s)->setChecked(omit);
        selectDocument(picker->headerGrid(), djbh);
        ld::grid::DataGrid* lines = picker->lineGrid();
        ASSERT_EQ(lines->rowCount(), 3);

        ld::test::ScriptedResponder responder;
        target->lines()->emptyDataSet();
        for (int row = 0; row < 3; ++row) {
            lines->setCurrentIndex(lines->model()->index(row, lines->columnOf(u"spbh"_s)));
            QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton55"_s), Qt::LeftButton);
        }
        EXPECT_EQ(responder.texts(), QStringList{QString::fromUtf8(c.negativeQuantity)});
        ASSERT_EQ(target->lines()->rowCount(), 2);
        EXPECT_DOUBLE_EQ(target->lines()->value(0, u"sl"_s).toDouble(), 2);
        EXPECT_DOUBLE_EQ(target->lines()->value(1, u"sl"_s).toDouble(), 3);

        responder.clear();
        target->lines()->emptyDataSet();
        QTest::mouseClick(findRequired<QAbstractButton>(picker.get(), u"SpeedButton2"_s), Qt::LeftButton);
        EXPECT_EQ(responder.texts(), QStringList()) << "the negative line is skipped without a message";
        ASSERT_EQ(target->lines()->rowCount(), 2);
        EXPECT_EQ(target->lines()->value(0, u"spbh"_s).toString(), u"A001"_s);
        EXPECT_DOUBLE_EQ(target->lines()->value(0, u"sl"_s).toDouble(), 2);
        EXPECT_EQ(target->lines()->value(1, u"spbh"_s).toString(), u"A001"_s);
        EXPECT_DOUBLE_EQ(target->lines()->value(1, u"sl"_s).toDouble(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SourcePickers, ::testing::ValuesIn(sources()),
                         [](const auto& i) { return std::string(i.param.name); });

// A value still in a line cell's editor is saved by 保存 pressed without leaving the cell.
TEST_F(EntryPickers, SaveTakesTheValueStillBeingTypedInALineCell) {
    ld::test::ScriptedResponder responder;
    Tsp_cgjhgl_frm list;
    list.show();
    std::unique_ptr<DocumentEntryForm> f(list.createEntry(u"add"_s));
    f->show();
    findRequired<QLineEdit>(f.get(), u"Edit3"_s)->setText(u"P01"_s);
    f->Edit3Exit();
    findRequired<QComboBox>(f.get(), u"ComboBox120"_s)->setEditText(u"总仓"_s);
    QTest::keyClicks(findRequired<QLineEdit>(f.get(), u"Edit5"_s), u"A001"_s);
    QTest::mouseClick(findRequired<QToolButton>(f.get(), u"SpeedButton7"_s), Qt::LeftButton);
    ASSERT_EQ(f->lines()->rowCount(), 1);
    ld::grid::DataGrid* g = f->lineGrid();
    const QModelIndex sl = g->model()->index(0, g->columnOf(u"sl"_s));
    g->setCurrentIndex(sl);
    g->edit(sl);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(sl));
    ASSERT_TRUE(editor) << "the quantity cell is being edited";
    editor->setText(u"9"_s);
    QTest::mouseClick(findRequired<QToolButton>(f.get(), u"SpeedButton2"_s), Qt::LeftButton);
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty()) << responder.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT sl FROM sp_cgjhjlb WHERE djbh = ?"_s, {djbh}).toDouble(), 9);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT ze FROM sp_cgjhb WHERE djbh = ?"_s, {djbh}).toDouble(), 90);
}

}  // namespace
