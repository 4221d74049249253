#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/types.h>

namespace store::files {

// The system calls that replaceFile() makes to write, sync and rename; tests put failing ones
// in their place.
struct WriteCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
const WriteCalls& systemWriteCalls();

// Writes the bytes as the file at path: into a new file in the same folder, every byte
// checked as written, synced to the disk, then renamed over the old file. When any step
// fails (a full disk, an I/O error, a read-only folder), store::Error names the file and the
// system's reason, the file that was there before is unchanged and no temporary file is left.
// A new file gets the permissions the user's umask allows; a replaced one keeps its own.
void replaceFile(const QString& path, QByteArrayView bytes,
                 const WriteCalls& calls = systemWriteCalls());

} // namespace store::files
