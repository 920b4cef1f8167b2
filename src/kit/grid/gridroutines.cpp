#include "kit/grid/gridroutines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <exception>

#include "kit/db/connection.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/layout.h"
#include "kit/ui/typing.h"

using namespace Qt::StringLiterals;

namespace ld::grid {

bool ApplyGridLayout(db::Connection& conn, const QString& key, DataGrid* grid, bool ignoreVisibility) {
    if (!grid) return false;
    try {
        grid->setFrozenColumns(0);
        const std::optional<QString> text = loadGridLayout(conn, key);
        if (text) grid->applyColumnLayout(parseLayoutText(*text), ignoreVisibility);
        grid->setFrozenColumns(grid->visibleColumnCount() >= 4 ? 2 : 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int LeastColumnWidth(const DataGrid* grid, const QString& title, bool dateTime) {
    // Room for the cell's margins and the header's sort marker beside the text.
    constexpr int kTitleRoom = 22;
    constexpr int kCellRoom = 10;
    const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
    int least = 0;
    for (const QString& line : title.split(u'|')) least = std::max(least, header.horizontalAdvance(line) + kTitleRoom);
    if (dateTime) least = std::max(least, grid->fontMetrics().horizontalAdvance(u"2026-12-31 23:59:59"_s) + kCellRoom);
    return least;
}

bool SetupGridSorting(DataGrid* grid, const QString& fields, const QString& mode, bool allExcept) {
    if (!grid || (mode != u"ado"_s && mode != u"cli"_s)) return false;
    grid->setSortableFields(dataset::splitFieldList(fields), allExcept);
    return true;
}

bool SetupGridFooters(DataGrid* grid, const QString& kind, const QString& fields, const QString& format,
                      bool countInFirstColumn) {
    if (!grid) return false;
    grid->setFooterRowCount(2);
    if (kind == u"记录数"_s) {
        QString field;
        if (countInFirstColumn)
            field = grid->fieldOf(0);
        else if (!grid->visibleFields().isEmpty())
            field = grid->visibleFields().front();
        if (field.isEmpty()) return false;
        grid->setFooter(field, 0, Footer{.kind = FooterKind::Text, .text = u"记录数"_s, .bold = true});
        grid->setFooter(field, 1, Footer{.kind = FooterKind::Count});
        return true;
    }
    if (kind == u"合计"_s) {
        bool all = true;
        for (const QString& f : dataset::splitFieldList(fields)) {
            if (grid->columnOf(f) < 0) {
                all = false;
                continue;
            }
            grid->setFooter(f, 0, Footer{.kind = FooterKind::Text, .text = u"合计"_s});
            grid->setFooter(f, 1, Footer{.kind = FooterKind::Sum, .format = format});
        }
        return all;
    }
    return false;
}

bool HideSalesPerformanceColumns(DataGrid* grid, int xsyj) {
    if (!grid) return false;
    if (xsyj == 1) return true;
    grid->setFrozenColumns(0);
    for (const QString& f : {u"kfybh"_s, u"kfyxm"_s, u"zrbh"_s, u"zrxm"_s, u"gdybh"_s, u"gdyxm"_s, u"ywybh"_s,
                             u"ywyxm"_s, u"bmbh"_s, u"bmmc"_s})
        if (grid->columnOf(f) >= 0) grid->setFieldShown(f, false);
    if (grid->visibleColumnCount() > 3) grid->setFrozenColumns(2);
    return true;
}

void AddCustomColumns(dataset::DataSet* data, DataGrid* grid, const QString& dataSetFlag,
                      const QString& gridFlag, const QString& providerFlag, dataset::DataSet* second,
                      const std::vector<dataset::CustomColumn>& columns, const QString& tygs) {
    if (data) dataset::AddCustomFields(*data, columns, dataSetFlag, providerFlag, second, tygs);
    if (!grid) return;
    for (const dataset::CustomColumn& c : columns) {
        if (grid->columnOf(c.zdbh) < 0) continue;
        if (gridFlag == u"N"_s && c.pickerOnly()) {
            grid->setFieldShown(c.zdbh, false);
            continue;
        }
        grid->setColumnTitle(c.zdbh, c.zdmc);
        grid->setFieldWidth(c.zdbh, c.xskd);
        grid->setFieldShown(c.zdbh, true);
        grid->moveField(c.zdbh, grid->fields().size() - 1);
        if (c.isFloat()) {
            if (grid->footerRowCount() < 2) grid->setFooterRowCount(2);
            grid->setFooter(c.zdbh, 0, Footer{.kind = FooterKind::Text, .text = u"合计"_s});
            grid->setFooter(c.zdbh, 1, Footer{.kind = FooterKind::Sum, .format = tygs});
        }
    }
}

namespace {

bool insideEmbeddedFrame(QWidget* w, QWidget* form) {
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (p->property("embeddedFrame").toBool()) return true;
    return false;
}

}  // namespace

bool MakeFormReadOnly(QWidget* form) {
    if (!form) return false;
    try {
        const auto children = form->findChildren<QWidget*>();
        for (QWidget* w : children) {
            if (w->property("embeddedFrame").toBool() || insideEmbeddedFrame(w, form)) continue;
            bool handled = true;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // An edit inside a combo or date box belongs to that box.
                if (qobject_cast<QComboBox*>(w->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                    continue;
                e->setReadOnly(true);
                ui::showStartWhileReadOnly(e);
            } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
                t->setReadOnly(true);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->setReadOnly(true);
            } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                       qobject_cast<QDateTimeEdit*>(w)) {
                w->setEnabled(false);
            } else if (qobject_cast<QAbstractButton*>(w)) {
                w->setEnabled(false);
            } else if (auto* g = qobject_cast<DataGrid*>(w)) {
                g->setReadOnly(true);
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                if (v->objectName() == u"frozenColumns"_s) continue;
                v->setEditTriggers(QAbstractItemView::NoEditTriggers);
            } else {
                handled = false;
            }
            // The form's own handlers on the control go; Qt's internal wiring stays.
            if (handled) QObject::disconnect(w, nullptr, form, nullptr);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool QueryHasValueBelow(db::Connection& conn, const QString& sql, const QVariantList& values,
                        const QString& field, const QString& limit) {
    const double bound = limit.trimmed().toDouble();
    auto q = conn.exec(sql, values);
    while (q.next())
        if (q.number(field) < bound) return true;
    return false;
}

bool QueryHasValueBelow(DataGrid* grid, const QString& field, const QString& limit) {
    if (!grid || !grid->dataSet()) return false;
    return dataset::ClientHasValueBelow(*grid->dataSet(), field, limit);
}

}  // namespace ld::grid
