#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>
#include <time.h>

namespace store::files {

// What a table file looks like from outside, without opening it as a database: which file it
// is, its size and time of change, and SQLite's change counter, which every write of the file
// moves. While a file looks the same, what it holds is the same.
struct FileLook {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    quint32 changeCounter = 0;

    bool operator==(const FileLook& other) const;
};

// Nothing when the file is missing or cannot be read, or keeps a write-ahead log, whose writes
// leave the change counter as it is.
std::optional<FileLook> lookOf(const QString& path);

} // namespace store::files
