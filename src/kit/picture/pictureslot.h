#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QLabel;

namespace ld::picture {

// A picture place on a form: a panel whose caption says "无图", "正在加载图片"
// or "加载图片失败", holding an image label that shows the picture fitted.
// The panel's hint (tool tip) holds the address a download is for; each start
// or clear takes a new ticket, so a late result never lands on a slot that
// has moved on. UI thread only.
class PictureSlot : public QFrame {
    Q_OBJECT
public:
    explicit PictureSlot(QWidget* parent = nullptr);

    QLabel* image() const { return m_image; }
    QString caption() const;
    void setCaption(const QString& caption);
    QString hint() const { return toolTip(); }
    void setHint(const QString& hint);  // on the panel and the image

    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    void setPicture(const QImage& picture);
    void clearPicture();

    quint64 ticket() const { return m_ticket; }
    quint64 nextTicket() { return ++m_ticket; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_caption;
    QLabel* m_image;
    QImage m_picture;
    quint64 m_ticket = 0;
};

// Loads a picture file into the slot: "无图" when the file is missing, the
// hint "单击查看清晰图片" when it loaded. False only when a file exists but
// cannot be read, which reports nothing.
bool LoadPictureFile(PictureSlot* slot, const QString& file);
// Sizes the image to its panel and centres it: a larger picture shrinks with
// its aspect ratio kept, a smaller one keeps its own size.
void FitPicture(PictureSlot* slot);
// Lets the operator pick a JPEG file into the slot. `wz` is the picture store
// setting: with 0 (database) a file over 200 KB needs a yes first. True when a
// picture was loaded.
bool ChoosePicture(PictureSlot* slot, int wz);
// Asks, then empties the slot; "没有图片可以删除!" when it is empty already.
bool RemovePicture(PictureSlot* slot);
// Shows the slot's picture at full size in the picture window "图".
void ShowLargePicture(PictureSlot* slot, const QString& caption);

// Replaces the open dialog of ChoosePicture (tests answer a path, or empty to cancel).
void setPictureFileChooser(std::function<QString(QWidget*)> chooser);

// Downloads a picture for a slot: HTTP or HTTPS GET, redirects followed, a
// transfer time-out (16000 ms), decoding on a pool thread, the result applied
// on the UI thread only while the slot still waits for that address.
class Ttpthread {
public:
    // Where a downloaded picture is also kept: goods item and slot of the
    // picture cache (CachePicture), which exports with pictures read.
    struct CacheAs {
        QString spbh;
        int slot = 0;
    };
    static void start(PictureSlot* slot, const QString& address, const std::optional<CacheAs>& cache = std::nullopt);
    // Transfer time-out in milliseconds for later downloads.
    static void setTransferTimeout(int ms);
    static int transferTimeout();
};

}  // namespace ld::picture
