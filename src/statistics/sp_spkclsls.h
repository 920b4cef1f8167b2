#pragma once

#include <QDialog>
#include <QPointer>

#include "family/reports/reportform.h"

class QDateEdit;
class QLineEdit;

// The purge dialog of the stock movement ledger: removes the rows of
// operations on or before the chosen day and shows how many are left.
class Tsp_spkclslsdel_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spkclslsdel_frm(QWidget* parent = nullptr);
    void FormShow();
    void SpeedButton1Click();  // 确定

protected:
    void showEvent(QShowEvent* e) override;

private:
    QDateEdit* m_day;
    QLineEdit* m_count;
};

// 商品库存历史流水表: the ledger's report window with 批量删除. The rows shown
// stay as they are after a purge until the next search.
class Tsp_spkclsls_frm : public ld::family::reports::ReportForm {
    Q_OBJECT
public:
    explicit Tsp_spkclsls_frm(QWidget* parent = nullptr);
    void SpeedButton18Click();  // 批量删除
};

extern QPointer<Tsp_spkclsls_frm> sp_spkclsls_frm;

namespace ld::statistics {
// Registers kcgl_spkclsls.
void registerLedgerActions();
}  // namespace ld::statistics
