#pragma once

// Entry, search and picker forms of the one-column dictionaries and the
// warehouses, all built from the dictionary's descriptor.

#include <QDialog>
#include <QPointer>

#include "masterdata/masterdata_ops.h"
#include "masterdata/pickerbase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ld::masterdata {

// Adds, changes or shows one entry of a dictionary through the opener's rows:
// mode "add", "update" or "look"; the rows stand on the entry to change or show.
class DictEntryForm : public QDialog {
    Q_OBJECT
public:
    DictEntryForm(Dict dict, QWidget* parent = nullptr);
    const DictKind& kind() const { return m_kind; }
    // What the named properties set: the mode and the opener's rows.
    void setUp(const QString& mode, RowSource* rows) {
        m_mode = mode;
        m_rows = rows;
    }
    void okClicked();
    void priorClicked();
    void nextClicked();

protected:
    void showEvent(QShowEvent* e) override;
    QString m_mode = QStringLiteral("add");
    RowSource* m_rows = nullptr;

private:
    void loadCurrent();
    void updateMoveButtons();
    QVariant extraValue() const;
    const DictKind& m_kind;
    QLineEdit* m_name;
    QLineEdit* m_extra = nullptr;
    QCheckBox* m_keep;
    QCheckBox* m_continue;
    QPushButton* m_ok;
    QPushButton* m_prior;
    QPushButton* m_next;
};

// Searches a dictionary by part of its name and replaces the opener's rows.
class DictFindForm : public LineFindForm {
    Q_OBJECT
public:
    DictFindForm(Dict dict, QWidget* parent = nullptr);
};

// The button row and grid of a dictionary, with its add, modify, delete,
// search and look buttons.
class DictPanel : public ListPanel {
    Q_OBJECT
public:
    DictPanel(Dict dict, QWidget* parent = nullptr);
    ~DictPanel() override;
    const DictKind& kind() const { return m_kind; }
    const MaintenanceButtons& buttons() const { return m_buttons; }
    void reloadAll(bool firstHundred);
    void addClicked();
    void editClicked();
    void lookClicked();
    void deleteClicked();
    void findClicked();

private:
    void openEntry(const QString& mode);
    const DictKind& m_kind;
    MaintenanceButtons m_buttons;
    QPointer<DictFindForm> m_find;
    ui::Commands* m_commands = nullptr;  // add, modify and delete, each checked in its handler
};

// A dictionary picker: the panel plus "选中&S" and "退出&Q"; a pick copies
// the name column into the picker's record.
class DictPicker : public PickerBase {
    Q_OBJECT
public:
    DictPicker(Dict dict, int* counter, QString* target, QWidget* parent = nullptr);
    DictPanel* panel() const { return m_panel; }

protected:
    bool takePick() override;
    void refresh() override;
    DictPanel* m_panel;

private:
    QString* m_target;
};

DictEntryForm* createDictEntryForm(Dict dict, QWidget* parent);
DictFindForm* createDictFindForm(Dict dict, QWidget* parent);

}  // namespace ld::masterdata

// The named entry forms. The warehouse form takes `Mode` and `Rows`; the
// others take `EntryMode` and `ListQuery`.
class Tsp_ckadd_frm : public ld::masterdata::DictEntryForm {
    Q_OBJECT
public:
    explicit Tsp_ckadd_frm(QWidget* parent = nullptr);
    QString& Mode = m_mode;
    ld::masterdata::RowSource*& Rows = m_rows;
};

#define LD_DICT_ENTRY_FORM(Name)                        \
    class Name : public ld::masterdata::DictEntryForm { \
    public:                                             \
        explicit Name(QWidget* parent = nullptr);       \
        QString& EntryMode = m_mode;                    \
        ld::masterdata::RowSource*& ListQuery = m_rows; \
    };
LD_DICT_ENTRY_FORM(Tsp_rklbadd_frm)
LD_DICT_ENTRY_FORM(Tsp_cklbadd_frm)
LD_DICT_ENTRY_FORM(Tsp_dwadd_frm)
LD_DICT_ENTRY_FORM(Tsp_jzfsadd_frm)
LD_DICT_ENTRY_FORM(Tsp_zffsadd_frm)
LD_DICT_ENTRY_FORM(Tsp_zhxxadd_frm)
LD_DICT_ENTRY_FORM(Tsp_bbyhladd_frm)
LD_DICT_ENTRY_FORM(Tsp_kctzyyadd_frm)
#undef LD_DICT_ENTRY_FORM

// The named search forms: the warehouse form takes `Target`, the others `ListQuery`.
class Tsp_ckfind_frm : public ld::masterdata::DictFindForm {
    Q_OBJECT
public:
    explicit Tsp_ckfind_frm(QWidget* parent = nullptr);
    ld::masterdata::RowSource*& Target = m_target;
};

#define LD_DICT_FIND_FORM(Name)                           \
    class Name : public ld::masterdata::DictFindForm {    \
    public:                                               \
        explicit Name(QWidget* parent = nullptr);         \
        ld::masterdata::RowSource*& ListQuery = m_target; \
    };
LD_DICT_FIND_FORM(Tsp_rklbfind_frm)
LD_DICT_FIND_FORM(Tsp_cklbfind_frm)
LD_DICT_FIND_FORM(Tsp_dwfind_frm)
LD_DICT_FIND_FORM(Tsp_jzfsfind_frm)
LD_DICT_FIND_FORM(Tsp_zffsfind_frm)
LD_DICT_FIND_FORM(Tsp_zhxxfind_frm)
LD_DICT_FIND_FORM(Tsp_bbyhlfind_frm)
LD_DICT_FIND_FORM(Tsp_kctzyyfind_frm)
#undef LD_DICT_FIND_FORM

extern QPointer<Tsp_ckfind_frm> sp_ckfind_frm;

// The warehouse picker fills gSpCk.ckbh and gSpCk.ckmc; Enter does not pick.
// One tool bar (全部, 添加, 修改, 删除, 选中, 查询, 查看, 帮助, 退出) over the
// names. Its list is read once, at the first showing: later showings keep
// what the last 全部, 查询, add, change or delete left, and where it stood.
class Tsp_ckselect_frm : public ld::masterdata::DictPicker {
    Q_OBJECT
public:
    explicit Tsp_ckselect_frm(QWidget* parent = nullptr);

protected:
    bool takePick() override;
    void refresh() override;

private:
    bool m_loaded = false;
};

// The dictionary pickers; each fills its record of shell/globals.h.
#define LD_DICT_PICKER(Name)                         \
    class Name : public ld::masterdata::DictPicker { \
    public:                                          \
        explicit Name(QWidget* parent = nullptr);    \
    };
LD_DICT_PICKER(Tsp_dwselect_frm)     // gSpDwxx.dwmc
LD_DICT_PICKER(Tsp_jzfsselect_frm)   // gSpJzfs.jzfs
LD_DICT_PICKER(Tsp_zffsselect_frm)   // gSpZffs.zffs
LD_DICT_PICKER(Tsp_zhxxselect_frm)   // gSpZhxx.zhmc
LD_DICT_PICKER(Tsp_bbyhlselect_frm)  // gSpBbyhl.bbmc
LD_DICT_PICKER(Tsp_rklbselect_frm)   // gSpRklb.rklb
LD_DICT_PICKER(Tsp_cklbselect_frm)   // gSpCklb.cklb
LD_DICT_PICKER(Tsp_kctzyyselect_frm) // gSpKctzyy.kctzyy
#undef LD_DICT_PICKER

extern QPointer<Tsp_ckselect_frm> sp_ckselect_frm;
extern QPointer<Tsp_dwselect_frm> sp_dwselect_frm;
extern QPointer<Tsp_jzfsselect_frm> sp_jzfsselect_frm;
extern QPointer<Tsp_zffsselect_frm> sp_zffsselect_frm;
extern QPointer<Tsp_zhxxselect_frm> sp_zhxxselect_frm;
extern QPointer<Tsp_bbyhlselect_frm> sp_bbyhlselect_frm;
extern QPointer<Tsp_rklbselect_frm> sp_rklbselect_frm;
extern QPointer<Tsp_cklbselect_frm> sp_cklbselect_frm;
extern QPointer<Tsp_kctzyyselect_frm> sp_kctzyyselect_frm;
