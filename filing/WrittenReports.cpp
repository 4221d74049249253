#include "filing/WrittenReports.h"

#include "agxml/TAgXML.h"
#include "data/SalesLayout.h"
#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "ledger/ReportNames.h"
#include "reports/CsvFormat.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "rules/NumberText.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "rules/ShipperId.h"
#include "store/Error.h"

#include <QFileInfo>

namespace {

// Each detail against the sale in the same place, in the stored form the import gives it.
bool sameDetails(TuData& data, const store::Table& sales, const QString& path) {
    TAgXML report(data.UsrPath);
    report.LoadXML(path);
    int i = 0;
    for (; !report.EndOfDetail(); report.NextDetail(), ++i) {
        if (i >= sales.recordCount())
            return false;
        report.DoDetail();
        const store::RowRef sale = sales.rowAt(i);
        const double farm = report.Farm.trimmed().isEmpty() ? 0 : report.Farm.toDouble();
        const double nonFarm = report.NonFarm.trimmed().isEmpty() ? 0 : report.NonFarm.toDouble();
        const bool farmUse = sale.text(u"USE").trimmed().toInt() == 1;
        // A detail's value against the sale's field, in the field's width and decimals.
        const auto differs = [&sale](const QString& value, SalesField field) {
            const SalesFieldLayout& layout = LayoutOf(field);
            return ZeroFillChecked(value, layout.width, layout.decimals) !=
                   sale.text(layout.fieldName());
        };
        if (differs(report.FertCode, SalesField::FERTCODE) ||
            differs(report.County, SalesField::COUNTY) ||
            report.Container != sale.text(u"CONTAINER") || differs(report.N, SalesField::N) ||
            differs(report.P, SalesField::P) || differs(report.K, SalesField::K) ||
            differs(QString::number(farm + nonFarm, 'g', 15), SalesField::QUANTITY) ||
            farmUse != (nonFarm == 0))
            return false;
    }
    return i == sales.recordCount();
}

bool holdsSales(TuData& data, const store::Table& sales, const QString& path, ReportFileKind kind) {
    try {
        if (kind == ReportFileKind::AgXml)
            return sameDetails(data, sales, path);
        const QStringList lines = ReadReportFileLines(path);
        if (kind == ReportFileKind::Csv)
            return lines == CsvFileLines(sales);
        const bool optional = !lines.isEmpty() && lines.first().size() == stdFullLength;
        return lines == StdRecordLines(sales, optional);
    } catch (const store::Error&) {
        return false;
    }
}

} // namespace

QStringList ReportBaseNamesOf(const TuData& data, const Period& period, const store::Table& sales) {
    const QString baseName = ReportFileBaseName(data, period);
    const QString prefix = baseName.left(6);
    QStringList shippers{baseName.mid(6)};
    if (const auto licence = ShipperIdOfTyped(
            StoreLicenceIn(data, period.storeId, period.state).value_or(QString())))
        shippers.append(*licence);
    // Files written before the licence named them carry the store's own shipper ID.
    if (const auto own = ShipperIdOfTyped(StoreShipperId(data, period.storeId).value_or(QString())))
        shippers.append(*own);
    for (int i = 0; i < sales.recordCount(); ++i)
        shippers.append(sales.rowAt(i).text(u"SHIPPERID"));
    QStringList names;
    for (const QString& shipper : shippers) {
        const QString name = SafeReportBaseName(prefix + shipper);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

WrittenReport NewestReportOf(TuData& data, const Period& period, const store::Table& sales) {
    WrittenReport newest;
    ReportFileKind newestKind = ReportFileKind::Std;
    QDateTime newestTime;
    for (const QString& name : ReportBaseNamesOf(data, period, sales)) {
        for (const ReportFileKind kind :
             {ReportFileKind::Std, ReportFileKind::Csv, ReportFileKind::AgXml}) {
            const QFileInfo file(ReportFilePath(data, name, kind));
            if (file.exists() && (newest.path.isEmpty() || file.lastModified() > newestTime)) {
                newest.path = file.filePath();
                newestKind = kind;
                newestTime = file.lastModified();
            }
        }
    }
    if (!newest.path.isEmpty())
        newest.holdsShownSales = holdsSales(data, sales, newest.path, newestKind);
    return newest;
}
