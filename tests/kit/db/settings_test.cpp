#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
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

// Values that need the INI escapes: the program's files and the ones the
// common INI writers made read the same both ways.
const std::vector<std::pair<QString, QString>> kAwkwardValues = {
    {u"Initial Catalog"_s, u"演示账套"_s},
    {u"list"_s, u"a, b;c=d"_s},
    {u"spaces"_s, u"  padded  "_s},
    {u"at"_s, u"@Variant(not one)"_s},
    {u"quotes"_s, u"say \"hi\" \\ there"_s},
    {u"lines"_s, u"one\ntwo\tthree"_s},
    {u"control"_s, u"a"_s + QChar(1) + u"b"_s},
    {u"键"_s, u"值"_s},
    {u"empty"_s, QString()},
};

TEST(IniFile, ReadsWhatTheCommonWriterWroteAndWritesWhatItReads) {
    QTemporaryDir dir;
    const QString theirs = dir.filePath(u"theirs.ini"_s), ours = dir.filePath(u"ours.ini"_s);
    {
        QSettings q(theirs, QSettings::IniFormat);
        for (const auto& [key, value] : kAwkwardValues) q.setValue(u"sp/"_s + key, value);
    }
    {
        ld::settings::IniFile ini(ours);
        for (const auto& [key, value] : kAwkwardValues) ini.setValue(u"sp"_s, key, value);
    }
    const ld::settings::IniFile read(theirs);
    QSettings q(ours, QSettings::IniFormat);
    for (const auto& [key, value] : kAwkwardValues) {
        EXPECT_EQ(read.value(u"sp"_s, key, u"missing"_s), value) << key.toStdString();
        EXPECT_EQ(q.value(u"sp/"_s + key).toString(), value) << key.toStdString();
    }
}

// A value that the common readers would rebuild as nested lists, forty
// thousand deep (it ends a program that reads it so), is only text here.
TEST(IniFile, ASerializedObjectStaysText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nested.ini"_s);
    QByteArray value = "@Variant(";
    for (int i = 0; i < 40000; ++i) value += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[sp]\nym=" + value + ")\ndkh=5432\n");
    }
    const ld::settings::IniFile ini(path);
    EXPECT_EQ(ini.value(u"sp"_s, u"ym"_s, u"missing"_s), QString());
    EXPECT_EQ(ini.value(u"sp"_s, u"dkh"_s), u"5432"_s);
}

TEST(IniFile, AFilePastItsBoundsReadsAsEmpty) {
    QTemporaryDir dir;
    const QString big = dir.filePath(u"big.ini"_s), many = dir.filePath(u"many.ini"_s);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[sp]\nym=" + QByteArray(2 << 20, 'x') + "\n");
        QFile g(many);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("[sp]\nym=host\n");
        for (int i = 0; i < 10001; ++i) g.write("k" + QByteArray::number(i) + "=1\n");
    }
    EXPECT_EQ(ld::settings::IniFile(big).value(u"sp"_s, u"ym"_s, u"default"_s), u"default"_s);
    EXPECT_EQ(ld::settings::IniFile(many).value(u"sp"_s, u"ym"_s, u"default"_s), u"default"_s);
    // A write over such a file keeps what is written.
    ld::settings::IniFile ini(big);
    ini.setValue(u"sp"_s, u"ym"_s, u"new"_s);
    EXPECT_EQ(ld::settings::IniFile(big).value(u"sp"_s, u"ym"_s), u"new"_s);
}

// Two copies of the program writing the same file keep each other's values.
TEST(IniFile, EachWriteKeepsWhatAnotherCopyWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shared.ini"_s);
    ld::settings::IniFile first(path), second(path);
    first.setValue(u"sp"_s, u"a"_s, u"1"_s);
    second.setValue(u"sp"_s, u"b"_s, u"2"_s);
    first.setValue(u"other"_s, u"c"_s, u"3"_s);
    const ld::settings::IniFile read(path);
    EXPECT_EQ((QStringList{read.value(u"sp"_s, u"a"_s), read.value(u"sp"_s, u"b"_s), read.value(u"other"_s, u"c"_s)}),
              (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

}  // namespace
