#pragma once

#include "rules/StateFeeRules.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// What a dealer owes a state for a period's sales: one line per rate of the state's rules,
// the tonnage reported but not charged, the minimum, the threshold below which nothing is
// due and, after the due date, the late penalty. A plain computation of its arguments.

// The class of a product by its material's name in the material list (a name that says
// anhydrous ammonia, gypsum or land plaster, manure, soil or plant amendment or conditioner,
// or lime, limestone or dolomite, in any letter case) or, for a name that says none of these,
// by its grade: 82-0-0 is anhydrous ammonia; any other is fertilizer. Whether a product
// without N, P and K counts as lime is decided per state (FeeComputation).
ProductClass ClassOfMaterial(QStringView materialName, double n, double p, double k);

// A sale as the fee computation reads it.
struct FeeSale {
    double tons = 0;
    double n = 0; // percent
    double p = 0;
    double k = 0;
    bool taxPaidByAnotherFirm = false;             // tax code 2: reported, not charged
    ProductClass named = ProductClass::Fertilizer; // ClassOfMaterial
};

// Where the period stands.
struct FeeContext {
    // A minimum a year is met by the period that ends the state's reporting year, counting the
    // fees of the year's earlier periods.
    bool endsReportingYear = true;
    double earlierFeesOfYear = 0;
    std::optional<QDate> due;    // the period's due date, when the state's rule gives one
    std::optional<QDate> paidOn; // the day the fees are paid; a day after the due date is late
};

struct FeeLine {
    enum class Kind { Rate, NotCharged, Minimum, Threshold, Penalty };
    Kind kind = Kind::Rate;
    FeeType fee = FeeType::InspectionFee;     // the report's fee a rate or minimum adds to
    ProductClass charged = ProductClass::All; // what a rate is charged on
    double tons = 0;         // a rate's tons (of nitrogenBase% N when prorated); tons not charged
    double nitrogenBase = 0; // a prorated rate's percentage of N a ton stands for, else 0
    double rate = 0;         // money a ton
    double amount = 0;       // what the line adds to the amount owed (a threshold takes it back)
    QString rule;            // the rule it comes from, as a dealer reads it
    QString source;          // its addresses; empty for a rate set on the State page
    // verified, dated, disputed or unverified as the rules table says; "state page" for a rate
    // set there; "program" for the program's own rule that tax code 2 is not charged.
    QString status;
    // For a line other than a rate, what it means in a few words: "100 t not charged: another
    // firm pays the tax", "minimum applied: at least $35.00 a year (inspection fee)".
    QString note;

    // "Inspection Fee on fertilizer", "Lime Fee on gypsum", "Nitrogen Fee" (on products with
    // N), "Not charged", "Minimum fee", "Below the threshold", "Late penalty".
    QString label() const;
};

struct PeriodFees {
    std::vector<FeeLine> lines;
    double tons = 0; // every ton reported, those not charged included
    int tonsDecimals = 3;

    // The report's fees (every line but the penalty), the penalty and the sum owed.
    double fees() const;
    double penalty() const;
    double owed() const { return fees() + penalty(); }
    // The report's total of one fee: 0 for every fee when the threshold took them back.
    double feeTotal(FeeType fee) const;
    // That total as a report carries it, in cents (halves away from zero), and the sum of
    // the five so carried.
    double feeTotalInCents(FeeType fee) const;
    double feesInCents() const;
    double tonsNotCharged() const;
    const FeeLine* find(FeeLine::Kind kind) const;
    // The notes of the lines other than rates, in order.
    QStringList notes() const;
};

// The computation over a period's sales, one at a time, in their order.
class FeeComputation {
public:
    FeeComputation(const StateFeeRules& rules, FeeContext context);
    void add(const FeeSale& sale);
    PeriodFees result() const;

private:
    bool charges(const StateRule& rate, const FeeSale& sale, ProductClass effective) const;

    const StateFeeRules& m_rules;
    FeeContext m_context;
    std::vector<const StateRule*> m_rates;
    std::vector<double> m_tons;    // of each rate
    std::vector<double> m_amounts; // of each rate, added sale by sale
    double m_tonsReported = 0;
    double m_tonsNotCharged = 0;
};

PeriodFees ComputePeriodFees(const std::vector<FeeSale>& sales, const StateFeeRules& rules,
                             const FeeContext& context);

// Tons as the state's form shows them: "105" in whole tons, "4.75" in hundredths.
QString TonsText(double tons, int decimals);
