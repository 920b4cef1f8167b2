#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <vector>

class QScrollArea;
class QTabWidget;

namespace ld::picture {
class PictureSlot;
}

// The picture viewer "高清图" of goods whose pictures are web addresses: the
// pictures 02..19 of the addresses typed in the goods entry form, as
// thumbnails on three pages of six, each page downloading once per goods code
// when it is first shown. Hovering a thumbnail shows it at its own size in
// the view below; a click opens the large-picture window. Reads and writes no
// row and no file; a download that arrives after its slot moved on is
// dropped. Created once, kept hidden between showings. UI thread.
class Tsp_gqt_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_gqt_frm(QWidget* parent = nullptr);

    QString GoodsCode;
    QStringList PictureUrls;            // the addresses of pictures 02..19
    std::array<QString, 3> PageLoadedCode;

    // The opening of the entry form's "查看图片" on address page `page` (0..2):
    // the viewer is created on first use, told the code and addresses afresh,
    // turned to that page and shown modally.
    static void open(QWidget* opener, const QString& code, const QStringList& urls, int page);

    void TabSheetShow(int page);   // TabSheet6Show, TabSheet9Show, TabSheet10Show
    void ImageMouseMove(int k);    // thumbnail k (1..18) into the view
    void ImageClick(int k);
    void Image88Click();
    ld::picture::PictureSlot* thumbnail(int k) const { return m_slots[k - 1]; }
    ld::picture::PictureSlot* view() const { return m_view; }
    QTabWidget* pages() const { return m_pages; }
    QString viewName() const;  // the hint of ScrollBox88

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearPage(int page);
    QTabWidget* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    ld::picture::PictureSlot* m_view = nullptr;
    std::vector<ld::picture::PictureSlot*> m_slots;  // 18 thumbnails
};

extern QPointer<Tsp_gqt_frm> sp_gqt_frm;
