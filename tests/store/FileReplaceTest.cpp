#include "store/FileReplace.h"

#include "store/Error.h"
#include "tests/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

ssize_t fullDisk(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
// Takes a few bytes, then finds the disk full: the file is left half written.
ssize_t fillsUp(int fd, const void* bytes, size_t count) {
    if (::lseek(fd, 0, SEEK_CUR) > 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, bytes, count < 4 ? count : 4);
}
int failedSync(int) {
    errno = EIO;
    return -1;
}
int failedRename(const char*, const char*) {
    errno = EROFS;
    return -1;
}

struct FailureCase {
    const char* name;
    store::files::WriteCalls calls;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FileReplaceFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FileReplaceFailure, NamesTheFileAndReasonAndLeavesTheEarlierFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("AL0116009126.txt"));
    store::files::replaceFile(path, "the earlier report\r\n");
    try {
        store::files::replaceFile(path, QByteArray(5000, 'x'), GetParam().calls);
        FAIL() << "the write was reported as done";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(GetParam().reason)))
            << e.message().toStdString();
    }
    EXPECT_EQ(FileBytes(path), QByteArray("the earlier report\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("AL0116009126.txt")})
        << "a temporary file was left behind";
}

const store::files::WriteCalls& real = store::files::systemWriteCalls();

INSTANTIATE_TEST_SUITE_P(
    Steps, FileReplaceFailure,
    ::testing::Values(
        FailureCase{"DiskFull", {fullDisk, real.fsync, real.rename}, "space"},
        FailureCase{"DiskFillsUp", {fillsUp, real.fsync, real.rename}, "space"},
        FailureCase{"SyncFails", {real.write, failedSync, real.rename}, "Input/output"},
        FailureCase{"RenameRefused", {real.write, real.fsync, failedRename}, "Read-only"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FileReplace, WritesTheBytesAndKeepsTheReplacedFilesPermissions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    store::files::replaceFile(path, "first");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    store::files::replaceFile(path, "second");
    EXPECT_EQ(FileBytes(path), QByteArray("second"));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(path) & (owner | others), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_THROW(store::files::replaceFile(dir.filePath(QStringLiteral("no/such/folder.txt")), "x"),
                 store::Error);
}

// Pieces written before the file's name is known take its place only at the commit; dropped
// before it, they leave nothing behind.
TEST(FileReplace, PiecesTakeTheNameGivenAtTheCommitAndNothingWhenDropped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString named = dir.filePath(QStringLiteral("AL0116009126.txt"));
    {
        store::files::FileReplacement file(dir.filePath(QStringLiteral("AL0116.txt")));
        file.write("first ");
        file.write("second");
        file.commit(named);
    }
    EXPECT_EQ(FileBytes(named), QByteArray("first second"));
    {
        store::files::FileReplacement file(named);
        file.write("dropped");
    }
    EXPECT_EQ(FileBytes(named), QByteArray("first second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("AL0116009126.txt")});
}

// A report killed while it wrote left its temporary file; the next replacement in the folder
// removes it once it is old, and leaves a fresh one (another program's, still writing) and
// every other file alone.
TEST(FileReplace, TemporariesOfKilledRunsGoAtTheNextWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const char* name, int minutesOld) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesOld),
                         QFileDevice::FileModificationTime);
    };
    make(".AL0116123456.txt.aB3x9Z", 60); // killed an hour ago
    make(".GA1416004711.xml.Qr7tP0", 60);
    make(".Report.CDS.Tq4wX1", 60); // a table and its journal
    make(".Report.CDS.Tq4wX1-journal", 60);
    make("UFTRS.CDS-journal", 60);       // a table's own journal is the table's to settle
    make(".AL0216123456.csv.k2LmN8", 1); // still being written
    make("AL0116123456.txt", 60);        // a report
    make("..tonvale-copy.sPhmOE", 60);   // the note of a copy into the folder
    make(".hidden", 60);
    make(".notes.backup", 60); // hidden files of the dealer's, named alike
    make(".photo.jpg.a1B2c3", 60);
    store::files::replaceFile(dir.filePath(QStringLiteral("AL0316123456.txt")), "new");
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{".AL0216123456.csv.k2LmN8", ".hidden", ".notes.backup",
                                 ".photo.jpg.a1B2c3", "AL0116123456.txt", "AL0316123456.txt",
                                 "UFTRS.CDS-journal"}));
}

// A table file made by replacement: the table written into the temporary file takes the
// file's place; a write that fails leaves the earlier file and nothing beside it.
TEST(FileReplace, ATableFileReplacesTheFileOnlyWhenItIsWrittenWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Report.CDS"));
    store::files::replaceFile(path, "the earlier table");
    QString written;
    try {
        store::files::replaceTableFile(path, [&](const QString& temporary) {
            written = temporary;
            store::files::replaceFile(temporary + QStringLiteral("-journal"), "half");
            throw store::Error(QStringLiteral("Cannot write \"%1\": disk full").arg(temporary));
        });
        FAIL() << "the write was reported as done";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot write \"%1\": disk full").arg(path));
    }
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith(QStringLiteral(".Report.CDS.")));
    EXPECT_EQ(FileBytes(path), QByteArray("the earlier table"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Report.CDS")});

    store::files::replaceTableFile(path, [](const QString& temporary) {
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the new table");
    });
    EXPECT_EQ(FileBytes(path), QByteArray("the new table"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Report.CDS")});
}

} // namespace
