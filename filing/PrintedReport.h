#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TuData;
struct Period;

// The tonnage report of a period as a document for a state office that takes reports on
// paper: who files, for which state and period, the county tables with their totals, the
// tons by container and use, the fees and the amount due. Lines of fixed-pitch text; the
// printing (ReportDocument.h) adds the date and the page numbers to every page.
struct PrintedReport {
    QString title;       // "Georgia Fertilizer Tonnage Report"
    QStringList dealer;  // name, address, city line, licence and shipper ID
    QString period;      // "Period: Oct 1, 2015 - Dec 31, 2015"
    QString historyText; // the period's history text, which the PDF document's title names
    QStringList tables;  // the printed tonnage report (MakePeriodReport)
    QStringList summary; // tons by container and use, fees and the amount due
    QDate date;          // the day it is made
};

// The printed report of the period, made from the sums of the report it makes. Makes the
// report table anew, as the report buttons do. Throws store::Error when a sale's numbers
// cannot be read.
PrintedReport MakePrintedReport(TuData& data, const Period& period, const QDate& today);

// Where the printed report of the period is written as a PDF: the user folder, the period's
// report file name, ".pdf".
QString PrintedReportPath(const TuData& data, const Period& period);

// The title of the printed report's PDF document, which names its period, so that the file
// tells which period it holds: "Georgia Fertilizer Tonnage Report: 0S1001 in GA  Oct 1, 2015 -
// Dec 31, 2015".
QString PrintedReportDocumentTitle(const PrintedReport& report);
// The history text such a title names; empty for any other title.
QString HistoryTextOfDocumentTitle(const QString& title);
