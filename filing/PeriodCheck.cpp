#include "filing/PeriodCheck.h"

#include "agxml/AgXMLFees.h"
#include "agxml/SchemaCheck.h"
#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "filing/DuePeriods.h"
#include "filing/WrittenReports.h"
#include "ledger/FirmLookup.h"
#include "ledger/Ledger.h"
#include "rules/FeesOfPeriod.h"
#include "rules/NumberText.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "rules/ShipperId.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"
#include "store/Error.h"

#include <QFileInfo>

namespace {

double rateFeesOf(const PeriodFees& fees) {
    double sum = 0;
    for (const FeeLine& line : fees.lines) {
        if (line.kind == FeeLine::Kind::Rate)
            sum += line.amount;
    }
    return sum;
}

QString money(double amount) {
    return MoneyText(amount);
}

// What the state's rules ask that the period's reports do not give: a zero-tonnage report
// where the state wants one for every period, the fees the rules ask in every AgXML file of the
// period, and fees at the State page's rates that are zero or fall below those of the rules'
// own rates on the same sales.
QStringList RulesProblems(TuData& data, const Period& period, const store::Table& sales,
                          const PeriodFees& fees, const WrittenReport& written,
                          const QString& stateName, const QDate& today) {
    QStringList problems;
    const StateFeeRules rules = TableRulesOf(data, period.state);
    if (rules.zeroReportRequired() && sales.recordCount() == 0 && period.last < today &&
        written.path.isEmpty())
        problems.append(QStringLiteral("%1 wants a report for every period, also one without "
                                       "sales: the zero-tonnage report of the period has not "
                                       "been written.")
                            .arg(stateName));

    for (const QString& name : ReportBaseNamesOf(data, period, sales)) {
        const QString path = ReportFilePath(data, name, ReportFileKind::AgXml);
        if (!QFileInfo::exists(path))
            continue;
        const std::optional<double> carried = FeeTotalOfFile(path);
        if (!carried || *carried >= fees.fees() - 0.005)
            continue;
        const FeeLine* minimum = fees.find(FeeLine::Kind::Minimum);
        problems.append(
            QStringLiteral("The AgXML file %1 carries fees of %2, but the rules of %3 ask %4%5.")
                .arg(QFileInfo(path).fileName(), money(*carried), stateName, money(fees.fees()),
                     minimum ? QStringLiteral(" (") + minimum->rule + u')' : QString()));
    }

    // The sales are read again only where the State page lowers a rate of the rules.
    const StateFeeRules charging = FeeRulesOf(data, period.state);
    bool lowered = false;
    for (size_t i = 0; i < rules.rules.size(); ++i)
        lowered = lowered || charging.rules[i].amount < rules.rules[i].amount;
    if (!lowered)
        return problems;
    FeeComputation byRules(rules, FeeContext{});
    FeeSaleReader reader(data);
    for (int i = 0; i < sales.recordCount(); ++i)
        byRules.add(reader.read(sales.rowAt(i)));
    const double ruled = rateFeesOf(byRules.result());
    const double charged = rateFeesOf(fees);
    if (charged <= 0 && ruled > 0)
        problems.append(QStringLiteral("The fees are all zero, but %1 charges fees per ton: "
                                       "check its rates on the State page.")
                            .arg(stateName));
    else if (charged < ruled - 0.005)
        problems.append(QStringLiteral("The fees at the rates on the State page, %1, are below "
                                       "the %2 that the rules of %3 ask: check its rates "
                                       "(tonvale-cli rules %4).")
                            .arg(money(charged), money(ruled), stateName, period.state));
    return problems;
}

QString tonsText(const QString& quantity) {
    return QString::number(quantity.toDouble() / 1000, 'g', 12);
}

QString saleName(int place, const store::RowRef& sale) {
    return QStringLiteral("Sale %1 (%2, %3 tons, county %4)")
        .arg(QString::number(place), sale.text(u"GRADE").trimmed(),
             tonsText(sale.text(u"QUANTITY")), sale.text(u"COUNTY"));
}

// The nutrient problems of a sale against its material's row in the material list, read by
// value: the list's cursor, which the catalogue shows, stays where it is.
QStringList materialProblems(TuData& data, const store::RowRef& sale) {
    store::Table& materials = data.FertDef;
    if (!materials.active())
        materials.open();
    bool isCode = false;
    const int code = sale.text(u"FERTCODE").toInt(&isCode);
    const std::vector<store::Record> rows =
        isCode ? materials.rowsHolding(QStringLiteral("FERTCODE"), {QString::number(code)})
               : std::vector<store::Record>();
    if (rows.empty())
        return {QStringLiteral("material code \"%1\" is not in the material list")
                    .arg(sale.text(u"FERTCODE"))};
    const store::RowRef material(&materials, &rows.front());
    QStringList problems;
    const std::tuple<const char16_t*, const char16_t*, const char16_t*, const char*> nutrients[] = {
        {u"N", u"LowN", u"HighN", "N"},
        {u"P", u"LowP", u"HighP", "P"},
        {u"K", u"LowK", u"HighK", "K"}};
    for (const auto& [field, low, high, name] : nutrients) {
        bool isNumber = false;
        const double percent = ImpliedToDecimal(sale.text(field), 1).toDouble(&isNumber);
        const double from = material.toDouble(low);
        const double to = material.toDouble(high);
        if (!isNumber || percent < from || percent > to)
            problems.append(QStringLiteral("%1 %2 is outside %3 to %4 for material code %5")
                                .arg(QLatin1String(name), ImpliedToDecimal(sale.text(field), 1),
                                     QString::number(from), QString::number(to),
                                     sale.text(u"FERTCODE")));
    }
    return problems;
}

// What the schema finds in each AgXML file written of the period, which the state's intake
// would refuse.
QStringList AgXMLFileProblems(const TuData& data, const Period& period, const store::Table& sales) {
    QStringList problems;
    for (const QString& name : ReportBaseNamesOf(data, period, sales)) {
        const QString path = ReportFilePath(data, name, ReportFileKind::AgXml);
        if (!QFileInfo::exists(path))
            continue;
        const QString file = QFileInfo(path).fileName();
        try {
            for (const SchemaProblem& problem : SchemaProblemsOfFile(path, {}, 10))
                problems.append(
                    QStringLiteral("The AgXML file %1 is not valid: %2").arg(file, problem.text()));
        } catch (const store::Error& e) {
            problems.append(e.message());
        }
    }
    return problems;
}

// A firm's name, address or city still as the program made the firm: a state office returns a
// report that names its dealer so.
QStringList placeholderProblems(const TuData& data, const std::optional<store::Record>& firm,
                                const QString& whose) {
    QStringList problems;
    if (!firm)
        return problems;
    const store::RowRef row(&data.Firm, &*firm);
    const std::pair<const char16_t*, const char*> texts[] = {
        {u"FirmName", "name"}, {u"FirmAddress", "address"}, {u"FirmCity", "city"}};
    for (const auto& [field, what] : texts) {
        if (IsPlaceholderFirmText(row.text(field)))
            problems.append(QStringLiteral("The %1 of %2 is still \"%3\", a placeholder: enter the "
                                           "real one on the Firms page.")
                                .arg(QLatin1String(what), whose, row.text(field).trimmed()));
    }
    return problems;
}

} // namespace

QStringList CheckPeriod(TuData& data, const Period& period, const QDate& today) {
    QStringList problems;
    const QString& state = period.state;
    const std::optional<store::Record> stateRecord = StateRowOf(data, state);
    if (!stateRecord)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(state));
    const store::RowRef stateRow(&data.cStates, &*stateRecord);
    const QString stateName = stateRow.text(u"STATENAME");

    const std::optional<QString> licence = StoreLicenceIn(data, period.storeId, state);
    if (!licence)
        problems.append(QStringLiteral("No licence: store %1 holds no licence in %2.")
                            .arg(period.storeId, state));
    else if (!IsShipperId(*licence))
        problems.append(QStringLiteral("The licence number \"%1\" in %2 is not six digits.")
                            .arg(*licence, state));
    problems += placeholderProblems(data, StoreRecordOf(data, period.storeId),
                                    QStringLiteral("store %1").arg(period.storeId));
    problems += placeholderProblems(data, StoreLicenceRecordIn(data, period.storeId, state),
                                    QStringLiteral("the licence in %1").arg(state));
    // A report covers a period once it has ended.
    if (period.last >= today)
        problems.append(QStringLiteral("The period ends on %1: it is reported once it has ended.")
                            .arg(period.last.toString(QStringLiteral("yyyy-MM-dd"))));

    const bool afterToday = period.first > today;

    const PeriodSales ofPeriod = Ledger(data).sales(period);
    const store::Table& sales = ofPeriod.table();
    store::Table& counties = data.cCounties;
    if (!counties.active())
        counties.open();
    for (int i = 0; i < sales.recordCount(); ++i) {
        const store::RowRef sale = sales.rowAt(i);
        QStringList found;
        if (!IsShipperId(sale.text(u"SHIPPERID")))
            found.append(QStringLiteral("its shipper ID \"%1\" is not six digits")
                             .arg(sale.text(u"SHIPPERID")));
        const QString countyKey = sale.text(u"STATE") + sale.text(u"COUNTY");
        if (counties.lookup(QStringLiteral("COUNTYKEY"), countyKey, QStringLiteral("COUNTYKEY"))
                .isEmpty())
            found.append(QStringLiteral("county \"%1\" is not a county of %2")
                             .arg(sale.text(u"COUNTY"), stateName));
        found += materialProblems(data, sale);
        if (sale.text(u"QUANTITY").toDouble() == 0)
            found.append(QStringLiteral("its quantity is 0"));
        if (afterToday)
            found.append(QStringLiteral("it is dated after today (the period begins on %1)")
                             .arg(period.first.toString(QStringLiteral("yyyy-MM-dd"))));
        for (const QString& problem : found)
            problems.append(saleName(i + 1, sale) + QStringLiteral(": ") + problem + u'.');
    }

    const PeriodFees fees = FeesOfPeriod(data, period, sales);
    const WrittenReport written = NewestReportOf(data, period, sales);
    problems += RulesProblems(data, period, sales, fees, written, stateName, today);

    problems += AgXMLFileProblems(data, period, sales);

    if (!written.path.isEmpty() && !written.holdsShownSales)
        problems.append(QStringLiteral("The period was written to %1 and has changed since.")
                            .arg(QFileInfo(written.path).fileName()));
    return problems;
}
