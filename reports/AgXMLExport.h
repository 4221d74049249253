#pragma once

#include <QString>

class TuData;

// The AgXML export of a report period ("Rpt XML"): the sales the sales table shows, written
// as an AgXML tonnage report in the user folder.
struct AgXMLExportResult {
    QString baseName; // the file's name without folder and extension, also the document's ID
    QString filePath;
};

// Writes the report of the sales the sales table shows (the selected period), named by the
// first sale: state, period, the last two digits of the fertilizer year and its SHIPPERID
// ("AL0316123456", every character but ASCII letters and digits made "_"). The report carries
// the period's months, the state's five taxes and fees that are above zero (rates of the
// sale's state) and one detail per sale, in the view's order.
//
// The sender is the current store's record in the firm table's view (its FirmName, else the
// store ID); the recipient is the current store's licence for the state (its FirmName, else
// the state and " Department of Ag"; its FirmShipperID, else shipperIdFallback, else
// "000000"). A file of the same name is replaced. Throws store::Error when no sale is shown,
// when the first sale's PERIOD is not a whole number or the file cannot be written.
AgXMLExportResult ExportAgXML(TuData& data, const QString& shipperIdFallback);

// The period and name of an export chosen elsewhere than from the first sale (the tablet's
// report selection): the state whose months, rates and recipient are written, the period
// (a whole number), the fertilizer year and the base name of the file and the document.
struct AgXMLExportPeriod {
    QString state;
    QString period;
    QString fertYear;
    QString baseName;
};

// The same for a chosen period; the details are still every sale the sales table shows. With
// no sale shown it is the zero-tonnage report of the period: no details, and the fee of 0 a
// report must carry. Throws store::Error when the period is not a whole number, when no sale
// is shown and the state is unknown, or when the file cannot be written.
AgXMLExportResult ExportAgXML(TuData& data, const QString& shipperIdFallback,
                              const AgXMLExportPeriod& chosen);
