#pragma once

#include "filing/PrintedReport.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

// The command line's way to the PDF printer module (see print/PdfModule.h). Each call loads
// the module, or finds it loaded, and throws store::Error naming it when it is missing.

// The application for a command that writes a PDF: the module's GUI application.
std::unique_ptr<QCoreApplication> MakePdfApplication(int& argc, char* argv[]);

// Writes the report as a PDF file.
void WritePdf(const QString& path, const PrintedReport& report);
