/*
 * Reads test files whole into memory, one function splitting the text into lines, the other
 * handing back the raw bytes.
 */
#include "tests/support/TestFiles.h"

#include <QFile>
#include <stdexcept>

QStringList ReadTestFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test file " + path.toStdString());
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Only one line end goes: "a\n\n" gives "a" and an empty line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Splitting an empty text would give one empty line instead of none.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
