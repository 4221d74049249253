/*
 * Checks the state, county, ZIP and fertilizer tables that a TuData session reads, and how its
 * cursors act on one another. The fixture opens one session for each test; the tests move a cursor
 * with locate and then read fields from the row it stands on. States and Counties follow the
 * current row of ZipCodes, while cStates moves freely. The last test writes, so it opens two
 * sessions of its own on a private copy of the tables.
 */
#include "tests/data/DataFixture.h"

namespace {

class ReferenceTables : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
    }
    std::unique_ptr<TuData> data;
};

TEST_F(ReferenceTables, HoldTheFullPublicData) {
    EXPECT_EQ(data->cStates.recordCount(), 57);
    EXPECT_EQ(data->cCounties.recordCount(), 3233);
    EXPECT_EQ(data->ZipCodes.recordCount(), 42745);
    // Asserted, not just expected: the two checks after it read the current row, so there must be
    // one.
    ASSERT_EQ(data->FertDef().recordCount(), 1);
    EXPECT_EQ(data->FertDef().text(u"FERTNAME"), QStringLiteral("MIXED FERTILIZER"));
    EXPECT_EQ(data->FertDef().field(u"FERTCODE").toInt(), 0);
}

TEST_F(ReferenceTables, FlorenceAlabamaNarrowsStatesAndCountiesButNotTheFreeCursors) {
    // Moving ZipCodes is all it takes: ZIP 35630 cuts States to Alabama and Counties to AL077 with
    // no call on either.
    ASSERT_TRUE(data->ZipCodes.locate(QStringLiteral("ZIP"), QStringLiteral("35630")));
    EXPECT_EQ(data->ZipCodes.text(u"CITY"), QStringLiteral("Florence"));
    ASSERT_EQ(data->States.recordCount(), 1);
    EXPECT_EQ(data->States.text(u"STATENAME"), QStringLiteral("Alabama"));
    ASSERT_EQ(data->Counties.recordCount(), 1);
    EXPECT_EQ(data->Counties.text(u"COUNTYKEY"), QStringLiteral("AL077"));
    EXPECT_EQ(data->Counties.text(u"COUNTYNAME"), QStringLiteral("Lauderdale"));

    // Walks the free cursor past its last row to show that neither States nor ZipCodes is dragged
    // along.
    int walked = 0;
    for (data->cStates.first(); !data->cStates.eof(); data->cStates.next())
        ++walked;
    EXPECT_EQ(walked, 57);
    EXPECT_EQ(data->States.text(u"STATEID"), QStringLiteral("AL"));
    EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QStringLiteral("35630"));

    // Georgia lies outside the narrowed States, so the search fails there and succeeds on cStates;
    // neither call may move States off Alabama.
    EXPECT_FALSE(data->States.locate(QStringLiteral("STATENAME"), QStringLiteral("Georgia")));
    EXPECT_TRUE(data->cStates.locate(QStringLiteral("STATENAME"), QStringLiteral("Georgia")));
    EXPECT_EQ(data->States.text(u"STATENAME"), QStringLiteral("Alabama"));
}

TEST_F(ReferenceTables, ZipPrefixFindsTheFirstZipInAscendingOrder) {
    // Each prefix must land on the lowest ZIP that begins with it: "35" passes over 30002 and
    // stops at 35004.
    const struct {
        const char* typed;
        const char* zip;
    } cases[] = {{"3", "30002"}, {"35", "35004"}, {"356", "35601"}, {"35630", "35630"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(
            data->ZipCodes.locate(QStringLiteral("ZIP"), QString::fromLatin1(c.typed), {true}))
            << c.typed;
        EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QString::fromLatin1(c.zip)) << c.typed;
    }
    // Puts the cursor on 35601, a known row for the failed search to leave it on.
    ASSERT_TRUE(data->ZipCodes.locate(QStringLiteral("ZIP"), QStringLiteral("356"), {true}));
    EXPECT_FALSE(data->ZipCodes.locate(QStringLiteral("ZIP"), QStringLiteral("00000")));
    EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QStringLiteral("35601")) << "a miss must not move";
}

TEST_F(ReferenceTables, StatesCarryTheirDefaultFeesAndReportingFrequency) {
    ASSERT_TRUE(data->cStates.locate(QStringLiteral("STATEID"), QStringLiteral("GA")));
    // EXPECT_EQ compares doubles exactly, so the stored fee must read back as the very value of
    // the literal 0.6.
    EXPECT_EQ(data->cStates.field(u"TONFEE").toDouble(), 0.6);
    EXPECT_EQ(data->cStates.field(u"ReportBy").toInt(), 1);
    EXPECT_EQ(data->cStates.field(u"BegMonth").toInt(), 6);
    ASSERT_TRUE(data->cStates.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
    EXPECT_EQ(data->cStates.field(u"TONFEE").toDouble(), 0.0);
    EXPECT_EQ(data->cStates.field(u"ReportBy").toInt(), 0);
}

TEST_F(ReferenceTables, AStateChangedThroughTheFreeCursorIsWrittenAtExit) {
    QTemporaryDir shared;
    copyReferenceTables(shared.path());
    const DataFolders own = DataFolders::under(shared.path(), userParent.path());
    {
        // The block ends the session without a call to closeAll, so the posted change has to be
        // written as the object is destroyed.
        TuData session(own);
        ASSERT_TRUE(session.cStates.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
        session.cStates.edit();
        session.cStates.field(u"ReportBy").setInt(1);
        session.cStates.post();
    }
    // Opened on the same folders as the first session, and only after that one is gone, so it sees
    // what was written.
    TuData next(own);
    ASSERT_TRUE(next.cStates.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
    EXPECT_EQ(next.cStates.field(u"ReportBy").toInt(), 1);
}

} // namespace
