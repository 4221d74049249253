#include "rules/ReportTable.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/FileNames.h"

#include <charconv>
#include <cmath>

namespace {

// The number of a stored text as the table engine reads it (its error when it is none);
// plain digits are read directly, as they are in every row the system writes.
double numberOf(QByteArrayView raw) {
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
    const QString file = data.UsrPath + tables::reportFile;
    if (store::files::exists(file)) {
        data.Report.close();
        QString reason;
        if (!store::files::remove(file, &reason))
            throw store::Error(QStringLiteral("Cannot delete \"%1\": %2").arg(file, reason));
    }
    data.CreateReport();
}

QStringList FileReportTable(TuData& data, const TonnageSums& sums, const QString& stateName) {
    sums.WriteTo(data.Report);
    data.Report.close();
    return PrintReport(sums, stateName, data.cCounties);
}
