#include <gtest/gtest.h>

#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace {

TEST(HasRight, ReadsTheStateAfterTheExactCode) {
    const QString rights = u"04z_3/04a3z_3/04a3f1z_2/04a3f1k1z_1/04a3f1k5z_2/104a3f1k2z_2/"_s;
    struct Case { const char* code; bool granted; };
    for (const Case c : {Case{"04a3f1z", true}, Case{"04a3f1k1z", false}, Case{"04a3f1k5z", true},
                         Case{"04a3f1k2z", false} /* only inside another code */, Case{"04a3f1k9z", false},
                         Case{"", false}}) {
        EXPECT_EQ(ld::shell::hasRight(rights, QString::fromLatin1(c.code)), c.granted) << c.code;
    }
    EXPECT_FALSE(ld::shell::hasRight(u"04a3f1z_"_s, u"04a3f1z"_s)) << "a truncated string grants nothing";
}

}  // namespace
