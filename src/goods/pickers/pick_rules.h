#pragma once

#include <QString>
#include <optional>

namespace ld::goods {

// The rules every goods line picker and every document entry form share when
// a line takes a goods row: the price of a price source, the discount of a
// discount rule, and the pickers' remembered ticks. They sit below the
// document framework, which applies them to its own lines.

// The goods prices a price source chooses from, as texts of the goods row.
struct GoodsPrices {
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;
};

// The price of a price source as text: "1" cost price, "2" purchase price,
// "3" list price, "4" lowest price, "5" wholesale, "6" retail, "7" zero.
// Nothing for "8" (the stock unit cost, looked up by the caller) and for an
// unknown source, whose line keeps an empty price. Every line picker and
// entry form takes its price from here.
std::optional<QString> sourcePrice(const QString& source, const GoodsPrices& prices);

// The discount a rule gives, as text: goods never discounted (`spbdz` "Y")
// give "1"; "1" none, "2" the settings' factor, "3" the goods' own discount
// before the partner's, "4" the partner's before the goods' own; an empty
// discount counts as missing and "1" is the last resort. The line's check
// refuses a discount outside 0..1, so none is mended here.
QString ruleDiscount(const QString& rule, const QString& factor, const QString& goodsZk, const QString& partnerZk,
                     const QString& spbdz);

// The "连续选择" state of a picker, kept in "VurED.ini" in the data folder:
// section per picker, key "bs" ("1" ticked, "0" not); a missing file or key
// counts as ticked. Writing fails quietly.
bool continuousPick(const QString& section);
void setContinuousPick(const QString& section, bool ticked);
// The "省略已完成" state of a document picker: key "slywc", kept the same way.
bool omitCompleted(const QString& section);
void setOmitCompleted(const QString& section, bool ticked);

}  // namespace ld::goods
