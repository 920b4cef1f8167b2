#include "stock/stock_lines.h"

using namespace Qt::StringLiterals;

namespace ld::stock {

namespace {

const QStringList kNotHere{u"zk"_s, u"yddh"_s, u"ydid"_s};

std::vector<family::FormColumn> withoutMissing(std::vector<family::FormColumn> columns) {
    std::erase_if(columns, [](const family::FormColumn& c) { return kNotHere.contains(c.field); });
    return columns;
}

}  // namespace

QStringList stockLineColumns() {
    QStringList out = family::goodsLineColumns();
    for (const QString& f : kNotHere) out.removeAll(f);
    return out;
}

std::vector<family::FormColumn> stockListLineColumns() { return withoutMissing(family::goodsListLineColumns()); }
std::vector<family::FormColumn> stockEntryLineColumns() { return withoutMissing(family::goodsEntryLineColumns()); }

}  // namespace ld::stock
