#pragma once

#include <functional>

#include <QWidget>

#include "kit/report/layout.h"

class QLabel;
class QComboBox;
class QPrinter;
class QScrollArea;

namespace ld::report {

// The preview window of a laid-out report: page by page at a chosen zoom,
// printing through the system print dialog, export to PDF. Owns its copy of
// the laid-out pages; lives on the UI thread and frees itself when closed.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(LaidOutReport report, const QString& caption, QWidget* parent = nullptr);

    int pageCount() const { return m_report.pageCount; }
    int page() const { return m_page; }  // 0-based
    double zoom() const { return m_zoom; }
    const LaidOutReport& report() const { return m_report; }

    void setPage(int page);
    // A fixed zoom (1.0: the page at its size on a 96 dpi screen).
    void setZoom(double zoom);
    // The page as wide as the window shows it, again whenever the window's
    // width changes, until a fixed zoom is chosen. The preview opens so.
    void fitToWidth();
    bool fitsWidth() const { return m_fitWidth; }
    // The page image as shown now.
    QImage shownImage() const;

    // Asks for a printer in the system print dialog and prints there.
    void printWithDialog();
    bool printTo(QPrinter& printer);
    // Asks for a file name, then writes PDF under that name with ".pdf"
    // added when missing; a file already there under the name written is
    // replaced only after the operator agrees. exportPdfTo writes without asking.
    void exportPdfWithDialog();
    bool exportPdfTo(const QString& path);
    // Replaces the file dialog of exportPdfWithDialog (tests answer a name).
    using PathAsker = std::function<QString(QWidget* parent, const QString& proposed)>;
    void setPathAsker(PathAsker asker) { m_askPath = std::move(asker); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    void applyZoom(double zoom);

    LaidOutReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = true;
    QLabel* m_pageLabel;
    QLabel* m_image;
    QComboBox* m_zoomBox;
    QScrollArea* m_scroll;
    PathAsker m_askPath;
};

}  // namespace ld::report
