#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "family/documentkind.h"

namespace ld::family {

// The decimals of the system's quantity, price and amount formats.
struct LineDecimals {
    int quantity = 2;
    int price = 2;
    int amount = 2;
};

// The decimals a number of that format is rounded to; -1 (not rounded) for
// General and the formats that are no numbers.
int decimalsOf(ColumnFormat format, const LineDecimals& d);

// A line set compiled once, when its kind registers: its columns resolved to
// positions, with the number rules of the columns it writes, its derived
// columns, footers and checks pointed at the positions they read and write.
// The save checks each set by these rules alone; the audit's refusal of a
// value below zero reads them too.
struct CompiledLineSet {
    QString table = {};
    QStringList columns = {};  // the order of a line's row
    LineRules rules = {};
    struct Number {
        int at;
        LineNumberRule rule;
        int keptAt = -1;       // the column `keptEqualTo` names
        bool derived = false;  // computed by a derived column, checked after it
    };
    // The number rules of the columns the set writes, in the rules' order.
    std::vector<Number> numbers = {};
    // The columns the set writes that its table keeps numbers in and no rule
    // names (a source line's id): the save holds them to the plain range,
    // keeping an empty one empty; nothing else reads them as numbers.
    std::vector<Number> plainNumbers = {};
    struct Derived {
        int at;
        std::vector<int> factors = {};  // -1: a factor the set lacks counts 1
        int less = -1;
        bool typedStands = false;
        int number = -1;  // its rule in `numbers`, -1 when it has none
    };
    std::vector<Derived> derived = {};
    int keyAt = -1;       // the goods code or document number naming a line
    int quantityAt = -1;  // the questions' quantity and amount
    int amountAt = -1;
    std::vector<int> quantitySums = {};
    std::vector<int> amountSums = {};

    int at(const QString& column) const { return int(columns.indexOf(column)); }
    // How the save's refusals name a line of the set: "商品编号" + its code + "的",
    // or the set's key label and number for lines made from documents.
    QString lineName(const QVariant& key) const;
};

// The rule of a number column no rule names: any finite value within the
// largest any number may have, kept as given, named `title` in refusals.
LineNumberRule plainNumberRule(const QString& column, const QString& title);

// A line set compiled on the columns of `set` alone: a number or a derived
// column the set lacks is left out, a factor it lacks counts 1.
CompiledLineSet compileLineSet(const LineSet& set);

// The value derived column `d` computes from the row: the product of its
// factors (a factor the set lacks counts 1), less its `less` column; unrounded.
double derivedValue(const QVariantList& row, const CompiledLineSet::Derived& d);

// Takes a line, a row in its compiled set's column order, as the set's rules
// say: every number checked against its rule and rounded (blank ones as the
// rule says), then every derived value computed in the rules' order and
// rounded. A derived value a typed value stands for is computed only when it
// is blank, `refill` is set (the line took other goods) or one of its
// factors is at a position in `changed`. False, with the rule's refusal
// text, for a number out of its rule; the row is then left part settled.
bool settleRow(QVariantList& row, const CompiledLineSet& set, const LineDecimals& d, const std::vector<int>& changed,
               bool refill, QString& message);

// settleRow for a line whose numbers are plain numbers already, held apart
// from its row: `numbers` has one value per column of the set, by position
// (the columns that are no numbers are left as they are); every derived value
// is computed, a typed one standing, since none is blank. The same checks,
// rounding and refusals; the caller then puts each number into its row once.
bool settleNumbers(std::vector<double>& numbers, const CompiledLineSet& set, const LineDecimals& d,
                   QString& message);

// Every line set of a kind compiled, `lineTable` first.
struct CompiledLines {
    std::vector<CompiledLineSet> sets = {};
    // The kind's stored line sets, in their order (`DocumentKind::storedLineSets`).
    std::vector<CompiledLineSet> storedSets = {};
    int totalAt = -1;  // the kind's `totalColumn` in the first set
    bool refusesBelowZeroAtAudit = false;
};

// Compiles the kind's line sets and keeps them for the kind's descriptor,
// which lives as long as the program (the catalogue calls it as it registers
// a kind). A kind compiled again replaces what was kept.
void compileLines(const DocumentKind& k);
// The kind's compiled sets: those kept when it registered, or for a kind the
// catalogue never saw (a test's own), compiled now.
std::shared_ptr<const CompiledLines> compiledLines(const DocumentKind& k);

}  // namespace ld::family
