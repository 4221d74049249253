/*
 * Builds the names of report files out of the store's licence or shipper ID, the state, the period
 * and the fertilizer year.
 */
#include "ledger/ReportNames.h"

#include "ledger/FirmLookup.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"

QString ShipperIDOf(const TuData& data, const QString& storeId, const QString& state) {
    const QString shipper = StoreLicenceIn(data, storeId, state)
                                .value_or(StoreShipperId(data, storeId).value_or(QString()))
                                .trimmed();
    // Padding only lengthens: an ID of more than six characters stays whole.
    return shipper.rightJustified(6, QLatin1Char('0'));
}

QString ReportFileBaseName(const TuData& data, const QString& storeId, const QString& state,
                           const QString& period, const QString& fertYear) {
    // Padding to four first lets a short year work too: "2014" and "14" both give "14", and "5"
    // gives "05".
    const QString year = fertYear.trimmed().rightJustified(4, QLatin1Char('0')).mid(2, 2);
    return SafeReportBaseName(state + period + year + ShipperIDOf(data, storeId, state));
}

QString ReportFileBaseName(const TuData& data, const Period& period) {
    return ReportFileBaseName(data, period.storeId, period.state, period.period, period.fertYear);
}
