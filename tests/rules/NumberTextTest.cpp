/*
 * Pins down the conversions between amounts as they are typed and amounts as they are stored,
 * where a stored amount is a run of digits with an implied decimal point. Nearly all the cases are
 * rows of tables, so a new case is one more row. ZeroFill is the lenient way in and
 * ZeroFillChecked the strict one, ImpliedToDecimal leads back to a readable number, and the
 * remaining tests cover padded text and grade texts.
 */
#include "rules/NumberText.h"

#include "store/Error.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct ZeroFillCase {
    const char* text;
    int width;
    int decimals;
    const char* expected;
};

class ZeroFillTest : public ::testing::TestWithParam<ZeroFillCase> {};

TEST_P(ZeroFillTest, GivesTheZeroFilledText) {
    const ZeroFillCase& c = GetParam();
    EXPECT_EQ(ZeroFill(QString::fromUtf8(c.text), c.width, c.decimals),
              QString::fromUtf8(c.expected))
        << "ZeroFill(\"" << c.text << "\", " << c.width << ", " << c.decimals << ")";
}

// The decimals are cut or filled to their number, the point is dropped and zeros go in front:
// 12.3456 at width 9 with 3 decimals becomes 12345, then 000012345. The width is a minimum, so
// 12345 at width 3 stays whole. Only a point splits the text: 2,5 counts as a whole part, gains
// 000 and keeps its comma, and the second point of 1.2.3 is taken as one of its two decimals.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ZeroFillTest,
    ::testing::Values(ZeroFillCase{"10", 3, 1, "100"}, ZeroFillCase{"10.5", 3, 1, "105"},
                      ZeroFillCase{" 10 ", 3, 1, "100"}, ZeroFillCase{"5", 3, 1, "050"},
                      ZeroFillCase{"0.25", 3, 1, "002"}, ZeroFillCase{".5", 4, 2, "0050"},
                      ZeroFillCase{"10.", 3, 1, "100"}, ZeroFillCase{"007.5", 3, 1, "075"},
                      ZeroFillCase{"007", 3, 0, "007"}, ZeroFillCase{"", 3, 1, "000"},
                      ZeroFillCase{"2.5", 9, 3, "000002500"},
                      ZeroFillCase{"12.3456", 9, 3, "000012345"},
                      ZeroFillCase{"12.7", 4, 0, "0012"}, ZeroFillCase{"12345", 3, 0, "12345"},
                      ZeroFillCase{"2,5", 9, 3, "0002,5000"}, ZeroFillCase{"7", 2, 0, "07"},
                      ZeroFillCase{"0.05", 4, 2, "0005"}, ZeroFillCase{"0.005", 4, 3, "0005"},
                      ZeroFillCase{"1.2.3", 5, 2, "0012."}, ZeroFillCase{"-5", 3, 0, "0-5"},
                      ZeroFillCase{"\t2\r\n", 3, 1, "020"}, ZeroFillCase{"abc", 4, 0, "0abc"}));

TEST(ZeroFill, FailsWithTheIntegerConversionMessageWhenTheWholePartIsNotANumber) {
    // The whole part is converted only when a point follows it, which is why abc passes above
    // while 1a.5 fails here. The last text is all digits before its point but too large for a
    // 32-bit integer.
    for (const char* text : {"1a.5", "1 .5", "+.5x", "99999999999.5"}) {
        try {
            ZeroFill(QString::fromLatin1(text), 3, 1);
            ADD_FAILURE() << "no failure for " << text;
        } catch (const store::Error& e) {
            // The message quotes just what stands before the first point, blanks included: '1 '
            // for the second text.
            const QString whole = QString::fromLatin1(text).section(u'.', 0, 0);
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(whole));
        }
    }
}

// The one reader of amounts, wherever they enter: plain decimal digits with one optional
// point, exactly the decimals the field keeps (more only as zeros, never cut or rounded), and
// nothing else.
TEST(ZeroFillChecked, TakesPlainDecimalsAndRefusesEverythingElseSayingWhy) {
    // The largest amount follows from the field: 9 digits with 3 decimals leave 6 before the
    // point, so 999999.999 fits and 1000000 does not. Surplus decimals pass when they are zeros,
    // as in 2.5000.
    const struct {
        // A QString and not a char pointer, because two rows hold a NUL character, at which a C
        // string would end.
        QString text;
        int width, decimals;
        const char* result; // the stored text, or the reason it is refused
    } cases[] = {
        {"2.5", 9, 3, "000002500"},
        {" 2.5 ", 9, 3, "000002500"},
        {"0002.500", 9, 3, "000002500"},
        {"2.5000", 9, 3, "000002500"},
        {".5", 9, 3, "000000500"},
        {"7.", 9, 3, "000007000"},
        {"", 9, 3, "000000000"},
        {"999999.999", 9, 3, "999999999"},
        {"1e2", 9, 3, "\"1e2\" is not a number"},
        {"+2.5", 9, 3, "\"+2.5\" is not a number"},
        {"-2.5", 9, 3, "\"-2.5\" is not a number"},
        {"2,5", 9, 3, "\"2,5\" is not a number"},
        {"1.2.3", 9, 3, "\"1.2.3\" is not a number"},
        {".", 9, 3, "\".\" is not a number"},
        {"0x10", 9, 3, "\"0x10\" is not a number"},
        {"\u0662.5", 9, 3, "\"\u0662.5\" is not a number"}, // an Arabic-Indic two
        {QStringLiteral("2.5") + QChar(0), 9, 3,
         "\"2.5\\0\" is not a number: it holds a NUL character"},
        {QChar(0) + QStringLiteral("2.5"), 9, 3,
         "\"\\02.5\" is not a number: it holds a NUL character"},
        {"2.5004", 9, 3, "\"2.5004\" has more than 3 decimals"},
        {"2.50000000000000000001", 9, 3, "\"2.50000000000000000001\" has more than 3 decimals"},
        {"10.55", 3, 1, "\"10.55\" has more than 1 decimal"},
        {"7.5", 3, 0, "\"7.5\" is not a whole number"},
        {"1000000", 9, 3, "\"1000000\" is more than 999999.999"},
        {"100", 3, 1, "\"100\" is more than 99.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString result;
        try {
            // A refusal's message lands in the same variable as a stored text, so one comparison
            // covers both, and a row that goes the wrong way shows what it gave instead.
            result = ZeroFillChecked(c.text, c.width, c.decimals);
        } catch (const store::Error& e) {
            result = e.message();
        }
        EXPECT_EQ(result, QString::fromUtf8(c.result));
    }
    // Zero is taken by default, as the empty text shows, and is refused once a positive amount is
    // asked for.
    EXPECT_THROW(ZeroFillChecked(u"0.000", 9, 3, AmountSign::Positive), store::Error);
}

struct PadCase {
    const char* text;
    int width;
    const char* expected;
};

class PadTextTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadTextTest, CutsOrFillsToTheWidth) {
    const PadCase& c = GetParam();
    EXPECT_EQ(PadText(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected));
}

// Blanks at the ends go before the cut, or the first row would give a blank and ABCD. A width of
// zero or less gives an empty text. The width counts characters, not UTF-8 bytes: Müller has 6 and
// gets two blanks.
INSTANTIATE_TEST_SUITE_P(Texts, PadTextTest,
                         ::testing::Values(PadCase{" ABCDEFG ", 5, "ABCDE"},
                                           PadCase{"ABC", 5, "ABC  "}, PadCase{"", 3, "   "},
                                           PadCase{"ABC", 0, ""}, PadCase{"ABC", -2, ""},
                                           PadCase{"Müller", 8, "Müller  "}));

struct ImpliedCase {
    const char* text;
    int decimals;
    const char* expected;
};

class ImpliedToDecimalTest : public ::testing::TestWithParam<ImpliedCase> {};

TEST_P(ImpliedToDecimalTest, GivesTheDecimalText) {
    const ImpliedCase& c = GetParam();
    EXPECT_EQ(ImpliedToDecimal(QString::fromUtf8(c.text), c.decimals),
              QString::fromUtf8(c.expected));
}

// Text that is not all digits and a value of zero both come out as a plain 0 without decimals,
// whereas 100 with one decimal keeps its 10.0. Leading zeros go, but one stays before the point:
// 0005 with two decimals gives 0.05.
INSTANTIATE_TEST_SUITE_P(
    Texts, ImpliedToDecimalTest,
    ::testing::Values(ImpliedCase{"105", 1, "10.5"}, ImpliedCase{"100", 1, "10.0"},
                      ImpliedCase{"000", 1, "0"}, ImpliedCase{"0150", 2, "1.50"},
                      ImpliedCase{"0005", 2, "0.05"}, ImpliedCase{"0001", 3, "0.001"},
                      ImpliedCase{"abc", 2, "0"}, ImpliedCase{"", 1, "0"},
                      ImpliedCase{"000012500", 3, "12.500"}, ImpliedCase{"1.5", 1, "0"}));

struct GradeCase {
    const char* n;
    const char* p;
    const char* k;
    const char* expected;
};

class GradeTextTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTextTest, JoinsTheWholeParts) {
    const GradeCase& c = GetParam();
    EXPECT_EQ(GradeText(QString::fromUtf8(c.n), QString::fromUtf8(c.p), QString::fromUtf8(c.k)),
              QString::fromUtf8(c.expected));
}

// Each part is cut at its point and not rounded, so 10.9 gives 10. An empty whole part, as in .5,
// becomes 0, while leading zeros stay: 010 is kept as it was typed.
INSTANTIATE_TEST_SUITE_P(Grades, GradeTextTest,
                         ::testing::Values(GradeCase{"10", "10", "10", "10-10-10"},
                                           GradeCase{"", "", "", "0-0-0"},
                                           GradeCase{"10.5", ".5", "0", "10-0-0"},
                                           GradeCase{"010", "5", "5", "010-5-5"},
                                           GradeCase{"100", "100", "100", "100-100-100"},
                                           GradeCase{" 10.9 ", "0", "60", "10-0-60"}));

} // namespace
