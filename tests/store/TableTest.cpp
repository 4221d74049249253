/*
 * Exercises the behaviour of store::Table as a cursor over rows: index order, filters, locate,
 * editing, deletion, cloned cursors, master and detail links, signals and bulk appends. Nearly all
 * of it runs on tables created in memory with createDataSet; one test goes through a file to check
 * closing and reopening. Tests fill a table with addRow, which appends and posts, then compare the
 * view's column texts and the cursor's place with the expected ones. Two fixtures supply an
 * indexed sales table and a set of linked tables.
 */
#include "store/Error.h"
#include "store/Filter.h"
#include "store/TableScopes.h"
#include "tests/store/TableFixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_tables;

namespace {

// A sales-like table ordered by store, state and grade.
class IndexedTable : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"StoreID", "STATE", "GRADE", "REFNUM"})
            table.addFieldDef(QString::fromLatin1(f), store::FieldType::Text, 15);
        // The index spells State and Grade differently from the fields defined above, so it also
        // relies on names matching without case. REFNUM is not part of the key, which lets the
        // tests use it as a label for rows with equal keys.
        table.addIndex(QStringLiteral("Index1"), QStringLiteral("StoreID;State;Grade"));
        table.setIndexName(QStringLiteral("Index1"));
        table.createDataSet();
    }
    void sale(const char* store, const char* state, const char* grade, const char* ref) {
        addRow(table, {{"StoreID", store}, {"STATE", state}, {"GRADE", grade}, {"REFNUM", ref}});
    }
    store::Table table{QStringLiteral("UFTRS")};
};

TEST_F(IndexedTable, OrdersEveryViewByTheIndexKeepingEqualRowsInAppendOrder) {
    sale("0S1002", "AL", "10-10-10", "first");
    sale("0S1001", "GA", "5-5-5", "second");
    sale("0S1001", "AL", "10-10-10", "third");
    sale("0S1002", "AL", "10-10-10", "fourth");
    sale("0S1001", "AL", "10-10-10", "fifth");
    sale("0S1001", "al", "0-0-0", "sixth");
    // Store comes first, then state, then grade. "third" and "fifth" have equal keys and keep the
    // order they were added in. "sixth" follows "second" although its grade is lower, because the
    // lower-case "al" sorts after "GA".
    EXPECT_EQ(column(table, QStringLiteral("REFNUM")),
              (QStringList{"third", "fifth", "second", "sixth", "first", "fourth"}));

    // The filter compares with case as well, so the "al" row drops out along with the GA row,
    // while the rest keep their index order.
    table.setFilter(QStringLiteral("[STATE] = 'AL'"));
    table.setFiltered(true);
    EXPECT_EQ(column(table, QStringLiteral("REFNUM")),
              (QStringList{"third", "fifth", "first", "fourth"}));
}

TEST_F(IndexedTable, EditedKeyMovesTheRowAndTheCursorFollowsIt) {
    sale("0S1001", "AL", "1", "a");
    sale("0S1001", "AL", "2", "b");
    sale("0S1001", "AL", "3", "c");
    table.first();
    table.edit();
    // Raising the grade from 1 to 9 puts the row behind grades 2 and 3 once it is posted. The
    // cursor must stay with the row and not with position 1, so recNo becomes 3.
    table.field(u"GRADE").setText(QStringLiteral("9"));
    table.post();
    EXPECT_EQ(column(table, QStringLiteral("REFNUM")), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(table.text(u"REFNUM"), QStringLiteral("a"));
    EXPECT_EQ(table.recNo(), 3);
}

TEST_F(IndexedTable, LocateIsExactCaseSensitiveOrByPrefixAndMayJoinFields) {
    sale("0S1001", "AL", "10-10-10", "a");
    sale("0S1001", "GA", "10-10-10", "b");
    sale("0S1002", "AL", "5-5-5", "c");
    table.last();

    EXPECT_FALSE(table.locate(QStringLiteral("STATE"), QStringLiteral("al")));
    EXPECT_EQ(table.text(u"REFNUM"), QStringLiteral("c")) << "a failed locate must not move";
    EXPECT_FALSE(table.locate(QStringLiteral("GRADE"), QStringLiteral("10-10")));

    // The flag allows a match on the beginning of the value. Rows a and b both begin with "10-10",
    // and the first in the view wins although the cursor started on the last row.
    ASSERT_TRUE(table.locate(QStringLiteral("GRADE"), QStringLiteral("10-10"), {true}));
    EXPECT_EQ(table.text(u"REFNUM"), QStringLiteral("a"));

    ASSERT_TRUE(table.locate(QStringLiteral("StoreID;State"),
                             {QStringLiteral("0S1002"), QStringLiteral("AL")}));
    EXPECT_EQ(table.text(u"REFNUM"), QStringLiteral("c"));
    // Both values occur in the table, but not in the same row, so a joined search must fail.
    EXPECT_FALSE(table.locate(QStringLiteral("StoreID;State"),
                              {QStringLiteral("0S1002"), QStringLiteral("GA")}));
    // Two fields with only one value is a caller's mistake and throws, whereas a search that finds
    // nothing returns false.
    EXPECT_THROW(table.locate(QStringLiteral("StoreID;State"), {QStringLiteral("0S1002")}),
                 store::Error);
}

TEST(LargeTable, PrefixAndExactLocateFindTheFirstMatchingRowInViewOrder) {
    store::Table zips(QStringLiteral("ZipCodes"));
    zips.addFieldDef(QStringLiteral("ZIP"), store::FieldType::Text, 5);
    zips.createDataSet();
    QStringList stored;
    // The fixed seed gives the same rows on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        // Pads to five digits with zeros, so 42 becomes "00042" and all values have the same
        // length.
        const QString zip =
            QStringLiteral("%1").arg(random.bounded(100000), 5, 10, QLatin1Char('0'));
        addRow(zips, {{"ZIP", zip}});
        stored << zip;
    }
    // The probes run from short prefixes with many matches to whole values taken from the table,
    // and end with one of six characters that no five-digit value can match. A value drawn twice
    // is covered too, since the earlier row is the right answer.
    for (const QString& probe : {QStringLiteral("3"), QStringLiteral("35"), QStringLiteral("356"),
                                 stored[1500], stored[10], QStringLiteral("99999x")}) {
        for (bool partial : {true, false}) {
            // A plain scan in append order gives the reference answer. The table has no index, so
            // its view has that same order.
            const qsizetype expected = [&] {
                for (qsizetype i = 0; i < stored.size(); ++i)
                    if (partial ? stored[i].startsWith(probe) : stored[i] == probe)
                        return i;
                return qsizetype(-1);
            }();
            const bool found = zips.locate(QStringLiteral("zip"), probe, {partial});
            EXPECT_EQ(found, expected >= 0) << probe.toStdString();
            if (found) {
                // recNo counts from 1 and the scan from 0.
                EXPECT_EQ(zips.recNo() - 1, expected) << probe.toStdString();
            }
        }
    }
}

TEST(FieldAccess, NamesMatchWithoutRegardToCaseAndValuesConvert) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    firm.append();
    // The text has 36 characters and the field takes 30. The next one has exactly 30 and must
    // pass, which pins the limit from both sides.
    EXPECT_THROW(
        firm.field(u"FIRMNAME").setText(QStringLiteral("A name longer than thirty characters")),
        store::Error)
        << "refused, not cut";
    firm.field(u"FIRMNAME").setText(QStringLiteral("A name of exactly thirty chars"));
    firm.field(u"firmtype").setText(QStringLiteral("3"));
    firm.field(u"Fert_N").setText(QStringLiteral("10.5"));
    firm.field(u"ByCounty").setBool(true);
    // A refused value must leave the field as it was; FirmType still reads 3 after the post.
    EXPECT_THROW(firm.field(u"FirmType").setText(QStringLiteral("abc")), store::Error);
    EXPECT_THROW(firm.field(u"NoSuchField"), store::Error);
    firm.post();

    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("A name of exactly thirty chars"));
    EXPECT_EQ(firm.field(u"FirmType").toInt(), 3);
    EXPECT_DOUBLE_EQ(firm.field(u"FERT_N").toDouble(), 10.5);
    EXPECT_EQ(firm.text(u"FERT_N"), QStringLiteral("10.5"));
    EXPECT_EQ(firm.text(u"ByCounty"), QStringLiteral("True"));
    EXPECT_EQ(firm.field(u"FirmType").variant(), QVariant(3));
    EXPECT_EQ(firm.field(u"FirmName").isNull(), false);
    EXPECT_EQ(firm.field(u"StoreID").isNull(), true);
    // A try block is used here because the message is checked as well, to tell this refusal from
    // the other errors a write can raise.
    try {
        firm.field(u"FirmName").setText(QStringLiteral("x"));
        FAIL() << "a field was written outside edit state";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not in edit or insert mode")));
    }
    // A name that is no number must throw when read as an integer and not quietly yield 0.
    EXPECT_THROW(Q_UNUSED(firm.current().toInt(u"FirmName")), store::Error);
}

TEST(EditState, EditPostCancelAndWhatCursorMovesDo) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    EXPECT_EQ(firm.state(), store::Table::State::Browse);
    addRow(firm, {{"FirmName", "One"}});
    addRow(firm, {{"FirmName", "Two"}});

    firm.first();
    firm.edit();
    EXPECT_TRUE(firm.editing());
    firm.field(u"FirmName").setText(QStringLiteral("Changed"));
    // The changed text can be read through the table before it is posted, yet cancel brings back
    // "One", so the edit must not overwrite the stored row until post.
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("Changed"));
    firm.cancel();
    EXPECT_FALSE(firm.editing());
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("One"));

    firm.edit();
    firm.field(u"FirmName").setText(QStringLiteral("Posted by moving"));
    // Moving off a row being edited posts it; nothing is lost and no explicit post is needed. Code
    // that wants to discard the edit has to call cancel before it moves.
    firm.next();
    EXPECT_EQ(firm.state(), store::Table::State::Browse);
    EXPECT_EQ(column(firm, QStringLiteral("FirmName")), (QStringList{"Posted by moving", "Two"}));
}

TEST(EditState, EditOnAnEmptyViewStartsANewRow) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    // There is no row to edit in an empty view, so edit begins an insert, and callers need not
    // test for an empty table first.
    firm.edit();
    EXPECT_EQ(firm.state(), store::Table::State::Insert);
    firm.field(u"FirmName").setText(QStringLiteral("New"));
    firm.post();
    EXPECT_EQ(firm.recordCount(), 1);
}

TEST(Delete, MovesToTheNeighbourAndDeletingUntilEofEmptiesTheView) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    for (const char* name : {"a", "b", "c", "d", "e"})
        addRow(firm, {{"FirmName", name}, {"FirmType", "1"}});
    // Removing the second row, "b", puts the cursor on the row that takes its place, "c". Removing
    // the last row, "e", has no follower, so the cursor falls back to "d".
    firm.setRecNo(2);
    firm.remove();
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("c"));
    firm.last();
    firm.remove();
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("d"));
    addRow(firm, {{"FirmName", "store"}, {"FirmType", "3"}});

    firm.setFilter(QStringLiteral("[FirmType] = 1"));
    firm.setFiltered(true);
    firm.first();
    // The loop has no next, since remove already brings the cursor to the following row and a
    // further step would skip one. It takes out a, c and d, the rows the filter shows; "store" has
    // type 3 and must survive.
    while (!firm.eof())
        firm.remove();
    EXPECT_TRUE(firm.isEmpty());
    firm.setFiltered(false);
    EXPECT_EQ(column(firm, QStringLiteral("FirmName")), QStringList{"store"});
}

TEST(ClonedCursor, MovesAloneSeesEveryChangeAndHasNoFilterIndexOrLink) {
    store::Table states(QStringLiteral("States"));
    states.addFieldDef(QStringLiteral("STATEID"), store::FieldType::Text, 2);
    states.addFieldDef(QStringLiteral("TONFEE"), store::FieldType::Float);
    states.createDataSet();
    for (const char* id : {"GA", "AL", "FL"})
        addRow(states, {{"STATEID", id}});
    // Set before the clone is made, so the test can show that the clone starts with neither the
    // order nor the filter: it lists GA, AL, FL as added, while this view shows only AL and GA.
    states.setIndexFieldNames(QStringLiteral("STATEID"));
    states.setFilter(QStringLiteral("[STATEID] <> 'FL'"));
    states.setFiltered(true);

    store::Table clone(QStringLiteral("cStates"));
    clone.cloneCursor(states);
    EXPECT_EQ(column(clone, QStringLiteral("STATEID")), (QStringList{"GA", "AL", "FL"}));
    EXPECT_EQ(column(states, QStringLiteral("STATEID")), (QStringList{"AL", "GA"}));

    ASSERT_TRUE(clone.locate(QStringLiteral("STATEID"), QStringLiteral("GA")));
    states.last();
    EXPECT_EQ(clone.text(u"STATEID"), QStringLiteral("GA"));
    // The rows are shared although the cursors are not. Posting through the clone shows at once in
    // states, whose own cursor stands on the same GA row.
    clone.edit();
    clone.field(u"TONFEE").setDouble(0.6);
    clone.post();
    EXPECT_EQ(states.text(u"TONFEE"), QStringLiteral("0.6"));
    EXPECT_EQ(states.text(u"STATEID"), QStringLiteral("GA"));

    // The clone's last row is FL, which the filter hides from states. The new AK then appears
    // first in the sorted view but last in the clone, so each cursor places the change by its own
    // order.
    clone.last();
    clone.remove();
    addRow(clone, {{"STATEID", "AK"}});
    EXPECT_EQ(column(states, QStringLiteral("STATEID")), (QStringList{"AK", "AL", "GA"}));
    EXPECT_EQ(column(clone, QStringLiteral("STATEID")), (QStringList{"GA", "AL", "AK"}));
}

// Links states to zips, so that states shows just the rows whose STATEID equals the ST of the
// current zip. The clone shares the rows of states without the link and so sees them all. The
// third zip has the state MH, which has no row in states.
class MasterDetail : public ::testing::Test {
protected:
    void SetUp() override {
        zips.addFieldDef(QStringLiteral("ZIP"), store::FieldType::Text, 5);
        zips.addFieldDef(QStringLiteral("ST"), store::FieldType::Text, 2);
        zips.createDataSet();
        addRow(zips, {{"ZIP", "30301"}, {"ST", "GA"}});
        addRow(zips, {{"ZIP", "35630"}, {"ST", "AL"}});
        addRow(zips, {{"ZIP", "96960"}, {"ST", "MH"}});
        // Adding rows leaves the cursor on the newest one, so the master is moved back to the
        // Georgia zip that the tests start from.
        zips.first();
        states.addFieldDef(QStringLiteral("STATEID"), store::FieldType::Text, 2);
        states.addFieldDef(QStringLiteral("STATENAME"), store::FieldType::Text, 20);
        states.createDataSet();
        addRow(states, {{"STATEID", "GA"}, {"STATENAME", "Georgia"}});
        addRow(states, {{"STATEID", "AL"}, {"STATENAME", "Alabama"}});
        clone.cloneCursor(states);
        states.setIndexFieldNames(QStringLiteral("STATEID"));
        states.setMasterSource(&zips, QStringLiteral("ST"), QStringLiteral("STATEID"));
    }
    // Declared first so that it is destroyed last: states is given a pointer to it as its master.
    store::Table zips{QStringLiteral("ZipCodes")};
    store::Table states{QStringLiteral("States")};
    store::Table clone{QStringLiteral("cStates")};
};

TEST_F(MasterDetail, DetailFollowsTheMasterAndLocatesOnlyAmongItsRows) {
    EXPECT_EQ(column(states, QStringLiteral("STATENAME")), QStringList{"Georgia"});
    ASSERT_TRUE(zips.locate(QStringLiteral("ZIP"), QStringLiteral("356"), {true}));
    EXPECT_EQ(column(states, QStringLiteral("STATENAME")), QStringList{"Alabama"});
    // Georgia is in the table but not among the rows linked to the Alabama zip, so the detail must
    // not find it. The unlinked clone does, and its move must leave both the detail and the master
    // where they were.
    EXPECT_FALSE(states.locate(QStringLiteral("STATENAME"), QStringLiteral("Georgia")));
    EXPECT_TRUE(clone.locate(QStringLiteral("STATENAME"), QStringLiteral("Georgia")));
    EXPECT_EQ(states.text(u"STATENAME"), QStringLiteral("Alabama"));
    EXPECT_EQ(zips.text(u"ZIP"), QStringLiteral("35630")) << "moving the clone moved the master";

    zips.last();
    EXPECT_TRUE(states.isEmpty()) << "a state missing from the table leaves the view empty";
    // Reading a field of an empty view gives an empty text and does not throw, so code that shows
    // a detail needs no special case.
    EXPECT_EQ(states.text(u"STATENAME"), QString());
}

TEST_F(MasterDetail, DetailSeesRowsAddedThroughTheClone) {
    // The master stands on MH, so the detail starts out empty. A row added through the clone must
    // enter the linked view without the master moving again.
    zips.last();
    addRow(clone, {{"STATEID", "MH"}, {"STATENAME", "Marshall Islands"}});
    EXPECT_EQ(column(states, QStringLiteral("STATENAME")), QStringList{"Marshall Islands"});
}

TEST(Signals, SuspendedControlsHearOneChangeWhenResumed) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    QSignalSpy moved(&firm.controls(), &store::BoundControls::currentChanged);
    QSignalSpy changed(&firm.controls(), &store::BoundControls::viewChanged);
    addRow(firm, {{"FirmName", "a"}});
    EXPECT_GT(changed.count(), 0);

    // The counts are reset so that only signals sent from here on are seen. The twenty appends and
    // the full walk would otherwise cause many.
    moved.clear();
    changed.clear();
    firm.disableControls();
    for (int i = 0; i < 20; ++i)
        addRow(firm, {{"FirmName", "b"}});
    firm.first();
    while (!firm.eof())
        firm.next();
    EXPECT_TRUE(firm.controlsDisabled());
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    // Resuming sends one signal of each kind for all that was held back, which is enough for bound
    // controls to refresh themselves once.
    firm.enableControls();
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(Cursor, WalksFirstToEofAndReportsPositions) {
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.createDataSet();
    firm.first();
    EXPECT_TRUE(firm.eof());
    // With no rows there is no position, and 0 says so, because real record numbers begin at 1.
    EXPECT_EQ(firm.recNo(), 0);
    for (const char* name : {"a", "b", "c"})
        addRow(firm, {{"FirmName", name}});
    QStringList walked;
    for (firm.first(); !firm.eof(); firm.next())
        walked << QString::number(firm.recNo()) + firm.text(u"FirmName");
    EXPECT_EQ(walked, (QStringList{"1a", "2b", "3c"}));
    // At the end of the walk the cursor still stands on "c" with eof set, so one step back reaches
    // "b" and not "c".
    firm.prior();
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("b"));
}

TEST(ClosedTable, RefusesWorkAndReopensOnTheFirstRow) {
    QTemporaryDir dir;
    store::Table firm(QStringLiteral("Firm"));
    defineFirmLike(firm);
    firm.setFileName(dir.filePath(QStringLiteral("Firm.CDS")));
    firm.createDataSet();
    for (const char* name : {"a", "b", "c"})
        addRow(firm, {{"FirmName", name}});
    firm.last();
    firm.close();
    EXPECT_FALSE(firm.active());
    EXPECT_THROW(firm.next(), store::Error);
    // A filter may be set while the table is closed and applies when it opens. The table was
    // closed on "c" but reopens on the first row of the filtered view, "b", and recNo 1 counts
    // within that view and not among the stored rows.
    firm.setFilter(QStringLiteral("[FirmName] <> 'a'"));
    firm.setFiltered(true);
    firm.open();
    EXPECT_EQ(firm.text(u"FirmName"), QStringLiteral("b"));
    EXPECT_EQ(firm.recNo(), 1);
}

} // namespace

namespace {

TEST_F(IndexedTable, BulkAppendJoinsTheViewsAtTheEndInIndexOrder) {
    sale("0S1001", "GA", "1", "kept current");
    table.first();
    {
        // The bulk lasts as long as this object, so the inner scope decides when the rows join the
        // view. Its end must come before the order is checked.
        store::BulkAppend bulk(table);
        sale("0S1001", "AL", "2", "b");
        sale("0S1000", "AL", "3", "a");
        EXPECT_EQ(table.recordCount(), 1) << "bulk rows show only when the bulk ends";
    }
    // The rows were added as b, then a, but store 0S1000 sorts before 0S1001, and AL before GA.
    // Both land ahead of the row that was current, and the cursor must stay with that row as it
    // moves from position 1 to 3.
    EXPECT_EQ(column(table, QStringLiteral("REFNUM")), (QStringList{"a", "b", "kept current"}));
    EXPECT_EQ(table.text(u"REFNUM"), QStringLiteral("kept current"));
    EXPECT_TRUE(table.hasChanges());
}

} // namespace
