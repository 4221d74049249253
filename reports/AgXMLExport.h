#pragma once

#include <QString>

class TuData;
struct Period;

// The AgXML export of a report period ("Rpt XML"): the period's sales, written as an AgXML
// tonnage report in the user folder.
struct AgXMLExportResult {
    QString baseName; // the file's name without folder and extension, also the document's ID
    QString filePath;
};

// Writes the report of the period: its months, the state's five taxes and fees that are above
// zero (by the state's rules and rates, rules/PeriodFees.h; no penalty) and one detail per
// sale, in the sales table's order. The sales are read in two walks of the fields each needs,
// one for the fees and one for the details, which are written to the file as they are made
// (TAgXML::BeginXML): a period of many sales is never held whole. A period without sales is
// its zero-tonnage report: no details, and the fee of 0 a report must carry.
//
// The file and the document are named baseName or, when it is empty, ReportFileBaseName of
// the period: state, period, the last two digits of the fertilizer year and the shipper ID of
// the state ("GA1416654321"). Every character but ASCII letters and digits is made "_"; a file
// of the same name is replaced.
//
// The sender is the period's store (its store record's FirmName, else the store ID); the
// recipient is the store's licence for the state (its FirmName, else the state and
// " Department of Ag"). Every partner is identified by the shipper ID of the state
// (ShipperIDOf: the store's licence number there, else its own). Firms are read by value: no
// view moves. Throws store::Error when the file cannot be written.
AgXMLExportResult ExportAgXML(TuData& data, const Period& period, const QString& baseName = {});
