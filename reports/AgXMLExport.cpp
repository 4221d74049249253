/*
 * Two entry points lead to one export: the first takes state, period, year and file name from the
 * first sale shown, the second from its caller. The export selects the state's row, which gives
 * both the reporting months and the tax rates, and sets the header values on a TAgXML object. It
 * then runs that object's steps in order: document, fees, partners, one detail per sale, save. The
 * object carries one sale at a time, so its detail values are set anew before each Details() call.
 */
#include "reports/AgXMLExport.h"

#include "agxml/AgXMLValues.h"
#include "agxml/TAgXML.h"
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "rules/Periods.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"
#include "store/Error.h"

namespace {

struct Recipient {
    QString name;
    QString shipperId;
};

// The current store's licence in the state among the firms the firm table shows.
Recipient licenceOf(const TuData& data, const QString& state) {
    const store::Table& firms = data.Firm;
    if (firms.active()) {
        for (int i = 0; i < firms.recordCount(); ++i) {
            const store::RowRef row = firms.rowAt(i);
            // In a licence record FirmID holds the state and StoreID the store that owns the
            // licence. The first match is taken.
            if (row.toInt(u"FirmType") == LicenseFirm && row.text(u"FirmID") == state &&
                row.text(u"StoreID") == data.firms.CurrentStoreID)
                return {row.text(u"FirmName"), row.text(u"FirmShipperID")};
        }
    }
    // With no licence or a closed table both texts are empty, which makes exportPeriod() use its
    // substitutes.
    return {};
}

// The store of the sale counts only when there is no current store. If the firm table is closed or
// gives a blank name, the store ID serves as the name.
QString senderNameOf(const TuData& data, const QString& saleStoreId) {
    const QString storeId =
        data.firms.CurrentStoreID.isEmpty() ? saleStoreId : data.firms.CurrentStoreID;
    QString name;
    if (data.Firm.active())
        name = data.Firm.lookup(QStringLiteral("FirmID"), storeId, QStringLiteral("FirmName"));
    return name.trimmed().isEmpty() ? storeId : name;
}

void addFees(TAgXML& report, const PeriodTaxes& taxes) {
    const std::pair<const char*, double> fees[] = {
        {"Tonnage Tax", taxes.tonTax}, {"Inspection Fee", taxes.tonFee},
        {"Nitrogen Fee", taxes.nTax},  {"Phosphate Fee", taxes.pTax},
        {"Lime Fee", taxes.limeFee},
    };
    for (const auto& [name, total] : fees) {
        if (total > 0)
            report.DoFees(QString::fromLatin1(name), total, QStringLiteral("USD"));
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
        // A field without an AgXML name has no element, and the quantity is split by use further
        // down.
        if (!*f.agxmlName || f.field == SalesField::QUANTITY)
            continue;
        // DetailValue() gives a pointer to a member, so the sales layout decides which member of
        // the report takes the value.
        report.*TAgXML::DetailValue(f.agxmlElement()) =
            f.decimals > 0 ? decimalOf(sale, f.field) : sale[f.field];
    }
    report.FertName = sale.GRADE;
    // A stored USE of 1 means farm, whereas SaleInput has 0 for it. Text that is not a number
    // reads as 0 and so counts as non-farm.
    const bool farm = sale.USE.trimmed().toInt() == 1;
    const QString tons = decimalOf(sale, SalesField::QUANTITY);
    // Both are set for every sale, since the object still holds the values of the sale before.
    // With USE "2" Farm becomes 0 and NonFarm takes the tons.
    report.Farm = farm ? tons : QStringLiteral("0");
    report.NonFarm = farm ? QStringLiteral("0") : tons;
    report.Lime = QStringLiteral("0");
}

// Blanks around the number are accepted, so " 03" reads as 3; an empty text is refused like any
// other that is not a whole number.
int periodNumberOf(const QString& period) {
    bool read = false;
    const int number = period.trimmed().toInt(&read);
    if (!read)
        throw store::Error(
            QStringLiteral("'%1' is not a valid integer value (PERIOD).").arg(period));
    return number;
}

// Guards the reading of row 0 when the report is named after its first sale.
const store::Table& requireShownSales(const TuData& data) {
    const store::Table& sales = data.UFTRS;
    if (!sales.active() || sales.recordCount() == 0)
        throw store::Error(QStringLiteral("The report period holds no sale to export."));
    return sales;
}

AgXMLExportResult exportPeriod(TuData& data, const QString& shipperIdFallback,
                               const AgXMLExportPeriod& chosen, const QString& saleStoreId) {
    const store::Table& sales = data.UFTRS;
    const int period = periodNumberOf(chosen.period);
    // A period without sales (a zero-tonnage report) takes its months and rates from its state.
    if (!SelectState(data.cStates, chosen.state) && sales.recordCount() == 0)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(chosen.state));
    // The months and the tax rates both come from this row, so the state has to be selected before
    // it is read.
    const store::RowRef stateRow = data.cStates.current();
    const ReportingRules rules = ReportingRulesOf(stateRow);

    TAgXML report(data.UsrPath);
    report.SubmissionDateTime = AgXMLNow();
    // The year comes first because both months are worked out from it.
    report.ReportingYear = ReportYearOf(rules, chosen.fertYear, period);
    report.FromYearMonth = FromMonthOf(rules, report.ReportingYear, period);
    report.ThruYearMonth = ThruMonthOf(rules, report.ReportingYear, period);
    report.FromName = senderNameOf(data, saleStoreId);
    const Recipient licence = licenceOf(data, chosen.state);
    report.ToName = licence.name.trimmed().isEmpty()
                        ? chosen.state + QStringLiteral(" Department of Ag")
                        : licence.name;
    // Trimmed at each step, so that a number made of blanks falls through to the next choice.
    report.ShipperID = licence.shipperId.trimmed();
    if (report.ShipperID.isEmpty())
        report.ShipperID = shipperIdFallback.trimmed();
    if (report.ShipperID.isEmpty())
        report.ShipperID = QStringLiteral("000000");

    // One name in its cleaned form serves as document ID, file name and result, so the three
    // agree.
    const QString baseName = SafeReportBaseName(chosen.baseName);
    report.DocumentIdentifier = baseName;

    report.DoAgXML();
    // The sums cover all the sales shown, at the rates of the one selected state.
    addFees(report, SumPeriodTaxes(sales, TaxRatesOf(stateRow)));
    report.DoPartners();
    for (int i = 0; i < sales.recordCount(); ++i) {
        setDetail(report, SalesRecordOf(sales.rowAt(i)));
        report.Details();
    }
    report.SaveXML(baseName);
    return {baseName, report.fileNameOf(baseName)};
}

} // namespace

AgXMLExportResult ExportAgXML(TuData& data, const QString& shipperIdFallback) {
    const SalesRecord first = SalesRecordOf(requireShownSales(data).rowAt(0));
    const int period = periodNumberOf(first.PERIOD);
    // The period is written from its number, so "3" and "03" give the same name: AL, 3 padded to
    // "03", "16" out of "2016" and shipper 123456 make AL0316123456.
    const QString baseName = first.STATE +
                             QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0')) +
                             first.FERTYEAR.mid(2, 2) + first.SHIPPERID;
    return exportPeriod(data, shipperIdFallback,
                        {first.STATE, first.PERIOD, first.FERTYEAR, baseName}, first.StoreID);
}

AgXMLExportResult ExportAgXML(TuData& data, const QString& shipperIdFallback,
                              const AgXMLExportPeriod& chosen) {
    store::Table& sales = data.UFTRS;
    // Opened when needed, so that a count of 0 below means an empty view and not a closed table.
    if (!sales.active())
        sales.open();
    // Without a sale to name a store, the current store is the sender.
    const QString storeId =
        sales.recordCount() > 0 ? SalesRecordOf(sales.rowAt(0)).StoreID : data.firms.CurrentStoreID;
    return exportPeriod(data, shipperIdFallback, chosen, storeId);
}
