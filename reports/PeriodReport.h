#pragma once

#include "reports/ReportRun.h"

// The tonnage report of a report period, also of one without sales: a state that
// wants a report for every period gets a zero-tonnage report, whose printed report says that
// nothing was distributed, whose fixed-width file is empty and whose comma-separated file
// holds only its header.

inline const QString noFertilizerDistributed =
    QStringLiteral("No fertilizer was distributed in this period.");

// MakeTonnageReport of the period. When it holds no sale, the printed report is the title, an
// empty line, noFertilizerDistributed, an empty line and the two total lines of zero tons.
TonnageReportOutput MakePeriodReport(TuData& data, const Period& period, RecordFileFormat format,
                                     bool withOptional, const FileBytesWriter& writeFile = {});
