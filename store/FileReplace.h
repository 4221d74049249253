#pragma once

#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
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

class TemporaryFile;

// A file written in pieces that replaces the file at a path once it is complete and on the
// disk: the pieces go into a new file in the folder of the path it is made for, every byte
// checked as written; commit() syncs it and renames it over the file at a path in that folder
// (the one it was made for, or another chosen once the pieces are written). When a step fails,
// store::Error names the file and the system's reason and the file at the path is unchanged;
// dropped without a commit that returned, it leaves nothing behind.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path, const WriteCalls& calls = systemWriteCalls());
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(QByteArrayView bytes);
    void commit(const QString& path);

private:
    QString m_path;
    const WriteCalls& m_calls;
    std::unique_ptr<TemporaryFile> m_temp;
    qint64 m_size = 0; // bytes written so far
};

// Writes the bytes as the file at path: into a new file in the same folder, every byte
// checked as written, synced to the disk, then renamed over the old file. When any step
// fails (a full disk, an I/O error, a read-only folder), store::Error names the file and the
// system's reason, the file that was there before is unchanged and no temporary file is left.
// A new file gets the permissions the user's umask allows; a replaced one keeps its own.
void replaceFile(const QString& path, QByteArrayView bytes,
                 const WriteCalls& calls = systemWriteCalls());

// Writes a table file by replacement, as replaceFile() writes a file of bytes: write() makes
// the table in a new file named as a replacement names its temporary file (a table file
// syncs itself as it commits), which is then renamed over the file at path. When write()
// throws, or the rename fails, the file at path is unchanged and the temporary file and any
// side file of it ("-journal") are removed.
void replaceTableFile(const QString& path,
                      const std::function<void(const QString& temporary)>& write);

// Removes the temporary files of replacements that never finished (their program was killed)
// from the folder: hidden files named as a replacement names its temporary file, of the kinds
// the program writes by replacement (report files, tables, mappings and the note of a copy
// into a folder; a kind newly written so joins the list), with the side files a table file
// has while it is written, last written more than `age` ago, so that one still being written
// by another program stays. Every replacement calls it first for its own folder, and the data
// module for the user folder when it starts.
void removeStaleTemporaries(const QString& folder,
                            std::chrono::seconds age = std::chrono::minutes(15));

} // namespace store::files
