/*
 * Puts a title and a statement that nothing was distributed above the lines MakeTonnageReport
 * printed when that report counted no sale; everything else in its output passes through
 * unchanged.
 */
#include "reports/PeriodReport.h"

#include "data/TuData.h"

TonnageReportOutput MakePeriodReport(TuData& data, const QString& stateName,
                                     RecordFileFormat format, bool withOptional,
                                     const FileBytesWriter& writeFile) {
    TonnageReportOutput output =
        MakeTonnageReport(data, stateName, format, withOptional, writeFile);
    if (output.saleCount == 0)
        output.reportLines =
            QStringList{ReportTitle(stateName), QString(), noFertilizerDistributed, QString()} +
            output.reportLines;
    return output;
}
