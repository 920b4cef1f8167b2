#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "database/accountset.h"
#include "database/numbering.h"
#include "datagen.h"
#include "kit/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<ld::db::Connection> freshAccountSet(QTemporaryDir& dir) {
    return ld::bench::newSqliteAccountSet(dir.filePath(u"bench.db"_s));
}

void BM_NextDocumentNumber(benchmark::State& state) {
    QTemporaryDir dir;
    auto c = freshAccountSet(dir);
    c->execute(u"CREATE TABLE t_docs (djbh TEXT)"_s);
    for (auto _ : state) {
        ld::db::Transaction tx(*c);
        benchmark::DoNotOptimize(ld::database::nextDocumentNumber(*c, u"CJ"_s, u"采购进货"_s, u"t_docs"_s, {2026, 1, 1}));
        tx.commit();
    }
}
BENCHMARK(BM_NextDocumentNumber);

void BM_GenericFill(benchmark::State& state) {
    QTemporaryDir dir;
    auto c = freshAccountSet(dir);
    ld::bench::DataGenerator gen(*c, {});
    for (auto _ : state) gen.fillGeneric(u"sp_czrzb"_s, int(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenericFill)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
