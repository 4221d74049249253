#pragma once

#include <QString>

class TuData;
struct Period;

// The names of a report period's files, from the firms read by value: no view moves.

// The six-digit shipper ID of a store: its store record's FirmShipperID with "0" in front
// ("4711" gives "004711"; no store record gives "000000").
QString ShipperIDOf(const TuData& data, const QString& storeId, const QString& state);

// The report file base name of a period of a store: state, period, the last two digits of
// the fertilizer year and ShipperIDOf the store ("AL0116004711"), made a safe file name.
QString ReportFileBaseName(const TuData& data, const QString& storeId, const QString& state,
                           const QString& period, const QString& fertYear);
QString ReportFileBaseName(const TuData& data, const Period& period);
