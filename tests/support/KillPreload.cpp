// Loaded into a program started by a test (LD_PRELOAD), it kills the program at a chosen write,
// as a kill -9 or a power cut at that very moment would. Writes are counted as the program
// makes them: a write to a file or a socket (to the database), and a rename, removal or
// truncation of a file. With TONVALE_KILL_AT_WRITE=N the program is killed (SIGKILL) just
// before its Nth write. With TONVALE_COUNT_WRITES_TO=FILE it writes the number of its writes
// to FILE as it exits, so that a test can kill it at each one in turn.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<long> writes{0};

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

long killAt() {
    static const long at = [] {
        const char* n = std::getenv("TONVALE_KILL_AT_WRITE");
        return n ? std::atol(n) : 0L;
    }();
    return at;
}

void aboutToWrite() {
    const long n = ++writes;
    if (n == killAt())
        ::kill(::getpid(), SIGKILL);
}

// Writes to a pipe or a terminal (what the program prints) are not the program's data.
void aboutToWriteTo(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode)))
        aboutToWrite();
}

__attribute__((destructor)) void reportCount() {
    const char* path = std::getenv("TONVALE_COUNT_WRITES_TO");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%ld\n", writes.load());
        std::fclose(file);
    }
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    aboutToWriteTo(fd);
    return real(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    aboutToWriteTo(fd);
    return real(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    aboutToWriteTo(fd);
    return real(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    aboutToWriteTo(fd);
    return real(fd, pieces, count);
}

ssize_t send(int fd, const void* bytes, size_t count, int flags) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, int)>("send");
    aboutToWrite();
    return real(fd, bytes, count, flags);
}

ssize_t sendto(int fd, const void* bytes, size_t count, int flags, const struct sockaddr* to,
               socklen_t length) {
    static const auto real =
        next<ssize_t (*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t)>(
            "sendto");
    aboutToWrite();
    return real(fd, bytes, count, flags, to, length);
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
    static const auto real = next<ssize_t (*)(int, const struct msghdr*, int)>("sendmsg");
    aboutToWrite();
    return real(fd, message, flags);
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    aboutToWrite();
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    aboutToWrite();
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    aboutToWrite();
    return real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    aboutToWrite();
    return real(from, to);
}

int unlink(const char* path) {
    static const auto real = next<int (*)(const char*)>("unlink");
    aboutToWrite();
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    aboutToWrite();
    return real(folder, path, flags);
}

int ftruncate(int fd, off_t length) {
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    aboutToWrite();
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static const auto real = next<int (*)(int, off64_t)>("ftruncate64");
    aboutToWrite();
    return real(fd, length);
}

} // extern "C"
