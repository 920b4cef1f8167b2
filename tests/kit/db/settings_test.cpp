#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "kit/settings/scramble.h"
#include "kit/settings/settings.h"

using namespace Qt::StringLiterals;

namespace {

TEST(Scramble, RoundTripsAndHidesTheValue) {
    for (const QString& s : {u"localhost"_s, u"5432"_s, u"sa"_s, u"账套数据库"_s, u"a=b;c\\d\"e'"_s}) {
        const QString hidden = ld::settings::scramble(s);
        EXPECT_NE(hidden, s);
        EXPECT_FALSE(hidden.contains(s));
        EXPECT_EQ(ld::settings::unscramble(hidden), s);
    }
    EXPECT_EQ(ld::settings::scramble(QString()), QString());
    EXPECT_EQ(ld::settings::unscramble(u"plain text"_s), QString());
}

TEST(IniFile, DeclaredSettingsFallBackAndPersist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.ini"_s);
    constexpr ld::settings::Setting<const char*> kShowing{"sp", "Showing", ""};
    constexpr ld::settings::Setting<int> kCount{"sp", "count", 7};
    {
        ld::settings::IniFile ini(path);
        EXPECT_EQ(ini.text(kShowing), QString());
        EXPECT_EQ(ini.number(kCount), 7);
        ini.setText(kShowing, u"N"_s);
        ini.setValue(u"cgjhgl"_s, u"bs"_s, u"0"_s);
        ini.setValue(u"sp"_s, u"Initial Catalog"_s, u"演示账套"_s);
    }
    ld::settings::IniFile again(path);
    EXPECT_EQ(again.text(kShowing), u"N"_s);
    EXPECT_EQ(again.value(u"cgjhgl"_s, u"bs"_s), u"0"_s);
    EXPECT_EQ(again.value(u"sp"_s, u"Initial Catalog"_s), u"演示账套"_s);
}

}  // namespace
