#include "reports/ReportRun.h"

#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "reports/CsvFormat.h"
#include "reports/StdRecord.h"
#include "rules/ReportTable.h"
#include "rules/ViewWalk.h"

TonnageReportOutput MakeTonnageReport(TuData& data, const QString& stateName,
                                      RecordFileFormat format, bool withOptional) {
    MakeReportTableAnew(data);
    const store::Table& sales = data.UFTRS;
    const SalesFieldIndexes at(sales);

    TonnageReportOutput output;
    if (sales.recordCount() > 0) {
        const store::RowRef first = sales.rowAt(0);
        output.first = {first.text(at[SalesField::SHIPPERID]), first.text(at[SalesField::StoreID]),
                        first.text(at[SalesField::STATE]), first.text(at[SalesField::PERIOD]),
                        first.text(at[SalesField::FERTYEAR])};
    }
    // One walk over the sales gives both the sums and the file's lines.
    TonnageSums sums;
    QStringList& lines = output.fileLines;
    lines.reserve(sales.recordCount() + 1);
    if (format == RecordFileFormat::CommaSeparated)
        lines.append(CsvHeaderLine(false));
    ForEachViewRow(sales, [&](const store::RowRef& row) {
        AddSaleTons(sums, row, at);
        lines.append(format == RecordFileFormat::FixedWidth ? StdRecordLine(row, at, withOptional)
                                                            : CsvLine(row, at, false));
    });
    output.reportLines = FileReportTable(data, sums, stateName);
    return output;
}

QString RecordFileBaseName(const ReportPeriodFields& first) {
    return first.state + first.period + first.fertYear.mid(2, 2) + first.shipperId;
}
