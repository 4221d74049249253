#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PdfPrinter.h"
#include "cli/Session.h"
#include "data/DataFolders.h"
#include "data/ExampleData.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using Run = void (*)(Session&, const QStringList&, QTextStream&);

// Whether a command changes the dealer's firm or sales tables, the states' rules or writes into
// the user folder.
enum class Writes {
    Never,
    Always,
    WithOptions, // only when it is given more than its positional arguments
    UnlessList,  // unless its first argument is "list"
};

struct Command {
    const char* name;
    Run run;
    Writes writes;

    bool writesWith(const QStringList& arguments) const {
        if (writes == Writes::WithOptions)
            return std::any_of(arguments.begin(), arguments.end(),
                               [](const QString& a) { return a.startsWith(u"--"); });
        if (writes == Writes::UnlessList)
            return arguments.value(0) != u"list";
        return writes == Writes::Always;
    }
};

const Command* commandNamed(const QString& name) {
    static const Command commands[] = {
        {"setup", SetupCommand, Writes::Always},
        {"history", HistoryCommand, Writes::Never},
        {"report", ReportCommand, Writes::Always},
        {"import", ImportCommand, Writes::Always},
        {"sales", SalesCommand, Writes::Never},
        {"sale", SaleCommand, Writes::Always},
        {"stores", StoresCommand, Writes::Never},
        {"licence", LicenceCommand, Writes::Always},
        {"state", StateCommand, Writes::WithOptions},
        {"customer", CustomerCommand, Writes::UnlessList},
        {"due", DueCommand, Writes::Never},
        {"check", CheckCommand, Writes::Never},
        {"rules", RulesCommand, Writes::Never},
        // The mappings live beside the tables, which example data does not concern.
        {"import-sales", ImportSalesCommand, Writes::Always},
        {"mapping", MappingCommand, Writes::Never},
        {"products", ProductsCommand, Writes::Never},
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
        writes = command->writesWith(arguments);
        Session session(QCoreApplication::applicationDirPath(), storeId);
        // What a writing command prints says what it did: it is held until every table is
        // written, and a failure prints none of it.
        QString held;
        QTextStream heldOut(&held);
        try {
            if (writes && session.data().ExampleData)
                throw RefusedInput(exampleDataRefusesWritesMessage);
            command->run(session, arguments, writes ? heldOut : out);
        } catch (...) {
            // Exit status 1 means that nothing changed.
            session.abandon();
            throw;
        }
        out.flush();
        session.finish();
        heldOut.flush();
        out << held;
        return 0;
    } catch (const UsageError& e) {
        err << e.message() << "\nRun \"tonvale-cli --help\" for the commands.\n";
        return 2;
    } catch (const RefusedInput& e) {
        err << (writes ? store::WithNothingSaved(e.message()) : e.message()) << '\n';
    } catch (const store::OutcomeUnknown& e) {
        // Neither status 0 nor 1 would be true.
        err << e.message() << '\n';
        return 3;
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
