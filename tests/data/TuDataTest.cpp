/*
 * Checks how a TuData session starts on its folders, what it leaves there when it closes, and what
 * the next session makes of it. Many tests therefore run one session in an inner block and open
 * another after it. Two parameterised suites share a helper that breaks one reference table: one
 * expects the constructor to fail, the other expects failure only when that table is first used.
 * The remaining tests cover the choice of folders and the keeping of a dealer's own state rates.
 */
#include "data/TableDefs.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

class StartUp : public DataFixture {};

TEST_F(StartUp, FirstUseCreatesTheUserFolderAndEmptyTables) {
    // Without this the folder check after start() would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(folders().usrPath));
    auto data = start();
    EXPECT_TRUE(QFileInfo(folders().usrPath).isDir());
    EXPECT_TRUE(data->FirstTime);
    EXPECT_FALSE(data->ExampleData);
    EXPECT_TRUE(data->AppPath.endsWith(QStringLiteral("/Marrowby/TonvaleMobile/")));
    EXPECT_TRUE(data->UsrPath.endsWith(QStringLiteral("/Marrowby/TonvaleMobile/")));
    for (store::Table* table : {&data->UFTRS, &data->Grades, &data->Firm}) {
        EXPECT_TRUE(table->active()) << table->name().toStdString();
        EXPECT_TRUE(table->isEmpty()) << table->name().toStdString();
    }
    EXPECT_EQ(data->UFTRS.fields().size(), 36u); // the date comes with the first sale
    EXPECT_EQ(data->Firm.fields().size(), 13u);
    EXPECT_FALSE(data->Report.active());
    // A new table is open in memory before it has a file; the close and reopen below are what
    // bring Firm.CDS into being.
    EXPECT_FALSE(QFileInfo::exists(userFile(QStringLiteral("Firm.CDS"))));

    data->Firm.close();
    data->Firm.open();
    EXPECT_TRUE(QFileInfo::exists(userFile(QStringLiteral("Firm.CDS"))));
}

TEST_F(StartUp, AFirmPostedButNeverSavedIsThereAfterARestart) {
    {
        auto data = start();
        data->Firm.append();
        data->Firm.field(u"FirmName").setText(QStringLiteral("Store 1001 Name"));
        data->Firm.field(u"FirmType").setInt(3);
        data->Firm.post();
        // Nothing between post and this call asks for a save, yet the row must be on disk for the
        // next session.
        EXPECT_TRUE(data->closeAll().isEmpty());
    }
    auto again = start();
    EXPECT_FALSE(again->FirstTime);
    ASSERT_EQ(again->Firm.recordCount(), 1);
    EXPECT_EQ(again->Firm.text(u"FIRMNAME"), QStringLiteral("Store 1001 Name"));
}

TEST_F(StartUp, ParkedSalesFileMeansExampleDataWhetherOrNotTheLiveOneExists) {
    { auto data = start(); }
    // Moves the only sales file to the parked name, so the next session starts with the parked
    // file alone.
    ASSERT_TRUE(QFile::rename(userFile(QStringLiteral("UFTRS.CDS")),
                              userFile(QStringLiteral("uftrs2.cds"))));
    {
        auto data = start();
        EXPECT_TRUE(data->ExampleData);
        EXPECT_FALSE(data->FirstTime);
    }
    // The session in the block made a new live file beside the parked one. Asserted so that the
    // last start really covers the case of both files existing.
    ASSERT_TRUE(QFileInfo::exists(userFile(QStringLiteral("UFTRS.CDS"))));
    auto data = start();
    EXPECT_TRUE(data->ExampleData);
}

// The sales are appended in the exact reverse of the expected order, so entry order cannot pass.
// Store puts a last although its period is earlier than that of b; period then puts b after c and
// d; county puts d (001) before c (077).
TEST_F(StartUp, SalesAreOrderedByStoreStateYearPeriodCountyCodeAndGrade) {
    auto data = start();
    const auto sale = [&](const char* store, const char* period, const char* county,
                          const char* ref) {
        data->UFTRS.append();
        data->UFTRS.field(u"StoreID").setText(QString::fromLatin1(store));
        data->UFTRS.field(u"STATE").setText(QStringLiteral("AL"));
        data->UFTRS.field(u"FERTYEAR").setText(QStringLiteral("1516"));
        data->UFTRS.field(u"PERIOD").setText(QString::fromLatin1(period));
        data->UFTRS.field(u"COUNTY").setText(QString::fromLatin1(county));
        data->UFTRS.field(u"REFNUM").setText(QString::fromLatin1(ref));
        data->UFTRS.post();
    };
    sale("0S1002", "01", "077", "a");
    sale("0S1001", "02", "001", "b");
    sale("0S1001", "01", "077", "c");
    sale("0S1001", "01", "001", "d");
    QStringList refs;
    for (int i = 0; i < data->UFTRS.recordCount(); ++i)
        refs << data->UFTRS.rowAt(i).text(u"REFNUM");
    EXPECT_EQ(refs, (QStringList{"d", "c", "b", "a"}));
}

struct BrokenReference {
    const char* file;
    bool garbage; // unreadable rather than missing
    // GoogleTest finds this friend by argument lookup and prints the file name for a failing case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BrokenReference& c, std::ostream* out) { *out << c.file; }
};

// Reference tables of which one is broken.
class BrokenReferenceFixture : public DataFixture {
protected:
    // Copies the reference tables under sharedParent but the file, which is left missing or,
    // with garbage, not a table; returns the file's path.
    static QString breakReferenceTable(const QString& sharedParent, const QString& file,
                                       bool garbage) {
        // The copy returns the folder with its closing slash, so adding the file name gives the
        // full path that the error message must contain.
        const QString broken = copyReferenceTables(sharedParent, file) + file;
        if (garbage) {
            // The file is closed when junk goes out of scope, so the text is on disk before a
            // session reads it.
            QFile junk(broken);
            EXPECT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("garbage that is not a table");
        }
        return broken;
    }
};

class MissingReference : public BrokenReferenceFixture,
                         public ::testing::WithParamInterface<BrokenReference> {};

TEST_P(MissingReference, StopsStartUpWithTheFileNamed) {
    QTemporaryDir shared;
    const QString file = QString::fromLatin1(GetParam().file);
    const QString broken = breakReferenceTable(shared.path(), file, GetParam().garbage);
    try {
        TuData data(DataFolders::under(shared.path(), userParent.path()));
        // Reached only if the constructor did not throw. An exception of another type is not
        // caught below and fails the test too.
        FAIL() << "started without " << GetParam().file;
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(broken)) << e.message().toStdString();
    }
}

// With no opening mode given, all six tables are read at start, including the three that the other
// suite defers. Four cases are missing files and two are garbage.
INSTANTIATE_TEST_SUITE_P(
    EachReferenceFile, MissingReference,
    ::testing::Values(BrokenReference{"STATES.CDS", false}, BrokenReference{"COUNTIES.CDS", false},
                      BrokenReference{"ZIPCODES.CDS", true}, BrokenReference{"FertDEf.CDS", false},
                      BrokenReference{"AgProduct.CDS", true}, BrokenReference{"RULES.CDS", false}));

// The command line opens the material lists and the rules at their first use: a command that
// never uses one does not read its file, and the first use of a broken one names it.
struct LateReference {
    const char* file;
    bool garbage;
    // A field the opened table must have, as a sign that the right file was read.
    const char* keyField;
    // Reaches the table through its accessor, and that call is what opens it. The lambdas below
    // capture nothing, so they convert to this plain function pointer.
    store::Table& (*use)(TuData&);
    friend void PrintTo(const LateReference& c, std::ostream* out) { *out << c.file; }
};

class ReferenceAtFirstUse : public BrokenReferenceFixture,
                            public ::testing::WithParamInterface<LateReference> {};

const LateReference lateReferences[] = {
    {"FertDEf.CDS", false, "FERTCODE", [](TuData& d) -> store::Table& { return d.FertDef(); }},
    {"AgProduct.CDS", true, "FERTCODE", [](TuData& d) -> store::Table& { return d.AgProduct(); }},
    {"RULES.CDS", true, "STATEID", [](TuData& d) -> store::Table& { return d.Rules(); }},
};

TEST_P(ReferenceAtFirstUse, IsReadWhenFirstUsedAndABrokenOneIsNamedThen) {
    QTemporaryDir shared;
    const QString file = QString::fromLatin1(GetParam().file);
    const QString broken = breakReferenceTable(shared.path(), file, GetParam().garbage);
    // Must succeed although one late table is already broken, and the ZIP table must be readable
    // at once.
    TuData data(DataFolders::under(shared.path(), userParent.path()), ReferenceOpening::AtFirstUse);
    EXPECT_GT(data.ZipCodes.recordCount(), 0);
    // A session that opened its tables at start, used as the measure for field and record counts.
    const std::unique_ptr<TuData> atStart = start();
    for (const LateReference& other : lateReferences) {
        // The broken table is left for the try block, so the other two must open while it is still
        // broken.
        if (QString::fromLatin1(other.file) == file)
            continue;
        const store::Table& table = other.use(data);
        EXPECT_TRUE(table.active()) << other.file;
        EXPECT_GE(table.fieldIndex(QString::fromLatin1(other.keyField)), 0) << other.file;
        EXPECT_EQ(table.fields().size(), other.use(*atStart).fields().size()) << other.file;
        EXPECT_EQ(table.recordCount(), other.use(*atStart).recordCount()) << other.file;
    }
    try {
        GetParam().use(data);
        FAIL() << "used " << GetParam().file;
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(broken)) << e.message().toStdString();
    }
    // The failed opening must not spoil the session: closing it still returns an empty list.
    EXPECT_EQ(data.closeAll(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EachLateReferenceFile, ReferenceAtFirstUse,
                         ::testing::ValuesIn(lateReferences));

TEST(DataFoldersTest, EnvironmentChoosesTheParentFolders) {
    // These folders need not exist, as only the resulting path texts are compared.
    qputenv("TONVALE_SHARED_DOCUMENTS", "/opt/shared");
    qputenv("TONVALE_USER_DOCUMENTS", "/home/dealer/Docs");
    const DataFolders env = DataFolders::fromEnvironment(QStringLiteral("/usr/bin"));
    EXPECT_EQ(env.appPath, QStringLiteral("/opt/shared/Marrowby/TonvaleMobile/"));
    EXPECT_EQ(env.usrPath, QStringLiteral("/home/dealer/Docs/Marrowby/TonvaleMobile/"));
    // Variables belong to the whole process, so they are removed both for the second half of this
    // test and for the tests that run after it.
    qunsetenv("TONVALE_SHARED_DOCUMENTS");
    qunsetenv("TONVALE_USER_DOCUMENTS");
    // With no variable set, the shared folder is worked out from the program's folder:
    // /opt/tonvale/bin leads to /opt/tonvale/share. In the first half /usr/bin had no say.
    const DataFolders installed = DataFolders::fromEnvironment(QStringLiteral("/opt/tonvale/bin"));
    EXPECT_EQ(installed.appPath, QStringLiteral("/opt/tonvale/share/Marrowby/TonvaleMobile/"));
}

} // namespace

namespace {

TEST(DealerStates, ChangedRatesAreKeptInTheUserFolderAndTheInstalledTableStaysTheDefault) {
    // Two users with folders of their own over one installed set of tables.
    QTemporaryDir shared, dealer, otherDealer;
    const QString installed = CopyReferenceTables(shared.path()) + QStringLiteral("STATES.CDS");
    QFile before(installed);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // Taken before any session opens the table, so the comparison at the end catches a write by
    // any of them.
    const QByteArray installedBytes = before.readAll();
    before.close();
    // Opens a new session on each call, so the fee comes from the files and not from an earlier
    // session's memory. EXPECT is used because ASSERT returns without a value, which a lambda
    // returning text cannot do.
    const auto tonFee = [&](const QString& userParent) {
        TuData data(DataFolders::under(shared.path(), userParent));
        EXPECT_TRUE(data.cStates.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
        return data.cStates.text(u"TONFEE");
    };
    // Read before the dealer changes anything, to be compared later with what the other user sees.
    const QString defaultFee = tonFee(dealer.path());
    {
        TuData data(DataFolders::under(shared.path(), dealer.path()));
        ASSERT_TRUE(data.cStates.locate(QStringLiteral("STATEID"), QStringLiteral("AL")));
        data.cStates.edit();
        data.cStates.field(u"TONFEE").setText(QStringLiteral("0.75"));
        data.cStates.post();
        ASSERT_EQ(data.closeAll(), QStringList());
        // The changed table lands in the user's folder under the same file name, and the dealer's
        // next session must prefer it to the installed one.
        EXPECT_TRUE(QFileInfo::exists(data.UsrPath + QStringLiteral("STATES.CDS")));
    }
    EXPECT_EQ(tonFee(dealer.path()).toDouble(), 0.75);
    EXPECT_EQ(tonFee(otherDealer.path()), defaultFee) << "another user got the dealer's rates";
    QFile after(installed);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), installedBytes) << "the installed table was written";
}

} // namespace
