#include "reports/AgXMLExport.h"

#include "agxml/AgXMLValues.h"
#include "agxml/TAgXML.h"
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "rules/FeesOfPeriod.h"
#include "rules/Period.h"
#include "rules/Periods.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "store/Error.h"

namespace {

struct Recipient {
    QString name;
    QString shipperId;
};

// The store's licence in the state.
Recipient licenceOf(const TuData& data, const QString& storeId, const QString& state) {
    const std::optional<store::Record> licence = StoreLicenceRecordIn(data, storeId, state);
    if (!licence)
        return {};
    const store::RowRef row(&data.Firm, &*licence);
    return {row.text(u"FirmName"), row.text(u"FirmShipperID")};
}

QString senderNameOf(const TuData& data, const QString& storeId) {
    const std::optional<store::Record> record = StoreRecordOf(data, storeId);
    const QString name = record ? store::RowRef(&data.Firm, &*record).text(u"FirmName") : QString();
    return name.trimmed().isEmpty() ? storeId : name;
}

// The period's five fees by the state's rules, each that is above zero.
void addFees(TAgXML& report, const PeriodFees& fees) {
    for (const FeeType fee : allFeeTypes) {
        const double total = fees.feeTotal(fee);
        if (total > 0)
            report.DoFees(FeeTypeName(fee), total, QStringLiteral("USD"));
    }
}

// A number field of the sale as an AgXML decimal, by the field's implied decimals.
QString decimalOf(const SalesRecord& sale, SalesField field) {
    return AgXMLDecimal(sale[field], LayoutOf(field).decimals);
}

void setDetail(TAgXML& report, const SalesRecord& sale) {
    // Every field with an element of its own: a number as a decimal, a code as stored. The
    // quantity is the farm or the non-farm use's, by the sale's use.
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (!*f.agxmlName || f.field == SalesField::QUANTITY)
            continue;
        report.*TAgXML::DetailValue(f.agxmlElement()) =
            f.decimals > 0 ? decimalOf(sale, f.field) : sale[f.field];
    }
    report.FertName = sale.GRADE;
    const bool farm = sale.USE.trimmed().toInt() == 1;
    const QString tons = decimalOf(sale, SalesField::QUANTITY);
    report.Farm = farm ? tons : QStringLiteral("0");
    report.NonFarm = farm ? QStringLiteral("0") : tons;
    report.Lime = QStringLiteral("0");
}

} // namespace

AgXMLExportResult ExportAgXML(TuData& data, const Period& period, const QString& shipperIdFallback,
                              const QString& baseName) {
    const PeriodSales ofPeriod = Ledger(data).sales(period);
    const store::Table& sales = ofPeriod.table();
    const std::optional<store::Record> stateRow = StateRowOf(data, period.state);
    if (!stateRow)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(period.state));
    const store::RowRef state(&data.cStates, &*stateRow);
    const ReportingRules rules = ReportingRulesOf(state);
    const int code = period.period.toInt();

    TAgXML report(data.UsrPath);
    report.SubmissionDateTime = AgXMLNow();
    report.ReportingYear = ReportYearOf(rules, period.fertYear, code);
    report.FromYearMonth = FromMonthOf(rules, report.ReportingYear, code);
    report.ThruYearMonth = ThruMonthOf(rules, report.ReportingYear, code);
    report.FromName = senderNameOf(data, period.storeId);
    const Recipient licence = licenceOf(data, period.storeId, period.state);
    report.ToName = licence.name.trimmed().isEmpty()
                        ? period.state + QStringLiteral(" Department of Ag")
                        : licence.name;
    report.ShipperID = licence.shipperId.trimmed();
    if (report.ShipperID.isEmpty())
        report.ShipperID = shipperIdFallback.trimmed();
    if (report.ShipperID.isEmpty())
        report.ShipperID = QStringLiteral("000000");

    QString name = baseName;
    if (name.isEmpty())
        name = sales.recordCount() > 0 ? period.state + period.period + period.fertYear.mid(2, 2) +
                                             sales.rowAt(0).text(u"SHIPPERID")
                                       : ReportFileBaseName(data, period);
    name = SafeReportBaseName(name);
    report.DocumentIdentifier = name;

    report.DoAgXML();
    addFees(report, FeesOfPeriod(data, period, sales));
    report.DoPartners();
    for (int i = 0; i < sales.recordCount(); ++i) {
        setDetail(report, SalesRecordOf(sales.rowAt(i)));
        report.Details();
    }
    report.SaveXML(name);
    return {name, report.fileNameOf(name)};
}
