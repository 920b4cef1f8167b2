// Workbooks made to hurt the reader: each is refused with a message naming
// the bound it passed, or imported exactly, while the read grows the process
// by less than 512 MB and never aborts it. Each read runs in a child process
// of its own, so its peak is measured alone and a crash would show as the
// child's death instead of ending the suite.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QTemporaryDir>

#include "goods/import_ops.h"
#include "kit/office/xlsxfile.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::goods;
using ld::office::ReadOptions;
using ld::test::CraftedPart;
using ld::test::repeatedPart;

namespace {

constexpr qint64 kMemoryBoundKb = 512 * 1024;

struct ChildRead {
    bool finished = false;  // the child ran to its end, not killed by a signal or abort
    bool ok = false;
    QString error;
    qint64 growthKb = 0;    // peak resident size over the size at the start of the read
    std::vector<QStringList> rows;
};

// Reads `path` as the goods import does, in a forked child, and hands back
// what it read and how much its peak resident size grew.
ChildRead readInChild(const QString& path) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        bool ok = false;
        QString error;
        std::vector<QStringList> rows;
        {
            const ld::office::Workbook wb = ld::office::readWorkbook(path, ReadOptions::forImport());
            ok = wb.ok;
            error = wb.error;
            if (wb.ok && !wb.sheets.empty()) rows = importRows(wb.sheets.front());
        }
        getrusage(RUSAGE_SELF, &after);
        QByteArray out;
        {
            QDataStream s(&out, QIODevice::WriteOnly);
            s << ok << error << qint64(after.ru_maxrss - before.ru_maxrss) << qint64(rows.size());
            for (const QStringList& r : rows) s << r;
        }
        for (qsizetype at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + at, size_t(out.size() - at));
            if (n <= 0) _exit(2);
            at += n;
        }
        close(fds[1]);
        _exit(0);  // no exit handlers: the parent owns the test's resources
    }
    close(fds[1]);
    QByteArray in;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRead r;
    r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.finished) return r;
    QDataStream s(in);
    qint64 count = 0;
    s >> r.ok >> r.error >> r.growthKb >> count;
    r.rows.resize(size_t(count));
    for (QStringList& row : r.rows) s >> row;
    return r;
}

QByteArray captionsRow() { return ld::test::xlsxRow(1, importCaptions()); }

// Row `row` of one goods item: code, name and unit under their captions.
QByteArray goodsRow(int row, const QString& code, const QString& name) {
    QStringList cells;
    for (const QString& caption : importCaptions())
        cells << (caption == u"商品编号"_s ? code : caption == u"商品名称"_s ? name
                                            : caption == u"库存单位"_s  ? u"个"_s
                                                                         : QString());
    return ld::test::xlsxRow(row, cells);
}

const QByteArray kSharedHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// The two goods every accepted workbook carries above what makes it crafted.
QByteArray twoGoods() { return captionsRow() + goodsRow(2, u"A1"_s, u"苹果"_s) + goodsRow(3, u"A2"_s, u"梨"_s); }

CraftedPart sheet(std::function<QByteArray(qint64)> unit, qint64 count, std::optional<quint32> claimed = {}) {
    return ld::test::worksheetPart(twoGoods(), std::move(unit), count, claimed);
}

// 96 MB of number cells: half as much again as the part bound, 100 KB packed.
CraftedPart hugeSheet(std::optional<quint32> claimed = {}) { return ld::test::hugeWorksheetPart(96LL << 20, claimed); }

struct CraftedCase {
    const char* name;
    std::function<std::vector<CraftedPart>()> parts;
    QString message;  // empty: imported, the two goods and nothing else
};

const QString kUnreadable = u"无法读取该文件,它不是有效的Excel工作簿或已经损坏!"_s;

const CraftedCase kCases[] = {
    {"huge_inflated_part", [] { return std::vector{hugeSheet()}; },
     u"工作簿中的xl/worksheets/sheet1.xml解压后超过64MB的上限,不能读取该文件!"_s},
    {"part_claiming_less_than_it_holds", [] { return std::vector{hugeSheet(4096)}; }, kUnreadable},
    {"part_claiming_more_than_it_holds",
     [] { return std::vector{sheet([](qint64) { return QByteArray(); }, 0, 60u << 20)}; },
     kUnreadable},
    {"millions_of_value_cells",
     [] {
         const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(21) + "</row>";
         return std::vector{sheet([row](qint64) { return row; }, 150'000)};
     },
     u"工作簿中有值的单元格超过1000000个的上限,不能读取该文件!"_s},
    {"millions_of_value_cells_right_of_the_captions",
     [] {
         // 150 rows of 16000 cells each, all right of the 21 captions.
         const QByteArray cells = QByteArray("<c><v>1</v></c>").repeated(16000);
         return std::vector{sheet(
             [cells](qint64 i) { return "<row r=\"" + QByteArray::number(i + 4) + "\"><c r=\"Z" +
                                        QByteArray::number(i + 4) + "\"><v>1</v></c>" + cells + "</row>"; },
             150)};
     },
     {}},
    {"millions_of_shared_strings",
     [] {
         return std::vector{sheet([](qint64) { return QByteArray(); }, 0),
                            CraftedPart{"xl/sharedStrings.xml",
                                        repeatedPart(kSharedHead, [](qint64) { return QByteArray("<si><t>a</t></si>"); },
                                                     2'000'000, "</sst>"),
                                        {}}};
     },
     u"工作簿的共享文本超过1000000条的上限,不能读取该文件!"_s},
    {"shared_strings_too_long_together",
     [] {
         const QByteArray text = "<si><t>" + QByteArray(8 << 20, 'x') + "</t></si>";
         return std::vector{sheet([](qint64) { return QByteArray(); }, 0),
                            CraftedPart{"xl/sharedStrings.xml",
                                        repeatedPart(kSharedHead, [text](qint64) { return text; }, 5, "</sst>"),
                                        {}}};
     },
     u"工作簿的共享文本总长超过33554432个字符的上限,不能读取该文件!"_s},
    {"a_million_styled_empty_rows",
     [] {
         return std::vector{sheet(
             [](qint64 i) {
                 const QByteArray r = QByteArray::number(i + 4);
                 return "<row r=\"" + r + "\" s=\"1\" customFormat=\"1\"/>";
             },
             1'000'000)};
     },
     {}},
};

const std::vector<QStringList> kTwoGoods{{u"A1"_s, u"苹果"_s, u"个"_s}, {u"A2"_s, u"梨"_s, u"个"_s}};

std::vector<QStringList> storedGoods(ld::db::Connection& c) {
    auto q = c.prepare(u"SELECT spbh, spmc, spdwmc FROM sp_spb ORDER BY spbh"_s);
    q.exec();
    std::vector<QStringList> goods;
    while (q.next()) goods.push_back({q.text(u"spbh"_s), q.text(u"spmc"_s), q.text(u"spdwmc"_s)});
    return goods;
}

class CraftedWorkbook : public ld::test::DbTest, public ::testing::WithParamInterface<CraftedCase> {};

TEST_P(CraftedWorkbook, IsRefusedOrImportedWithBoundedMemory) {
    const CraftedCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"crafted.xls"_s);  // named as the import dialog wants
    ASSERT_TRUE(ld::test::writeCraftedXlsx(path, c.parts()));

    const ChildRead r = readInChild(path);
    ASSERT_TRUE(r.finished) << "the read ended the process";
    EXPECT_LT(r.growthKb, kMemoryBoundKb) << "peak growth " << r.growthKb / 1024 << " MB";
    ImportOptions options;
    options.settings.spbh = 0;
    options.op = {u"00001"_s, u"张三"_s};
    if (!c.message.isEmpty()) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
        EXPECT_TRUE(r.rows.empty());
    } else {
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
        const ImportOutcome o = importGoods(conn(), r.rows, options);
        ASSERT_EQ(o.ret, 0) << o.message.toStdString();
        EXPECT_EQ(o.imported, 2);
    }
    // Exactly the goods of the accepted workbooks, field by field; none of a refused one.
    if (c.message.isEmpty())
        EXPECT_EQ(storedGoods(conn()), kTwoGoods);
    else
        EXPECT_TRUE(storedGoods(conn()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CraftedWorkbook, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A refusal leaves nothing behind in the reading process: the next good
// workbook reads whole.
TEST(CraftedWorkbookThenGood, TheNextWorkbookReads) {
    QTemporaryDir dir;
    const QString crafted = dir.filePath(u"crafted.xls"_s), good = dir.filePath(u"good.xls"_s);
    ASSERT_TRUE(ld::test::writeCraftedXlsx(crafted, {hugeSheet(4096)}));
    ASSERT_TRUE(ld::test::writeCraftedXlsx(good, {sheet([](qint64) { return QByteArray(); }, 0)}));
    const ld::office::Workbook refused = ld::office::readWorkbook(crafted, ReadOptions::forImport());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, kUnreadable);
    const ld::office::Workbook wb = ld::office::readWorkbook(good, ReadOptions::forImport());
    ASSERT_TRUE(wb.ok) << wb.error.toStdString();
    const std::vector<QStringList> rows = importRows(wb.sheets.front());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], importCaptions());
    EXPECT_EQ(rows[2].value(importCaptions().indexOf(u"商品名称"_s)), u"梨"_s);
}

}  // namespace
