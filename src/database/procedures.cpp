#include "database/procedures.h"

#include "database/stock_routines.h"

#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace ld::database {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, Procedure> routines;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Checked character by character: every save and audit checks dozens of
// names, and a regular expression costs a good part of a small save.
bool isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 63) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name[i].unicode();
        const bool letter = (ch >= u'a' && ch <= u'z') || ch == u'_';
        if (!letter && (i == 0 || ch < u'0' || ch > u'9')) return false;
    }
    return true;
}

void registerProcedure(const QString& name, Procedure routine) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.routines.insert(name, std::move(routine));
}

bool hasProcedure(const QString& name) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.routines.contains(name);
}

ProcedureResult callProcedure(db::Connection& c, const QString& name, const QVariantList& args,
                              const ClosingWrite& closing) {
    registerBuiltinProcedures();
    Procedure routine;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        routine = r.routines.value(name);
    }
    if (!routine) throw db::DbError(u"没有存储过程 "_s + name);
    if (c.transactionDepth() == 0) throw db::DbError(u"存储过程 "_s + name + u" 必须在事务中调用"_s);
    return routine(c, args, closing);
}

HeaderState lockHeader(db::Connection& c, const QString& headerTable, const QString& djbh) {
    if (!isPlainIdentifier(headerTable)) throw db::DbError(u"表名不合法: "_s + headerTable);
    auto q = c.exec(u"SELECT sfsh, sfzf FROM "_s + headerTable + u" WHERE djbh = ?"_s + c.dialect().forUpdate(), {djbh});
    HeaderState s;
    if (q.next()) {
        s.found = true;
        s.sfsh = q.text(u"sfsh"_s);
        s.sfzf = q.text(u"sfzf"_s);
    }
    return s;
}

bool mayAudit(const HeaderState& s) { return s.found && s.sfsh == u"N"_s && s.sfzf == u"N"_s; }
bool mayUnaudit(const HeaderState& s) { return s.found && s.sfsh == u"Y"_s && s.sfzf != u"Y"_s; }
bool mayVoid(const HeaderState& s) { return s.found && s.sfsh == u"Y"_s && s.sfzf != u"Y"_s; }

}  // namespace ld::database
