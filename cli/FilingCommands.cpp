// The commands that tell what is due and check a period before it is filed.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PeriodArgument.h"
#include "cli/Session.h"
#include "filing/DuePeriods.h"
#include "filing/PeriodCheck.h"
#include "rules/Periods.h"

#include <QDate>

namespace {

// A period with problems: exit status 1, as for refused input.
class PeriodNotReady : public RefusedInput {
public:
    explicit PeriodNotReady(qsizetype count)
        : RefusedInput(count == 1 ? QStringLiteral("The check found 1 problem.")
                                  : QStringLiteral("The check found %1 problems.").arg(count)) {}
};

// Gives the day the due list and the check count from. The clock's date is returned as it is; a
// typed one must pass DateArgument for its form and then DateProblem, where an empty text means no
// objection.
QDate todayOption(const CommandArguments& args) {
    if (!args.has(QStringLiteral("today")))
        return QDate::currentDate();
    const QString text = args.value(QStringLiteral("today"));
    const QDate today = DateArgument(QStringLiteral("today"), text);
    if (const QString problem = DateProblem(today); !problem.isEmpty())
        throw RefusedInput(QStringLiteral("--today: %1.").arg(problem));
    return today;
}

} // namespace

void DueCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("today")}, {});
    args.allowPositional(0);
    const QDate today = todayOption(args);
    // The command line and the date are settled first, so a mistyped option is reported before the
    // lack of a store.
    session.requireStore();
    for (const DuePeriod& period : DuePeriods(session.data(), today))
        out << DueLine(period) << '\n';
}

void CheckCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("today")}, {});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("The check command needs a history text."));
    const QDate today = todayOption(args);
    TuData& data = session.data();
    const Period period = PeriodArgument(data, args.positional().first());
    const QStringList problems = CheckPeriod(data, period, today);
    for (const QString& problem : problems)
        out << problem << '\n';
    // The problems are already printed when this throws. With three of them, out holds three lines
    // and the exception says "The check found 3 problems."; the ready line below is reached only
    // when the list is empty.
    if (!problems.isEmpty())
        throw PeriodNotReady(problems.size());
    out << ReadyToFileText(period.historyText) << '\n';
}
