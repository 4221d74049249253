/*
 * Selects one period's sales through a filter on a separate cursor cloned from the sales table.
 */
#include "rules/PeriodSales.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Filter.h"

QString PeriodSalesFilter(const Period& period) {
    using store::Filter;
    // All four values go into one arg call, so a "%1" inside an ID is not taken for a placeholder.
    return QStringLiteral("StoreID=%1 and State=%2 and Period=%3 and FertYear=%4")
        .arg(Filter::quoted(period.storeId), Filter::quoted(period.state),
             Filter::quoted(period.period), Filter::quoted(period.fertYear));
}

PeriodSales::PeriodSales(TuData& data, const Period& period)
    : m_sales(QStringLiteral("PeriodSales")) {
    // A sales table opened here is left open afterwards.
    if (!data.UFTRS.active())
        data.UFTRS.open();
    m_sales.cloneCursor(data.UFTRS);
    m_sales.setIndexFieldNames(tables::salesIndexFields);
    m_sales.setFilter(PeriodSalesFilter(period));
    m_sales.setFiltered(true);
}
