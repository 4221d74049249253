/*
 * Looks for the report files a period may have been written to, picks the one modified last and
 * tells whether it still matches the sales the table shows. The candidate names come first, built
 * from the period and the shipper IDs; each is then tried as a fixed-width, comma-separated and
 * AgXML file, and just the newest is opened and compared. Text files are checked against freshly
 * made lines and AgXML detail by detail, so file and table must have the same order. Nothing here
 * narrows the table: its filter must already show the period's sales.
 */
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
#include <QSet>

namespace {

// Each detail against the sale in the same place, in the stored form the import gives it.
bool sameDetails(TuData& data, const store::Table& sales, const QString& path) {
    TAgXML report(data.UsrPath);
    report.LoadXML(path);
    bool same = true;
    // The walk has no early way out, so once a difference is found the remaining sales are passed
    // over.
    sales.forEachShownRow([&](const store::RowRef& sale) {
        if (!same)
            return;
        // Fewer details in the file than sales in the table is a difference; the surplus the other
        // way is caught after the walk.
        if (report.EndOfDetail()) {
            same = false;
            return;
        }
        report.DoDetail();
        // Blank tonnages count as 0 so that the two can be added: Farm "12.5" with a blank NonFarm
        // gives 12.5 and matches a sale whose USE is 1. Fifteen significant digits keep binary
        // rounding out of the sum, so 0.1 + 0.2 is compared as 0.3.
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
            same = false;
        report.NextDetail();
    });
    return same && report.EndOfDetail();
}

bool holdsSales(TuData& data, const store::Table& sales, const QString& path, ReportFileKind kind) {
    try {
        if (kind == ReportFileKind::AgXml)
            return sameDetails(data, sales, path);
        return ReportFileLinesAre(sales, path, kind);
    } catch (const store::Error&) {
        // A file that cannot be read counts as not matching, so the caller gets an answer instead
        // of an exception.
        return false;
    }
}

} // namespace

bool ReportFileLinesAre(const store::Table& sales, const QString& path, ReportFileKind kind) {
    ReportFileLines file(path);
    QString line;
    bool more = file.next(line);
    if (kind == ReportFileKind::Csv) {
        if (!more || line != CsvHeaderLine(false))
            return false;
        more = file.next(line);
    }
    // The first line's length decides for the whole file whether lines are made with the optional
    // part, so a file mixing both lengths does not match.
    const bool optional = more && line.size() == stdFullLength;
    const SalesFieldIndexes at(sales);
    bool same = true;
    sales.forEachShownRow([&](const store::RowRef& sale) {
        if (!same)
            return;
        same = more && line == (kind == ReportFileKind::Csv ? CsvLine(sale, at, false)
                                                            : StdRecordLine(sale, at, optional));
        // Reading ends at the first missing line; a sale after that finds no line and makes the
        // result false.
        more = more && file.next(line);
    });
    return same && !more;
}

QStringList ReportBaseNamesOf(const TuData& data, const Period& period, const store::Table& sales) {
    const int shipper = sales.requireField(u"SHIPPERID");
    QStringList shippers;
    // The set drops repeated IDs while the list keeps them in the order the sales show them.
    QSet<QString> seen;
    sales.forEachShownRow(
        [&](const store::RowRef& sale) {
            const QString id = sale.text(shipper);
            if (!seen.contains(id)) {
                seen.insert(id);
                shippers.append(id);
            }
        },
        {shipper});
    return ReportBaseNamesOf(data, period, shippers);
}

QStringList ReportBaseNamesOf(const TuData& data, const Period& period,
                              const QStringList& saleShipperIds) {
    const QString baseName = ReportFileBaseName(data, period);
    // The first six characters are state and period, the rest the shipper ID: "AL0116123456"
    // splits into "AL0116" and "123456", and the other IDs are put behind the same prefix.
    const QString prefix = baseName.left(6);
    QStringList shippers{baseName.mid(6)};
    if (const auto licence = ShipperIdOfTyped(
            StoreLicenceIn(data, period.storeId, period.state).value_or(QString())))
        shippers.append(*licence);
    // Files written before the licence named them carry the store's own shipper ID.
    if (const auto own = ShipperIdOfTyped(StoreShipperId(data, period.storeId).value_or(QString())))
        shippers.append(*own);
    shippers += saleShipperIds;
    QStringList names;
    for (const QString& shipper : shippers) {
        const QString name = SafeReportBaseName(prefix + shipper);
        // Compared after the name is made fit for a file, so IDs that end in the same name are
        // looked up once.
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

WrittenReport NewestReportOf(TuData& data, const Period& period, const store::Table& sales) {
    return NewestReportOf(data, sales, ReportBaseNamesOf(data, period, sales));
}

WrittenReport NewestReportOf(TuData& data, const store::Table& sales,
                             const QStringList& baseNames) {
    WrittenReport newest;
    ReportFileKind newestKind = ReportFileKind::Std;
    QDateTime newestTime;
    for (const QString& name : baseNames) {
        for (const ReportFileKind kind :
             {ReportFileKind::Std, ReportFileKind::Csv, ReportFileKind::AgXml}) {
            const QFileInfo file(ReportFilePath(data, name, kind));
            // On equal times the file found first stays, so an earlier base name wins, and within
            // one name the order of the kinds.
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
