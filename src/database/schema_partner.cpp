#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Borrowing in and giving back, lending out and taking back, gifts given and
// received, and goods sent out to and received back from an outside
// processor: each kind a header and a line table of the one-warehouse stock
// document, with no columns of its own.
std::vector<Table> partnerStockTables() {
    std::vector<Table> out;
    for (const char* code : {"jrd", "jrghd", "jcd", "jcghd", "zsd", "hzd", "wfjgrk", "wfjgck"}) {
        const QString stem = u"sp_"_s + QString::fromLatin1(code);
        out.push_back(stockDocumentHeader(stem + u"b"_s));
        out.push_back(stockDocumentLines(stem + u"jlb"_s));
    }
    return out;
}

}  // namespace ld::database
