#include "masterdata/lists.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "kit/dataset/dataset.h"
#include "kit/grid/gridrows.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/grid/sp_jdt.h"
#include "kit/office/workbook.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/report/rowsource.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "masterdata/actions.h"
#include "masterdata/dictforms.h"
#include "masterdata/importpreview.h"
#include "masterdata/peopleforms.h"
#include "masterdata/sp_bhsz.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/menu_table.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_rydr_frm> sp_rydr_frm;
QPointer<Tsp_wldwdr_frm> sp_wldwdr_frm;

namespace ld::masterdata {

namespace {

struct ListAction {
    const char* action;
    const char* formName;
    const char* caption;
    std::function<QWidget*()> make;
};

QWidget* dictPanel(Dict d) {
    auto* p = new DictPanel(d);
    p->reloadAll(false);
    return p;
}
QWidget* treePanel(Tree t) {
    auto* p = new TreeListPanel(t);
    p->reload();
    return p;
}
QWidget* personPanel(CodeKind k) {
    auto* p = new PersonPanel(k);
    p->reloadFirst();
    return p;
}

const std::vector<ListAction>& listActions() {
    static const std::vector<ListAction> a = {
        {"jcxx_ryxx", "sp_ry_frm", "人员信息", [] { return personPanel(CodeKind::Staff); }},
        {"jcxx_bmxx", "sp_bm_frm", "部门信息", [] { return treePanel(Tree::Department); }},
        {"jcxx_ckxx", "sp_ck_frm", "仓库信息", [] { return dictPanel(Dict::Warehouse); }},
        {"jcxx_wldw", "sp_wldw_frm", "往来单位信息", [] { return personPanel(CodeKind::Partner); }},
        {"jcxx_wldwfl", "sp_wldwfl_frm", "往来单位分类", [] { return treePanel(Tree::PartnerCategory); }},
        {"jcxx_wldwly", "sp_wldwly_frm", "往来单位来源", [] { return treePanel(Tree::PartnerSource); }},
        {"jcxx_dqxx", "sp_dq_frm", "地区信息", [] { return treePanel(Tree::Region); }},
        {"jcxx_hyxx", "sp_hy_frm", "行业信息", [] { return treePanel(Tree::Industry); }},
        {"jcxx_spfl", "sp_fl_frm", "商品分类信息", [] { return treePanel(Tree::GoodsCategory); }},
        {"jcxx_spdw", "sp_dw_frm", "商品单位信息", [] { return dictPanel(Dict::Unit); }},
        {"jcxx_jzfs", "sp_jzfs_frm", "结帐方式", [] { return dictPanel(Dict::Settlement); }},
        {"jcxx_zffs", "sp_zffs_frm", "支付方式", [] { return dictPanel(Dict::Payment); }},
        {"jcxx_zhxx", "sp_zhxx_frm", "帐户信息", [] { return dictPanel(Dict::Account); }},
        {"jcxx_bbyhl", "sp_bbyhl_frm", "币别与汇率", [] { return dictPanel(Dict::Currency); }},
        {"jcxx_rklb", "sp_rklb_frm", "入库类别", [] { return dictPanel(Dict::StockIn); }},
        {"jcxx_cklb", "sp_cklb_frm", "出库类别", [] { return dictPanel(Dict::StockOut); }},
        {"kcgl_kctzyy", "sp_kctzyy_frm", "库存调整原因", [] { return dictPanel(Dict::AdjustmentReason); }},
    };
    return a;
}

QHash<QString, QPointer<MasterListForm>>& openLists() {
    static QHash<QString, QPointer<MasterListForm>> forms;
    return forms;
}

}  // namespace


MasterListForm::MasterListForm(const QString& formName, const QString& caption, QWidget* panel,
                               QWidget* parent)
    : MdiChild(parent),
      m_panel(panel),
      m_list(qobject_cast<ListPanel*>(panel)),
      m_ownDialog(std::make_unique<grid::SaveDialog>()),
      m_saveDialog(m_ownDialog.get()) {
    setObjectName(formName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    panel->setParent(this);
    layout->addWidget(panel, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_commands = new ui::Commands(this);
    if (m_list) {
        m_list->setLayoutKey(formName);
        connect(addButton(this, row, u"btnColumns"_s, u"网格列"_s), &QPushButton::clicked, this,
                &MasterListForm::columnsClicked);
        connect(addButton(this, row, u"btnPrint"_s, u"打印&P"_s), &QPushButton::clicked, this,
                [this] { printClicked(); });
        connect(addButton(this, row, u"btnDesign"_s, u"设计报表"_s), &QPushButton::clicked, this,
                &MasterListForm::designClicked);
        connect(addButton(this, row, u"btnRestore"_s, u"恢复初始报表"_s), &QPushButton::clicked, this,
                &MasterListForm::restoreClicked);
        connect(addButton(this, row, u"btnExport"_s, u"导出&O"_s), &QPushButton::clicked, this,
                &MasterListForm::exportClicked);
        if (auto* person = qobject_cast<PersonPanel*>(panel)) {
            auto* numbering = addButton(this, row, u"btnNumbering"_s, u"编号设置"_s);
            guardButton(m_commands, numbering, person->codeKind() == CodeKind::Staff ? u"03a1f1k2z"_s : u"03a2f1k2z"_s,
                        [this] { numberingClicked(); }, ui::Commands::Check::InHandler);
        }
    }
    connect(addButton(this, row, u"btnQuit"_s, u"退出&Q"_s), &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(row);
    resize(860, 520);
}

MasterListForm::~MasterListForm() = default;

namespace {

report::ReportContext contextOf(MasterListForm* form) {
    return {.conn = &shell::businessDb(),
            .key = form->objectName(),
            .caption = form->windowTitle(),
            .czybh = ::gSpUser.czybh,
            .czyxm = ::gSpUser.czyxm,
            .gsmc = ::gSpGsxx.gsmc,
            .lxdh = ::gSpGsxx.lxdh,
            .gscz = ::gSpGsxx.gscz};
}

// The list's own template before one is stored: its shown columns in grid order.
report::ReportTemplate fallbackOf(const QString& caption, grid::DataGrid* g) {
    report::DefaultTemplateSpec spec{.caption = caption};
    for (const QString& f : g->visibleFields()) {
        const int c = g->columnOf(f);
        const bool numeric = c >= 0 && g->dataSet()->field(c).type != dataset::FieldType::Text &&
                             g->dataSet()->field(c).type != dataset::FieldType::Date;
        spec.columns.push_back(
            {.field = f, .title = g->columnTitle(f), .width = g->fieldWidth(f), .numeric = numeric});
    }
    report::measureColumns(spec, grid::GridRows(g));
    return report::buildDefaultTemplate(spec);
}

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

}  // namespace

void MasterListForm::columnsClicked() {
    if (!m_list) return;
    Tsp_xslsz_frm dlg(this);
    dlg.Grid = m_list->grid();
    dlg.LayoutKey = objectName();
    dlg.LayoutCaption = windowTitle();
    dlg.Conn = &shell::businessDb();
    ui::execFromOpener(&dlg);
}

report::ReportPreview* MasterListForm::printClicked() {
    if (!m_list) return nullptr;
    report::ReportPreview* preview = nullptr;
    ui::guarded(this, kFault, [&] {
        const grid::GridRows rows(m_list->grid(), grid::GridRows::Columns::All);
        preview = report::printReport(this, contextOf(this), fallbackOf(windowTitle(), m_list->grid()), rows,
                                      {}, {{u"YMemo18"_s, ::gSpUser.czyxm}});
    });
    return preview;
}

void MasterListForm::designClicked() {
    if (!m_list) return;
    ui::guarded(this, kFault, [this] {
        ::gReportKey = objectName();
        ::gReportCaption = windowTitle();
        report::designReport(this, contextOf(this), fallbackOf(windowTitle(), m_list->grid()));
        ::gReportKey.clear();
        ::gReportCaption.clear();
    });
}

void MasterListForm::restoreClicked() {
    ui::guarded(this, kFault, [this] { report::restoreReport(this, contextOf(this)); });
}

void MasterListForm::exportClicked() {
    if (!m_list) return;
    ui::guarded(this, u"数据导出时发生错误!"_s,
                [this] { grid::ExportGrid(u"N"_s, windowTitle(), m_saveDialog, m_list->grid()); });
}

void MasterListForm::numberingClicked() {
    if (!m_commands->enter(u"btnNumbering"_s)) return;
    auto* person = qobject_cast<PersonPanel*>(m_panel);
    if (!person) return;
    std::unique_ptr<NumberingForm> f;
    if (person->codeKind() == CodeKind::Staff)
        f = std::make_unique<Tsp_rybhsz_frm>(this);
    else
        f = std::make_unique<Tsp_wldwbhsz_frm>(this);
    if (f->prepare()) ui::execFromOpener(f.get());
}

MasterListForm* openList(const QString& action) {
    for (const ListAction& a : listActions()) {
        if (QString::fromLatin1(a.action) != action) continue;
        QPointer<MasterListForm>& form = openLists()[action];
        if (!form) {
            QWidget* panel = nullptr;
            if (!ui::guarded(nullptr, u"出现错误,可能是数据库连接中断引起的!"_s, [&] { panel = a.make(); })) {
                delete panel;
                return nullptr;
            }
            form = new MasterListForm(QString::fromLatin1(a.formName), QString::fromUtf8(a.caption), panel);
        }
        shell::showChild(form);
        return form;
    }
    return nullptr;
}

ImportForm::ImportForm(CodeKind kind, QWidget* parent) : MdiChild(parent), m_kind(kind) {
    setWindowTitle(kind == CodeKind::Staff ? u"导入人员信息"_s : u"导入往来单位信息"_s);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* open = addButton(this, row, u"btnOpen"_s, u"打开&O"_s);
    auto* check = addButton(this, row, u"btnCheck"_s, u"检查&C"_s);
    auto* import = addButton(this, row, u"btnImport"_s, u"导入&I"_s);
    auto* quit = addButton(this, row, u"btnQuit"_s, u"退出&Q"_s);
    row->addStretch();
    layout->addLayout(row);
    m_model = new ImportPreviewModel(this);
    m_preview = new QTableView(this);
    m_preview->setObjectName(u"DBGridEh1"_s);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setModel(m_model);
    layout->addWidget(m_preview, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(u"Label1"_s);
    m_status->setText(u"工作表第一行的标题依次为:"_s +
                      (kind == CodeKind::Staff ? staffImportLayout() : partnerImportLayout()).join(u"、"_s));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    connect(open, &QPushButton::clicked, this, &ImportForm::openClicked);
    connect(check, &QPushButton::clicked, this, &ImportForm::checkClicked);
    connect(import, &QPushButton::clicked, this, &ImportForm::importClicked);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    resize(800, 500);
}

void ImportForm::setSheet(office::Sheet sheet) { m_model->setSheet(std::move(sheet)); }

const office::Sheet& ImportForm::sheet() const { return m_model->sheet(); }

void ImportForm::openClicked() {
    const QString path = QFileDialog::getOpenFileName(this, u"打开"_s, {}, u"Excel (*.xls *.xlsx)"_s);
    if (!path.isEmpty()) openFile(path);
}

void ImportForm::openFile(const QString& path) {
    Tsp_jdt_frm progress(this);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    std::optional<office::Workbook> book = readImportWorkbook(progress, path, u"导入数据时出现错误!"_s);
    progress.close();
    if (!book) return;
    if (book->sheets.empty()) {
        ui::information(this, u"工作表中没有数据!"_s);
        return;
    }
    setSheet(std::move(book->sheets.front()));
}

void ImportForm::checkClicked() {
    ui::guarded(this, u"检查数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const CodeNumbering n = readNumbering(c, m_kind);
        const ImportResult r =
            m_kind == CodeKind::Staff ? checkStaffImport(c, sheet(), n) : checkPartnerImport(c, sheet(), n);
        QStringList lines;
        QSet<int> marked;
        for (const ImportProblem& p : r.problems) {
            lines << u"第"_s + QString::number(p.row) + u"行:"_s + p.message;
            marked.insert(p.row);
        }
        m_model->markRows(marked);
        m_status->setText(lines.isEmpty() ? u"检查通过,可以导入!"_s : lines.join(u"\n"_s));
        if (!lines.isEmpty()) ui::information(this, r.message);
    });
}

void ImportForm::importClicked() {
    if (sheet().rowCount() < 2) {
        ui::information(this, u"没有要导入的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要导入这些数据吗?"_s)) return;
    ui::guarded(this, u"导入数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const CodeNumbering n = readNumbering(c, m_kind);
        const ImportResult r =
            m_kind == CodeKind::Staff ? importStaff(c, sheet(), n) : importPartners(c, sheet(), n);
        if (r.ret != 0) {
            ui::information(this, r.message);
            return;
        }
        ui::information(this, u"导入成功,共导入"_s + QString::number(r.imported) + u"条数据!"_s);
    });
}

void registerActions() {
    // These lists have no entries of their own in the shell's action table:
    // each gets one under 基础信息, guarded by its list's right.
    struct Entry {
        const char* action;
        const char* menuPath;
        const char* right;
    };
    static const Entry entries[] = {
        {"jcxx_ryxx", "基础信息/人员", "03a1f1z"},       {"jcxx_bmxx", "基础信息/人员", "03a1f2z"},
        {"jcxx_rydr", "基础信息/人员", "03a1f1k1z"},     {"jcxx_ckxx", "基础信息/仓库", "03a4f1z"},
        {"jcxx_wldw", "基础信息/往来单位", "03a2f1z"},   {"jcxx_wldwfl", "基础信息/往来单位", "03a2f2z"},
        {"jcxx_wldwly", "基础信息/往来单位", "03a2f3z"}, {"jcxx_dqxx", "基础信息/往来单位", "03a2f4z"},
        {"jcxx_hyxx", "基础信息/往来单位", "03a2f5z"},   {"jcxx_wldwdr", "基础信息/往来单位", "03a2f1k1z"},
        {"jcxx_spfl", "基础信息/商品", "03a3f2z"},       {"jcxx_spdw", "基础信息/商品", "03a3f3z"},
        {"jcxx_jzfs", "基础信息/财务资料", "03a5f1z"},   {"jcxx_zffs", "基础信息/财务资料", "03a5f2z"},
        {"jcxx_zhxx", "基础信息/财务资料", "03a5f3z"},   {"jcxx_bbyhl", "基础信息/财务资料", "03a5f4z"},
        {"jcxx_rklb", "基础信息/库存", "06b9f4z"},       {"jcxx_cklb", "基础信息/库存", "06c1f4z"},
    };
    for (const Entry& e : entries) {
        const QString name = QString::fromLatin1(e.action);
        QString caption, formClass;
        for (const ListAction& a : listActions()) {
            if (QString::fromLatin1(a.action) != name) continue;
            caption = QString::fromUtf8(a.caption);
            formClass = u"T"_s + QString::fromLatin1(a.formName);
        }
        if (name == u"jcxx_rydr"_s) {
            caption = u"导入人员信息"_s;
            formClass = u"Tsp_rydr_frm"_s;
        }
        if (name == u"jcxx_wldwdr"_s) {
            caption = u"导入往来单位信息"_s;
            formClass = u"Tsp_wldwdr_frm"_s;
        }
        shell::addMenuEntry({.name = name,
                             .caption = caption,
                             .menuPath = QString::fromUtf8(e.menuPath),
                             .right = QString::fromLatin1(e.right),
                             .formClass = formClass});
    }
    for (const ListAction& a : listActions()) {
        const QString name = QString::fromLatin1(a.action);
        shell::registerAction(name, [name] { openList(name); });
    }
    shell::registerAction(u"jcxx_rydr"_s, [] {
        if (!sp_rydr_frm) sp_rydr_frm = new Tsp_rydr_frm;
        shell::showChild(sp_rydr_frm);
    });
    shell::registerAction(u"jcxx_wldwdr"_s, [] {
        if (!sp_wldwdr_frm) sp_wldwdr_frm = new Tsp_wldwdr_frm;
        shell::showChild(sp_wldwdr_frm);
    });
}

}  // namespace ld::masterdata

LD_NAMED_FORM(Tsp_rydr_frm, ld::masterdata::ImportForm, ld::masterdata::CodeKind::Staff)
LD_NAMED_FORM(Tsp_wldwdr_frm, ld::masterdata::ImportForm, ld::masterdata::CodeKind::Partner)
