/*
 * Builds one sales record with its values as coded text, so codes keep their leading zeros.
 */
#include "tests/support/SampleSale.h"

SalesRecord SampleSale() {
    SalesRecord r;
    r.StoreID = QStringLiteral("0S1001");
    r.SHIPPERID = QStringLiteral("123456");
    r.STATE = QStringLiteral("AL");
    r.FERTYEAR = QStringLiteral("1516");
    r.PERIOD = QStringLiteral("01");
    r.FERTCODE = QStringLiteral("000");
    r.UNITS = QStringLiteral("1");
    r.GRADE = QStringLiteral("10-10-10");
    r.N = r.P = r.K = QStringLiteral("100");
    // Thousandths of a ton, padded to nine digits: 000002500 is 2.5 tons.
    r.QUANTITY = QStringLiteral("000002500");
    r.CONTAINER = QStringLiteral("2");
    r.USE = r.PESTICIDE = r.TAXCODE = QStringLiteral("1");
    r.COUNTY = QStringLiteral("077");
    return r;
}
