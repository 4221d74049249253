/*
 * Converts between lists of lines and report files with one byte per character. Writing ends each
 * line with CR LF and reading accepts other line ends too, so written lines come back the same if
 * they hold only characters below 256 and no line breaks. File errors are thrown as store::Error
 * with the path and the system's reason.
 */
#include "rules/ReportFile.h"

#include "store/Error.h"

#include <QFile>
#include <QSaveFile>

QByteArray ReportFileBytes(const QStringList& lines) {
    qsizetype size = 0;
    // One byte per character plus two for the line end is the most the result can need, so the
    // buffer is allocated once.
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c.unicode() < 256) {
                bytes.append(char(c.unicode()));
            } else {
                bytes.append('?');
                // One character outside the BMP is two UTF-16 units but one "?".
                if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                    ++i;
            }
        }
        bytes.append("\r\n", 2);
    }
    return bytes;
}

void WriteReportFile(const QString& path, const QStringList& lines) {
    // QSaveFile collects the data in a temporary file and replaces the target only on commit. If
    // any step before that fails, a file already at the path keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ReportFileBytes(lines)) < 0 ||
        !file.commit())
        throw store::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

QStringList ReadReportFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    const QString text = QString::fromLatin1(file.readAll());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Skips the second half of a CR LF pair, which would otherwise add an empty line after
        // every line; two pairs in a row still give one empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line without a line end. A file that ends with one gets no extra empty line,
    // and an empty file gives no lines.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}
