#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

using Command = void (*)(Session&, const QStringList&, QTextStream&);

Command commandNamed(const QString& name) {
    static const std::pair<const char*, Command> commands[] = {
        {"setup", SetupCommand},   {"history", HistoryCommand}, {"report", ReportCommand},
        {"import", ImportCommand}, {"sales", SalesCommand},     {"sale", SaleCommand},
        {"stores", StoresCommand},
    };
    for (const auto& [commandName, command] : commands) {
        if (name == QLatin1String(commandName))
            return command;
    }
    return nullptr;
}

// Takes "--store ID" out of the arguments, wherever it stands as an option: the value of another
// option ("--ref --store") is left to that option.
QString takeStoreOption(QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--")) || IsCommandSwitch(argument.mid(2)))
            continue;
        if (argument != u"--store") {
            ++i; // the option's value
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(QStringLiteral("The option --store needs a value."));
        const QString storeId = arguments.at(i + 1);
        arguments.remove(i, 2);
        if (!takeStoreOption(arguments).isNull())
            throw UsageError(QStringLiteral("The option --store is given twice."));
        return storeId;
    }
    return {};
}

int run(QStringList arguments, QTextStream& out, QTextStream& err) {
    try {
        // Help is asked for alone: "--help" or "-h" as the value of an option is a value.
        if (arguments == QStringList{QStringLiteral("--help")} ||
            arguments == QStringList{QStringLiteral("help")}) {
            out << UsageText();
            return 0;
        }
        const QString storeId = takeStoreOption(arguments);
        if (arguments.isEmpty())
            throw UsageError(QStringLiteral("No command given."));
        const QString name = arguments.takeFirst();
        const Command command = commandNamed(name);
        if (!command)
            throw UsageError(QStringLiteral("There is no command \"%1\".").arg(name));
        Session session(QCoreApplication::applicationDirPath(), storeId);
        command(session, arguments, out);
        out.flush();
        session.finish();
        return 0;
    } catch (const UsageError& e) {
        err << e.message() << "\nRun \"tonvale-cli --help\" for the commands.\n";
        return 2;
    } catch (const RefusedInput& e) {
        err << e.message() << '\n';
    } catch (const store::Error& e) {
        err << e.message() << '\n';
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int status = run(arguments, out, err);
    out.flush();
    err.flush();
    return status;
}
