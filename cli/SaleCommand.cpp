// The command that records one sale.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "ledger/Ledger.h"
#include "reports/StdRecord.h"

#include <QDate>
#include <array>

namespace {

// Ties an option name to the SaleInput member it fills, by pointer to member, so that one loop can
// store all the secondary nutrients.
struct NutrientOption {
    const char* option;
    QString SaleInput::*text;
};

// SaleCommand walks this table twice, first to register the names as options that take a value and
// then to store the values, so a row added here is both accepted and kept.
const std::array<NutrientOption, 10> secondaryOptions{{
    {"ca", &SaleInput::ca},
    {"mg", &SaleInput::mg},
    {"s", &SaleInput::s},
    {"cl", &SaleInput::cl},
    {"b", &SaleInput::b},
    {"cu", &SaleInput::cu},
    {"fe", &SaleInput::fe},
    {"mn", &SaleInput::mn},
    {"zn", &SaleInput::zn},
    {"mo", &SaleInput::mo},
}};

// The result is the position of the value in choices, so the order of the list decides the number
// stored: "--container liquid" gives 2. An absent option gives the fallback, and a value that
// matches no entry exactly is a usage error.
int choiceOf(const CommandArguments& args, const QString& option, const QStringList& choices,
             int fallback) {
    if (!args.has(option))
        return fallback;
    const QString value = args.value(option);
    const int index = int(choices.indexOf(value));
    if (index < 0)
        throw UsageError(QStringLiteral("--%1: \"%2\" is not one of %3.")
                             .arg(option, value, choices.join(QStringLiteral(", "))));
    return index;
}

} // namespace

void SaleCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    QSet<QString> valueOptions{
        QStringLiteral("date"), QStringLiteral("zip"),      QStringLiteral("shipper"),
        QStringLiteral("n"),    QStringLiteral("p"),        QStringLiteral("k"),
        QStringLiteral("tons"), QStringLiteral("code"),     QStringLiteral("container"),
        QStringLiteral("use"),  QStringLiteral("taxpayer"), QStringLiteral("ref")};
    for (const NutrientOption& nutrient : secondaryOptions)
        valueOptions.insert(QString::fromLatin1(nutrient.option));
    const CommandArguments args(arguments, valueOptions,
                                {QStringLiteral("pesticide"), QStringLiteral("record")});
    args.allowPositional(0);

    // Only the text is fetched here; it becomes a date after the store check further down.
    const QString dateText = args.required(QStringLiteral("date"));
    SaleInput input;
    input.zip = args.required(QStringLiteral("zip"));
    if (args.has(QStringLiteral("shipper")))
        input.shipperId = args.value(QStringLiteral("shipper"));
    input.n = args.required(QStringLiteral("n"));
    input.p = args.required(QStringLiteral("p"));
    input.k = args.required(QStringLiteral("k"));
    input.tons = args.required(QStringLiteral("tons"));
    if (args.has(QStringLiteral("code")))
        input.code = args.value(QStringLiteral("code"));
    input.container = choiceOf(
        args, QStringLiteral("container"),
        {QStringLiteral("bag"), QStringLiteral("bulk"), QStringLiteral("liquid")}, input.container);
    input.use = choiceOf(args, QStringLiteral("use"),
                         {QStringLiteral("farm"), QStringLiteral("nonfarm")}, input.use);
    input.pesticide = args.isSet(QStringLiteral("pesticide"));
    input.reference = args.value(QStringLiteral("ref"));
    if (args.has(QStringLiteral("taxpayer"))) {
        // Giving the option at all makes the sale untaxed; its text is not looked at here.
        input.taxable = false;
        input.taxPayer = args.value(QStringLiteral("taxpayer"));
    }
    for (const NutrientOption& nutrient : secondaryOptions) {
        const QString option = QString::fromLatin1(nutrient.option);
        if (args.has(option)) {
            // One nutrient is enough to set the flag: "--zn 2" sets it and puts "2" into zn, while
            // the other nine keep their defaults.
            input.secondary = true;
            input.*nutrient.text = args.value(option);
        }
    }

    // CurrentStoreID is empty while there is no store, so this check must come before the ID is
    // copied into the sale.
    session.requireStore();
    TuData& data = session.data();
    input.storeId = data.firms.CurrentStoreID;
    input.date = DateArgument(QStringLiteral("date"), dateText);

    const SaleOutcome outcome = Ledger(data).recordSale(input);
    // Throwing makes run() in main.cpp abandon the session, so a refused sale leaves the tables on
    // disk as they were.
    if (!outcome.sale)
        throw RefusedInput(QStringLiteral("The sale is refused: %1.")
                               .arg(outcome.messages().join(QStringLiteral("; "))));
    // The record is taken from the row UFTRS stands on, so nothing may move that table between
    // recordSale and this point.
    if (args.isSet(QStringLiteral("record")))
        out << StdRecordLine(data.UFTRS.current(), true) << '\n';
    else
        out << outcome.sale->summary() << '\n';
}
