#include "kit/grid/exportgrid.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::grid {

QString SaveDialog::getSaveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                    const QStringList& filters, QString* selectedFilter) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(u"SaveDialog1"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the overwrite question is ours
    dialog.setNameFilters(filters);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

office::ExportTable exportTableOf(DataGrid* grid) {
    office::ExportTable t;
    dataset::DataSet* data = grid->dataSet();
    if (!data) return t;
    std::vector<int> sources;
    std::vector<int> decimals;  // a number column's shown decimals, -1 for values as stored
    for (const QString& f : grid->visibleFields()) {
        const int c = data->fieldIndex(f);
        office::ExportColumn::Kind kind = office::ExportColumn::Kind::Text;
        switch (data->field(c).type) {
            case dataset::FieldType::Float:
            case dataset::FieldType::Integer:
                kind = office::ExportColumn::Kind::Number;
                break;
            case dataset::FieldType::Date:
                kind = data->field(c).dateOnly ? office::ExportColumn::Kind::DateOnly
                                               : office::ExportColumn::Kind::Date;
                break;
            case dataset::FieldType::Text:
                break;
        }
        // A title of two rows keeps the bar between them, as the grid names it ("未去税|单价").
        t.columns.push_back({f, grid->columnTitle(f), grid->fieldWidth(f), kind});
        sources.push_back(c);
        const QString& shown = data->field(c).displayFormat;
        decimals.push_back(kind == office::ExportColumn::Kind::Number && !shown.isEmpty()
                               ? dataset::formatDecimals(shown)
                               : -1);
    }
    t.rowCount = data->rowCount();
    // A workbook's number is the one the column shows: rounded to its decimals.
    t.value = [data, sources, decimals](int r, int c) {
        const QVariant v = data->value(r, sources[c]);
        bool ok = false;
        const double d = decimals[c] < 0 || v.isNull() ? 0 : v.toDouble(&ok);
        return ok ? QVariant(dataset::roundTo(d, decimals[c])) : v;
    };
    t.text = [data, sources](int r, int c) { return data->displayText(r, sources[c]); };
    return t;
}

namespace {

// The first extension a filter offers: "CSV文件(*.csv)" gives "csv".
QString firstSuffix(const QString& filter) {
    static const QRegularExpression rx(u"\\*\\.(\\w+)"_s);
    const auto m = rx.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

bool ExportGrid(const QString& withPictures, const QString& baseName, SaveDialog* dialog, DataGrid* grid,
                const RowPicture& picture) {
    if (!grid) return false;
    QWidget* parent = grid->window();
    const bool pictures = withPictures == u"Y"_s;
    if (pictures && !ui::question(parent, u"您将导出带有图片的"_s + QString::number(grid->rowCount()) +
                                              u"笔数据,可能需要的时间较长,真的要导出吗?"_s))
        return false;
    const QStringList filters =
        pictures ? QStringList{u"Microsoft Excel(*.xlsx)"_s}
                 : QStringList{u"Microsoft Excel(*.xlsx)"_s, u"文本文件(*.txt)"_s,
                               u"网页文件(*.htm *.html)"_s, u"CSV文件(*.csv)"_s, u"RTF文件(*.rtf)"_s};
    SaveDialog fallback;
    QString filter = filters.front();
    QString path =
        (dialog ? dialog : &fallback)
            ->getSaveFileName(parent, u"导出"_s, baseName + QDate::currentDate().toString(u"yyyyMMdd"_s),
                              filters, &filter);
    if (path.isEmpty()) return false;
    QFileInfo info(path);
    if (info.suffix().isEmpty()) {
        const QString suffix = firstSuffix(filter.isEmpty() ? filters.front() : filter);
        path += u'.' + (suffix.isEmpty() ? u"xlsx"_s : suffix);
    } else if (info.suffix().compare(u"xls"_s, Qt::CaseInsensitive) == 0) {
        // The workbook written is the current format; its name says so, so
        // a spreadsheet program never meets a file that lies about its kind.
        path += u'x';
    }
    if (pictures) {
        if (office::formatForPath(path) != office::ExportFormat::Xlsx) path += u".xlsx"_s;
    }
    if (QFileInfo::exists(path) && !ui::question(parent, u"这个文件名已经存在,要覆盖吗?"_s, u"确认框"_s))
        return false;

    office::ExportTable table = exportTableOf(grid);
    if (pictures && picture) table.picture = picture;
    bool ok = false;
    int cut = 0;
    try {
        ok = office::writeTable(path, office::formatForPath(path), table, nullptr, &cut);
    } catch (const std::exception& e) {
        ui::logFault(e);
        ok = false;
    }
    if (ok && cut > 0)
        ui::information(parent, u"数据已导出,但有"_s + QString::number(cut) +
                                    u"个单元格的内容超过了表格单元格能容纳的32767个字符,已截断!"_s);
    else
        ui::information(parent, ok ? u"数据导出成功!"_s : u"数据导出时发生错误!"_s);
    return ok;
}

}  // namespace ld::grid
