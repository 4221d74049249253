/*
 * Runs one input through the fixed-width reader and then writes the imported sales out again. For
 * accepted input, the required part of every filled line has to come back unchanged, apart from
 * columns the writer leaves blank. This catches a value that the reader shifts, drops or alters,
 * which a count of the sales alone would miss.
 */
#include "fuzz/StdReaderTarget.h"

#include "fuzz/FuzzCheck.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "rules/NumberText.h"
#include "store/Error.h"

#include <algorithm>

namespace {

// The required part of a record line as the writer gives it back: its blank columns are
// written blank whatever the line held there.
QString requiredPartOf(const QString& line) {
    // The optional columns are cut off, as the lines are written without them below. The line has
    // to reach at least column 27.
    QString part = line.left(stdRequiredLength);
    for (int column : {19, 23, 27})
        part[column - 1] = u' ';
    return part;
}

} // namespace

TargetOutcome StdReaderTarget::run(const uint8_t* bytes, size_t size) {
    const int before = m_sandbox.clearSales();
    const QStringList lines =
        ReadReportFileLines(m_sandbox.writeFile(QStringLiteral("AL0116123456.txt"), bytes, size));

    TargetOutcome outcome;
    try {
        ReadStdRecords(m_sandbox.data(), lines, QString::fromLatin1(ImportSandbox::storeId));
        outcome.accepted = true;
    } catch (const store::Error& e) {
        outcome.refusal = e.message();
    }
    outcome.count = m_sandbox.salesCount() - before;

    if (!outcome.accepted) {
        requireThat(outcome.count == 0, "a refused standard file appends nothing");
        requireThat(!outcome.refusal.isEmpty(), "a refused standard file says why");
        return outcome;
    }
    // Built only for an accepted file, whose lines have passed the reader.
    QStringList expected;
    for (const QString& line : lines) {
        if (!IsBlankText(line))
            expected.append(requiredPartOf(line));
    }
    requireThat(outcome.count == expected.size(),
                "an accepted standard file appends one sale per line that is not blank");
    // The false leaves out the optional part, to match what requiredPartOf() keeps.
    QStringList written = StdRecordLines(m_sandbox.sales(), false);
    // Both lists are sorted because the table need not show the sales in file order. Equal lines
    // stay, so a sale lost from a pair is still noticed.
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    requireThat(written == expected, "every imported sale gives back its line's required part");
    m_sandbox.requireSavedWhole();
    m_sandbox.requireNumbersAreDigits();
    return outcome;
}
