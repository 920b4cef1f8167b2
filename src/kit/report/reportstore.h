#pragma once

#include <QString>

#include "kit/report/reporttemplate.h"

namespace ld::db {
class Connection;
}

namespace ld::report {

// The outcome of a template routine: ok, or the system's own message.
struct StoreResult {
    bool ok = true;
    QString message;
    // RestoreReport only: a stored row really got its initial template back.
    bool restored = false;
    // LoadReport only: a stored template was found and loaded.
    bool loaded = false;
};

// Loads the current template `zdybb` stored under `key` into *t. Without a row
// (or with an empty one) *t keeps the template it holds and the answer is
// still ok. A failing query or an unreadable stream answers not ok with the
// system's message; *t is then unchanged.
StoreResult LoadReport(db::Connection& conn, const QString& key, ReportTemplate* t);

// Makes the initial template `mrbb` the current one again, stamped with the
// operator and the server time. `restored` tells whether a row changed.
StoreResult RestoreReport(db::Connection& conn, const QString& key, const QString& czybh, const QString& czyxm);

// Stores a designed template under `key`: a new row gets it as both its
// initial and current template, an existing row a new current one.
StoreResult saveReportToDatabase(db::Connection& conn, const QString& key, const QString& caption,
                                 const ReportTemplate& t, const QString& czybh, const QString& czyxm);

// Report files hold the same text stream, UTF-8.
StoreResult saveReportToFile(const QString& path, const ReportTemplate& t);
StoreResult loadReportFromFile(const QString& path, ReportTemplate* t);

// The company name into "YMemo100" when the template has it; nothing otherwise.
void SetReportCompanyName(ReportTemplate& t, const QString& gsmc);

}  // namespace ld::report
