#pragma once

// Pickers, entry forms and the panel of the tree dictionaries: departments,
// goods categories, regions, industries, partner categories and sources.

#include <QDialog>
#include <QPointer>

#include "masterdata/masterdata_ops.h"
#include "masterdata/pickerbase.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace ld::masterdata {

// The tree's rows (code, name) by code, for shell::BuildCodeTree.
QList<QPair<QString, QString>> readTree(db::Connection& c, const TreeKind& k);

// Adds a node under `parentCode` ("add") or renames node `code` ("update").
class TreeEntryForm : public QDialog {
    Q_OBJECT
public:
    TreeEntryForm(Tree tree, QWidget* parent = nullptr);
    void setUp(const QString& mode, const QString& code, const QString& name);
    void okClicked();
    // The code of the node added or renamed.
    const QString& savedCode() const { return m_saved; }

private:
    const TreeKind& m_kind;
    QString m_mode, m_code, m_saved;
    QLineEdit* m_name;
};

class TreePanel : public QWidget {
    Q_OBJECT
public:
    TreePanel(Tree tree, QWidget* parent = nullptr);
    const TreeKind& kind() const { return m_kind; }
    QTreeWidget* tree() const { return m_tree; }
    void reload();
    // The current node's code ("0000" for the root) and name; empty when none.
    QString currentCode() const;
    QString currentName() const;
    bool selectCode(const QString& code);
    // A tree that only narrows a list (staff by department, partners by
    // category) hides its maintenance buttons; its own list keeps them.
    void setButtonsShown(bool shown) { m_buttons->setVisible(shown); }
    // The maintenance buttons, for a list that puts them in its own button row.
    QWidget* buttonBar() const { return m_buttons; }
    void addClicked();
    void editClicked();
    void deleteClicked();

Q_SIGNALS:
    void activated();
    void currentCodeChanged(const QString& code);

private:
    const TreeKind& m_kind;
    ui::Commands* m_commands = nullptr;  // add, modify and delete, each checked in its handler
    QWidget* m_buttons;
    QTreeWidget* m_tree;
};

// The management list of a tree dictionary: the tree with its maintenance
// buttons on the left and, on the right, a grid of the current node and
// every node below it, which the list prints and exports.
class TreeListPanel : public ListPanel {
    Q_OBJECT
public:
    TreeListPanel(Tree tree, QWidget* parent = nullptr);
    TreePanel* treePanel() const { return m_tree; }
    void reload();

private:
    void narrow(const QString& code);
    TreePanel* m_tree;
};

// A tree picker: picking the root gives two empty texts.
class TreePicker : public PickerBase {
    Q_OBJECT
public:
    TreePicker(Tree tree, int* counter, QString* code, QString* name, QWidget* parent = nullptr);
    TreePanel* panel() const { return m_panel; }

protected:
    bool takePick() override;
    void refresh() override;
    TreePanel* m_panel;

private:
    QString* m_code;
    QString* m_name;
};

TreeEntryForm* createTreeEntryForm(Tree tree, QWidget* parent);

}  // namespace ld::masterdata

#define LD_TREE_FORM(Name, Base)                  \
    class Name : public ld::masterdata::Base {    \
    public:                                       \
        explicit Name(QWidget* parent = nullptr); \
    };
LD_TREE_FORM(Tsp_bmadd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_fladd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_dqadd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_hyadd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_wldwfladd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_wldwlyadd_frm, TreeEntryForm)
LD_TREE_FORM(Tsp_bmselect_frm, TreePicker)      // gSpBm.bmbh, bmmc
LD_TREE_FORM(Tsp_dqselect_frm, TreePicker)      // gSpDq.dqbh, dqmc
LD_TREE_FORM(Tsp_hyselect_frm, TreePicker)      // gSpHy.hybh, hymc
LD_TREE_FORM(Tsp_wldwflselect_frm, TreePicker)  // gWldwFl.flbh, flmc
LD_TREE_FORM(Tsp_wldwlyselect_frm, TreePicker)  // gWldwLy.lybh, lymc
#undef LD_TREE_FORM

// The goods-category picker (gSpFl.flbh, flmc) is as tall as the screen less 200.
class Tsp_flselect_frm : public ld::masterdata::TreePicker {
public:
    explicit Tsp_flselect_frm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
};

extern QPointer<Tsp_bmselect_frm> sp_bmselect_frm;
extern QPointer<Tsp_flselect_frm> sp_flselect_frm;
extern QPointer<Tsp_dqselect_frm> sp_dqselect_frm;
extern QPointer<Tsp_hyselect_frm> sp_hyselect_frm;
extern QPointer<Tsp_wldwflselect_frm> sp_wldwflselect_frm;
extern QPointer<Tsp_wldwlyselect_frm> sp_wldwlyselect_frm;
