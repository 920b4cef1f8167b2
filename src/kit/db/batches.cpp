// The texts of batched statements (a row set of 16, 4 and 1 rows to a run),
// kept per connection, and the keyed reads that run them.
#include <QScopeGuard>

#include "kit/db/connection.h"
#include "kit/db/statements.h"

using namespace Qt::StringLiterals;

namespace ld::db {

QString RowsText::text(size_t rows) const {
    QString out = head;
    out.reserve(head.size() + qsizetype(rows) * (row.size() + glue.size()) + tail.size());
    for (size_t i = 0; i < rows; ++i) {
        if (i > 0) out += glue;
        out += row;
    }
    return out + tail;
}

const std::vector<QString>& Connection::batchTexts(const Statement& st) {
    KeptBatches& kept = m_batches[st.sql];
    const RowsText& b = st.batched;
    const auto same = [&b](const RowsText& a) {
        return a.head.size() == b.head.size() && a.row.size() == b.row.size() &&
               a.glue.size() == b.glue.size() && a.tail.size() == b.tail.size() && a.row == b.row &&
               a.tail == b.tail;
    };
    if (kept.texts.empty() || !same(kept.shape)) {
        if (m_batches.size() > 256) {
            m_batches.clear();
            return batchTexts(st);
        }
        kept.shape = b;
        kept.texts.clear();
        for (const size_t rows : kRowBatches) kept.texts.push_back(rows == 1 ? st.sql : b.text(rows));
        kept.statements.assign(kept.texts.size(), nullptr);
    }
    return kept.texts;
}

std::shared_ptr<QSqlQuery> Connection::batchStatement(const Statement& st, size_t size) {
    const QString& text = batchTexts(st)[size];
    KeptBatches& kept = m_batches[st.sql];
    std::shared_ptr<QSqlQuery>& q = kept.statements[size];
    // Lent as preparedStatement lends its own; one in use by another query
    // of the same text, or none yet, comes from there.
    if (q && q.use_count() == 1)
        return std::shared_ptr<QSqlQuery>(q.get(), [kept = q](QSqlQuery* s) { s->finish(); });
    std::shared_ptr<QSqlQuery> lent = preparedStatement(text);
    // Kept here alone from now on, so that it is free when nothing but this holds it.
    if (!q) q = m_kept.take(text);
    return lent;
}

void Connection::select(const Statement& st, const std::function<void(const Query&)>& each) {
    if (st.rows.empty()) return;
    beforeStatement(st.sql);
    std::vector<std::pair<size_t, QString>> texts;  // rows to a run, text
    if (st.batched.row.isEmpty()) {
        texts.push_back({1, st.sql});
    } else {
        const std::vector<QString>& kept = batchTexts(st);
        for (size_t i = 0; i < std::size(kRowBatches); ++i) texts.push_back({kRowBatches[i], kept[i]});
    }
    // Every size's text prepared and kept now, used or not, as execute() does.
    for (const auto& text : texts) preparedStatement(text.second);
    m_inBatches = true;
    const auto done = qScopeGuard([this] { m_inBatches = false; });
    size_t at = 0;
    for (const auto& [rows, text] : texts) {
        for (; st.rows.size() - at >= rows; at += rows) {
            Query q(*this, text);
            for (size_t r = at; r < at + rows; ++r) q.bindAll(st.values).bindAll(st.rows[r]);
            q.exec();
            while (q.next()) each(q);
        }
    }
}

}  // namespace ld::db
