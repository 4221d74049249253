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

// The message of a failed write, ending with nothingWasSaved once. A message that says it
// already says it last.
inline QString WithNothingSaved(const QString& message) {
    const QString text = message.trimmed();
    if (text.contains(nothingWasSaved))
        return text;
    const bool sentence = text.isEmpty() || text.endsWith(u'.') || text.endsWith(u'?') ||
                          text.endsWith(u'!') || text.endsWith(u'"');
    return text + (sentence ? QStringLiteral(" ") : QStringLiteral(". ")) + nothingWasSaved;
}

} // namespace store

namespace store {

// Another program kept the storage locked for longer than a program waits for it. The wait
// is over: whoever meets this error gives up rather than wait again.
class LockedError : public Error {
public:
    using Error::Error;
};

// A write whose outcome cannot be told: it may have been saved or not (a database that went
// away while it committed, and could not tell afterwards). Neither "saved" nor "nothing was
// saved" is true: the message says so.
class OutcomeUnknown : public Error {
public:
    using Error::Error;
};

// A change of several tables of which one was written and could not be taken back when the
// write of another failed: as with OutcomeUnknown, neither "saved" nor "nothing was saved" is
// true, and the message says what was saved.
class PartlySaved : public OutcomeUnknown {
public:
    using OutcomeUnknown::OutcomeUnknown;
};

// A save refused because another program changed or deleted, since this table read it, a row
// that this table changed or deleted too, or rewrote the file. Nothing was written.
class ConflictError : public Error {
public:
    using Error::Error;
};

// A save refused because a row it adds, or changes in a key field, holds the key of another
// row that the storage holds (see Table::setUniqueKey()): another program may have added it
// since. Nothing was written; the table was read again.
class KeyTakenError : public ConflictError {
public:
    using ConflictError::ConflictError;
};

} // namespace store
