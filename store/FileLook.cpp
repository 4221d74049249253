#include "store/FileLook.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::files {

bool FileLook::operator==(const FileLook& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
           changeCounter == other.changeCounter;
}

std::optional<FileLook> lookOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    unsigned char header[100];
    const bool read = ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 0) == 100;
    ::close(fd);
    // Bytes 18 and 19 are 2 in a file that keeps a write-ahead log.
    if (!read || header[18] == 2 || header[19] == 2)
        return std::nullopt;
    FileLook look;
    look.device = st.st_dev;
    look.inode = st.st_ino;
    look.size = st.st_size;
    look.changed = st.st_mtim;
    look.changeCounter = quint32(header[24]) << 24 | quint32(header[25]) << 16 |
                         quint32(header[26]) << 8 | quint32(header[27]);
    return look;
}

} // namespace store::files
