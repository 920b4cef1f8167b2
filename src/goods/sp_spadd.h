#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "goods/goods_ops.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;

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

private:
    void LoadGoods();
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
    QTableWidget* m_barcodes = nullptr; // DBGridEh20
    QTableWidget* m_units = nullptr;    // DBGridEh23
    QTableWidget* m_customers = nullptr;
    QTableWidget* m_suppliers = nullptr;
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
