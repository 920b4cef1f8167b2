// Files made to hurt the readers, each read as its import reads it in a
// process of its own: refused with a message naming the bound it passed, or
// read exactly, while the process's peak resident size grows by less than
// 256 MB and the process lives; right after, in the same process, the
// import's good file reads, and what it read imports.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

#include "craftedfiles.h"
#include "goods/import_ops.h"
#include "masterdata/partners_ops.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::test::CraftedFile;
using ld::test::CraftedImport;

namespace {

constexpr qint64 kGrowthBoundKb = 256 * 1024;

struct ChildRead {
    bool finished = false;  // the child ran to its end, not killed by a signal or abort
    bool ok = false;
    QString error;
    qint64 growthKb = 0;
    qint64 craftedRows = 0;
    QList<QStringList> craftedFirst;  // the first three rows read
    bool goodOk = false;
    QString goodError;
    QList<QStringList> goodRows;
    QString output;  // what the child wrote to its error stream
};

ChildRead readInChild(CraftedImport import, const QString& crafted, const QString& good) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sanitizer's quarantine of freed memory and its store of allocation
    // stacks (a new one for nearly every allocation made through system
    // libraries built without frame pointers) are no memory of the
    // program's: the peak measured is what the reader itself holds.
    env.insert(u"ASAN_OPTIONS"_s,
               env.value(u"ASAN_OPTIONS"_s) + u":quarantine_size_mb=0:malloc_context_size=0"_s);
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(LEDGERDESK_CRAFTED_READ),
            {import == CraftedImport::Goods ? u"goods"_s : u"partners"_s, crafted, good});
    ChildRead r;
    if (!p.waitForFinished(600'000)) return r;
    r.output = QString::fromLocal8Bit(p.readAllStandardError());
    r.finished = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.finished) return r;
    QDataStream s(p.readAllStandardOutput());
    s >> r.ok >> r.error >> r.growthKb >> r.craftedRows >> r.craftedFirst >> r.goodOk >> r.goodError >>
        r.goodRows;
    return r;
}

std::vector<QStringList> storedGoods(ld::db::Connection& c) {
    auto q = c.prepare(u"SELECT spbh, spmc, spdwmc FROM sp_spb ORDER BY spbh"_s);
    q.exec();
    std::vector<QStringList> goods;
    while (q.next()) goods.push_back({q.text(u"spbh"_s), q.text(u"spmc"_s), q.text(u"spdwmc"_s)});
    return goods;
}

std::vector<QStringList> storedPartners(ld::db::Connection& c) {
    auto q = c.prepare(
        u"SELECT wldwbh, wldwmc, dz, bz FROM sp_wldwb WHERE wldwbh IN ('P1', 'P2') ORDER BY wldwbh"_s);
    q.exec();
    std::vector<QStringList> partners;
    while (q.next())
        partners.push_back({q.text(u"wldwbh"_s), q.text(u"wldwmc"_s), q.text(u"dz"_s), q.text(u"bz"_s)});
    return partners;
}

// Code, name and unit of each goods row read, the caption row left out.
std::vector<QStringList> goodsOf(const QList<QStringList>& rows) {
    const QStringList captions = ld::goods::importCaptions();
    const int code = int(captions.indexOf(u"商品编号"_s)), name = int(captions.indexOf(u"商品名称"_s)),
              unit = int(captions.indexOf(u"库存单位"_s));
    std::vector<QStringList> out;
    for (qsizetype i = 1; i < rows.size(); ++i)
        out.push_back({rows[i].value(code), rows[i].value(name), rows[i].value(unit)});
    return out;
}

const std::vector<QStringList> kTwoGoods{{u"A1"_s, u"苹果"_s, u"个"_s}, {u"A2"_s, u"梨"_s, u"个"_s}};

class CraftedFiles : public ld::test::DbTest, public ::testing::WithParamInterface<CraftedFile> {};

TEST_P(CraftedFiles, AreRefusedOrReadWithBoundedMemoryAndTheGoodFileImportsAfter) {
    const CraftedFile& c = GetParam();
    const bool goods = c.import == CraftedImport::Goods;
    QTemporaryDir dir;
    // Named as the import dialogs want, whatever the content.
    const QString crafted = dir.filePath(u"crafted.xls"_s), good = dir.filePath(u"good.xls"_s);
    for (const auto& [path, bytes] :
         {std::pair{crafted, c.bytes()},
          std::pair{good, goods ? ld::test::goodGoodsWorkbook() : ld::test::goodPartnersWorkbook()}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    const ChildRead r = readInChild(c.import, crafted, good);
    ASSERT_TRUE(r.finished) << "the read ended the process: " << r.output.toStdString();
    ASSERT_GE(r.growthKb, 0) << "no peak resident size to read";
    EXPECT_LT(r.growthKb, kGrowthBoundKb) << "peak growth " << r.growthKb / 1024 << " MB";
    std::cout << c.name << ": " << (r.ok ? "read" : "refused") << ", peak growth " << r.growthKb / 1024
              << " MB\n";
    if (!c.message.isEmpty()) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(r.craftedRows, 0);
    } else {
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.craftedRows, c.rows > 0 ? c.rows : 3);  // the captions and every row
        if (goods) {
            EXPECT_EQ(goodsOf(r.craftedFirst), kTwoGoods);
        }
        if (!c.firstRemark.isEmpty()) {
            EXPECT_EQ(r.craftedFirst.value(1).value(ld::goods::importCaptions().indexOf(u"备注"_s)), c.firstRemark);
        }
    }

    // The good file, read right after in the same process, imports whole.
    ASSERT_TRUE(r.goodOk) << r.goodError.toStdString();
    if (goods) {
        conn().execute(u"INSERT INTO sp_dwb (dwmc) VALUES ('个')"_s);
        ld::goods::ImportOptions options;
        options.settings.spbh = 0;
        options.op = {u"00001"_s, u"张三"_s};
        const std::vector<QStringList> rows(r.goodRows.begin(), r.goodRows.end());
        const ld::goods::ImportOutcome o = ld::goods::importGoods(conn(), rows, options);
        ASSERT_EQ(o.ret, 0) << o.message.toStdString();
        EXPECT_EQ(o.imported, 2);
        EXPECT_EQ(storedGoods(conn()), kTwoGoods);
    } else {
        const ld::masterdata::ImportResult o = ld::masterdata::importPartners(
            conn(), r.goodRows, ld::masterdata::readNumbering(conn(), ld::masterdata::CodeKind::Partner));
        ASSERT_EQ(o.ret, 0) << o.message.toStdString();
        EXPECT_EQ(o.imported, 2);
        EXPECT_EQ(storedPartners(conn()),
                  (std::vector<QStringList>{{u"P1"_s, u"甲公司"_s, u"北京路1号"_s, {}},
                                            {u"P2"_s, u"乙公司"_s, {}, u"老客户"_s}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedFiles, ::testing::ValuesIn(ld::test::craftedFiles()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
