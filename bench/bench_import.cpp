#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <map>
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

// The shapes of a sheet an import's time per cell is compared across: an
// ordinary goods sheet (the captions A1..U1, two goods, then rows of one
// number) and the same with one more caption in the format's last column
// and the first goods' cells written in reverse order.
enum class Shape { Ordinary, CaptionInXfd };

// The one number of each later row stands under 备注, which the import
// reads and passes over: every row is visited, none is refused.
QByteArray shapedWorkbook(Shape shape, qint64 rows) {
    QStringList captions = ld::goods::importCaptions();
    if (shape == Shape::CaptionInXfd) {
        captions.resize(16384);
        captions.back() = u"右"_s;
    }
    QByteArray head = ld::test::xlsxRow(1, captions);
    QByteArray first = "<c r=\"A2\" t=\"inlineStr\"><is><t>SP1</t></is></c>"
                       "<c r=\"B2\" t=\"inlineStr\"><is><t>商品1</t></is></c>"
                       "<c r=\"E2\" t=\"inlineStr\"><is><t>个</t></is></c>";
    if (shape == Shape::CaptionInXfd)
        first = "<c r=\"E2\" t=\"inlineStr\"><is><t>个</t></is></c>"
                "<c r=\"B2\" t=\"inlineStr\"><is><t>商品1</t></is></c>"
                "<c r=\"A2\" t=\"inlineStr\"><is><t>SP1</t></is></c>";
    head += "<row r=\"2\">" + first + "</row>";
    const int remark = int(ld::goods::importCaptions().indexOf(u"备注"_s));
    const QByteArray column(1, char('A' + remark));
    return ld::test::craftedXlsx({ld::test::worksheetPart(
        head,
        [column](qint64 i) {
            const QByteArray r = QByteArray::number(i + 3);
            return "<row r=\"" + r + "\"><c r=\"" + column + r + "\"><v>" + QByteArray::number(i % 1000) +
                   "</v></c></row>";
        },
        rows)});
}

// Nanoseconds per kept cell of each shape by its rows, for the table printed
// at the end.
std::map<std::pair<Shape, qint64>, double>& perCell() {
    static std::map<std::pair<Shape, qint64>, double> m;
    return m;
}

// The goods import of a shaped sheet as the dialog runs it: the read, then
// every row checked, stopping before the first write.
void BM_ImportTimePerCell(benchmark::State& state) {
    const auto shape = Shape(state.range(0));
    const qint64 rows = state.range(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shaped.xlsx"_s);
    {
        QFile f(path);
        const QByteArray bytes = shapedWorkbook(shape, rows);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) state.SkipWithError("cannot write");
    }
    QTemporaryDir dbDir;
    auto c = freshAccountSet(dbDir);
    ld::goods::ImportOptions options;
    options.settings.spbh = 0;
    options.askDuplicateNames = false;
    qint64 cells = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ld::office::Workbook book = ld::office::readWorkbook(path, ld::office::ReadOptions::forImport());
        if (!book.ok) {
            state.SkipWithError(book.error.toStdString().c_str());
            break;
        }
        const ld::office::Sheet& sheet = book.sheets.front();
        const int last = sheet.rowCount() - 1;
        options.checking = [last](int n) { return n < last; };
        const auto o = ld::goods::importGoods(*c, sheet, options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (o.ret != 0) state.SkipWithError(o.message.toStdString().c_str());
        if (last != rows + 1) state.SkipWithError("unexpected row count");
        cells = 0;
        for (int r = 0; r <= last; ++r) cells += qint64(sheet.row(r).size());
    }
    if (cells > 0 && state.iterations() > 0) {
        const double ns = seconds * 1e9 / double(state.iterations()) / double(cells);
        perCell()[{shape, rows}] = ns;
        state.counters["ns_per_cell"] = ns;
        state.counters["cells"] = double(cells);
    }
}

// Each shape's time per cell beside its time at the fewest rows (flat: about
// 1), and the shape with the far caption beside the ordinary one at the same
// rows (about 1).
void printPerCellRatios() {
    const auto& m = perCell();
    if (m.empty()) return;
    std::printf("\nimport time per kept cell (ns)\n%10s %12s %12s %10s %10s %10s\n", "rows", "ordinary",
                "XFD caption", "XFD/ord", "ord/first", "XFD/first");
    const auto at = [&m](Shape s, qint64 r) {
        const auto it = m.find({s, r});
        return it == m.end() ? 0.0 : it->second;
    };
    qint64 first = -1;
    for (const auto& [key, ns] : m) {
        if (key.first != Shape::Ordinary) continue;
        if (first < 0) first = key.second;
        const double o = at(Shape::Ordinary, key.second), x = at(Shape::CaptionInXfd, key.second);
        const double o1 = at(Shape::Ordinary, first), x1 = at(Shape::CaptionInXfd, first);
        std::printf("%10lld %12.1f %12.1f %10.2f %10.2f %10.2f\n", static_cast<long long>(key.second), o, x,
                    o > 0 ? x / o : 0.0, o1 > 0 ? o / o1 : 0.0, x1 > 0 ? x / x1 : 0.0);
    }
}

// Registered first, so the peak is not an earlier benchmark's.
BENCHMARK(BM_CraftedSheetPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GoodsSheetReadAndCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GoodsSheetWithFarBlankCell)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTimePerCell)
    ->ArgsProduct({{int(Shape::Ordinary), int(Shape::CaptionInXfd)}, {1000, 10'000, 100'000, 999'000}})
    ->ArgNames({"shape", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    ld::db::prepareProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printPerCellRatios();
    return 0;
}
