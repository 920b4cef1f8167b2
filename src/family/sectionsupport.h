#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QWidget;

// What the header sections' files share: how a stored value shows in a box,
// a named box, the settings' Y/N flags and the list boxes filled from their
// tables. Only the sections' own files include this.
namespace ld::family::sections {

// A stored value as a header box shows it: a NULL is an empty box on both
// backends (PostgreSQL hands a NULL number back as a typed value that reads "0").
inline QString boxText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A line edit with its object name.
QLineEdit* namedEdit(QWidget* parent, const QString& name, bool readOnly = false);

// A settings row's flag.
inline QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// Refills a list box from its table, keeping nothing chosen.
void fillList(QComboBox* box, const QString& table, const QString& column);

// Refills a search's list box, keeping the text typed.
void refillKeeping(QComboBox* box, const QString& table, const QString& column);

// A settings box holding a name of its list; false after the message.
bool settingsInList(QWidget* dialog, QComboBox* box, bool ignoreCase, const QString& message);

}  // namespace ld::family::sections
