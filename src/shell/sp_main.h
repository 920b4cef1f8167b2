#pragma once

#include <QMainWindow>
#include <QPointer>

class QMdiArea;

// The MDI frame every management, report and settings form opens in.
class Tsp_main_frm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tsp_main_frm(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

extern QPointer<Tsp_main_frm> sp_main_frm;
