// A database fault at any statement of a save, audit, un-audit or void run
// from the entry form or the list shows the operator the text of the step
// that failed, and leaves the document as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "family/documentforms.h"
#include "kit/dataset/datasetmodel.h"
#include "kit/grid/datagrid.h"
#include "purchase/receipt_forms.h"
#include "stock/otherstock_forms.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using ld::family::DocumentEntryForm;
using ld::family::DocumentListForm;
using ld::test::findRequired;

namespace {

const QString kSaveFailed = u"保存数据时出现错误!"_s;
const QString kNumberFailed = u"生成编号时出现错误!"_s;
const QString kLinesFailed = u"保存明细时出现错误!"_s;
const QString kLinesNotRead = u"查询明细信息时出现错误!"_s;
const QString kStockNotRead = u"查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!"_s;
const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kAuditFailed = u"审核数据时出现错误,可能是数据库连接中断引起的!"_s;
const QString kUnauditFailed = u"反审数据时出现错误,可能是数据库连接中断引起的!"_s;
const QString kVoidFailed = u"作废数据时出现错误,可能是数据库连接中断引起的!"_s;
const QString kMoneyNotRead = u"查询时出现错误!"_s;
const QString kMoneyNotSaved = u"保存到付款单中时出现错误!"_s;
const QString kMoneyNotRemoved = u"处理付款单时出现错误!"_s;
// A procedure's own fault is shown with its own text.
const QString kProcedureFault = u"执行语句时出现错误"_s;

// Lists compare as one text, so a failure shows both sides readably.
std::string joined(const QStringList& texts) { return texts.join(u" | "_s).toStdString(); }

struct FaultKind {
    const char* name;
    std::function<DocumentListForm*()> list;
    bool money;  // pays with the document: the audit writes a money document, un-audit and void remove it
};

class EntryFaults : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<FaultKind> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        auto& c = conn();
        c.execute(u"INSERT INTO sp_ckb (ckbh, ckmc) VALUES ('01', '总仓')"_s);
        c.execute(u"INSERT INTO sp_wldwb (wldwbh, wldwmc, ty) VALUES ('P01', '华南五金', 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spbj, spty) VALUES ('A001', '螺丝', '个', 10, 12, 'N')"_s);
        c.execute(u"INSERT INTO sp_spb (spbh, spmc, spdwmc, spjj, spbj, spty) VALUES ('B002', '螺母', '个', 3, 4, 'N')"_s);
        c.execute(u"INSERT INTO sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
                  "VALUES ('01', 'A001', 100, 5, 0, 0, 0, 0), ('01', 'B002', 100, 2, 0, 0, 0, 0)"_s);
        ::gSpSz.spfkcstx = 1;  // the negative-stock warning reads the stock at every audit, un-audit and void
    }

    QString text(const QString& sql, const QVariantList& values) { return conn().scalar(sql, values).toString(); }

    // The document as the database holds it: header state, lines and stock.
    QStringList snapshot(const DocumentListForm& list) {
        const auto& k = list.kind();
        QStringList out;
        auto h =
            conn().exec(u"SELECT djbh, sfsh, sfzf, ze FROM "_s + k.tables.headerTable + u" ORDER BY djbh"_s);
        while (h.next())
            out << h.text(u"djbh"_s) + h.text(u"sfsh"_s) + h.text(u"sfzf"_s) + QString::number(h.number(u"ze"_s));
        auto l = conn().exec(u"SELECT djbh, spbh, sl FROM "_s + k.lineSets().front().table + u" ORDER BY id"_s);
        while (l.next()) out << l.text(u"djbh"_s) + l.text(u"spbh"_s) + QString::number(l.number(u"sl"_s));
        auto s = conn().exec(u"SELECT spbh, kcsl FROM sp_spkcb ORDER BY spbh"_s);
        while (s.next()) out << s.text(u"spbh"_s) + QString::number(s.number(u"kcsl"_s));
        out << text(u"SELECT COUNT(*) FROM sp_lsh WHERE lsh > 0"_s, {});
        return out;
    }

    // Runs `action` with statement 1, 2, 3, ... of it failing until `done`
    // says it went through. Gives the message each failed run showed, with
    // runs of the same text kept once, in order; every failed run must show
    // exactly one message and leave the database as it was.
    QStringList faultTexts(const DocumentListForm& list, const char* what, const std::function<void()>& action,
                           const std::function<bool()>& done) {
        QStringList texts;
        for (int n = 1;; ++n) {
            ld::test::ScriptedResponder responder;
            const QStringList before = snapshot(list);
            conn().failStatement(n);
            action();
            conn().failStatement(0);
            if (done()) break;
            QStringList shown;
            for (const auto& m : responder.messages())
                if (m.kind == u"information"_s) shown << m.text;
            QStringList all;
            for (const auto& m : responder.messages()) all << m.kind + u":"_s + m.text;
            EXPECT_EQ(shown.size(), 1) << what << " statement " << n << ": " << all.join(u'|').toStdString();
            if (!shown.isEmpty() && (texts.isEmpty() || texts.back() != shown.back())) texts << shown.back();
            EXPECT_EQ(snapshot(list), before) << what << " statement " << n;
            if (n >= 200) {
                ADD_FAILURE() << what << " never went through";
                break;
            }
        }
        return texts;
    }

    static void setCell(DocumentEntryForm* f, int row, const QString& field, const QVariant& v) {
        auto* m = f->lineGrid()->dataModel();
        m->setData(m->index(row, m->columnOf(field)), v);
    }
    static void addCode(DocumentEntryForm* f, const QString& code) {
        QTest::keyClicks(findRequired<QLineEdit>(f, u"Edit5"_s), code);
        QTest::mouseClick(findRequired<QToolButton>(f, u"SpeedButton7"_s), Qt::LeftButton);
    }
    // A press of the button, also when a narrow window's tool bar keeps it in its overflow.
    static void click(QWidget* form, const char* button) {
        auto* b = findRequired<QToolButton>(form, QString::fromLatin1(button));
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
};

TEST_P(EntryFaults, EveryStepShowsItsOwnText) {
    std::unique_ptr<DocumentListForm> list(GetParam().list());
    list->show();
    const bool sqlite = conn().dialect().isSqlite();

    // A new document: the checks' reads, then the number, the header and the
    // lines. PostgreSQL draws the number and writes the document with one
    // statement; SQLite reads the day, draws the number and writes the header
    // and then the lines, the first line named for the statement that failed.
    std::unique_ptr<DocumentEntryForm> f(list->createEntry(u"add"_s));
    ASSERT_TRUE(f);
    f->show();
    findRequired<QLineEdit>(f.get(), u"Edit3"_s)->setText(u"P01"_s);
    f->Edit3Exit();
    findRequired<QComboBox>(f.get(), u"ComboBox120"_s)->setEditText(u"总仓"_s);
    addCode(f.get(), u"A001"_s);
    addCode(f.get(), u"B002"_s);
    ASSERT_EQ(f->lines()->rowCount(), 2);
    setCell(f.get(), 0, u"sl"_s, 3);
    setCell(f.get(), 1, u"sl"_s, 4);
    if (GetParam().money) findRequired<QLineEdit>(f.get(), u"Edit70"_s)->setText(u"10"_s);
    const QStringList add = faultTexts(*list, "add", [&] { click(f.get(), "SpeedButton2"); },
                                       [&] { return !f->number().isEmpty(); });
    const QStringList expectedAdd = sqlite ? QStringList{kSaveFailed, kNumberFailed, kSaveFailed,
                                                         u"保存商品编号A001时出现错误!"_s}
                                           : QStringList{kSaveFailed, kNumberFailed};
    EXPECT_EQ(joined(add), joined(expectedAdd));
    const QString djbh = f->number();
    ASSERT_FALSE(djbh.isEmpty());
    f.reset();

    // An update: the checks' reads, the header locked, the lines changed, the header written.
    list->reload(djbh);
    f.reset(list->createEntry(u"update"_s));
    ASSERT_TRUE(f);
    f->show();
    setCell(f.get(), 0, u"sl"_s, 5);
    addCode(f.get(), u"A001"_s);
    const QStringList update = faultTexts(*list, "update", [&] { click(f.get(), "SpeedButton2"); },
                                          [&] { return f->saved(); });
    EXPECT_EQ(joined(update), joined((QStringList{kSaveFailed, kLinesFailed, kSaveFailed})));

    // The entry form's audit: the header's state, the stored lines, the
    // stock the audit would leave, then the audit itself, which holds the
    // header's warehouse to the list on the header it reads under its lock.
    const auto audited = [&] {
        return text(u"SELECT sfsh FROM "_s + list->kind().tables.headerTable + u" WHERE djbh = ?"_s,
                    {djbh}) == u"Y"_s;
    };
    // The procedure runs first; a document that paid money then gets its
    // money document, numbered apart on SQLite, before the header is marked.
    // Neither backend reads the server's time with a statement of its own:
    // PostgreSQL's BEGIN brings it, SQLite's is this machine's clock.
    QStringList auditTexts{kFault, kLinesNotRead, kStockNotRead};
    auditTexts << kProcedureFault;
    if (GetParam().money)
        auditTexts << kAuditFailed << (sqlite ? QStringList{kNumberFailed, kMoneyNotSaved} : QStringList{kMoneyNotSaved})
                   << kAuditFailed;
    const QStringList audit = faultTexts(*list, "audit", [&] { click(f.get(), "SpeedButton60"); }, audited);
    EXPECT_EQ(joined(audit), joined(auditTexts));
    f.reset();

    // Un-audit and void from the list, the audit between them from the list.
    list->reload(djbh);
    // As the audit, un-audit and void read the stored lines once the header passed.
    const auto undoTexts = [&](const QString& failed) {
        QStringList texts{kFault, kLinesNotRead, kStockNotRead};
        if (GetParam().money) texts << kMoneyNotRead;
        texts << kProcedureFault;
        if (GetParam().money) texts << failed << kMoneyNotRemoved << failed;
        return texts;
    };
    const QStringList unaudit =
        faultTexts(*list, "unaudit", [&] { click(list.get(), "SpeedButton7"); }, [&] { return !audited(); });
    EXPECT_EQ(joined(unaudit), joined(undoTexts(kUnauditFailed)));
    const QStringList listAudit =
        faultTexts(*list, "list audit", [&] { click(list.get(), "SpeedButton60"); }, audited);
    EXPECT_EQ(joined(listAudit), joined(auditTexts));
    const auto voided = [&] {
        return text(u"SELECT sfzf FROM "_s + list->kind().tables.headerTable + u" WHERE djbh = ?"_s,
                    {djbh}) == u"Y"_s;
    };
    const QStringList voiding = faultTexts(*list, "void", [&] { click(list.get(), "SpeedButton8"); }, voided);
    EXPECT_EQ(joined(voiding), joined(undoTexts(kVoidFailed)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntryFaults,
                         ::testing::Values(FaultKind{"receipt", [] { return new Tsp_cgjhgl_frm; }, true},
                                           FaultKind{"other_stock_out", [] { return new Tsp_spckgl_frm; }, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
