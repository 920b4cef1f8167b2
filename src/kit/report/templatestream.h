#pragma once

#include <QString>

#include "kit/report/reporttemplate.h"
#include "kit/settings/readbudget.h"

namespace ld::report {

// The template text stream: one record per line, "keyword key=value ...",
// values with spaces or quotes written in double quotes with backslash
// escapes. The first line names the format and its version, so a later
// version can still read what an earlier one wrote.
//
//   ledgerdesk-report 1
//   page width=210 height=297 left=10 top=10 right=10 bottom=10
//   band kind=MasterData height=6
//   object kind=Text name=Memo1 x=0 y=0 w=30 h=6 text="[spmc]" ...
inline constexpr int kTemplateVersion = 1;

// What reading a template may cost: its text (a picture is its bytes in
// base64) and its bands and objects together. A template or report file
// longer than this is refused unread.
inline constexpr settings::ReadBounds kTemplateBounds{.bytes = 32LL << 20, .chars = 32LL << 20, .cells = 20000};

QString writeTemplate(const ReportTemplate& t);
// Reads a stream line by line, without recursion; on failure (a bound
// passed included) returns false and says why in *error.
bool readTemplate(QStringView text, ReportTemplate* t, QString* error = nullptr);

}  // namespace ld::report
