#pragma once

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A command line that is not what a command takes: exit status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Input that the program refuses (a value that is no date, an unknown store): exit status 1.
class RefusedInput : public std::runtime_error {
public:
    explicit RefusedInput(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// True for the options that take no value in any command ("pesticide", "optional", "apply").
bool IsCommandSwitch(const QString& name);

// The date that the value of --option gives, written YYYY-MM-DD and nothing else ("2015-07-10",
// not "2015-7-10" nor "2015-07-10T08"); throws RefusedInput naming the option otherwise.
QDate DateArgument(const QString& option, const QString& text);

// The arguments after the command: positional values, options with a value ("--zip 35630")
// and switches ("--optional").
class CommandArguments {
public:
    // Throws UsageError for an option the command does not take, one without its value and
    // one given twice. The argument after an option that takes a value is its value, whatever
    // it looks like ("--ref -h").
    CommandArguments(const QStringList& arguments, const QSet<QString>& valueOptions,
                     const QSet<QString>& switches);

    const QStringList& positional() const { return m_positional; }
    bool has(const QString& option) const { return m_values.contains(option); }
    bool isSet(const QString& sw) const { return m_switches.contains(sw); }
    QString value(const QString& option) const { return m_values.value(option); }
    // Throws UsageError when the option is missing.
    QString required(const QString& option) const;
    // At most `count` positional values; throws UsageError for more.
    void allowPositional(int count) const;

private:
    QStringList m_positional;
    QMap<QString, QString> m_values;
    QSet<QString> m_switches;
};
