#include "reports/ReportFile.h"

#include "store/Error.h"
#include "store/FileReplace.h"

#include <QFile>

QByteArray ReportFileBytes(const QStringList& lines) {
    qsizetype size = 0;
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
    store::files::replaceFile(path, ReportFileBytes(lines));
}

QStringList ReadReportFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    QStringList lines;
    QByteArray line;
    bool afterCarriageReturn = false;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            throw store::Error(
                QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        if (read == 0)
            break;
        for (qint64 i = 0; i < read; ++i) {
            const char c = block[i];
            if (c == '\n' && afterCarriageReturn) {
                afterCarriageReturn = false;
                continue;
            }
            afterCarriageReturn = c == '\r';
            if (c == '\r' || c == '\n') {
                lines.append(QString::fromLatin1(line));
                line.truncate(0);
                continue;
            }
            if (line.size() == reportFileMaxLineLength)
                throw store::Error(QStringLiteral("Line %1 of \"%2\" is longer than %3 characters: "
                                                  "it is not a line of a report file.")
                                       .arg(QString::number(lines.size() + 1), path,
                                            QString::number(reportFileMaxLineLength)));
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(QString::fromLatin1(line));
    // A spreadsheet may save a UTF-8 byte-order mark before the first line.
    static const QString byteOrderMark = QString::fromLatin1("\xEF\xBB\xBF");
    if (!lines.isEmpty() && lines.front().startsWith(byteOrderMark))
        lines.front().remove(0, byteOrderMark.size());
    return lines;
}
