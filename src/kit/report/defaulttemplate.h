#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "kit/report/reporttemplate.h"
#include "kit/report/rowsource.h"

namespace ld::report {

// A shown grid column as the default template prints it.
struct ReportColumn {
    QString field;
    QString title;
    int width = 80;          // grid pixels
    QString format;          // number format, empty for text
    bool sum = false;        // footer sum in the summary
    bool numeric = false;    // right aligned
    // A total the caller computes (a sum that counts each document once): the
    // summary prints this variable as it is given, instead of a sum.
    QString totalVariable = {};
    // The name of its title object when a print addresses it ("YMemo500");
    // empty gives "Memo_t_" + field.
    QString titleObject = {};
    // A text that tells which row it is (a goods code, name, specification,
    // unit): printed whole, never squeezed below what its values need.
    bool identifies = false;
    // What the column's longest value needs in millimetres at the cell font,
    // padding not included; 0 when not measured (see measureColumns).
    double contentWidth = 0;
    // Its values are dates or times: each prints on one line, so the column
    // takes at least what its widest value needs (measureColumns finds it).
    bool dateOrTime = false;
    // Its values are codes read as a whole (a barcode, a document number):
    // like a date each prints on one line at the list's font, never broken,
    // and a document moves the column to a further line of the row rather
    // than squeeze it.
    bool oneLine = false;
};

// One of several line sets of a document: its rows carry `caption` in the
// template description's `lineSetField`; a band with the caption heads them and the summary
// gives the set a totals row, each total in the named object under its
// column ({"sl", "YMemo60"}), which the print fills.
struct ReportLineSet {
    QString caption;
    std::vector<std::pair<QString, QString>> totals;  // field, object name
};

// A document header field printed above the lines: "供应商: [gysmc]"; its value
// comes from the layout's variables.
struct ReportHeaderField {
    QString field;
    QString title;
    QString format = {};  // number format of the value, empty for text and dates
};

// What a form knows when it has no stored template: its caption, its shown
// columns in grid order and, for documents, the header fields and the amount
// in capitals ("YMemo88").
struct DefaultTemplateSpec {
    QString caption;
    std::vector<ReportColumn> columns;
    std::vector<ReportHeaderField> headerFields;
    bool document = false;
    // A document without amounts (a bill of materials) prints no amount in capitals.
    bool amountInCapitals = true;
    // The name of the summary's "合计" label when a print addresses it; empty
    // gives "Memo_sum_title".
    QString sumTitleObject = {};
    // The column that tells rows apart (a document number): a wide list that
    // continues on further sheets leads with it, repeats it on every sheet and
    // prints it whole. Empty: the first column.
    QString keyField = {};
    // A document of several line sets: the sets in print order and the field
    // of the rows that names each row's set. Empty: one set.
    std::vector<ReportLineSet> lineSets = {};
    QString lineSetField = {};
};

// Whether a column's field holds codes read as a whole, by the names the
// system gives its fields: numbers and codes ("djbh", "spbh", "wldwbh"),
// barcodes ("sptxm", "txm"), telephone numbers and partners' own document
// numbers ("lxdh", "wldwdh").
bool holdsCodes(QStringView field);

// Measures over the rows what the longest value of each text column of a
// list, or of each column of a document that must print whole (those that
// identify a row, the key, dates and times, codes), needs, and marks the
// columns whose values are all dates or times and those that hold codes
// (holdsCodes) as printing each value on one line.
void measureColumns(DefaultTemplateSpec& spec, const RowSource& rows);

// The template a form prints with, and designs from, before one is stored:
// company name in "YMemo100", the caption as title, header fields for
// documents, column titles, one master row per record, sums and the amount in
// capitals in the summary, "第 n 页 共 m 页" in the page footer. A wide grid
// turns the page to landscape. A document's lines fit the page width: the
// columns that identify a row keep the room their values need, other text
// columns give way, number columns keep their room; when that is more than
// the page has, the columns that do not fit move to a second line of each
// row (a third ...), under titles laid out alike. A list slightly wider than
// the page is scaled onto it whole, its font with its widths, down to a
// floor; a wider one continues its further columns on following pages, as the
// layout does for any band wider than the page, led by its key column; its
// columns of text take the room those pages leave, and a value or title
// still wider than its cell wraps onto further lines of its row. A column of
// dates, times or codes gets what its widest value needs before any text
// column is widened, so none of them breaks; a title wider than its column, in a list or a
// document, wraps onto further lines of the header instead of being cut.
ReportTemplate buildDefaultTemplate(const DefaultTemplateSpec& spec);

}  // namespace ld::report
