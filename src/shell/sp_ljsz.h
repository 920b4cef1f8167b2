#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

// The connection settings: automatic local set-up (a new SQLite account set
// in the data folder), a local PostgreSQL instance, or a remote server. It
// writes the connection file and the settings INI.
class Tsp_ljsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_ljsz_frm(QWidget* parent = nullptr);
    void BitBtn1Click();  // 确定&Y

private:
    void wayChanged();
    QRadioButton* m_way[3];
    QLineEdit *m_ym, *m_dkh, *m_dlm, *m_mm, *m_sjk, *m_ztmc, *m_admin;
};
