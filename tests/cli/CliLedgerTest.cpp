// The ledger under several programs at once, failed writes and kills: every acknowledged sale
// is stored exactly once, and a refused command changes nothing.
#include "data/ExampleData.h"
#include "data/SalesRecord.h"
#include "reports/ReportImport.h"
#include "rules/SaleEntry.h"
#include "store/Error.h"
#include "store/Table.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

namespace {

// Starts the command line as separate processes and judges them by exit status, printed lines and
// the bytes left in the user folder. CliLedger gives its tests a ledger with one store and no
// sales; the setup tests use CliFixture directly and make their own folders. Trouble comes in
// three forms: two processes started before either is awaited, writes stopped by a size limit or a
// full disk, and kills after random delays. The usual path is to store a sale, take a snapshot
// with folderContents, run the command that must fail, compare, then repeat it without the
// trouble.
const QStringList kSetup{"setup",     "--name", "Hill Farm Supply", "--zip", "35630",
                         "--shipper", "9126"};

// Only the tonnage varies, so tests that need to tell sales apart do it by tons. The shipper is
// the six-digit form of the 9126 given in kSetup.
QStringList saleArguments(const QString& tons) {
    return {"sale", "--date", "2016-03-10", "--zip", "35630", "--shipper", "009126", "--n",
            "10",   "--p",    "10",         "--k",   "10",    "--tons",    tons};
}

// Files in the user folder with their contents, and its folders.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    // The map is ordered by name, so two snapshots compare equal whatever order the folder was
    // listed in. Hidden entries are included so that a leftover temporary file shows up as a
    // difference. Only the top level is read: a subfolder counts by its name alone.
    QMap<QString, QByteArray> contents;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        contents.insert(entry.fileName(),
                        entry.isDir() ? QByteArray("(folder)") : FileBytes(entry.filePath()));
    return contents;
}

// The child can write no file beyond `bytes`, as on a full disk; root is held to it too.
void limitFileSize(QProcess& process, rlim_t bytes) {
    // The modifier runs in the child between fork and exec, so it must be set before the process
    // starts and may call only async-signal-safe functions. `bytes` is captured by value because
    // this function has returned by the time the modifier runs.
    process.setChildProcessModifier([bytes] {
        // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, a
        // disposition that survives exec, it lets the write fail with an error the program can
        // report, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit
        // again. The limit holds for a single file, not for the total written.
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

class CliLedger : public CliFixture {
protected:
    // The base fixture must be set up first, as cli() runs in the folder it provides. The status
    // is asserted because no test here means anything without a store.
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_EQ(cli(kSetup).status, 0);
    }
    // The command prints one line per sale, so the number of lines is the number of sales.
    // Counting through a new process shows what is on disk, not what some other process holds in
    // memory.
    int storedSales() const { return int(cli({QStringLiteral("sales")}).out.size()); }
    // A fixed-width file (outside the user folder) of copies of the first stored sale.
    QString fileOfCopies(int copies) const {
        // The first 46 characters are the part of a record that a report file carries without its
        // optional fields. A sale must be stored before this is called: with none, value(0) is an
        // empty string and the file would hold blank lines.
        const QString line = cli({QStringLiteral("sales")}).out.value(0).left(46);
        // The name follows the pattern of report files: state AL, period 09, year ending in 16,
        // shipper 009126. March 2016 is the ninth month of a year that starts in July 2015, which
        // fits the date in saleArguments.
        const QString file = user.filePath(QStringLiteral("AL0916009126.txt"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        for (int i = 0; i < copies; ++i)
            out.write(line.toLatin1() + "\r\n");
        return file;
    }
    // Kills a command at moments spread over its run; `check` looks at the folder after each.
    static void
    killAtRandomMoments(const QString& userParent, const QStringList& arguments, int rounds,
                        const std::function<void(const QStringList& printed, int round)>& check,
                        const std::function<void()>& before = {}) {
        // A new seed for each call spreads the kills over different moments from one test run to
        // the next. A failure may therefore not come back on the next run; the round passed to
        // `check` says where it happened.
        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int round = 0; round < rounds; ++round) {
            // Puts back the state a round starts from, so that a round does not inherit what the
            // one before it left.
            if (before)
                before();
            QProcess process;
            startCliIn(process, userParent, arguments);
            // A failed ASSERT returns from this helper only; the calling test goes on after it.
            ASSERT_TRUE(process.waitForStarted());
            // The delay is 0 to 249 ms. A command that ends sooner is simply complete when the
            // kill comes, so `check` must accept a finished run as well as a broken one.
            QThread::msleep(random.bounded(250));
            process.kill();
            // The process must be gone before `check` runs, or it could still be changing the
            // folder that is being looked at.
            process.waitForFinished();
            // Holds what reached the pipe before the kill, so the last line may be cut short.
            const QStringList printed =
                QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            check(printed, round);
        }
    }
};

// Sixteen sales in eight pairs, each with a tonnage of its own, so a lost or doubled sale can be
// named and not just counted.
TEST_F(CliLedger, SalesRecordedAtOnceAreEachStoredOnce) {
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        // Both processes are started before either is awaited, which lets their reads and writes
        // of the ledger overlap. Waiting for the first before starting the second would test
        // nothing but sequence.
        QProcess a, b;
        startCliIn(a, user.path(), saleArguments(QStringLiteral("1.%1").arg(round)));
        startCliIn(b, user.path(), saleArguments(QStringLiteral("2.%1").arg(round)));
        ASSERT_EQ(finished(a).status, 0) << "round " << round;
        ASSERT_EQ(finished(b).status, 0) << "round " << round;
    }
    const QStringList lines = cli({QStringLiteral("sales")}).out;
    EXPECT_EQ(lines.size(), 2 * rounds);
    for (int round = 0; round < rounds; ++round) {
        for (const char* whole : {"1", "2"}) {
            // Qt reads a place marker of up to two digits, so the text holds %1 and %20 followed
            // by two zeros. For "1" and round 3 it gives 1300, and with the five zeros in front
            // 000001300: the stored form of 1.3 tons, in thousandths.
            const QString tons = QStringLiteral("%1%2000").arg(QLatin1String(whole)).arg(round);
            EXPECT_EQ(lines.filter(QStringLiteral("00000") + tons).size(), 1) << tons.toStdString();
        }
    }
}

TEST_F(CliLedger, ImportsRunAtOnceEachAppendTheirWholeFile) {
    ASSERT_EQ(cli(saleArguments(QStringLiteral("12.5"))).status, 0);
    // Needs the sale stored just before, whose record it copies. The file lies outside the user
    // folder.
    const QString file = fileOfCopies(2000);
    QProcess a, b;
    // Copies of a stored sale, imported on purpose.
    startCliIn(a, user.path(), {QStringLiteral("import"), file, QStringLiteral("--again")});
    startCliIn(b, user.path(), {QStringLiteral("import"), file, QStringLiteral("--again")});
    // The output is compared as well as the status: each program must report its own 2000 sales,
    // not a number that includes what the other one added.
    for (QProcess* p : {&a, &b}) {
        const Run run = finished(*p);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringList{QStringLiteral("2000 sales appended")});
    }
    // One sale entered by hand and two whole files make 4001. If one program wrote back a table it
    // had read before the other saved, the count would fall short.
    EXPECT_EQ(storedSales(), 1 + 2 * 2000);
}

// Two programs importing the same file at once: the one that writes second finds the first's
// sales, so the file is stored once.
TEST_F(CliLedger, TheSameFileImportedByTwoProgramsAtOnceIsStoredOnce) {
    // This sale only supplies the record for the file. It goes into the fixture's own ledger, so
    // the second ledger starts without it.
    ASSERT_EQ(cli(saleArguments(QStringLiteral("12.5"))).status, 0);
    const QString file = fileOfCopies(2000);
    // A ledger that holds none of them yet.
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/Marrowby/TonvaleMobile")));
    ASSERT_EQ(cliIn(other.path(), kSetup).status, 0);
    QProcess a, b;
    startCliIn(a, other.path(), {QStringLiteral("import"), file});
    startCliIn(b, other.path(), {QStringLiteral("import"), file});
    const Run first = finished(a);
    const Run second = finished(b);
    // Either program may win, so the test asks for exactly one success. Two successes would mean a
    // doubled file, none that the programs blocked each other.
    EXPECT_EQ(int(first.status == 0) + int(second.status == 0), 1)
        << first.err.toStdString() << second.err.toStdString();
    // Picks the loser, whichever it was, so that its message can be checked.
    const Run refused = first.status == 0 ? second : first;
    EXPECT_TRUE(refused.err.contains(QStringLiteral("in the ledger already")))
        << refused.err.toStdString();
    // 2000 rather than 4000 shows that the refused import added no part of its file.
    EXPECT_EQ(cliIn(other.path(), {QStringLiteral("sales")}).out.size(), 2000);
}

TEST_F(CliLedger, ATableOpenElsewhereKeepsWhatTheCommandLineAddedWhenItSaves) {
    // These tables live in the test's own process and stand for a second program that keeps the
    // ledger open while the command line writes to it.
    TuData window(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), user.path()));
    window.firms.FilterFirms(StoreFirm);
    window.firms.UseStore();
    // These sales are written by other processes after the window has opened its store, so the
    // window must find them on disk when it saves.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(cli(saleArguments(QStringLiteral("3"))).status, 0);
    SalesRecord own;
    own.StoreID = QStringLiteral("0S1001");
    own.STATE = QStringLiteral("AL");
    // Quantities are stored in thousandths of a ton, nine digits wide: 000070000 is 70 tons, which
    // sets this sale apart from the five of 3 tons.
    own.QUANTITY = QStringLiteral("000070000");
    AppendSalesRecord(window.UFTRS, own);
    window.UFTRS.saveToFile();
    // Five sales from the command line and the window's own make six. A save that wrote only what
    // the window knew would leave fewer.
    EXPECT_EQ(window.UFTRS.recordCount(), 6) << "the window took in the command line's sales";
    // The window is closed before the last count, so that whatever closing writes is counted too.
    // An empty list means that closing reported no trouble.
    ASSERT_EQ(window.closeAll(), QStringList());
    EXPECT_EQ(storedSales(), 6);
}

TEST_F(CliLedger, ASaleOnAFullDiskChangesNothingAndARetryStoresItOnce) {
    ASSERT_EQ(cli(saleArguments(QStringLiteral("1"))).status, 0);
    // Taken after the first sale, so the refused one is measured against a ledger that already
    // holds data to lose.
    const auto before = folderContents(userPath());
    QProcess full;
    // The limit must be smaller than a file the sale has to write, or the sale would succeed. It
    // applies to this one process; the retry runs without it.
    limitFileSize(full, 512);
    startCliIn(full, user.path(), saleArguments(QStringLiteral("2")));
    const Run refused = finished(full);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Nothing was saved")))
        << refused.err.toStdString();
    EXPECT_EQ(refused.out, QStringList()) << "a refused sale printed its record";
    EXPECT_EQ(folderContents(userPath()), before);
    // The retry uses the same arguments as the refused sale. A total of two shows that the refused
    // attempt left nothing that the retry then added to.
    ASSERT_EQ(cli(saleArguments(QStringLiteral("2"))).status, 0);
    EXPECT_EQ(storedSales(), 2);
}

// Setup when a first-use table cannot be written, because a folder stands where its file
// would or because the disk is full for it: exit 1 prints nothing and leaves no store
// behind, and once the cause is gone a retry sets it up.
TEST_F(CliFixture, SetupThatCannotWriteATableLeavesNoStoreAndARetryWorks) {
    const QStringList setup{
        QStringLiteral("setup"), QStringLiteral("--name"), QStringLiteral("Hill Farm Supply"),
        QStringLiteral("--zip"), QStringLiteral("35630"),  QStringLiteral("--shipper"),
        QStringLiteral("9126")};
    // Two causes and three tables, less the one skipped below, make five cases. Each has its own
    // folder, so no case starts from a store another one made.
    for (const bool fullDisk : {false, true}) {
        for (const char* table : {"UFTRS.CDS", "GRADES.CDS", "Firm.CDS"}) {
            SCOPED_TRACE(std::string(table) + (fullDisk ? " on a full disk" : " blocked"));
            if (!fullDisk && table == std::string("Firm.CDS"))
                continue; // the firm table is read at start: a folder there is another fault
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString usrPath = folder.path() + QStringLiteral("/Marrowby/TonvaleMobile/");
            const QString blocker = usrPath + QLatin1String(table);
            // In the blocked case mkpath makes a folder with the table's own name, and the folders
            // above it on the way. In the other case only the user folder is made.
            ASSERT_TRUE(QDir().mkpath(fullDisk ? usrPath : blocker));
            const Run run =
                fullDisk ? cliIn(folder.path(), setup, QStringLiteral(TONVALE_TEST_SHARE_DIR),
                                 fullDiskFor({QString::fromLatin1(table)}))
                         : cliIn(folder.path(), setup);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, QStringList()) << "printed a store it did not keep";
            EXPECT_TRUE(run.err.trimmed().endsWith(QStringLiteral("Nothing was saved.")))
                << run.err.toStdString();
            // Only the blocking folder has to be taken away. The full disk was arranged for the
            // one call above and does not apply to later ones.
            if (!fullDisk) {
                ASSERT_TRUE(QDir(blocker).removeRecursively());
            }
            EXPECT_EQ(cliIn(folder.path(), {QStringLiteral("stores")}).out, QStringList());
            // The retry must print 0S1001, the first store number: the refused setup has not used
            // it up.
            const Run retry = cliIn(folder.path(), setup);
            EXPECT_EQ(retry.status, 0) << retry.err.toStdString();
            EXPECT_EQ(retry.out, QStringList{QStringLiteral("0S1001")});
        }
    }
}

// Every writing command on a disk full for the file it writes: exit 1, nothing printed as
// done, every file of the folder as it was, and the message ends with "Nothing was saved.";
// once there is room the same command does what it says.
TEST_F(CliLedger, AWriteOnAFullDiskPrintsNothingAndChangesNothing) {
    ASSERT_EQ(cli(saleArguments(QStringLiteral("1"))).status, 0);
    // The printed period is passed back unchanged as the argument of the report cases below.
    const QString history = cli({QStringLiteral("history")}).out.value(0);
    // This file and the invoices lie outside the user folder, so they do not appear in the
    // snapshots.
    const QString file = fileOfCopies(3);
    const QString invoices = user.filePath(QStringLiteral("invoices.csv"));
    QFile exported(invoices);
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    exported.write("Invoice,Date,ZIP,Product,Tons\r\n10231,2016-03-02,35630,Urea,1\r\n");
    exported.close();
    struct Case {
        QStringList command;
        QString full; // the file the disk is full for
    };
    // The cases run in this order on one ledger, and each is finally carried out for real. A later
    // case therefore sees what earlier ones stored, and a new writing case may change the sales
    // count at the end.
    const Case cases[] = {
        {{"state", "AL", "--ton-fee", "0.75"}, "STATES.CDS"},
        {{"licence", "GA", "4711"}, "Firm.CDS"},
        {{"customer", "add", "retail", "--zip", "35630", "--name", "Ann Lee"}, "Firm.CDS"},
        {saleArguments(QStringLiteral("2")), "UFTRS.CDS"},
        {{"import", file, "--again"}, "UFTRS.CDS"}, // copies of a stored sale, meant
        {{"report", history, "--format", "std"}, "Report.CDS"},
        {{"report", history, "--format", "csv"}, "AL0916009126.csv"},
        {{"report", history, "--format", "xml"}, "*"},
        // The first product or mapping makes no table or folder it cannot fill.
        {{"products", "set", "Urea", "--grade", "46-0-0"}, "ProductMap.CDS"},
        {{"mapping", "new", "invoices", "--from", invoices}, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString() + " on a disk full for " +
                     c.full.toStdString());
        // Taken anew for each case, because the successful run of the case before has changed the
        // folder.
        const auto before = folderContents(userPath());
        const Run refused = cliOnFullDisk({c.full}, c.command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, QStringList());
        EXPECT_TRUE(refused.err.trimmed().endsWith(QStringLiteral("Nothing was saved.")))
            << refused.err.toStdString();
        // The ending alone would also fit a message in which the sentence was added twice on its
        // way out.
        EXPECT_EQ(refused.err.count(QStringLiteral("Nothing was saved")), 1);
        EXPECT_EQ(folderContents(userPath()), before);
        const Run done = cli(c.command);
        EXPECT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_FALSE(done.out.isEmpty());
    }
    // The first sale, the one from the cases and the three imported copies make five. A refused
    // attempt that had stored something would raise the count.
    EXPECT_EQ(storedSales(), 1 + 1 + 3);
    EXPECT_TRUE(cli({QStringLiteral("state"), QStringLiteral("AL")})
                    .out.contains(QStringLiteral("ton fee\t0.75")));
}

// However a write fails, even before its command runs, the dealer reads that nothing was
// saved; a command that only reads does not say so.
TEST_F(CliLedger, EveryFailedWriteSaysNothingWasSaved) {
    // The sales table is overwritten with bytes that are no table, so commands fail when they read
    // it, before they come to write anything.
    QFile sales(userPath() + QStringLiteral("UFTRS.CDS"));
    ASSERT_TRUE(sales.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sales.write(QByteArray(4096, 'x'));
    sales.close();
    const auto before = folderContents(userPath());
    // The licence command is in the list although it is not about sales: the unreadable sales
    // table must stop it too, with the same closing sentence.
    for (const QStringList& command :
         {saleArguments(QStringLiteral("1")),
          QStringList{QStringLiteral("licence"), QStringLiteral("GA"), QStringLiteral("77")}}) {
        const Run run = cli(command);
        EXPECT_EQ(run.status, 1) << command.first().toStdString();
        EXPECT_TRUE(run.err.trimmed().endsWith(QStringLiteral("Nothing was saved.")))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count(QStringLiteral("Nothing was saved")), 1) << run.err.toStdString();
    }
    const Run read = cli({QStringLiteral("sales")});
    EXPECT_EQ(read.status, 1);
    EXPECT_FALSE(read.err.contains(QStringLiteral("Nothing was saved"))) << read.err.toStdString();
    // The damaged file must also stay as it is; putting an empty table in its place would destroy
    // what might still be recovered.
    EXPECT_EQ(folderContents(userPath()), before);
}

TEST_F(CliLedger, AReportThatCannotBeWrittenLeavesTheEarlierFile) {
    ASSERT_EQ(cli(saleArguments(QStringLiteral("1"))).status, 0);
    const QString history = cli({QStringLiteral("history")}).out.value(0);
    const QStringList report{QStringLiteral("report"), history, QStringLiteral("--format"),
                             QStringLiteral("xml")};
    const Run first = cli(report);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // The path of the written file is the last line the command prints.
    const QString path = first.out.last();
    const QByteArray earlier = FileBytes(path);
    ASSERT_FALSE(earlier.isEmpty());

    QProcess full;
    // 256 bytes must be less than the XML report needs, or the second run would simply replace the
    // file.
    limitFileSize(full, 256);
    startCliIn(full, user.path(), report);
    const Run refused = finished(full);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(path)) << refused.err.toStdString();
    EXPECT_EQ(FileBytes(path), earlier);
    // The pattern finds hidden names with ".xml." inside them. QDir::Hidden is needed because
    // names that begin with a dot are otherwise left out of the listing.
    EXPECT_EQ(QDir(userPath()).entryList({QStringLiteral(".*.xml.*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "a temporary file was left behind";
}

TEST_F(CliFixture, ASetupKilledAtAnyMomentLeavesNoStoreOrAWholeOne) {
    // The kills fall anywhere within what a whole setup takes on this machine, as loaded as
    // it is now.
    qint64 wholeSetup = 0;
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QElapsedTimer timer;
        timer.start();
        // The measured time includes starting the process, as the delays below do too.
        ASSERT_EQ(cliIn(folder.path(), kSetup).status, 0);
        wholeSetup = timer.elapsed();
    }
    // Each round runs in a fresh folder.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int complete = 0;
    for (int round = 0; round < 16; ++round) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess process;
        startCliIn(process, folder.path(), kSetup);
        ASSERT_TRUE(process.waitForStarted());
        // The upper bound is one and a half times a whole setup, but at least 300 ms: for a setup
        // of 400 ms the delay is 0 to 599 ms. Some kills thus fall within the work and others
        // after it.
        QThread::msleep(random.bounded(std::max<qint64>(300, wholeSetup * 3 / 2)));
        process.kill();
        process.waitForFinished();
        // Printing the store number is the promise that the store is kept, so it is compared with
        // what a new process finds.
        const bool printed = process.readAllStandardOutput().contains("0S1001");
        const Run stores = cliIn(folder.path(), {QStringLiteral("stores")});
        ASSERT_EQ(stores.status, 0) << stores.err.toStdString();
        // Having no store is a fair result as long as none was announced. The reverse is allowed
        // too: a kill may fall after the store is written and before its number is printed.
        if (stores.out.isEmpty()) {
            EXPECT_FALSE(printed) << "round " << round << ": 0S1001 printed but not stored";
            continue;
        }
        ++complete;
        EXPECT_EQ(stores.out,
                  QStringList{QStringLiteral("0S1001\tHill Farm Supply\tAL\t35630\t009126")})
            << "round " << round;
        TuData data(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), folder.path()));
        data.firms.FilterFirms(AllFirms);
        // Setup writes the licence along with the store. Looking up the row for AL and reading its
        // shipper shows that neither was kept without the other.
        EXPECT_EQ(data.Firm.lookup(QStringLiteral("FirmID"), QStringLiteral("AL"),
                                   QStringLiteral("FirmShipperID")),
                  QStringLiteral("009126"))
            << "round " << round << ": the store without its licence";
        EXPECT_EQ(cliIn(folder.path(), kSetup).status, 1) << "a second setup was taken";
    }
    // If the kills all came early, each round would leave by the `continue` above and the checks
    // of a whole store would never run.
    EXPECT_GT(complete, 0) << "no kill came late enough; the test proved little";
}

// A report killed at any moment leaves its file and the report table "Report.CDS" each as
// it was or whole and new; what it was writing is never listed as a report, and goes at the
// next run once it is old.
TEST_F(CliLedger, AReportKilledWhileWritingLeavesTheOldFileOrTheWholeNewOne) {
    ASSERT_EQ(cli(saleArguments(QStringLiteral("1"))).status, 0);
    ASSERT_EQ(cli({QStringLiteral("import"), fileOfCopies(3000), QStringLiteral("--again")}).status,
              0);
    const QString history = cli({QStringLiteral("history")}).out.value(0);
    const QStringList report{QStringLiteral("report"), history, QStringLiteral("--format"),
                             QStringLiteral("std")};
    const Run whole = cli(report);
    ASSERT_EQ(whole.status, 0);
    const QString path = whole.out.last();
    const QByteArray complete = FileBytes(path);
    const QByteArray old = "an earlier report\r\n";
    const QString reportTable = userPath() + QStringLiteral("Report.CDS");
    // Opens the table from its file at each call, so the count is what is on disk at that moment.
    const auto reportRows = [&reportTable] {
        store::Table table(QStringLiteral("Report"));
        table.setFileName(reportTable);
        table.open();
        return table.recordCount();
    };
    const int rows = reportRows();
    ASSERT_EQ(rows, 1) << "every sale is of one county, code and grade";
    killAtRandomMoments(
        user.path(), report, 12,
        [&](const QStringList&, int round) {
            // Marks failures with the round, since the checks run inside a lambda that the helper
            // calls again and again.
            SCOPED_TRACE(round);
            const QByteArray now = FileBytes(path);
            EXPECT_TRUE(now == old || now == complete) << now.size() << " bytes";
            EXPECT_EQ(reportRows(), rows);
            TuData data(folders());
            data.firms.CurrentStoreID = QStringLiteral("0S1001");
            for (const ReportFileKind kind :
                 {ReportFileKind::Std, ReportFileKind::Csv, ReportFileKind::AgXml}) {
                // A temporary file taken for a report would appear here under another base name.
                for (const ListedReportFile& listed : ListReportFiles(data, kind))
                    EXPECT_EQ(listed.baseName, QStringLiteral("AL0916009126"));
            }
        },
        [&] {
            // WriteOnly empties the file first, so the round starts with exactly the old text.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        });
    const QDir folder(userPath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        // ReadWrite keeps the contents; WriteOnly would empty the files. The file has to be open
        // for its time to be set.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Temporary files are cleared by age, so they are dated back an hour instead of waiting.
        // The tables are dated back as well, and the next command must still work with them.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }
    // A command that only reads is enough to clear the old temporary files.
    ASSERT_EQ(cli({QStringLiteral("stores")}).status, 0);
    EXPECT_EQ(folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList())
        << "temporary files of killed runs stayed";
}

TEST_F(CliLedger, WhileExampleDataIsInPlaceCommandsThatWriteAreRefused) {
    {
        // The block closes and destroys the data before a command starts, so the commands meet the
        // example data on disk and not a ledger open elsewhere.
        TuData data(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), user.path()));
        BuildExampleData(data);
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    const auto before = folderContents(userPath());
    const QString history = cli({QStringLiteral("history")}).out.value(0);
    // This test never writes the file named for the import. The refusal must still be the one
    // about example data, so that check comes before the file is read.
    for (const QStringList& arguments :
         {saleArguments(QStringLiteral("1")), kSetup,
          QStringList{QStringLiteral("import"), user.filePath(QStringLiteral("AL0916009126.txt"))},
          QStringList{QStringLiteral("report"), history, QStringLiteral("--format"),
                      QStringLiteral("std")}}) {
        const Run run = cli(arguments);
        EXPECT_EQ(run.status, 1) << arguments.first().toStdString();
        // The whole message is compared, so a command that failed for another reason does not
        // pass.
        EXPECT_EQ(run.err.trimmed(), store::WithNothingSaved(exampleDataRefusesWritesMessage));
    }
    EXPECT_EQ(folderContents(userPath()), before);
    EXPECT_EQ(cli({QStringLiteral("stores")}).status, 0) << "reading stays allowed";
    EXPECT_EQ(cli({QStringLiteral("customer"), QStringLiteral("list")}).status, 0);
}

} // namespace
