#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "kit/dataset/negativestock.h"

class QLabel;
class QPushButton;

namespace ld::dataset {
class DataSet;
}
namespace ld::grid {
class DataGrid;
class SaveDialog;
}  // namespace ld::grid

// The negative-stock warning: lists the goods whose stock would fall below
// zero and asks whether to go on. "是(&Y)" (or Enter in the grid) answers "Y",
// "否(&N)" answers "N"; Esc or the close box answer nothing and leave it empty.
class Tsp_spfkcstx_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spfkcstx_frm(QWidget* parent = nullptr);
    ~Tsp_spfkcstx_frm() override;

    // Shows the rows, quantities in `slgs`.
    void fill(const std::vector<ld::dataset::NegativeStockRow>& rows, const QString& slgs);
    ld::dataset::DataSet* ClientDataSet1() const { return m_rows.get(); }
    ld::grid::DataGrid* grid() const { return DBGridEh1; }

    QString answer;
    ld::grid::SaveDialog* saveDialog = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    std::unique_ptr<ld::dataset::DataSet> m_rows;
    QLabel* Label1;
    ld::grid::DataGrid* DBGridEh1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
};

extern QPointer<Tsp_spfkcstx_frm> sp_spfkcstx_frm;

namespace ld::grid {

// Before an audit, un-audit or void: true to go on. Always true when the
// warning is switched off (`spfkcstx` 0) or `find` gives no rows; otherwise
// the dialog asks and only "是" goes on: "否", Esc and the close box stop.
// When `find` throws (the database failed) it shows
// "查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!" and stops.
// `answer` (may be null) receives "Y" when it goes on, else "N".
using NegativeStockFinder = std::function<std::vector<dataset::NegativeStockRow>()>;
bool CheckNegativeStock(QWidget* parent, const NegativeStockFinder& find, int spfkcstx, const QString& slgs,
                        QString* answer = nullptr);

}  // namespace ld::grid
