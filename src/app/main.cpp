#include <QApplication>

#include "shell/sp_main.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sp_main_frm = new Tsp_main_frm;
    sp_main_frm->setAttribute(Qt::WA_DeleteOnClose);
    sp_main_frm->showMaximized();
    return app.exec();
}
