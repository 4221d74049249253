/*
 * Gives private views of the stored sales and lists the periods they belong to. SalesView clones
 * the shared sales table and sets its order and filter on the clone; StoredSales and PeriodSales
 * differ in the filter they pass. StoredPeriodKeys goes through a clone of its own in one pass.
 * Both ways open the shared table when it is closed and leave it open.
 */
#include "rules/PeriodSales.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "rules/Periods.h"
#include "store/Filter.h"

#include <QHash>
#include <algorithm>
#include <tuple>

QString PeriodSalesFilter(const Period& period) {
    using store::Filter;
    // One arg call with all four values fills the places in a single pass, so a "%2" inside a
    // store ID is not taken for a place.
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

std::vector<StoredPeriodKey> StoredPeriodKeys(TuData& data) {
    if (!data.UFTRS.active())
        data.UFTRS.open();
    // Unordered, so that a table that has not read its file reads it as it lies.
    store::Table sales(data.UFTRS.name());
    sales.cloneCursor(data.UFTRS);
    const int fields[] = {sales.requireField(u"StoreID"), sales.requireField(u"STATE"),
                          sales.requireField(u"FERTYEAR"), sales.requireField(u"PERIOD")};
    // The date is optional: without the field, the keys keep an invalid date.
    const int date = sales.fieldIndex(u"SALEDATE");
    std::vector<int> read(std::begin(fields), std::end(fields));
    if (date >= 0)
        read.push_back(date);

    QHash<QByteArray, size_t> known; // the key's stored texts, each followed by a zero byte
    std::vector<StoredPeriodKey> keys;
    QByteArray key;
    QByteArray lastKey;
    size_t last = 0;
    sales.forEachShownRow(
        [&](const store::RowRef& sale) {
            key.clear();
            // The zero byte keeps neighbouring fields apart, so "AB" with "C" and "A" with "BC"
            // make different keys.
            for (const int field : fields)
                key.append(sale.raw(field)).append('\0');
            // Sales of one period often lie together; a row with the key of the row before skips
            // the hash lookup.
            if (keys.empty() || key != lastKey) {
                const auto found = known.constFind(key);
                if (found == known.cend()) {
                    // An index, not a pointer, because push_back may move the keys.
                    last = keys.size();
                    known.insert(key, last);
                    keys.push_back({sale.text(fields[0]), sale.text(fields[1]),
                                    sale.text(fields[2]), sale.text(fields[3]), QDate()});
                } else {
                    last = found.value();
                }
                lastKey = key;
            }
            // The first date that can be read is kept; blank or unreadable ones leave the place
            // open for a later sale.
            if (date >= 0 && !keys[last].saleDate.isValid() && !sale.raw(date).isEmpty())
                keys[last].saleDate = SaleDateOf(sale.text(date));
        },
        read);
    // Sorting must wait until the pass is over, since known holds positions in keys.
    // storedPeriodHolding relies on this order when it takes the first match.
    std::sort(keys.begin(), keys.end(), [](const StoredPeriodKey& a, const StoredPeriodKey& b) {
        return std::tie(a.storeId, a.state, a.fertYear, a.period) <
               std::tie(b.storeId, b.state, b.fertYear, b.period);
    });
    return keys;
}
