#include "filing/PrintedReport.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/PeriodReport.h"
#include "rules/Period.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"
#include "store/Error.h"

#include <cmath>

namespace {

QString tonsText(double tons) {
    return QString::number(tons, 'f', 3);
}

// A label and its value, the value right-aligned in one column.
QString summaryLine(const QString& label, const QString& value) {
    return label.leftJustified(30, u' ') + value.rightJustified(16, u' ');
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

    if (const std::optional<store::Record> store = StoreRecordOf(data, period.storeId)) {
        const store::RowRef row(&data.Firm, &*store);
        printed.dealer = QStringList{
            row.text(u"FirmName"), row.text(u"FirmAddress"),
            QStringLiteral("%1, %2 %3")
                .arg(row.text(u"FirmCity"), row.text(u"FirmState"), row.text(u"FirmZipCode"))};
    }
    const QString licence = StoreLicenceIn(data, period.storeId, period.state).value_or(QString());
    printed.dealer.append(
        QStringLiteral("Licence in %1: %2")
            .arg(period.state, licence.isEmpty() ? QStringLiteral("none") : licence));
    printed.dealer.append(
        QStringLiteral("Shipper ID: %1").arg(ShipperIDOf(data, period.storeId, period.state)));
    printed.period = QStringLiteral("Period: ") + period.rangeText;

    const TonnageReportOutput report =
        MakePeriodReport(data, period, RecordFileFormat::FixedWidth, false);
    printed.tables = report.reportLines;
    TonnageSums::Row total;
    for (const TonnageSums::Row& row : report.sums.tonnage.rows()) {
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

    const PeriodSales sales = Ledger(data).sales(period);
    const PeriodTaxes fees = SumPeriodTaxes(sales.table(), TaxRatesOf(stateRow));
    const std::pair<const char*, double> feeLines[] = {
        {"Tonnage Tax", fees.tonTax}, {"Inspection Fee", fees.tonFee}, {"Nitrogen Fee", fees.nTax},
        {"Phosphate Fee", fees.pTax}, {"Lime Fee", fees.limeFee},
    };
    summary << QStringLiteral("Fees");
    // Each fee in whole cents, so that the amount due is the sum of the fees shown.
    qint64 dueCents = 0;
    for (const auto& [name, amount] : feeLines) {
        const qint64 cents = std::llround(amount * 100 + 1e-7);
        summary << summaryLine(QStringLiteral("  ") + QLatin1String(name),
                               MoneyText(double(cents) / 100));
        dueCents += cents;
    }
    summary << summaryLine(QStringLiteral("Amount due"), MoneyText(double(dueCents) / 100));
    return printed;
}
