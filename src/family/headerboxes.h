#pragma once

#include <QString>
#include <QVariantMap>

class QGridLayout;
class QWidget;
class QDate;

namespace ld::family {

class DocumentEntryForm;
struct EntryConfig;

// The money section of an entry form ("付款管理" of purchase documents): the
// payment method, the account and the amount paid with the document, which
// the audit turns into the kind's automatic money document. One section
// serves every kind with money; its texts come from the kind's descriptor.
// Boxes: `ComboBox67` method, `ComboBox68` account, `Edit70` amount, hint `Label53`.
void buildMoneySection(DocumentEntryForm& f, QGridLayout* g, int& row);
void applyMoneySection(DocumentEntryForm& f, const EntryConfig& c);
void clearMoneySection(DocumentEntryForm& f);
void loadMoneySection(DocumentEntryForm& f, const QVariantMap& header);
// Checks the method, the account and the amount's number and writes `zffs`,
// `zhmc` and `cxyje` (nothing paid while the section is off); then, once the
// lines are checked, readMoneySection holds the written amount to the total.
// Each false with the message and the box to focus.
bool readMoneyBoxes(DocumentEntryForm& f, QVariantMap& header, QString& message, QWidget*& focus);
bool readMoneySection(DocumentEntryForm& f, QVariantMap& header, double total, QString& message, QWidget*& focus);

// The deposit asked with the document (所需订金, `sxdj`): a box named by the
// kind's `depositBox` at (row, column) and the column after. readDepositBox
// checks it is a number (and not below zero where the kind says so) and
// writes it rounded to the amount decimals (0 when empty); readDeposit then
// holds the written deposit between zero and the total.
void addDepositBox(DocumentEntryForm& f, QGridLayout* g, int row, int column);
void clearDeposit(DocumentEntryForm& f);
void loadDeposit(DocumentEntryForm& f, const QVariantMap& header);
bool readDepositBox(DocumentEntryForm& f, QVariantMap& header, QString& message, QWidget*& focus);
bool readDeposit(DocumentEntryForm& f, QVariantMap& header, double total, QString& message, QWidget*& focus);

// The deposit's and the money section's boxes, read before the warehouse and
// the partner; and their checks against the lines' total, after the lines.
bool readDepositAndMoneyBoxes(DocumentEntryForm& f, QVariantMap& header, QString& message, QWidget*& focus);
bool checkDepositAndMoney(DocumentEntryForm& f, QVariantMap& header, double total, QString& message, QWidget*& focus);

// A date the header may leave empty (a payment deadline, a planned delivery
// date): a tick box named `tickName` with the caption and a date box named
// `dateName`, at (row, column) and the column after. Unticked stores NULL.
void addOptionalDate(DocumentEntryForm& f, QGridLayout* g, int row, int column, const QString& caption,
                     const QString& tickName, const QString& dateName);
void clearOptionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName);
void loadOptionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName, const QVariant& value);
// The date at midnight, or NULL when unticked.
QVariant optionalDate(DocumentEntryForm& f, const QString& tickName, const QString& dateName);

}  // namespace ld::family
