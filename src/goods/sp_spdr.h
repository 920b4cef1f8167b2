#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The goods import dialog: a workbook path, the duplicate-name option and
// 确定&Y, which reads the first worksheet and imports it in one go.
class Tsp_spdr_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_spdr_frm(QWidget* parent = nullptr);
    void SpeedButton1Click();
    int importedCount() const { return m_imported; }

private:
    QLineEdit* m_path = nullptr;
    QCheckBox* m_ask = nullptr;
    int m_imported = 0;
};
