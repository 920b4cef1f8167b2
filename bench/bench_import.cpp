#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <QFile>

#include "database/accountset.h"
#include "goods/import_ops.h"
#include "kit/db/connection.h"
#include "kit/office/workbook.h"
#include "masterdata/partners_ops.h"
#include "xlsxfile.h"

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

std::unique_ptr<ld::db::Connection> freshAccountSet(const QTemporaryDir& dir) {
    ld::db::ConnectionSettings s;
    s.file = dir.filePath(u"bench.db"_s);
    s.createIfMissing = true;
    auto c = ld::db::Connection::open(s);
    ld::database::initializeAccountSet(*c, {.administratorPassword = u"bench"_s});
    c->execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
    return c;
}

QString writeSheet(const QTemporaryDir& dir, const QString& name, const QByteArray& rows) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(ld::test::makeXlsx(rows));
    return path;
}

// A goods sheet of `count` rows with every caption and numbers in the price
// columns; `blankAt` adds a bordered empty cell far below the data.
QByteArray goodsRows(int count, int blankAt = 0) {
    QByteArray rows = ld::test::xlsxRow(1, ld::goods::importCaptions());
    const int width = int(ld::goods::importCaptions().size());
    for (int i = 0; i < count; ++i) {
        QStringList cells(width);
        cells[0] = u"SP"_s + QString::number(i).rightJustified(7, u'0');
        cells[1] = u"商品"_s + QString::number(i);
        cells[4] = u"个"_s;
        cells[5] = u"12.5"_s;
        cells[13] = u"69"_s + QString::number(i).rightJustified(11, u'0');
        rows += ld::test::xlsxRow(i + 2, cells);
    }
    if (blankAt > 0)
        rows += "<row r=\"" + QByteArray::number(blankAt) + "\"><c r=\"C" + QByteArray::number(blankAt) +
                "\" s=\"1\"/></row>";
    return rows;
}

// Reads the sheet and checks every row the way the import dialog
// does, stopping before the first write: the part whose time must grow
// linearly with the cells used.
void readAndCheck(benchmark::State& state, const QString& path, int expectedRows) {
    QTemporaryDir dbDir;
    auto c = freshAccountSet(dbDir);
    ld::goods::ImportOptions options;
    options.settings.spbh = 0;
    options.askDuplicateNames = false;
    for (auto _ : state) {
        const ld::office::Workbook book = ld::office::readWorkbook(path);
        const ld::office::Sheet& sheet = book.sheets.front();
        const int last = sheet.rowCount() - 1;
        options.checking = [last](int n) { return n < last; };
        const auto o = ld::goods::importGoods(*c, sheet, options);
        if (o.ret != 0) state.SkipWithError(o.message.toStdString().c_str());
        if (last != expectedRows) state.SkipWithError("unexpected row count");
    }
    state.SetItemsProcessed(state.iterations() * expectedRows);
}

void BM_GoodsSheetReadAndCheck(benchmark::State& state) {
    QTemporaryDir dir;
    const int count = int(state.range(0));
    readAndCheck(state, writeSheet(dir, u"goods.xlsx"_s, goodsRows(count)), count);
}

// Three rows and one bordered blank cell at row 60,000: the used range is long,
// the work must not be.
void BM_GoodsSheetWithFarBlankCell(benchmark::State& state) {
    QTemporaryDir dir;
    readAndCheck(state, writeSheet(dir, u"far.xlsx"_s, goodsRows(3, 60000)), 3);
}

// A small crafted sheet: a styled empty cell in the last column of 2,000
// rows. The peak memory of the whole process is reported, and the run fails
// above 200 MB.
void BM_CraftedSheetPeakMemory(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray rows = goodsRows(3);
    for (int r = 5; r < 2005; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\" s=\"1\"/></row>";
    const QString path = writeSheet(dir, u"crafted.xlsx"_s, rows);
    for (auto _ : state) {
        const ld::office::Workbook book = ld::office::readWorkbook(path, ld::office::ReadOptions::forImport());
        benchmark::DoNotOptimize(book.sheets.front().rowCount());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = double(usage.ru_maxrss) / 1024.0;
    state.counters["peak_MB"] = peakMb;
    if (peakMb > 200) state.SkipWithError("peak memory above 200 MB");
}

// Registered first, so the peak is not an earlier benchmark's.
BENCHMARK(BM_CraftedSheetPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GoodsSheetReadAndCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GoodsSheetWithFarBlankCell)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
