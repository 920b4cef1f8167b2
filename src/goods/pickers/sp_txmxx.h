#pragma once

#include <QPointer>
#include <memory>

#include "goods/pickers/pickers_ops.h"
#include "kit/report/reporttemplate.h"
#include "kit/report/rowsource.h"
#include "shell/mdichild.h"

class Tsp_sp01_frm;
namespace ld::ui {
class Commands;
}
namespace ld::grid {
class DataGrid;
class SaveDialog;
}
namespace ld::report {
class ReportPreview;
struct LaidOutReport;
class RowSource;
}

// The barcode label form: the operator collects goods (through the goods
// picker in its label mode), sets per line the number of labels, the price,
// unit and barcode, and prints one label record per label through the label
// template "sp_txmxx_frm", whose barcode object draws the barcode. The list
// lives only in memory. Before each use of the goods picker the form writes
// its own label defaults into the picker parameters. UI thread only.
class Tsp_txmxx_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_txmxx_frm(QWidget* parent = nullptr);
    ~Tsp_txmxx_frm() override;

    ld::dataset::DataSet& lines() { return m_lines; }
    ld::dataset::DataSet& labels() { return m_labels; }
    ld::goods::LabelSettings defaults;

    void SpeedButton2Click();  // 添加商品信息&N
    void SpeedButton4Click();  // 删行&D
    void SpeedButton1Click();  // 删除全部&A
    void SpeedButton12Click(); // 设置&H
    void SpeedButton_wglClick();  // 网格列&T
    void N604Click();          // 条码设计
    void N6041Click();         // 条码设计(恢复初始报表)
    // N63/N64 and 导出&C without pictures.
    void exportLabels(const QString& withPictures, const QString& baseName);
    ld::grid::SaveDialog* saveDialog = nullptr;  // tests answer a path
    // N601/N602/N603: fills the label records and opens the preview.
    ld::report::ReportPreview* print(ld::goods::LabelText text);

private:
    // Every guarded command of the window: each handler starts with its check.
    ld::ui::Commands* m_commands = nullptr;
    void postPending();
    ld::dataset::DataSet m_lines;   // ClientDataSet1
    ld::dataset::DataSet m_labels;  // ClientDataSet2
    ld::grid::DataGrid* m_grid = nullptr;
    Tsp_sp01_frm* m_info = nullptr;
    std::unique_ptr<ld::report::RowSource> m_printRows;   // read by the open preview
    std::unique_ptr<ld::report::RowSource> m_designRows;  // read by the open designer
};

extern QPointer<Tsp_txmxx_frm> sp_txmxx_frm;

namespace ld::goods {

// The label template used until one is stored under "sp_txmxx_frm": one label
// per record with name, specification, price and a Code 128 barcode.
report::ReportTemplate defaultLabelTemplate();

}  // namespace ld::goods
