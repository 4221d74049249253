/*
 * Ties a state's list of rules to the five rate columns and the reporting settings of the states
 * table. RateColumnOf decides which column a rate belongs to, and the check, the defaults and the
 * merge with the State page's rates all go through it. The column numbers 0 to 4 must mean the
 * same in columnRate, statePageRate and RateColumnOf. CheckStateRules rules out duplicates, which
 * find and DefaultRatesOf would otherwise settle silently by position.
 */
#include "rules/StateFeeRules.h"

#include "store/Error.h"

#include <array>
#include <set>

namespace {

const QString statePage = QStringLiteral("state page");

// The states table's rate of a column.
double& columnRate(TaxRates& rates, int column) {
    // Returns a reference so that one function serves both reading and writing a column. Column 4
    // is handled by the default case.
    switch (column) {
    case 0:
        return rates.tonTax;
    case 1:
        return rates.tonFee;
    case 2:
        return rates.nTonTax;
    case 3:
        return rates.pTonTax;
    default:
        return rates.limeFee;
    }
}

// How the state setup charges a column it has no rule for.
StateRule statePageRate(const QString& state, int column, double amount) {
    // Indexed by column number, so the order matters: RateColumnOf must give back the same column
    // for the pair at each position.
    static const std::array<std::pair<FeeType, ProductClass>, 5> charged{{
        {FeeType::TonnageTax, ProductClass::All},
        {FeeType::InspectionFee, ProductClass::All},
        {FeeType::NitrogenFee, ProductClass::Nitrogen},
        {FeeType::PhosphateFee, ProductClass::Phosphate},
        {FeeType::LimeFee, ProductClass::Lime},
    }};
    StateRule rule;
    rule.state = state;
    rule.kind = RuleKind::Rate;
    rule.fee = charged[column].first;
    rule.productClass = charged[column].second;
    rule.amount = amount;
    rule.basis = QStringLiteral("ton");
    // This status marks the rule for IsStatePageRule. ParseStateRule does not accept it, so a rule
    // it has read cannot carry it.
    rule.status = statePage;
    rule.note = QStringLiteral("The rate set on the State page.");
    return rule;
}

} // namespace

// The pointer leads into the rules vector and is invalid once that vector is changed or destroyed.
// The same holds for the pointers rates returns.
const StateRule* StateFeeRules::find(RuleKind kind) const {
    for (const StateRule& rule : rules) {
        if (rule.kind == kind)
            return &rule;
    }
    return nullptr;
}

std::vector<const StateRule*> StateFeeRules::rates() const {
    std::vector<const StateRule*> found;
    for (const StateRule& rule : rules) {
        if (rule.kind == RuleKind::Rate)
            found.push_back(&rule);
    }
    return found;
}

int StateFeeRules::tonsDecimals() const {
    const StateRule* rounding = find(RuleKind::TonsRounding);
    return rounding ? rounding->decimals : 3;
}

std::optional<QDate> StateFeeRules::dueAfter(const QDate& periodEnd) const {
    const StateRule* due = find(RuleKind::Due);
    if (!due)
        return std::nullopt;
    return due->due.dueAfter(periodEnd);
}

std::optional<int> RateColumnOf(const StateRule& rate) {
    if (rate.kind != RuleKind::Rate)
        return std::nullopt;
    const ProductClass cls = rate.productClass;
    // A rate on all products and one on fertilizer share a column, so a state may not have both
    // for the same fee.
    const bool everyProduct = cls == ProductClass::All || cls == ProductClass::Fertilizer;
    switch (rate.fee) {
    case FeeType::TonnageTax:
        return everyProduct ? std::optional<int>(0) : std::nullopt;
    case FeeType::InspectionFee:
        return everyProduct ? std::optional<int>(1) : std::nullopt;
    case FeeType::NitrogenFee:
        return cls == ProductClass::Nitrogen ? std::optional<int>(2) : std::nullopt;
    case FeeType::PhosphateFee:
        return cls == ProductClass::Phosphate ? std::optional<int>(3) : std::nullopt;
    case FeeType::LimeFee:
        return cls == ProductClass::Lime ? std::optional<int>(4) : std::nullopt;
    }
    return std::nullopt;
}

void CheckStateRules(const StateFeeRules& rules) {
    std::set<RuleKind> once;
    std::set<int> columns;
    std::set<std::pair<ProductClass, FeeType>> rated;
    for (const StateRule& rule : rules.rules) {
        const auto fail = [&](const QString& why) {
            throw store::Error(
                QStringLiteral("The rules of %1: %2 (%3).").arg(rules.state, why, rule.text()));
        };
        if (rule.state != rules.state)
            fail(QStringLiteral("a rule of %1 among them").arg(rule.state));
        // Rates are left out because a state may have several; they get their own two checks
        // below.
        if (rule.kind != RuleKind::Rate && !once.insert(rule.kind).second)
            fail(QStringLiteral("this kind of rule is given twice"));
        if (rule.kind != RuleKind::Rate)
            continue;
        // Also catches rates that fill no column, such as two inspection fees on gypsum.
        if (!rated.insert({rule.productClass, rule.fee}).second)
            fail(QStringLiteral("two rates of one fee for one class"));
        // Catches what the pair check lets through: a tonnage tax on all products and another on
        // fertilizer are different pairs but both fill column 0.
        if (const std::optional<int> column = RateColumnOf(rule);
            column && !columns.insert(*column).second)
            fail(QStringLiteral("two rates fill one column of the states table"));
    }
}

TaxRates DefaultRatesOf(const StateFeeRules& rules) {
    TaxRates rates;
    for (const StateRule* rate : rules.rates()) {
        if (const std::optional<int> column = RateColumnOf(*rate))
            columnRate(rates, *column) = rate->amount;
    }
    return rates;
}

ReportingRules DefaultReportingOf(const StateFeeRules& rules) {
    ReportingRules reporting;
    if (const StateRule* frequency = rules.find(RuleKind::Frequency))
        reporting.reportBy = frequency->reportBy;
    // Months count from 1 in the rule and from 0 in the settings: July is 7 there and 6 here.
    if (const StateRule* first = rules.find(RuleKind::FirstMonth))
        reporting.begMonth = first->firstMonth - 1;
    return reporting;
}

StateFeeRules WithStateRates(StateFeeRules rules, TaxRates rates) {
    std::array<bool, 5> covered{};
    for (StateRule& rule : rules.rules) {
        if (const std::optional<int> column = RateColumnOf(rule)) {
            // The State page's rate replaces the rule's even when it is 0; the rule then stays in
            // the list with an amount of 0.
            rule.amount = columnRate(rates, *column);
            covered[*column] = true;
        }
    }
    for (int column = 0; column < 5; ++column) {
        // New rules go at the end, so the table's rules keep their positions, which RulesListing
        // relies on when it compares the two lists.
        if (!covered[column] && columnRate(rates, column) > 0)
            rules.rules.push_back(statePageRate(rules.state, column, columnRate(rates, column)));
    }
    return rules;
}

bool IsStatePageRule(const StateRule& rule) {
    return rule.status == statePage;
}
