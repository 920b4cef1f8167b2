#include "kit/grid/layout.h"

#include <QStringList>
#include <algorithm>

#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace ld::grid {

QString layoutText(const std::vector<ColumnLayout>& columns) {
    QString out;
    for (const ColumnLayout& c : columns) {
        out += u';' + c.field + u'/' +
               QString::number(std::clamp(c.width, 0, 99999)).rightJustified(5, u'0') +
               (c.shown ? u'1' : u'0');
    }
    return out;
}

std::vector<ColumnLayout> parseLayoutText(QStringView text) {
    std::vector<ColumnLayout> out;
    // A layout holds a grid's columns: a text longer than any grid's, or with
    // more columns than any grid has, is read no further than its bounds.
    settings::ReadBudget budget(kLayoutBounds);
    if (!budget.spend(settings::Bound::Chars, text.size())) return out;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = text.indexOf(u';', from);
        if (to < 0) to = text.size();
        const QStringView entry = text.sliced(from, to - from);
        from = to + 1;
        if (entry.isEmpty()) continue;
        const qsizetype slash = entry.lastIndexOf(u'/');
        if (slash <= 0 || entry.size() - slash - 1 != 6) continue;
        bool ok = false;
        const int width = entry.sliced(slash + 1, 5).toInt(&ok);
        const QChar flag = entry.back();
        if (!ok || (flag != u'0' && flag != u'1')) continue;
        if (!budget.spend(settings::Bound::Cells)) break;
        out.push_back({entry.first(slash).toString(), width, flag == u'1'});
    }
    return out;
}

std::optional<QString> loadGridLayout(db::Connection& conn, const QString& key) {
    auto q = conn.exec(u"SELECT nr FROM sp_jmwgxslb WHERE jmbh = ? LIMIT 1"_s, {key});
    if (!q.next()) return std::nullopt;
    return q.text(u"nr"_s);
}

void saveGridLayout(db::Connection& conn, const QString& key, const QString& caption, const QString& text) {
    db::Transaction t(conn);
    if (conn.execute(u"UPDATE sp_jmwgxslb SET jmmc = ?, nr = ? WHERE jmbh = ?"_s, {caption, text, key}) == 0)
        conn.execute(u"INSERT INTO sp_jmwgxslb (jmbh, jmmc, nr) VALUES (?, ?, ?)"_s, {key, caption, text});
    t.commit();
}

}  // namespace ld::grid
