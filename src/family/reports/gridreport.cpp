#include "family/reports/gridreport.h"

#include <QFile>

#include "kit/db/connection.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridrows.h"
#include "kit/picture/picturestore.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/reportactions.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;

namespace ld::family::reports {

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;

report::ReportContext contextOf(const GridReport& r) { return shell::reportContext(r.key, r.caption); }

QString footerVariable(const QString& field) { return u"FOOTER_"_s + field; }

report::ReportTemplate fallbackOf(const GridReport& r, grid::DataGrid* g) {
    report::DefaultTemplateSpec spec{.caption = r.caption};
    const dataset::DataSet* d = g->dataSet();
    for (const QString& f : g->visibleFields()) {
        QString format = r.format ? r.format(f) : QString();
        // A number prints as the grid shows it: in its display format, right aligned.
        const int i = d ? d->fieldIndex(f) : -1;
        const bool number = i >= 0 && (d->field(i).type == dataset::FieldType::Float ||
                                       d->field(i).type == dataset::FieldType::Integer);
        if (format.isEmpty() && number) format = d->field(i).displayFormat;
        const bool footer = r.footerTotals && r.footerTotals(f);
        // Two-row titles ("本位币未去税|单价") print on one line.
        spec.columns.push_back({.field = f, .title = g->columnTitle(f).replace(u'|', u' '), .width = g->fieldWidth(f),
                                .format = format, .sum = !footer && r.sums && r.sums(f),
                                .numeric = number || !format.isEmpty(),
                                .totalVariable = footer ? footerVariable(f) : QString()});
    }
    // The document number tells the rows of a report apart where it shows;
    // a wide print repeats it on every sheet, whole.
    if (g->visibleFields().contains(u"djbh"_s, Qt::CaseInsensitive)) spec.keyField = u"djbh"_s;
    report::measureColumns(spec, grid::GridRows(g));
    return report::buildDefaultTemplate(spec);
}

}  // namespace

void printGrid(QWidget* parent, grid::DataGrid* g, const GridReport& r) {
    ui::guarded(parent, kFault, [&] {
        // Hidden fields come after the shown ones: a designed template may name them.
        const grid::GridRows rows(g, grid::GridRows::Columns::All);
        report::Variables totals;
        if (r.footerTotals)
            for (const QString& f : g->fields())
                if (r.footerTotals(f)) totals.insert(footerVariable(f), g->footerText(f, 1));
        report::printReport(parent, contextOf(r), fallbackOf(r, g), rows, totals, {{u"YMemo18"_s, ::gSpUser.czyxm}});
    });
}

void designGrid(QWidget* parent, grid::DataGrid* g, const GridReport& r) {
    ui::guarded(parent, kFault, [&] { shell::designReport(parent, r.key, r.caption, fallbackOf(r, g)); });
}

void restoreGridReport(QWidget* parent, const GridReport& r) {
    ui::guarded(parent, kFault, [&] { report::restoreReport(parent, contextOf(r)); });
}

void exportGrid(grid::DataGrid* g, const QString& baseName, bool withPictures) {
    grid::SaveDialog dialog;
    ui::guarded(g, u"数据导出时发生错误!"_s, [&] {
        grid::ExportGrid(withPictures ? u"Y"_s : u"N"_s, baseName, &dialog, g,
                         withPictures ? goodsPictures(g) : grid::RowPicture{});
    });
}

grid::RowPicture goodsPictures(grid::DataGrid* g) {
    return [g](int row) -> QByteArray {
        const dataset::DataSet* d = g->dataSet();
        const int field = d ? d->fieldIndex(u"spbh"_s) : -1;
        if (field < 0 || row < 0 || row >= d->rowCount()) return {};
        const QString spbh = d->text(row, field);
        if (spbh.isEmpty() || !picture::isSafeGoodsCode(spbh)) return {};
        try {
            if (::gSpSz.wz == 0) return picture::loadPictureBlob(shell::businessDb(), spbh, 1);
            QString path;
            if (::gSpSz.wz == 1) {
                path = picture::cacheFolder() + u'/' + picture::slotFileName(spbh, 1) + u".jpg"_s;
            } else {
                const picture::PictureResult p = picture::picturePath(::gSpSz.lj, spbh, picture::slotFileName(spbh, 1));
                if (!p.ok) return {};
                path = p.path;
            }
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        } catch (const std::exception& e) {
            ui::logFault(e);
            return {};
        }
    };
}

bool discountShown(const QString& settingsKey) {
    if (settingsKey.isEmpty()) return true;
    const QVariant bt =
        shell::businessDb().scalar(u"SELECT bt FROM sp_kdszb WHERE gjz = ? LIMIT 1"_s, {settingsKey});
    return !(bt.isValid() && bt.toString() == u"N"_s);
}

}  // namespace ld::family::reports
