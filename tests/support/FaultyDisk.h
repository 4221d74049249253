#pragma once

namespace testing_tables {

// Puts a file system in front of SQLite's own that fails writes on demand, as a full disk
// does: while it lives, every table file is opened through it. Root cannot get past it.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Lets the next writes through, then fails every write and sync with SQLITE_FULL.
    void failAfterWrites(int writes);
    // From now on only files opened whose name begins with `name` ("UFTRS.CDS", which names its
    // journal too) fail; the others are written. Empty: every file, as at the start.
    void onlyFiles(const char* name);
    void heal();
    int failures() const;
};

} // namespace testing_tables
