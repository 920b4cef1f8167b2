// Speed of the in-memory dataset at the sizes the reports reach: filling,
// sorting and summing a million rows.
#include <benchmark/benchmark.h>

#include <QString>

#include "kit/dataset/dataset.h"

using namespace Qt::StringLiterals;
using ld::dataset::DataSet;
using ld::dataset::FieldType;
using ld::dataset::SortKey;

namespace {

void define(DataSet& d) {
    d.addField(u"spbh"_s, FieldType::Text);
    d.addField(u"sl"_s, FieldType::Float);
    d.addField(u"je"_s, FieldType::Float);
    d.addField(u"xh"_s, FieldType::Integer);
}

void fill(DataSet& d, int rows) {
    d.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const int k = int((quint64(i) * 2654435761u) % 100000);
        d.appendRow({u"SP%1"_s.arg(k % 20000, 5, 10, QChar(u'0')), double(k % 97), k * 0.01, i});
    }
}

void BM_Fill(benchmark::State& state) {
    for (auto _ : state) {
        DataSet d;
        define(d);
        fill(d, int(state.range(0)));
        benchmark::DoNotOptimize(d.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Fill)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortNumber(benchmark::State& state) {
    DataSet d;
    define(d);
    fill(d, int(state.range(0)));
    bool descending = false;
    for (auto _ : state) {
        d.sort({SortKey{u"je"_s, descending}});
        descending = !descending;
    }
}
BENCHMARK(BM_SortNumber)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortTextThenNumber(benchmark::State& state) {
    DataSet d;
    define(d);
    fill(d, int(state.range(0)));
    bool descending = false;
    for (auto _ : state) {
        d.sort({SortKey{u"spbh"_s, descending}, SortKey{u"sl"_s, true}});
        descending = !descending;
    }
}
BENCHMARK(BM_SortTextThenNumber)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Sum(benchmark::State& state) {
    DataSet d;
    define(d);
    fill(d, int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(d.sum(u"je"_s));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sum)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
