/*
 * Exercises building the example firms over a dealer's own data and bringing that data back,
 * mostly by comparing whole table dumps before and after. A dealer's store, licence, customer,
 * sales and favourite are made and restarted from disk, and that snapshot is what later checks
 * compare with. Building parks the firm and sales files under names ending in 2, and restoring
 * puts them back; favourites stay in place throughout. Further cases refuse a build while a parked
 * file exists and provoke rename and delete errors in a locked user folder.
 */
#include "data/ExampleData.h"

#include "store/Error.h"
#include "tests/data/FirmFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A ZIP code with the city that the reference table gives for it.
struct Place {
    const char* zip;
    const char* city;
};

// The ZIP rows one state contributes to each example store. Rows count from 0, and row 0 is not
// here because it is the one a store itself takes.
struct ExampleState {
    const char* state;
    Place retail[5]; // the state's ZIP rows 1 to 5
    Place wholesale; // its ZIP row 7
};

// The order GA, FL, AL is the order in which the rows are expected in the firm table, and the
// customer numbers depend on it.
const ExampleState exampleStates[] = {
    {"GA",
     {{"30003", "Norcross"},
      {"30004", "Alpharetta"},
      {"30005", "Alpharetta"},
      {"30006", "Marietta"},
      {"30007", "Marietta"}},
     {"30009", "Alpharetta"}},
    {"FL",
     {{"32004", "Ponte Vedra Beach"},
      {"32006", "Fleming Island"},
      {"32007", "Bostwick"},
      {"32008", "Branford"},
      {"32009", "Bryceville"}},
     {"32013", "Day"}},
    {"AL",
     {{"35005", "Adamsville"},
      {"35006", "Adger"},
      {"35007", "Alabaster"},
      {"35010", "Alexander City"},
      {"35011", "Alexander City"}},
     {"35014", "Alpine"}},
};

// StoreID|FirmType|FirmID|FirmState|FirmZipCode|FirmCity of every example row, in table order.
QStringList expectedExampleFirms() {
    // Each store sits at row 0 of its state's ZIP codes, such as 30002 for Georgia.
    const struct {
        const char* id;
        const char* state;
        const char* zip;
    } stores[] = {{"0S1001", "GA", "30002"}, {"0S1002", "AL", "35004"}};
    QStringList expected;
    // Each store gives 22 rows: itself, then for each of three states one licence, five retail
    // customers and one wholesale customer. Two stores make the 44 rows that other tests count.
    for (const auto& s : stores) {
        const QString id = QString::fromLatin1(s.id);
        // The ID appears twice because a store is its own FirmID. mid(2) drops "0S", so the first
        // row is 0S1001|3|0S1001|GA|30002|Store 1001 City.
        expected << QStringLiteral("%1|3|%1|%2|%3|Store %4 City")
                        .arg(id, QString::fromLatin1(s.state), QString::fromLatin1(s.zip),
                             id.mid(2));
        // Numbers restart for each store but run on from state to state: Georgia has R1001 to
        // R1005, Florida R1006 to R1010, Alabama R1011 to R1015, and the wholesale customers are
        // W1001 to W1003.
        int retail = 1001;
        int wholesale = 1001;
        for (const ExampleState& st : exampleStates) {
            const QString state = QString::fromLatin1(st.state);
            // A licence has its state as FirmID and no ZIP code or city, as in 0S1001|0|GA|GA||
            // with the last two fields empty.
            expected << QStringLiteral("%1|0|%2|%2||").arg(id, state);
            for (const Place& p : st.retail)
                expected << QStringLiteral("%1|1|R%2|%3|%4|%5")
                                .arg(id)
                                .arg(retail++)
                                .arg(state, QString::fromLatin1(p.zip),
                                     QString::fromLatin1(p.city));
            expected << QStringLiteral("%1|2|W%2|%3|%4|%5")
                            .arg(id)
                            .arg(wholesale++)
                            .arg(state, QString::fromLatin1(st.wholesale.zip),
                                 QString::fromLatin1(st.wholesale.city));
        }
    }
    return expected;
}

// A file that cannot be opened reads as empty, just like an empty file, so the tests that compare
// contents also check that the file exists or was copied.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// makeDealerData() fills the two snapshots and expectDealerDataLive() compares the live tables
// with them, so a test has to call the first before the second.
class ExampleDataTest : public FirmFixture {
protected:
    // The dealer's own store, licence, customer, sales and favourite, on disk after a restart.
    void makeDealerData() {
        // The state comes first because a new store is placed in the selected one. The store made
        // here becomes 0S1001, the ID that the sales and the favourite below carry.
        firms().SelectState(QStringLiteral("AL"));
        firms().AddStore(QStringLiteral("35630"));
        firms().AddLicenseFirm(QStringLiteral("009126"));
        firms().AddRetailFirm(1);
        addSale(QStringLiteral("0S1001"), QStringLiteral("inv-1"));
        addSale(QStringLiteral("0S1001"), QStringLiteral("inv-2"));
        addGrade(QStringLiteral("0S1001"), QStringLiteral("fav"));
        // Restarting before the snapshot makes it hold what was read back from disk, which is what
        // a restore has to reproduce.
        restart();
        dealerFirms = dump(data->Firm);
        dealerSales = everySale();
        ASSERT_EQ(dealerFirms.size(), 3);
        ASSERT_EQ(dealerSales.size(), 2);
    }
    bool userFileExists(const char* name) const {
        return QFile::exists(userFile(QString::fromLatin1(name)));
    }
    // Reads through a separate cursor without a filter, so sales of every store are listed and the
    // live table keeps its view.
    QStringList everySale() {
        store::Table sales;
        sales.cloneCursor(data->UFTRS);
        return dump(sales);
    }
    // Switches the live firm view to all firms in order to compare it with the snapshot. Check the
    // view or the current firm type before calling this.
    void expectDealerDataLive() {
        firms().FilterFirms(AllFirms);
        EXPECT_EQ(dump(data->Firm), dealerFirms);
        EXPECT_EQ(everySale(), dealerSales);
        EXPECT_EQ(allRows(data->Grades, QStringLiteral("ITEM")), QStringList{"0S1001|fav"});
    }

    QStringList dealerFirms;
    QStringList dealerSales;
};

TEST_F(ExampleDataTest, BuildsTwoStoresWithLicencesAndCustomersInThreeStates) {
    makeDealerData();
    BuildExampleData(*data);

    EXPECT_TRUE(data->ExampleData);
    // A build ends with the first example store current and its retail customers shown, ready for
    // the window.
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(firms().CurrentFirmType, RetailFirm);
    QStringList retail;
    // Three states with five retail customers each give R1001 to R1015.
    for (int k = 1001; k <= 1015; ++k)
        retail << QStringLiteral("0S1001|R%1").arg(k);
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmID"}), retail);
    EXPECT_EQ(data->UFTRS.filter(), QStringLiteral("[StoreID] = '0S1001'"));
    // allRows() ignores the store filter, so this shows that the sales table is empty and not
    // merely filtered down to nothing.
    EXPECT_TRUE(allRows(data->UFTRS, QStringLiteral("REFNUM")).isEmpty());
    EXPECT_EQ(allRows(data->Grades, QStringLiteral("ITEM")), QStringList{"0S1001|fav"});

    firms().FilterFirms(AllFirms);
    EXPECT_EQ(
        rows(data->Firm, {"StoreID", "FirmType", "FirmID", "FirmState", "FirmZipCode", "FirmCity"}),
        expectedExampleFirms());
    // Two zeros and four more digits, such as 001234.
    const QRegularExpression randomID(QStringLiteral("^00\\d{4}$"));
    // Without a current store the licence view spans all stores, giving two stores times three
    // states, or 6 rows.
    firms().CurrentStoreID.clear();
    firms().FilterFirms(LicenseFirm);
    ASSERT_EQ(data->Firm.recordCount(), 6);
    for (const QString& shipper : rows(data->Firm, {"FirmShipperID"}))
        EXPECT_TRUE(randomID.match(shipper).hasMatch()) << shipper.toStdString();

    EXPECT_TRUE(userFileExists("Firm2.CDS"));
    EXPECT_TRUE(userFileExists("UFTRS2.CDS"));
    // Opens the parked file as an independent table, to see that the dealer's rows were moved
    // there whole.
    store::Table parked;
    parked.setFileName(userFile(QStringLiteral("Firm2.CDS")));
    parked.open();
    EXPECT_EQ(dump(parked), dealerFirms);
}

TEST_F(ExampleDataTest, BuildRestartRestoreRestartBringsTheDealersDataBack) {
    makeDealerData();
    BuildExampleData(*data);
    // The old module is gone after this, so the flag checked below has to be worked out again from
    // what is on disk.
    restart();
    EXPECT_TRUE(data->ExampleData);
    EXPECT_FALSE(data->FirstTime);
    // Two stores with 22 rows each.
    EXPECT_EQ(data->Firm.recordCount(), 44);
    EXPECT_TRUE(data->UFTRS.isEmpty());

    RestoreFromExampleData(*data);
    EXPECT_FALSE(data->ExampleData);
    // Checked before expectDealerDataLive(), which would set this view itself.
    EXPECT_EQ(firms().CurrentFirmType, AllFirms);
    EXPECT_EQ(data->Firm.recNo(), 1);
    EXPECT_FALSE(userFileExists("Firm2.CDS"));
    EXPECT_FALSE(userFileExists("UFTRS2.CDS"));
    expectDealerDataLive();

    // The first comparison could be met by tables in memory; after a restart it holds only if the
    // files were put back too.
    restart();
    EXPECT_FALSE(data->ExampleData);
    expectDealerDataLive();
}

// The example's first store and the dealer's store are both 0S1001, so the filter text stays valid
// across the restore and must now show the dealer's two invoices.
TEST_F(ExampleDataTest, RestoreShowsTheRestoredSalesOfTheCurrentStore) {
    makeDealerData();
    BuildExampleData(*data);
    RestoreFromExampleData(*data);
    EXPECT_EQ(data->UFTRS.filter(), QStringLiteral("[StoreID] = '0S1001'"));
    EXPECT_TRUE(data->UFTRS.filtered());
    EXPECT_EQ(rows(data->UFTRS, {"REFNUM"}), (QStringList{"inv-1", "inv-2"}));
}

// With nothing parked, a restore still resets the view to all firms but must leave the firm file
// the same byte for byte.
TEST_F(ExampleDataTest, RestoreWithoutExampleDataMovesNoFile) {
    makeDealerData();
    const QByteArray firmFile = contents(userFile(QStringLiteral("Firm.CDS")));
    RestoreFromExampleData(*data);
    EXPECT_FALSE(data->ExampleData);
    EXPECT_EQ(firms().CurrentFirmType, AllFirms);
    EXPECT_FALSE(userFileExists("Firm2.CDS"));
    EXPECT_FALSE(userFileExists("UFTRS2.CDS"));
    EXPECT_EQ(contents(userFile(QStringLiteral("Firm.CDS"))), firmFile);
    expectDealerDataLive();
}

// The parameter is the name of a parked file that already lies in the user folder.
class ExampleDataInPlace : public ExampleDataTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleDataInPlace, RefusesToBuildAndChangesNothing) {
    makeDealerData();
    const QString parked = userFile(QString::fromLatin1(GetParam()));
    // The presence of the file is what counts, so a copy of the sales file will do even under the
    // firm file's parked name.
    ASSERT_TRUE(QFile::copy(userFile(QStringLiteral("UFTRS.CDS")), parked));
    const QByteArray parkedBefore = contents(parked);
    // Compared with its earlier value and not with a fixed one: the point is that a refused build
    // leaves the flag alone.
    const bool flagBefore = data->ExampleData;
    try {
        BuildExampleData(*data);
        FAIL() << "built over " << GetParam();
    } catch (const store::Error& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Example data is already in place. Restore from Example Data first."));
    }
    EXPECT_EQ(data->ExampleData, flagBefore);
    EXPECT_EQ(contents(parked), parkedBefore);
    // Both lists are sorted the same way, since the folder listing may order upper and lower case
    // differently. Exactly four files must remain, with no half-made extra.
    QStringList files = QDir(folders().usrPath).entryList(QDir::Files);
    QStringList expectedFiles{"Firm.CDS", "GRADES.CDS", "UFTRS.CDS", GetParam()};
    files.sort();
    expectedFiles.sort();
    EXPECT_EQ(files, expectedFiles);
    expectDealerDataLive();
}

// Either file alone blocks a build. The third name differs only in case and must be recognised as
// well.
INSTANTIATE_TEST_SUITE_P(EitherParkedFile, ExampleDataInPlace,
                         ::testing::Values("Firm2.CDS", "UFTRS2.CDS", "firm2.cds"));

// A second build that went through would park example rows over the dealer's own, whose tables at
// that point exist only in the parked files.
TEST_F(ExampleDataTest, ASecondBuildKeepsTheDealersParkedFiles) {
    makeDealerData();
    BuildExampleData(*data);
    const QByteArray parkedFirms = contents(userFile(QStringLiteral("Firm2.CDS")));
    const QByteArray parkedSales = contents(userFile(QStringLiteral("UFTRS2.CDS")));
    EXPECT_THROW(BuildExampleData(*data), store::Error);
    EXPECT_TRUE(data->ExampleData);
    EXPECT_EQ(contents(userFile(QStringLiteral("Firm2.CDS"))), parkedFirms);
    EXPECT_EQ(contents(userFile(QStringLiteral("UFTRS2.CDS"))), parkedSales);
    RestoreFromExampleData(*data);
    expectDealerDataLive();
}

// Sets or clears the immutable attribute of a folder: while it is set nobody, root included,
// can create, delete or rename anything in it. False when the file system cannot.
bool setImmutable(const QString& folder, bool immutable) {
    // The attribute is set through an open descriptor, and a folder can be opened for reading
    // only. O_DIRECTORY makes the call fail on anything else.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The present flags are read first and only one bit is changed, so other attributes of the
    // folder survive both setting and clearing.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A user folder in which nothing can be deleted or renamed: its permissions hold every user
// but root, who ignores them; for root it is made immutable.
class ReadOnlyUserFolder : public ExampleDataTest {
protected:
    // Called after the dealer's data is on disk, because a locked folder takes no new or renamed
    // files. Files already in it can still be written.
    void lockUserFolder() {
        if (geteuid() == 0) {
            if (!setImmutable(folders().usrPath, true))
                GTEST_SKIP() << "root ignores the folder's permissions, and this file system "
                                "cannot make the folder immutable";
        } else {
            // Read and execute let the owner list and enter the folder; without write permission
            // its entries cannot be created, renamed or deleted.
            ASSERT_TRUE(
                QFile::setPermissions(folders().usrPath, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Reached only once the lock has taken hold, so TearDown() undoes nothing that was not
        // done.
        locked = true;
    }
    // Unlocks the folder while the fixture still exists; left locked, its contents could not be
    // deleted with the temporary folder.
    void TearDown() override {
        if (!locked)
            return;
        if (geteuid() == 0)
            setImmutable(folders().usrPath, false);
        else
            QFile::setPermissions(folders().usrPath,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool locked = false;
};

TEST_F(ReadOnlyUserFolder, BuildReportsTheFirmFileThatCannotBeParkedAndChangesNothing) {
    makeDealerData();
    lockUserFolder();
    try {
        BuildExampleData(*data);
        FAIL() << "built example data in a read-only folder";
    } catch (const store::Error& e) {
        // The text after the colon is the system's reason and varies, so only the part up to it is
        // compared.
        const QString expected =
            QStringLiteral("Cannot rename \"%1\" to \"%2\": ")
                .arg(userFile(QStringLiteral("Firm.CDS")), userFile(QStringLiteral("Firm2.CDS")));
        EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
    }
    EXPECT_FALSE(data->ExampleData);
    // The tables have to be open again after the failed rename, still showing the dealer's rows.
    EXPECT_TRUE(data->Firm.active());
    EXPECT_TRUE(data->UFTRS.active());
    EXPECT_FALSE(userFileExists("Firm2.CDS"));
    EXPECT_FALSE(userFileExists("UFTRS2.CDS"));
    expectDealerDataLive();
}

TEST_F(ReadOnlyUserFolder, RestoreReportsTheFileThatCannotBeDeletedAndKeepsTheParkedFiles) {
    makeDealerData();
    BuildExampleData(*data);
    // Building needs renames and so comes before the lock; the restart makes the restore begin
    // from a freshly opened example.
    restart();
    lockUserFolder();
    try {
        RestoreFromExampleData(*data);
        FAIL() << "restored in a read-only folder";
    } catch (const store::Error& e) {
        // The example's firm file is the first thing a restore cannot remove, and it fails there
        // with both parked files untouched.
        const QString expected =
            QStringLiteral("Cannot delete \"%1\": ").arg(userFile(QStringLiteral("Firm.CDS")));
        EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
    }
    EXPECT_TRUE(data->ExampleData);
    EXPECT_TRUE(userFileExists("Firm2.CDS"));
    EXPECT_TRUE(userFileExists("UFTRS2.CDS"));
    EXPECT_TRUE(data->Firm.active());
    // The example is still whole and in use, so the restore can be tried again later.
    EXPECT_EQ(data->Firm.recordCount(), 44);
}

} // namespace
