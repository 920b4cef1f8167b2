#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "database/operator_roles.h"
#include "database/schema_upgrade.h"
#include "kit/db/connection.h"
#include "shell/shell_ops.h"

namespace ld::test {

// One step of the reads a login makes before the operator's password is
// asked for (or, on a server, once the operator's login is in), with what the
// login answers when a statement of it fails.
struct LoginStep {
    const char* name;
    std::function<void(db::Connection&)> statements;  // the step's statements, as the login sends them
    int ret;
    QString message;
};

// The version row, the login's role, the schema version; for the
// administrator's login the check for the operators' roles; and, where the
// set has them, the grants to the operators, which log a failure and go on.
inline std::vector<LoginStep> loginSteps(bool administrator, bool operatorRoles) {
    std::vector<LoginStep> steps{
        {"version_row", [](db::Connection& c) { shell::checkVersion(c); }, 1, shell::kVersionReadFailed},
        {"login_role", [](db::Connection& c) { shell::needsAdministratorLogin(c); }, 1, shell::kLoginReadFailed},
        {"schema_version", [](db::Connection& c) { database::storedSchemaVersion(c); }, 1,
         shell::kVersionReadFailed},
    };
    if (!administrator) return steps;
    steps.push_back({"operators_roles", [](db::Connection& c) { database::hasOperatorRoles(c); }, 0, {}});
    if (operatorRoles)
        steps.push_back({"grants",
                         [](db::Connection& c) {
                             db::Transaction tx(c);
                             database::grantOperatorRights(c);
                             database::installLogLoginCheck(c);
                             tx.commit();
                         },
                         0, {}});
    return steps;
}

// The login's reads of an account set that needs no upgrade, as the login
// form makes them.
inline shell::Outcome readForLogin(db::Connection& c) {
    const shell::Outcome version = shell::checkVersion(c);
    return version.ok() ? shell::openAccountSetSchema(c) : version;
}

// Makes statement 1, 2, 3, ... of the login's reads fail in turn: each gives
// the outcome of the step the statement belongs to, and `snapshot` stays as
// it was. The steps must account for every statement the login sends.
inline void expectEachLoginStatementAnswersForItsStep(db::Connection& c, const std::vector<LoginStep>& steps,
                                                      const std::function<QStringList()>& snapshot) {
    std::vector<const LoginStep*> owner;
    for (const LoginStep& step : steps) {
        const int first = c.statementCount();
        step.statements(c);
        for (int i = first; i < c.statementCount(); ++i) owner.push_back(&step);
    }
    const QStringList before = snapshot();
    const int first = c.statementCount();
    const shell::Outcome clean = readForLogin(c);
    ASSERT_TRUE(clean.ok()) << clean.message.toStdString();
    ASSERT_EQ(size_t(c.statementCount() - first), owner.size()) << "the steps name every statement of the login";
    for (size_t n = 1; n <= owner.size(); ++n) {
        const LoginStep& step = *owner[n - 1];
        c.failStatement(int(n));
        shell::Outcome o;
        EXPECT_NO_THROW(o = readForLogin(c)) << step.name << " statement " << n;
        c.failStatement(0);
        EXPECT_EQ(o.ret, step.ret) << step.name << " statement " << n;
        EXPECT_EQ(o.message, step.message) << step.name << " statement " << n;
        EXPECT_EQ(snapshot(), before) << step.name << " statement " << n;
    }
}

}  // namespace ld::test
