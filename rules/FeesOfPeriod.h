#pragma once

#include "rules/Period.h"
#include "rules/PeriodFees.h"

#include <QDate>
#include <QHash>
#include <optional>

class TuData;
namespace store {
class RowRef;
class Table;
} // namespace store

// The period fees of stored sales, by the state's rules (StateRules.h) and the material list.

// Reads stored sales as the fee computation takes them, looking each material code's class up
// in the material list once.
class FeeSaleReader {
public:
    explicit FeeSaleReader(const TuData& data);
    // Throws store::Error when the sale's `QUANTITY`, `N`, `P` or `K` is not a number.
    FeeSale read(const store::RowRef& sale);

private:
    const TuData& m_data;
    QHash<QString, QString> m_materialNames; // by material code
};

// The fees of a period whose sales are the rows the table shows, paid on paidOn (no penalty
// without one). A minimum a year is met by the period that ends the reporting year, counting
// the fees of the year's earlier periods of the same store (read through views of their own).
// Throws store::Error when a sale or a rule cannot be read.
PeriodFees FeesOfPeriod(TuData& data, const Period& period, const store::Table& sales,
                        std::optional<QDate> paidOn = std::nullopt);
