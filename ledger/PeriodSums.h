#pragma once

#include "data/SalesRecord.h"
#include "rules/TonnageReport.h"

#include <vector>

// What the sales of a report period sum to: one routine adds a sale, for the report, its
// printed form and the due list alike.
struct PeriodSums {
    int sales = 0;
    double tons = 0;     // added in the order of the sales
    TonnageSums tonnage; // by county, material code and grade, with container and use

    // Adds one sale. Throws store::Error when its `QUANTITY`, `CONTAINER` or `USE` is not a
    // number.
    void add(const store::RowRef& sale, const SalesFieldIndexes& at);
    // The fields add() reads.
    static std::vector<SalesField> fieldsRead();
};
