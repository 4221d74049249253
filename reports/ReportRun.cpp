#include "reports/ReportRun.h"

#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "reports/CsvFormat.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "rules/Period.h"
#include "rules/ReportTable.h"
#include "store/LargePages.h"

namespace {

// The fields a report reads: those of its file's lines and its sums.
std::vector<int> fieldsReported(const SalesFieldIndexes& at, RecordFileFormat format,
                                bool withOptional) {
    std::vector<SalesField> fields = format == RecordFileFormat::FixedWidth
                                         ? StdRecordFields(withOptional)
                                         : CsvLineFields(false);
    const std::vector<SalesField> sums = PeriodSums::fieldsRead();
    fields.insert(fields.end(), sums.begin(), sums.end());
    std::vector<int> indexes;
    for (SalesField field : fields)
        indexes.push_back(at[field]);
    return indexes;
}

// The size of the pieces in which a report file's bytes are written out as they are made.
constexpr qsizetype filePiece = qsizetype(1) << 20;

} // namespace

TonnageReportOutput MakeTonnageReport(TuData& data, const Period& period, RecordFileFormat format,
                                      bool withOptional, const FileBytesWriter& writeFile) {
    MakeReportTableAnew(data);
    const PeriodSales ofPeriod = Ledger(data).sales(period);
    const store::Table& sales = ofPeriod.table();
    const SalesFieldIndexes at(sales);

    TonnageReportOutput output;
    // One pass over the sales gives the sums on this thread and, alongside on another, the
    // file's bytes.
    PeriodSums& sums = output.sums;
    QByteArray& bytes = output.fileBytes;
    if (format == RecordFileFormat::CommaSeparated)
        AppendReportFileLine(bytes, CsvHeaderLine(false));
    sales.forEachShownRowTwice(
        [&](const store::RowRef& row) { sums.add(row, at); },
        [&](const store::RowRef& row) {
            if (format == RecordFileFormat::FixedWidth) {
                AppendStdRecordLine(bytes, row, at, withOptional);
            } else {
                TextLine line;
                AppendCsvLine(line, row, at, false);
                AppendReportFileLine(bytes, line.view());
            }
            if (writeFile && bytes.size() >= filePiece) {
                writeFile(bytes);
                bytes.resize(0); // keeps its room for the next piece
            }
        },
        fieldsReported(at, format, withOptional),
        [&](qsizetype rows) {
            if (writeFile) {
                bytes.reserve(filePiece + reportFileMaxLineLength);
                return;
            }
            // Fixed-width lines have one length: the file's size is known before its lines.
            // They are tens of megabytes for a large ledger: written in large pages, they take
            // far fewer page faults.
            if (format == RecordFileFormat::FixedWidth) {
                bytes.reserve(bytes.size() +
                              rows * ((withOptional ? stdFullLength : stdRequiredLength) +
                                      reportFileLineEndLength));
                store::adviseLargePages(bytes.data(), size_t(bytes.capacity()));
            }
        });
    if (writeFile) {
        writeFile(bytes);
        bytes.clear();
    }
    output.reportLines = FileReportTable(data, sums.tonnage, StateNameOf(data, period.state));
    return output;
}

QStringList TonnageReportOutput::fileLines() const {
    return ReportFileBytesLines(fileBytes);
}
