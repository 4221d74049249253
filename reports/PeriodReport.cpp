/*
 * Makes a period's tonnage report through MakeTonnageReport and, when no sale was counted, heads
 * its printed lines with a title and a notice.
 */
#include "reports/PeriodReport.h"

#include "data/TuData.h"
#include "rules/Period.h"

TonnageReportOutput MakePeriodReport(TuData& data, const Period& period, RecordFileFormat format,
                                     bool withOptional, const FileBytesWriter& writeFile) {
    TonnageReportOutput output = MakeTonnageReport(data, period, format, withOptional, writeFile);
    // Only the printed lines change here; those already made, the zero totals, are kept after the
    // heading.
    if (output.saleCount() == 0)
        output.reportLines = QStringList{ReportTitle(StateNameOf(data, period.state)), QString(),
                                         noFertilizerDistributed, QString()} +
                             output.reportLines;
    return output;
}
