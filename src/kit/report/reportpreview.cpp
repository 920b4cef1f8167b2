#include "kit/report/reportpreview.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "kit/report/renderer.h"
#include "kit/ui/messages.h"
#include "kit/ui/savepath.h"

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {
constexpr double kScreenDpi = 96.0;
// The zoom box's value for "fit the page to the window's width".
constexpr double kFitWidth = 0.0;

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
}  // namespace

ReportPreview::ReportPreview(LaidOutReport report, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(std::move(report)) {
    setObjectName(u"ReportPreview"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption.isEmpty() ? u"预览"_s : caption);

    auto* bar = new QHBoxLayout;
    auto* first = button(this, u"btnFirst"_s, u"首页"_s);
    auto* prev = button(this, u"btnPrev"_s, u"上一页"_s);
    auto* next = button(this, u"btnNext"_s, u"下一页"_s);
    auto* last = button(this, u"btnLast"_s, u"末页"_s);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"pageLabel"_s);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(u"zoomBox"_s);
    // The first entry fits the page to the window's width, as the preview opens.
    m_zoomBox->addItem(u"页宽"_s, kFitWidth);
    for (int z : {50, 75, 100, 125, 150, 200}) m_zoomBox->addItem(u"%1%"_s.arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(0);
    auto* print = button(this, u"btnPrint"_s, u"打印"_s);
    auto* pdf = button(this, u"btnPdf"_s, u"导出PDF"_s);
    auto* close = button(this, u"btnClose"_s, u"关闭"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{first, prev, next, last, m_pageLabel, m_zoomBox, print, pdf})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_image = new QLabel;
    m_image->setObjectName(u"pageImage"_s);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"pageScroll"_s);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setWidget(m_image);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(first, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(prev, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        const double z = m_zoomBox->itemData(i).toDouble();
        if (z == kFitWidth)
            fitToWidth();
        else
            setZoom(z);
    });
    connect(print, &QPushButton::clicked, this, &ReportPreview::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::exportPdfWithDialog);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 700);
    refresh();
    fitToWidth();
}

void ReportPreview::setPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page) return;
    m_page = page;
    refresh();
}

void ReportPreview::setZoom(double zoom) {
    m_fitWidth = false;
    const int i = m_zoomBox->findData(std::clamp(zoom, 0.25, 4.0));
    if (i >= 0 && i != m_zoomBox->currentIndex()) m_zoomBox->setCurrentIndex(i);
    applyZoom(zoom);
}

void ReportPreview::fitToWidth() {
    m_fitWidth = true;
    if (m_zoomBox->currentIndex() != 0) m_zoomBox->setCurrentIndex(0);
    // The scroll area less room for a vertical scroll bar, whether one shows
    // yet or not, so a long page does not make the fitted page wider than
    // what is left.
    const int room = m_scroll->contentsRect().width() - m_scroll->verticalScrollBar()->sizeHint().width() - 2;
    const double pageAt100 = m_report.pageWidth * kScreenDpi / 25.4;
    if (room > 0 && pageAt100 > 0) applyZoom(room / pageAt100);
}

void ReportPreview::applyZoom(double zoom) {
    zoom = std::clamp(zoom, 0.25, 4.0);
    if (qFuzzyCompare(zoom, m_zoom) && !m_image->pixmap().isNull()) return;
    m_zoom = zoom;
    refresh();
}

void ReportPreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_fitWidth) fitToWidth();
}

// The scroll area has its size only once the window and its children are shown.
void ReportPreview::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_fitWidth) fitToWidth();
}

QImage ReportPreview::shownImage() const { return m_image->pixmap().toImage(); }

void ReportPreview::refresh() {
    m_pageLabel->setText(u"第 %1 / %2 页"_s.arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
    if (pageCount() == 0) return;
    m_image->setPixmap(QPixmap::fromImage(renderPage(m_report, m_page, kScreenDpi * m_zoom)));
    m_image->adjustSize();
}

bool ReportPreview::printTo(QPrinter& printer) {
    printer.setFullPage(true);
    int from = 0, to = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, printer.toPage() - 1);
    }
    return paintAllPages(printer, m_report, from, to);
}

void ReportPreview::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!printTo(printer)) ui::information(this, u"打印时发生错误!"_s);
}

bool ReportPreview::exportPdfTo(const QString& path) { return exportPdf(m_report, path); }

void ReportPreview::exportPdfWithDialog() {
    const QString proposed = windowTitle() + u".pdf"_s;
    // The dialog's own overwrite question would look at the typed name, not
    // at the name written once ".pdf" is added: the question is asked below.
    QString path = m_askPath ? m_askPath(this, proposed)
                             : QFileDialog::getSaveFileName(this, u"导出PDF"_s, proposed, u"PDF (*.pdf)"_s, nullptr,
                                                            QFileDialog::DontConfirmOverwrite);
    path = ui::confirmSavePath(this, path, {u".pdf"_s});
    if (path.isEmpty()) return;
    if (!exportPdfTo(path)) ui::information(this, u"导出PDF时发生错误!"_s);
}

}  // namespace ld::report
