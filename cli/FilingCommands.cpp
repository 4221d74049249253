// The commands that tell what is due and check a period before it is filed.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "filing/DuePeriods.h"

#include <QDate>

namespace {

QDate todayOption(const CommandArguments& args) {
    if (!args.has(QStringLiteral("today")))
        return QDate::currentDate();
    const QString text = args.value(QStringLiteral("today"));
    const QDate today = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!today.isValid())
        throw RefusedInput(QStringLiteral("--today: \"%1\" is not a date YYYY-MM-DD.").arg(text));
    return today;
}

} // namespace

void DueCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("today")}, {});
    args.allowPositional(0);
    const QDate today = todayOption(args);
    session.requireStore();
    for (const DuePeriod& period : DuePeriods(session.data(), today))
        out << DueLine(period) << '\n';
}
