#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "goods/goods_ops.h"
#include "kit/dataset/dataset.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace ld::grid {
class DataGrid;
}
namespace ld::picture {
class PictureSlot;
}

// The goods entry form: adds, changes or shows one goods item. The opener
// sets Mode ("add", "update", "look") and Rows (the goods codes of its list
// with the current one), then shows it modally. The form reads its item
// through the plain goods code and saves through saveGoods; the opener
// reloads its list afterwards. UI thread only.
class Tsp_spadd_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spadd_frm(QWidget* parent = nullptr);

    QString Mode = QStringLiteral("add");
    QStringList Rows;      // the opener's goods codes, in list order
    int Current = -1;      // position of the current goods item in Rows
    QString FromDocument;  // "Y" when opened from a document's goods picker
    QString CategoryCode;

    // Fills the form for its mode; call after setting the fields above.
    void prepare();
    // The codes saved while the form was open (the opener reloads them).
    const QStringList& savedCodes() const { return m_saved; }

    void SpeedButton1Click();   // 确定&Y: save
    void SpeedButton57Click();  // 上一笔&F
    void SpeedButton58Click();  // 下一笔&N
    void SpeedButton_helpClick();  // 帮助&K

    // The four list pages: customer links, supplier links, extra barcodes
    // and extra units. Each browses its rows or edits one (adding or
    // changing); their rows reach the tables only with the goods save.
    enum LinkPage { Customers = 0, Suppliers, Barcodes, Units };
    void addRow(LinkPage page);     // 添加&N
    void changeRow(LinkPage page);  // 修改&E
    void deleteRow(LinkPage page);  // 删除&D
    void storeRow(LinkPage page);   // 保存&S
    void cancelRow(LinkPage page);  // 取消&C
    bool isEditing(LinkPage page) const { return m_editing[page] != kBrowsing; }
    const ld::goods::GoodsDraft& rows() const { return m_loaded; }

    // 复制 (add mode): the copy picker lives in the pickers area, which sets
    // this hook; on a pick it calls copyFrom with the chosen goods code.
    static inline std::function<void(Tsp_spadd_frm*)> copyHook;
    // Opens the picture viewer on the addresses of pictures 02..19 turned to
    // `page`; set by the goods pickers at start-up.
    static inline std::function<void(Tsp_spadd_frm*, const QString& code, const QStringList& urls, int page)>
        pictureViewerHook;
    void Button7Click();
    // Fills the form from another goods item as LoadGoods would, its links,
    // barcodes and units as new rows; the code is taken only when codes are
    // typed by hand. Nothing is written before the save.
    bool copyFrom(const QString& spbh);  // false after a failure it has shown

    void SpeedButton3Click();  // stock unit picker
    void SpeedButton4Click();  // category picker
    void SpeedButton6Click();  // default supplier picker
    void pickPartner(LinkPage page);       // SpeedButton25, SpeedButton35
    void pickUnit(QComboBox* box);         // SpeedButton71, SpeedButton81, SpeedButton95
    void Edit2F1();                        // similar-name lookup
    void takeSimilarName();                // Enter or double click in the lookup grid

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    static constexpr int kBrowsing = -2;  // m_editing: browsing; -1 adding; else the row changed
    void buildLinkPage(LinkPage page, QWidget* holder);
    void showRow(LinkPage page);
    void setEditing(LinkPage page, int editing);
    int rowCount(LinkPage page) const;
    int currentRow(LinkPage page) const;
    // Makes the grid row of m_loaded's row `stored` current.
    void selectLinkRow(LinkPage page, int stored);
    void fillLinkPage(LinkPage page);
    void refillUnitLists();
    void showWebPictures(int page);
    QStringList unitNames() const;

    // Loads Rows[Current]; false after a failure, already shown.
    bool LoadGoods();
    // The failure text of each reading step, in the order of goods::kLoadSteps.
    using LoadMessages = std::array<QString, std::size(ld::goods::kLoadSteps)>;
    bool readGoods(const QString& spbh, const LoadMessages& messages, ld::goods::GoodsDraft& d);
    ld::goods::GoodsDraft readDraft() const;
    void writeHeader(const ld::goods::GoodsDraft& d, bool withPictures = true);
    void clearForNext(bool keep);
    void fillUnits();
    void fillLinkPages();
    void updateMoveButtons();
    ld::goods::GoodsSettings settings() const;
    std::vector<ld::goods::CustomValue> definitions() const;

    QLineEdit* edit(const char* name) const;

    QTabWidget* m_pages = nullptr;
    QTableWidget* m_custom = nullptr;   // DBGridEh33
    // The four link grids: DBGridEh5 customers, DBGridEh3 suppliers,
    // DBGridEh20 barcodes, DBGridEh23 units, in LinkPage order. Each lists
    // its page's rows held in m_loaded; the hidden field "idx" is the row's
    // place there, so a sorted grid still edits the right row.
    std::array<ld::grid::DataGrid*, 4> m_linkGrids{};
    std::array<std::unique_ptr<ld::dataset::DataSet>, 4> m_linkData;
    QTableWidget* m_similar = nullptr;    // DBGridEh1, the similar-name lookup
    QGroupBox* m_defaultPicture = nullptr;
    std::array<int, 4> m_editing{kBrowsing, kBrowsing, kBrowsing, kBrowsing};
    std::vector<std::function<void()>> m_pickerFrees;  // pickers this form created
    QComboBox* m_unit = nullptr;        // ComboBox1
    QCheckBox* m_noDiscount = nullptr;  // CheckBox2
    QCheckBox* m_stopped = nullptr;     // CheckBox1
    QCheckBox* m_keep = nullptr;        // CheckBox33
    QCheckBox* m_goOn = nullptr;        // CheckBox34
    QPlainTextEdit* m_description = nullptr;  // Memo4
    QPlainTextEdit* m_remarks = nullptr;      // Memo1
    QToolButton* m_save = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    std::vector<ld::picture::PictureSlot*> m_slots;
    std::vector<QLineEdit*> m_urls;
    ld::goods::GoodsDraft m_loaded;  // links and pictures of the loaded item
    QString m_picturesChanged = QStringLiteral("N");
    QStringList m_saved;
};

extern QPointer<Tsp_spadd_frm> sp_spadd_frm;
