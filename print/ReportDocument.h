#pragma once

#include "filing/PrintedReport.h"

class QPagedPaintDevice;

// The printed report on paper or in a PDF file: fixed-pitch lines on as many pages as they
// need, each page with the date it was made and "Page n of m" at its foot.

// Paints the report on the pages of the device (a PDF writer or a printer). Throws
// store::Error when the device cannot be painted on.
void PaintPrintedReport(QPagedPaintDevice& device, const PrintedReport& report);

// Writes the report as a PDF file on US Letter pages, replacing a file of that name only once
// the new one is complete. Throws store::Error with the reason when it cannot be written.
void WritePrintedReportPdf(const QString& path, const PrintedReport& report);
