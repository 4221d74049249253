/*
 * Works out what is owed on a period's sales. FeeComputation::add assigns each sale to the state's
 * rates and keeps running tons and money for each rate; result then builds the fee lines in a
 * fixed order: tons not charged, rates, minimum, threshold, penalty. The order matters, because
 * the last three steps start from fees.fees(), the sum of the lines so far. PeriodFees derives its
 * money totals from the lines at each call, so there is no stored sum to keep in step.
 */
#include "rules/PeriodFees.h"

#include <cmath>

namespace {

// A match anywhere in the name counts: "lime" also finds "Limestone", and "dolomit" finds both
// "Dolomite" and "dolomitic".
bool says(QStringView name, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Tons rounded as a state's form rounds them, halves away from zero.
double roundedTons(double tons, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The 1e-9 lifts halves that binary storage leaves a hair too low: 1.005 with 2 decimals
    // scales to 100.49999999999999, which would go down to 1.00 without it and gives 1.01 with it.
    return std::floor(tons * scale + 0.5 + 1e-9) / scale;
}

FeeLine lineOf(FeeLine::Kind kind, const StateRule& rule) {
    FeeLine line;
    line.kind = kind;
    line.fee = rule.fee;
    line.charged = rule.productClass;
    // This is money a ton for a rate rule alone, so result sets the rate back to 0 on the lines of
    // other kinds. Tons, amount and note are left to the caller.
    line.rate = rule.amount;
    line.nitrogenBase = rule.nitrogenBase;
    line.rule = rule.text();
    line.source = rule.source;
    line.status = rule.status;
    return line;
}

// A class that a material's name can give a product.
bool isNamedClass(ProductClass cls) {
    switch (cls) {
    case ProductClass::Lime:
    case ProductClass::Gypsum:
    case ProductClass::SoilAmendment:
    case ProductClass::AnhydrousAmmonia:
    case ProductClass::Manure:
        return true;
    default:
        return false;
    }
}

// Months or parts of months from the due date to the day paid.
int monthsLate(const QDate& due, const QDate& paidOn) {
    int months = 0;
    // Each step counts from the due date itself, so a due date of January 31 does not slip to the
    // 28th after February. Due July 31, a payment on August 1 or August 31 is one month late and
    // one on September 1 is two.
    while (due.addMonths(months) < paidOn)
        ++months;
    return months;
}

} // namespace

ProductClass ClassOfMaterial(QStringView materialName, double n, double p, double k) {
    // The first match wins, so the order of these tests decides names that fit several: "Gypsum
    // soil amendment" is gypsum, and "Lime soil amendment" is a soil amendment because lime is
    // tested last.
    if (says(materialName, {"anhydrous"}))
        return ProductClass::AnhydrousAmmonia;
    if (says(materialName, {"gypsum", "land plaster", "landplaster"}))
        return ProductClass::Gypsum;
    if (says(materialName, {"manure"}))
        return ProductClass::Manure;
    if (says(materialName, {"soil amendment", "plant amendment", "soil conditioner"}))
        return ProductClass::SoilAmendment;
    if (says(materialName, {"lime", "dolomit"}))
        return ProductClass::Lime;
    // The grade is consulted when the name has said nothing.
    if (n >= 82 && p == 0 && k == 0)
        return ProductClass::AnhydrousAmmonia;
    return ProductClass::Fertilizer;
}

QString FeeLine::label() const {
    switch (kind) {
    case Kind::Rate: {
        // A fee whose name says what it is charged on needs no more.
        const bool named = (fee == FeeType::NitrogenFee && charged == ProductClass::Nitrogen) ||
                           (fee == FeeType::PhosphateFee && charged == ProductClass::Phosphate) ||
                           (fee == FeeType::LimeFee && charged == ProductClass::Lime);
        return named ? FeeTypeName(fee)
                     : FeeTypeName(fee) + QStringLiteral(" on ") + ProductClassText(charged);
    }
    case Kind::NotCharged:
        return QStringLiteral("Not charged");
    case Kind::Minimum:
        return QStringLiteral("Minimum fee");
    case Kind::Threshold:
        return QStringLiteral("Below the threshold");
    case Kind::Penalty:
        break;
    }
    return QStringLiteral("Late penalty");
}

double PeriodFees::fees() const {
    double sum = 0;
    for (const FeeLine& line : lines) {
        // Leaving out the penalty keeps this sum the same before and after result adds that line.
        // A threshold line counts with its negative amount and brings the sum to 0.
        if (line.kind != FeeLine::Kind::Penalty)
            sum += line.amount;
    }
    return sum;
}

double PeriodFees::penalty() const {
    const FeeLine* line = find(FeeLine::Kind::Penalty);
    return line ? line->amount : 0;
}

double PeriodFees::feeTotal(FeeType fee) const {
    // The threshold line takes back all fees together under a single fee type, so it cannot be set
    // off fee by fee.
    if (find(FeeLine::Kind::Threshold))
        return 0;
    double sum = 0;
    for (const FeeLine& line : lines) {
        if ((line.kind == FeeLine::Kind::Rate || line.kind == FeeLine::Kind::Minimum) &&
            line.fee == fee)
            sum += line.amount;
    }
    return sum;
}

double PeriodFees::feeTotalInCents(FeeType fee) const {
    return std::round(feeTotal(fee) * 100) / 100;
}

double PeriodFees::feesInCents() const {
    double sum = 0;
    // Rounding each fee before adding makes the sum agree with the printed totals: 10.004 and
    // 5.004 give 10.00 + 5.00 = 15.00, although 15.008 alone would round to 15.01.
    for (const FeeType fee : allFeeTypes)
        sum += feeTotalInCents(fee);
    return sum;
}

double PeriodFees::tonsNotCharged() const {
    double sum = 0;
    for (const FeeLine& line : lines) {
        if (line.kind == FeeLine::Kind::NotCharged)
            sum += line.tons;
    }
    return sum;
}

QStringList PeriodFees::notes() const {
    QStringList found;
    for (const FeeLine& line : lines) {
        if (!line.note.isEmpty())
            found << line.note;
    }
    return found;
}

const FeeLine* PeriodFees::find(FeeLine::Kind kind) const {
    for (const FeeLine& line : lines) {
        if (line.kind == kind)
            return &line;
    }
    return nullptr;
}

// The rules are held by reference and must outlive the computation. m_rates is declared before
// m_tons and m_amounts, so its size is known when they are filled; the three share one index.
FeeComputation::FeeComputation(const StateFeeRules& rules, FeeContext context)
    : m_rules(rules), m_context(context), m_rates(rules.rates()), m_tons(m_rates.size(), 0),
      m_amounts(m_rates.size(), 0) {}

bool FeeComputation::charges(const StateRule& rate, const FeeSale& sale,
                             ProductClass effective) const {
    // Nitrogen and phosphate go by the grade, the other classes by the effective class. 18-46-0
    // falls under a nitrogen rate and not under a phosphate rate; 0-46-0 does the reverse. Several
    // rates can charge the same sale.
    switch (rate.productClass) {
    case ProductClass::All:
        return true;
    case ProductClass::Fertilizer:
        return effective == ProductClass::Fertilizer;
    case ProductClass::Nitrogen:
        return sale.n > 0;
    case ProductClass::Phosphate:
        return sale.n == 0 && sale.p > 0;
    default:
        return effective == rate.productClass;
    }
}

void FeeComputation::add(const FeeSale& sale) {
    m_tonsReported += sale.tons;
    // These tons count as reported but must stay out of the rates, the allowance and the rounding.
    if (sale.taxPaidByAnotherFirm) {
        m_tonsNotCharged += sale.tons;
        return;
    }
    // A class the material names counts where the state has a rate of its own for it; any
    // other product is lime without N, P and K and fertilizer with them.
    ProductClass effective =
        sale.n == 0 && sale.p == 0 && sale.k == 0 ? ProductClass::Lime : ProductClass::Fertilizer;
    if (isNamedClass(sale.named)) {
        // Without a rate for the named class the choice above stands: gypsum graded 0-0-0 is
        // charged as lime in a state that has no gypsum rate.
        for (const StateRule* rate : m_rates) {
            if (rate->productClass == sale.named)
                effective = sale.named;
        }
    }
    for (size_t i = 0; i < m_rates.size(); ++i) {
        const StateRule& rate = *m_rates[i];
        if (!charges(rate, sale, effective))
            continue;
        // A prorated rate charges tons of a standard nitrogen content: 10 tons at 41% N with a
        // base of 82 count as 10 * 41 / 82 = 5 tons.
        const double tons =
            rate.nitrogenBase > 0 ? sale.tons * sale.n / rate.nitrogenBase : sale.tons;
        m_tons[i] += tons;
        m_amounts[i] += rate.amount * tons;
    }
}

// Reads the running sums without changing them, so it can be called again after more sales are
// added.
PeriodFees FeeComputation::result() const {
    PeriodFees fees;
    fees.tons = m_tonsReported;
    fees.tonsDecimals = m_rules.tonsDecimals();
    const StateRule* rounding = m_rules.find(RuleKind::TonsRounding);

    if (m_tonsNotCharged > 0) {
        // Tax code 2 says another firm pays the tax: never the dealer, cited or not.
        StateRule exempt;
        exempt.kind = RuleKind::Exempt;
        exempt.status = QStringLiteral("program");
        // The state's own exemption rule is shown as the source when there is one; otherwise the
        // line carries the status "program".
        const StateRule* cited = m_rules.find(RuleKind::Exempt);
        FeeLine line = lineOf(FeeLine::Kind::NotCharged, cited ? *cited : exempt);
        line.tons = m_tonsNotCharged;
        line.rate = 0;
        line.note = QStringLiteral("%1 t not charged: another firm pays the tax")
                        .arg(TonsText(line.tons, fees.tonsDecimals));
        fees.lines.push_back(line);
    }

    double allowance = 0;
    if (const StateRule* rule = m_rules.find(RuleKind::Allowance)) {
        allowance = rule->amount;
        double used = 0;
        for (double tons : m_tons)
            used += tons;
        // Matches what the loop over the rates takes off. With an allowance of 10 and rates
        // holding 6 and 8 tons, the first loses 6 and the second 4, so 10 tons are free and 4 are
        // charged.
        used = std::min(used, allowance);
        if (used > 0) {
            FeeLine line = lineOf(FeeLine::Kind::NotCharged, *rule);
            line.tons = used;
            line.rate = 0;
            line.note = QStringLiteral("%1 t not charged: the allowance of a period")
                            .arg(TonsText(used, fees.tonsDecimals));
            fees.lines.push_back(line);
        }
    }

    for (size_t i = 0; i < m_rates.size(); ++i) {
        const StateRule& rate = *m_rates[i];
        double tons = m_tons[i];
        double amount = m_amounts[i];
        // The allowance is used up in the order of the rates, before rounding. The amount is
        // worked out again from the tons that remain.
        if (allowance > 0) {
            const double free = std::min(tons, allowance);
            allowance -= free;
            tons -= free;
            amount = rate.amount * tons;
        }
        // Money follows the rounded tons, so a line's amount equals its rate times the tons it
        // shows.
        if (rounding) {
            tons = roundedTons(tons, rounding->decimals);
            amount = rate.amount * tons;
        }
        if (rate.amount <= 0 || tons <= 0)
            continue;
        FeeLine line = lineOf(FeeLine::Kind::Rate, rate);
        line.tons = tons;
        line.amount = amount;
        fees.lines.push_back(line);
    }

    // A yearly minimum waits for the period that ends the reporting year and counts the fees
    // already owed before it. With a minimum of 35, earlier fees of 10 and 15 now, the line adds
    // 10. A period without fees gets the whole shortfall too.
    if (const StateRule* minimum = m_rules.find(RuleKind::Minimum);
        minimum && (!minimum->perYear || m_context.endsReportingYear)) {
        const double counted = fees.fees() + (minimum->perYear ? m_context.earlierFeesOfYear : 0);
        if (counted < minimum->amount) {
            FeeLine line = lineOf(FeeLine::Kind::Minimum, *minimum);
            line.rate = 0;
            line.amount = minimum->amount - counted;
            line.note = QStringLiteral("minimum applied: ") + minimum->text();
            fees.lines.push_back(line);
        }
    }

    if (const StateRule* threshold = m_rules.find(RuleKind::Threshold)) {
        const double total = fees.fees();
        // The total includes a minimum added above. A total equal to the threshold is waived when
        // upTo is set and stays due when it is not.
        if (total > 0 &&
            (threshold->upTo ? total <= threshold->amount : total < threshold->amount)) {
            FeeLine line = lineOf(FeeLine::Kind::Threshold, *threshold);
            line.rate = 0;
            line.amount = -total;
            line.note = QStringLiteral("nothing due: ") + threshold->text();
            fees.lines.push_back(line);
        }
    }

    const StateRule* penalty = m_rules.find(RuleKind::Penalty);
    // Taken after the threshold step, so fees that were waived bring no penalty.
    const double owed = fees.fees();
    if (penalty && owed > 0 && m_context.due && m_context.paidOn &&
        *m_context.paidOn > *m_context.due) {
        const PenaltyRule& p = penalty->penalty;
        FeeLine line = lineOf(FeeLine::Kind::Penalty, *penalty);
        line.rate = 0;
        // A flat penalty replaces the rest. Otherwise the minimum bounds the one-time percentage
        // but not the monthly part: 200 owed at 10%, minimum 25, with 1% a month and two months
        // late gives max(20, 25) + 4 = 29.
        line.amount = p.flat > 0 ? p.flat
                                 : std::max(owed * p.percent / 100, p.minimum) +
                                       owed * p.monthlyPercent / 100 *
                                           monthsLate(*m_context.due, *m_context.paidOn);
        line.note = QStringLiteral("late: a penalty of $%1").arg(line.amount, 0, 'f', 2);
        fees.lines.push_back(line);
    }
    return fees;
}

PeriodFees ComputePeriodFees(const std::vector<FeeSale>& sales, const StateFeeRules& rules,
                             const FeeContext& context) {
    FeeComputation computation(rules, context);
    for (const FeeSale& sale : sales)
        computation.add(sale);
    return computation.result();
}

QString TonsText(double tons, int decimals) {
    // Rounds with roundedTons first, so that the text agrees with the tons charged.
    return QString::number(roundedTons(tons, decimals), 'f', decimals);
}
