// Loaded into a program started by a test (LD_PRELOAD), it makes the disk full for the files
// that TONVALE_FULL_DISK_FILES names, separated by ":": every write to one of them fails with
// ENOSPC, as on a full disk, while reads and every other file work. A file is named by the
// start of its name, so that "UFTRS.CDS" also names its journal "UFTRS.CDS-journal"; a name
// also stands for the hidden temporary files made to replace its file (".Report.CDS.a1B2c3").
// "*" names every regular file. Root cannot write past it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool startsWith(const char* text, const char* prefix, size_t length) {
    return length > 0 && std::strncmp(text, prefix, length) == 0;
}

bool isFull(int fd) {
    const char* names = std::getenv("TONVALE_FULL_DISK_FILES");
    if (!names || !*names)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size < 0)
        return false;
    path[size] = '\0';
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    for (const char* name = names; *name;) {
        const char* end = std::strchr(name, ':');
        const size_t length = end ? size_t(end - name) : std::strlen(name);
        if ((length == 1 && *name == '*') || startsWith(base, name, length) ||
            (base[0] == '.' && startsWith(base + 1, name, length)))
            return true;
        if (!end)
            break;
        name = end + 1;
    }
    return false;
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

#define FAIL_WHEN_FULL(fd, failed)                                                                 \
    if (isFull(fd)) {                                                                              \
        errno = ENOSPC;                                                                            \
        return failed;                                                                             \
    }

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, pieces, count);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    static const auto real = next<int (*)(int, int, off_t, off_t)>("fallocate");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length) {
    static const auto real = next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    FAIL_WHEN_FULL(fd, -1);
    return real(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    static const auto real = next<int (*)(int, off_t, off_t)>("posix_fallocate");
    return isFull(fd) ? ENOSPC : real(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length) {
    static const auto real = next<int (*)(int, off64_t, off64_t)>("posix_fallocate64");
    return isFull(fd) ? ENOSPC : real(fd, offset, length);
}

} // extern "C"
