#pragma once

#include <QtGlobal>
#include <array>

namespace ld::settings {

// What one read of a file from outside may cost. Every reader of such a
// file (workbooks, report templates and report files, grid layouts, the
// connection and settings files) spends from one budget as it reads, so the
// memory a read takes follows these bounds whatever the file holds or claims.
enum class Bound {
    Bytes,    // bytes read or inflated, all parts of the file together
    Chars,    // characters of all text kept
    Cells,    // values kept (cells, template objects, layout columns, settings)
    Strings,  // entries of a table of shared texts
    Depth,    // elements open at once
    Sheets,   // sheets (or sections) kept
};
inline constexpr int kBoundCount = 6;

struct ReadBounds {
    qint64 bytes = 64LL << 20;
    qint64 chars = 32LL << 20;
    qint64 cells = 1'000'000;
    qint64 strings = 1'000'000;
    qint64 depth = 32;
    qint64 sheets = 256;

    qint64 of(Bound b) const {
        switch (b) {
            case Bound::Bytes:
                return bytes;
            case Bound::Chars:
                return chars;
            case Bound::Cells:
                return cells;
            case Bound::Strings:
                return strings;
            case Bound::Depth:
                return depth;
            case Bound::Sheets:
                return sheets;
        }
        return 0;
    }
};

// Counts what a read has spent against its bounds. The first bound passed is
// kept: every later spending fails too, so a reader may check once at a
// convenient point. Not shared between threads.
class ReadBudget {
public:
    explicit ReadBudget(const ReadBounds& bounds = {}) : m_bounds(bounds) {}

    const ReadBounds& bounds() const { return m_bounds; }
    // False once this or an earlier spending passed a bound.
    bool spend(Bound b, qint64 n = 1);
    // Gives back what was spent (elements closed, a value dropped).
    void refund(Bound b, qint64 n = 1);
    qint64 spent(Bound b) const { return m_spent[index(b)]; }

    bool exceeded() const { return m_exceeded; }
    // The bound passed first; meaningful only when exceeded().
    Bound passed() const { return m_passed; }
    // The limit of the bound passed first.
    qint64 limit() const { return m_bounds.of(m_passed); }

private:
    static int index(Bound b) { return int(b); }
    ReadBounds m_bounds;
    std::array<qint64, kBoundCount> m_spent{};
    bool m_exceeded = false;
    Bound m_passed = Bound::Bytes;
};

}  // namespace ld::settings
