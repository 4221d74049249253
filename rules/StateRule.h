#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// One rule of a state's tonnage reporting, as the rules table holds it: one row per state and
// rule, each with the address of its source and the day it was checked.
//
// The texts of a row, by column:
//   RULE   frequency | first_month | due | rate | minimum | threshold | allowance | exempt |
//          penalty | tons_rounding | zero_report
//   CLASS  for a rate: all | fertilizer | nitrogen | phosphate | lime | gypsum | soil_amendment
//          | anhydrous_ammonia | manure
//   FEE    for a rate or a minimum: tonnage_tax | inspection_fee | nitrogen_fee |
//          phosphate_fee | lime_fee
//   VALUE  frequency: monthly | quarterly | semiannual | annual; first_month: 1 to 12;
//          due: "30 days", "1 month day 15", "1 month last day"; rate: money a ton;
//          minimum, threshold: money; allowance: tons; exempt: "tax code 2";
//          penalty: "10%", "10% or 25", "10% or 25 + 1.5%/month", or a flat "25";
//          tons_rounding: decimals; zero_report: "required"
//   BASIS  rate: "ton", or "N 82" for a ton of 82% nitrogen, prorated by the product's N;
//          minimum: period | year; threshold: "period up to" (nothing is due up to the amount)
//          or "period below" (nothing is due below it); allowance: period
//   STATUS verified | dated | disputed | unverified
//   CHECKED the day the source was checked, YYYY-MM-DD
//   SOURCE  the source's address (several joined by " ; "); empty only when unverified
//   NOTE    what the source says, in a sentence or two

enum class RuleKind {
    Frequency,
    FirstMonth,
    Due,
    Rate,
    Minimum,
    Threshold,
    Allowance,
    Exempt,
    Penalty,
    TonsRounding,
    ZeroReport,
};

// What a rate is charged on. All: every ton sold. Nitrogen: every product with N. Phosphate:
// every product with P and no N. The others: the products of that class (ProductClass.h).
enum class ProductClass {
    All,
    Fertilizer,
    Nitrogen,
    Phosphate,
    Lime,
    Gypsum,
    SoilAmendment,
    AnhydrousAmmonia,
    Manure,
};

// The five taxes and fees a tonnage report carries, in the report's order.
enum class FeeType { TonnageTax, InspectionFee, NitrogenFee, PhosphateFee, LimeFee };
inline constexpr std::array<FeeType, 5> allFeeTypes{FeeType::TonnageTax, FeeType::InspectionFee,
                                                    FeeType::NitrogenFee, FeeType::PhosphateFee,
                                                    FeeType::LimeFee};

// "Tonnage Tax", "Inspection Fee", "Nitrogen Fee", "Phosphate Fee", "Lime Fee".
QString FeeTypeName(FeeType fee);
// "fertilizer", "soil amendment", ...: the class as a dealer reads it.
QString ProductClassText(ProductClass cls);

// When a report is due: a number of days after the period's last day, or a day of a month
// counted from the period's last month ("1 month day 15": the 15th of the following month;
// day 0 is that month's last day, and a day past the month's end is its last day).
struct DueRule {
    int daysAfter = 0; // used when above 0
    int monthsAfter = 0;
    int day = 0;

    QDate dueAfter(const QDate& periodEnd) const;
};

// A late penalty: the larger of percent of the amount owed and minimum, plus monthlyPercent
// for each month or part of a month after the due date; or a flat amount.
struct PenaltyRule {
    double percent = 0;
    double minimum = 0;
    double monthlyPercent = 0;
    double flat = 0;
};

struct StateRule {
    QString state;
    RuleKind kind = RuleKind::Frequency;
    ProductClass productClass = ProductClass::All;
    FeeType fee = FeeType::InspectionFee;
    QString value;
    QString basis;
    QString status;
    QDate checked;
    QString source;
    QString note;

    // The value read by the rule's kind.
    int reportBy = 0;        // frequency: ReportingRules::Frequency
    int firstMonth = 0;      // first_month
    DueRule due;             // due
    double amount = 0;       // rate (a ton), minimum, threshold (money), allowance (tons)
    bool perYear = false;    // minimum
    bool upTo = false;       // threshold: nothing is due up to the amount, else below it
    double nitrogenBase = 0; // rate: 82 for "N 82", else 0 (a ton of product)
    PenaltyRule penalty;     // penalty
    int decimals = 0;        // tons_rounding

    // The sources, one address each.
    QStringList sources() const;
    // The rule in a line a dealer reads: "inspection fee $0.60 a ton of fertilizer".
    QString text() const;
};

// The texts of one row of the rules table, in the column order of rulesColumns.
inline constexpr std::array<const char*, 10> rulesColumns{
    "STATEID", "RULE", "CLASS", "FEE", "VALUE", "BASIS", "STATUS", "CHECKED", "SOURCE", "NOTE"};
using RuleTexts = std::array<QString, rulesColumns.size()>;

// Reads a row of the rules table, checking every value of it. Throws store::Error naming the
// column and the value that is not one of its kind.
StateRule ParseStateRule(const RuleTexts& texts);
