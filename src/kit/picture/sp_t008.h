#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

// The picture window "图": a goods picture at full size, not modal. It hides
// when it loses the focus, closes on Esc and is freed when closed; "导出"
// saves the picture as a JPEG file.
class Tsp_t008_frm : public QWidget {
    Q_OBJECT
public:
    explicit Tsp_t008_frm(QWidget* parent = nullptr);

    // Creates the window when there is none, sets caption and picture, sizes
    // it to the picture and brings it to the front.
    static Tsp_t008_frm* showPicture(const QImage& picture, const QString& caption);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // Exports to a file chosen by the operator (default name: the caption).
    bool exportPicture();
    // Replaces the save dialog of "导出" (tests answer a path, or empty to cancel).
    void setFileChooser(std::function<QString(const QString&)> chooser) { m_choose = std::move(chooser); }

protected:
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QLabel* m_image;
    QImage m_picture;
    std::function<QString(const QString&)> m_choose;
};

extern QPointer<Tsp_t008_frm> sp_t008_frm;
