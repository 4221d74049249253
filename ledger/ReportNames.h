#pragma once

#include <QString>

class TuData;
struct Period;

// The names of a report period's files, from the firms read by value: no view moves.

// The shipper ID of a store's files and documents of a state, in six digits: the store's
// licence number in the state, else its own shipper ID, with "0" in front ("4711" gives
// "004711"; neither gives "000000"). The sales keep the shipper ID they were recorded with.
QString ShipperIDOf(const TuData& data, const QString& storeId, const QString& state);

// The report file base name of a period of a store: state, period, the last two digits of
// the fertilizer year and ShipperIDOf the store in the state ("GA1416654321"), made a safe file
// name.
QString ReportFileBaseName(const TuData& data, const QString& storeId, const QString& state,
                           const QString& period, const QString& fertYear);
QString ReportFileBaseName(const TuData& data, const Period& period);
