/*
 * Works out the texts of the sales table's calculated columns from the stored fields of one row.
 * The container and use columns share tonsWhen, which shows the row's tons in the column its code
 * belongs to and zero in the others; a quantity that is not a number leaves them blank.
 */
#include "data/DealerLocale.h"
#include "data/TuData.h"
#include "store/FieldValue.h"

#include <optional>

namespace {

// Divides the stored quantity by 1000, so 2500 becomes 2.5 tons.
std::optional<double> tonsOf(const store::RowRef& row) {
    const auto quantity = store::value::parseNumber(row.text(QStringLiteral("QUANTITY")));
    if (!quantity)
        return std::nullopt;
    return *quantity / 1000;
}

std::optional<qint64> codeOf(const store::RowRef& row, const QString& field) {
    return store::value::parseInteger(row.text(field));
}

// Tons when the coded field passes the test, "0" otherwise; nothing when the quantity is not
// a number.
template <typename Test>
QString tonsWhen(const store::RowRef& row, const QString& field, Test test) {
    const auto tons = tonsOf(row);
    if (!tons)
        return {};
    const auto code = codeOf(row, field);
    // A code that is not a whole number counts as a failed test, and the test runs only when there
    // is a code to read.
    return generalNumberText(code && test(*code) ? *tons : 0.0);
}

} // namespace

// Joining state AL and county 077 gives the key AL077 to look up.
QString TuData::UFTRSCountyNameGetText(const store::RowRef& row) const {
    return cCounties.lookup(QStringLiteral("COUNTYKEY"), UFTRSCountyKeyGetText(row),
                            QStringLiteral("COUNTYNAME"));
}

QString TuData::UFTRSCountyKeyGetText(const store::RowRef& row) const {
    return row.text(QStringLiteral("STATE")) + row.text(QStringLiteral("COUNTY"));
}

QString TuData::UFTRSFertCode2GetText(const store::RowRef& row) const {
    return row.text(QStringLiteral("FERTCODE"));
}

QString TuData::UFTRSTonsGetText(const store::RowRef& row) const {
    const auto tons = tonsOf(row);
    return tons ? generalNumberText(*tons) : QString();
}

QString TuData::UFTRSBagGetText(const store::RowRef& row) const {
    return tonsWhen(row, QStringLiteral("CONTAINER"), [](qint64 c) { return c == 1; });
}

QString TuData::UFTRSBulkGetText(const store::RowRef& row) const {
    return tonsWhen(row, QStringLiteral("CONTAINER"), [](qint64 c) { return c == 2; });
}

QString TuData::UFTRSLiqGetText(const store::RowRef& row) const {
    return tonsWhen(row, QStringLiteral("CONTAINER"), [](qint64 c) { return c == 3; });
}

QString TuData::UFTRSFarmGetText(const store::RowRef& row) const {
    return tonsWhen(row, QStringLiteral("USE"), [](qint64 u) { return u == 1; });
}

// Every use code from 2 upwards counts here, while 0 or a blank use puts the tons in neither use
// column.
QString TuData::UFTRSNonFarmGetText(const store::RowRef& row) const {
    return tonsWhen(row, QStringLiteral("USE"), [](qint64 u) { return u >= 2; });
}
