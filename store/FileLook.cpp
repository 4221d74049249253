#include "store/FileLook.h"

#include <QFile>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace store::files {
namespace {

// The first bytes of the file, read through SQLite's own file layer: a descriptor that this
// program opened and closed itself would end, as it closes, every lock the program holds on
// the file (POSIX ties them to the process, not to the descriptor), a write's lock among them.
// SQLite keeps such a descriptor open until the locks go.
bool readHeader(const QByteArray& name, unsigned char* header, int size) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return false;
    const std::unique_ptr<const char, void (*)(sqlite3_filename)> filename(
        sqlite3_create_filename(name.constData(), "", "", 0, nullptr), sqlite3_free_filename);
    if (!filename)
        return false;
    const std::unique_ptr<char[]> space(new char[size_t(vfs->szOsFile)]());
    auto* file = reinterpret_cast<sqlite3_file*>(space.get());
    int opened = 0;
    if (vfs->xOpen(vfs, filename.get(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                   &opened) != SQLITE_OK) {
        if (file->pMethods)
            file->pMethods->xClose(file);
        return false;
    }
    const bool read = file->pMethods->xRead(file, header, size, 0) == SQLITE_OK;
    file->pMethods->xClose(file);
    return read;
}

} // namespace

bool FileLook::operator==(const FileLook& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
           changeCounter == other.changeCounter;
}

std::optional<FileLook> lookOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    unsigned char header[100];
    // Bytes 18 and 19 are 2 in a file that keeps a write-ahead log.
    if (!readHeader(name, header, int(sizeof header)) || header[18] == 2 || header[19] == 2)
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
