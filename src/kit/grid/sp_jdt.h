#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

#include "kit/office/workbook.h"

class QProgressBar;
class QPushButton;

// The progress dialog of long runs (imports). The caller creates and shows
// it, sets ProgressBar1's range and steps it; the interrupt button turns
// Interrupted from "N" to "Y", which the caller checks between steps.
class Tsp_jdt_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_jdt_frm(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    // Moves the bar on and lets the interrupt button be pressed.
    void step(int by = 1);
    int position() const;

    QString Interrupted = QStringLiteral("N");

private:
    void Button1Click();

    QProgressBar* ProgressBar1;
    QPushButton* Button1;
};

extern QPointer<Tsp_jdt_frm> sp_jdt_frm;

// Reads the workbook of an import, first sheet only and no further right than
// its captions, while `progress` (shown by the caller) shows how much has been
// read and its interrupt button stops the read. The read runs under the
// handler guard, so a fault or a lack of memory becomes `failureMessage`.
// Empty when nothing was read; the operator has then been told why (nothing
// is said when the read was interrupted).
std::optional<ld::office::Workbook> readImportWorkbook(Tsp_jdt_frm& progress, const QString& path,
                                                      const QString& failureMessage);
