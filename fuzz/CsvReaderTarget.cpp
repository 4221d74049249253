/*
 * Runs one input through the comma-separated reader and compares the growth of the sales table
 * with the number of filled lines. The input goes through a real file, so the splitting into lines
 * is exercised as well.
 */
#include "fuzz/CsvReaderTarget.h"

#include "fuzz/FuzzCheck.h"
#include "reports/CsvReader.h"
#include "reports/ReportFile.h"
#include "rules/NumberText.h"
#include "store/Error.h"

#include <algorithm>

TargetOutcome CsvReaderTarget::run(const uint8_t* bytes, size_t size) {
    const QString baseName = QStringLiteral("AL0116123456");
    const int before = m_sandbox.clearSales();
    // This stands outside the try block: an error in writing or reading the file is not taken for
    // a refusal of its content.
    const QStringList lines =
        ReadReportFileLines(m_sandbox.writeFile(baseName + QStringLiteral(".csv"), bytes, size));

    TargetOutcome outcome;
    try {
        ReadCsvReport(m_sandbox.data(), baseName, lines,
                      QString::fromLatin1(ImportSandbox::storeId));
        outcome.accepted = true;
    } catch (const store::Error& e) {
        outcome.refusal = e.message();
    }
    outcome.count = m_sandbox.salesCount() - before;

    if (!outcome.accepted) {
        requireThat(outcome.count == 0, "a refused comma-separated file appends nothing");
        requireThat(!outcome.refusal.isEmpty(), "a refused comma-separated file says why");
        return outcome;
    }
    const auto filled = std::count_if(lines.begin(), lines.end(),
                                      [](const QString& line) { return !IsBlankText(line); });
    requireThat(filled > 0, "a file without any line is refused");
    // Whether the first line is a header is not known here, so both counts pass: three filled
    // lines may give three sales or two.
    requireThat(outcome.count == filled || outcome.count == filled - 1,
                "an accepted comma-separated file appends one sale per data line");
    m_sandbox.requireSavedWhole();
    m_sandbox.requireNumbersAreDigits();
    return outcome;
}
