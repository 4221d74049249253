/*
 * Two functions with C linkage, to be found by symbol name at run time: one makes the application
 * that painting needs, the other writes a report to a PDF file and turns a store::Error into a
 * return value.
 */
#include "print/PdfModule.h"

#include "print/ReportDocument.h"
#include "store/Error.h"

#include <QGuiApplication>

extern "C" Q_DECL_EXPORT QCoreApplication* tonvale_pdf_make_application(int& argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

extern "C" Q_DECL_EXPORT bool tonvale_pdf_write(const QString& path, const PrintedReport& report,
                                                QString& error) {
    try {
        WritePrintedReportPdf(path, report);
        return true;
    } catch (const store::Error& e) {
        error = e.message();
        return false;
    }
}

// Both sides agree on the entry points' types.
static_assert(std::is_same_v<decltype(&tonvale_pdf_make_application), pdfmodule::MakeApplication>);
// A C symbol carries no types, so a changed signature would otherwise still be found by name.
static_assert(std::is_same_v<decltype(&tonvale_pdf_write), pdfmodule::Write>);
