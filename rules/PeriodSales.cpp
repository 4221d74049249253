#include "rules/PeriodSales.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Filter.h"

QString PeriodSalesFilter(const Period& period) {
    using store::Filter;
    return QStringLiteral("StoreID=%1 and State=%2 and Period=%3 and FertYear=%4")
        .arg(Filter::quoted(period.storeId), Filter::quoted(period.state),
             Filter::quoted(period.period), Filter::quoted(period.fertYear));
}

// Named as the sales table, so that what the table engine says of a sale reads the same.
SalesView::SalesView(TuData& data, const QString& filter) : m_sales(data.UFTRS.name()) {
    if (!data.UFTRS.active())
        data.UFTRS.open();
    m_sales.cloneCursor(data.UFTRS);
    m_sales.setIndexFieldNames(tables::salesIndexFields);
    if (!filter.isEmpty()) {
        m_sales.setFilter(filter);
        m_sales.setFiltered(true);
    }
}

StoredSales::StoredSales(TuData& data) : SalesView(data, QString()) {}

PeriodSales::PeriodSales(TuData& data, const Period& period)
    : SalesView(data, PeriodSalesFilter(period)) {}
