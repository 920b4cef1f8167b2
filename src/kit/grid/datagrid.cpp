#include "kit/grid/datagrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "kit/dataset/datasetmodel.h"
#include "kit/grid/celledits.h"
#include "kit/db/connection.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::grid {

namespace {

// Paints a row in the colour of the first matching rule. Number cells are
// edited as typed text, which the model reads with the kit's number routine,
// so no spin box cuts decimals and no loose conversion lets "nan" through.
class RowColourDelegate : public QStyledItemDelegate {
public:
    explicit RowColourDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!isNumber(index)) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || !isNumber(index)) return QStyledItemDelegate::setEditorData(editor, index);
        const QVariant v = index.data(Qt::EditRole);
        e->setText(v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || !isNumber(index)) return QStyledItemDelegate::setModelData(editor, model, index);
        const QVariant v = index.data(Qt::EditRole);
        const QString before = v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
        if (e->text().trimmed() != before) model->setData(index, e->text(), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor c = m_grid->rowColour(index.row());
        if (c.isValid()) option->palette.setColor(QPalette::Text, c);
    }

private:
    bool isNumber(const QModelIndex& index) const {
        const dataset::DataSet* d = m_grid->dataSet();
        return d && index.column() >= 0 && index.column() < d->fieldCount() &&
               d->field(index.column()).type == dataset::FieldType::Float;
    }
    DataGrid* m_grid;
};

// Titles written "top|bottom" take two rows; adjacent shown columns with
// the same top share one cell across them. Each section paints its share of
// that cell, clipped to itself, so scrolling and moving columns stay right.
class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(DataGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        const QString raw = m_grid->columnTitle(m_grid->fieldOf(logical));
        const int bar = raw.indexOf(u'|');
        if (bar < 0) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const QString top = raw.left(bar);
        auto topAt = [this](int visual) -> std::optional<QString> {
            const int l = logicalIndex(visual);
            if (isSectionHidden(l)) return std::nullopt;  // skipped over, neither joins nor breaks
            const QString t = m_grid->columnTitle(m_grid->fieldOf(l));
            const int b = t.indexOf(u'|');
            return b < 0 ? QString(QChar(0xFFFF)) : t.left(b);
        };
        int first = visualIndex(logical), last = first;
        for (int v = first - 1; v >= 0; --v) {
            const auto t = topAt(v);
            if (!t) continue;
            if (*t != top) break;
            first = v;
        }
        for (int v = last + 1; v < count(); ++v) {
            const auto t = topAt(v);
            if (!t) continue;
            if (*t != top) break;
            last = v;
        }
        const int left = sectionViewportPosition(logicalIndex(first));
        const int lastLogical = logicalIndex(last);
        const int right = sectionViewportPosition(lastLogical) + sectionSize(lastLogical);
        const int half = rect.height() / 2;

        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logical;
        opt.textAlignment = Qt::AlignCenter;
        painter->save();
        painter->setClipRect(rect);
        opt.rect = QRect(left, rect.top(), right - left, half);
        opt.text = top;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        opt.rect = QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
        opt.text = raw.mid(bar + 1);
        if (isSortIndicatorShown() && sortIndicatorSection() == logical)
            opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                           : QStyleOptionHeader::SortUp;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }

private:
    DataGrid* m_grid;
};

// The style draws a title's cell in the button colour and its text in the button text colour.
void paintFixedCells(QHeaderView* header, const TitleColours& c) {
    QPalette p = header->palette();
    p.setColor(QPalette::Button, c.fixed);
    p.setColor(QPalette::ButtonText, c.text);
    header->setPalette(p);
}

// The frozen columns: a second view over the same model and selection, laid
// over the first columns of the grid. Cells of those columns are edited here,
// where they show; the keyboard focus stays with the grid.
class FrozenView : public QTableView {
public:
    using QTableView::QTableView;
    bool editCell(const QModelIndex& index, EditTrigger trigger, QEvent* event) { return edit(index, trigger, event); }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        return QTableView::edit(index, editAtOnce(this, trigger), event);
    }
    void finishEditor(QWidget* editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void commitData(QWidget* editor) override {
        if (editor && editor->parentWidget() == viewport()) QTableView::commitData(editor);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (editor && editor->parentWidget() == viewport()) QTableView::closeEditor(editor, hint);
    }
    void focusInEvent(QFocusEvent*) override {
        if (QWidget* grid = parentWidget()) grid->setFocus();
    }
    // A press on a frozen cell moves the grid's own focus there too, as on any other cell.
    void mousePressEvent(QMouseEvent* event) override {
        if (QWidget* grid = parentWidget()) grid->setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(event);
    }
};

}  // namespace

// The footer rows under the cells, drawn to line up with the columns.
class FooterBar : public QWidget {
public:
    explicit FooterBar(DataGrid* grid) : QWidget(grid), m_grid(grid) { setObjectName(u"footer"_s); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const int rows = m_grid->m_footerRows;
        if (rows <= 0) return;
        const int h = height() / rows;
        QHeaderView* header = m_grid->horizontalHeader();
        const QStringList frozen = m_grid->visibleFields().mid(0, m_grid->m_frozen);
        auto drawColumn = [&](int logical, int x) {
            const int w = header->sectionSize(logical);
            const QString field = m_grid->fieldOf(logical);
            for (int r = 0; r < rows; ++r) {
                const QRect cell(x, r * h, w, h);
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                const auto it = m_grid->m_footers.constFind(field.toLower());
                if (it == m_grid->m_footers.constEnd() || r >= int(it->size())) continue;
                const Footer& f = (*it)[r];
                if (f.kind == FooterKind::None) continue;
                QFont font = p.font();
                font.setBold(f.bold);
                p.setFont(font);
                p.setPen(f.colour);
                const Qt::Alignment align = f.kind == FooterKind::Text ? Qt::AlignLeft : Qt::AlignRight;
                p.drawText(cell.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter,
                           m_grid->footerText(field, r));
            }
        };
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical) || frozen.contains(m_grid->fieldOf(logical))) continue;
            drawColumn(logical, header->sectionViewportPosition(logical));
        }
        // Frozen columns stay at the left edge, over whatever scrolled under them.
        int x = 0;
        for (const QString& f : frozen) {
            const int logical = m_grid->columnOf(f);
            p.fillRect(QRect(x, 0, header->sectionSize(logical), height()), palette().window());
            drawColumn(logical, x);
            x += header->sectionSize(logical);
        }
    }

private:
    DataGrid* m_grid;
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    // A button of any form with a grid first writes the cell being typed in.
    commitCellEditorsBeforeButtons();
    setHorizontalHeader(new TitleHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new RowColourDelegate(this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        syncFrozen();
        if (m_footer) m_footer->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        syncFrozen();
        if (m_footer) m_footer->update();
    });
    m_footer = new FooterBar(this);
    m_footer->hide();
}

DataGrid::~DataGrid() {
    // The frozen columns go first, so letting go of the model below does not
    // lay them out again for a grid that is half gone.
    delete m_frozenView;
    m_frozenView = nullptr;
    // The view must let go of the model before the model goes.
    setModel(nullptr);
}

void DataGrid::attach(dataset::DataSet* data) {
    if (!data) {
        // No data: the grid shows nothing until it gets some again.
        if (m_frozenView) m_frozenView->setModel(nullptr);
        QItemSelectionModel* oldSelection = selectionModel();
        setModel(nullptr);
        delete oldSelection;
        m_model.reset();
        m_data = nullptr;
        m_hiddenWidths.clear();
        if (m_footer) m_footer->update();
        return;
    }
    auto model = std::make_unique<dataset::DataSetModel>(data);
    model->setReadOnly(m_readOnly || m_own != nullptr);
    // A post runs from the grid's own events, where nothing may escape: a
    // database fault of a row's hooks is shown as any handler's is, and the
    // row stays as typed.
    model->setPostGuard([this](const std::function<void()>& post) { return ui::guarded(this, ui::kDatabaseFault, post); });
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) model->setTitle(it.key(), it.value());
    QItemSelectionModel* oldSelection = selectionModel();
    if (m_frozenView) m_frozenView->setModel(nullptr);
    setModel(model.get());
    delete oldSelection;
    m_hiddenWidths.clear();
    m_model = std::move(model);
    m_data = data;
    // A caller's dataset may die before the grid (a form's members and child
    // widgets go in whatever order it declared them); from then on the grid
    // shows nothing and never reads the freed rows.
    connect(m_model.get(), &dataset::DataSetModel::dataSetGone, this, [this] {
        m_data = nullptr;
        m_hiddenWidths.clear();
    });
    connect(m_model.get(), &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::rememberLayout);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &DataGrid::restoreLayout);
    auto refreshFooter = [this] {
        if (m_footer) m_footer->update();
    };
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, refreshFooter);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, refreshFooter);
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, refreshFooter);
    connect(m_model.get(), &QAbstractItemModel::layoutChanged, this, refreshFooter);
    if (m_frozenView) {
        m_frozenView->setModel(m_model.get());
        m_frozenView->setSelectionModel(selectionModel());
    }
    horizontalHeader()->setSortIndicatorShown(false);
    syncFrozen();
    updateGeometries();
}

void DataGrid::setDataSet(dataset::DataSet* data) {
    m_conn = nullptr;
    m_sql.clear();
    m_values.clear();
    std::unique_ptr<dataset::DataSet> old = std::move(m_own);
    attach(data);
}

void DataGrid::setQuery(db::Connection& conn, const QString& sql, const QVariantList& values) {
    auto q = conn.exec(sql, values);
    QStringList columns;
    for (int i = 0; i < q.record().count(); ++i) columns << q.record().fieldName(i);
    const bool sameShape = m_own && m_conn == &conn && m_own->fieldNames() == columns;
    m_conn = &conn;
    m_sql = sql;
    m_values = values;
    m_sortKeys.clear();
    if (sameShape) {
        // New criteria, same columns: the grid keeps its layout.
        m_own->fillFrom(q, m_declared);
        horizontalHeader()->setSortIndicatorShown(false);
        return;
    }
    auto rows = std::make_unique<dataset::DataSet>();
    rows->fillFrom(q, m_declared);
    std::unique_ptr<dataset::DataSet> old = std::move(m_own);
    m_own = std::move(rows);
    attach(m_own.get());
}

void DataGrid::requery() {
    if (!m_conn || !m_own) return;
    QString sql = m_sql;
    if (!m_sortKeys.empty()) {
        // Sort fields come from the result's own column names and are quoted,
        // so nothing the operator types reaches the statement.
        QStringList order;
        for (const auto& k : m_sortKeys)
            order << db::SqlDialect::quoteIdentifier(k.field) + (k.descending ? u" DESC"_s : QString());
        sql = u"SELECT * FROM ("_s + m_sql + u") ld_sorted ORDER BY "_s + order.join(u", "_s);
    }
    auto q = m_conn->exec(sql, m_values);
    m_own->fillFrom(q, m_declared);
}

int DataGrid::rowCount() const {
    return m_data ? m_data->rowCount() : 0;
}

int DataGrid::columnOf(const QString& field) const {
    return m_data ? m_data->fieldIndex(field) : -1;
}

QString DataGrid::fieldOf(int logicalColumn) const {
    return m_data && logicalColumn >= 0 && logicalColumn < m_data->fieldCount()
               ? m_data->field(logicalColumn).name
               : QString();
}

QStringList DataGrid::fields() const {
    QStringList out;
    if (!model()) return out;
    for (int v = 0; v < horizontalHeader()->count(); ++v) out << fieldOf(horizontalHeader()->logicalIndex(v));
    return out;
}

QStringList DataGrid::visibleFields() const {
    QStringList out;
    if (!model()) return out;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(logical)) out << fieldOf(logical);
    }
    return out;
}

int DataGrid::visibleColumnCount() const {
    return int(visibleFields().size());
}

void DataGrid::setColumnTitle(const QString& field, const QString& title) {
    m_titles.insert(field.toLower(), title);
    if (m_model) m_model->setTitle(field, title);
}

QString DataGrid::columnTitle(const QString& field) const {
    return m_titles.value(field.toLower(), field);
}

void DataGrid::setFieldWidth(const QString& field, int width) {
    const int c = columnOf(field);
    if (c < 0) return;
    if (isColumnHidden(c))
        m_hiddenWidths.insert(field.toLower(), width);
    else
        setColumnWidth(c, width);
}

int DataGrid::fieldWidth(const QString& field) const {
    const int c = columnOf(field);
    if (c < 0) return 0;
    if (!isColumnHidden(c)) return columnWidth(c);
    return m_hiddenWidths.value(field.toLower(), horizontalHeader()->defaultSectionSize());
}

void DataGrid::setFieldShown(const QString& field, bool shown) {
    const int c = columnOf(field);
    if (c < 0) return;
    const QString key = field.toLower();
    if (!shown && !isColumnHidden(c)) {
        // The header reports 0 for a hidden column; its width is kept here.
        m_hiddenWidths.insert(key, columnWidth(c));
        setColumnHidden(c, true);
    } else if (shown && isColumnHidden(c)) {
        setColumnHidden(c, false);
        if (m_hiddenWidths.contains(key)) setColumnWidth(c, m_hiddenWidths.take(key));
    }
    syncFrozen();
    if (m_footer) m_footer->update();
}

bool DataGrid::isFieldShown(const QString& field) const {
    const int c = columnOf(field);
    return c >= 0 && !isColumnHidden(c);
}

void DataGrid::moveField(const QString& field, int visualIndex) {
    const int c = columnOf(field);
    if (c < 0) return;
    QHeaderView* h = horizontalHeader();
    h->moveSection(h->visualIndex(c), std::clamp(visualIndex, 0, h->count() - 1));
}

std::vector<ColumnLayout> DataGrid::columnLayout() const {
    std::vector<ColumnLayout> out;
    for (const QString& f : fields()) out.push_back({f, fieldWidth(f), isFieldShown(f)});
    return out;
}

void DataGrid::applyColumnLayout(const std::vector<ColumnLayout>& layout, bool ignoreVisibility) {
    int position = 0;
    for (const ColumnLayout& c : layout) {
        if (columnOf(c.field) < 0) continue;
        setFieldWidth(c.field, c.width);
        // A saved "hidden" hides; a saved "shown" never shows what the form hid.
        if (!ignoreVisibility && !c.shown) setFieldShown(c.field, false);
        moveField(c.field, position++);
    }
    syncFrozen();
    if (m_footer) m_footer->update();
}

void DataGrid::rememberLayout() {
    if (!m_restoring && m_data && model() && model()->columnCount() > 0) m_remembered = columnLayout();
}

void DataGrid::restoreLayout() {
    m_restoring = true;
    m_hiddenWidths.clear();  // the header came back with every column shown
    int position = 0;
    for (const ColumnLayout& c : m_remembered) {
        const int col = columnOf(c.field);
        if (col < 0) continue;
        setColumnWidth(col, c.width);
        if (!c.shown) setFieldShown(c.field, false);
        moveField(c.field, position++);
    }
    m_restoring = false;
    if (!m_sortKeys.empty()) {
        const int c = columnOf(m_sortKeys.front().field);
        if (c >= 0) {
            horizontalHeader()->setSortIndicatorShown(true);
            horizontalHeader()->setSortIndicator(
                c, m_sortKeys.front().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
    }
    syncFrozen();
    if (m_footer) m_footer->update();
}

void DataGrid::setFrozenColumns(int count) {
    m_frozen = std::max(0, count);
    if (m_frozen > 0 && !m_frozenView) {
        m_frozenView = new FrozenView(this);
        m_frozenView->setObjectName(u"frozenColumns"_s);
        m_frozenView->setFocusPolicy(Qt::NoFocus);
        m_frozenView->verticalHeader()->hide();
        m_frozenView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozenView->setItemDelegate(itemDelegate());
        m_frozenView->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        if (m_titleColours) paintFixedCells(m_frozenView->horizontalHeader(), *m_titleColours);
        if (model()) {
            m_frozenView->setModel(model());
            m_frozenView->setSelectionModel(selectionModel());
        }
        viewport()->stackUnder(m_frozenView);
        // The frozen cells are the grid's own to its users: their clicks are the grid's clicks.
        connect(m_frozenView, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
        connect(m_frozenView, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
        connect(m_frozenView, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        connect(m_frozenView, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
        connect(m_frozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenView->verticalScrollBar(),
                &QAbstractSlider::setValue);
    }
    syncFrozen();
    if (m_footer) m_footer->update();
}

void DataGrid::setTitleColours(const TitleColours& colours) {
    m_titleColours = colours;
    paintFixedCells(horizontalHeader(), colours);
    paintFixedCells(verticalHeader(), colours);
    if (m_frozenView) paintFixedCells(m_frozenView->horizontalHeader(), colours);
}

void DataGrid::syncFrozen() {
    if (!m_frozenView) return;
    if (m_frozen == 0 || !model()) {
        m_frozenView->hide();
        return;
    }
    const QStringList frozen = visibleFields().mid(0, m_frozen);
    QHeaderView* main = horizontalHeader();
    QHeaderView* side = m_frozenView->horizontalHeader();
    int width = 0;
    for (int v = 0; v < main->count(); ++v) {
        const int logical = main->logicalIndex(v);
        side->moveSection(side->visualIndex(logical), v);
        const bool keep = frozen.contains(fieldOf(logical));
        m_frozenView->setColumnHidden(logical, !keep);
        m_frozenView->setItemDelegateForColumn(logical, keep ? itemDelegateForColumn(logical) : nullptr);
        if (keep) {
            m_frozenView->setColumnWidth(logical, columnWidth(logical));
            width += columnWidth(logical);
        }
    }
    m_frozenView->horizontalHeader()->setFixedHeight(main->height());
    m_frozenView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width + 1,
                              viewport()->height() + main->height());
    m_frozenView->show();
}

void DataGrid::setFooterRowCount(int rows) {
    m_footerRows = std::clamp(rows, 0, 2);
    m_footer->setVisible(m_footerRows > 0);
    updateGeometries();
    m_footer->update();
}

void DataGrid::setFooter(const QString& field, int row, const Footer& footer) {
    if (row < 0 || row > 1) return;
    auto& cells = m_footers[field.toLower()];
    if (int(cells.size()) <= row) cells.resize(row + 1);
    cells[row] = footer;
    m_footer->update();
}

void DataGrid::clearFooters() {
    m_footers.clear();
    m_footer->update();
}

QString DataGrid::footerText(const QString& field, int row) const {
    const auto it = m_footers.constFind(field.toLower());
    if (it == m_footers.constEnd() || row < 0 || row >= int(it->size())) return {};
    const Footer& f = (*it)[row];
    switch (f.kind) {
        case FooterKind::None:
            return {};
        case FooterKind::Text:
            return f.text;
        case FooterKind::Count:
            return QString::number(rowCount());
        case FooterKind::Sum: {
            const double v = footerValue(field, row);
            return f.format.isEmpty() ? QString::number(v, 'g', 15) : dataset::formatNumber(v, f.format);
        }
    }
    return {};
}

double DataGrid::footerValue(const QString& field, int row) const {
    const auto it = m_footers.constFind(field.toLower());
    if (it == m_footers.constEnd() || row < 0 || row >= int(it->size())) return 0.0;
    const Footer& f = (*it)[row];
    if (f.kind == FooterKind::Count) return rowCount();
    if (f.kind == FooterKind::Sum && m_data && m_data->hasField(field)) return m_data->sum(field);
    return 0.0;
}

int DataGrid::footerHeight() const {
    return m_footerRows * (fontMetrics().height() + 6);
}

void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    QMargins m = viewportMargins();
    if (m.bottom() != footerHeight()) {
        m.setBottom(footerHeight());
        setViewportMargins(m);
    }
    updateFooterGeometry();
    syncFrozen();
}

void DataGrid::updateFooterGeometry() {
    if (!m_footer) return;
    const QRect vp = viewport()->geometry();
    m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footerHeight());
    m_footer->update();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFooterGeometry();
    syncFrozen();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0 && m_footer) m_footer->update();
}

void DataGrid::setSortableFields(const QStringList& fields, bool allExcept) {
    m_sortList = fields;
    m_sortAllExcept = allExcept;
    m_sortingOn = true;
}

bool DataGrid::isSortable(const QString& field) const {
    if (!m_sortingOn) return false;
    const bool listed = m_sortList.contains(field, Qt::CaseInsensitive);
    return m_sortAllExcept ? !listed : listed;
}

void DataGrid::headerClicked(int logical) {
    const QString field = fieldOf(logical);
    if (field.isEmpty() || !isSortable(field)) return;
    const bool add = QApplication::keyboardModifiers() & Qt::ControlModifier;
    bool descending = false;
    for (const auto& k : m_sortKeys)
        if (k.field.compare(field, Qt::CaseInsensitive) == 0) descending = !k.descending;
    sortByField(field, descending, add);
}

void DataGrid::sortByField(const QString& field, bool descending, bool add) {
    if (columnOf(field) < 0) return;
    const QString name = m_data->field(columnOf(field)).name;
    if (!add) m_sortKeys.clear();
    auto it = std::find_if(m_sortKeys.begin(), m_sortKeys.end(), [&](const dataset::SortKey& k) {
        return k.field.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it != m_sortKeys.end())
        it->descending = descending;
    else
        m_sortKeys.push_back({name, descending});
    applySort();
}

void DataGrid::applySort() {
    if (!m_data) return;
    if (isQueryResult())
        requery();
    else
        m_data->sort(m_sortKeys);
    if (!m_sortKeys.empty()) {
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(columnOf(m_sortKeys.front().field), m_sortKeys.front().descending
                                                                                     ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder);
    }
    emit sortChanged(sortText());
}

QString DataGrid::sortText() const {
    QStringList parts;
    for (const auto& k : m_sortKeys) parts << k.field + (k.descending ? u" DESC"_s : QString());
    return parts.join(u", "_s);
}

QColor DataGrid::rowColour(int row) const {
    if (!m_data) return {};
    for (const RowColourRule& r : m_colourRules) {
        const int c = m_data->fieldIndex(r.field);
        if (c < 0) continue;
        if (r.matches ? r.matches(m_data->value(row, r.field)) : m_data->text(row, c) == r.value) return r.colour;
    }
    return {};
}

void DataGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_model) m_model->setReadOnly(readOnly || m_own != nullptr);
    updateEditTriggers();
}

void DataGrid::setEditableFields(const QStringList& fields) {
    m_editable = fields;
    updateEditTriggers();
}

bool DataGrid::canEditCurrentCell() const {
    if (m_readOnly || isQueryResult() || !currentIndex().isValid()) return false;
    return m_editable.isEmpty() || m_editable.contains(fieldOf(currentIndex().column()), Qt::CaseInsensitive);
}

void DataGrid::updateEditTriggers() {
    setEditTriggers(canEditCurrentCell()
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    if (m_frozenView) m_frozenView->setEditTriggers(editTriggers());
}

void DataGrid::closeCellEditor() {
    const QModelIndex cell = currentIndex();
    if (!cell.isValid()) return;
    if (m_frozenView) {
        if (QWidget* editor = m_frozenView->indexWidget(cell)) static_cast<FrozenView*>(m_frozenView)->finishEditor(editor);
    }
    if (QWidget* editor = indexWidget(cell)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Cell editors are children of the viewport of the view that opened them.
void DataGrid::commitData(QWidget* editor) {
    if (editor && editor->parentWidget() == viewport()) QTableView::commitData(editor);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor && editor->parentWidget() == viewport()) QTableView::closeEditor(editor, hint);
}

QAbstractItemView::EditTrigger editAtOnce(const QAbstractItemView* view, QAbstractItemView::EditTrigger trigger) {
    // A double click opens the editor at once and cancels any delayed opening.
    if (trigger == QAbstractItemView::SelectedClicked && (view->editTriggers() & QAbstractItemView::SelectedClicked) &&
        (view->editTriggers() & QAbstractItemView::DoubleClicked))
        return QAbstractItemView::DoubleClicked;
    return trigger;
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    trigger = editAtOnce(this, trigger);
    // A frozen cell lies under the frozen view: its editor opens there, or it would be hidden.
    if (m_frozenView && m_frozenView->isVisible() && index.isValid() && !m_frozenView->isColumnHidden(index.column()))
        return static_cast<FrozenView*>(m_frozenView)->editCell(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_data && current.isValid() && current.row() != m_data->current() &&
        m_data->state() == dataset::State::Browse)
        m_data->moveTo(current.row());
    updateEditTriggers();
}

QString DataGrid::selectedText() const {
    if (!selectionModel()) return {};
    std::map<int, std::set<int>> cells;  // row -> visual columns
    std::set<int> columns;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        if (isColumnHidden(i.column())) continue;
        const int v = horizontalHeader()->visualIndex(i.column());
        cells[i.row()].insert(v);
        columns.insert(v);
    }
    QStringList lines;
    for (const auto& [row, selected] : cells) {
        QStringList parts;
        for (int v : columns) {
            const int logical = horizontalHeader()->logicalIndex(v);
            parts << (selected.count(v) ? model()->index(row, logical).data().toString() : QString());
        }
        lines << parts.join(u'\t');
    }
    return lines.join(u'\n');
}

void DataGrid::copySelection() {
    QApplication::clipboard()->setText(selectedText());
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace ld::grid
