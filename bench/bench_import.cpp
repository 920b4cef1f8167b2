#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "database/accountset.h"
#include "masterdata/partners_ops.h"

using namespace Qt::StringLiterals;

namespace {

// A sheet of `count` partners in the fixed layout, half with typed codes and
// half left to automatic numbering, each with one contact.
QList<QStringList> partnerSheet(int count) {
    QList<QStringList> rows{ld::masterdata::partnerImportLayout()};
    rows.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        rows << QStringList{i % 2 ? u"KH"_s + n.rightJustified(6, u'0') : QString(),
                            u"往来单位"_s + n,
                            u"某市某路"_s + n + u"号"_s,
                            u"100000"_s,
                            u"139"_s + n.rightJustified(8, u'0'),
                            u"010-"_s + n,
                            {},
                            u"0.95"_s,
                            u"13"_s,
                            {},
                            {},
                            u"联系人"_s + n,
                            u"138"_s + n.rightJustified(8, u'0'),
                            {}};
    }
    return rows;
}

void BM_ImportPartners(benchmark::State& state) {
    const QList<QStringList> sheet = partnerSheet(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ld::db::ConnectionSettings s;
        s.file = dir.filePath(u"bench.db"_s);
        s.createIfMissing = true;
        auto c = ld::db::Connection::open(s);
        ld::database::initializeAccountSet(*c, {.administratorPassword = u"bench"_s});
        state.ResumeTiming();
        const auto r = ld::masterdata::importPartners(*c, sheet, {});
        if (r.ret != 0 || r.imported != state.range(0)) state.SkipWithError(r.message.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportPartners)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
