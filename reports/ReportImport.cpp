#include "reports/ReportImport.h"

#include "agxml/TAgXML.h"
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "reports/CsvReader.h"
#include "reports/ReportFile.h"
#include "reports/SaleCodes.h"
#include "reports/StdRecord.h"
#include "rules/NumberText.h"
#include "rules/Period.h"
#include "rules/Periods.h"
#include "rules/ShipperId.h"
#include "rules/StateRules.h"
#include "store/Error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace {

void showAllSales(store::Table& sales) {
    sales.close();
    sales.setFiltered(false);
    sales.open();
}

struct ReportParty {
    QString state;
    QString shipper;
};

// The state and shipper ID a report name gives ("GA1416654321": state, period, two-digit year
// and shipper ID); nothing for another text.
std::optional<ReportParty> partyOfReportName(const QString& text) {
    static const QRegularExpression reportName(QStringLiteral("^([A-Za-z]{2})\\d{4}(\\d{6})$"));
    const QRegularExpressionMatch m = reportName.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return ReportParty{m.captured(1).toUpper(), m.captured(2)};
}

// The report's state and shipper ID. The state is the recipient's, when the document gives a
// state of the states table, else that of the report name the file's name or else the
// document's identifier is. The shipper ID is the recipient's "Shipper ID", else that report
// name's, else the document's sender's own; it must be one to six digits wherever it comes
// from. Selects the state in cStates.
ReportParty resolveParty(TuData& data, const TAgXML& report, const QString& name,
                         const QString& filePath) {
    const auto known = [&data](const QString& state) {
        return !state.isEmpty() && SelectState(data.cStates, state);
    };
    std::optional<ReportParty> byName = partyOfReportName(name);
    if (byName && !known(byName->state))
        byName.reset();
    std::optional<ReportParty> byIdentifier = partyOfReportName(report.HeaderIdentifier);
    if (byIdentifier && !known(byIdentifier->state))
        byIdentifier.reset();
    // A file named as the report of one state or shipper that holds another's is refused: its
    // name and its content cannot both be right.
    if (byName) {
        const QString documentState = known(report.ToState) ? report.ToState
                                      : byIdentifier        ? byIdentifier->state
                                                            : QString();
        const QString documentShipper =
            ShipperIdOfTyped(report.ShipperID.trimmed())
                .value_or(byIdentifier ? byIdentifier->shipper : QString());
        const auto refuse = [&](const char* what, const QString& ofName,
                                const QString& ofDocument) {
            throw store::Error(
                QStringLiteral("The AgXML file \"%1\" is named as a report of the %2 %3, but the "
                               "document names the %2 %4: rename the file as its report or "
                               "import the right one.")
                    .arg(filePath, QLatin1String(what), ofName, ofDocument));
        };
        if (!documentState.isEmpty() && documentState != byName->state)
            refuse("state", byName->state, documentState);
        if (!documentShipper.isEmpty() && documentShipper != byName->shipper)
            refuse("shipper ID", byName->shipper, documentShipper);
    }
    const std::optional<ReportParty> named = byName ? byName : byIdentifier;

    ReportParty party;
    if (known(report.ToState))
        party.state = report.ToState;
    else if (named)
        party.state = named->state;
    else
        throw store::Error(
            QStringLiteral("The AgXML file \"%1\" names no state of the states table: %2, and "
                           "neither its name \"%3\" nor its identifier \"%4\" is a report name "
                           "(state, period, year and shipper ID, as GA1416654321).")
                .arg(filePath,
                     report.ToState.isEmpty()
                         ? QStringLiteral("its recipient gives none")
                         : QStringLiteral("its recipient's state \"%1\" is none")
                               .arg(report.ToState),
                     name, report.HeaderIdentifier));

    QString shipper = report.ShipperID;
    QString from = QStringLiteral("its recipient's Shipper ID");
    if (shipper.isEmpty() && named) {
        shipper = named->shipper;
        from = QStringLiteral("its report name");
    }
    if (shipper.isEmpty()) {
        shipper = report.FromID;
        from = QStringLiteral("its sender's identifier");
    }
    const std::optional<QString> shipperId = ShipperIdOfTyped(shipper.trimmed());
    if (!shipperId)
        throw store::Error(
            shipper.isEmpty()
                ? QStringLiteral("The AgXML file \"%1\" gives no shipper ID: neither its "
                                 "recipient, nor a report name, nor its sender names one.")
                      .arg(filePath)
                : QStringLiteral("The AgXML file \"%1\" gives the shipper ID \"%2\" (%3), which "
                                 "is not one to six digits.")
                      .arg(filePath, shipper, from));
    party.shipper = *shipperId;
    SelectState(data.cStates, party.state);
    return party;
}

// A use quantity of the document in thousandths of a ton, checked as every quantity is (plain
// decimal digits, no sign or exponent, no more decimals than the quantity keeps); empty counts
// as nothing.
qint64 thousandthsOf(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty())
        return 0;
    const SalesFieldLayout& quantity = LayoutOf(SalesField::QUANTITY);
    try {
        // The digits come back with the decimal point implied: "12.5" becomes 12500.
        return ZeroFillChecked(text, quantity.width, quantity.decimals).toLongLong();
    } catch (const store::Error& e) {
        throw store::Error(QStringLiteral("%1: %2").arg(what, e.message()));
    }
}

// A detail gives every value afresh: nothing is left from the one before.
void clearDetailValues(TAgXML& report) {
    // A value read per detail but left out of this list could carry over into a detail that lacks
    // its element.
    for (QString* value :
         {&report.FertCode,  &report.FertName, &report.N,       &report.P,    &report.K,
          &report.Ca,        &report.Mg,       &report.S,       &report.Cl,   &report.B,
          &report.Cu,        &report.Fe,       &report.Mn,      &report.Zn,   &report.Mo,
          &report.Container, &report.Farm,     &report.NonFarm, &report.Lime, &report.County})
        value->clear();
}

// The detail's quantity: its farm and non-farm uses' tons, added exactly, as a plain decimal
// text.
QString quantityOfDetail(const TAgXML& report) {
    // Whole thousandths keep the sum free of binary rounding: 1.5 and 0.25 tons are 1500 + 250 =
    // 1750. The sum goes back to a decimal text because saleOfDetail passes it to ZeroFillChecked
    // like the other fields.
    const qint64 thousandths = thousandthsOf(report.Farm, QStringLiteral("Farm")) +
                               thousandthsOf(report.NonFarm, QStringLiteral("NonFarm"));
    return ImpliedToDecimal(QString::number(thousandths), LayoutOf(SalesField::QUANTITY).decimals);
}

SalesRecord saleOfDetail(const TAgXML& report, const QString& storeId, const ReportParty& party,
                         const QString& period) {
    SalesRecord r;
    // Every field with an element of its own, in the layout's order, zero-filled to its width
    // and decimals; a value that does not fit is refused, named by its element.
    for (const SalesFieldLayout& f : SalesLayout()) {
        // A field with an empty element name is not read from the detail.
        if (!*f.agxmlName)
            continue;
        const QString text = f.field == SalesField::QUANTITY
                                 ? quantityOfDetail(report)
                                 : report.*TAgXML::DetailValue(f.agxmlElement());
        try {
            r[f.field] = ZeroFillChecked(text, f.width, f.decimals);
        } catch (const store::Error& e) {
            throw store::Error(QStringLiteral("%1: %2").arg(f.agxmlElement(), e.message()));
        }
    }
    r.StoreID = storeId;
    r.REFNUM = MakeRefNum();
    r.SHIPPERID = party.shipper;
    r.STATE = party.state;
    r.FERTYEAR = report.FertYear;
    r.PERIOD = period;
    r.UNITS = QStringLiteral("1");
    r.GRADE = report.N + QLatin1Char('-') + report.P + QLatin1Char('-') + report.K;
    // Non-farm tons above zero decide the use of the whole sale, also beside farm tons: 3 farm and
    // 0.5 non-farm tons give one record of 3.5 tons with USE "2".
    r.USE = thousandthsOf(report.NonFarm, QStringLiteral("NonFarm")) > 0 ? QStringLiteral("2")
                                                                         : QStringLiteral("1");
    r.PESTICIDE = QStringLiteral("1");
    r.TAXCODE = QStringLiteral("1");
    // Looks at the record's zero-filled code, not the document's text, so it has to follow the
    // loop.
    r.CUSTOMMIX = r.FERTCODE == u"000" ? QStringLiteral("2") : QStringLiteral("1");
    r.SECONDARY = QStringLiteral("2");
    return r;
}

} // namespace

QString MakeRefNum(const QDateTime& moment) {
    // The digits from month to second are read as one number and written in hexadecimal: 1 January
    // 00:00:00 is 101000000, or 6052340, padded to "06052340". The largest, 1231235959, is
    // 49632B77, so 8 digits suffice. The year is left out, and moments within the same second give
    // the same text.
    const qulonglong stamp = moment.toString(QStringLiteral("MMddHHmmss")).toULongLong();
    return QString::number(stamp, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

QString XMLFileKey(const QString& name, const QString& currentStoreId) {
    if (name.size() < 6)
        return name;
    bool ok = false;
    // A number in the fifth and sixth characters marks a name that starts like a base name:
    // "AL0116" with anything after it becomes "AL0116" plus the store's ID. Other names are their
    // own key.
    name.mid(4, 2).toInt(&ok);
    return ok ? name.left(6) + currentStoreId : name;
}

std::optional<ReportFileKind> ReportFileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt")
        return ReportFileKind::Std;
    if (suffix == u"csv")
        return ReportFileKind::Csv;
    if (suffix == u"xml")
        return ReportFileKind::AgXml;
    return std::nullopt;
}

int ImportAgXML(TuData& data, const QString& filePath, ReportImportOptions options) {
    TAgXML report(data.UsrPath);
    report.LoadXML(filePath);
    const QString name = QFileInfo(filePath).completeBaseName();
    const ReportParty party = resolveParty(data, report, name, filePath);

    bool monthRead = false;
    bool yearRead = false;
    const int month = report.FromYearMonth.mid(5, 2).toInt(&monthRead);
    const int year = report.FromYearMonth.left(4).toInt(&yearRead);
    const QDate firstDay(year, month, 1);
    if (!monthRead || !yearRead || !firstDay.isValid())
        throw store::Error(QStringLiteral("The AgXML file \"%1\" gives no month: \"%2\".")
                               .arg(filePath, report.FromYearMonth));
    // The period and fertilizer year are those of the report's months, in periods of the
    // frequency they span, under the reporting year of the report's state.
    const std::optional<ReportingRules> rules = RulesOfState(data, party.state);
    if (!rules)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(party.state));
    // A month read as a sale's date is: "1899-07" or "2115-07" would give another year's sales.
    if (const QString problem = SaleDateProblem(firstDay, rules->begMonth); !problem.isEmpty())
        throw store::Error(QStringLiteral("The AgXML file \"%1\" gives the month \"%2\": %3.")
                               .arg(filePath, report.FromYearMonth, problem));
    const QDate lastMonth = QDate::fromString(report.ThruYearMonth, QStringLiteral("yyyy-MM"));
    const std::optional<Period> held =
        PeriodOfMonths(data, data.firms.CurrentStoreID, party.state, firstDay,
                       lastMonth.isValid() ? std::optional(lastMonth) : std::nullopt);
    if (!held)
        throw store::Error(QStringLiteral("The AgXML file \"%1\" gives no period: \"%2\".")
                               .arg(filePath, report.FromYearMonth));
    const QString period = held->period;
    report.FertYear = held->fertYear;
    try {
        report.CheckDetails();
    } catch (const store::Error& e) {
        throw store::Error(QStringLiteral("The AgXML file \"%1\": %2").arg(filePath, e.message()));
    }

    const KnownPlaces places(data);
    showAllSales(data.UFTRS);
    // Each detail becomes a row as the walk reaches it, so that a file of many details is never
    // held whole as sales; a detail refused takes every row of the file back out.
    ReportFileImport import(data, data.firms.CurrentStoreID, AgXmlFileFields(), options);
    while (!report.EndOfDetail()) {
        clearDetailValues(report);
        report.DoDetail();
        try {
            SalesRecord sale = saleOfDetail(report, data.firms.CurrentStoreID, party, period);
            CheckSaleRecord(sale, places);
            import.append(sale);
        } catch (const store::Error& e) {
            throw store::Error(
                QStringLiteral("The AgXML file \"%1\", detail %2: %3")
                    .arg(filePath, QString::number(import.appended() + 1), e.message()));
        }
        report.NextDetail();
    }
    import.save();
    return import.appended();
}

int ImportReportFile(TuData& data, const QString& filePath, ReportFileKind kind,
                     ReportImportOptions options) {
    store::Table& sales = data.UFTRS;
    showAllSales(sales);
    const QString storeId = data.firms.CurrentStoreID;
    int appended = 0;
    try {
        switch (kind) {
        case ReportFileKind::Std: {
            ReportFileLines lines(filePath);
            appended = ReadStdRecords(data, lines, storeId, options);
            break;
        }
        case ReportFileKind::Csv: {
            ReportFileLines lines(filePath);
            appended = ReadCsvReport(data, QFileInfo(filePath).completeBaseName(), lines, storeId,
                                     options);
            break;
        }
        case ReportFileKind::AgXml:
            appended = ImportAgXML(data, filePath, options);
            break;
        }
    } catch (...) {
        showAllSales(sales);
        throw;
    }
    showAllSales(sales);
    // Counted by the import: the table may also hold what other programs saved meanwhile.
    return appended;
}

std::vector<ListedReportFile> ListReportFiles(TuData& data, ReportFileKind kind) {
    const QString extension = ReportFileExtension(kind);
    const QDir folder(data.UsrPath);
    // Qt matches the pattern without regard to case unless told otherwise, so a name ending in
    // capitals is listed too; cutting the extension off by its length works for either spelling.
    const QStringList names = folder.entryList(
        {QLatin1Char('*') + extension}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::vector<ListedReportFile> files;
    for (const QString& name : names) {
        // A hidden file named only with the extension has no base name and is passed over.
        if (name.size() <= extension.size())
            continue;
        const QString baseName = name.chopped(extension.size());
        const QString key = kind == ReportFileKind::AgXml
                                ? XMLFileKey(baseName, data.firms.CurrentStoreID)
                                : baseName;
        files.push_back({baseName, ReportLabel(data, key)});
    }
    return files;
}

QString ReportFileText(const QString& path, ReportFileKind kind) {
    // The text kinds go through the line reader, with its length limit and any kind of line end
    // turned into one line feed; AgXML is taken whole, as UTF-8.
    if (kind != ReportFileKind::AgXml)
        return ReadReportFileLines(path).join(QLatin1Char('\n'));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}
