/*
 * Computes the fees of a period from its stored sales. FeeSums walks the rows and adds up the tons
 * of each distinct kind, FeeSaleReader then gives each kind its product class, and the result goes
 * to ComputePeriodFees with the state's rules and a context of dates and earlier fees. Tons stay
 * in stored units while they are summed and are scaled only when the sales are handed out. When a
 * yearly minimum falls due, the same steps run first for the earlier periods of the year.
 */
#include "rules/FeesOfPeriod.h"

#include "data/SalesLayout.h"
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "store/FieldValue.h"
#include "store/RowRef.h"
#include "store/Table.h"

#include <cmath>

namespace {

// A number field of a sale as a value, by the field's implied decimals.
double numberOf(const store::RowRef& sale, SalesField field) {
    const SalesFieldLayout& layout = LayoutOf(field);
    // The stored text has no decimal point: with one implied decimal, "125" is 12.5.
    return sale.toDouble(layout.fieldName()) / std::pow(10.0, layout.decimals);
}

// A number field of a stored sale, as the table engine reads it; plain digits, as every row
// the system writes holds, are read directly.
double storedNumber(const store::RowRef& sale, int field) {
    // The result is not yet divided by the field's implied decimals; callers do that with scaleOf.
    const QByteArrayView raw = sale.raw(field);
    // Up to 15 digits fit a qint64 and are exact in a double. Empty or longer texts go to the
    // table engine.
    if (!raw.isEmpty() && raw.size() <= 15) {
        qint64 whole = 0;
        bool digits = true;
        for (const char c : raw) {
            // After a character that is no digit the loop runs on, but its number is then dropped
            // and the engine reads the text.
            digits = digits && c >= '0' && c <= '9';
            whole = whole * 10 + (c - '0');
        }
        if (digits)
            return double(whole);
    }
    return store::value::toNumber(sale.table()->fieldDef(field), raw);
}

double scaleOf(SalesField field) {
    return std::pow(10.0, LayoutOf(field).decimals);
}

} // namespace

// Keeps a reference, so the data must outlive the reader.
FeeSaleReader::FeeSaleReader(const TuData& data) : m_data(data) {}

FeeSale FeeSaleReader::read(const store::RowRef& sale) {
    FeeSale read;
    read.tons = numberOf(sale, SalesField::QUANTITY);
    read.n = numberOf(sale, SalesField::N);
    read.p = numberOf(sale, SalesField::P);
    read.k = numberOf(sale, SalesField::K);
    read.taxPaidByAnotherFirm = sale.text(u"TAXCODE").trimmed() == u"2";
    // Comes last because the class depends on the nutrients read above.
    read.named = classOf(sale.text(u"FERTCODE"), read.n, read.p, read.k);
    return read;
}

ProductClass FeeSaleReader::classOf(const QString& storedCode, double n, double p, double k) {
    const QString code = storedCode.trimmed();
    // Names are kept by trimmed code for the life of the reader, so a later change to the material
    // list is not seen by it.
    auto name = m_materialNames.find(code);
    if (name == m_materialNames.end()) {
        bool isNumber = false;
        const int number = code.toInt(&isNumber);
        // Stays empty when the code is no number or not in the list. The empty name is kept too,
        // so the lookup is not repeated.
        QString found;
        if (isNumber) {
            const store::Table& materials = m_data.FertDef();
            const std::vector<store::Record> rows =
                materials.rowsHolding(QStringLiteral("FERTCODE"), {QString::number(number)});
            if (!rows.empty())
                found = store::RowRef(&materials, &rows.front()).text(u"FERTNAME");
        }
        name = m_materialNames.insert(code, found);
    }
    // The class is worked out on each call, since products of one code can differ in N, P and K.
    return ClassOfMaterial(*name, n, p, k);
}

// The walk in of() asks for these fields alone, so a field newly read in add() must be listed here
// as well.
std::vector<SalesField> FeeSums::fieldsRead() {
    return {SalesField::QUANTITY, SalesField::N,       SalesField::P,
            SalesField::K,        SalesField::TAXCODE, SalesField::FERTCODE};
}

FeeSums FeeSums::of(const store::Table& sales) {
    const SalesFieldIndexes at(sales);
    std::vector<int> fields;
    for (const SalesField field : fieldsRead())
        fields.push_back(at[field]);
    FeeSums sums;
    sales.forEachShownRow([&](const store::RowRef& sale) { sums.add(sale, at); }, fields);
    return sums;
}

void FeeSums::add(const store::RowRef& sale, const SalesFieldIndexes& at) {
    // Read before any kind is added, so a quantity that is no number leaves the sums as they were.
    const double quantity = storedNumber(sale, at[SalesField::QUANTITY]);
    const bool anotherFirmPays = sale.raw(at[SalesField::TAXCODE]).trimmed() == "2";
    // The key buffer is a member and is emptied rather than replaced, to save an allocation per
    // sale.
    m_key.resize(0);
    for (const SalesField field :
         {SalesField::FERTCODE, SalesField::N, SalesField::P, SalesField::K})
        m_key.append(sale.raw(at[field])).append('\0');
    // Only "2" matters to the fees, so sales with any other tax codes share a kind.
    m_key.append(anotherFirmPays ? '2' : '-');
    auto kind = m_kindOf.constFind(m_key);
    if (kind == m_kindOf.cend()) {
        // The nutrients are converted only for the first sale of a kind; equal keys mean equal
        // stored texts.
        Kind added;
        added.code = sale.text(at[SalesField::FERTCODE]);
        added.sale.n = storedNumber(sale, at[SalesField::N]) / scaleOf(SalesField::N);
        added.sale.p = storedNumber(sale, at[SalesField::P]) / scaleOf(SalesField::P);
        added.sale.k = storedNumber(sale, at[SalesField::K]) / scaleOf(SalesField::K);
        added.sale.taxPaidByAnotherFirm = anotherFirmPays;
        // The size before push_back is the index of the new kind. An index stays valid when the
        // vector grows, a pointer would not.
        kind = m_kindOf.insert(m_key, m_kinds.size());
        m_kinds.push_back(std::move(added));
    }
    // Adding whole thousandths avoids the rounding that sums of decimal fractions gather: 1500 and
    // 250 make 1750, which sales() turns into 1.75 tons.
    m_kinds[*kind].sale.tons += quantity;
}

std::vector<FeeSale> FeeSums::sales(FeeSaleReader& reader) const {
    std::vector<FeeSale> sales;
    sales.reserve(m_kinds.size());
    for (const Kind& kind : m_kinds) {
        // Works on a copy, so the sums keep their stored units and sales() can be called again.
        FeeSale sale = kind.sale;
        sale.tons /= scaleOf(SalesField::QUANTITY);
        sale.named = reader.classOf(kind.code, sale.n, sale.p, sale.k);
        sales.push_back(sale);
    }
    return sales;
}

PeriodFees FeesOfSums(TuData& data, const StateFeeRules& rules, const FeeContext& context,
                      const FeeSums& sums) {
    // A new reader for each call, so material names are looked up afresh for each set of sums.
    FeeSaleReader reader(data);
    return ComputePeriodFees(sums.sales(reader), rules, context);
}

PeriodFees FeesOfPeriod(TuData& data, const Period& period, const FeeSums& sums,
                        std::optional<QDate> paidOn,
                        const std::function<FeeSums(const Period&)>& sumsOf) {
    const StateFeeRules rules = FeeRulesOf(data, period.state);
    FeeContext context;
    context.due = rules.dueAfter(period.last);
    context.paidOn = paidOn;
    const std::optional<ReportingRules> reporting = RulesOfState(data, period.state);
    const QDate nextDay = period.last.addDays(1);
    // The period ends the year when the day after it falls in another one: with a year beginning
    // in July, a period up to 30 June does. Without reporting rules every period counts as ending
    // its year.
    context.endsReportingYear =
        !reporting || FertYearOfDate(nextDay, reporting->begMonth) != period.fertYear;

    const StateRule* minimum = rules.find(RuleKind::Minimum);
    if (minimum && minimum->perYear && context.endsReportingYear && reporting) {
        FeeContext earlier;
        // The earlier periods are computed without a payment date and as not ending the year, so
        // that only the current period settles the yearly minimum.
        earlier.endsReportingYear = false;
        for (const int code : PeriodCodesOf(reporting->reportBy)) {
            const std::optional<Period> other =
                PeriodOf(data, period.storeId, period.state, period.fertYear,
                         QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
            // Leaves out codes that give no period, the current period itself and later ones.
            if (!other || other->first >= period.first)
                continue;
            context.earlierFeesOfYear += FeesOfSums(data, rules, earlier, sumsOf(*other)).fees();
        }
    }
    return FeesOfSums(data, rules, context, sums);
}

PeriodFees FeesOfPeriod(TuData& data, const Period& period, const store::Table& sales,
                        std::optional<QDate> paidOn) {
    return FeesOfPeriod(data, period, FeeSums::of(sales), paidOn, [&data](const Period& other) {
        // The view has to live until its rows are summed; the sums hold values of their own and
        // outlast it. This runs only when a yearly minimum needs the earlier periods.
        const PeriodSales otherSales(data, other);
        return FeeSums::of(otherSales.table());
    });
}
