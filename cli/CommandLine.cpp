/*
 * Turns the words after a command into positional values, valued options and switches, and refuses
 * what does not fit. The constructor sorts the arguments in one pass; after it the object is only
 * read, so allowPositional() and required() check counts and presence that only the command itself
 * can judge. Names are stored without their dashes. DateArgument() stands apart and checks the
 * text of one value.
 */
#include "cli/CommandLine.h"

bool IsCommandSwitch(const QString& name) {
    return name == u"pesticide" || name == u"optional" || name == u"record" || name == u"apply" ||
           name == u"again" || name == u"replace";
}

QDate DateArgument(const QString& option, const QString& text) {
    // The shape is tested before Qt parses: "2015/07/10" fails at index 4, while "2015-02-30"
    // passes here and is refused because the parsed date is invalid.
    bool digitsInPlace = text.size() == 10;
    for (qsizetype i = 0; digitsInPlace && i < text.size(); ++i)
        digitsInPlace = (i == 4 || i == 7) ? text[i] == u'-' : text[i] >= u'0' && text[i] <= u'9';
    const QDate date =
        digitsInPlace ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!date.isValid())
        throw RefusedInput(
            QStringLiteral("--%1: \"%2\" is not a date of the form YYYY-MM-DD.").arg(option, text));
    return date;
}

CommandArguments::CommandArguments(const QStringList& arguments, const QSet<QString>& valueOptions,
                                   const QSet<QString>& switches) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            m_positional.append(argument);
            continue;
        }
        // Only two dashes mark an option, so "-h" standing alone is positional.
        const QString name = argument.mid(2);
        if (m_switches.contains(name) || m_values.contains(name))
            throw UsageError(QStringLiteral("The option %1 is given twice.").arg(argument));
        if (switches.contains(name)) {
            m_switches.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("The option %1 needs a value.").arg(argument));
            // Advancing i consumes the value, so the loop never sorts it as an argument of its
            // own.
            m_values.insert(name, arguments[++i]);
        } else {
            throw UsageError(QStringLiteral("This command has no option %1.").arg(argument));
        }
    }
}

QString CommandArguments::required(const QString& option) const {
    if (!m_values.contains(option))
        throw UsageError(QStringLiteral("The option --%1 is required.").arg(option));
    return m_values.value(option);
}

void CommandArguments::allowPositional(int count) const {
    // Index count is the first value too many.
    if (m_positional.size() > count)
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(m_positional[count]));
}
