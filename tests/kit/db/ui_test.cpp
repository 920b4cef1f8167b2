#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "kit/dataset/dataset.h"
#include "kit/db/dberror.h"
#include "kit/db/refusal.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "kit/ui/savepath.h"
#include "support/responder.h"

using namespace Qt::StringLiterals;

namespace {

struct SavePathCase {
    const char* name;
    const char* typed;      // relative to the folder, "" for a cancelled dialog
    const char* existing;   // a file already there, "" for none
    bool answer;            // the operator's answer, when asked
    const char* expected;   // the file written, "" for none
    bool asked;
};

class SavePaths : public ::testing::TestWithParam<SavePathCase> {};

// The suffix is added before the file is looked for, so a name typed
// without it is asked about as 导出PDF asks.
TEST_P(SavePaths, TheNameWrittenIsTheOneAskedAbout) {
    const SavePathCase& c = GetParam();
    QTemporaryDir dir;
    if (*c.existing) {
        QFile f(dir.filePath(QString::fromUtf8(c.existing)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ld::test::ScriptedResponder responder;
    responder.answer(c.answer);
    const QString typed = *c.typed ? dir.filePath(QString::fromUtf8(c.typed)) : QString();
    const QString path = ld::ui::confirmSavePath(nullptr, typed, {u".jpg"_s, u".jpeg"_s});
    EXPECT_EQ(path, *c.expected ? dir.filePath(QString::fromUtf8(c.expected)) : QString());
    EXPECT_EQ(responder.saw(u"这个文件名已经存在,要覆盖吗?"_s), c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavePaths,
    ::testing::Values(SavePathCase{"new_name_gets_the_suffix", "a", "", true, "a.jpg", false},
                      SavePathCase{"typed_without_suffix_existing_kept", "a", "a.jpg", false, "", true},
                      SavePathCase{"typed_without_suffix_existing_replaced", "a", "a.jpg", true, "a.jpg", true},
                      SavePathCase{"typed_with_suffix_existing_kept", "a.jpeg", "a.jpeg", false, "", true},
                      SavePathCase{"other_suffix_is_kept_and_extended", "a.png", "a.png", true, "a.png.jpg", false},
                      SavePathCase{"cancelled", "", "", true, "", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Messages, ResponderRecordsAndAnswers) {
    ld::test::ScriptedResponder r;
    r.answer(false);
    ld::ui::information(nullptr, u"保存成功!"_s);
    EXPECT_FALSE(ld::ui::question(nullptr, u"真的要退出本系统吗?"_s));
    EXPECT_TRUE(ld::ui::question(nullptr, u"again?"_s));  // default answer
    ASSERT_EQ(r.messages().size(), 3u);
    EXPECT_EQ(r.messages()[0].caption, u"信息框"_s);
    EXPECT_EQ(r.messages()[1].kind, u"question"_s);
    EXPECT_TRUE(r.saw(u"保存成功!"_s));
}

TEST(Messages, GuardedShowsTheFixedMessageAndSwallowsTheFault) {
    ld::test::ScriptedResponder r;
    const QString fixed = u"查询报表时出现错误,可能是数据库连接中断引起的!"_s;
    EXPECT_FALSE(ld::ui::guarded(nullptr, fixed, [] { throw ld::db::DbError(u"x"_s, u"SELECT 1"_s, u"gone"_s); }));
    EXPECT_FALSE(ld::ui::guarded(nullptr, fixed, [] { throw std::runtime_error("other"); }));
    EXPECT_TRUE(ld::ui::guarded(nullptr, fixed, [] {}));
    EXPECT_EQ(r.texts(), (QStringList{fixed, fixed}));
}

// A refusal is no fault: the guard shows the refusal's own text, whatever
// the handler's fixed message, and the program goes on with the next step.
TEST(Messages, GuardedShowsARefusalsOwnMessage) {
    ld::test::ScriptedResponder r;
    const QString fixed = u"处理数据时出现错误!"_s;
    EXPECT_FALSE(ld::ui::guarded(nullptr, fixed, [] { throw ld::db::Refusal(u"商品编号A的库存单价太大了!"_s); }));
    EXPECT_TRUE(ld::ui::guarded(nullptr, fixed, [] {}));
    EXPECT_EQ(r.texts(), (QStringList{u"商品编号A的库存单价太大了!"_s}));
}

// A before-post hook that throws a refusal refuses the row as one that
// returns its message: the row stays in its edit state with the message.
TEST(Messages, ARefusalThrownBeforePostRefusesTheRow) {
    ld::dataset::DataSet d;
    d.addField(u"sl"_s, ld::dataset::FieldType::Float);
    bool refuse = true;
    d.addBeforePost([&refuse](ld::dataset::DataSet&, QString&) {
        if (refuse) throw ld::db::Refusal(u"输入的数量太大了!"_s);
        return true;
    });
    d.append();
    d.set(u"sl"_s, 1.0);
    EXPECT_FALSE(d.post());
    EXPECT_EQ(d.lastError(), u"输入的数量太大了!"_s);
    EXPECT_EQ(d.state(), ld::dataset::State::Insert);
    refuse = false;
    EXPECT_TRUE(d.post());
    EXPECT_EQ(d.rowCount(), 1);
}

// Long messages break after a punctuation mark, never leaving the last
// character or two of a word alone on a line; short ones stay on one line.
// The real box shows each line whole.
TEST(Messages, LongMessagesBreakAtPunctuationAndShowEachLineWhole) {
    const QString stocktake = u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s;
    const QString unaudit = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s;
    const QString shortOne = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s;
    const QFontMetrics fm(QApplication::font());
    const auto isMark = [](QChar c) { return QStringView(u",!?").contains(c); };
    for (const QString& text : {stocktake, unaudit, shortOne}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList lines = ld::ui::messageLines(text, fm).split(u'\n');
        EXPECT_EQ(lines.join(QString()), text);
        for (const QString& line : lines) {
            EXPECT_TRUE(isMark(line.back())) << line.toStdString() << ": a line ends at a mark";
            EXPECT_GE(line.size(), 7) << line.toStdString();
        }
    }
    EXPECT_EQ(ld::ui::messageLines(stocktake, fm).split(u'\n'),
              QStringList({u"此仓库必须处于盘点开启中,"_s, u"可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s}));
    EXPECT_EQ(ld::ui::messageLines(unaudit, fm).split(u'\n').last(), u"真的要反审吗?"_s);
    EXPECT_EQ(ld::ui::messageLines(shortOne, fm), shortOne) << "a short message stays on one line";
    // Without a mark the pieces are even.
    const QStringList even = ld::ui::messageLines(QString(40, u'中'), fm).split(u'\n');
    EXPECT_EQ(even, QStringList({QString(20, u'中'), QString(20, u'中')}));

    for (const QString& text : {stocktake, unaudit, shortOne}) {
        SCOPED_TRACE(text.toStdString());
        QString shown;
        QFont font;
        bool whole = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
            shown = label->text();
            font = label->font();
            whole = true;
            for (const QString& line : shown.split(u'\n'))
                whole = whole && label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width();
            box->accept();
        });
        ld::ui::information(nullptr, text);
        EXPECT_EQ(shown, ld::ui::messageLines(text, QFontMetrics(font)));
        EXPECT_EQ(shown.contains(u'\n'), text != shortOne);
        EXPECT_TRUE(whole) << "the box breaks no line of its own";
    }
}

// Esc in a grid closes the window the grid lies in: a dialog opened over a
// form of the main window's area closes itself, never the form beneath.
TEST(Keys, EscInADialogsGridClosesTheDialogNotTheFormBeneath) {
    QMdiArea area;
    auto* form = new QWidget;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(form);
    area.show();
    sub->show();
    QPointer<QWidget> alive = form;
    QDialog dialog(form);
    auto* grid = new QTableView(&dialog);
    ld::ui::escapeCloses(grid);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog closed";
    ASSERT_TRUE(alive) << "the form beneath stays";
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
