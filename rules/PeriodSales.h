#pragma once

#include "rules/Period.h"
#include "store/Table.h"

#include <QDate>
#include <vector>

class TuData;

// The filter expression of a period's sales: "StoreID='0S1001' and State='AL' and ...".
QString PeriodSalesFilter(const Period& period);

// Sales as a view of their own: a cursor over the sales table's rows, in the table's order,
// that leaves the view, filter and cursor of the sales table (and of every other cursor over
// it) as they are. A sales table that has not read its file is read from the file as the
// view is walked.
class SalesView {
public:
    SalesView(const SalesView&) = delete;
    SalesView& operator=(const SalesView&) = delete;

    const store::Table& table() const { return m_sales; }

protected:
    // Every sale, or those that pass the filter.
    SalesView(TuData& data, const QString& filter);

private:
    store::Table m_sales;
};

// Every stored sale, of every store.
class StoredSales : public SalesView {
public:
    explicit StoredSales(TuData& data);
};

// The sales of one period.
class PeriodSales : public SalesView {
public:
    PeriodSales(TuData& data, const Period& period);
};

// A report period the sales are stored in, as the sales name it: store, state, fertilizer year
// and period, and the date of one of its sales when any has one.
struct StoredPeriodKey {
    QString storeId;
    QString state;
    QString fertYear;
    QString period;
    QDate saleDate;
};

// The periods of every stored sale, one each, in the sales table's order (store, state,
// fertilizer year, period), read in one walk through a view of their own.
std::vector<StoredPeriodKey> StoredPeriodKeys(TuData& data);
