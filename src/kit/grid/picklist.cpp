#include "kit/grid/picklist.h"

#include <QComboBox>
#include <QCompleter>
#include <QTimer>

namespace ld::grid {

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setObjectName(m_editorName);
    box->setEditable(m_typed);
    box->setMaxVisibleItems(20);
    box->addItems(items);
    if (m_typed) {
        box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    } else {
        // The list opens by itself, so one click picks.
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible()) box->showPopup();
        });
    }
    return box;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (m_typed) {
        box->setCurrentText(text);
    } else {
        box->setCurrentIndex(box->findText(text));
    }
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // A pick list without a choice leaves the cell as it was.
    if (!m_typed && box->currentIndex() < 0) return;
    const QString text = box->currentText();
    if (text == index.data(Qt::EditRole).toString()) return;
    model->setData(index, text, Qt::EditRole);
}

}  // namespace ld::grid
