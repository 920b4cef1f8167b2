#include "kit/dataset/datasetmodel.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ld::dataset {

DataSetModel::DataSetModel(DataSet* data, QObject* parent) : QAbstractTableModel(parent), m_data(data) {
    m_data->addListener(this);
}

DataSetModel::~DataSetModel() {
    m_data->removeListener(this);
}

QString DataSetModel::fieldAt(int column) const {
    return column >= 0 && column < m_data->fieldCount() ? m_data->field(column).name : QString();
}

void DataSetModel::setTitle(const QString& field, const QString& title) {
    m_titles.insert(field.toLower(), title);
    const int c = columnOf(field);
    if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

QString DataSetModel::title(const QString& field) const {
    return m_titles.value(field.toLower(), field);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_data->rowCount();
}
int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_data->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return m_data->displayText(index.row(), index.column());
        case Qt::EditRole:
            return m_data->value(index.row(), index.column());
        case Qt::TextAlignmentRole: {
            const FieldType t = m_data->field(index.column()).type;
            return t == FieldType::Float || t == FieldType::Integer
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role != Qt::DisplayRole) return {};
    QString t = title(fieldAt(section));
    t.replace(u'|', u'\n');  // a two-part title shows on two lines
    return t;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_readOnly && index.isValid()) f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (m_readOnly || role != Qt::EditRole || !index.isValid()) return false;
    QVariant stored = value;
    // A number that is no number (NaN, infinity) is refused at the cell like a text that reads as none.
    if (m_data->field(index.column()).type == FieldType::Float && value.typeId() == QMetaType::Double &&
        !std::isfinite(value.toDouble())) {
        emit postRefused(u"您输入的不是小数类型的"_s + title(fieldAt(index.column())) + u"!"_s);
        return false;
    }
    if (m_data->field(index.column()).type == FieldType::Float && value.typeId() == QMetaType::QString) {
        // Typed numbers pass the kit's routine: "1,5", "1e5" or "nan" are refused, blank is empty.
        if (value.toString().trimmed().isEmpty()) {
            stored = QVariant();
        } else if (const std::optional<double> v = readDecimal(value.toString())) {
            stored = *v;
        } else {
            emit postRefused(u"您输入的不是小数类型的"_s + title(fieldAt(index.column())) + u"!"_s);
            return false;
        }
    }
    // An editor closed unchanged on a new row does not post it: a row nothing
    // was typed into stays new, for its owner to drop.
    if (m_data->current() == index.row() && m_data->state() == State::Insert) {
        const QVariant old = m_data->value(index.row(), index.column());
        if (old == stored || (old.isNull() && stored.toString().isEmpty())) return true;
    }
    // The row being inserted or edited takes the typed value before it posts,
    // so a new row is never posted empty first.
    if (m_data->current() != index.row()) {
        m_data->moveTo(index.row());
        if (m_data->current() != index.row()) return false;  // the previous row refused to post
    }
    m_data->edit();
    m_data->setValue(index.row(), index.column(), stored);
    bool posted = false;
    const auto post = [this, &posted] { posted = m_data->post(); };
    const bool ran = m_postGuard ? m_postGuard(post) : (post(), true);
    if (!ran) {
        emit postFailed();
        return false;
    }
    if (!posted) {
        emit postRefused(m_data->lastError());
        return false;
    }
    return true;
}

void DataSetModel::aboutToInsert(int first, int count) {
    beginInsertRows({}, first, first + count - 1);
}
void DataSetModel::rowsInserted(int, int) {
    endInsertRows();
}
void DataSetModel::aboutToRemove(int first, int count) {
    beginRemoveRows({}, first, first + count - 1);
}
void DataSetModel::rowsRemoved(int, int) {
    endRemoveRows();
}

void DataSetModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void DataSetModel::aboutToRestructure() {
    beginResetModel();
}

void DataSetModel::structureChanged() {
    endResetModel();
    emit reloaded();
}

// A layout change, not a reset: views keep their column widths and order.
void DataSetModel::aboutToReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetModel::rowsReordered() {
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit reloaded();
}

void DataSetModel::dataSetDestroyed() {
    emit dataSetGone();
    beginResetModel();
    m_data = &m_none;
    endResetModel();
}

}  // namespace ld::dataset
