#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "kit/report/layout.h"
#include "kit/report/reporttemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ld::report {

class DesignCanvas;

// The report designer: the bands of a template one under the other, objects
// moved and sized with the mouse, their text, font, alignment and frame edited
// at the side, objects and bands added and deleted, the page set up, and a
// live preview of the first page over sample rows. "保存" hands the template
// to the save handler (the report-save dialog); without one it stores nothing.
class ReportDesigner : public QWidget {
    Q_OBJECT
public:
    explicit ReportDesigner(ReportTemplate t, QWidget* parent = nullptr);

    const ReportTemplate& reportTemplate() const { return m_template; }
    // Rows for the live preview; the designer keeps the pointer, the caller the rows.
    void setSampleRows(const RowSource* rows, Variables variables = {});
    void setSaveHandler(std::function<void(const ReportTemplate&)> handler) { m_save = std::move(handler); }
    // Where "载入图片" asks for the picture file; tests hand in their own.
    void setPictureChooser(std::function<QString()> chooser) { m_choosePicture = std::move(chooser); }

    // Selection by band and object index; -1 clears it.
    void select(int band, int object);
    bool selectByName(const QString& name);
    const ReportObject* selectedObject() const;
    int selectedBand() const { return m_band; }

    void moveSelected(double dx, double dy);
    void resizeSelected(double width, double height);
    void addObject(ObjectKind kind);
    void deleteSelected();
    void addBand(BandKind kind);
    void deleteBand(int band);
    // Puts the picture of `path` (any format Qt reads) into the selected
    // picture object; false with a message when it is not a readable picture.
    bool loadPicture(const QString& path);
    void clearPicture();
    void save();

    // The live preview as shown.
    const LaidOutReport& preview() const { return m_preview; }

signals:
    void templateChanged();

private:
    friend class DesignCanvas;
    void changed();  // after every edit: canvas, side panel, preview
    void loadProperties();
    void applyProperties();
    void applyPage();
    ReportObject* selected();

    ReportTemplate m_template;
    int m_band = -1;
    int m_object = -1;
    int m_nameCounter = 1;
    bool m_loading = false;
    const RowSource* m_rows = nullptr;
    Variables m_vars;
    LaidOutReport m_preview;
    std::function<void(const ReportTemplate&)> m_save;
    std::function<QString()> m_choosePicture;

    DesignCanvas* m_canvas;
    QLineEdit* m_name;
    QLineEdit* m_text;
    QLineEdit* m_format;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QLineEdit* m_font;
    QDoubleSpinBox* m_fontSize;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_frame;
    QComboBox* m_align;
    QSpinBox* m_symbology;
    QWidget* m_pictureButtons;
    QComboBox* m_bandKind;
    QDoubleSpinBox* m_bandHeight;
    QLineEdit* m_groupField;
    QDoubleSpinBox* m_pageWidth;
    QDoubleSpinBox* m_pageHeight;
    QDoubleSpinBox* m_marginLeft;
    QDoubleSpinBox* m_marginTop;
    QDoubleSpinBox* m_marginRight;
    QDoubleSpinBox* m_marginBottom;
    QLabel* m_previewImage;
};

// The drawing surface of the designer: bands with their captions, objects as
// boxes (pictures drawn fitted into theirs); press to select, drag to move,
// drag the lower right corner to size, or use the keyboard.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(ReportDesigner* designer);
    static constexpr double kPixelsPerMm = 3.0;
    static constexpr int kCaptionHeight = 16;
    // The canvas rectangle of an object, for tests that drag it with the mouse.
    QRect objectRect(int band, int object) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // Arrows move the selected object by half a millimetre (with Shift they
    // size it); Delete removes it.
    void keyPressEvent(QKeyEvent*) override;

private:
    int bandTop(int band) const;  // canvas y of the band's drawing area
    ReportDesigner* m_d;
    enum class Drag { None, Move, Size } m_drag = Drag::None;
    QPoint m_last;
};

}  // namespace ld::report
