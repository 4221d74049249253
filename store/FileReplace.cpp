#include "store/FileReplace.h"

#include "store/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Written on the system calls rather than QSaveFile: its commit() does not notice a failed
// flush of a small buffered write, and would rename an empty file over a good one.
namespace store::files {
namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotWrite(const QString& path, int error) {
    throw Error(
        QStringLiteral("Cannot write \"%1\": %2. The file is unchanged.").arg(path, reason(error)));
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary file is named after the file it replaces: "." + its name + "." + six
// characters of mkstemp's.
QByteArray temporaryNamePattern(const QString& target) {
    return QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                             QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
}

// The rename of a file into place reaches the disk with its folder.
void syncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

void removeStaleTemporaries(const QString& folder, std::chrono::seconds age) {
    // Only the kinds of file the program writes by replacement: a hidden file of the dealer's
    // that looks alike (".notes.backup") is the dealer's.
    static const QRegularExpression temporary(QStringLiteral(
        R"(^\.(.+\.(txt|csv|xml|json|CDS)|\.tonvale-copy)\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$)"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        // Every such name begins with a dot: the others need not wait for the expression to be
        // compiled, at every start of the program.
        if (file.fileName().startsWith(u'.') && temporary.match(file.fileName()).hasMatch() &&
            file.lastModified() < before)
            QFile::remove(file.filePath());
    }
}

// The temporary file, removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) : m_name(temporaryNamePattern(target)) {
        // What a killed program left behind goes when the next file is written there.
        removeStaleTemporaries(QFileInfo(target).absolutePath());
        m_fd = ::mkstemp(m_name.data());
    }
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed && m_fd != -1)
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const char* name() const { return m_name.constData(); }
    // Closes the file, reporting what close() reports (some file systems fail only there).
    int close() {
        const int rc = ::close(m_fd);
        m_fd = -2;
        return rc;
    }
    void renamed() { m_renamed = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_renamed = false;
};

const WriteCalls& systemWriteCalls() {
    static const WriteCalls calls{::write, ::fsync, ::rename};
    return calls;
}

FileReplacement::FileReplacement(const QString& path, const WriteCalls& calls)
    : m_path(path), m_calls(calls), m_temp(std::make_unique<TemporaryFile>(path)) {
    if (m_temp->fd() < 0)
        cannotWrite(m_path, errno);
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(QByteArrayView bytes) {
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = m_calls.write(m_temp->fd(), next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            cannotWrite(m_path, written < 0 ? errno : EIO);
        next += written;
        left -= written;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // The piece starts on its way to the disk now, so that the sync at the commit has little
    // left to wait for. Only a hint: the sync still checks every byte.
    ::sync_file_range(m_temp->fd(), m_size, bytes.size(), SYNC_FILE_RANGE_WRITE);
#endif
    m_size += bytes.size();
}

void FileReplacement::commit(const QString& path) {
    m_path = path;
    struct stat old {};
    const QByteArray target = QFile::encodeName(path);
    const mode_t mode =
        ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(m_temp->fd(), mode) != 0)
        cannotWrite(path, errno);
    if (m_calls.fsync(m_temp->fd()) != 0)
        cannotWrite(path, errno);
    if (m_temp->close() != 0)
        cannotWrite(path, errno);
    if (m_calls.rename(m_temp->name(), target.constData()) != 0)
        cannotWrite(path, errno);
    m_temp->renamed();
    syncFolderOf(path);
}

void replaceTableFile(const QString& path,
                      const std::function<void(const QString& temporary)>& write) {
    TemporaryFile temp(path);
    if (temp.fd() < 0)
        cannotWrite(path, errno);
    const QString name = QFile::decodeName(temp.name());
    struct stat old {};
    const QByteArray target = QFile::encodeName(path);
    const mode_t mode =
        ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(temp.fd(), mode) != 0 || temp.close() != 0)
        cannotWrite(path, errno);
    const auto removeSideFiles = [&name] {
        for (const char* side : {"-journal", "-wal", "-shm"})
            QFile::remove(name + QLatin1String(side));
    };
    try {
        write(name);
    } catch (const Error& e) {
        removeSideFiles(); // the temporary file itself goes with temp
        // The dealer knows the file by its own name.
        throw Error(QString(e.message()).replace(name, path));
    } catch (...) {
        removeSideFiles();
        throw;
    }
    removeSideFiles();
    if (::rename(temp.name(), target.constData()) != 0)
        cannotWrite(path, errno);
    temp.renamed();
    syncFolderOf(path);
}

void replaceFile(const QString& path, QByteArrayView bytes, const WriteCalls& calls) {
    FileReplacement file(path, calls);
    file.write(bytes);
    file.commit(path);
}

} // namespace store::files
