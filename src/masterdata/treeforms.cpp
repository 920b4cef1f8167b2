#include "masterdata/treeforms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "kit/ui/messages.h"
#include "kit/ui/keys.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;
using ld::masterdata::Tree;

QPointer<Tsp_bmselect_frm> sp_bmselect_frm;
QPointer<Tsp_flselect_frm> sp_flselect_frm;
QPointer<Tsp_dqselect_frm> sp_dqselect_frm;
QPointer<Tsp_hyselect_frm> sp_hyselect_frm;
QPointer<Tsp_wldwflselect_frm> sp_wldwflselect_frm;
QPointer<Tsp_wldwlyselect_frm> sp_wldwlyselect_frm;

namespace ld::masterdata {

QList<QPair<QString, QString>> readTree(db::Connection& c, const TreeKind& k) {
    QList<QPair<QString, QString>> out;
    auto q = c.exec(u"SELECT "_s + k.codeField + u", "_s + k.nameField + u" FROM "_s + k.table +
                    u" ORDER BY "_s + k.codeField);
    while (q.next()) out << qMakePair(q.value(0).toString(), q.value(1).toString());
    return out;
}

TreeEntryForm::TreeEntryForm(Tree tree, QWidget* parent) : QDialog(parent), m_kind(treeKind(tree)) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Edit1"_s);
    form->addRow(m_kind.noun, m_name);
    layout->addLayout(form);
    connect(addOkQuitRow(this, layout), &QPushButton::clicked, this, &TreeEntryForm::okClicked);
}

void TreeEntryForm::setUp(const QString& mode, const QString& code, const QString& name) {
    m_mode = mode;
    m_code = code;
    m_name->setText(mode == u"add"_s ? QString() : name);
    setWindowTitle((mode == u"add"_s ? u"添加"_s : u"修改"_s) + m_kind.caption);
}

void TreeEntryForm::okClicked() {
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        const Outcome o = m_mode == u"add"_s ? addTreeNode(c, m_kind, m_code, m_name->text())
                                             : renameTreeNode(c, m_kind, m_code, m_name->text());
        if (!o.ok()) {
            ui::information(this, o.message);
            return;
        }
        m_saved = m_mode == u"add"_s ? o.code : m_code;
        accept();
    });
}

TreePanel::TreePanel(Tree t, QWidget* parent) : QWidget(parent), m_kind(treeKind(t)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const MaintenanceButtons b = addMaintenanceButtons(m_buttons, row, false);
    m_commands = new ui::Commands(this);
    layout->addWidget(m_buttons);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    connect(b.all, &QPushButton::clicked, this,
            [this] { ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reload(); }); });
    guardButton(m_commands, b.add, m_kind.rightAdd, [this] { addClicked(); }, ui::Commands::Check::InHandler);
    guardButton(m_commands, b.edit, m_kind.rightModify, [this] { editClicked(); }, ui::Commands::Check::InHandler);
    guardButton(m_commands, b.remove, m_kind.rightDelete, [this] { deleteClicked(); }, ui::Commands::Check::InHandler);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT activated(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this] { Q_EMIT currentCodeChanged(currentCode()); });
}

void TreePanel::reload() {
    const QString keep = currentCode();
    shell::BuildCodeTree(m_kind.caption, m_tree, readTree(shell::businessDb(), m_kind));
    if (!selectCode(keep)) m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

QString TreePanel::currentCode() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString TreePanel::currentName() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

bool TreePanel::selectCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == code) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    return false;
}

void TreePanel::addClicked() {
    if (!m_commands->enter(u"btnAdd"_s)) return;
    const QString parent = currentCode().isEmpty() ? treeRootCode() : currentCode();
    TreeEntryForm* f = createTreeEntryForm(m_kind.tree, this);
    f->setUp(u"add"_s, parent, {});
    if (ui::execFromOpener(f) == QDialog::Accepted) {
        const QString code = f->savedCode();
        ui::guarded(this, u"查询数据时出现错误!"_s, [&] {
            reload();
            selectCode(code);
        });
    }
    delete f;
}

void TreePanel::editClicked() {
    if (!m_commands->enter(u"btnEdit"_s)) return;
    const QString code = currentCode();
    if (code.isEmpty() || code == treeRootCode()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    TreeEntryForm* f = createTreeEntryForm(m_kind.tree, this);
    f->setUp(u"update"_s, code, currentName());
    if (ui::execFromOpener(f) == QDialog::Accepted) ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reload(); });
    delete f;
}

void TreePanel::deleteClicked() {
    if (!m_commands->enter(u"btnDelete"_s)) return;
    const QString code = currentCode();
    confirmAndDelete(
        this, !code.isEmpty() && code != treeRootCode(),
        [&] { return deleteTreeNode(shell::businessDb(), m_kind, code); }, [this] { reload(); });
}

TreeListPanel::TreeListPanel(Tree t, QWidget* parent) : ListPanel(parent), m_tree(new TreePanel(t, this)) {
    const TreeKind& k = m_tree->kind();
    // Titles from the noun's stem: "部门" gives 部门编号 and 部门名称, and so
    // does the category's "分类名称" (分类编号, 分类名称).
    const QString stem = k.noun.endsWith(u"名称"_s) ? k.noun.chopped(2) : k.noun;
    setColumns({{k.codeField, stem + u"编号"_s, 140}, {k.nameField, stem + u"名称"_s, 220}});
    // The tree's buttons go in the list's row above, so the tree stays narrow.
    buttonRow()->addWidget(m_tree->buttonBar(), 1);
    placeBesideGrid(m_tree);
    connect(m_tree, &TreePanel::currentCodeChanged, this, [this](const QString& code) {
        ui::guarded(this, u"查询数据时出现错误!"_s, [&] { narrow(code); });
    });
    // A double click in the grid finds the node in the tree.
    connect(this, &ListPanel::activated, this,
            [this] { m_tree->selectCode(rows()->currentText(m_tree->kind().codeField)); });
}

void TreeListPanel::reload() {
    m_tree->reload();
    narrow(m_tree->currentCode());
}

void TreeListPanel::narrow(const QString& code) {
    const Statement s = treeSubtree(m_tree->kind(), code);
    rows()->setStatement(s.sql, s.values);
    rows()->reload();
}

TreePicker::TreePicker(Tree t, int* counter, QString* code, QString* name, QWidget* parent)
    : PickerBase(counter, parent), m_code(code), m_name(name) {
    m_panel = new TreePanel(t, this);
    setBody(m_panel, m_panel->kind().caption, 360, 480);
    connect(m_panel, &TreePanel::activated, this, &PickerBase::pick);
}

void TreePicker::refresh() {
    m_panel->reload();
}

bool TreePicker::takePick() {
    const QString code = m_panel->currentCode();
    if (code.isEmpty()) return false;
    // The root means no node: both texts empty.
    const bool root = code == treeRootCode();
    *m_code = root ? QString() : code;
    *m_name = root ? QString() : m_panel->currentName();
    return true;
}

TreeEntryForm* createTreeEntryForm(Tree tree, QWidget* parent) {
    switch (tree) {
        case Tree::Department:
            return new Tsp_bmadd_frm(parent);
        case Tree::GoodsCategory:
            return new Tsp_fladd_frm(parent);
        case Tree::Region:
            return new Tsp_dqadd_frm(parent);
        case Tree::Industry:
            return new Tsp_hyadd_frm(parent);
        case Tree::PartnerCategory:
            return new Tsp_wldwfladd_frm(parent);
        case Tree::PartnerSource:
            return new Tsp_wldwlyadd_frm(parent);
    }
    return nullptr;
}

}  // namespace ld::masterdata

using ld::masterdata::TreeEntryForm;
using ld::masterdata::TreePicker;

LD_NAMED_FORM(Tsp_bmadd_frm, TreeEntryForm, Tree::Department)
LD_NAMED_FORM(Tsp_fladd_frm, TreeEntryForm, Tree::GoodsCategory)
LD_NAMED_FORM(Tsp_dqadd_frm, TreeEntryForm, Tree::Region)
LD_NAMED_FORM(Tsp_hyadd_frm, TreeEntryForm, Tree::Industry)
LD_NAMED_FORM(Tsp_wldwfladd_frm, TreeEntryForm, Tree::PartnerCategory)
LD_NAMED_FORM(Tsp_wldwlyadd_frm, TreeEntryForm, Tree::PartnerSource)

LD_NAMED_FORM(Tsp_bmselect_frm, TreePicker, Tree::Department, &gSpBm.xzcs, &gSpBm.bmbh, &gSpBm.bmmc)
LD_NAMED_FORM(Tsp_flselect_frm, TreePicker, Tree::GoodsCategory, &gSpFl.xzcs, &gSpFl.flbh, &gSpFl.flmc)
LD_NAMED_FORM(Tsp_dqselect_frm, TreePicker, Tree::Region, &gSpDq.xzcs, &gSpDq.dqbh, &gSpDq.dqmc)
LD_NAMED_FORM(Tsp_hyselect_frm, TreePicker, Tree::Industry, &gSpHy.xzcs, &gSpHy.hybh, &gSpHy.hymc)
LD_NAMED_FORM(Tsp_wldwflselect_frm, TreePicker, Tree::PartnerCategory, &gWldwFl.xzcs, &gWldwFl.flbh,
              &gWldwFl.flmc)
LD_NAMED_FORM(Tsp_wldwlyselect_frm, TreePicker, Tree::PartnerSource, &gWldwLy.xzcs, &gWldwLy.lybh,
              &gWldwLy.lymc)

void Tsp_flselect_frm::showEvent(QShowEvent* e) {
    if (const QScreen* s = screen()) resize(width(), qMax(300, s->availableGeometry().height() - 200));
    TreePicker::showEvent(e);
}
