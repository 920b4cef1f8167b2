#pragma once

#include <QPointer>
#include <QStringList>

#include "family/reports/namefilterpicker.h"

// The warehouse multi-choice picker: the name picker over the warehouses,
// whose 确定 also leaves the filter text in gSpCk.ckmc with the pick
// counter at 2.
class Tsp_find_ck_select_frm : public ld::family::reports::NameFilterPicker {
    Q_OBJECT
public:
    explicit Tsp_find_ck_select_frm(QWidget* parent = nullptr);
    // Shows the picker (created on first use with `opener` as parent) and
    // answers the chosen filter text, or nothing when none was chosen.
    static bool pick(QWidget* opener, QString* filter);

protected:
    void showEvent(QShowEvent* e) override;
    void picked(const QString& filter) override;
};
extern QPointer<Tsp_find_ck_select_frm> sp_find_ck_select_frm;
