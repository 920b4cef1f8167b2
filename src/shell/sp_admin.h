#pragma once

// The administration forms of the shell: system settings, operators, roles
// and rights, company information, data clearing, operation log, password
// change. Each is an MDI child with one global instance.

#include <QPointer>

#include "shell/mdichild.h"
#include "shell/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QLayout;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace ld::db {
class Connection;
}

// Fills a tree of the rights nodes with check boxes from a rights string, and
// reads the string back.
class RightsTree {
public:
    explicit RightsTree(QTreeWidget* tree) : m_tree(tree) {}
    void load(ld::db::Connection& c, const QString& rights);
    QString rightsString() const;

private:
    QTreeWidget* m_tree;
};

class Tsp_xtcssz_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_xtcssz_frm(QWidget* parent = nullptr);
    void BitBtn1Click();

private:
    QSpinBox *m_sl, *m_dj, *m_je;
    QCheckBox *m_bbmc, *m_xsyj, *m_spfkcstx, *m_sptp, *m_spxjl, *m_spxx, *m_kcxx, *m_sptxm, *m_gqt;
    QComboBox* m_wz;
    QLineEdit* m_lj;
};

class Tsp_sjqk_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_sjqk_frm(QWidget* parent = nullptr);
    void BitBtn1Click();

private:
    QListWidget* m_items;
};

class Tsp_gsxx_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_gsxx_frm(QWidget* parent = nullptr);
    void BitBtn1Click();

private:
    QString m_gsbh;
    QLineEdit *m_gsmc, *m_gsdz, *m_lxdh, *m_gscz;
};

class Tsp_czrz_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_czrz_frm(QWidget* parent = nullptr);
    void reload();

private:
    QTableWidget* m_grid;
};

// A push button named and captioned as the administration forms name them.
QPushButton* adminButton(QWidget* parent, QLayout* layout, const char* name, const char* caption);
// The layout the operator and role editors share: the list, its boxes and
// buttons on the left, the rights tree on the right.
void layOutRightsEditor(QWidget* form, QTableWidget* list, const QStringList& titles, QTreeWidget* tree,
                        QLayout* fields, QLayout* buttons);

class Tsp_czygl_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_czygl_frm(QWidget* parent = nullptr);
    void reload();
    void save(bool adding);
    void remove();
    void setPassword();

private:
    void rowChosen();
    QTableWidget* m_grid;
    QLineEdit *m_code, *m_name, *m_password;
    QComboBox* m_role;
    QCheckBox* m_stopped;
    QTreeWidget* m_tree;
    RightsTree m_rights;
};

class Tsp_jsqx_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_jsqx_frm(QWidget* parent = nullptr);
    void reload();
    void save(bool adding);
    void remove();

private:
    void rowChosen();
    QTableWidget* m_grid;
    QLineEdit *m_code, *m_name;
    QTreeWidget* m_tree;
    RightsTree m_rights;
};

// The operator's own password change: of the logged-in operator on the
// business connection, or, at a login that must change an initial password
// before the session exists, of `czybh` on `conn`.
class Tsp_xgmm_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_xgmm_frm(QWidget* parent = nullptr);
    Tsp_xgmm_frm(ld::db::Connection& conn, const QString& czybh, QWidget* parent = nullptr);
    void BitBtn1Click();

Q_SIGNALS:
    void passwordChanged();

private:
    ld::db::Connection* m_conn = nullptr;
    QString m_czybh;
    QLineEdit *m_old, *m_new, *m_again;
};

extern QPointer<Tsp_xtcssz_frm> sp_xtcssz_frm;
extern QPointer<Tsp_sjqk_frm> sp_sjqk_frm;
extern QPointer<Tsp_gsxx_frm> sp_gsxx_frm;
extern QPointer<Tsp_czrz_frm> sp_czrz_frm;
extern QPointer<Tsp_czygl_frm> sp_czygl_frm;
extern QPointer<Tsp_jsqx_frm> sp_jsqx_frm;
extern QPointer<Tsp_xgmm_frm> sp_xgmm_frm;
