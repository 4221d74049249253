/*
 * Puts together the paper version of a period's tonnage report as lines of text. The heading comes
 * from the state and firm tables, the county tables from MakePeriodReport, and the container, use
 * and fee sums from the sales the sales table shows. The selection must therefore already be
 * applied to the firm and sales tables before MakePrintedReport is called.
 */
#include "filing/PrintedReport.h"

#include "data/TuData.h"
#include "reports/PeriodReport.h"
#include "rules/ReportSelection.h"
#include "rules/ReportTable.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"

#include <cmath>

namespace {

QString tonsText(double tons) {
    return QString::number(tons, 'f', 3);
}

// A label and its value, the value right-aligned in one column.
QString summaryLine(const QString& label, const QString& value) {
    // Gives 46 characters: 30 for the label and 16 for the value. Longer text is not cut but
    // pushes the line wider, so labels should stay under 30.
    return label.leftJustified(30, u' ') + value.rightJustified(16, u' ');
}

} // namespace

PrintedReport MakePrintedReport(TuData& data, const ReportSelection& selection,
                                const QDate& today) {
    PrintedReport printed;
    printed.date = today;
    SelectState(data.cStates, selection.state);
    const store::RowRef stateRow = data.cStates.current();
    const QString stateName = stateRow.text(u"STATENAME");
    printed.title = stateName + QStringLiteral(" Fertilizer Tonnage Report");

    // The firm table shows every firm of every type after the selection.
    const store::Table& firms = data.Firm;
    QString licence;
    for (int i = 0; i < firms.recordCount(); ++i) {
        const store::RowRef row = firms.rowAt(i);
        if (row.text(u"StoreID") != selection.storeId)
            continue;
        if (row.toInt(u"FirmType") == StoreFirm) {
            // This assignment replaces the whole list, which is why the licence and shipper lines
            // are appended after the loop. Without a store row, those two lines are all the dealer
            // block holds.
            printed.dealer = QStringList{
                row.text(u"FirmName"), row.text(u"FirmAddress"),
                QStringLiteral("%1, %2 %3")
                    .arg(row.text(u"FirmCity"), row.text(u"FirmState"), row.text(u"FirmZipCode"))};
        } else if (row.toInt(u"FirmType") == LicenseFirm &&
                   row.text(u"FirmID") == selection.state) {
            licence = row.text(u"FirmShipperID");
        }
    }
    // A licence row with an empty number prints "none", just as a missing licence does.
    printed.dealer.append(
        QStringLiteral("Licence in %1: %2")
            .arg(selection.state, licence.isEmpty() ? QStringLiteral("none") : licence));
    // The shipper ID is what follows the first six characters of the report's base name; a shorter
    // name leaves it empty.
    printed.dealer.append(QStringLiteral("Shipper ID: %1").arg(selection.baseName.mid(6)));
    printed.period =
        QStringLiteral("Period: ") +
        PeriodRangeText(ReportingRulesOf(stateRow), selection.period.toInt(), selection.fertYear);

    const store::Table& sales = data.UFTRS;
    printed.tables =
        MakePeriodReport(data, stateName, RecordFileFormat::FixedWidth, false).reportLines;
    const TonnageSums sums = SumTonnage(sales);
    // Adds up the rows of the tonnage sums, so the summary has one figure for the whole period.
    TonnageSums::Row total;
    for (const TonnageSums::Row& row : sums.rows()) {
        total.total += row.total;
        total.bag += row.bag;
        total.bulk += row.bulk;
        total.liquid += row.liquid;
        total.farm += row.farm;
        total.nonFarm += row.nonFarm;
    }
    QStringList& summary = printed.summary;
    summary << QStringLiteral("Tons by container and use")
            << summaryLine(QStringLiteral("  Bag"), tonsText(total.bag))
            << summaryLine(QStringLiteral("  Bulk"), tonsText(total.bulk))
            << summaryLine(QStringLiteral("  Liquid"), tonsText(total.liquid))
            << summaryLine(QStringLiteral("  Farm use"), tonsText(total.farm))
            << summaryLine(QStringLiteral("  Non-farm use"), tonsText(total.nonFarm))
            << summaryLine(QStringLiteral("  Total tons"), tonsText(total.total)) << QString();

    const PeriodTaxes fees = SumPeriodTaxes(sales, TaxRatesOf(stateRow));
    const std::pair<const char*, double> feeLines[] = {
        {"Tonnage Tax", fees.tonTax}, {"Inspection Fee", fees.tonFee}, {"Nitrogen Fee", fees.nTax},
        {"Phosphate Fee", fees.pTax}, {"Lime Fee", fees.limeFee},
    };
    summary << QStringLiteral("Fees");
    // Each fee in whole cents, so that the amount due is the sum of the fees shown.
    qint64 dueCents = 0;
    for (const auto& [name, amount] : feeLines) {
        // The small addition lifts amounts that binary arithmetic leaves just under half a cent:
        // 1.005 * 100 comes out slightly below 100.5 and would round to 100 cents, but now gives
        // 101.
        const qint64 cents = std::llround(amount * 100 + 1e-7);
        summary << summaryLine(QStringLiteral("  ") + QLatin1String(name),
                               MoneyText(double(cents) / 100));
        // Fees of 1.004 and 2.004 show as 1.00 and 2.00 and add up to 3.00 here, where the
        // unrounded sum, 3.008, would print as 3.01.
        dueCents += cents;
    }
    summary << summaryLine(QStringLiteral("Amount due"), MoneyText(double(dueCents) / 100));
    return printed;
}
