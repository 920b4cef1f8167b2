#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace ld::grid {

// A grid column edited by a drop-down of fixed texts (20 rows, dropping down
// by itself). When `typed` is false the cell takes only a text of the list,
// so no free text reaches the column; with `typed` the operator may type
// ahead and keep a text of his own.
class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(QObject* parent, QString editorName, bool typed)
        : QStyledItemDelegate(parent), m_editorName(std::move(editorName)), m_typed(typed) {}
    QStringList items;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QString m_editorName;
    bool m_typed;
};

}  // namespace ld::grid
