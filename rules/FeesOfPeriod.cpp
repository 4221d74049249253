#include "rules/FeesOfPeriod.h"

#include "data/SalesLayout.h"
#include "data/TuData.h"
#include "rules/PeriodSales.h"
#include "rules/StateRules.h"
#include "store/RowRef.h"
#include "store/Table.h"

#include <cmath>

namespace {

// The period codes of a frequency, in the order of the year.
QList<int> codesOf(int reportBy) {
    switch (reportBy) {
    case ReportingRules::Monthly:
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    case ReportingRules::Quarterly:
        return {13, 14, 15, 16};
    case ReportingRules::SemiAnnual:
        return {17, 18};
    default:
        return {19};
    }
}

// A number field of a sale as a value, by the field's implied decimals.
double numberOf(const store::RowRef& sale, SalesField field) {
    const SalesFieldLayout& layout = LayoutOf(field);
    return sale.toDouble(layout.fieldName()) / std::pow(10.0, layout.decimals);
}

double feesOf(TuData& data, const StateFeeRules& rules, const store::Table& sales,
              const FeeContext& context) {
    FeeSaleReader reader(data);
    FeeComputation computation(rules, context);
    for (int i = 0; i < sales.recordCount(); ++i)
        computation.add(reader.read(sales.rowAt(i)));
    return computation.result().fees();
}

} // namespace

FeeSaleReader::FeeSaleReader(const TuData& data) : m_data(data) {}

FeeSale FeeSaleReader::read(const store::RowRef& sale) {
    FeeSale read;
    read.tons = numberOf(sale, SalesField::QUANTITY);
    read.n = numberOf(sale, SalesField::N);
    read.p = numberOf(sale, SalesField::P);
    read.k = numberOf(sale, SalesField::K);
    read.taxPaidByAnotherFirm = sale.text(u"TAXCODE").trimmed() == u"2";
    const QString code = sale.text(u"FERTCODE").trimmed();
    auto name = m_materialNames.find(code);
    if (name == m_materialNames.end()) {
        bool isNumber = false;
        const int number = code.toInt(&isNumber);
        QString found;
        if (isNumber) {
            const store::Table& materials = m_data.FertDef;
            const std::vector<store::Record> rows =
                materials.rowsHolding(QStringLiteral("FERTCODE"), {QString::number(number)});
            if (!rows.empty())
                found = store::RowRef(&materials, &rows.front()).text(u"FERTNAME");
        }
        name = m_materialNames.insert(code, found);
    }
    read.named = ClassOfMaterial(*name, read.n, read.p, read.k);
    return read;
}

PeriodFees FeesOfPeriod(TuData& data, const Period& period, const store::Table& sales,
                        std::optional<QDate> paidOn) {
    const StateFeeRules rules = FeeRulesOf(data, period.state);
    FeeContext context;
    context.due = rules.dueAfter(period.last);
    context.paidOn = paidOn;
    const std::optional<ReportingRules> reporting = RulesOfState(data, period.state);
    const QDate nextDay = period.last.addDays(1);
    context.endsReportingYear =
        !reporting || FertYearOfDate(nextDay, reporting->begMonth) != period.fertYear;

    const StateRule* minimum = rules.find(RuleKind::Minimum);
    if (minimum && minimum->perYear && context.endsReportingYear && reporting) {
        FeeContext earlier;
        earlier.endsReportingYear = false;
        for (const int code : codesOf(reporting->reportBy)) {
            const std::optional<Period> other =
                PeriodOf(data, period.storeId, period.state, period.fertYear,
                         QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
            if (!other || other->first >= period.first)
                continue;
            const PeriodSales otherSales(data, *other);
            context.earlierFeesOfYear += feesOf(data, rules, otherSales.table(), earlier);
        }
    }

    FeeSaleReader reader(data);
    FeeComputation computation(rules, context);
    for (int i = 0; i < sales.recordCount(); ++i)
        computation.add(reader.read(sales.rowAt(i)));
    return computation.result();
}
