#pragma once

#include <QDialog>
#include <vector>

#include "database/accountset.h"

class QListWidget;
class QPushButton;

// The account-set chooser: lists the catalog rows of this program, version
// and database, pre-selects the one named in the settings ("Initial Catalog").
class Tsp_ztxz_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_ztxz_frm(std::vector<ld::database::AccountSetEntry> sets, const QString& initial, QWidget* parent = nullptr);
    ld::database::AccountSetEntry chosen() const;
    bool otherServerChosen() const { return m_otherServer; }
    void setOtherServerVisible(bool visible);

private:
    std::vector<ld::database::AccountSetEntry> m_sets;
    QListWidget* m_list;
    QPushButton* m_otherButton;
    bool m_otherServer = false;
};
