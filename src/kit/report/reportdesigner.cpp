#include "kit/report/reportdesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "kit/report/renderer.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {

const TableRows& noRows() {
    static const TableRows empty;
    return empty;
}

QDoubleSpinBox* mmBox(QWidget* parent, const QString& name, double max = 1000) {
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(name);
    b->setRange(0, max);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(u" mm"_s);
    return b;
}

double snap(double v) { return std::round(v * 2) / 2; }  // half millimetres

const BandKind kAllKinds[] = {BandKind::ReportTitle,  BandKind::PageHeader,    BandKind::ColumnHeader,
                              BandKind::GroupHeader,  BandKind::MasterData,    BandKind::GroupFooter,
                              BandKind::ColumnFooter, BandKind::ReportSummary, BandKind::PageFooter};

}  // namespace

// ---------------------------------------------------------------- canvas

DesignCanvas::DesignCanvas(ReportDesigner* designer) : QWidget(designer), m_d(designer) {
    setObjectName(u"designCanvas"_s);
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

int DesignCanvas::bandTop(int band) const {
    int y = 0;
    for (int i = 0; i < band; ++i)
        y += kCaptionHeight + int(std::ceil(m_d->m_template.bands[size_t(i)].height * kPixelsPerMm));
    return y + kCaptionHeight;
}

QSize DesignCanvas::sizeHint() const {
    const int n = int(m_d->m_template.bands.size());
    return {int(m_d->m_template.pageWidth * kPixelsPerMm) + 1, bandTop(n) + 20};
}

QRect DesignCanvas::objectRect(int band, int object) const {
    const Band& b = m_d->m_template.bands[size_t(band)];
    const QRectF r = b.objects[size_t(object)].rect;
    const double k = kPixelsPerMm;
    return QRect(int((m_d->m_template.marginLeft + r.x()) * k), bandTop(band) + int(r.y() * k),
                 std::max(4, int(r.width() * k)), std::max(4, int(r.height() * k)));
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& t = m_d->m_template;
    const double k = kPixelsPerMm;
    const int width = int(t.pageWidth * k);
    for (size_t bi = 0; bi < t.bands.size(); ++bi) {
        const Band& b = t.bands[bi];
        const int top = bandTop(int(bi));
        const int h = int(std::ceil(b.height * k));
        p.fillRect(QRect(0, top - kCaptionHeight, width, kCaptionHeight),
                   int(bi) == m_d->m_band && m_d->m_object < 0 ? QColor(180, 200, 240) : QColor(225, 225, 225));
        p.setPen(Qt::darkGray);
        QString caption = bandCaption(b.kind);
        if (!b.groupField.isEmpty()) caption += u" ("_s + b.groupField + u')';
        p.drawText(QRect(4, top - kCaptionHeight, width, kCaptionHeight), Qt::AlignVCenter, caption);
        p.drawLine(int(t.marginLeft * k), top, int(t.marginLeft * k), top + h);
        p.drawLine(width - int(t.marginRight * k), top, width - int(t.marginRight * k), top + h);
        for (size_t oi = 0; oi < b.objects.size(); ++oi) {
            const ReportObject& o = b.objects[oi];
            const QRect r = objectRect(int(bi), int(oi));
            const bool sel = int(bi) == m_d->m_band && int(oi) == m_d->m_object;
            p.setPen(QPen(sel ? Qt::blue : Qt::gray, 1, sel ? Qt::SolidLine : Qt::DotLine));
            p.drawRect(r);
            if (o.kind == ObjectKind::Picture && !o.picture.isEmpty()) {
                QImage img;
                if (img.loadFromData(o.picture)) {
                    const QSize fitted = img.size().scaled(r.size() - QSize(2, 2), Qt::KeepAspectRatio);
                    const QRect target(r.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
                    p.drawImage(target, img);
                    if (sel) p.fillRect(QRect(r.right() - 4, r.bottom() - 4, 6, 6), Qt::blue);
                    continue;
                }
            }
            p.setPen(Qt::black);
            QFont f(o.fontFamily);
            f.setPixelSize(std::max(6, int(o.fontSize * 0.3528 * k)));
            f.setBold(o.bold);
            p.setFont(f);
            QString shown = o.text;
            if (o.kind == ObjectKind::Line) shown = u"—"_s;
            else if (o.kind == ObjectKind::Barcode) shown = u"▮▯▮ "_s + o.text;
            else if (o.kind == ObjectKind::Picture) shown = u"[图片]"_s;
            else if (shown.isEmpty()) shown = o.name;
            const int al = o.align == Align::Center ? Qt::AlignHCenter : o.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(r.adjusted(2, 0, -2, 0), al | Qt::AlignVCenter, shown);
            if (sel) p.fillRect(QRect(r.right() - 4, r.bottom() - 4, 6, 6), Qt::blue);
        }
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const auto& t = m_d->m_template;
    // Topmost object under the mouse first; otherwise a band caption or area.
    for (int bi = int(t.bands.size()) - 1; bi >= 0; --bi) {
        const auto& objs = t.bands[size_t(bi)].objects;
        for (int oi = int(objs.size()) - 1; oi >= 0; --oi) {
            const QRect r = objectRect(bi, oi);
            if (!r.adjusted(-3, -3, 3, 3).contains(pos)) continue;
            m_d->select(bi, oi);
            const QRect corner(r.right() - 6, r.bottom() - 6, 10, 10);
            m_drag = corner.contains(pos) ? Drag::Size : Drag::Move;
            m_last = pos;
            return;
        }
    }
    for (int bi = 0; bi < int(t.bands.size()); ++bi) {
        const int top = bandTop(bi) - kCaptionHeight;
        const int bottom = bandTop(bi) + int(std::ceil(t.bands[size_t(bi)].height * kPixelsPerMm));
        if (pos.y() >= top && pos.y() < bottom) {
            m_d->select(bi, -1);
            break;
        }
    }
    m_drag = Drag::None;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (m_drag == Drag::None) return;
    const QPoint pos = e->position().toPoint();
    const double dx = (pos.x() - m_last.x()) / kPixelsPerMm, dy = (pos.y() - m_last.y()) / kPixelsPerMm;
    if (std::abs(dx) < 0.5 && std::abs(dy) < 0.5) return;
    const ReportObject* o = m_d->selectedObject();
    if (!o) return;
    if (m_drag == Drag::Move) m_d->moveSelected(snap(dx), snap(dy));
    else m_d->resizeSelected(o->rect.width() + snap(dx), o->rect.height() + snap(dy));
    m_last = pos;
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    mouseMoveEvent(e);
    m_drag = Drag::None;
}

void DesignCanvas::keyPressEvent(QKeyEvent* e) {
    const ReportObject* o = m_d->selectedObject();
    if (!o) {
        QWidget::keyPressEvent(e);
        return;
    }
    double dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -0.5; break;
    case Qt::Key_Right: dx = 0.5; break;
    case Qt::Key_Up: dy = -0.5; break;
    case Qt::Key_Down: dy = 0.5; break;
    case Qt::Key_Delete: m_d->deleteSelected(); return;
    default: QWidget::keyPressEvent(e); return;
    }
    if (e->modifiers() & Qt::ShiftModifier) m_d->resizeSelected(o->rect.width() + dx, o->rect.height() + dy);
    else m_d->moveSelected(dx, dy);
}

// ---------------------------------------------------------------- designer

ReportDesigner::ReportDesigner(ReportTemplate t, QWidget* parent)
    : QWidget(parent, Qt::Window), m_template(std::move(t)) {
    setObjectName(u"frDesigner1"_s);
    setWindowTitle(u"报表设计"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    m_canvas = new DesignCanvas(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    scroll->setWidgetResizable(false);

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    auto* tools = new QHBoxLayout;
    QPushButton* addText = button(u"btnAddText"_s, u"文本"_s);
    QPushButton* addLine = button(u"btnAddLine"_s, u"线条"_s);
    QPushButton* addBarcode = button(u"btnAddBarcode"_s, u"条码"_s);
    QPushButton* addPicture = button(u"btnAddPicture"_s, u"图片"_s);
    QPushButton* del = button(u"btnDelete"_s, u"删除对象"_s);
    m_bandKind = new QComboBox(this);
    m_bandKind->setObjectName(u"bandKindBox"_s);
    for (BandKind k : kAllKinds) m_bandKind->addItem(bandCaption(k), int(k));
    QPushButton* addBand = button(u"btnAddBand"_s, u"添加栏"_s);
    QPushButton* delBand = button(u"btnDeleteBand"_s, u"删除栏"_s);
    QPushButton* saveButton = button(u"btnSave"_s, u"保存"_s);
    QPushButton* closeButton = button(u"btnClose"_s, u"关闭"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{addText, addLine, addBarcode, addPicture, del, m_bandKind, addBand, delBand})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(saveButton);
    tools->addWidget(closeButton);

    // Object properties.
    auto* objBox = new QGroupBox(u"对象"_s, this);
    auto* form = new QFormLayout(objBox);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"objName"_s);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"objText"_s);
    m_format = new QLineEdit(this);
    m_format->setObjectName(u"objFormat"_s);
    m_x = mmBox(this, u"objX"_s);
    m_y = mmBox(this, u"objY"_s);
    m_w = mmBox(this, u"objW"_s);
    m_h = mmBox(this, u"objH"_s);
    m_font = new QLineEdit(this);
    m_font->setObjectName(u"objFont"_s);
    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setObjectName(u"objFontSize"_s);
    m_fontSize->setRange(4, 72);
    m_bold = new QCheckBox(u"粗体"_s, this);
    m_bold->setObjectName(u"objBold"_s);
    m_italic = new QCheckBox(u"斜体"_s, this);
    m_italic->setObjectName(u"objItalic"_s);
    m_frame = new QCheckBox(u"边框"_s, this);
    m_frame->setObjectName(u"objFrame"_s);
    m_align = new QComboBox(this);
    m_align->setObjectName(u"objAlign"_s);
    m_align->addItems({u"左对齐"_s, u"居中"_s, u"右对齐"_s});
    m_symbology = new QSpinBox(this);
    m_symbology->setObjectName(u"objSymbology"_s);
    m_symbology->setRange(1, 200);
    form->addRow(u"名称"_s, m_name);
    form->addRow(u"文本/表达式"_s, m_text);
    form->addRow(u"数字格式"_s, m_format);
    form->addRow(u"左"_s, m_x);
    form->addRow(u"上"_s, m_y);
    form->addRow(u"宽"_s, m_w);
    form->addRow(u"高"_s, m_h);
    form->addRow(u"字体"_s, m_font);
    form->addRow(u"字号"_s, m_fontSize);
    form->addRow(m_bold);
    form->addRow(m_italic);
    form->addRow(m_frame);
    form->addRow(u"对齐"_s, m_align);
    form->addRow(u"条码类型"_s, m_symbology);
    m_pictureButtons = new QWidget(this);
    auto* pictureRow = new QHBoxLayout(m_pictureButtons);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    QPushButton* loadPictureButton = button(u"btnLoadPicture"_s, u"载入图片"_s);
    QPushButton* clearPictureButton = button(u"btnClearPicture"_s, u"清除图片"_s);
    pictureRow->addWidget(loadPictureButton);
    pictureRow->addWidget(clearPictureButton);
    form->addRow(u"图片"_s, m_pictureButtons);

    auto* bandBox = new QGroupBox(u"栏"_s, this);
    auto* bandForm = new QFormLayout(bandBox);
    m_bandHeight = mmBox(this, u"bandHeight"_s);
    m_groupField = new QLineEdit(this);
    m_groupField->setObjectName(u"bandGroupField"_s);
    bandForm->addRow(u"栏高"_s, m_bandHeight);
    bandForm->addRow(u"分组字段"_s, m_groupField);

    auto* pageBox = new QGroupBox(u"页面设置"_s, this);
    auto* pageForm = new QFormLayout(pageBox);
    m_pageWidth = mmBox(this, u"pageWidth"_s, 2000);
    m_pageHeight = mmBox(this, u"pageHeight"_s, 2000);
    m_marginLeft = mmBox(this, u"marginLeft"_s);
    m_marginTop = mmBox(this, u"marginTop"_s);
    m_marginRight = mmBox(this, u"marginRight"_s);
    m_marginBottom = mmBox(this, u"marginBottom"_s);
    pageForm->addRow(u"纸宽"_s, m_pageWidth);
    pageForm->addRow(u"纸高"_s, m_pageHeight);
    pageForm->addRow(u"左边距"_s, m_marginLeft);
    pageForm->addRow(u"上边距"_s, m_marginTop);
    pageForm->addRow(u"右边距"_s, m_marginRight);
    pageForm->addRow(u"下边距"_s, m_marginBottom);

    m_previewImage = new QLabel(this);
    m_previewImage->setObjectName(u"previewImage"_s);
    m_previewImage->setMinimumSize(220, 300);
    m_previewImage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* side = new QVBoxLayout;
    side->addWidget(objBox);
    side->addWidget(bandBox);
    side->addWidget(pageBox);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addLayout(side);
    body->addWidget(m_previewImage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    connect(addText, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Text); });
    connect(addLine, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Line); });
    connect(addBarcode, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Barcode); });
    connect(addPicture, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Picture); });
    connect(loadPictureButton, &QPushButton::clicked, this, [this] {
        const QString path = m_choosePicture ? m_choosePicture()
                                             : QFileDialog::getOpenFileName(this, u"载入图片"_s, QString(),
                                                                            u"图片 (*.jpg *.jpeg *.png *.bmp)"_s);
        if (!path.isEmpty()) loadPicture(path);
    });
    connect(clearPictureButton, &QPushButton::clicked, this, &ReportDesigner::clearPicture);
    connect(del, &QPushButton::clicked, this, &ReportDesigner::deleteSelected);
    connect(addBand, &QPushButton::clicked, this,
            [this] { this->addBand(BandKind(m_bandKind->currentData().toInt())); });
    connect(delBand, &QPushButton::clicked, this, [this] { deleteBand(m_band); });
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    for (QLineEdit* e : {m_name, m_text, m_format, m_font, m_groupField})
        connect(e, &QLineEdit::textEdited, this, &ReportDesigner::applyProperties);
    for (QDoubleSpinBox* b : {m_x, m_y, m_w, m_h, m_fontSize, m_bandHeight})
        connect(b, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::applyProperties);
    for (QCheckBox* c : {m_bold, m_italic, m_frame}) connect(c, &QCheckBox::toggled, this, &ReportDesigner::applyProperties);
    connect(m_align, &QComboBox::currentIndexChanged, this, &ReportDesigner::applyProperties);
    connect(m_symbology, &QSpinBox::valueChanged, this, &ReportDesigner::applyProperties);
    for (QDoubleSpinBox* b : {m_pageWidth, m_pageHeight, m_marginLeft, m_marginTop, m_marginRight, m_marginBottom})
        connect(b, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::applyPage);

    m_loading = true;
    m_pageWidth->setValue(m_template.pageWidth);
    m_pageHeight->setValue(m_template.pageHeight);
    m_marginLeft->setValue(m_template.marginLeft);
    m_marginTop->setValue(m_template.marginTop);
    m_marginRight->setValue(m_template.marginRight);
    m_marginBottom->setValue(m_template.marginBottom);
    m_loading = false;
    resize(1200, 800);
    m_band = m_template.bands.empty() ? -1 : 0;
    changed();
}

void ReportDesigner::setSampleRows(const RowSource* rows, Variables variables) {
    m_rows = rows;
    m_vars = std::move(variables);
    changed();
}

ReportObject* ReportDesigner::selected() {
    if (m_band < 0 || m_band >= int(m_template.bands.size())) return nullptr;
    auto& objs = m_template.bands[size_t(m_band)].objects;
    return m_object >= 0 && m_object < int(objs.size()) ? &objs[size_t(m_object)] : nullptr;
}

const ReportObject* ReportDesigner::selectedObject() const { return const_cast<ReportDesigner*>(this)->selected(); }

void ReportDesigner::select(int band, int object) {
    m_band = band;
    m_object = band >= 0 ? object : -1;
    loadProperties();
    m_canvas->update();
}

bool ReportDesigner::selectByName(const QString& name) {
    for (size_t b = 0; b < m_template.bands.size(); ++b)
        for (size_t o = 0; o < m_template.bands[b].objects.size(); ++o)
            if (m_template.bands[b].objects[o].name == name) {
                select(int(b), int(o));
                return true;
            }
    return false;
}

void ReportDesigner::moveSelected(double dx, double dy) {
    ReportObject* o = selected();
    if (!o) return;
    const Band& b = m_template.bands[size_t(m_band)];
    const double x = std::clamp(o->rect.x() + dx, 0.0, std::max(0.0, m_template.contentWidth() - o->rect.width()));
    const double y = std::clamp(o->rect.y() + dy, 0.0, std::max(0.0, b.height - o->rect.height()));
    o->rect.moveTo(x, y);
    changed();
}

void ReportDesigner::resizeSelected(double width, double height) {
    ReportObject* o = selected();
    if (!o) return;
    o->rect.setWidth(std::max(1.0, width));
    o->rect.setHeight(std::max(o->kind == ObjectKind::Line ? 0.0 : 1.0, height));
    Band& b = m_template.bands[size_t(m_band)];
    b.height = std::max(b.height, o->rect.bottom());  // a band grows with its tallest object
    changed();
}

void ReportDesigner::addObject(ObjectKind kind) {
    if (m_band < 0) return;
    Band& b = m_template.bands[size_t(m_band)];
    ReportObject o;
    o.kind = kind;
    QString name;
    do name = u"Memo%1"_s.arg(m_nameCounter++);
    while (m_template.findObject(name));
    o.name = name;
    o.rect = QRectF(0, 0, kind == ObjectKind::Barcode ? 40 : 30, kind == ObjectKind::Line ? 0 : std::min(6.0, std::max(1.0, b.height)));
    if (kind == ObjectKind::Barcode) {
        o.rect.setHeight(std::max(6.0, std::min(15.0, b.height)));
        o.text = u"123456"_s;
    } else if (kind == ObjectKind::Picture) {
        o.rect.setHeight(std::max(6.0, std::min(20.0, b.height)));
    } else if (kind == ObjectKind::Text) {
        o.text = u"文本"_s;
    }
    b.height = std::max(b.height, o.rect.bottom());
    b.objects.push_back(o);
    m_object = int(b.objects.size()) - 1;
    changed();
}

void ReportDesigner::deleteSelected() {
    if (!selected()) return;
    auto& objs = m_template.bands[size_t(m_band)].objects;
    objs.erase(objs.begin() + m_object);
    m_object = -1;
    changed();
}

void ReportDesigner::addBand(BandKind kind) {
    if (m_template.band(kind)) {  // one band of each kind
        for (size_t i = 0; i < m_template.bands.size(); ++i)
            if (m_template.bands[i].kind == kind) select(int(i), -1);
        return;
    }
    m_template.addBand(kind, 10);
    for (size_t i = 0; i < m_template.bands.size(); ++i)
        if (m_template.bands[i].kind == kind) m_band = int(i);
    m_object = -1;
    changed();
}

void ReportDesigner::deleteBand(int band) {
    if (band < 0 || band >= int(m_template.bands.size())) return;
    m_template.bands.erase(m_template.bands.begin() + band);
    m_band = m_template.bands.empty() ? -1 : std::min(band, int(m_template.bands.size()) - 1);
    m_object = -1;
    changed();
}

bool ReportDesigner::loadPicture(const QString& path) {
    ReportObject* o = selected();
    if (!o || o->kind != ObjectKind::Picture) return false;
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    // Only bytes that decode go into the template: the stream keeps them as
    // they are, and every later render must be able to read them back.
    QImage probe;
    if (bytes.isEmpty() || !probe.loadFromData(bytes)) {
        ui::information(this, u"无法读取这个图片文件!"_s);
        return false;
    }
    o->picture = bytes;
    changed();
    return true;
}

void ReportDesigner::clearPicture() {
    ReportObject* o = selected();
    if (!o || o->kind != ObjectKind::Picture || o->picture.isEmpty()) return;
    o->picture.clear();
    changed();
}

void ReportDesigner::save() {
    if (m_save) m_save(m_template);
}

void ReportDesigner::changed() {
    loadProperties();
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    m_preview = layoutReport(m_template, m_rows ? *m_rows : noRows(), m_vars);
    if (m_preview.pageCount > 0) {
        QImage page = renderPage(m_preview, 0, 40);
        m_previewImage->setPixmap(QPixmap::fromImage(page));
    }
    emit templateChanged();
}

void ReportDesigner::loadProperties() {
    m_loading = true;
    const ReportObject* o = selected();
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_text, m_format, m_x, m_y, m_w, m_h, m_font,
                                                      m_fontSize, m_bold, m_italic, m_frame, m_align, m_symbology})
        w->setEnabled(o != nullptr);
    m_pictureButtons->setEnabled(o && o->kind == ObjectKind::Picture);
    if (o) {
        m_name->setText(o->name);
        m_text->setText(o->text);
        m_format->setText(o->format);
        m_x->setValue(o->rect.x());
        m_y->setValue(o->rect.y());
        m_w->setValue(o->rect.width());
        m_h->setValue(o->rect.height());
        m_font->setText(o->fontFamily);
        m_fontSize->setValue(o->fontSize);
        m_bold->setChecked(o->bold);
        m_italic->setChecked(o->italic);
        m_frame->setChecked(o->frame);
        m_align->setCurrentIndex(int(o->align));
        m_symbology->setValue(o->symbology);
    }
    const bool hasBand = m_band >= 0 && m_band < int(m_template.bands.size());
    m_bandHeight->setEnabled(hasBand);
    m_groupField->setEnabled(hasBand && m_template.bands[size_t(m_band)].kind == BandKind::GroupHeader);
    if (hasBand) {
        m_bandHeight->setValue(m_template.bands[size_t(m_band)].height);
        m_groupField->setText(m_template.bands[size_t(m_band)].groupField);
    }
    m_loading = false;
}

void ReportDesigner::applyProperties() {
    if (m_loading) return;
    if (ReportObject* o = selected()) {
        o->name = m_name->text();
        o->text = m_text->text();
        o->format = m_format->text();
        o->rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
        o->fontFamily = m_font->text();
        o->fontSize = m_fontSize->value();
        o->bold = m_bold->isChecked();
        o->italic = m_italic->isChecked();
        o->frame = m_frame->isChecked();
        o->align = Align(m_align->currentIndex());
        o->symbology = m_symbology->value();
    }
    if (m_band >= 0 && m_band < int(m_template.bands.size())) {
        Band& b = m_template.bands[size_t(m_band)];
        b.height = m_bandHeight->value();
        if (b.kind == BandKind::GroupHeader) b.groupField = m_groupField->text();
    }
    changed();
}

void ReportDesigner::applyPage() {
    if (m_loading) return;
    m_template.pageWidth = std::max(20.0, m_pageWidth->value());
    m_template.pageHeight = std::max(20.0, m_pageHeight->value());
    m_template.marginLeft = m_marginLeft->value();
    m_template.marginTop = m_marginTop->value();
    m_template.marginRight = m_marginRight->value();
    m_template.marginBottom = m_marginBottom->value();
    changed();
}

}  // namespace ld::report
