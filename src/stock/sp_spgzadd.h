#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "family/entrydialog.h"
#include "family/linehost.h"
#include "kit/dataset/routines.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class Tsp_sp01_frm;

namespace ld::dataset {
class DataSet;
}
namespace ld::grid {
class DataGrid;
}
namespace ld::family {
class LineSetEditor;
}

// The entry form of one goods structure in the modes "add", "update" and
// "look": the product, its yield quantity and unit, and the components on
// the shared line editor (typed by code or barcode, picked in the goods
// picker, each filled from its goods with quantity 0 and no price), with the
// goods frame beside them. The save checks and writes through the structure
// operations; a new structure takes its code from the sequence or as typed.
// In look mode 上一笔 and 下一笔 walk the opener's structures. While typing,
// leaving with a header or components changed since the last save asks
// first. UI thread only.
class Tsp_spgzadd_frm : public ld::family::EntryDialog, public ld::family::LineHost {
    Q_OBJECT
public:
    Tsp_spgzadd_frm(const QString& mode, const QString& gzbh, QWidget* parent = nullptr);
    ~Tsp_spgzadd_frm() override;
    // The opener's grid of structures, standing on the one shown; look mode
    // walks its rows.
    ld::grid::DataGrid* HeaderQuery = nullptr;

    ld::dataset::DataSet* lines() const;
    ld::family::LineSetEditor& lineSet() const { return *m_lines; }
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    QString code() const;
    // A structure was saved from this form.
    bool saved() const { return m_saved; }
    void Edit21Exit();          // the product's names follow its code
    void SpeedButton21Click();  // ▼ by 商品编号: the goods picker
    void SpeedButton70Click();  // ▼ by 单位: the unit picker
    void SpeedButton7Click();   // 增行 by the code in Edit5 or the barcode in Edit7
    void SpeedButton8Click();   // 商品信息: components through the goods picker
    void SpeedButton10Click();  // 删行
    void SpeedButton_delallClick();
    // The goods-code cell's button: the goods picker replaces the current line.
    void DBGridEh1Columns0EditButtonClick();
    void SpeedButton2Click();   // 保存
    void SpeedButton57Click();  // 上一笔
    void SpeedButton58Click();  // 下一笔

    // What the line editor asks of the form.
    QWidget* hostWidget() override { return this; }
    ld::family::LineSet lineSetAt(int set) const override;
    QString linesLayout(int set) const override;
    const std::vector<ld::dataset::CustomColumn>& customColumns() const override { return m_custom; }
    bool postPendingLine() override;
    void updateSaveEnabled() override;
    bool linesClosed() const override;
    void showGoods(const QString& spbh) override;
    QString number() const override { return code(); }
    const ld::family::EntryConfig& config() const override { return m_config; }
    bool nonNegativeLines() const override { return true; }

protected:
    void showEvent(QShowEvent* e) override;
    bool unsaved() const override;

private:
    // The header's boxes and the components as they stand, to tell whether
    // anything changed since the structure was shown or saved.
    QString typedState() const;
    void markSaved();
    // The focus where typing starts: 构造编号 while it takes a code, else 商品编号.
    void focusFirstBox();
    void clear();
    // Shows the stored structure `gzbh`; false after the message when it is gone.
    bool load(const QString& gzbh);
    QVariantMap showProduct();
    // Every unit name into the lines' unit list and, while no product is known, the unit box.
    void readUnits();
    void neighbour(int step);
    QLineEdit* box(const char* name) const;
    QString m_mode;
    QString m_gzbh;  // the structure "update" and "look" show
    QStringList m_allUnits;  // every unit name, offered while no product is known
    std::vector<ld::dataset::CustomColumn> m_custom;
    ld::family::EntryConfig m_config;  // the components take no price: the settings' defaults
    std::unique_ptr<ld::family::LineSetEditor> m_lines;
    std::vector<QLineEdit*> m_boxes;  // the header's boxes, emptied for a new structure
    QString m_savedState;             // typedState() when last shown or saved
    bool m_stateTaken = false;        // false until the structure is shown
    QComboBox* m_unit = nullptr;
    QToolButton* m_save = nullptr;
    QWidget* m_toolbar = nullptr;
    QWidget* m_lookBar = nullptr;
    Tsp_sp01_frm* m_goodsInfo = nullptr;
    bool m_saved = false;
    bool m_shown = false;
};
