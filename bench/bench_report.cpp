// Laying out and writing a long report: a 10,000-line document to PDF.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "kit/db/connection.h"
#include "kit/report/defaulttemplate.h"
#include "kit/report/layout.h"
#include "kit/report/renderer.h"

using namespace Qt::StringLiterals;
using namespace ld::report;

namespace {

TableRows documentLines(int count) {
    TableRows rows({u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s});
    for (int i = 1; i <= count; ++i)
        rows.addRow({u"SP%1"_s.arg(i, 6, 10, QChar(u'0')), u"商品%1号"_s.arg(i), double(i % 9 + 1), 12.5 * (i % 40)});
    return rows;
}

ReportTemplate documentTemplate() {
    DefaultTemplateSpec spec;
    spec.caption = u"采购进货单"_s;
    spec.document = true;
    spec.columns = {{.field = u"spbh"_s, .title = u"商品编号"_s, .width = 90},
                    {.field = u"spmc"_s, .title = u"商品名称"_s, .width = 200},
                    {.field = u"sl"_s, .title = u"数量"_s, .width = 70, .format = u"0.##"_s, .sum = true, .numeric = true},
                    {.field = u"je"_s, .title = u"金额"_s, .width = 90, .format = u"0.00"_s, .sum = true, .numeric = true}};
    return buildDefaultTemplate(spec);
}

void BM_Layout10k(benchmark::State& state) {
    const TableRows rows = documentLines(10000);
    const ReportTemplate t = documentTemplate();
    for (auto _ : state) benchmark::DoNotOptimize(layoutReport(t, rows).pageCount);
}
BENCHMARK(BM_Layout10k)->Unit(benchmark::kMillisecond);

void BM_Pdf10k(benchmark::State& state) {
    const TableRows rows = documentLines(10000);
    const LaidOutReport r = layoutReport(documentTemplate(), rows);
    QTemporaryDir dir;
    for (auto _ : state) benchmark::DoNotOptimize(exportPdf(r, dir.filePath(u"r.pdf"_s)));
    state.counters["pages"] = r.pageCount;
}
BENCHMARK(BM_Pdf10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
