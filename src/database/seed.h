#pragma once

#include "database/accountset.h"

namespace ld::database {

// Writes the rows a new account set comes with: the version row, the
// administrator, a company, the rights tree and the data-clearing items.
void insertSeedRows(db::Connection& c, const SeedOptions& seed);

// The rows the program itself owns in every account set: the rights tree,
// the data-clearing items and the cost-method kinds. A new account set gets
// them all; an older one gets what it lacks, keeping the operator's choices.
void syncProgramSeed(db::Connection& c);

// The system settings rows (sp_szb) an account set starts with, written by
// the seed and again when the data clearing restores the initial settings.
void insertInitialSettings(db::Connection& c);

// The rights string granting every node of the rights tree ("code_2/...").
QString fullRightsString(db::Connection& c);

}  // namespace ld::database
