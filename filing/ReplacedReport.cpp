#include "filing/ReplacedReport.h"

#include "agxml/TAgXML.h"
#include "data/TuData.h"
#include "filing/PrintedReport.h"
#include "filing/WrittenReports.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/CsvFormat.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "store/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <optional>

namespace {

// What a report file holds: nothing (no sale), the period it names, or a reason it cannot be
// told.
struct FileHolds {
    bool sales = false;
    bool samePeriod = false;
    QString otherPeriod;   // the period the file holds when it is another, as a text
    QString unreadableWhy; // why what the file holds cannot be told
};

QString monthsText(const QString& state, const QDate& first, const QDate& last) {
    const QLocale c = QLocale::c();
    return QStringLiteral("%1 %2 - %3")
        .arg(state, c.toString(first, u"MMM d, yyyy"), c.toString(last, u"MMM d, yyyy"));
}

// The first record of a fixed-width file: its state, fertilizer year and period, which name the
// stored period its sales are in.
FileHolds stdFileHolds(TuData& data, const Period& period, const QString& path) {
    ReportFileLines lines(path);
    QString line;
    while (lines.next(line)) {
        if (line.trimmed().isEmpty())
            continue;
        SalesRecord record;
        try {
            record = StdRecordOf(line, period.storeId);
        } catch (const store::Error& e) {
            return {
                true, false, {}, QStringLiteral("Its first record is none: %1.").arg(e.message())};
        }
        if (record.STATE == period.state && record.FERTYEAR == period.fertYear &&
            record.PERIOD == period.period)
            return {true, true, {}, {}};
        const std::optional<Period> held =
            StoredPeriodOf(data, period.storeId, record.STATE, record.FERTYEAR, record.PERIOD);
        if (!held)
            return {true,
                    false,
                    {},
                    QStringLiteral("Its first record's state, year and period %1 %2 %3 name no "
                                   "period.")
                        .arg(record.STATE, record.FERTYEAR, record.PERIOD)};
        return {true, false, monthsText(held->state, held->first, held->last), {}};
    }
    return {};
}

// The months of an AgXML document.
FileHolds xmlFileHolds(TuData& data, const Period& period, const QString& path) {
    TAgXML report(data.UsrPath);
    try {
        report.LoadXML(path);
    } catch (const store::Error& e) {
        return {true, false, {}, e.message()};
    }
    const QString from = report.FromYearMonth;
    const QString thru = report.ThruYearMonth;
    const QString state = report.ToState.isEmpty() ? period.state : report.ToState;
    if (state == period.state && from == period.first.toString(u"yyyy-MM") &&
        thru == period.last.toString(u"yyyy-MM"))
        return {true, true, {}, {}};
    const QDate first = QDate::fromString(from, u"yyyy-MM");
    const QDate thruMonth = QDate::fromString(thru, u"yyyy-MM");
    if (!first.isValid() || !thruMonth.isValid())
        return {true,
                false,
                {},
                QStringLiteral("Its months \"%1\" to \"%2\" are no months.").arg(from, thru)};
    return {
        true, false, monthsText(state, first, thruMonth.addDays(thruMonth.daysInMonth() - 1)), {}};
}

// A comma-separated file holds its lines alone: it is told by the sales it holds. Only another
// stored period of the same file name can be the one it holds.
FileHolds csvFileHolds(TuData& data, const Period& period, const QString& path) {
    ReportFileLines lines(path);
    QString line;
    if (!lines.next(line))
        return {};
    if (line != CsvHeaderLine(false))
        return {
            true,
            false,
            {},
            QStringLiteral("Its first line is not the header \"%1\".").arg(CsvHeaderLine(false))};
    if (!lines.next(line))
        return {};
    Ledger ledger(data);
    if (ReportFileLinesAre(ledger.sales(period).table(), path, ReportFileKind::Csv))
        return {true, true, {}, {}};
    const QString name = ReportFileBaseName(data, period);
    for (const Period& other : ledger.periods(period.storeId)) {
        if (other.state != period.state || other.historyText == period.historyText ||
            ReportFileBaseName(data, other) != name)
            continue;
        if (ReportFileLinesAre(ledger.sales(other).table(), path, ReportFileKind::Csv))
            return {true, false, monthsText(other.state, other.first, other.last), {}};
        return {true,
                false,
                {},
                QStringLiteral("Its lines are the sales of neither this period nor %1, whose "
                               "report has the same name.")
                    .arg(monthsText(other.state, other.first, other.last))};
    }
    return {true, true, {}, {}};
}

// The title of a PDF document: the text string of its document information's /Title, a literal
// string in PDFDocEncoding, or in UTF-16 with a byte order mark. Empty when there is none in the
// file's first 64 KB, where the document information stands in the files the program writes.
QString pdfTitleOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    const QByteArray head = file.read(64 * 1024);
    const QByteArray key("/Title (");
    const qsizetype start = head.indexOf(key);
    if (start < 0)
        return {};
    QByteArray text;
    int depth = 0;
    for (qsizetype i = start + key.size(); i < head.size(); ++i) {
        const char c = head[i];
        if (c == '\\' && i + 1 < head.size()) {
            text.append(head[++i]);
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && depth-- == 0)
            break;
        text.append(c);
    }
    if (!text.startsWith("\xfe\xff"))
        return QString::fromLatin1(text);
    QString utf16;
    for (qsizetype i = 2; i + 1 < text.size(); i += 2)
        utf16.append(QChar(char16_t((uchar(text[i]) << 8) | uchar(text[i + 1]))));
    return utf16;
}

// The period a printed report's PDF names in its title.
FileHolds pdfFileHolds(TuData& data, const Period& period, const QString& path) {
    const QString historyText = HistoryTextOfDocumentTitle(pdfTitleOf(path));
    if (historyText == period.historyText)
        return {true, true, {}, {}};
    if (const std::optional<Period> held = ParseHistoryText(data, historyText))
        return {true, false, monthsText(held->state, held->first, held->last), {}};
    return {true, false, {}, QStringLiteral("Its title names no period.")};
}

// Refuses to replace the file at path when it holds another period's report, or one that
// cannot be told, as read tells what it holds.
void requireReplaceable(TuData& data, const Period& period, const QString& path,
                        FileHolds (*read)(TuData&, const Period&, const QString&)) {
    if (!QFileInfo::exists(path))
        return;
    FileHolds holds;
    try {
        holds = read(data, period, path);
    } catch (const store::Error& e) {
        holds = {true, false, {}, e.message()};
    }
    if (!holds.sales || holds.samePeriod)
        return;
    const QString keep =
        QStringLiteral("Move or rename it to write the report of %1.").arg(period.historyText);
    if (!holds.otherPeriod.isEmpty())
        throw store::Error(store::WithNothingSaved(
            QStringLiteral("The report file \"%1\" holds the report of %2, another period of the "
                           "same file name. %3")
                .arg(path, holds.otherPeriod, keep)));
    throw store::Error(store::WithNothingSaved(
        QStringLiteral("The report file \"%1\" is not replaced: which period's report it "
                       "holds cannot be told. %2 %3")
            .arg(path, holds.unreadableWhy, keep)));
}

} // namespace

void RequireReplaceableReport(TuData& data, const Period& period, ReportFileKind kind) {
    requireReplaceable(data, period, ReportFilePath(data, ReportFileBaseName(data, period), kind),
                       kind == ReportFileKind::Std   ? stdFileHolds
                       : kind == ReportFileKind::Csv ? csvFileHolds
                                                     : xmlFileHolds);
}

void RequireReplaceablePrintedReport(TuData& data, const Period& period) {
    requireReplaceable(data, period, PrintedReportPath(data, period), pdfFileHolds);
}
