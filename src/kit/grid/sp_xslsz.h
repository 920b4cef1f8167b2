#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace ld::db {
class Connection;
}
namespace ld::grid {
class DataGrid;
}

// The grid-column dialog: the caller sets Grid, LayoutKey, LayoutCaption and
// Conn, shows it modally and frees it. The operator orders, sizes, shows and
// hides the columns; OK saves the layout text under the key and applies it.
class Tsp_xslsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_xslsz_frm(QWidget* parent = nullptr);

    ld::grid::DataGrid* Grid = nullptr;
    QString LayoutKey;
    QString LayoutCaption;
    ld::db::Connection* Conn = nullptr;

    // Lists the grid's columns (done again when the dialog is shown).
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveCurrent(int delta);
    void currentItemChanged(QTreeWidgetItem* item);
    void SpinEdit1Change(int width);
    void BitBtn1Click();

    QTreeWidget* ListView1;
    QSpinBox* SpinEdit1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool m_loaded = false;
};

extern QPointer<Tsp_xslsz_frm> sp_xslsz_frm;
