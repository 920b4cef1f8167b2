#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "kit/report/reporttemplate.h"

namespace ld::db {
class Connection;
}

// The report-save dialog ("保存报表"): stores a designed template in
// sp_reportb under the report key, in a report file, or both. Modal, created
// per save by the designer.
class Tsp_reportsave_frm : public QDialog {
    Q_OBJECT
public:
    struct Target {
        ld::db::Connection* conn = nullptr;
        QString key;       // bbbh: the form's name
        QString caption;   // bbmc: the form's caption
        QString czybh;
        QString czyxm;
    };

    Tsp_reportsave_frm(const Target& target, const ld::report::ReportTemplate& t, QWidget* parent = nullptr);

    // Chooses the report file; the default asks in a save dialog. Tests set a
    // chooser that answers a path without a dialog.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    bool saveToDatabase();
    bool saveToFile();

private:
    Target m_target;
    ld::report::ReportTemplate m_template;
    std::function<QString()> m_chooseFile;
};

extern QPointer<Tsp_reportsave_frm> sp_reportsave_frm;
