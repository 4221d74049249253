/*
 * Registers an SQLite VFS that forwards to the default one and makes writes and syncs fail once a
 * set number of writes has gone through. The constructor fills in the method tables and makes the
 * VFS the default; vfsOpen() then pairs an opened file with the real one and marks whether it may
 * fail, and failNow() and fileSync() consult that mark and the countdown. All of this is kept in
 * one static State, so only one FaultyDisk may live at a time.
 */
#include "tests/support/FaultyDisk.h"

#include <cstring>
#include <sqlite3.h>
#include <string>

namespace testing_tables {
namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int writesLeft = -1; // -1: never fail
    int failures = 0;
    std::string only; // the start of the names of the files that fail; empty: all
};
State state;

// Head of the block SQLite allocates for a file; the real VFS's own file object follows directly
// behind it. base must stay first, because SQLite and the casts here treat the pointer as a
// sqlite3_file.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool faulty;
};

sqlite3_file* realFile(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// With writesLeft at 2, two writes to faulty files pass (2, 1, 0) and the third fails; the count
// stays at 0, so failures go on until heal() or a new failAfterWrites(). Writes to other files use
// up nothing.
bool failNow(sqlite3_file* f) {
    if (state.writesLeft < 0 || !reinterpret_cast<FaultyFile*>(f)->faulty)
        return false;
    if (state.writesLeft == 0) {
        ++state.failures;
        return true;
    }
    --state.writesLeft;
    return false;
}

int fileClose(sqlite3_file* f) {
    return realFile(f)->pMethods->xClose(realFile(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return realFile(f)->pMethods->xRead(realFile(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (failNow(f))
        return SQLITE_FULL;
    return realFile(f)->pMethods->xWrite(realFile(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realFile(f)->pMethods->xTruncate(realFile(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    // A sync fails only when the count is already 0, and it does not lower the count itself.
    if (state.writesLeft == 0 && reinterpret_cast<FaultyFile*>(f)->faulty) {
        ++state.failures;
        return SQLITE_IOERR_FSYNC;
    }
    return realFile(f)->pMethods->xSync(realFile(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realFile(f)->pMethods->xFileSize(realFile(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realFile(f)->pMethods->xLock(realFile(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realFile(f)->pMethods->xUnlock(realFile(f), level);
}
int fileReservedLock(sqlite3_file* f, int* out) {
    return realFile(f)->pMethods->xCheckReservedLock(realFile(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realFile(f)->pMethods->xFileControl(realFile(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realFile(f)->pMethods->xSectorSize(realFile(f));
}
int fileCharacteristics(sqlite3_file* f) {
    return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f));
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // SQLite calls xClose on a file whose pMethods is set even when opening failed, so it stays
    // null until the real open has succeeded.
    faulty->base.pMethods = nullptr;
    const char* slash = name ? std::strrchr(name, '/') : nullptr;
    const char* base = slash ? slash + 1 : (name ? name : "");
    // Decided once, at opening, so a later onlyFiles() does not change files already open. A file
    // without a name, as SQLite's temporary ones may be, has an empty base and is faulty only
    // while no name is set.
    faulty->faulty =
        state.only.empty() || std::strncmp(base, state.only.c_str(), state.only.size()) == 0;
    const int rc = state.real->xOpen(state.real, name, faulty->real, flags, outFlags);
    if (rc == SQLITE_OK)
        faulty->base.pMethods = &state.methods;
    else
        faulty->real->pMethods = nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return state.real->xDelete(state.real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state.real->xAccess(state.real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state.real->xFullPathname(state.real, name, size, out);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return state.real->xRandomness(state.real, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return state.real->xSleep(state.real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return state.real->xCurrentTime(state.real, now);
}
int vfsLastError(sqlite3_vfs*, int size, char* out) {
    return state.real->xGetLastError(state.real, size, out);
}

} // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    state = State{};
    // Taken before the registration below; afterwards the default would be this VFS itself, and
    // calls would forward to themselves without end.
    state.real = sqlite3_vfs_find(nullptr);
    // Version 1 tells SQLite that the shared-memory and memory-mapping methods of later versions
    // are absent, so it does not call them.
    state.methods.iVersion = 1;
    state.methods.xClose = fileClose;
    state.methods.xRead = fileRead;
    state.methods.xWrite = fileWrite;
    state.methods.xTruncate = fileTruncate;
    state.methods.xSync = fileSync;
    state.methods.xFileSize = fileSize;
    state.methods.xLock = fileLock;
    state.methods.xUnlock = fileUnlock;
    state.methods.xCheckReservedLock = fileReservedLock;
    state.methods.xFileControl = fileControl;
    state.methods.xSectorSize = fileSectorSize;
    state.methods.xDeviceCharacteristics = fileCharacteristics;
    state.vfs.iVersion = 1;
    // SQLite allocates this many bytes per file, which must hold both parts: a head of 24 and,
    // say, 120 for the real file make 144.
    state.vfs.szOsFile = int(sizeof(FaultyFile)) + state.real->szOsFile;
    state.vfs.mxPathname = state.real->mxPathname;
    state.vfs.zName = "tonvale-faulty-disk";
    state.vfs.xOpen = vfsOpen;
    state.vfs.xDelete = vfsDelete;
    state.vfs.xAccess = vfsAccess;
    state.vfs.xFullPathname = vfsFullPathname;
    state.vfs.xRandomness = vfsRandomness;
    state.vfs.xSleep = vfsSleep;
    state.vfs.xCurrentTime = vfsCurrentTime;
    state.vfs.xGetLastError = vfsLastError;
    sqlite3_vfs_register(&state.vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&state.vfs);
    // Unregistering the default leaves the choice of the next one to SQLite, so the real one is
    // made the default explicitly.
    sqlite3_vfs_register(state.real, 1);
}

void FaultyDisk::failAfterWrites(int writes) {
    state.writesLeft = writes;
}

void FaultyDisk::onlyFiles(const char* name) {
    state.only = name;
}

void FaultyDisk::heal() {
    // Files stay marked and failures() keeps its count; only the countdown is switched off.
    state.writesLeft = -1;
}

int FaultyDisk::failures() const {
    return state.failures;
}

} // namespace testing_tables
