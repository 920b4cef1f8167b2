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

std::vector<ColumnLayout> parseLayoutText(const QString& text) {
    std::vector<ColumnLayout> out;
    for (const QString& entry : text.split(u';', Qt::SkipEmptyParts)) {
        const int slash = entry.lastIndexOf(u'/');
        if (slash <= 0 || entry.size() - slash - 1 != 6) continue;
        bool ok = false;
        const int width = entry.mid(slash + 1, 5).toInt(&ok);
        const QChar flag = entry.back();
        if (!ok || (flag != u'0' && flag != u'1')) continue;
        out.push_back({entry.left(slash), width, flag == u'1'});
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
