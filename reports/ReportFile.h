#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Report files (".txt", ".csv") are single-byte text: ISO-8859-1, a character outside it
// written as "?", and a carriage return and line feed after every line, the last included.

// The bytes of a report file of these lines.
QByteArray ReportFileBytes(const QStringList& lines);

// Writes the lines as a report file, replacing a file of that name only once the new one is
// complete and on the disk. Throws store::Error with the file system's reason when it cannot
// be written; the earlier file is then unchanged.
void WriteReportFile(const QString& path, const QStringList& lines);

// The longest line a report file may hold. Record lines are at most 175 characters and
// comma-separated lines a few hundred; a longer line means the file is not a report.
inline constexpr qsizetype reportFileMaxLineLength = 4096;

// The lines of a report file (line ends CR LF, LF or CR; a final line end makes no empty
// line; a UTF-8 byte-order mark at the start is dropped). Throws store::Error with the file
// system's reason when it cannot be read, and as soon as a line grows longer than
// reportFileMaxLineLength, naming the line, so that a file of another kind is refused without being
// read whole.
QStringList ReadReportFileLines(const QString& path);
