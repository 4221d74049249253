/*
 * Checks one period of a store before its reports are filed and returns what it finds as sentences
 * for the dealer; an empty list means nothing was found. CheckPeriod looks at the licence and firm
 * texts first, then walks the period's sales once. That walk feeds SaleProblems, which judges each
 * sale, and also gathers the fee sums and shipper IDs. The sums give the period's fees and the
 * shipper IDs give the names of its report files, so the checks of rules and files can run only
 * after the walk.
 */
#include "filing/PeriodCheck.h"

#include "agxml/AgXMLFees.h"
#include "agxml/SchemaCheck.h"
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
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
#include <QHash>
#include <QSet>

namespace {

// Adds up the rate lines alone. A minimum fee would hide rates that charge nothing: with a rate
// line of 0 and a minimum line of 25 the sum is 0, which lets RulesProblems see that the tons
// themselves cost nothing.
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
QStringList RulesProblems(TuData& data, const Period& period, int saleCount, const FeeSums& sums,
                          const QStringList& baseNames, const PeriodFees& fees,
                          const WrittenReport& written, const QString& stateName,
                          const QDate& today) {
    QStringList problems;
    // These are the rules as the table has them, without the State page's rates; the charging
    // rules further down have those rates in them. Comparing the two is what shows a lowered rate.
    const StateFeeRules rules = TableRulesOf(data, period.state);
    // The report is missed only after the period's last day: a period that ends today gives no
    // message yet. Any report file found under the period's names counts as written.
    if (rules.zeroReportRequired() && saleCount == 0 && period.last < today &&
        written.path.isEmpty())
        problems.append(QStringLiteral("%1 wants a report for every period, also one without "
                                       "sales: the zero-tonnage report of the period has not "
                                       "been written.")
                            .arg(stateName));

    for (const QString& name : baseNames) {
        const QString path = ReportFilePath(data, name, ReportFileKind::AgXml);
        if (!QFileInfo::exists(path))
            continue;
        const std::optional<double> carried = FeeTotalOfFile(path);
        // Half a cent is allowed for rounding in floating point: if the rules ask 25.00, a file
        // with 24.99 is reported and one with 25.00 is not. A file that gives no fee total is
        // passed over here.
        if (!carried || *carried >= fees.feesInCents() - 0.005)
            continue;
        // When a minimum is among the fees, its rule is quoted in parentheses, since the rates
        // alone would not explain the amount asked.
        const FeeLine* minimum = fees.find(FeeLine::Kind::Minimum);
        problems.append(
            QStringLiteral("The AgXML file %1 carries fees of %2, but the rules of %3 ask %4%5.")
                .arg(QFileInfo(path).fileName(), money(*carried), stateName, money(fees.fees()),
                     minimum ? QStringLiteral(" (") + minimum->rule + u')' : QString()));
    }

    // Worked out only where the State page lowers a rate of the rules.
    const StateFeeRules charging = FeeRulesOf(data, period.state);
    // The two lists are paired by index, so FeeRulesOf must give at least as many rules as the
    // table does, and in the same order.
    bool lowered = false;
    for (size_t i = 0; i < rules.rules.size(); ++i)
        lowered = lowered || charging.rules[i].amount < rules.rules[i].amount;
    if (!lowered)
        return problems;
    // The same sums are charged again at the table's rates, so a difference comes from the rules
    // and not from the sales.
    const double ruled = rateFeesOf(FeesOfSums(data, rules, FeeContext{}, sums));
    const double charged = rateFeesOf(fees);
    // Zero fees are tested first, because they would also pass the test for fees that are too low
    // and get the less exact message. Where both amounts are 0, as in a period without sales,
    // neither message is added.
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

// The stored quantity is in thousandths of a ton: "12500" gives "12.5". The 'g' format drops
// trailing zeros, and text that is not a number reads as 0.
QString tonsText(const QString& quantity) {
    return QString::number(quantity.toDouble() / 1000, 'g', 12);
}

// One arg() call fills all four places together, so a grade that itself holds "%4" is not taken
// for a place to fill.
QString saleName(int place, const store::RowRef& sale) {
    return QStringLiteral("Sale %1 (%2, %3 tons, county %4)")
        .arg(QString::number(place), sale.text(u"GRADE").trimmed(),
             tonsText(sale.text(u"QUANTITY")), sale.text(u"COUNTY"));
}

// The problems of a sale's own values, each kind of value looked up once: its county in the
// county table, its material code and nutrients in the material list (both read by value:
// their cursors, which the catalogue shows, stay where they are) and its shipper ID.
class SaleProblems {
public:
    // Opens both tables if they are not open yet, before the first sale is looked up in them. The
    // data is kept by reference and must outlive this object.
    SaleProblems(TuData& data, const QString& stateName) : m_data(data), m_stateName(stateName) {
        if (!data.cCounties.active())
            data.cCounties.open();
        if (!data.FertDef().active())
            data.FertDef().open();
    }

    QStringList of(const store::RowRef& sale, const SalesFieldIndexes& at) {
        QStringList found;
        const QString shipper = sale.text(at[SalesField::SHIPPERID]);
        if (!shipperIsValid(shipper))
            found.append(QStringLiteral("its shipper ID \"%1\" is not six digits").arg(shipper));
        const QString county = sale.text(at[SalesField::COUNTY]);
        // The key joins the sale's own state and county, so a county number is looked up within
        // its state; the same number may belong to a county elsewhere.
        if (!countyIsKnown(sale.text(at[SalesField::STATE]) + county))
            found.append(
                QStringLiteral("county \"%1\" is not a county of %2").arg(county, m_stateName));
        found += materialProblems(sale, at);
        return found;
    }

private:
    bool shipperIsValid(const QString& shipper) {
        auto known = m_shippers.constFind(shipper);
        if (known == m_shippers.cend())
            known = m_shippers.insert(shipper, IsShipperId(shipper));
        return *known;
    }
    bool countyIsKnown(const QString& countyKey) {
        auto known = m_counties.constFind(countyKey);
        // Misses are kept as well as hits, so a wrong county on a thousand sales costs one
        // look-up.
        if (known == m_counties.cend())
            known =
                m_counties.insert(countyKey, !m_data.cCounties
                                                  .lookup(QStringLiteral("COUNTYKEY"), countyKey,
                                                          QStringLiteral("COUNTYKEY"))
                                                  .isEmpty());
        return *known;
    }
    // The nutrient problems of a sale against its material's row in the material list, the
    // same for every sale of that material code and grade.
    QStringList materialProblems(const store::RowRef& sale, const SalesFieldIndexes& at) {
        // resize(0) empties the key but keeps its memory for the next sale. The zero byte after
        // each value keeps neighbours apart: without it, N "1" with P "23" and N "12" with P "3"
        // would share one entry and one list of problems.
        m_key.resize(0);
        for (const SalesField field :
             {SalesField::FERTCODE, SalesField::N, SalesField::P, SalesField::K})
            m_key.append(sale.raw(at[field])).append('\0');
        auto known = m_materials.constFind(m_key);
        if (known == m_materials.cend())
            known = m_materials.insert(m_key, materialProblemsOf(sale, at));
        return *known;
    }
    // Works out what materialProblems keeps. Its messages may name only values that are part of
    // the key, because the list is handed to later sales with the same key; a county or shipper ID
    // here would be repeated on the wrong sales.
    QStringList materialProblemsOf(const store::RowRef& sale, const SalesFieldIndexes& at) const {
        const store::Table& materials = m_data.FertDef();
        const QString fertCode = sale.text(at[SalesField::FERTCODE]);
        bool isCode = false;
        // Going through a number drops leading zeros, so "007" is searched as "7". Text that is
        // not a number finds no rows and is reported as an unknown code.
        const int code = fertCode.toInt(&isCode);
        const std::vector<store::Record> rows =
            isCode ? materials.rowsHolding(QStringLiteral("FERTCODE"), {QString::number(code)})
                   : std::vector<store::Record>();
        if (rows.empty())
            return {
                QStringLiteral("material code \"%1\" is not in the material list").arg(fertCode)};
        // The row reference points into rows, which must stay alive while the limits are read. If
        // several rows hold the code, the first one sets the limits.
        const store::RowRef material(&materials, &rows.front());
        QStringList problems;
        const std::tuple<SalesField, const char16_t*, const char16_t*, const char*> nutrients[] = {
            {SalesField::N, u"LowN", u"HighN", "N"},
            {SalesField::P, u"LowP", u"HighP", "P"},
            {SalesField::K, u"LowK", u"HighK", "K"}};
        for (const auto& [field, low, high, name] : nutrients) {
            const QString stored = sale.text(at[field]);
            bool isNumber = false;
            const double percent = ImpliedToDecimal(stored, 1).toDouble(&isNumber);
            const double from = material.toDouble(low);
            const double to = material.toDouble(high);
            // Both limits belong to the range: with 10 to 12, the values 10 and 12 pass. A value
            // that cannot be read as a number is reported as outside too.
            if (!isNumber || percent < from || percent > to)
                problems.append(QStringLiteral("%1 %2 is outside %3 to %4 for material code %5")
                                    .arg(QLatin1String(name), ImpliedToDecimal(stored, 1),
                                         QString::number(from), QString::number(to), fertCode));
        }
        return problems;
    }

    TuData& m_data;
    QString m_stateName;
    // These results last as long as the object, which CheckPeriod makes anew on each call, so
    // changes to the tables between two checks are seen.
    QHash<QString, bool> m_shippers;
    QHash<QString, bool> m_counties;            // by county key, state and county number
    QHash<QByteArray, QStringList> m_materials; // by the stored code, N, P and K
    QByteArray m_key;
};

// A quantity of 0, as its stored text reads.
bool isZeroQuantity(QByteArrayView stored) {
    bool zeros = !stored.isEmpty();
    for (const char c : stored)
        zeros = zeros && c == '0';
    return zeros || QString::fromUtf8(stored).toDouble() == 0;
}

// What the schema finds in each AgXML file written of the period, which the state's intake
// would refuse.
QStringList AgXMLFileProblems(const TuData& data, const QStringList& baseNames) {
    QStringList problems;
    for (const QString& name : baseNames) {
        const QString path = ReportFilePath(data, name, ReportFileKind::AgXml);
        if (!QFileInfo::exists(path))
            continue;
        const QString file = QFileInfo(path).fileName();
        try {
            for (const SchemaProblem& problem : SchemaProblemsOfFile(path, {}, 10))
                problems.append(
                    QStringLiteral("The AgXML file %1 is not valid: %2").arg(file, problem.text()));
        } catch (const store::Error& e) {
            // A file that cannot be checked becomes a problem of its own, so the remaining files
            // are still checked.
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
    // A firm without a record adds nothing here; CheckPeriod reports a missing licence itself.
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
    // The record is held in a local variable because stateRow points to it. Without a row for the
    // state there is nothing to check against, so this throws instead of adding a problem.
    const std::optional<store::Record> stateRecord = StateRowOf(data, state);
    if (!stateRecord)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(state));
    const store::RowRef stateRow(&data.cStates, &*stateRecord);
    const QString stateName = stateRow.text(u"STATENAME");

    // A missing licence and a malformed number are separate cases: the number is tested only when
    // there is a licence.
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

    // Such a period also gets the message above about its end; this flag marks each of its sales
    // besides. A period that begins today is not after today.
    const bool afterToday = period.first > today;

    // One walk over the period's sales, of the fields the check reads, finds the problems of
    // each sale and adds up its fees and shipper IDs.
    const PeriodSales ofPeriod = Ledger(data).sales(period);
    // The table belongs to ofPeriod, which must live until NewestReportOf has compared these sales
    // with the file.
    const store::Table& sales = ofPeriod.table();
    const SalesFieldIndexes at(sales);
    // The walk is given just these fields. The material code, N, P, K and quantity that the sale
    // checks read are not in the second list, so they rest on FeeSums::fieldsRead(). A field newly
    // read in the walk must be added here.
    std::vector<int> fields;
    for (const SalesField field : FeeSums::fieldsRead())
        fields.push_back(at[field]);
    for (const SalesField field :
         {SalesField::SHIPPERID, SalesField::STATE, SalesField::COUNTY, SalesField::GRADE})
        fields.push_back(at[field]);
    SaleProblems saleProblems(data, stateName);
    FeeSums sums;
    QStringList shippers;
    QSet<QString> shippersSeen;
    int place = 0;
    sales.forEachShownRow(
        [&](const store::RowRef& sale) {
            // Places count from 1 in the table's order, also for sales without problems, and the
            // last one serves as the sale count for RulesProblems.
            ++place;
            sums.add(sale, at);
            const QString shipper = sale.text(at[SalesField::SHIPPERID]);
            // The set answers whether an ID was met before, while the list keeps the IDs once each
            // in the order first met, as the due list does for the same file names.
            if (!shippersSeen.contains(shipper)) {
                shippersSeen.insert(shipper);
                shippers.append(shipper);
            }
            QStringList found = saleProblems.of(sale, at);
            if (isZeroQuantity(sale.raw(at[SalesField::QUANTITY])))
                found.append(QStringLiteral("its quantity is 0"));
            if (afterToday)
                found.append(QStringLiteral("its period begins after today, on %1")
                                 .arg(period.first.toString(QStringLiteral("yyyy-MM-dd"))));
            // Each problem gets its own sentence with the sale's name in front, so a sale with a
            // bad county and a quantity of 0 appears twice.
            for (const QString& problem : found)
                problems.append(saleName(place, sale) + QStringLiteral(": ") + problem + u'.');
        },
        fields);

    // No day of payment is passed, which is what the due list does for a period already written.
    // Another period's sales are read only if the fees ask for them, and otherSales keeps that
    // table alive while it is summed.
    const PeriodFees fees =
        FeesOfPeriod(data, period, sums, std::nullopt, [&data](const Period& other) {
            const PeriodSales otherSales(data, other);
            return FeeSums::of(otherSales.table());
        });
    const QStringList baseNames = ReportBaseNamesOf(data, period, shippers);
    const WrittenReport written = NewestReportOf(data, sales, baseNames);
    problems +=
        RulesProblems(data, period, place, sums, baseNames, fees, written, stateName, today);

    problems += AgXMLFileProblems(data, baseNames);

    // An empty path means no report has been written, so there is nothing that could have changed
    // since.
    if (!written.path.isEmpty() && !written.holdsShownSales)
        problems.append(QStringLiteral("The period was written to %1 and has changed since.")
                            .arg(QFileInfo(written.path).fileName()));
    return problems;
}

// Only builds the text and does not look at the period; whether it is ready has to be known from
// CheckPeriod first.
QString ReadyToFileText(const QString& historyText) {
    return historyText + QStringLiteral(": ready to file.");
}
