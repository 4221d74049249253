// The command that records one sale.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "reports/StdRecord.h"
#include "rules/Periods.h"
#include "rules/SaleEntry.h"
#include "rules/StateRules.h"
#include "rules/ZipSearch.h"
#include "store/Error.h"

#include <QDate>
#include <array>

namespace {

struct NutrientOption {
    const char* option;
    QString SaleEntry::*text;
};

const std::array<NutrientOption, 10> secondaryOptions{{
    {"ca", &SaleEntry::ca},
    {"mg", &SaleEntry::mg},
    {"s", &SaleEntry::s},
    {"cl", &SaleEntry::cl},
    {"b", &SaleEntry::b},
    {"cu", &SaleEntry::cu},
    {"fe", &SaleEntry::fe},
    {"mn", &SaleEntry::mn},
    {"zn", &SaleEntry::zn},
    {"mo", &SaleEntry::mo},
}};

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
    const CommandArguments args(arguments, valueOptions, {QStringLiteral("pesticide")});
    args.allowPositional(0);

    const QString dateText = args.required(QStringLiteral("date"));
    const QString zip = args.required(QStringLiteral("zip"));
    SaleEntry entry;
    entry.shipperID = args.required(QStringLiteral("shipper"));
    entry.n = args.required(QStringLiteral("n"));
    entry.p = args.required(QStringLiteral("p"));
    entry.k = args.required(QStringLiteral("k"));
    entry.quantity = args.required(QStringLiteral("tons"));
    if (args.has(QStringLiteral("code")))
        entry.code = args.value(QStringLiteral("code"));
    entry.container = choiceOf(
        args, QStringLiteral("container"),
        {QStringLiteral("bag"), QStringLiteral("bulk"), QStringLiteral("liquid")}, entry.container);
    entry.use = choiceOf(args, QStringLiteral("use"),
                         {QStringLiteral("farm"), QStringLiteral("nonfarm")}, entry.use);
    entry.pesticide = args.isSet(QStringLiteral("pesticide"));
    entry.reference = args.value(QStringLiteral("ref"));
    for (const NutrientOption& nutrient : secondaryOptions) {
        const QString option = QString::fromLatin1(nutrient.option);
        if (args.has(option)) {
            entry.secMicro = true;
            entry.*nutrient.text = args.value(option);
        }
    }

    session.requireStore();
    TuData& data = session.data();
    entry.storeID = data.firms.CurrentStoreID;
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    if (!date.isValid())
        throw RefusedInput(
            QStringLiteral("--date: \"%1\" is not a date of the form YYYY-MM-DD.").arg(dateText));
    const std::optional<ZipPlace> place = FindZipCode(data, zip);
    if (!place)
        throw RefusedInput(QStringLiteral("--zip: no ZIP code begins with \"%1\".").arg(zip));
    entry.countyKey = place->countyKey;
    const ReportingRules rules = ReportingRulesOf(data.cStates.current());
    entry.fertYear = FertYearOfDate(date, rules.begMonth);
    entry.period = PeriodOfDate(rules, date);

    if (args.has(QStringLiteral("taxpayer"))) {
        const QString payer = args.value(QStringLiteral("taxpayer"));
        entry.taxable = false;
        data.firms.FilterFirms(WholesaleFirm);
        entry.taxPayer = LookUpTaxPayer(data.Firm, payer);
        if (entry.taxPayer.lookup != TaxPayerFirm::Lookup::Found)
            throw RefusedInput(QStringLiteral("--taxpayer: the store %1 has no wholesale "
                                              "customer \"%2\".")
                                   .arg(entry.storeID, payer));
    }

    SalesRecord record;
    try {
        record = BuildSalesRecord(entry);
    } catch (const store::Error& e) {
        throw RefusedInput(QStringLiteral("The sale is refused: %1.").arg(e.message()));
    }
    store::Table& sales = data.UFTRS;
    AppendSalesRecord(sales, record);
    sales.saveToFile();
    out << StdRecordLine(sales.current(), true) << '\n';
}
