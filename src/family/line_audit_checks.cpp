#include "family/document_ops.h"

#include <algorithm>

#include "database/procedures.h"
#include "kit/db/connection.h"
#include "kit/db/dberror.h"

using namespace Qt::StringLiterals;

namespace ld::family {

// The checks an audit makes of a stored document's lines: the numbers every
// audit refuses below zero, each set's lines read once by the document's number.

BelowZeroAtAudit::BelowZeroAtAudit(const CompiledLineSet& set, const QString& alias) : m_alias(alias) {
    for (const CompiledLineSet::Number& n : set.numbers) {
        if (!n.rule.refusedBelowZeroAtAudit) continue;
        if (!database::isPlainIdentifier(n.rule.column)) throw db::DbError(u"单据类型的名称不合法: "_s + n.rule.column);
        m_columns << n.rule.column;
        m_titles << n.rule.title;
    }
    m_first.resize(size_t(m_columns.size()));
}

QString BelowZeroAtAudit::condition() const {
    QStringList below;
    for (const QString& col : m_columns) below << m_alias + u"."_s + col + u" < 0"_s;
    return below.isEmpty() ? QString() : u"("_s + below.join(u" OR "_s) + u")"_s;
}

QString BelowZeroAtAudit::selectItems() const {
    QString items;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        items += u", CASE WHEN "_s + m_alias + u"."_s + m_columns[i] + u" < 0 THEN 1 ELSE 0 END AS ld_below"_s +
                 QString::number(i);
    return items;
}

void BelowZeroAtAudit::see(const db::Query& q) {
    for (size_t i = 0; i < m_first.size(); ++i) {
        if (!m_first[i] && q.integer(u"ld_below"_s + QString::number(i)) != 0) m_first[i] = q.text(u"spbh"_s);
    }
}

bool BelowZeroAtAudit::complete() const {
    return std::all_of(m_first.begin(), m_first.end(), [](const std::optional<QString>& f) { return f.has_value(); });
}

QString BelowZeroAtAudit::refusal() const {
    for (size_t i = 0; i < m_first.size(); ++i) {
        if (m_first[i]) return u"商品编号"_s + *m_first[i] + u"的"_s + m_titles[qsizetype(i)] + u"不能小于0!"_s;
    }
    return {};
}

QString lineAuditRefusal(db::Connection& c, const DocumentKind& k, const QString& djbh) {
    // Held here: a kind the catalogue never registered is compiled for this call alone.
    const std::shared_ptr<const CompiledLines> lines = compiledLines(k);
    for (const CompiledLineSet& set : lines->sets) {
        BelowZeroAtAudit below(set, u"l"_s);
        if (!below.any()) continue;
        if (!database::isPlainIdentifier(set.table)) throw db::DbError(u"单据类型的名称不合法: "_s + set.table);
        // One reading of the document's lines, found by its number; no LIMIT,
        // which could lead the server to walk every document's lines in id
        // order looking for one of this document's.
        auto q = c.exec(u"SELECT l.spbh"_s + below.selectItems() + u" FROM "_s + set.table +
                            u" l WHERE l.djbh = ? AND "_s + below.condition() + u" ORDER BY l.id"_s,
                        {djbh});
        while (!below.complete() && q.next()) below.see(q);
        if (const QString refused = below.refusal(); !refused.isEmpty()) return refused;
    }
    return {};
}

}  // namespace ld::family
