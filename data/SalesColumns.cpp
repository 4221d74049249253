/*
 * Supplies the one shared list of sales table columns, each pairing a field name with the title
 * shown for it. The list is built on the first call and handed out by reference afterwards.
 */
#include "data/SalesColumns.h"

const std::vector<SalesColumn>& salesColumns() {
    // A function-local static is initialised once, even when threads call together, and lives
    // until the program ends, so callers may keep the reference.
    static const std::vector<SalesColumn> columns = [] {
        // Titles repeat, as "County" does for CountyName and COUNTY and "Code" for FertCode2 and
        // FERTCODE, so a column has to be identified by its field name. Entries that stop early
        // leave the remaining members at their defaults; GRADE spells out false only to reach the
        // fourth member.
        std::vector<SalesColumn> c{
            {QStringLiteral("CountyName"), QStringLiteral("County"), true},
            {QStringLiteral("CountyKey"), QStringLiteral("Key")},
            {QStringLiteral("FertCode2"), QStringLiteral("Code")},
            {QStringLiteral("GRADE"), QStringLiteral("Grade"), false, 15},
            {QStringLiteral("Tons"), QStringLiteral("Tons")},
            {QStringLiteral("Bag"), QStringLiteral("Bag")},
            {QStringLiteral("Bulk"), QStringLiteral("Bulk")},
            {QStringLiteral("Liq"), QStringLiteral("Liq")},
            {QStringLiteral("Farm"), QStringLiteral("Farm")},
            {QStringLiteral("NonFarm"), QStringLiteral("nFarm")},
            {QStringLiteral("StoreID"), QStringLiteral("StoreID"), true},
            {QStringLiteral("SHIPPERID"), QStringLiteral("Shipper"), true},
            {QStringLiteral("STATE"), QStringLiteral("State"), true},
            {QStringLiteral("FERTYEAR"), QStringLiteral("Year"), true},
            {QStringLiteral("PERIOD"), QStringLiteral("Period"), true},
            {QStringLiteral("FERTCODE"), QStringLiteral("Code")},
            {QStringLiteral("UNITS"), QStringLiteral("Units")},
            {QStringLiteral("N"), QStringLiteral("N")},
            {QStringLiteral("P"), QStringLiteral("P")},
            {QStringLiteral("K"), QStringLiteral("K")},
            {QStringLiteral("QUANTITY"), QStringLiteral("Qty")},
            {QStringLiteral("CONTAINER"), QStringLiteral("Container")},
            {QStringLiteral("USE"), QStringLiteral("Use")},
            {QStringLiteral("PESTICIDE"), QStringLiteral("Pesticide")},
            {QStringLiteral("COUNTY"), QStringLiteral("County"), true},
            {QStringLiteral("TAXCODE"), QStringLiteral("Tax")},
            {QStringLiteral("FIRMNAME"), QStringLiteral("Name")},
            {QStringLiteral("FIRMADDRESS"), QStringLiteral("Address")},
            {QStringLiteral("FIRMCITY"), QStringLiteral("City")},
            {QStringLiteral("FIRMSTATE"), QStringLiteral("Stare")},
            {QStringLiteral("FIRMZIPCODE"), QStringLiteral("Zip")},
            {QStringLiteral("CUSTOMMIX"), QStringLiteral("Mixed")},
            {QStringLiteral("SECONDARY"), QStringLiteral("SecMic")},
        };
        // These columns use the field name as title. The names arrive as run-time pointers, and
        // QStringLiteral accepts only literals, hence fromLatin1.
        for (const char* name :
             {"MO", "ZN", "MN", "FE", "CU", "B", "CL", "S", "MG", "CA", "REFNUM", "ZIP"})
            c.push_back({QString::fromLatin1(name), QString::fromLatin1(name)});
        // Added after the loop because its title differs from its field name, which also makes it
        // the last column.
        c.push_back({QStringLiteral("SALEDATE"), QStringLiteral("Date")});
        return c;
    }();
    return columns;
}
