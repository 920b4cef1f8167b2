#include "family/linesetedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/formsupport.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/dataset/routines.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/picklist.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

// The object names of each line set's line bar and grid: the first set's as
// every kind has them, the second's as a kind of two sets names them; a third
// set and any after it take the first set's names with "_" and the set's
// number, so no two sets share a name.
struct LineNames {
    const char *panel, *code, *barcode, *add, *remove, *removeAll, *goods, *other, *menu, *grid;
};
const LineNames kLineNames[] = {
    {"Panel3", "Edit5", "Edit7", "SpeedButton7", "SpeedButton10", "SpeedButton_delall", "SpeedButton8",
     "SpeedButton111", "PopupMenu4", "DBGridEh1"},
    {"Panel31", "Edit51", "Edit71", "SpeedButton71", "SpeedButton101", "SpeedButton_2delall", "SpeedButton81",
     "SpeedButton1111", "PopupMenu41", "DBGridEh3"},
};

}  // namespace

LineSetEditor::LineSetEditor(LineHost& host, int set, std::unique_ptr<LineSource> source)
    : m_host(host), m_set(set), m_source(std::move(source)), m_data(std::make_unique<dataset::DataSet>()) {}

// The grid goes first: it reads the lines dataset until it is gone.
LineSetEditor::~LineSetEditor() { delete m_grid; }

QString LineSetEditor::warehouseName() const { return m_host.setWarehouseName(m_set); }

const HeaderSections& LineHost::headerSections() const {
    static const HeaderSections none;
    return none;
}

void LineSetEditor::build(QWidget* host) {
    LineHost& f = m_host;
    QWidget* const form = f.hostWidget();
    const bool named = size_t(m_set) < std::size(kLineNames);
    const LineNames& names = kLineNames[named ? size_t(m_set) : 0];
    const int set = m_set;
    const auto name = [named, set](const char* n) {
        return named ? QString::fromLatin1(n) : QString::fromLatin1(n) + u'_' + QString::number(set);
    };
    dataset::DataSet* data = m_data.get();
    const LineSet lineSet = f.lineSetAt(m_set);
    m_rules = lineSet.rules;
    const bool ofGoods = m_source->ofGoods();
    auto* v = new QVBoxLayout(host);
    auto* panel = new QWidget(host);
    panel->setObjectName(name(names.panel));
    m_tools = panel;
    auto* h = new QHBoxLayout(panel);
    const auto box = [&](const char* objectName, const QString& text, bool shown) {
        auto* l = new QLabel(text, panel);
        h->addWidget(l);
        auto* e = new QLineEdit(panel);
        e->setObjectName(name(objectName));
        h->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, &LineSetEditor::addTypedLine);
        l->setVisible(shown);
        e->setVisible(shown);
        return e;
    };
    // The code typed here matches anywhere in the goods codes.
    m_code = box(names.code, ofGoods ? u"商品编号%"_s : m_rules.keyLabel, true);
    m_barcode = box(names.barcode, u"条码"_s, ofGoods);
    const auto button = [&](const char* objectName, const QString& text) {
        return forms::panelButton(panel, h, name(objectName).toLatin1().constData(), text);
    };
    connect(button(names.add, u"增行&Y"_s), &QToolButton::clicked, this, &LineSetEditor::addTypedLine);
    m_deleteLine = button(names.remove, u"删行&D"_s);
    connect(m_deleteLine, &QToolButton::clicked, this, &LineSetEditor::deleteLine);
    m_deleteAll = button(names.removeAll, u"删除全部&C"_s);
    connect(m_deleteAll, &QToolButton::clicked, this, &LineSetEditor::deleteAllLines);
    // The picker of the set's lines: goods, or the documents lines name.
    QToolButton* goods = button(names.goods, ofGoods ? u"商品信息&A"_s : m_rules.keyLabel + u"&E"_s);
    goods->setVisible(m_source->picks());
    connect(goods, &QToolButton::clicked, this, [this] { pick(false); });
    QToolButton* other = button(names.other, u"其它信息&B"_s);
    auto* menu = new QMenu(form);
    menu->setObjectName(name(names.menu));
    other->setMenu(menu);
    other->setPopupMode(QToolButton::InstantPopup);
    f.fillOtherMenu(menu, m_set);
    other->setVisible(!menu->actions().isEmpty());
    v->addWidget(panel);

    using dataset::FieldType;
    data->addField(u"id"_s, FieldType::Integer);
    data->addField(u"djbh"_s, FieldType::Text, 100);
    for (const QString& field : lineSet.columns) {
        const bool number = m_rules.isNumber(field);
        // A line naming a document keeps that document's date `rq`.
        const FieldType type = number                ? FieldType::Float
                               : field == u"ydid"_s ? FieldType::Integer
                               : field == u"rq"_s   ? FieldType::Date
                                                     : FieldType::Text;
        data->addField(field, type, 250);
        m_columns.push_back(data->fieldIndex(field));
    }
    if (ofGoods) dataset::AddCustomFields(*data, f.customColumns(), u"N"_s, u"N"_s, nullptr, ::gSpSz.tygs);
    data->addBeforePost([this](dataset::DataSet& d, QString& message) { return linePost(d, message); });
    auto* g = new grid::DataGrid(host);
    m_grid = g;
    g->setObjectName(name(names.grid));
    // Room for a dozen lines even when the dialog opens at its smallest.
    g->setMinimumHeight(140);
    g->setDataSet(data);
    forms::designColumns(g, lineSet.entryColumns);
    if (ofGoods) grid::AddCustomColumns(nullptr, g, u"N"_s, u"N"_s, u"N"_s, nullptr, f.customColumns(), ::gSpSz.tygs);
    if (m_source->picks()) {
        g->setItemDelegateForColumn(g->columnOf(m_rules.keyColumn),
                                    new forms::CellButtonDelegate(g, [this, g](const QModelIndex& index) {
                                        g->setCurrentIndex(index);
                                        pick(true);
                                    }));
        // A line naming a document shows the whole number beside the cell's button.
        if (!ofGoods)
            g->setFieldWidth(m_rules.keyColumn, std::max(g->fieldWidth(m_rules.keyColumn),
                                                         forms::CellButtonDelegate::widthFor(g, u"CJ2612310001"_s)));
    }
    connect(g, &QAbstractItemView::clicked, this, &LineSetEditor::showLineGoods);
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LineSetEditor::showLineGoods);
    if (!ofGoods) {
        // Lines are typed into the grid: Down past the last line and Insert
        // start one (eventFilter), and leaving a line posts it, a new line
        // left untouched going away.
        g->installEventFilter(this);
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, g](const QModelIndex& now) {
            dataset::DataSet* d = m_data.get();
            if (d->state() != dataset::State::Browse && now.row() != d->current()) m_host.postPendingLine();
            // A dropped line moved the rows below it up; the lines follow the grid again.
            const int row = g->currentIndex().row();
            if (d->state() == dataset::State::Browse && row >= 0 && row != d->current()) d->moveTo(row);
        });
    }
    g->setReadOnly(false);
    g->setEditableFields(m_rules.editable);
    // The unit is picked from the units of sp_dwb, never typed: a free text
    // without a conversion row would count one to one in stock.
    if (g->columnOf(u"spdwmc"_s) >= 0 && m_rules.editable.contains(u"spdwmc"_s)) {
        m_units = new grid::PickListDelegate(g, u"spdwmcList"_s, false);
        g->setItemDelegateForColumn(g->columnOf(u"spdwmc"_s), m_units);
    }
    // The lines take the widths and order saved for the list's lines grid;
    // every designed column stays shown. Without them the form still opens.
    if (f.customColumnsRead() && !grid::ApplyGridLayout(shell::businessDb(), f.linesLayout(m_set), g, true))
        ui::information(form, forms::kColumnsNotLoaded);
    connect(g->dataModel(), &dataset::DataSetModel::postRefused, this, &LineSetEditor::postRefused);
    const auto counted = [this] { m_host.updateSaveEnabled(); };
    connect(g->dataModel(), &QAbstractItemModel::dataChanged, this, counted);
    // A retyped code refills its line in place: the frame follows the new goods.
    connect(g->dataModel(), &QAbstractItemModel::dataChanged, this, &LineSetEditor::showLineGoods);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(g->dataModel(), signal, this, counted);
    connect(g->dataModel(), &QAbstractItemModel::modelReset, this, counted);
    v->addWidget(g, 1);
}

// Refusing leaves the caller to cancel the row, so no half-made line stays
// behind. An empty message cancels without one.
bool LineSetEditor::linePost(dataset::DataSet& d, QString& message) { return m_source->check(*this, d, message); }

// A line the operator typed stays open with its values after a refusal, so
// it can be corrected; it cannot be left until it passes or is deleted.
void LineSetEditor::postRefused(const QString& message) {
    if (message.isEmpty()) m_data->cancel();  // the price source found no price: the line is dropped
    else ui::information(m_host.hostWidget(), message);
    m_host.updateSaveEnabled();
}

bool LineSetEditor::appendLine(const QVariantMap& values, const dataset::DataSet* customSource) {
    dataset::DataSet* const d = m_data.get();
    d->append();
    for (auto it = values.begin(); it != values.end(); ++it)
        if (d->hasField(it.key())) d->set(it.key(), it.value());
    if (customSource) {
        // Only the columns the source carries: a source without them copies none.
        std::vector<dataset::CustomColumn> present;
        for (const dataset::CustomColumn& col : m_host.customColumns())
            if (customSource->hasField(col.zdbh)) present.push_back(col);
        dataset::CopyCustomColumnValues(*customSource, *d, u"N"_s, present);
    }
    return postAppended();
}

bool LineSetEditor::appendRow(const QVariantList& row) {
    m_data->append();
    setCurrentRow(row);
    return postAppended();
}

bool LineSetEditor::writeRowOver(const QVariantList& row) {
    dataset::DataSet* const d = m_data.get();
    if (d->state() == dataset::State::Browse) {
        if (d->isEmpty()) d->append();
        else d->edit();
    }
    setCurrentRow(row);
    if (d->post()) return true;
    ui::information(m_host.hostWidget(), d->lastError());
    d->cancel();
    m_host.updateSaveEnabled();
    return false;
}

std::vector<LineDraft> LineSetEditor::rows() const {
    const dataset::DataSet* d = m_data.get();
    const int id = d->fieldIndex(u"id"_s);
    std::vector<LineDraft> out(size_t(d->rowCount()));
    for (int r = 0; r < d->rowCount(); ++r) {
        out[size_t(r)].id = d->value(r, id).toLongLong();
        out[size_t(r)].values.reserve(qsizetype(m_columns.size()));
        for (int f : m_columns) out[size_t(r)].values << d->value(r, f);
    }
    return out;
}

QVariantList LineSetEditor::currentRow() const {
    QVariantList row;
    row.reserve(qsizetype(m_columns.size()));
    for (int f : m_columns) row << m_data->value(m_data->current(), f);
    return row;
}

void LineSetEditor::setCurrentRow(const QVariantList& row) {
    dataset::DataSet* const d = m_data.get();
    for (size_t i = 0; i < m_columns.size() && i < size_t(row.size()); ++i) {
        const QVariant& v = row[qsizetype(i)];
        if (d->value(d->current(), m_columns[i]) == v) continue;
        if (d->state() == dataset::State::Browse) d->edit();
        d->setValue(d->current(), m_columns[i], v);
    }
}

bool LineSetEditor::postAppended() {
    dataset::DataSet* const d = m_data.get();
    if (!d->post()) {
        // A line made by a button or a picker is dropped whole when refused.
        const QString message = d->lastError();
        d->cancel();
        if (!message.isEmpty()) ui::information(m_host.hostWidget(), message);
        m_host.updateSaveEnabled();
        return false;
    }
    // The grid stands on the new line, the goods frame following it, also
    // when the grid was empty and had no current line yet.
    standOnLine(d->current());
    m_host.updateSaveEnabled();
    return true;
}

std::optional<QVariantMap> LineSetEditor::fillLine(const Row& goods, QString& failure) const {
    std::optional<QVariantMap> v = m_source->fill(*this, goods, failure);
    if (!v) return std::nullopt;
    for (const dataset::CustomColumn& col : m_host.customColumns()) v->insert(col.zdbh, goods.value(col.zdbh.toLower()));
    return v;
}

std::optional<QVariantMap> LineSetEditor::goodsLineValues(const Row& goods) const {
    QString failure;
    std::optional<QVariantMap> v = fillLine(goods, failure);
    if (!v && !failure.isEmpty()) ui::information(m_host.hostWidget(), failure);
    return v;
}

void LineSetEditor::addTypedLine() {
    if (m_host.linesClosed()) return;  // a saved document takes no lines until 开新单
    // Whatever became of a goods code or scan (added, refused, picked among
    // several, or nothing typed at all), the box it came from keeps the
    // focus with its text selected, so the next one typed replaces it.
    const bool scanned = m_barcode && m_code->text().trimmed().isEmpty() && !m_barcode->text().trimmed().isEmpty();
    QPointer<QLineEdit> from = scanned ? m_barcode : m_code;
    ui::guarded(m_host.hostWidget(), ui::kDatabaseFault, [this] { m_source->typed(*this); });
    if (m_source->ofGoods() && from) {
        from->setFocus();
        from->selectAll();
    }
}

// The set's picker: from its button it appends, unless the document is
// saved; from the key cell's button it writes its pick over the current
// line, unless the grid is read-only (saved or looked-at documents).
void LineSetEditor::pick(bool over) {
    if (over ? m_grid->isReadOnly() : m_host.linesClosed()) return;
    // The pick goes over the line the grid stands on: lines a picker
    // appended moved the lines' own cursor to the last of them, not the grid.
    const int row = m_grid->currentIndex().row();
    if (over && m_data->state() == dataset::State::Browse && row >= 0 && row < m_data->rowCount())
        m_data->moveTo(row);
    ui::guarded(m_host.hostWidget(), ui::kDatabaseFault, [this, over] { m_source->pick(*this, over); });
}

bool LineSetEditor::postPending() {
    if (!m_source->ofGoods()) {
        m_grid->closeCellEditor();
        // A line started in the grid that nothing was typed into goes away.
        if (isFreshLine()) {
            m_data->cancel();
            m_host.updateSaveEnabled();
            return true;
        }
    }
    if (m_data->state() == dataset::State::Browse || m_data->post()) return true;
    postRefused(m_data->lastError());
    return false;
}

bool LineSetEditor::isFreshLine() const {
    const dataset::DataSet* d = m_data.get();
    if (d->state() != dataset::State::Insert) return false;
    for (const QString& f : m_rules.editable)
        if (!d->get(f).isNull() && !d->getText(f).trimmed().isEmpty()) return false;
    return true;
}

void LineSetEditor::newGridLine(bool atEnd) {
    dataset::DataSet* d = m_data.get();
    if (m_grid->isReadOnly() || !m_host.postPendingLine()) return;
    if (atEnd || d->isEmpty()) d->append();
    else d->insert();
    const QModelIndex cell = m_grid->dataModel()->index(d->current(), m_grid->columnOf(m_rules.keyColumn));
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

void LineSetEditor::standOnLine(int row) {
    const int column =
        m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : m_grid->columnOf(u"spbh"_s);
    m_grid->setCurrentIndex(m_grid->model()->index(row, qMax(0, column)));
}

bool LineSetEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const dataset::DataSet* d = m_data.get();
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = m_grid->currentIndex().row();
    const bool down = key == Qt::Key_Down && (d->isEmpty() || row == d->rowCount() - 1);
    // Down past the last line starts a new one, Insert one before the
    // current line; a cell editor open in the grid keeps its keys.
    const QWidget* focus = QApplication::focusWidget();
    const bool cellOpen = focus && focus != m_grid && m_grid->isAncestorOf(focus);
    if ((down || key == Qt::Key_Insert) && !m_grid->isReadOnly() && !cellOpen) {
        // A new line nothing was typed into stays the only new one.
        if (down && d->state() == dataset::State::Insert) return true;
        ui::guarded(m_host.hostWidget(), ui::kDatabaseFault, [&] { newGridLine(down); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LineSetEditor::showLineGoods() {
    if (!m_source->ofGoods()) return;
    const dataset::DataSet* d = m_data.get();
    const int row = m_grid->currentIndex().row();
    const int field = d->fieldIndex(u"spbh"_s);
    m_host.showGoods(row >= 0 && row < d->rowCount() ? d->text(row, field) : QString());
}

void LineSetEditor::deleteLine() {
    if (m_host.linesClosed()) return;
    dataset::DataSet* const d = m_data.get();
    if (d->isEmpty()) return ui::information(m_host.hostWidget(), u"没有要删除的数据!"_s);
    if (!ui::question(m_host.hostWidget(), u"真的要删除这条数据吗?"_s)) return;
    // A line still being typed goes without passing its check: a new one
    // vanishes with the cancel, an edited one is removed as stored.
    const bool inserting = d->state() == dataset::State::Insert;
    if (d->state() != dataset::State::Browse) d->cancel();
    if (!inserting && !d->isEmpty()) d->remove();
    m_host.updateSaveEnabled();
}

void LineSetEditor::deleteAllLines() {
    if (m_host.linesClosed()) return;
    if (m_data->isEmpty()) return ui::information(m_host.hostWidget(), u"没有要删除的数据!"_s);
    if (!ui::question(m_host.hostWidget(), u"真的要删除全部数据吗?"_s)) return;
    m_data->emptyDataSet();
    m_host.updateSaveEnabled();
}

void LineSetEditor::linesCounted(bool any) {
    m_deleteLine->setEnabled(any);
    m_deleteAll->setEnabled(any);
}

void LineSetEditor::setInputsEnabled(bool enabled) {
    m_tools->setEnabled(enabled);
    m_grid->setReadOnly(!enabled);
}

}  // namespace ld::family
