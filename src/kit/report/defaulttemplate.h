#pragma once

#include <QString>
#include <vector>

#include "kit/report/reporttemplate.h"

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
    // The name of the summary's "合计" label when a print addresses it; empty
    // gives "Memo_sum_title".
    QString sumTitleObject = {};
};

// The template a form prints with, and designs from, before one is stored:
// company name in "YMemo100", the caption as title, header fields for
// documents, column titles, one master row per record, sums and the amount in
// capitals in the summary, "第 n 页 共 m 页" in the page footer. A wide grid
// turns the page to landscape. A document's lines fit the page width: text
// columns give way, number columns keep their room. A wide list shrinks only
// to a floor and its further columns continue on following pages, as the
// layout does for any band wider than the page.
ReportTemplate buildDefaultTemplate(const DefaultTemplateSpec& spec);

}  // namespace ld::report
