#include "database/schema.h"

using namespace Qt::StringLiterals;

namespace ld::database {

// Tables of the master data: staff, departments, warehouses, dictionaries,
// currencies and trading partners.
std::vector<Table> masterdataTables() { return {}; }

}  // namespace ld::database
