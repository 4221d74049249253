#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// Every failure of the table engine: a missing or unreadable file, a malformed filter,
// a value that does not convert, an operation in the wrong state. The text is meant for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// What every failure of a write says last, so that the dealer knows no half of it stays.
inline const QString nothingWasSaved = QStringLiteral("Nothing was saved.");

// The message of a failed write, ending with nothingWasSaved once.
inline QString WithNothingSaved(const QString& message) {
    return message.contains(nothingWasSaved) ? message : message + u' ' + nothingWasSaved;
}

} // namespace store

namespace store {

// A save refused because another program changed or deleted, since this table read it, a row
// that this table changed or deleted too, or rewrote the file. Nothing was written.
class ConflictError : public Error {
public:
    using Error::Error;
};

} // namespace store
