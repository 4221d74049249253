/*
 * Builds the text of a period's tonnage report as it goes on paper, and the title that ties its
 * PDF to the period. MakePrintedReport reads the state, store, licence and sales through the
 * shared TuData, has the fees worked out and the county tables made, then lays everything out as
 * fixed-pitch lines. The helpers before it pad labels and amounts into columns and turn fee lines
 * into whole cents. The title functions at the end are a pair: one joins the report title and the
 * history text, the other cuts the history text out again, which is how an existing PDF is
 * recognised before it is replaced.
 */
#include "filing/PrintedReport.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/PeriodReport.h"
#include "rules/FeesOfPeriod.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"
#include "rules/TonnageReport.h"
#include "store/Error.h"

#include <cmath>

namespace {

// A label and its value, the value right-aligned in one column.
QString summaryLine(const QString& label, const QString& value) {
    // Gives 46 characters. Padding does not cut, so a label over 30 characters pushes its value
    // out of the column.
    return label.leftJustified(30, u' ') + value.rightJustified(16, u' ');
}

// A fee line: its label, the tons and rate it charges, its amount in the last column.
QString feeLine(const QString& label, const QString& detail, const QString& amount) {
    // Label and detail fill 66 characters and the amount ends at column 78. A longer detail moves
    // the amount right instead of losing text.
    return (label.leftJustified(40, u' ') + u' ' + detail).leftJustified(66, u' ') +
           amount.rightJustified(12, u' ');
}

QString moneyText(qint64 cents) {
    return MoneyText(double(cents) / 100);
}

// The fee lines of the period and the amount due: each line in whole cents, so that the amount
// due is the sum of the lines shown.
QStringList feeLines(const PeriodFees& fees, const QDate& due) {
    QStringList lines{QStringLiteral("Fees")};
    qint64 dueCents = 0;
    for (const FeeLine& line : fees.lines) {
        // The tiny nudge away from zero lets a half cent round up although its binary value falls
        // just short: 1.005 * 100 is 100.49999999999999, which alone would round to 100 cents and
        // with the nudge gives 101. The sign test does the same for negative amounts.
        const qint64 cents = std::llround(line.amount * 100 + (line.amount < 0 ? -1e-7 : 1e-7));
        const QString tons = TonsText(line.tons, fees.tonsDecimals);
        switch (line.kind) {
        case FeeLine::Kind::Rate:
            // With a nitrogen base of 16 the detail reads "<tons> t of 16% N x <rate>"; without
            // one the middle part is empty.
            lines << feeLine(QStringLiteral("  ") + line.label(),
                             QStringLiteral("%1 t%2 x %3")
                                 .arg(tons,
                                      line.nitrogenBase > 0
                                          ? QStringLiteral(" of %1% N").arg(line.nitrogenBase)
                                          : QString(),
                                      MoneyText(line.rate)),
                             moneyText(cents));
            break;
        case FeeLine::Kind::NotCharged:
            lines << QStringLiteral("  ") + line.note;
            break;
        case FeeLine::Kind::Penalty:
            lines << feeLine(QStringLiteral("  ") + line.label(),
                             QStringLiteral("after %1").arg(due.toString(Qt::ISODate)),
                             moneyText(cents));
            break;
        default:
            lines << feeLine(QStringLiteral("  ") + line.label(), QString(), moneyText(cents));
            lines << QStringLiteral("    ") + line.rule;
        }
        dueCents += cents;
    }
    lines << feeLine(QStringLiteral("Amount due"), QString(), moneyText(dueCents));
    return lines;
}

} // namespace

PrintedReport MakePrintedReport(TuData& data, const Period& period, const QDate& today) {
    PrintedReport printed;
    printed.date = today;
    const std::optional<store::Record> stateRecord = StateRowOf(data, period.state);
    if (!stateRecord)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(period.state));
    const store::RowRef stateRow(&data.cStates, &*stateRecord);
    const QString stateName = stateRow.text(u"STATENAME");
    printed.title = stateName + QStringLiteral(" Fertilizer Tonnage Report");

    // Without a store record the name, address and city lines are left out, but the licence and
    // shipper ID lines below are still added.
    if (const std::optional<store::Record> store = StoreRecordOf(data, period.storeId)) {
        const store::RowRef row(&data.Firm, &*store);
        printed.dealer = QStringList{
            row.text(u"FirmName"), row.text(u"FirmAddress"),
            QStringLiteral("%1, %2 %3")
                .arg(row.text(u"FirmCity"), row.text(u"FirmState"), row.text(u"FirmZipCode"))};
    }
    // A missing licence and a blank one both end up empty here and print as "none".
    const QString licence = StoreLicenceIn(data, period.storeId, period.state).value_or(QString());
    printed.dealer.append(
        QStringLiteral("Licence in %1: %2")
            .arg(period.state, licence.isEmpty() ? QStringLiteral("none") : licence));
    printed.dealer.append(
        QStringLiteral("Shipper ID: %1").arg(ShipperIDOf(data, period.storeId, period.state)));
    printed.period = QStringLiteral("Period: ") + period.rangeText;
    printed.historyText = period.historyText;

    const PeriodSales sales = Ledger(data).sales(period);
    const PeriodFees fees = FeesOfPeriod(data, period, sales.table(), today);
    // Tons as the state's form rounds them, where it says so.
    const int decimals =
        TableRulesOf(data, period.state).find(RuleKind::TonsRounding) ? fees.tonsDecimals : 2;
    const TonnageReportOutput report =
        MakePeriodReport(data, period, RecordFileFormat::FixedWidth, false);
    printed.tables = report.reportLines;
    // The report's own lines are kept for two decimals. For any other number the tables are
    // printed again from the same sums, so only the rounding of the text differs.
    if (decimals != 2) {
        const QStringList lines =
            PrintReport(report.sums.tonnage, stateName, data.cCounties, decimals);
        // Without sales only the two total lines are the tables'; the rest says so.
        if (report.sums.tonnage.rows().empty())
            printed.tables = printed.tables.mid(0, printed.tables.size() - 2) + lines;
        else
            printed.tables = lines;
    }
    // Rows are added up as numbers and turned to text once, at the end. Bag, bulk and liquid split
    // the tons one way and farm and non-farm another, so the total comes from the rows' own totals
    // and not from adding up the lines shown.
    TonnageSums::Row total;
    for (const TonnageSums::Row& row : report.sums.tonnage.rows()) {
        total.total += row.total;
        total.bag += row.bag;
        total.bulk += row.bulk;
        total.liquid += row.liquid;
        total.farm += row.farm;
        total.nonFarm += row.nonFarm;
    }
    const auto tonsText = [&fees](double tons) { return TonsText(tons, fees.tonsDecimals); };
    QStringList& summary = printed.summary;
    summary << QStringLiteral("Tons by container and use")
            << summaryLine(QStringLiteral("  Bag"), tonsText(total.bag))
            << summaryLine(QStringLiteral("  Bulk"), tonsText(total.bulk))
            << summaryLine(QStringLiteral("  Liquid"), tonsText(total.liquid))
            << summaryLine(QStringLiteral("  Farm use"), tonsText(total.farm))
            << summaryLine(QStringLiteral("  Non-farm use"), tonsText(total.nonFarm))
            << summaryLine(QStringLiteral("  Total tons"), tonsText(total.total)) << QString();
    // The due date is used by penalty lines alone; where the rules give none, a null date is
    // passed and prints as empty text.
    summary << feeLines(fees,
                        TableRulesOf(data, period.state).dueAfter(period.last).value_or(QDate()));
    return printed;
}

QString PrintedReportPath(const TuData& data, const Period& period) {
    // The folder is joined without a separator, so UsrPath must end in one.
    return data.UsrPath + SafeReportBaseName(ReportFileBaseName(data, period)) +
           QStringLiteral(".pdf");
}

namespace {
// Shared by the writer and the reader of the title. Changing it would leave PDFs already written
// without a readable period, and RequireReplaceablePrintedReport would then refuse to replace
// them.
const QString titleSeparator = QStringLiteral(": ");
} // namespace

QString PrintedReportDocumentTitle(const PrintedReport& report) {
    return report.title + titleSeparator + report.historyText;
}

QString HistoryTextOfDocumentTitle(const QString& title) {
    // The first separator is the cut, so the report title must not contain one, while the history
    // text may. In "Georgia Fertilizer Tonnage Report: 0S1001 in GA ..." it is found at 33 and the
    // history text starts at 35.
    const qsizetype at = title.indexOf(titleSeparator);
    return at < 0 ? QString() : title.mid(at + titleSeparator.size());
}
