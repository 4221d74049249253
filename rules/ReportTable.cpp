#include "rules/ReportTable.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/FileNames.h"
#include "store/FileReplace.h"
#include "store/TableScopes.h"

#include <charconv>
#include <cmath>

namespace {

// The number of a stored text as the table engine reads it (its error when it is none);
// plain digits are read directly, as they are in every row the system writes.
double numberOf(QByteArrayView raw) {
    // At most 15 digits stay below 2^53, so the double is exact and whole cannot overflow. Once a
    // non-digit was met, whole means nothing and is dropped.
    if (!raw.isEmpty() && raw.size() <= 15) {
        qint64 whole = 0;
        bool digits = true;
        for (char c : raw) {
            digits = digits && c >= '0' && c <= '9';
            whole = whole * 10 + (c - '0');
        }
        if (digits)
            return double(whole);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // from_chars can stop early and also reads "inf" and "nan"; asking for the whole text and a
    // finite value sends those to toNumber.
    if (!raw.isEmpty() && ec == std::errc() && end == raw.data() + raw.size() &&
        std::isfinite(value))
        return value;
    return store::value::toNumber({}, raw);
}

int integerOf(QByteArrayView raw) {
    if (raw.size() == 1 && raw[0] >= '0' && raw[0] <= '9')
        return raw[0] - '0';
    return int(store::value::toInteger({}, raw));
}

} // namespace

// A field that AddSaleTons starts to read has to be added here too.
std::vector<SalesField> SaleTonsFields() {
    return {SalesField::QUANTITY, SalesField::CONTAINER, SalesField::USE,
            SalesField::STATE,    SalesField::K,         SalesField::P,
            SalesField::N,        SalesField::FERTCODE,  SalesField::COUNTY};
}

double AddSaleTons(TonnageSums& sums, const store::RowRef& row, const SalesFieldIndexes& at) {
    const double tons = numberOf(row.raw(at[SalesField::QUANTITY])) / 1000;
    const int container = integerOf(row.raw(at[SalesField::CONTAINER]));
    const int use = integerOf(row.raw(at[SalesField::USE]));
    sums.AddToReport(row.raw(at[SalesField::STATE]), use, container, tons,
                     row.raw(at[SalesField::K]), row.raw(at[SalesField::P]),
                     row.raw(at[SalesField::N]), row.raw(at[SalesField::FERTCODE]),
                     row.raw(at[SalesField::COUNTY]));
    return tons;
}

void MakeReportTableAnew(TuData& data) {
    store::Table& report = data.Report;
    if (report.active()) { // a report that stopped on the way: its rows are not written
        report.revertChanges();
        const store::HeldWrites unwritten(report);
        report.close();
    }
    data.CreateReport();
    // Filled in memory; FileReportTable writes it beside "Report.CDS" and renames it over the
    // file, so that a full disk or a killed report leaves the last report's table as it was.
    report.setFileName(QString());
}

QStringList FileReportTable(TuData& data, const TonnageSums& sums, const QString& stateName) {
    store::Table& report = data.Report;
    sums.WriteTo(report);
    QStringList lines = PrintReport(sums, stateName, data.cCounties);
    const QString path = store::files::resolve(data.UsrPath + tables::reportFile);
    try {
        store::files::replaceTableFile(
            path, [&report](const QString& temporary) { report.saveToFile(temporary); });
    } catch (const store::Error&) {
        report.revertChanges();
        report.close(); // without a file name: nothing is written
        report.setFileName(path);
        throw;
    }
    report.close(); // the file holds its rows; without a file name, close writes nothing
    report.setFileName(path);
    return lines;
}
