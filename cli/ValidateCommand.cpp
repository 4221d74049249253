// Checking any AgXML file, this program's or another's, before it goes to a state.
#include "agxml/SchemaCheck.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

#include <QFileInfo>

// Needs no Session: run() calls it before looking up the other commands, so a file can be checked
// without opening a store.
void ValidateCommand(const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {}, {});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("Name the AgXML file to check."));
    const QString path = args.positional().first();
    const QString name = QFileInfo(path).fileName();
    const std::vector<SchemaProblem> problems = SchemaProblemsOfFile(path);
    if (problems.empty()) {
        out << QStringLiteral("%1 is a valid AgXML tonnage report.\n").arg(name);
        return;
    }
    for (const SchemaProblem& problem : problems)
        out << name << ": " << problem.text() << '\n';
    // The problems must be out before the exception reaches run(), which writes the closing
    // summary to the error stream.
    out.flush();
    const QString count = problems.size() == 1 ? QStringLiteral("1 problem")
                                               : QStringLiteral("%1 problems").arg(problems.size());
    // Throwing makes the exit status 1, so a script can tell an invalid file from a valid one.
    throw RefusedInput(
        QStringLiteral("%1 is not a valid AgXML tonnage report: %2.").arg(name, count));
}
