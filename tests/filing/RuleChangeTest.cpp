// A change of a state's reporting rule with sales stored: nothing hidden, and a move that takes
// only what can be placed anew, all or nothing.
#include "filing/RuleChange.h"

#include "data/StoreSetup.h"
#include "data/TuData.h"
#include "filing/DuePeriods.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/ReportFile.h"
#include "reports/ReportRun.h"
#include "rules/ReportSelection.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/HillFarmSupply.h"
#include "tests/support/SampleSale.h"

#include <QFileInfo>
#include <optional>
#include <tuple>

namespace {

// The rule the tests move Alabama to. Under it, July and August sales share one quarter, Jul 1 to
// Sep 30, stored as period 13, where the monthly rule keeps them apart as 01 and 02.
const ReportingRules quarterly{ReportingRules::Quarterly, 6};

// Store 0S1001 at Florence, Alabama (monthly), with sales entered on 10 July and 3 August 2015,
// one of July 2015 read from a report file (without a date) and one in Georgia.
class RuleChange : public DataFixture {
protected:
    // Leaves four sales: two in Alabama's July, one in its August, and one in Georgia, which a
    // change for Alabama must not touch. The supply data goes in before the sales, since they are
    // recorded for store 0S1001.
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        SetUpHillFarmSupply(*data);
        record(QDate(2015, 7, 10), "35630");
        record(QDate(2015, 8, 3), "35630");
        record(QDate(2015, 11, 3), "30301");
        // Appended to the table directly, not through the Ledger as the others are, so this sale
        // can stay without a date. It counts in July's sales but never among its dated ones.
        AppendSalesRecords(data->UFTRS, {SampleSale()});
    }
    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion ends this
    // helper alone, not the SetUp that called it.
    void record(const QDate& date, const char* zip) {
        SaleInput input;
        input.storeId = QStringLiteral("0S1001");
        input.date = date;
        // No state is given here. The ZIP code settles it: sales with 35630 turn up under AL, the
        // one with 30301 under GA.
        input.zip = QString::fromLatin1(zip);
        input.n = input.p = input.k = QStringLiteral("10");
        input.tons = QStringLiteral("2");
        const SaleOutcome outcome = Ledger(*data).recordSale(input);
        ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    }
    // Dereferences the result unchecked, so ask only for periods that can be resolved. Period 13
    // can be asked for before any sale is stored in it; the count is then 0.
    Period alabama(const char* fertYear, const char* period) const {
        return *StoredPeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"),
                               QString::fromLatin1(fertYear), QString::fromLatin1(period));
    }
    // Takes the data as an argument so that the same count can be asked of the fixture's own copy
    // and of a second one opened from the stored files.
    int salesOf(TuData& of, const Period& period) const {
        return Ledger(of).sales(period).table().recordCount();
    }
    // "history text: sales, dated, reported" of each period the change touches.
    static QStringList affected(const RuleChangeEffect& effect) {
        // Keeps the order in which the effect gives its periods, so the tests that compare whole
        // lists also check that order.
        QStringList lines;
        for (const RuleChangeEffect::Affected& p : effect.periods)
            lines << QStringLiteral("%1: %2, %3, %4")
                         .arg(p.period.historyText)
                         .arg(p.sales)
                         .arg(p.dated)
                         .arg(p.reported ? "reported" : "open");
        return lines;
    }

    std::unique_ptr<TuData> data;
};

// July holds two sales but only one with a date, so the move can place one from July and one from
// August, two in all. The undated sale gives no day from which to find its quarter.
TEST_F(RuleChange, ListsTheSalesOfPeriodsTheNewRuleNamesOtherwiseAndMovesTheDatedOnes) {
    const RuleChangeEffect effect = EffectOfRuleChange(*data, QStringLiteral("AL"), quarterly);
    EXPECT_EQ(affected(effect),
              (QStringList{"0S1001 in AL  Jul 1, 2015 - Jul 31, 2015: 2, 1, open",
                           "0S1001 in AL  Aug 1, 2015 - Aug 31, 2015: 1, 1, open"}));
    EXPECT_EQ(effect.movable(), 2);

    const MovedSales moved = MoveSalesToRule(*data, QStringLiteral("AL"), quarterly, effect);
    // Both dated sales fall in the same quarter, so there is a single target period with a count
    // of 2, not one target for each month left.
    ASSERT_EQ(moved.into.size(), 1u);
    EXPECT_EQ(moved.into.front().first.historyText,
              QStringLiteral("0S1001 in AL  Jul 1, 2015 - Sep 30, 2015"));
    EXPECT_EQ(moved.into.front().second, 2);
    // Another program finds them there, the sale without a date where it was, and Georgia's
    // sale untouched.
    const std::unique_ptr<TuData> other = start();
    // Read through a second instance, so the counts come from what was stored and not from rows
    // held in memory.
    EXPECT_EQ(salesOf(*other, alabama("1516", "13")), 2);
    EXPECT_EQ(salesOf(*other, alabama("1516", "01")), 1);
    EXPECT_EQ(salesOf(*other, alabama("1516", "02")), 0);
    // The three are Alabama's July, kept by its undated sale, Alabama's new quarter and Georgia's
    // period. August has lost its only sale and is no longer listed.
    EXPECT_EQ(Ledger(*other).periods(QStringLiteral("0S1001")).size(), 3u);
}

TEST_F(RuleChange, AReportedPeriodIsNeverMoved) {
    const Period july = alabama("1516", "01");
    const TonnageReportOutput report =
        MakeTonnageReport(*data, july, RecordFileFormat::FixedWidth, false);
    // With the report file in place, the effect below shows July as reported, where the test
    // before this one saw it as open.
    WriteReportFileBytes(
        ReportFilePath(*data, ReportFileBaseName(*data, july), ReportFileKind::Std),
        report.fileBytes);
    const RuleChangeEffect effect = EffectOfRuleChange(*data, QStringLiteral("AL"), quarterly);
    EXPECT_EQ(affected(effect).first(),
              QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015: 2, 1, reported"));
    // July still shows one dated sale, but being reported it adds nothing here; only August's sale
    // can move. After the move July keeps 2 and the quarter holds 1.
    EXPECT_EQ(effect.movable(), 1);
    EXPECT_EQ(MoveSalesToRule(*data, QStringLiteral("AL"), quarterly, effect).count(), 1);
    EXPECT_EQ(salesOf(*data, july), 2);
    EXPECT_EQ(salesOf(*data, alabama("1516", "13")), 1);
}

TEST_F(RuleChange, AMoveThatCannotBeWrittenMovesNone) {
    const RuleChangeEffect effect = EffectOfRuleChange(*data, QStringLiteral("AL"), quarterly);
    {
        // Lives in its own block so that the fault is over before the checks below open the data
        // again. With 0 writes allowed, the first one fails.
        testing_tables::FaultyDisk disk;
        disk.failAfterWrites(0);
        EXPECT_THROW(MoveSalesToRule(*data, QStringLiteral("AL"), quarterly, effect), store::Error);
        // Shows that the error came from the faulty disk, and that the test did not pass for some
        // other reason.
        EXPECT_GT(disk.failures(), 0);
    }
    EXPECT_EQ(salesOf(*data, alabama("1516", "01")), 2);
    EXPECT_EQ(salesOf(*data, alabama("1516", "13")), 0);
    // The moved rows must be taken back in memory too; if they stayed as pending changes, the next
    // save of the table would write the refused move after all.
    EXPECT_FALSE(data->UFTRS.hasChanges());
    const std::unique_ptr<TuData> other = start();
    EXPECT_EQ(salesOf(*other, alabama("1516", "01")), 2);
}

// A rule change saved with a move that cannot be written is taken back whole: the states as
// they were, in memory and stored, the user folder's states file made by it gone again, and
// every sale where it was.
class RuleChangeMoveFails : public RuleChange,
                            public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// Runs all four pairs of the two flags. The first picks the cause of the failure, the second
// whether the user folder has its own states file, as in AFullDiskWithTheInstalledStates for false
// and false.
INSTANTIATE_TEST_SUITE_P(
    Faults, RuleChangeMoveFails, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& param) {
        return std::string(std::get<0>(param.param) ? "ASaleChangedElsewhere" : "AFullDisk") +
               (std::get<1>(param.param) ? "WithItsOwnStatesFile" : "WithTheInstalledStates");
    });

TEST_P(RuleChangeMoveFails, LeavesTheRuleAndEverySaleAsTheyWere) {
    const auto [conflict, ownFile] = GetParam();
    const QString ownStates = userFile(QStringLiteral("STATES.CDS"));
    // Saving a fee of 0.5 first creates the user's own states file. Taking the rule back must then
    // restore that file with its fee, while without it no file may remain.
    if (ownFile) {
        StateSettingsChange fee;
        fee.tonFee = QStringLiteral("0.5");
        ChangeStateSettings(*data, QStringLiteral("AL"), fee);
        data->saveStates();
    }
    ASSERT_EQ(QFileInfo::exists(ownStates), ownFile);
    // Must come before the other instance deletes its row: the rows held here are then out of
    // date, which is what makes the save a conflict.
    data->UFTRS.readRows(); // as the window holds them
    const RuleChangeEffect effect = EffectOfRuleChange(*data, QStringLiteral("AL"), quarterly);
    ASSERT_EQ(effect.movable(), 2);
    std::optional<testing_tables::FaultyDisk> disk;
    if (conflict) {
        const std::unique_ptr<TuData> other = start();
        // Deletes the August sale, one of the two the effect counts as movable, and saves that to
        // the shared file.
        ASSERT_TRUE(other->UFTRS.locate(QStringLiteral("SALEDATE"), QStringLiteral("20150803")));
        other->UFTRS.remove();
        other->UFTRS.saveToFile();
    } else {
        disk.emplace();
        // Limits the fault to the sales table, so the states can still be written and there is a
        // stored rule to take back.
        disk->onlyFiles("UFTRS.CDS");
        disk->failAfterWrites(0);
    }
    StateSettingsChange rule;
    rule.reportBy = ReportingRules::Quarterly;
    try {
        SaveRuleMovingSales(*data, QStringLiteral("AL"), quarterly, effect, [&] {
            ChangeStateSettings(*data, QStringLiteral("AL"), rule);
            return true;
        });
        FAIL() << "the move was written";
    } catch (const store::OutcomeUnknown& e) {
        // The handlers are tried in order, so the special errors stand before the general
        // store::Error. An unknown outcome fails the test in both cases, because a move taken back
        // whole has a known one.
        FAIL() << e.message().toStdString();
    } catch (const store::ConflictError& e) {
        EXPECT_TRUE(conflict) << e.message().toStdString();
    } catch (const store::Error& e) {
        EXPECT_FALSE(conflict) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The sales of AL were not moved, and its rule stays as it was: ")))
            << e.message().toStdString();
        EXPECT_GT(disk->failures(), 0);
    }
    // Ends the fault before the data is opened again. In the conflict case no disk was made and
    // this does nothing.
    disk.reset();

    EXPECT_EQ(QFileInfo::exists(ownStates), ownFile);
    const std::unique_ptr<TuData> after = start();
    // Checks both copies, since the rule could be restored in one and left changed in the other.
    // The fee of 0.5 must outlive the failure, being saved before the rule change began.
    for (TuData* of : {data.get(), after.get()}) {
        const StateSettings al = SelectStateSettings(*of, QStringLiteral("AL"));
        EXPECT_EQ(al.reportBy, ReportingRules::Monthly);
        EXPECT_EQ(al.tonFee, ownFile ? 0.5 : 0.0);
    }
    EXPECT_EQ(salesOf(*after, alabama("1516", "01")), 2);
    // In the conflict case August is empty because the other instance deleted its sale, not
    // because the sale was moved; the quarter checked next holds none.
    EXPECT_EQ(salesOf(*after, alabama("1516", "02")), conflict ? 0 : 1);
    EXPECT_EQ(salesOf(*after, alabama("1516", "13")), 0);
}

// A stored period is listed and read back under the rule it was recorded under, also after the
// first month changed: the date of its sale, or its fertilizer year, tells the old one.
TEST_F(RuleChange, StoredPeriodsKeepTheirMonthsUnderAnotherFirstMonth) {
    // Edits the row directly and only posts it, without saving the states or moving sales, so the
    // stored periods stay monthly while the rule in memory is quarterly.
    store::Table& states = data->cStates;
    ASSERT_TRUE(states.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
    states.edit();
    states.field(u"ReportBy").setInt(ReportingRules::Quarterly);
    states.field(u"BegMonth").setInt(0); // a calendar year
    states.post();
    std::vector<QString> texts;
    for (const Period& p : Ledger(*data).periods(QStringLiteral("0S1001")))
        texts.push_back(p.historyText);
    // Under the new rule alone these would read as quarters. Alabama's July and August must keep
    // their own months in the text.
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
                                    QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015"),
                                    QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015")}));
    // The way back from text to period must work as well, since a period picked by its text has to
    // lead to the same stored sales: period 01 of 1516 with 2 sales.
    const std::optional<Period> july =
        PeriodOfText(*data, QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"));
    ASSERT_TRUE(july);
    EXPECT_EQ(july->period, QStringLiteral("01"));
    EXPECT_EQ(july->fertYear, QStringLiteral("1516"));
    EXPECT_EQ(salesOf(*data, *july), 2);
    EXPECT_TRUE(ReportHistory(*data).contains(july->historyText));
    // The due list shows it beside the new rule's quarters.
    QStringList due;
    // Asked for 15 October 2015, when the July month is over. The number after the bar is the
    // count of sales, so the old period must appear with both of its sales.
    for (const DuePeriod& p : DuePeriods(*data, QDate(2015, 10, 15)))
        due << QStringLiteral("%1|%2").arg(p.historyText).arg(p.sales);
    EXPECT_TRUE(due.contains(QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015|2")))
        << due.join(u'\n').toStdString();
}

} // namespace
