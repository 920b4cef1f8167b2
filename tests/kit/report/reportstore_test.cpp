// Template storage in sp_reportb on both backends.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kit/report/defaulttemplate.h"
#include "kit/report/reportstore.h"
#include "kit/report/templatestream.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::report;

namespace {

ReportTemplate sample(const QString& caption) {
    DefaultTemplateSpec spec;
    spec.caption = caption;
    spec.columns = {{.field = u"spmc"_s, .title = u"商品名称"_s, .width = 120}};
    return buildDefaultTemplate(spec);
}

class ReportStore : public ld::test::DbTest {};

}  // namespace

TEST_F(ReportStore, WithoutARowTheFormsTemplateStays) {
    ReportTemplate t = sample(u"原样"_s);
    const ReportTemplate before = t;
    const StoreResult r = LoadReport(conn(), u"sp_none_frm"_s, &t);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.loaded);
    EXPECT_TRUE(t == before);
}

TEST_F(ReportStore, SaveMakesANewRowInitialAndCurrentThenUpdatesOnlyCurrent) {
    const ReportTemplate first = sample(u"第一版"_s), second = sample(u"第二版"_s);
    ASSERT_TRUE(saveReportToDatabase(conn(), u"sp_cgjhgl_frm"_s, u"采购进货管理"_s, first, u"00001"_s, u"张三"_s).ok);
    ASSERT_TRUE(saveReportToDatabase(conn(), u"sp_cgjhgl_frm"_s, u"采购进货管理"_s, second, u"00002"_s, u"李四"_s).ok);
    auto q = conn().exec(u"SELECT bbmc, zdybb, mrbb, cj_rbh, cj_rxm, cj_rq FROM sp_reportb WHERE bbbh = ?"_s,
                         {u"sp_cgjhgl_frm"_s});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"bbmc"_s), u"采购进货管理"_s);
    EXPECT_EQ(q.text(u"mrbb"_s), writeTemplate(first));
    EXPECT_EQ(q.text(u"zdybb"_s), writeTemplate(second));
    EXPECT_EQ(q.text(u"cj_rbh"_s), u"00002"_s);
    EXPECT_EQ(q.text(u"cj_rxm"_s), u"李四"_s);
    EXPECT_TRUE(q.dateTime(u"cj_rq"_s).isValid());
    EXPECT_FALSE(q.next());

    ReportTemplate loaded;
    const StoreResult r = LoadReport(conn(), u"sp_cgjhgl_frm"_s, &loaded);
    EXPECT_TRUE(r.ok && r.loaded);
    EXPECT_TRUE(loaded == second);
}

TEST_F(ReportStore, RestoreTellsWhetherARowWasRestored) {
    const StoreResult none = RestoreReport(conn(), u"sp_missing_frm"_s, u"00001"_s, u"张三"_s);
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.restored);

    const ReportTemplate first = sample(u"初始"_s), designed = sample(u"设计后"_s);
    ASSERT_TRUE(saveReportToDatabase(conn(), u"k"_s, u"报表"_s, first, u"00001"_s, u"张三"_s).ok);
    ASSERT_TRUE(saveReportToDatabase(conn(), u"k"_s, u"报表"_s, designed, u"00001"_s, u"张三"_s).ok);
    const StoreResult r = RestoreReport(conn(), u"k"_s, u"00003"_s, u"王五"_s);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.restored);
    ReportTemplate loaded;
    ASSERT_TRUE(LoadReport(conn(), u"k"_s, &loaded).ok);
    EXPECT_TRUE(loaded == first);
    EXPECT_EQ(conn().scalar(u"SELECT cj_rxm FROM sp_reportb WHERE bbbh = ?"_s, {u"k"_s}).toString(), u"王五"_s);
}

TEST_F(ReportStore, FailuresAnswerTheSystemsMessages) {
    ReportTemplate t = sample(u"x"_s);
    const ReportTemplate before = t;
    conn().execute(u"INSERT INTO sp_reportb (bbbh, bbmc, zdybb, mrbb) VALUES (?, ?, ?, ?)"_s,
                   {u"broken"_s, u"坏"_s, u"not a template"_s, u""_s});
    StoreResult r = LoadReport(conn(), u"broken"_s, &t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"查询报表出现错误,可能是数据库连接中断引起的!"_s);
    EXPECT_TRUE(t == before);

    conn().failStatement(1);
    r = LoadReport(conn(), u"k"_s, &t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"查询报表时出现错误,可能是数据库连接中断引起的!"_s);

    conn().failStatement(1);
    r = RestoreReport(conn(), u"k"_s, u"1"_s, u"2"_s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"恢复报表时出现错误,可能是数据库连接中断引起的!"_s);

    conn().failStatement(2);
    r = saveReportToDatabase(conn(), u"k2"_s, u"c"_s, t, u"1"_s, u"2"_s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"保存报表到数据库时发生错误!"_s);
    conn().failStatement(0);
    EXPECT_FALSE(conn().exists(u"SELECT 1 FROM sp_reportb WHERE bbbh = ?"_s, {u"k2"_s}));
}

TEST(ReportFile, WriteReadIsIdenticalAndBadFilesAreRefused) {
    QTemporaryDir dir;
    const ReportTemplate t = sample(u"文件"_s);
    const QString path = dir.filePath(u"报表.frf"_s);
    ASSERT_TRUE(saveReportToFile(path, t).ok);
    ReportTemplate back;
    ASSERT_TRUE(loadReportFromFile(path, &back).ok);
    EXPECT_TRUE(back == t);
    EXPECT_FALSE(loadReportFromFile(dir.filePath(u"missing.frf"_s), &back).ok);
    const StoreResult r = saveReportToFile(dir.filePath(u"no/such/folder/x.frf"_s), t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"保存报表到本地时发生错误!"_s);
}

// A link planted at the chosen name is replaced by the saved template; the
// link's target keeps its bytes.
TEST(ReportFile, ALinkAtTheChosenNameIsReplacedNotWrittenThrough) {
    QTemporaryDir dir;
    const QString target = dir.filePath(u"target"_s);
    const QString path = dir.filePath(u"报表.frf"_s);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    ASSERT_TRUE(QFile::link(target, path));
    const ReportTemplate t = sample(u"文件"_s);
    ASSERT_TRUE(saveReportToFile(path, t).ok);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    ReportTemplate back;
    ASSERT_TRUE(loadReportFromFile(path, &back).ok);
    EXPECT_TRUE(back == t);
}
