/*
 * Builds the module's path from binDir without checking that it exists.
 */
#include "print/PdfModule.h"

QString pdfmodule::path(const QString& binDir) {
    return binDir + QStringLiteral("/../lib/tonvale/tonvale-pdf.so");
}
