#include "store/FileReplace.h"

#include "store/Error.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    EXPECT_EQ(fileBytes(path), QByteArray("the earlier report\r\n"));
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
    EXPECT_EQ(fileBytes(path), QByteArray("second"));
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
    EXPECT_EQ(fileBytes(named), QByteArray("first second"));
    {
        store::files::FileReplacement file(named);
        file.write("dropped");
    }
    EXPECT_EQ(fileBytes(named), QByteArray("first second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("AL0116009126.txt")});
}

} // namespace
