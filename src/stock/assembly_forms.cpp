#include "stock/assembly_forms.h"

#include "stock/assembly_kind.h"

namespace ld::stock {

const family::KindForms& assemblyForms() {
    static const family::KindForms forms{.kind = assemblyKind()};
    return forms;
}

void registerAssemblyActions() { family::registerKindForms(assemblyForms()); }

}  // namespace ld::stock
