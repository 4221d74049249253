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

// The name of the store's licence in the state; empty without one.
QString licenceNameOf(const TuData& data, const QString& storeId, const QString& state) {
    const std::optional<store::Record> licence = StoreLicenceRecordIn(data, storeId, state);
    return licence ? store::RowRef(&data.Firm, &*licence).text(u"FirmName") : QString();
}

QString senderNameOf(const TuData& data, const QString& storeId) {
    const std::optional<store::Record> record = StoreRecordOf(data, storeId);
    const QString name = record ? store::RowRef(&data.Firm, &*record).text(u"FirmName") : QString();
    return name.trimmed().isEmpty() ? storeId : name;
}

// The period's five fees by the state's rules, each that is above zero.
void addFees(TAgXML& report, const PeriodFees& fees) {
    for (const FeeType fee : allFeeTypes) {
        const double total = fees.feeTotalInCents(fee);
        if (total > 0)
            report.DoFees(FeeTypeName(fee), total, QStringLiteral("USD"));
    }
}

// The detail values of the sale's fields that have an element of their own, each with its
// place in the report and its decimals; and the fields a detail reads.
struct DetailFields {
    struct Value {
        int field; // -1 for a later field the table lacks, which reads empty
        QString TAgXML::*value;
        int decimals;
    };
    std::vector<Value> values;
    int grade, use, quantity;
    std::vector<int> read;

    explicit DetailFields(const SalesFieldIndexes& at)
        : grade(at[SalesField::GRADE]), use(at[SalesField::USE]),
          quantity(at[SalesField::QUANTITY]) {
        for (const SalesFieldLayout& f : SalesLayout()) {
            if (!*f.agxmlName || f.field == SalesField::QUANTITY)
                continue;
            values.push_back({at[f.field], TAgXML::DetailValue(f.agxmlElement()), f.decimals});
            if (at[f.field] >= 0)
                read.push_back(at[f.field]);
        }
        read.insert(read.end(), {grade, use, quantity});
    }
};

void setDetail(TAgXML& report, const store::RowRef& sale, const DetailFields& fields) {
    // Every field with an element of its own: a number as a decimal, a code as stored. The
    // quantity is the farm or the non-farm use's, by the sale's use.
    for (const DetailFields::Value& v : fields.values) {
        const QString text = v.field >= 0 ? sale.text(v.field) : QString();
        report.*v.value = v.decimals > 0 ? AgXMLDecimal(text, v.decimals) : text;
    }
    report.FertName = sale.text(fields.grade);
    const bool farm = sale.text(fields.use).trimmed().toInt() == 1;
    const QString tons =
        AgXMLDecimal(sale.text(fields.quantity), LayoutOf(SalesField::QUANTITY).decimals);
    report.Farm = farm ? tons : QStringLiteral("0");
    report.NonFarm = farm ? QStringLiteral("0") : tons;
    report.Lime = QStringLiteral("0");
}

} // namespace

AgXMLExportResult ExportAgXML(TuData& data, const Period& period, const QString& baseName) {
    const PeriodSales ofPeriod = Ledger(data).sales(period);
    const store::Table& sales = ofPeriod.table();
    if (!StateRowOf(data, period.state))
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(period.state));

    TAgXML report(data.UsrPath);
    report.SubmissionDateTime = AgXMLNow();
    // The period's own months, under the rule its sales were recorded under, which may not be
    // the state's rule now.
    report.ReportingYear = QString::number(period.first.year());
    report.FromYearMonth = period.first.toString(QStringLiteral("yyyy-MM"));
    report.ThruYearMonth = period.last.toString(QStringLiteral("yyyy-MM"));
    report.FromName = senderNameOf(data, period.storeId);
    const QString licenceName = licenceNameOf(data, period.storeId, period.state);
    report.ToName = licenceName.trimmed().isEmpty()
                        ? period.state + QStringLiteral(" Department of Ag")
                        : licenceName;
    // The licence of the state names the documents of the state, as it names its files.
    report.ShipperID = ShipperIDOf(data, period.storeId, period.state);
    const QString name =
        SafeReportBaseName(baseName.isEmpty() ? ReportFileBaseName(data, period) : baseName);
    report.DocumentIdentifier = name;

    report.DoAgXML();
    addFees(report, FeesOfPeriod(data, period, sales));
    report.DoPartners();
    report.BeginXML(name);
    const DetailFields fields{SalesFieldIndexes(sales)};
    sales.forEachShownRow(
        [&](const store::RowRef& sale) {
            setDetail(report, sale, fields);
            report.Details();
        },
        fields.read);
    report.EndXML();
    return {name, report.fileNameOf(name)};
}
