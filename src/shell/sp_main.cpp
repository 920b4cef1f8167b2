#include "shell/sp_main.h"

#include <QMdiArea>
#include <QStatusBar>

#include "shell/globals.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_main_frm> sp_main_frm;

Tsp_main_frm::Tsp_main_frm(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setObjectName(u"sp_main_frm"_s);
    setWindowTitle(ld::shell::applicationTitle());
    m_mdi->setObjectName(u"MDIClient"_s);
    setCentralWidget(m_mdi);
    statusBar();
    resize(1024, 700);
}
