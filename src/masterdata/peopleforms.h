#pragma once

// Staff and trading partners: their pickers, entry forms with the partner's
// contacts, and search forms.

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "masterdata/partners_ops.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"

class QLineEdit;
class QTableWidget;
class QCheckBox;

namespace ld::masterdata {

// Entry form of a staff member or partner: mode "add", "update" or "look";
// `code` names the row to change or show.
class PersonEntryForm : public QDialog {
    Q_OBJECT
public:
    // The tallest the window opens: a 1366×768 screen less its panel and the title bar.
    static constexpr int kMaxHeight = 640;
    PersonEntryForm(CodeKind kind, QWidget* parent = nullptr);
    void setUp(const QString& mode, const QString& code);
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    void okClicked();
    const QString& savedCode() const { return m_saved; }

private:
    void load();
    CodeKind m_kind;
    QString m_mode, m_code, m_saved;
    QHash<QString, QLineEdit*> m_edits;
    QCheckBox* m_stopped;
    QTableWidget* m_contacts = nullptr;
    QList<qint64> m_contactIds;
};

// Search by part of the code or name; replaces the opener's rows.
class PersonFindForm : public LineFindForm {
    Q_OBJECT
public:
    PersonFindForm(CodeKind kind, QWidget* parent = nullptr);
};

// A tree to narrow by, a list with its maintenance buttons, and for partners
// the current partner's contacts below it.
class PersonPanel : public ListPanel {
    Q_OBJECT
public:
    PersonPanel(CodeKind kind, QWidget* parent = nullptr);
    ~PersonPanel() override;
    TreePanel* treePanel() const { return m_tree; }
    RowSource* contacts() const { return m_contacts; }
    CodeKind codeKind() const { return m_kind; }
    void reloadFirst();
    void narrow(const QString& treeCode);

private:
    void openEntry(const QString& mode);
    void deleteClicked();
    CodeKind m_kind;
    ui::Commands* m_commands = nullptr;  // add, modify and delete
    TreePanel* m_tree;
    RowSource* m_contacts = nullptr;
    QPointer<PersonFindForm> m_find;
};

class PersonPicker : public PickerBase {
    Q_OBJECT
public:
    PersonPicker(CodeKind kind, int* counter, QWidget* parent = nullptr);
    PersonPanel* panel() const { return m_panel; }

protected:
    void refresh() override;
    PersonPanel* m_panel;
};

}  // namespace ld::masterdata

class Tsp_ryadd_frm : public ld::masterdata::PersonEntryForm {
public:
    explicit Tsp_ryadd_frm(QWidget* parent = nullptr);
};
class Tsp_wldwadd_frm : public ld::masterdata::PersonEntryForm {
public:
    explicit Tsp_wldwadd_frm(QWidget* parent = nullptr);
};
class Tsp_ryfind_frm : public ld::masterdata::PersonFindForm {
public:
    explicit Tsp_ryfind_frm(QWidget* parent = nullptr);
};
class Tsp_wldwfind_frm : public ld::masterdata::PersonFindForm {
public:
    explicit Tsp_wldwfind_frm(QWidget* parent = nullptr);
};

// Staff picker, caption "人员信息": a pick fills gSpRy (rybh, ryxm, rybm, ryzw).
class Tsp_ryselect_frm : public ld::masterdata::PersonPicker {
public:
    explicit Tsp_ryselect_frm(QWidget* parent = nullptr);

protected:
    bool takePick() override;
};

// Partner picker, caption "往来单位信息": a pick copies the row into gWldw as texts.
class Tsp_wldwselect_frm : public ld::masterdata::PersonPicker {
public:
    explicit Tsp_wldwselect_frm(QWidget* parent = nullptr);

protected:
    bool takePick() override;
};

extern QPointer<Tsp_ryselect_frm> sp_ryselect_frm;
extern QPointer<Tsp_wldwselect_frm> sp_wldwselect_frm;
