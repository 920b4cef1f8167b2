// Grid export to a workbook against writing the same cells with
// libxlsxwriter directly: the export should stay within twice the direct time.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QTemporaryDir>

#include "kit/dataset/dataset.h"
#include "kit/office/export.h"

using namespace Qt::StringLiterals;
using ld::dataset::DataSet;
using ld::dataset::FieldType;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

// Ten text and ten number columns, like a wide document-line list.
DataSet& rows() {
    static DataSet d;
    if (d.fieldCount() == 0) {
        for (int c = 0; c < kColumns; ++c)
            d.addField(u"f%1"_s.arg(c), c % 2 ? FieldType::Float : FieldType::Text);
        d.reserve(kRows);
        QVariantList row;
        for (int r = 0; r < kRows; ++r) {
            row.clear();
            for (int c = 0; c < kColumns; ++c)
                row << (c % 2 ? QVariant(r * 0.5 + c) : QVariant(u"商品%1-%2"_s.arg(r).arg(c)));
            d.appendRow(row);
        }
    }
    return d;
}

void BM_ExportGridTable(benchmark::State& state) {
    DataSet& d = rows();
    QTemporaryDir dir;
    ld::office::ExportTable t;
    for (int c = 0; c < kColumns; ++c)
        t.columns.push_back(
            {d.field(c).name, d.field(c).name, 80,
             c % 2 ? ld::office::ExportColumn::Kind::Number : ld::office::ExportColumn::Kind::Text});
    t.rowCount = d.rowCount();
    t.value = [&d](int r, int c) { return d.value(r, c); };
    t.text = [&d](int r, int c) { return d.displayText(r, c); };
    for (auto _ : state) {
        if (!ld::office::writeTable(dir.filePath(u"grid.xlsx"_s), ld::office::ExportFormat::Xlsx, t))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportGridTable)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DirectLibxlsxwriter(benchmark::State& state) {
    DataSet& d = rows();
    QTemporaryDir dir;
    const QByteArray path = QDir::toNativeSeparators(dir.filePath(u"direct.xlsx"_s)).toLocal8Bit();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), d.field(c).name.toUtf8().constData(), nullptr);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (c % 2)
                    worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), d.number(r, c), nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c),
                                           d.text(r, c).toUtf8().constData(), nullptr);
            }
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("direct write failed");
    }
}
BENCHMARK(BM_DirectLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
