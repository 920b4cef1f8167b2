#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

namespace ld::report {

// Bands in the order a page shows them. A group header and footer wrap the
// master rows that share the value of the group header's field.
enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    GroupFooter,
    ColumnFooter,
    ReportSummary,
    PageFooter,
};

enum class ObjectKind { Text, Line, Picture, Barcode };
enum class Align { Left, Center, Right };

// One object on a band. Positions are millimetres relative to the band's top
// left corner. A text object's text may hold expressions in brackets:
// "[spmc]", "[SUM(je)]", "[PAGE#]"; "[[" is a literal "[".
struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;
    QString text;          // text with expressions; the data of a barcode
    QString format;        // number format for the values of the expressions ("0.00", "#,##0.##")
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 9;   // points
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    bool frame = false;    // a thin box around the object
    // A text that takes further lines when its value is wider than its cell:
    // the band grows for the row that needs them, so nothing is cut.
    bool wrap = false;
    int symbology = 20;    // barcode symbology number (20 = Code 128)
    QByteArray picture;    // PNG or JPEG bytes of a picture object

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 6;     // millimetres
    QString groupField;    // group header only: rows are grouped by this field
    std::vector<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

// A report template: the page and its bands. Saved as a versioned text stream
// (see templatestream.h) in sp_reportb and in report files.
struct ReportTemplate {
    double pageWidth = 210;   // millimetres, A4 portrait by default
    double pageHeight = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    std::vector<Band> bands;

    bool operator==(const ReportTemplate&) const = default;

    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
    Band* band(BandKind kind);
    const Band* band(BandKind kind) const;
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
    // Adds a band in its place in the page order and returns it.
    Band& addBand(BandKind kind, double height);
};

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString& name, BandKind* kind);
QString bandCaption(BandKind kind);   // the name the designer shows

// Sets the text of a named memo object ("YMemo100" company name, "YMemo88"
// amount in capitals...) as plain text: brackets in the value are not read as
// expressions. Returns false when the template has no such object.
bool setMemo(ReportTemplate& t, const QString& objectName, const QString& value);
// Leaves a named object out of what the template prints (a print hides the
// parts a document does not use). Returns false when there is no such object.
bool hideObject(ReportTemplate& t, const QString& objectName);
// Doubles "[" so that a value prints literally.
QString escapeText(const QString& value);

}  // namespace ld::report
