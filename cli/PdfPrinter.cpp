/*
 * Loads the PDF printer module at run time and calls it through two entry points found by name.
 * MakePdfApplication passes ownership of the module's application to the caller, and WritePdf
 * turns a reported failure into store::Error.
 */
#include "cli/PdfPrinter.h"

#include "print/PdfModule.h"
#include "store/Error.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// The folder of this program, found before any application exists.
QString programFolder() {
    // The link is resolved to the real program file and its last part dropped, so /opt/bin/tool
    // gives /opt/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// The entry point named symbol; the module stays loaded for the rest of the process.
template <class Function> Function entryPoint(const char* symbol) {
    QLibrary module(pdfmodule::path(programFolder()));
    if (!module.load())
        throw store::Error(QStringLiteral("Cannot write a PDF: the PDF printer did not load (%1).")
                               .arg(module.errorString()));
    // The cast is unchecked, so Function must match the symbol's real signature. The pointer
    // outlives module because QLibrary's destructor does not unload.
    const auto function = reinterpret_cast<Function>(module.resolve(symbol));
    if (!function)
        throw store::Error(QStringLiteral("Cannot write a PDF: \"%1\" is not this version's PDF "
                                          "printer.")
                               .arg(QFileInfo(module.fileName()).absoluteFilePath()));
    return function;
}

} // namespace

std::unique_ptr<QCoreApplication> MakePdfApplication(int& argc, char* argv[]) {
    return std::unique_ptr<QCoreApplication>(
        entryPoint<pdfmodule::MakeApplication>(pdfmodule::makeApplicationSymbol)(argc, argv));
}

void WritePdf(const QString& path, const PrintedReport& report) {
    QString error;
    if (!entryPoint<pdfmodule::Write>(pdfmodule::writeSymbol)(path, report, error))
        throw store::Error(error);
}
