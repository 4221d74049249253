/*
 * Checks the conversions between stored values and the text forms used in AgXML: fixed-width
 * digits to decimals, product codes without their padding, times with an offset from UTC, and
 * doubles as plain numbers. The tables hold the edge cases, and the expected text is compared
 * exactly, since another spelling of the same number would change the written report.
 */
#include "agxml/AgXMLValues.h"

#include "tests/QtPrinters.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

struct DecimalCase {
    const char* text;
    int decimals;
    const char* expected;
};

class AgXMLDecimalOf : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(AgXMLDecimalOf, ZeroFilledText) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(AgXMLDecimal(QString::fromLatin1(c.text), c.decimals),
              QString::fromLatin1(c.expected))
        << '"' << c.text << "\" with " << c.decimals << " decimals";
}

// The last digits, as many as the decimals given, form the fraction. It is dropped if it is all
// zeros and otherwise kept whole: 0150 with 2 decimals gives 1.50, and 100 with 1 gives 10. A
// whole part of zero is left out, so 005 gives .5. Blank text counts as 0. Text shorter than the
// fraction is not padded: 5 with 2 decimals gives .5, not .05.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgXMLDecimalOf,
    ::testing::Values(DecimalCase{"105", 1, "10.5"}, DecimalCase{"100", 1, "10"},
                      DecimalCase{"000", 1, "0"}, DecimalCase{"005", 1, ".5"},
                      DecimalCase{"0150", 2, "1.50"}, DecimalCase{"0005", 2, ".05"},
                      DecimalCase{"0010", 3, ".010"}, DecimalCase{"000002500", 3, "2.500"},
                      DecimalCase{"000002000", 3, "2"}, DecimalCase{"", 2, "0"},
                      DecimalCase{"   ", 1, "0"}, DecimalCase{"5", 2, ".5"},
                      DecimalCase{"1234", 1, "123.4"}));

struct CodeCase {
    const char* fertCode;
    const char* expected;
};

class ProductCodeOf : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ProductCodeOf, MaterialCode) {
    EXPECT_EQ(AgXMLProductCode(QString::fromLatin1(GetParam().fertCode)),
              QString::fromLatin1(GetParam().expected));
}

// In these cases at most two leading zeros go and the last digit stays: 000 gives 0, but 0001
// gives 01. Empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, ProductCodeOf,
                         ::testing::Values(CodeCase{"001", "1"}, CodeCase{"010", "10"},
                                           CodeCase{"000", "0"}, CodeCase{"100", "100"},
                                           CodeCase{"0", "0"}, CodeCase{"", ""},
                                           CodeCase{"0001", "01"}, CodeCase{"05", "5"}));

TEST(AgXMLDateTime, CarriesTheOffsetFromUtc) {
    const QDate date(2015, 10, 5);
    const QTime time(14, 30, 15, 123);
    EXPECT_EQ(AgXMLDateTime(QDateTime(date, time, QTimeZone(-5 * 3600))),
              QStringLiteral("2015-10-05T14:30:15.123-05:00"));
    // An offset with a half hour shows that minutes are not lost, and the case of -09:30 that the
    // sign covers hours and minutes together.
    EXPECT_EQ(AgXMLDateTime(QDateTime(date, time, QTimeZone(5 * 3600 + 30 * 60))),
              QStringLiteral("2015-10-05T14:30:15.123+05:30"));
    EXPECT_EQ(AgXMLDateTime(QDateTime(date, time, QTimeZone(-(9 * 3600 + 30 * 60)))),
              QStringLiteral("2015-10-05T14:30:15.123-09:30"));
    // UTC is written as Z and not as +00:00, and 7 milliseconds are padded to three digits.
    EXPECT_EQ(AgXMLDateTime(QDateTime(date, QTime(0, 0, 0, 7), Qt::UTC)),
              QStringLiteral("2015-10-05T00:00:00.007Z"));
}

TEST(AgXMLDateTime, NowIsLocalTimeWithTheLocalOffset) {
    const QDateTime before = QDateTime::currentDateTime();
    const QString now = AgXMLNow();
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)"));
    ASSERT_TRUE(form.match(now).hasMatch()) << now.toStdString();
    const QDateTime read = QDateTime::fromString(now, Qt::ISODateWithMs);
    // Two seconds allow for the time between the two clock readings. A result in UTC labelled as
    // local time would be off by hours, except where the local offset is zero.
    EXPECT_LE(std::abs(before.secsTo(read)), 2) << now.toStdString();
    EXPECT_EQ(read.offsetFromUtc(), before.offsetFromUtc());
}

struct NumberCase {
    double value;
    const char* expected;
};

class AgXMLNumberOf : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AgXMLNumberOf, Amount) {
    EXPECT_EQ(AgXMLNumber(GetParam().value), QString::fromLatin1(GetParam().expected))
        << GetParam().value;
}

// Numbers are rounded to 15 significant digits, which turns 0.1 + 0.2 into 0.3 and gives one third
// fifteen threes. Neither 1e20 nor 0.000125 may use an exponent, and whole values have no decimal
// point.
INSTANTIATE_TEST_SUITE_P(Cases, AgXMLNumberOf,
                         ::testing::Values(NumberCase{0.1 + 0.2, "0.3"}, NumberCase{12.5, "12.5"},
                                           NumberCase{2.0, "2"},
                                           NumberCase{1234567.891, "1234567.891"},
                                           NumberCase{1.0 / 3.0, "0.333333333333333"},
                                           NumberCase{0.000125, "0.000125"},
                                           NumberCase{1e20, "100000000000000000000"},
                                           NumberCase{-4.75, "-4.75"}, NumberCase{0.0, "0"}));

} // namespace
