// Copying tables into table files: each is written under a staging name beside its file and
// checked, then a note of the renames that are due is written, and only then are the staged
// files renamed into place. A copy killed before the note leaves only staged files, which the
// next copy into the folder removes; one killed while renaming is finished by the next copy
// into the folder.
#include "store/Error.h"
#include "store/FileReplace.h"
#include "store/Migration.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace store {
namespace {

const QString noteName = QStringLiteral(".tonvale-copy");

QString staged(const QString& path) {
    const QFileInfo file(path);
    return file.dir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".copying"));
}

void removeStaged(const QString& path) {
    const QString name = staged(path);
    QFile::remove(name);
    QFile::remove(name + QStringLiteral("-journal"));
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts in place every staged copy that the folder's note names, and then removes the note:
// the copy it was written for is whole from then on.
void finishNotedCopy(const QString& folder) {
    QFile note(QDir(folder).filePath(noteName));
    if (!note.open(QIODevice::ReadOnly))
        return;
    for (const QString& name : QString::fromUtf8(note.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(staged(path)) && !QFileInfo::exists(path) &&
            !QFile::rename(staged(path), path))
            throw Error(QStringLiteral("Cannot put the copy \"%1\" in place; the next copy into "
                                       "the folder finishes it.")
                            .arg(path));
    }
    note.close();
    syncFolder(folder);
    QFile::remove(note.fileName());
}

// The generation of the table file at path for copiesInto(): 0 when it is blank, one that no
// copy has when the file holds something else than a table.
quint64 storedGeneration(const QString& path) {
    if (tablefile::isBlank(path))
        return 0;
    const quint64 generation = tablefile::generation(path);
    return generation != 0 ? generation : std::numeric_limits<quint64>::max();
}

} // namespace

std::vector<CopiedTable> copyIntoFiles(std::vector<std::unique_ptr<TableBackend>> sources) {
    if (sources.empty())
        return {};
    const QString folder = QFileInfo(sources.front()->path()).absolutePath();
    finishNotedCopy(folder); // of a copy killed while it put its tables in place
    std::vector<bool> copying;
    for (const auto& source : sources) {
        removeStaged(source->path()); // of a copy killed before it was whole
        copying.push_back(copiesInto(storedGeneration(source->path()), *source, source->path()));
    }
    std::vector<CopiedTable> copied;
    QStringList names;
    try {
        for (size_t i = 0; i < sources.size(); ++i) {
            TableBackend& source = *sources[i];
            const QString path = source.path();
            if (!copying[i]) { // the copy of this source made before
                copied.push_back({path, int(tablefile::load(path).rows.size())});
                continue;
            }
            if (source.isBlank())
                continue;
            const tablefile::Loaded loaded = source.load();
            tablefile::writeWhole(staged(path), loaded.fields, loaded.rows, std::nullopt,
                                  copyGeneration(loaded.generation));
            const size_t rows = tablefile::load(staged(path)).rows.size();
            checkCopiedRows(path, qint64(rows), loaded.rows.size(), source.where());
            copied.push_back({path, int(rows)});
            names << QFileInfo(path).fileName();
        }
        if (names.isEmpty())
            return copied;
        // From here on the copy is whole: a run cut short is finished by the next.
        files::replaceFile(QDir(folder).filePath(noteName), (names.join(u'\n') + u'\n').toUtf8());
    } catch (const Error& e) {
        for (const auto& source : sources)
            removeStaged(source->path());
        throw Error(WithNothingSaved(e.message()));
    }
    finishNotedCopy(folder);
    return copied;
}

} // namespace store
