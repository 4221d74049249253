#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PdfPrinter.h"
#include "cli/Session.h"
#include "data/DataFolders.h"
#include "data/ExampleData.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

using Run = void (*)(Session&, const QStringList&, QTextStream&);

struct Command {
    const char* name;
    Run run;
    bool writes; // changes the dealer's firm or sales tables, or writes into the user folder
};

const Command* commandNamed(const QString& name) {
    static const Command commands[] = {
        {"setup", SetupCommand, true},
        {"history", HistoryCommand, false},
        {"report", ReportCommand, true},
        {"import", ImportCommand, true},
        {"sales", SalesCommand, false},
        {"sale", SaleCommand, true},
        {"stores", StoresCommand, false},
        {"licence", LicenceCommand, true},
        {"state", StateCommand, false},
        {"customer", CustomerCommand, true},
        {"due", DueCommand, false},
        {"check", CheckCommand, false},
        // The mappings live beside the tables, which example data does not concern.
        {"import-sales", ImportSalesCommand, true},
        {"mapping", MappingCommand, false},
        {"products", ProductsCommand, false},
    };
    for (const Command& command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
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
    bool writes = false; // the command changes the dealer's data: its failure says nothing did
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
        if (name == u"migrate") {
            writes = true;
            MigrateCommand(DataFolders::fromEnvironment(QCoreApplication::applicationDirPath()),
                           arguments, out);
            return 0;
        }
        if (name == u"validate") {
            ValidateCommand(arguments, out);
            return 0;
        }
        const Command* command = commandNamed(name);
        if (!command)
            throw UsageError(QStringLiteral("There is no command \"%1\".").arg(name));
        writes = command->writes;
        Session session(QCoreApplication::applicationDirPath(), storeId);
        try {
            if (command->writes && session.data().ExampleData)
                throw RefusedInput(exampleDataRefusesWritesMessage);
            command->run(session, arguments, out);
        } catch (...) {
            // Exit status 1 means that nothing changed.
            session.abandon();
            throw;
        }
        out.flush();
        session.finish();
        return 0;
    } catch (const UsageError& e) {
        err << e.message() << "\nRun \"tonvale-cli --help\" for the commands.\n";
        return 2;
    } catch (const RefusedInput& e) {
        err << e.message() << '\n';
    } catch (const store::Error& e) {
        err << (writes ? store::WithNothingSaved(e.message()) : e.message()) << '\n';
    }
    return 1;
}

} // namespace

// Painting a PDF needs the GUI library's fonts; every other command runs without it.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "pdf")
            return MakePdfApplication(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char* argv[]) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::unique_ptr<QCoreApplication> app;
    try {
        app = makeApplication(argc, argv);
    } catch (const store::Error& e) {
        err << e.message() << '\n';
        return 1;
    }
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int status = run(arguments, out, err);
    out.flush();
    err.flush();
    return status;
}
