#include "kit/dataset/dataset.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "kit/dataset/datasetmodel.h"
#include "support/testdb.h"

using namespace Qt::StringLiterals;
using ld::dataset::DeclaredFields;
using ld::dataset::DataSet;
using ld::dataset::DataSetModel;
using ld::dataset::FieldType;
using ld::dataset::SortKey;
using ld::dataset::State;

namespace {

void makeLines(DataSet& d) {
    d.addField(u"spbh"_s, FieldType::Text, 20);
    d.addField(u"sl"_s, FieldType::Float);
    d.addField(u"xh"_s, FieldType::Integer);
    d.addField(u"rq"_s, FieldType::Date);
    d.appendRow({u"B"_s, 2.5, 1, QDate(2026, 1, 2)});
    d.appendRow({u"a"_s, 1.0, 2, QDate(2026, 1, 1)});
    d.appendRow({u"C"_s, QVariant(), 3, QVariant()});
    d.appendRow({u"a"_s, 7.25, 4, QDateTime(QDate(2026, 1, 3), QTime(8, 30))});
}

TEST(DataSetCore, TypedValuesReadBackByName) {
    DataSet d;
    makeLines(d);
    EXPECT_EQ(d.rowCount(), 4);
    EXPECT_EQ(d.fieldIndex(u"SL"_s), 1);  // names ignore letter case
    EXPECT_EQ(d.fieldIndex(u"none"_s), -1);
    EXPECT_THROW(d.requireField(u"none"_s), std::invalid_argument);
    EXPECT_DOUBLE_EQ(d.value(0, u"sl"_s).toDouble(), 2.5);
    EXPECT_EQ(d.value(1, u"xh"_s).toLongLong(), 2);
    EXPECT_EQ(d.value(0, u"rq"_s).toDateTime().date(), QDate(2026, 1, 2));
    EXPECT_TRUE(d.isNull(2, 1));
    EXPECT_EQ(d.text(3, 3), u"2026-01-03 08:30:00"_s);
    EXPECT_EQ(d.text(1, 3), u"2026-01-01"_s);
    EXPECT_DOUBLE_EQ(d.sum(u"sl"_s), 10.75);
    EXPECT_DOUBLE_EQ(d.sum(u"xh"_s), 10);
    // A field added to a filled dataset starts empty on every row.
    d.addField(u"bz"_s, FieldType::Text);
    EXPECT_TRUE(d.isNull(3, d.fieldIndex(u"bz"_s)));
    EXPECT_THROW(d.addField(u"BZ"_s, FieldType::Text), std::invalid_argument);
}

// A figure that cancels out to -0.0 reads, shows and exports as 0, never "-0".
TEST(DataSetCore, ANegativeZeroReadsAsZero) {
    DataSet d;
    d.addField(u"je"_s, FieldType::Float);
    d.appendRow({-0.0});
    d.appendRow({-0.004});
    d.appendRow({-2.5});
    EXPECT_EQ(d.text(0, 0), u"0"_s);
    EXPECT_EQ(d.text(1, 0), u"-0.004"_s);
    EXPECT_EQ(d.text(2, 0), u"-2.5"_s);
    d.setDisplayFormat(u"je"_s, u"0.00"_s);
    EXPECT_EQ(d.displayText(0, 0), u"0.00"_s);
    EXPECT_EQ(d.displayText(1, 0), u"0.00"_s);
    EXPECT_EQ(d.displayText(2, 0), u"-2.50"_s);
}

// A row held in another column order fills each field from its column as
// the same values in field order would: types converted, a blank text empty
// in a number field, a field without a column (or past the row) empty; each
// row one insert notice.
TEST(DataSetCore, ARowInAnotherOrderFillsEachFieldAsTheSameRowInFieldOrder) {
    const auto fields = [](DataSet& d) {
        d.addField(u"id"_s, FieldType::Integer);
        d.addField(u"spbh"_s, FieldType::Text, 20);
        d.addField(u"sl"_s, FieldType::Float);
        d.addField(u"rq"_s, FieldType::Date);
        d.addField(u"bz"_s, FieldType::Text);
    };
    // Held as (sl, bz, spbh, rq); the grid's id has no column, and a short
    // row lacks the date.
    const std::vector<qsizetype> from{-1, 2, 0, 3, 1};
    struct Case {
        const char* name;
        QVariantList held;
    };
    const Case cases[] = {
        {"numbers and texts of their own types", {2.5, u"备注"_s, u"A"_s, QDate(2026, 1, 2)}},
        {"a whole number in a number field", {3, QString(), u"B"_s, u"2026-01-03 08:30:00"_s}},
        {"a blank text in a number field", {u"  "_s, u""_s, u"C"_s, QVariant()}},
        {"a text number in a number field", {u"1.25"_s, QVariant(), u"D"_s, QDateTime(QDate(2026, 1, 4), QTime(9, 0))}},
        {"a row shorter than the grid's columns", {-0.0, u"x"_s}},
    };
    DataSet mapped, ordered;
    fields(mapped);
    fields(ordered);
    DataSetModel view(&mapped);
    QSignalSpy inserted(&view, &QAbstractItemModel::rowsInserted);
    for (const Case& c : cases) {
        mapped.appendRow(c.held, from);
        QVariantList inOrder;
        for (const qsizetype at : from) inOrder << (at >= 0 && at < c.held.size() ? c.held[at] : QVariant());
        ordered.appendRow(inOrder);
    }
    ASSERT_EQ(mapped.rowCount(), int(std::size(cases)));
    EXPECT_EQ(inserted.count(), int(std::size(cases)));
    for (int row = 0; row < mapped.rowCount(); ++row) {
        for (int f = 0; f < mapped.fieldCount(); ++f) {
            SCOPED_TRACE(std::string(cases[row].name) + ", " + mapped.field(f).name.toStdString());
            EXPECT_EQ(mapped.isNull(row, f), ordered.isNull(row, f));
            EXPECT_EQ(mapped.value(row, f), ordered.value(row, f));
        }
    }
    // What the cases mean, read from the grid itself.
    EXPECT_TRUE(mapped.isNull(0, 0)) << "a field without a column stays empty";
    EXPECT_EQ(mapped.text(0, 1), u"A"_s);
    EXPECT_DOUBLE_EQ(mapped.number(1, 2), 3);
    EXPECT_EQ(mapped.value(1, 3).toDateTime(), QDateTime(QDate(2026, 1, 3), QTime(8, 30)));
    EXPECT_TRUE(mapped.isNull(2, 2)) << "a blank number is empty";
    EXPECT_DOUBLE_EQ(mapped.number(3, 2), 1.25);
    EXPECT_EQ(mapped.text(4, 2), u"0"_s) << "-0 reads as 0";
    EXPECT_TRUE(mapped.isNull(4, 3)) << "a column past the row's end is empty";
    EXPECT_EQ(mapped.text(4, 4), u"x"_s);
    EXPECT_EQ(mapped.text(0, 4), u"备注"_s);
}

TEST(DataSetCore, AppendInsertEditPostCancelDelete) {
    DataSet d;
    makeLines(d);
    d.moveTo(1);
    d.insert();
    EXPECT_EQ(d.state(), State::Insert);
    EXPECT_EQ(d.current(), 1);
    d.set(u"spbh"_s, u"NEW"_s);
    ASSERT_TRUE(d.post());
    EXPECT_EQ(d.text(1, 0), u"NEW"_s);
    EXPECT_EQ(d.text(2, 0), u"a"_s);

    d.edit();
    d.set(u"spbh"_s, u"CHANGED"_s);
    d.cancel();  // edit cancelled: the old value is back
    EXPECT_EQ(d.text(1, 0), u"NEW"_s);

    d.append();
    d.set(u"sl"_s, 9);
    d.cancel();  // append cancelled: the row is gone
    EXPECT_EQ(d.rowCount(), 5);

    d.moveTo(1);
    d.remove();
    EXPECT_EQ(d.rowCount(), 4);
    EXPECT_EQ(d.current(), 1);
    EXPECT_EQ(d.text(1, 0), u"a"_s);
    d.last();
    d.remove();
    EXPECT_EQ(d.current(), 2);  // deleting the last row stands on the new last row
}

TEST(DataSetCore, BeforePostHookRefusesAndAfterPostRuns) {
    DataSet d;
    makeLines(d);
    int afterPosts = 0;
    d.addBeforePost([](DataSet& ds, QString& message) {
        if (ds.getNumber(u"sl"_s) <= 0) {
            message = u"数量必须大于0!"_s;
            return false;
        }
        return true;
    });
    d.addAfterPost([&](DataSet&) { ++afterPosts; });
    d.append();
    d.set(u"sl"_s, 0);
    EXPECT_FALSE(d.post());
    EXPECT_EQ(d.lastError(), u"数量必须大于0!"_s);
    EXPECT_EQ(d.state(), State::Insert);  // the line stays open for correction
    d.moveTo(0);                          // moving away also posts, and is refused
    EXPECT_EQ(d.current(), 4);
    d.set(u"sl"_s, 3);
    EXPECT_TRUE(d.post());
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(d.state(), State::Browse);
}

TEST(DataSetCore, SortByTwoFieldsKeepsCurrentRecord) {
    DataSet d;
    makeLines(d);
    d.moveTo(0);  // "B"
    d.sort({SortKey{u"spbh"_s}, SortKey{u"sl"_s, true}});
    QStringList order;
    for (int r = 0; r < d.rowCount(); ++r) order << d.text(r, 0) + u"/"_s + d.text(r, 1);
    EXPECT_EQ(order, (QStringList{u"B/2.5"_s, u"C/"_s, u"a/7.25"_s, u"a/1"_s}));
    EXPECT_EQ(d.getText(u"spbh"_s), u"B"_s);
    d.sort({SortKey{u"sl"_s}});
    EXPECT_TRUE(d.isNull(0, 1));  // empty values sort first
    EXPECT_EQ(d.text(3, 1), u"7.25"_s);
    d.sort({SortKey{u"rq"_s, true}});
    EXPECT_EQ(d.text(0, 0), u"a"_s);
    EXPECT_EQ(d.value(0, u"xh"_s).toInt(), 4);
}

TEST(DataSetCore, LocateMovesOrStays) {
    DataSet d;
    makeLines(d);
    d.moveTo(2);
    EXPECT_EQ(d.locate({u"spbh"_s, u"sl"_s}, {u"A"_s, 7.25}, true), 3);
    EXPECT_EQ(d.current(), 3);
    EXPECT_EQ(d.locate({u"spbh"_s}, {u"A"_s}), -1);
    EXPECT_EQ(d.current(), 3);
    EXPECT_EQ(d.locate({u"rq"_s}, {QDate(2026, 1, 1)}), 1);
}

TEST(DataSetModelTest, FollowsTheDataSetAndPostsEdits) {
    DataSet d;
    makeLines(d);
    d.setDisplayFormat(u"sl"_s, u"0.00"_s);
    DataSetModel m(&d);
    m.setTitle(u"spbh"_s, u"商品|编号"_s);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), u"商品\n编号"_s);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), u"2.50"_s);
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), QString());
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    d.appendRow({u"Z"_s, 1});
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(m.rowCount(), 5);

    d.addBeforePost([](DataSet& ds, QString& message) {
        message = u"refused"_s;
        return ds.getNumber(u"sl"_s) >= 0;
    });
    QSignalSpy refused(&m, &DataSetModel::postRefused);
    EXPECT_TRUE(m.setData(m.index(1, 1), 4.5));
    EXPECT_DOUBLE_EQ(d.number(1, 1), 4.5);
    EXPECT_FALSE(m.setData(m.index(1, 1), -1));
    EXPECT_EQ(refused.count(), 1);
    d.cancel();
    EXPECT_DOUBLE_EQ(d.number(1, 1), 4.5);
    // Removals and resets are announced before they happen.
    QSignalSpy aboutToRemove(&m, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy aboutToReset(&m, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy layout(&m, &QAbstractItemModel::layoutChanged);
    const int before = m.rowCount();
    d.moveTo(0);
    d.remove();
    EXPECT_EQ(aboutToRemove.count(), 1);
    EXPECT_EQ(m.rowCount(), before - 1);
    d.sort({SortKey{u"spbh"_s}});
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(aboutToReset.count(), 0);  // a sort keeps the view's columns
    d.disableControls();
    d.appendRow({u"Q"_s});
    d.appendRow({u"R"_s});
    d.enableControls();
    EXPECT_EQ(aboutToReset.count(), 1);  // one reset for the whole batch
    EXPECT_EQ(m.rowCount(), before + 1);
    m.setReadOnly(true);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(1, 1), 5));
}

class DataSetFill : public ld::test::DbTest {};

TEST_F(DataSetFill, TakesColumnsFromQueryOrKeepsOwnFields) {
    conn().execute(u"CREATE TABLE t_fill (spbh TEXT, sl "_s + conn().dialect().floatType() +
                   u", xh INTEGER, rq "_s + conn().dialect().dateTimeType() + u")"_s);
    conn().execute(
        u"INSERT INTO t_fill VALUES (?, ?, ?, ?), (?, ?, ?, ?)"_s,
        {u"甲"_s, 1.5, 1, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), u"乙"_s, QVariant(), 2, QVariant()});
    DataSet own;
    own.addField(u"xh"_s, FieldType::Integer);
    own.addField(u"sl"_s, FieldType::Float);
    own.addField(u"extra"_s, FieldType::Text);
    auto q = conn().exec(u"SELECT spbh, sl, xh, rq FROM t_fill ORDER BY xh"_s);
    own.fillFrom(q);
    ASSERT_EQ(own.rowCount(), 2);
    EXPECT_EQ(own.fieldCount(), 3);
    EXPECT_DOUBLE_EQ(own.number(0, 1), 1.5);
    EXPECT_TRUE(own.isNull(1, 1));
    EXPECT_TRUE(own.isNull(0, 2));

    DataSet taken;
    auto q2 = conn().exec(u"SELECT spbh, sl, rq FROM t_fill ORDER BY xh"_s);
    taken.fillFrom(q2);
    EXPECT_EQ(taken.fieldNames(), (QStringList{u"spbh"_s, u"sl"_s, u"rq"_s}));
    EXPECT_EQ(taken.text(1, 0), u"乙"_s);
    EXPECT_DOUBLE_EQ(taken.sum(u"sl"_s), 1.5);
    EXPECT_EQ(ld::db::toDateTime(taken.value(0, 2)).date(), QDate(2026, 2, 1));

    // A date field reads the stored forms of both backends; text that is no
    // date stays empty.
    DataSet dates;
    dates.addField(u"rq"_s, FieldType::Date);
    conn().execute(u"CREATE TABLE t_dates (xh INTEGER, rq TEXT)"_s);
    conn().execute(u"INSERT INTO t_dates VALUES (1, '2024-03-05 10:20:30'), (2, '2024-03-06'), (3, '2024-02-30 10:00:00'), "
                   u"(4, ' 2024-03-07T08:09:10.5 ')"_s);
    auto q3 = conn().exec(u"SELECT rq FROM t_dates ORDER BY xh"_s);
    dates.fillFrom(q3);
    ASSERT_EQ(dates.rowCount(), 4);
    EXPECT_EQ(dates.value(0, 0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    EXPECT_EQ(dates.value(1, 0).toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    EXPECT_TRUE(dates.isNull(2, 0));
    EXPECT_EQ(dates.value(3, 0).toDateTime(), QDateTime(QDate(2024, 3, 7), QTime(8, 9, 10)));
    auto q4 = conn().exec(u"SELECT rq FROM t_fill ORDER BY xh"_s);
    dates.fillFrom(q4);
    EXPECT_EQ(dates.value(0, 0).toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_TRUE(dates.isNull(1, 0));

    auto empty = conn().exec(u"SELECT spbh FROM t_fill WHERE xh < 0"_s);
    taken.clearStructure();
    taken.fillFrom(empty);
    EXPECT_EQ(taken.rowCount(), 0);
    EXPECT_EQ(taken.fieldNames(), QStringList{u"spbh"_s});
}

// A statement computing numbers and reading text dates: on SQLite its
// columns say nothing of their types, and the first result may be empty.
TEST_F(DataSetFill, DeclaredColumnsKeepTheirTypesAndAnEmptyFirstResultDecidesNothing) {
    conn().execute(u"CREATE TABLE t_typed (spbh TEXT, je "_s + conn().dialect().floatType() + u", sl "_s +
                   conn().dialect().floatType() + u", kdrq "_s + conn().dialect().dateTimeType() + u", czrq "_s +
                   conn().dialect().dateTimeType() + u")"_s);
    conn().execute(u"INSERT INTO t_typed VALUES (?, ?, ?, ?, ?)"_s,
                   {u"A001"_s, 102.5, 11.3, QDateTime(QDate(2026, 12, 14), QTime(9, 30)),
                    QDateTime(QDate(2026, 12, 14), QTime(9, 31, 5))});
    const QString sql = u"SELECT spbh, je / sl AS dj, kdrq, czrq, sl * 2 AS sumsl FROM t_typed WHERE spbh LIKE ?"_s;
    const DeclaredFields declared{{u"dj"_s, {.type = FieldType::Float, .displayFormat = u"0.00"_s}},
                                  {u"kdrq"_s, {.type = FieldType::Date, .dateOnly = true}},
                                  {u"czrq"_s, {.type = FieldType::Date}}};
    struct Expected {
        const char* field;
        FieldType type;
        const char* shown;
    };
    const Expected expected[] = {{"spbh", FieldType::Text, "A001"},
                                 {"dj", FieldType::Float, "9.07"},  // 102.5 / 11.3 = 9.0707...
                                 {"kdrq", FieldType::Date, "2026-12-14"},
                                 {"czrq", FieldType::Date, "2026-12-14 09:31:05"},
                                 {"sumsl", FieldType::Float, "22.6"}};
    for (bool declare : {true, false}) {
        SCOPED_TRACE(declare ? "declared" : "undeclared");
        DataSet d;
        auto none = conn().exec(sql, {u"none"_s});
        d.fillFrom(none, declare ? declared : DeclaredFields{});
        EXPECT_EQ(d.rowCount(), 0);
        auto rows = conn().exec(sql, {u"A%"_s});
        d.fillFrom(rows, declare ? declared : DeclaredFields{});
        ASSERT_EQ(d.rowCount(), 1);
        for (const Expected& e : expected) {
            const int f = d.fieldIndex(QString::fromLatin1(e.field));
            SCOPED_TRACE(e.field);
            // Without a declaration only the number columns can be told from
            // their values; dates stay text on SQLite.
            if (!declare && e.type == FieldType::Date) continue;
            EXPECT_EQ(d.field(f).type, e.type);
            if (declare) {
                EXPECT_EQ(d.displayText(0, f), QString::fromUtf8(e.shown));
            }
        }
        EXPECT_NEAR(d.number(0, d.fieldIndex(u"dj"_s)), 102.5 / 11.3, 1e-9);
    }
}

}  // namespace
