#include <gtest/gtest.h>

#include "family/document_ops.h"
#include "family/entry_settings.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using namespace ld::family;

namespace {

class EntrySettingsTest : public ld::test::DbTest {};

TEST_F(EntrySettingsTest, OnlyItemsAwayFromTheirDefaultKeepARow) {
    conn().execute(u"INSERT INTO sp_kdszb (gjz, mc, bt, sz, cs) VALUES ('xschgl_dj', '单价', 'N', '6', '')"_s);
    const std::vector<SettingWrite> writes{
        {.item = u"jbr"_s, .caption = u"经办人"_s, .row = {u"Y"_s, u""_s, u""_s}},
        {.item = u"dj"_s, .caption = u"单价"_s, .row = {u"N"_s, u"2"_s, u""_s}, .isDefault = true},
        {.item = u"zk"_s, .caption = u"折扣"_s, .row = {u"Y"_s, u"2"_s, u"0.85"_s}},
        {.item = u"cw"_s, .caption = u"付款"_s, .row = {u"Y"_s, u"2"_s, u""_s}},
        {.item = u"bcwdjh"_s, .caption = u"保存完单据后"_s, .row = {u"N"_s, u"1"_s, u""_s}},
    };
    ASSERT_TRUE(saveEntrySettings(conn(), u"cgjhgl_"_s, writes).ok());
    const EntrySettings s = loadEntrySettings(conn(), u"cgjhgl_"_s);
    EXPECT_EQ(s.keys(), (QList<QString>{u"bcwdjh"_s, u"cw"_s, u"jbr"_s, u"zk"_s}));
    EXPECT_TRUE(loadEntrySettings(conn(), u"xschgl_"_s).contains(u"dj"_s)) << "another kind's rows stay";

    const EntryConfig e = entryConfig(s, u"2"_s);
    EXPECT_TRUE(e.handlerRequired);
    EXPECT_TRUE(e.handler.isEmpty());
    EXPECT_EQ(e.priceSource, u"2"_s);
    EXPECT_EQ(e.discountRule, u"2"_s);
    EXPECT_EQ(e.discountFactor, u"0.85"_s);
    EXPECT_TRUE(e.moneyOn);
    EXPECT_FALSE(e.moneyAudited);
    EXPECT_EQ(e.afterSave, u"1"_s);
    // The money setting the audit reads is the same row.
    const MoneySetting m = readMoneySetting(conn(), u"cgjhgl_cw"_s);
    EXPECT_TRUE(m.on);
    EXPECT_FALSE(m.audited);
}

TEST(EntryConfigTest, EmptyTableMeansBuiltInDefaultsAndOddValuesFallBack) {
    const EntryConfig d = entryConfig({}, u"2"_s);
    EXPECT_EQ(d.quantity, u"0"_s);
    EXPECT_EQ(d.priceSource, u"2"_s);
    EXPECT_TRUE(d.discountShown);
    EXPECT_EQ(d.discountRule, u"1"_s);
    EXPECT_TRUE(d.moneyOn);
    EXPECT_TRUE(d.moneyAudited);
    EXPECT_FALSE(d.cursorOnBarcode);
    EXPECT_EQ(d.afterSave, u"3"_s);

    EntrySettings odd;
    odd.insert(u"dj"_s, {u"N"_s, u"9"_s, u""_s});
    odd.insert(u"zk"_s, {u"N"_s, u"3"_s, u""_s});
    odd.insert(u"bcwdjh"_s, {u"N"_s, u"x"_s, u""_s});
    odd.insert(u"cw"_s, {u"N"_s, u"1"_s, u""_s});
    const EntryConfig e = entryConfig(odd, u"2"_s);
    EXPECT_EQ(e.priceSource, u"2"_s);
    EXPECT_FALSE(e.discountShown);
    EXPECT_EQ(e.discountRule, u"1"_s);
    EXPECT_EQ(e.afterSave, u"3"_s);
    EXPECT_FALSE(e.moneyOn);
}

}  // namespace
