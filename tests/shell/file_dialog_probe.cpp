// Starts as the program does (environment, application, Qt's texts), opens
// Qt's file dialog on a folder holding one subfolder, waits until the folder
// is listed and prints what the dialog shows as "name=value" lines: the
// titles of the type and date columns, the subfolder's type and date, the
// subfolder's time of change (ISO) and the system locale's name of December.
// The test of the file dialog's language runs it under an English environment.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>

#include "shell/startup.h"

int main(int argc, char* argv[]) {
    ld::shell::useChineseEnvironment();
    QApplication app(argc, argv);
    ld::shell::installQtTranslator();
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("sub"))) return 2;
    QFileDialog dialog(nullptr, QStringLiteral("打开"), dir.path());
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return 3;
    QElapsedTimer waited;
    waited.start();
    while (view->model()->rowCount(view->rootIndex()) == 0 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QModelIndex root = view->rootIndex();
    if (view->model()->rowCount(root) != 1) return 4;
    const auto cell = [&](int column) { return view->model()->index(0, column, root).data().toString(); };
    const auto line = [](const char* name, const QString& value) {
        std::printf("%s=%s\n", name, value.toUtf8().constData());
    };
    line("typeTitle", view->model()->headerData(2, Qt::Horizontal).toString());
    line("dateTitle", view->model()->headerData(3, Qt::Horizontal).toString());
    line("type", cell(2));
    line("date", cell(3));
    line("changed", QFileInfo(dir.filePath(QStringLiteral("sub"))).lastModified().toString(Qt::ISODate));
    line("december", QLocale::system().monthName(12));
    return 0;
}
