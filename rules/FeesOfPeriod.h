#pragma once

#include "data/SalesLayout.h"
#include "rules/Period.h"
#include "rules/PeriodFees.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class SalesFieldIndexes;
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
    // The class of a product of that material code (as stored, blanks around it ignored).
    ProductClass classOf(const QString& code, double n, double p, double k);

private:
    const TuData& m_data;
    QHash<QString, QString> m_materialNames; // by material code
};

// The sales of a period as the fee computation reads them, summed: the tons of each kind of
// sale the fees tell apart (material code, N, P, K, and whether another firm pays the tax),
// so that a period's fees take one computation of each kind, however many its sales.
class FeeSums {
public:
    // The fields of the sales table that add() reads.
    static std::vector<SalesField> fieldsRead();
    // The sums of the rows the table shows, read in one walk of those fields alone.
    static FeeSums of(const store::Table& sales);

    // Adds a stored sale. Throws store::Error when its `QUANTITY`, `N`, `P` or `K` is not a
    // number.
    void add(const store::RowRef& sale, const SalesFieldIndexes& at);
    // The sales as the fee computation takes them, one of each kind with its tons, in the
    // order first added.
    std::vector<FeeSale> sales(FeeSaleReader& reader) const;

private:
    struct Kind {
        QString code; // material code, blanks around it removed
        FeeSale sale; // its tons added up as quantities (thousandths of a ton)
    };
    std::vector<Kind> m_kinds;
    QHash<QByteArray, size_t> m_kindOf; // by the stored texts that tell the kinds apart
    QByteArray m_key;
};

// The fees of a period from the sums of its sales, paid on paidOn (no penalty without one). A
// minimum a year is met by the period that ends the reporting year, counting the fees of the
// year's earlier periods of the same store, whose sums sumsOf gives. Throws store::Error when a
// rule cannot be read.
PeriodFees FeesOfPeriod(TuData& data, const Period& period, const FeeSums& sums,
                        std::optional<QDate> paidOn,
                        const std::function<FeeSums(const Period&)>& sumsOf);

// The fees of sums by the rules, in that context.
PeriodFees FeesOfSums(TuData& data, const StateFeeRules& rules, const FeeContext& context,
                      const FeeSums& sums);

// The fees of a period whose sales are the rows the table shows, paid on paidOn (no penalty
// without one). A minimum a year is met by the period that ends the reporting year, counting
// the fees of the year's earlier periods of the same store (read through views of their own).
// Throws store::Error when a sale or a rule cannot be read.
PeriodFees FeesOfPeriod(TuData& data, const Period& period, const store::Table& sales,
                        std::optional<QDate> paidOn = std::nullopt);
