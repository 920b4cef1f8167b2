#include "kit/settings/readbudget.h"

namespace ld::settings {

bool ReadBudget::spend(Bound b, qint64 n) {
    if (m_exceeded) return false;
    qint64& spent = m_spent[index(b)];
    // A spending that would wrap round counts as passing the bound.
    if (n < 0 || n > m_bounds.of(b) - spent) {
        m_exceeded = true;
        m_passed = b;
        return false;
    }
    spent += n;
    return true;
}

void ReadBudget::refund(Bound b, qint64 n) {
    qint64& spent = m_spent[index(b)];
    spent = n > spent ? 0 : spent - n;
}

}  // namespace ld::settings
