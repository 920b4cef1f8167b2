#include <gtest/gtest.h>

#include "kit/db/dberror.h"
#include "kit/ui/messages.h"
#include "support/responder.h"

using namespace Qt::StringLiterals;

namespace {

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

}  // namespace
