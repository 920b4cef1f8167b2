#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "family/documentforms.h"
#include "shell/mdichild.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace ld::dataset {
class DataSet;
}
namespace ld::ui {
class Commands;
}
namespace ld::grid {
class DataGrid;
}

// The stocktake management list: the family's list of the stocktake kind,
// whose audit asks about counts the stock has moved away from since they
// were loaded, and whose entry form is the stocktake's own.
class Tsp_sppdgl_frm : public ld::family::DocumentListForm {
    Q_OBJECT
public:
    explicit Tsp_sppdgl_frm(QWidget* parent = nullptr);
};

// The scope of a new stocktake: a warehouse open for stocktaking, whole or
// one goods category of it. Kept by its entry form between two new
// documents, so it shows the last choice again.
class Tsp_ckandspflselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_ckandspflselect_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定
    void SpeedButton3Click();  // the category picker
    bool picked() const { return m_picked; }
    QString ckbh, ckmc, spflbh, spflmc;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showCategory();
    QRadioButton* m_whole;
    QRadioButton* m_category;
    QComboBox* m_warehouse;
    QLineEdit* m_categoryBox;
    QWidget* m_categoryRow;
    QString m_categoryCode;
    bool m_picked = false;
};

// The stocktake entry form in the modes "add", "update" and "look". A new
// document starts from the scope chooser and loads the warehouse's book
// stock, each count preset to the book quantity; the operator corrects the
// counts (and prices) that differ. Save, audit and print go through the
// list. UI thread only.
class Tsp_sppdgladd_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_sppdgladd_frm(ld::family::DocumentListForm& list, const QString& mode, QWidget* parent = nullptr);
    ~Tsp_sppdgladd_frm() override;

    ld::dataset::DataSet* lines() const { return m_data.get(); }
    ld::grid::DataGrid* lineGrid() const { return m_grid; }
    QString number() const;
    Tsp_ckandspflselect_frm* chooser();

    void SpeedButton1Click();   // 开新单
    void SpeedButton2Click();   // 保存
    void SpeedButton60Click();  // 审核
    void SpeedButton9Click();   // 打印
    void SpeedButton7Click();   // 增行
    void SpeedButton10Click();  // 删行
    void SpeedButton_delallClick();
    void SpeedButton8Click();   // 商品信息: goods picked into stocktake lines
    void N3Click();             // 其它信息 → 商品库存信息: stock rows picked into stocktake lines
    void SpeedButton57Click();  // 上一笔
    void SpeedButton58Click();  // 下一笔
    void Edit1Exit();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    void applySettings();
    ld::ui::Commands* m_commands = nullptr;  // 审核 and 打印, each checked in its handler
    void clear();
    void setEditing(bool editing);
    // Shows the stored stocktake `djbh`; false after the message when it is gone.
    bool loadDocument(const QString& djbh);
    void showHandlerName();
    void appendLine(const QVariantMap& values);
    bool linePost(ld::dataset::DataSet& d, QString& message);
    // Runs a picker appending stocktake lines with the warehouse's book figures.
    void pickLines(QDialog* picker);
    // Look mode: the list's previous (-1) or next (1) document.
    void neighbour(int step);
    void updateNeighbours();

    ld::family::DocumentListForm& m_list;
    QString m_mode;
    ld::family::EntryConfig m_config;
    std::unique_ptr<ld::dataset::DataSet> m_data;
    ld::grid::DataGrid* m_grid = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit *m_handler = nullptr, *m_handlerName = nullptr, *m_warehouse = nullptr, *m_category = nullptr,
              *m_number = nullptr, *m_remark = nullptr, *m_code = nullptr, *m_barcode = nullptr;
    QToolButton *m_new = nullptr, *m_save = nullptr, *m_audit = nullptr, *m_print = nullptr, *m_previous = nullptr,
                *m_next = nullptr;
    QList<QWidget*> m_inputs;
    QString m_ckbh, m_spflbh;
    bool m_shown = false;
    QPointer<Tsp_ckandspflselect_frm> m_chooser;
};

// The stocktake's entry settings: a required and a default handler, the
// price source of new lines, where the cursor waits and what follows a save.
// An item at its built-in default keeps no row.
class Tsp_sppdglsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_sppdglsz_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定

private:
    QHash<QString, QRadioButton*> m_radios;
    QCheckBox* m_required;
    QLineEdit* m_handler;
    QLineEdit* m_handlerName;
};

// 盘点开启与关闭: the warehouses with their stocktake flag, opened and
// closed for stocktaking one at a time.
class Tsp_pdkqygb_frm : public ld::shell::MdiChild {
    Q_OBJECT
public:
    explicit Tsp_pdkqygb_frm(QWidget* parent = nullptr);
    ld::grid::DataGrid* grid() const { return m_grid; }
    void SpeedButton1Click();  // 全部
    void SpeedButton2Click();  // 开启盘点
    void SpeedButton3Click();  // 关闭盘点

private:
    void list(int limit);  // the warehouses by name, at most `limit` (0: all)
    void change(bool open);
    ld::ui::Commands* m_commands = nullptr;  // each handler starts with its check
    ld::grid::DataGrid* m_grid;
    int m_limit = 100;
};

// 商品成本计算方式: the stock cost method and, for the two methods whose
// cost the audits keep, the kinds whose incoming lines take part.
class Tsp_spcbjsfs_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spcbjsfs_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();  // 确定
    void ComboBox1Change();

private:
    QComboBox* m_method;
    QTableWidget* m_kinds;
};

extern QPointer<Tsp_pdkqygb_frm> sp_pdkqygb_frm;

namespace ld::stock {
const family::KindForms& stocktakeForms();
// Registers kcgl_sppdgl, kcgl_sppdmxb, kcgl_sppdhzb, kcgl_pdkqygb and xtsz_spcbjsfs.
void registerStocktakeActions();
}  // namespace ld::stock
