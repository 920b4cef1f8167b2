#include "masterdata/lists.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/layout.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/report/reportpreview.h"
#include "masterdata/dictforms.h"
#include "masterdata/masterdata_ops.h"
#include "masterdata/partners_ops.h"
#include "masterdata/peopleforms.h"
#include "masterdata/sp_bhsz.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"
#include "kit/office/xlsxfile.h"

using namespace Qt::StringLiterals;
using namespace ld::masterdata;
using ld::grid::DataGrid;
using ld::test::findRequired;

namespace {

// Answers the export's file dialog with a fixed path.
class FixedSaveDialog : public ld::grid::SaveDialog {
public:
    explicit FixedSaveDialog(QString path) : m_path(std::move(path)) {}
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QStringList&, QString*) override {
        return m_path;
    }

private:
    QString m_path;
};

class Lists : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The maintenance commands check their rights: the administrator holds them all.
        gSpUser = {u"00000"_s, u"系统管理员"_s, {}};
        ld::shell::setBusinessDb(&conn());
    }
    void TearDown() override {
        delete m_form;
        gSpUser = {};
        ld::shell::setBusinessDb(nullptr);
        DbTest::TearDown();
    }
    MasterListForm* warehouseList() {
        for (const auto& n : {u"北仓"_s, u"总仓"_s, u"O'Neil仓"_s})
            addDictEntry(conn(), dictKind(Dict::Warehouse), n);
        auto* panel = new DictPanel(Dict::Warehouse);
        panel->reloadAll(false);
        m_form = new MasterListForm(u"sp_ck_frm"_s, u"仓库信息"_s, panel);
        return m_form;
    }
    static void click(QWidget* form, const char* name) {
        QTest::mouseClick(findRequired<QPushButton>(form, QString::fromLatin1(name)), Qt::LeftButton);
    }
    // With LEDGERDESK_SHOT_DIR set, keeps a picture of the widget for a look by eye.
    static void keepShot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("LEDGERDESK_SHOT_DIR");
        if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(name + u".png"_s));
    }
    ld::test::ScriptedResponder responder;
    MasterListForm* m_form = nullptr;
};

TEST_F(Lists, GridShowsTheListedFieldsCountsThemAndSortsByTitle) {
    const QString operatorCode = gSpUser.czybh;
    gSpUser.czybh = u"00000"_s;  // every maintenance button shown, for the picture
    MasterListForm* f = warehouseList();
    gSpUser.czybh = operatorCode;
    f->show();
    auto* grid = findRequired<DataGrid>(f, u"DBGridEh1"_s);
    EXPECT_EQ(grid->visibleFields(), (QStringList{u"ckbh"_s, u"ckmc"_s})) << "the id column stays hidden";
    EXPECT_EQ(grid->columnTitle(u"ckmc"_s), u"仓库名称"_s);
    EXPECT_EQ(grid->footerText(u"ckbh"_s, 0), u"记录数"_s);
    EXPECT_EQ(grid->footerValue(u"ckbh"_s, 1), 3);

    auto* panel = qobject_cast<DictPanel*>(f->panel());
    ASSERT_TRUE(panel->rows()->locate(u"ckmc"_s, u"总仓"_s));
    grid->sortByField(u"ckbh"_s, true);
    EXPECT_EQ(panel->rows()->text(0, u"ckbh"_s), u"CK0003"_s);
    EXPECT_EQ(panel->rows()->currentText(u"ckmc"_s), u"总仓"_s) << "the current row stays on its record";
    EXPECT_EQ(grid->currentIndex().row(), panel->rows()->current()) << "the grid follows the current row";

    addDictEntry(conn(), dictKind(Dict::Warehouse), u"南仓"_s);
    panel->rows()->reload(u"ckbh"_s);
    EXPECT_EQ(panel->rows()->text(0, u"ckbh"_s), u"CK0004"_s) << "a reload keeps the order chosen by title";
    EXPECT_EQ(panel->rows()->currentText(u"ckmc"_s), u"总仓"_s);
    EXPECT_EQ(grid->sortText(), u"ckbh DESC"_s);
    keepShot(f, u"warehouse-list"_s);
}

TEST_F(Lists, SavedLayoutAppliesWhenTheListOpensAndSurvivesASearch) {
    ld::grid::saveGridLayout(conn(), u"sp_ck_frm"_s, u"仓库信息"_s,
                             ld::grid::layoutText({{u"ckmc"_s, 210, true}, {u"ckbh"_s, 90, false}}));
    MasterListForm* f = warehouseList();
    auto* grid = findRequired<DataGrid>(f, u"DBGridEh1"_s);
    EXPECT_EQ(grid->visibleFields(), QStringList{u"ckmc"_s});
    EXPECT_EQ(grid->fieldWidth(u"ckmc"_s), 210);

    Tsp_ckfind_frm find;
    find.Target = qobject_cast<DictPanel*>(f->panel())->rows();
    findRequired<QLineEdit>(&find, u"Edit1"_s)->setText(u"仓"_s);
    click(&find, "btnOk");
    EXPECT_EQ(grid->visibleFields(), QStringList{u"ckmc"_s});
    EXPECT_EQ(grid->footerValue(u"ckmc"_s, 1), 3);
}

TEST_F(Lists, GridColumnDialogSavesTheLayoutUnderTheListsName) {
    MasterListForm* f = warehouseList();
    f->show();
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<Tsp_xslsz_frm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* columns = findRequired<QTreeWidget>(dlg, u"ListView1"_s);
        const auto items = columns->findItems(u"仓库编号"_s, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.front()->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(findRequired<QPushButton>(dlg, u"BitBtn1"_s), Qt::LeftButton);
    });
    click(f, "btnColumns");
    auto* grid = findRequired<DataGrid>(f, u"DBGridEh1"_s);
    EXPECT_EQ(grid->visibleFields(), QStringList{u"ckmc"_s});
    const auto saved = ld::grid::loadGridLayout(conn(), u"sp_ck_frm"_s);
    ASSERT_TRUE(saved.has_value());
    bool ckbhHidden = false;
    for (const auto& c : ld::grid::parseLayoutText(*saved))
        if (c.field == u"ckbh"_s) ckbhHidden = !c.shown;
    EXPECT_TRUE(ckbhHidden);

    delete m_form;  // a list opened again shows the saved layout
    auto* panel = new DictPanel(Dict::Warehouse);
    panel->reloadAll(false);
    m_form = new MasterListForm(u"sp_ck_frm"_s, u"仓库信息"_s, panel);
    EXPECT_EQ(findRequired<DataGrid>(m_form, u"DBGridEh1"_s)->visibleFields(), QStringList{u"ckmc"_s});
}

TEST_F(Lists, ExportWritesTheShownColumns) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ck.csv"_s);
    FixedSaveDialog dialog(path);
    MasterListForm* f = warehouseList();
    f->setSaveDialog(&dialog);
    click(f, "btnExport");
    EXPECT_EQ(responder.lastText(), u"数据导出成功!"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"仓库名称"_s));
    EXPECT_TRUE(text.contains(u"O'Neil仓"_s));
    EXPECT_TRUE(text.contains(u"CK0002"_s));
}

TEST_F(Lists, PrintLaysOutTheRowsWithTheDefaultTemplate) {
    MasterListForm* f = warehouseList();
    ld::report::ReportPreview* preview = f->printClicked();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 1);
    const QStringList texts = preview->report().pageTexts(0);
    for (const auto& t : {u"仓库信息"_s, u"仓库名称"_s, u"北仓"_s, u"O'Neil仓"_s, u"CK0003"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    delete preview;
}

TEST_F(Lists, StaffAndPartnerListsOfferTheirNumberingToThoseWhoMayChangeThem) {
    MasterListForm* f = warehouseList();
    EXPECT_EQ(f->findChild<QPushButton*>(u"btnNumbering"_s), nullptr);
    const QString operatorCode = gSpUser.czybh, rights = gSpUser.czyqx;
    struct Case {
        CodeKind kind;
        QString czybh, rights;
        bool shown;
    };
    for (const Case& c :
         {Case{CodeKind::Staff, u"00007"_s, {}, false}, Case{CodeKind::Staff, u"00000"_s, {}, true},
          Case{CodeKind::Partner, u"00007"_s, {}, false}}) {
        gSpUser.czybh = c.czybh;
        gSpUser.czyqx = c.rights;
        MasterListForm list(u"sp_ry_frm"_s, u"人员信息"_s, new PersonPanel(c.kind));
        EXPECT_EQ(!findRequired<QPushButton>(&list, u"btnNumbering"_s)->isHidden(), c.shown)
            << c.czybh.toStdString();
        findRequired<QPushButton>(&list, u"btnColumns"_s);
    }
    gSpUser.czybh = operatorCode;
    gSpUser.czyqx = rights;
}

TEST_F(Lists, TreeListGridsTheCurrentNodesSubtreeAndPrintsIt) {
    const TreeKind& k = treeKind(Tree::Department);
    const QString sales = addTreeNode(conn(), k, {}, u"销售部"_s).code;
    const QString east = addTreeNode(conn(), k, sales, u"华东组"_s).code;
    addTreeNode(conn(), k, {}, u"财务部"_s);
    const QString operatorCode = gSpUser.czybh;
    gSpUser.czybh = u"00000"_s;  // every maintenance button shown, for the picture
    auto* panel = new TreeListPanel(Tree::Department);
    gSpUser.czybh = operatorCode;
    panel->reload();
    m_form = new MasterListForm(u"sp_bm_frm"_s, u"部门信息"_s, panel);
    auto* grid = findRequired<DataGrid>(m_form, u"DBGridEh1"_s);
    EXPECT_EQ(grid->visibleFields(), (QStringList{u"bmbh"_s, u"bmmc"_s}));
    EXPECT_EQ(grid->columnTitle(u"bmmc"_s), u"部门名称"_s);
    EXPECT_EQ(grid->rowCount(), 3) << "the root lists the whole tree";

    ASSERT_TRUE(panel->treePanel()->selectCode(sales));
    ASSERT_EQ(grid->rowCount(), 2);
    keepShot(m_form, u"department-list"_s);
    EXPECT_EQ(panel->rows()->text(1, u"bmbh"_s), east);
    ld::report::ReportPreview* preview = m_form->printClicked();
    ASSERT_NE(preview, nullptr);
    const QStringList texts = preview->report().pageTexts(0);
    EXPECT_TRUE(texts.contains(u"华东组"_s));
    EXPECT_FALSE(texts.contains(u"财务部"_s));
    delete preview;
}

struct NumberingCase {
    const char* name;
    bool automatic;
    const char* prefix;
    const char* digits;
    const char* message;  // empty: saved
};
class NumberingTexts : public ld::test::DbTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(NumberingTexts, CheckedBeforeSaving) {
    const NumberingCase& c = GetParam();
    const NumberingOutcome o = saveNumberingTexts(conn(), CodeKind::Partner, c.automatic,
                                                  QString::fromUtf8(c.prefix), QString::fromUtf8(c.digits));
    EXPECT_EQ(o.message, QString::fromUtf8(c.message));
    const CodeNumbering saved = readNumbering(conn(), CodeKind::Partner);
    if (o.ret == 0) {
        EXPECT_EQ(saved.automatic, c.automatic);
        if (c.automatic) {
            EXPECT_EQ(saved.prefix, QString::fromUtf8(c.prefix));
        }
    } else {
        EXPECT_TRUE(saved.automatic && saved.prefix.isEmpty() && saved.digits == 5) << "nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumberingTexts,
    ::testing::Values(
        NumberingCase{"automatic_with_prefix", true, "KH", "4", ""},
        NumberingCase{"typed_codes_ignore_the_boxes", false, "坏", "x", ""},
        NumberingCase{"prefix_not_plain", true, "K'H", "4", "编号前缀只能是英文或数字!"},
        NumberingCase{"prefix_too_long", true, "ABCDEFGHIJ", "4", "编号前缀最多为九位的英文或数字!"},
        NumberingCase{"digits_empty", true, "KH", " ", "编号流水号位数不能为空!"},
        NumberingCase{"digits_not_integer", true, "KH", "4.5", "您输入的不是整数类型的编号流水号位数!"},
        NumberingCase{"digits_zero", true, "KH", "0", "编号流水号位数要大于零!"},
        NumberingCase{"digits_ten", true, "KH", "10", "编号流水号位数不能大于9!"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Lists, NumberingFormShowsSavesAndDrivesTheNextStaffCode) {
    saveNumbering(conn(), CodeKind::Staff, {.automatic = true, .prefix = u"RY"_s, .digits = 3});
    Tsp_rybhsz_frm f;
    ASSERT_TRUE(f.prepare());
    EXPECT_EQ(f.windowTitle(), u"人员编号设置"_s);
    EXPECT_TRUE(findRequired<QCheckBox>(&f, u"CheckBox1"_s)->isChecked());
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit1"_s)->text(), u"RY"_s);
    EXPECT_EQ(findRequired<QLineEdit>(&f, u"Edit2"_s)->text(), u"3"_s);

    findRequired<QLineEdit>(&f, u"Edit2"_s)->setText(u"12"_s);
    click(&f, "btnOk");
    EXPECT_EQ(responder.lastText(), u"编号流水号位数不能大于9!"_s);
    findRequired<QLineEdit>(&f, u"Edit1"_s)->setText(u"YG"_s);
    findRequired<QLineEdit>(&f, u"Edit2"_s)->setText(u"4"_s);
    click(&f, "btnOk");
    EXPECT_EQ(responder.lastText(), u"数据保存成功!"_s);
    const Outcome o = saveStaff(conn(), {{u"ryxm"_s, u"李四"_s}}, {}, readNumbering(conn(), CodeKind::Staff));
    ASSERT_TRUE(o.ok()) << o.message.toStdString();
    EXPECT_EQ(o.code, u"YG0001"_s);
}

TEST_F(Lists, PartnerPickerListsTheCurrentPartnersContacts) {
    const CodeNumbering n;
    savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}}, {Contact{0, u"王五"_s, u"采购"_s, u"123"_s, u"139"_s}},
                {}, n);
    const QString operatorCode = gSpUser.czybh;
    gSpUser.czybh = u"00000"_s;  // every maintenance button shown, for the picture
    sp_wldwselect_frm = new Tsp_wldwselect_frm;
    gSpUser.czybh = operatorCode;
    sp_wldwselect_frm->show();
    auto* contacts = findRequired<DataGrid>(sp_wldwselect_frm, u"DBGridEh2"_s);
    EXPECT_EQ(contacts->visibleFields(), (QStringList{u"xm"_s, u"bm"_s, u"lxdh"_s, u"shouji"_s}));
    ASSERT_EQ(contacts->rowCount(), 1);
    EXPECT_EQ(contacts->dataSet()->text(0, contacts->columnOf(u"xm"_s)), u"王五"_s);
    keepShot(sp_wldwselect_frm, u"partner-picker"_s);
    freePicker(sp_wldwselect_frm);
}

// The partner and staff lists hold their rows beside a grid with frozen
// columns; 退出Q frees the form, rows, grids and all, without touching freed rows.
TEST_F(Lists, PartnerAndStaffListsCloseWithTheirQuitButton) {
    const CodeNumbering n;
    savePartner(conn(), {{u"wldwmc"_s, u"甲公司"_s}}, {Contact{0, u"王五"_s, u"采购"_s, u"123"_s, u"139"_s}},
                {}, n);
    ASSERT_TRUE(saveStaff(conn(), {{u"ryxm"_s, u"张三"_s}}, {}, readNumbering(conn(), CodeKind::Staff)).ok());
    for (const QString& action : {u"jcxx_wldw"_s, u"jcxx_ryxx"_s}) {
        SCOPED_TRACE(action.toStdString());
        QPointer<MasterListForm> form = openList(action);
        ASSERT_TRUE(form);
        auto* panel = qobject_cast<PersonPanel*>(form->panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(panel->rows()->rowCount(), 1);
        EXPECT_EQ(panel->grid()->frozenColumns(), 2);
        click(form, "btnQuit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
    }
}

// The staff and partner entry windows fit a 1366×768 screen: the fields
// scroll inside the window and 确定/退出 stay inside it.
TEST_F(Lists, PersonEntryFormsFitALaptopScreen) {
    for (const CodeKind kind : {CodeKind::Staff, CodeKind::Partner}) {
        SCOPED_TRACE(kind == CodeKind::Staff ? "staff" : "partner");
        std::unique_ptr<PersonEntryForm> form(kind == CodeKind::Staff
                                                  ? static_cast<PersonEntryForm*>(new Tsp_ryadd_frm)
                                                  : static_cast<PersonEntryForm*>(new Tsp_wldwadd_frm));
        form->setUp(u"add"_s, {});
        form->show();
        QApplication::processEvents();
        EXPECT_LE(form->height(), PersonEntryForm::kMaxHeight);
        EXPECT_LE(form->width(), 1366);
        auto* scroll = findRequired<QScrollArea>(form.get(), u"ScrollBox1"_s);
        EXPECT_TRUE(scroll->isAncestorOf(form->edit(kind == CodeKind::Staff ? u"bz"_s : u"sh"_s)));
        for (const char* name : {"btnOk", "btnQuit"}) {
            auto* button = findRequired<QPushButton>(form.get(), QString::fromLatin1(name));
            EXPECT_TRUE(button->isVisible()) << name;
            const QRect inForm(button->mapTo(form.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(form->rect().contains(inForm)) << name;
        }
        keepShot(form.get(), kind == CodeKind::Staff ? u"staff-entry"_s : u"partner-entry"_s);
        // A short window still reaches the last field by scrolling.
        form->resize(form->width(), 300);
        QApplication::processEvents();
        QLineEdit* last = form->edit(u"bz"_s);
        scroll->ensureWidgetVisible(last);
        QApplication::processEvents();
        EXPECT_TRUE(scroll->viewport()->rect().contains(
            QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
        EXPECT_TRUE(form->rect().contains(
            QRect(findRequired<QPushButton>(form.get(), u"btnOk"_s)->mapTo(form.get(), QPoint(0, 0)), QSize(1, 1))));
    }
}

}  // namespace

namespace {

// The partner import reads a workbook into its preview, a model over the
// rows read; the check marks the rows with problems, the import writes them.
TEST_F(Lists, PartnerImportPreviewsChecksAndImportsAWorkbook) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"partners.xls"_s);
    QStringList first(partnerImportLayout().size()), second = first;
    first[0] = u"P1"_s;
    first[1] = u"甲公司"_s;
    second[0] = u"P2"_s;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ld::test::makeXlsx(ld::test::xlsxRow(1, partnerImportLayout()) + ld::test::xlsxRow(2, first) +
                                   ld::test::xlsxRow(3, second)));
    }
    Tsp_wldwdr_frm form;
    form.openFile(path);
    auto* preview = findRequired<QTableView>(&form, u"DBGridEh1"_s);
    QAbstractItemModel* model = preview->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 14);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"往来单位名称"_s);
    EXPECT_EQ(model->index(1, 1).data().toString(), u"甲公司"_s);
    EXPECT_EQ(model->index(2, 0).data().toString(), u"P2"_s);
    EXPECT_EQ(model->index(2, 1).data().toString(), QString());

    form.checkClicked();
    EXPECT_EQ(responder.lastText(), u"第3行:往来单位名称不能为空!"_s);
    EXPECT_FALSE(model->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model->index(2, 0).data(Qt::BackgroundRole).isValid());

    // The rows the preview holds are the ones imported.
    QStringList fixed = second;
    fixed[1] = u"乙公司"_s;
    form.setSheet(QList<QStringList>{partnerImportLayout(), first, fixed});
    responder.clear();
    form.importClicked();
    EXPECT_EQ(responder.lastText(), u"导入成功,共导入2条数据!"_s);
    EXPECT_EQ(conn().scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = 'P2'"_s).toString(), u"乙公司"_s);
}

}  // namespace
