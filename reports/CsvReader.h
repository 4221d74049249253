#pragma once

#include "reports/ReportFile.h"
#include "reports/ReportFileImport.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class TuData;

// The values of a comma-separated line: split at every comma outside double quotes, with
// the double quotes removed. The text after the last comma is one more value when it is not
// empty, so a line with or without its final comma gives the same values.
QStringList CsvValuesOf(QStringView line);

// Imports the lines of a comma-separated report file into the sales table for the store.
// The base name of the file ("AL0116123456": state, period, two-digit year, shipper) gives
// the state, period, fertilizer year and shipper of every record; the fertilizer year is the
// state's reporting year that ends in the name's year ("1516", or "1616" for a state whose
// year starts in January). A first line
// beginning with "Code" is the short layout's header, one beginning with "Shipper" the long
// layout's; a file without a header is in the long layout. Every value is stored zero-filled
// to its field (an empty value takes its column's default); `GRADE` is the N, P and K values
// joined by "-" as written ("10-5-12.5"). Short-layout records take the shipper, state, year
// and period from the base name and are custom mixes exactly when their code is "000".
//
// A line is refused when a number (every column but the shipper, state and firm texts) does
// not pass ZeroFillChecked for its field ("12.5" quantity fits, "2x5", "-1" and "1000000"
// tons do not), when its shipper is not 1 to 6 digits, when its state is not two letters (as
// when a short-layout file lost its header), when it has fewer values than its layout (14 short, 18
// long), when its codes do not pass CheckSaleRecord, when it holds an odd number of double quotes,
// or when it takes its period from the file's name and that name does not begin with a report file
// base name.
//
// Blank lines are skipped. Each record is appended as its line is read, so that the file's lines
// are never held together. All or nothing: when a line is refused, every record appended is
// taken out again and store::Error names the line (counted from 1) and the reason; otherwise
// the sales table is saved once. A file without any line is refused. Returns the
// number of records appended.
// Refused as well, appending nothing, when the store holds the file's sales already
// (ReportFileImport) and options do not say to import them again.
int ReadCsvReport(TuData& data, const QString& baseName, ReportLines& lines, const QString& storeId,
                  ReportImportOptions options = {});
int ReadCsvReport(TuData& data, const QString& baseName, const QStringList& lines,
                  const QString& storeId, ReportImportOptions options = {});
