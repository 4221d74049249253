#pragma once

#include "filing/PrintedReport.h"

#include <QString>

class QCoreApplication;

// The PDF printer as a module loaded at run time (tonvale-pdf.so in <bin>/../lib/tonvale): a
// program that prints only now and then starts without the GUI library, which painting needs.
// The module's entry points, by their symbol names:
namespace pdfmodule {

// The file of the module beside the program in binDir.
QString path(const QString& binDir);

// Makes the application that painting needs (a GUI application, offscreen unless a platform is
// set); the caller owns it.
inline constexpr char makeApplicationSymbol[] = "tonvale_pdf_make_application";
using MakeApplication = QCoreApplication* (*)(int& argc, char** argv);

// Writes the report as a PDF file (see WritePrintedReportPdf()); false with the reason in error
// when it cannot.
inline constexpr char writeSymbol[] = "tonvale_pdf_write";
using Write = bool (*)(const QString& path, const PrintedReport& report, QString& error);

} // namespace pdfmodule
