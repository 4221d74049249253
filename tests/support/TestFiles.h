#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a text file kept with the tests (expected reports, sample record files), read
// as Latin-1: lines end with CR LF or LF, and a final line end makes no empty line. Throws
// std::runtime_error naming the file when it cannot be read, so that a missing file fails the
// test instead of comparing with nothing.
QStringList ReadTestFileLines(const QString& path);

// The bytes of a file as they are on disk; empty when it cannot be read.
QByteArray FileBytes(const QString& path);
