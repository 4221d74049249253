#pragma once

#include "rules/ReportSelection.h"

class TuData;
struct Period;

// A report file about to be written over. Report files are named by state, period code, the last
// two digits of the fertilizer year and shipper ID, so after a state's first month changes two
// periods can share a name ("AL0116123456" is Jul 2015 under a July year and Jan 2016 under a
// calendar year): writing the report of one must not replace the filed report of the other.

// Throws store::Error, ending in "Nothing was saved.", when the report file of the kind that the
// period's report would write (ReportFilePath of its ReportFileBaseName) holds the report of
// another period, naming the file and that period; or when it cannot be read as a report file,
// so that what it holds cannot be told. A missing file, one without sales (a zero-tonnage
// report) and one of the period itself, as written before, may be replaced. What a file holds is
// read back from it: the state, fertilizer year and period of a fixed-width file's first record,
// the months of an AgXML document. A comma-separated file names no period: it holds another when
// another stored period of the store has the same file name and the file is not exactly the
// lines of the period's sales now. Reads the sales through views of their own: no view moves.
void RequireReplaceableReport(TuData& data, const Period& period, ReportFileKind kind);

// The same for the PDF of the period's printed report (PrintedReportPath), told by the period
// its document's title names (PrintedReportDocumentTitle); a PDF whose title names none cannot
// be told.
void RequireReplaceablePrintedReport(TuData& data, const Period& period);
