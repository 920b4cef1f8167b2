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
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using ld::masterdata::Tree;

QPointer<Tsp_bmselect_frm> sp_bmselect_frm;
QPointer<Tsp_flselect_frm> sp_flselect_frm;
QPointer<Tsp_dqselect_frm> sp_dqselect_frm;
QPointer<Tsp_hyselect_frm> sp_hyselect_frm;
QPointer<Tsp_wldwflselect_frm> sp_wldwflselect_frm;
QPointer<Tsp_wldwlyselect_frm> sp_wldwlyselect_frm;

namespace ld::masterdata {

void buildCodeTree(QTreeWidget* tree, const QString& rootCaption, const QList<QPair<QString, QString>>& rows) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{rootCaption});
    root->setData(0, Qt::UserRole, treeRootCode());
    QHash<QString, QTreeWidgetItem*> byCode{{treeRootCode(), root}};
    for (const auto& [code, name] : rows) {
        // A node whose parent is missing hangs under the root rather than vanish.
        QTreeWidgetItem* parent = byCode.value(treeParent(code), root);
        auto* item = new QTreeWidgetItem(parent, QStringList{name});
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    root->setExpanded(true);
}

QList<QPair<QString, QString>> readTree(db::Connection& c, const TreeKind& k) {
    QList<QPair<QString, QString>> out;
    auto q = c.exec(u"SELECT "_s + k.codeField + u", "_s + k.nameField + u" FROM "_s + k.table + u" ORDER BY "_s +
                    k.codeField);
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
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(u"确定&Y"_s, this);
    ok->setObjectName(u"btnOk"_s);
    auto* quit = new QPushButton(u"退出&Q"_s, this);
    quit->setObjectName(u"btnQuit"_s);
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TreeEntryForm::okClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::returnPressed, this, &TreeEntryForm::okClicked);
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
    auto* row = new QHBoxLayout;
    auto make = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    auto* all = make(u"btnAll"_s, u"全部&A"_s);
    auto* add = make(u"btnAdd"_s, u"添加&N"_s);
    auto* edit = make(u"btnEdit"_s, u"修改&E"_s);
    auto* del = make(u"btnDelete"_s, u"删除&D"_s);
    row->addStretch();
    ListPanel::guardButton(add, m_kind.rightAdd);
    ListPanel::guardButton(edit, m_kind.rightModify);
    ListPanel::guardButton(del, m_kind.rightDelete);
    layout->addLayout(row);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    connect(all, &QPushButton::clicked, this, [this] { ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reload(); }); });
    connect(add, &QPushButton::clicked, this, &TreePanel::addClicked);
    connect(edit, &QPushButton::clicked, this, &TreePanel::editClicked);
    connect(del, &QPushButton::clicked, this, &TreePanel::deleteClicked);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT activated(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Q_EMIT currentCodeChanged(currentCode()); });
}

void TreePanel::reload() {
    const QString keep = currentCode();
    buildCodeTree(m_tree, m_kind.caption, readTree(shell::businessDb(), m_kind));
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
    const QString parent = currentCode().isEmpty() ? treeRootCode() : currentCode();
    TreeEntryForm* f = createTreeEntryForm(m_kind.tree, this);
    f->setUp(u"add"_s, parent, {});
    if (f->exec() == QDialog::Accepted) {
        const QString code = f->savedCode();
        ui::guarded(this, u"查询数据时出现错误!"_s, [&] {
            reload();
            selectCode(code);
        });
    }
    delete f;
}

void TreePanel::editClicked() {
    const QString code = currentCode();
    if (code.isEmpty() || code == treeRootCode()) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    TreeEntryForm* f = createTreeEntryForm(m_kind.tree, this);
    f->setUp(u"update"_s, code, currentName());
    if (f->exec() == QDialog::Accepted) ui::guarded(this, u"查询数据时出现错误!"_s, [this] { reload(); });
    delete f;
}

void TreePanel::deleteClicked() {
    const QString code = currentCode();
    if (code.isEmpty() || code == treeRootCode()) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    ui::guarded(this, u"删除数据时出现错误!"_s, [&] {
        const Outcome o = deleteTreeNode(shell::businessDb(), m_kind, code);
        if (!o.ok()) {
            ui::information(this, o.message);
            return;
        }
        reload();
    });
}

TreePicker::TreePicker(Tree t, int* counter, QString* code, QString* name, QWidget* parent)
    : PickerBase(counter, parent), m_code(code), m_name(name) {
    m_panel = new TreePanel(t, this);
    setWindowTitle(m_panel->kind().caption);
    resize(360, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    addPickButtons(row);
    layout->addLayout(row);
    connect(m_panel, &TreePanel::activated, this, &PickerBase::pick);
}

void TreePicker::showEvent(QShowEvent* e) {
    PickerBase::showEvent(e);
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { m_panel->reload(); });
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
    case Tree::Department: return new Tsp_bmadd_frm(parent);
    case Tree::GoodsCategory: return new Tsp_fladd_frm(parent);
    case Tree::Region: return new Tsp_dqadd_frm(parent);
    case Tree::Industry: return new Tsp_hyadd_frm(parent);
    case Tree::PartnerCategory: return new Tsp_wldwfladd_frm(parent);
    case Tree::PartnerSource: return new Tsp_wldwlyadd_frm(parent);
    }
    return nullptr;
}

}  // namespace ld::masterdata

using ld::masterdata::TreeEntryForm;
using ld::masterdata::TreePicker;

#define LD_ENTRY(Name, T) \
    Name::Name(QWidget* parent) : TreeEntryForm(T, parent) { setObjectName(QStringLiteral(#Name).mid(1)); }
LD_ENTRY(Tsp_bmadd_frm, Tree::Department)
LD_ENTRY(Tsp_fladd_frm, Tree::GoodsCategory)
LD_ENTRY(Tsp_dqadd_frm, Tree::Region)
LD_ENTRY(Tsp_hyadd_frm, Tree::Industry)
LD_ENTRY(Tsp_wldwfladd_frm, Tree::PartnerCategory)
LD_ENTRY(Tsp_wldwlyadd_frm, Tree::PartnerSource)
#undef LD_ENTRY

#define LD_PICKER(Name, T, Record, Code, Label)                                              \
    Name::Name(QWidget* parent) : TreePicker(T, &Record.xzcs, &Record.Code, &Record.Label, parent) { \
        setObjectName(QStringLiteral(#Name).mid(1));                                          \
    }
LD_PICKER(Tsp_bmselect_frm, Tree::Department, gSpBm, bmbh, bmmc)
LD_PICKER(Tsp_flselect_frm, Tree::GoodsCategory, gSpFl, flbh, flmc)
LD_PICKER(Tsp_dqselect_frm, Tree::Region, gSpDq, dqbh, dqmc)
LD_PICKER(Tsp_hyselect_frm, Tree::Industry, gSpHy, hybh, hymc)
LD_PICKER(Tsp_wldwflselect_frm, Tree::PartnerCategory, gWldwFl, flbh, flmc)
LD_PICKER(Tsp_wldwlyselect_frm, Tree::PartnerSource, gWldwLy, lybh, lymc)
#undef LD_PICKER

void Tsp_flselect_frm::showEvent(QShowEvent* e) {
    if (const QScreen* s = screen()) resize(width(), qMax(300, s->availableGeometry().height() - 200));
    TreePicker::showEvent(e);
}
