#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ld::ui {

// The file a save writes: the name typed, with the first of `suffixes`
// (".frf") added when it ends in none of them; when that file exists, only
// after the operator answers yes to "这个文件名已经存在,要覆盖吗?". Empty when
// nothing was typed or the operator said no. The save dialogs do not ask
// themselves: they would look at the name typed, not the one written.
QString confirmSavePath(QWidget* parent, const QString& typed, const QStringList& suffixes);

}  // namespace ld::ui
