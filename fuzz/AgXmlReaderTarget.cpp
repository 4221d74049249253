#include "fuzz/AgXmlReaderTarget.h"

#include "fuzz/FuzzCheck.h"
#include "reports/ReportImport.h"
#include "store/Error.h"

TargetOutcome AgXmlReaderTarget::run(const uint8_t* bytes, size_t size) {
    const int before = m_sandbox.clearSales();
    // Under a name that is no report name, so that the document's own state and shipper ID
    // are read (a report name they contradict refuses the file).
    const QString path = m_sandbox.writeFile(QStringLiteral("report.xml"), bytes, size);

    TargetOutcome outcome;
    int imported = 0;
    try {
        imported = ImportAgXML(m_sandbox.data(), path);
        outcome.accepted = true;
    } catch (const store::Error& e) {
        outcome.refusal = e.message();
    }
    outcome.count = m_sandbox.salesCount() - before;

    if (!outcome.accepted) {
        requireThat(outcome.count == 0, "a refused AgXML file appends nothing");
        requireThat(!outcome.refusal.isEmpty(), "a refused AgXML file says why");
        return outcome;
    }
    requireThat(outcome.count == imported, "the import counts the sales it appends");
    m_sandbox.requireSavedWhole();
    m_sandbox.requireNumbersAreDigits();
    return outcome;
}
