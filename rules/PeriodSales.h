#pragma once

#include "rules/Period.h"
#include "store/Table.h"

class TuData;

// The filter expression of a period's sales: "StoreID='0S1001' and State='AL' and ...".
QString PeriodSalesFilter(const Period& period);

// The sales of one period as a view of their own: a cursor over the sales table's rows, in the
// table's order, that shows only the period's sales and leaves the view, filter and cursor of
// the sales table (and of every other cursor over it) as they are.
class PeriodSales {
public:
    PeriodSales(TuData& data, const Period& period);
    PeriodSales(const PeriodSales&) = delete;
    PeriodSales& operator=(const PeriodSales&) = delete;

    const store::Table& table() const { return m_sales; }

private:
    store::Table m_sales;
};
