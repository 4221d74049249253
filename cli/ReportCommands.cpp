// The commands that list, write and read report periods.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PdfPrinter.h"
#include "cli/PeriodArgument.h"
#include "cli/Session.h"
#include "filing/DuePeriods.h"
#include "filing/PrintedReport.h"
#include "filing/ReplacedReport.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/AgXMLExport.h"
#include "reports/PeriodReport.h"
#include "reports/ReportFile.h"
#include "reports/ReportImport.h"
#include "reports/ReportRun.h"
#include "reports/StdRecord.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/ReportSelection.h"
#include "store/Error.h"
#include "store/FileReplace.h"

#include <QDate>

namespace {

// The period a command names: a text of the history, or a period due of a state where the
// current store holds a licence, or "ST YYYY-MM" for the current store's period of that state
// and month.
Period periodNamed(TuData& data, const QString& text) {
    // A state and month are first turned into the history text of their period, so all later
    // checks work on one form. Any other text is used as typed.
    QString historyText = text;
    if (const std::optional<Period> named = ParseStateMonth(data, text, data.firms.CurrentStoreID))
        historyText = named->historyText;
    // Either source is enough, and the licence test runs only if the history lacks the text. This
    // message quotes what the user typed, the one below the resolved history text.
    if (!ReportHistoryHolds(data, historyText) &&
        !IsLicensedPeriod(data, historyText, QDate::currentDate()))
        throw RefusedInput(QStringLiteral("\"%1\" is not a report period of the history or a "
                                          "period due; \"tonvale-cli history\" and "
                                          "\"tonvale-cli due\" list them.")
                               .arg(text));
    // A period of sales whose state or period cannot be read is listed by its bare key; it
    // names no period that can be reported.
    const std::optional<Period> period = PeriodOfText(data, historyText);
    if (!period)
        throw RefusedInput(QStringLiteral("\"%1\" names no state and period that can be "
                                          "reported: its sales hold an unknown state, period "
                                          "or year.")
                               .arg(historyText));
    return *period;
}

void printLines(QTextStream& out, const QStringList& lines) {
    for (const QString& line : lines)
        out << line << '\n';
}

} // namespace

void HistoryCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    CommandArguments(arguments, {}, {}).allowPositional(0);
    printLines(out, ReportHistory(session.data()));
}

// Checks the whole command line before touching the data, then takes one of three ways: xml and
// pdf return early, std and csv share the rest. Each way asks whether the existing report may be
// replaced before it writes, and prints the path last, so a printed path means that the writing
// calls returned without an exception.
void ReportCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("format")},
                                {QStringLiteral("optional")});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("The report command needs a history text."));
    const QString format = args.required(QStringLiteral("format"));
    // The branches below depend on this test: what is neither xml, pdf nor std is written as csv
    // without a further check.
    if (format != u"std" && format != u"csv" && format != u"xml" && format != u"pdf")
        throw UsageError(
            QStringLiteral("--format: \"%1\" is not std, csv, xml or pdf.").arg(format));
    if (args.isSet(QStringLiteral("optional")) && format != u"std")
        throw UsageError(QStringLiteral("--optional is for --format std only."));

    TuData& data = session.data();
    const Period period = periodNamed(data, args.positional().first());
    const QString baseName = ReportFileBaseName(data, period);
    if (format == u"xml") {
        RequireReplaceableReport(data, period, ReportFileKind::AgXml);
        out << ExportAgXML(data, period).filePath << '\n';
        return;
    }
    if (format == u"pdf") {
        RequireReplaceablePrintedReport(data, period);
        const QString path = PrintedReportPath(data, period);
        WritePdf(path, MakePrintedReport(data, period, QDate::currentDate()));
        out << path << '\n';
        return;
    }
    const bool fixedWidth = format == u"std";
    const ReportFileKind kind = fixedWidth ? ReportFileKind::Std : ReportFileKind::Csv;
    RequireReplaceableReport(data, period, kind);
    // The file is written as it is made, and named once its first sale is known.
    store::files::FileReplacement file(ReportFilePath(data, baseName, kind));
    // The bytes go to the replacement file piece by piece through the callback, while the lines
    // for the user come back in the result. If this throws, commit() is not reached.
    const TonnageReportOutput report = MakePeriodReport(
        data, period, fixedWidth ? RecordFileFormat::FixedWidth : RecordFileFormat::CommaSeparated,
        args.isSet(QStringLiteral("optional")), [&](QByteArrayView bytes) { file.write(bytes); });
    // The path is asked for again now that the report is made, and this is the one that commit()
    // receives and the user sees.
    const QString path = ReportFilePath(data, baseName, kind);
    file.commit(path);
    printLines(out, report.reportLines);
    out << path << '\n';
}

void ImportCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {}, {QStringLiteral("again")});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("The import command needs a report file."));
    const QString file = args.positional().first();
    // The kind is settled from the file's name alone, before a store is required or the import is
    // started.
    const std::optional<ReportFileKind> kind = ReportFileKindOf(file);
    if (!kind)
        throw RefusedInput(
            QStringLiteral("\"%1\" is not a report file: its name must end in .txt, .csv or .xml.")
                .arg(file));
    session.requireStore();
    try {
        // The value in braces carries --again into the import's options. Without it, sales that
        // the ledger holds already end in the SalesInLedgerAlready handler below, which names the
        // switch to the user.
        const int appended =
            ImportReportFile(session.data(), file, *kind, {args.isSet(QStringLiteral("again"))});
        out << appended << (appended == 1 ? " sale appended\n" : " sales appended\n");
    } catch (const SalesInLedgerAlready& e) {
        throw RefusedInput(QStringLiteral("%1: %2 Give --again to import the file anyway.")
                               .arg(file, e.message()));
    } catch (const store::Error& e) {
        // A refused line and a full disk alike leave the sales as they were, and say so.
        throw store::Error(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

// Without an argument, lists all stored sales; with one, only those the ledger gives for that
// period. Both go through StdRecordLines with the same flag, so the two listings share one format.
void SalesCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {}, {});
    args.allowPositional(1);
    TuData& data = session.data();
    if (args.positional().isEmpty()) {
        printLines(out, StdRecordLines(StoredSales(data).table(), true));
        return;
    }
    const Period period = periodNamed(data, args.positional().first());
    printLines(out, StdRecordLines(Ledger(data).sales(period).table(), true));
}

// Opens periodNamed to other command files. The check command reads its period through it, so a
// change to the accepted texts reaches check as well as report and sales.
Period PeriodArgument(TuData& data, const QString& text) {
    return periodNamed(data, text);
}
