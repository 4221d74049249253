/*
 * Follows an invoice export from raw bytes to the values of a sale. The reader is checked first:
 * it finds the separator and encoding, then yields records with their line numbers. Next come the
 * conversions of single values, such as quantities to tons, dates, codes and ZIP codes. Last are
 * the mappings that tie columns to those values: written as JSON and read back, refused when
 * wrong, stored by name, and proposed from an export's headings. Input that cannot be used must
 * end in a store::Error or an empty result, not in a guessed value.
 */
#include "invoicing/DelimitedText.h"

#include "invoicing/ExportValues.h"
#include "invoicing/SalesMapping.h"
#include "store/Error.h"
#include "tests/QtPrinters.h"
#include "tests/invoicing/SampleExport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the tests compare of a record. The line is the one the record starts on, counted from 1 in
// the text, which differs from the record's index once quotes span lines or blank lines occur.
struct Record {
    int line;
    QStringList values;
};

// Reads up to the end and leaves the text used up, so call it once and after any setter. The
// values are copied out because the same r is filled again for each record.
std::vector<Record> recordsOf(DelimitedText& text) {
    std::vector<Record> records;
    DelimitedRecord r;
    while (text.next(r))
        records.push_back({r.line, r.values});
    return records;
}

// One export and all that must be read from it. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct TextShape {
    const char* name;
    QByteArray bytes;
    QChar delimiter;
    TextEncoding encoding;
    std::vector<Record> records;
};

class DelimitedTextShapes : public ::testing::TestWithParam<TextShape> {};

TEST_P(DelimitedTextShapes, GiveTheirRecordsAndLines) {
    const TextShape& shape = GetParam();
    DelimitedText text(shape.bytes);
    // Asked before any record is read, so separator and encoding must be known from the bytes
    // without a call of next.
    EXPECT_EQ(text.delimiter(), shape.delimiter);
    EXPECT_EQ(text.encoding(), shape.encoding);
    const std::vector<Record> records = recordsOf(text);
    // Stops here on a wrong count, since the loop indexes the expected records by the position of
    // those read.
    ASSERT_EQ(records.size(), shape.records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].line, shape.records[i].line) << "record " << i;
        EXPECT_EQ(records[i].values, shape.records[i].values) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, DelimitedTextShapes,
    ::testing::Values(TextShape{"CommaWithCrLf",
                                "a,b\r\n1,2\r\n",
                                u',',
                                TextEncoding::Utf8,
                                {{1, {"a", "b"}}, {2, {"1", "2"}}}},
                      TextShape{"SemicolonQuotedWithTheSeparatorAndQuotes",
                                "Product;Tons\n\"Blend; \"\"special\"\"\";1,5\n",
                                u';',
                                TextEncoding::Utf8,
                                {{1, {"Product", "Tons"}}, {2, {"Blend; \"special\"", "1,5"}}}},
                      TextShape{"TabWithBlanksAroundValues",
                                "a\tb\n  x y \t 2\n",
                                u'\t',
                                TextEncoding::Utf8,
                                {{1, {"a", "b"}}, {2, {"x y", "2"}}}},
                      TextShape{"QuotedLineBreakCountsItsLine",
                                "a,b\n\"two\nlines\",1\nnext,2\n",
                                u',',
                                TextEncoding::Utf8,
                                {{1, {"a", "b"}}, {2, {"two\nlines", "1"}}, {4, {"next", "2"}}}},
                      TextShape{"BlankLinesPassedOverAndCounted",
                                "a,b\n\n   \r\n1,2",
                                u',',
                                TextEncoding::Utf8,
                                {{1, {"a", "b"}}, {4, {"1", "2"}}}},
                      TextShape{"Utf8WithItsMark",
                                "\xEF\xBB\xBFProduct,Tons\nEngrais sp\xC3\xA9"
                                "cial,1\n",
                                u',',
                                TextEncoding::Utf8,
                                {{1, {"Product", "Tons"}},
                                 {2,
                                  {QString::fromUtf8("Engrais sp\xC3\xA9"
                                                     "cial"),
                                   "1"}}}},
                      TextShape{"Windows1252",
                                "Product,Price\nEngrais sp\xE9"
                                "cial,\x80"
                                "5\n",
                                u',',
                                TextEncoding::Windows1252,
                                {{1, {"Product", "Price"}},
                                 {2,
                                  {QString::fromUtf8("Engrais sp\xC3\xA9"
                                                     "cial"),
                                   QString::fromUtf8("\xE2\x82\xAC"
                                                     "5")}}}},
                      TextShape{"CrAloneEndsALine",
                                "a,b\r1,\r",
                                u',',
                                TextEncoding::Utf8,
                                {{1, {"a", "b"}}, {2, {"1", ""}}}}),
    [](const ::testing::TestParamInfo<TextShape>& p) { return std::string(p.param.name); });

TEST(DelimitedText, AQuoteNeverClosedIsRefusedNamingItsLine) {
    DelimitedText text("a,b\n1,2\n\"open,3\n4,5\n");
    DelimitedRecord r;
    ASSERT_TRUE(text.next(r));
    ASSERT_TRUE(text.next(r));
    // A try block and not EXPECT_THROW, because the message is checked as well. FAIL returns from
    // the test without throwing, so the handler cannot catch it.
    try {
        text.next(r);
        FAIL() << "an open quote was read";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line 3: the quote opened there is never closed"));
    }
}

// Both setters are called before the first record is read. With the comma set, the semicolon stays
// inside the value, and the two bytes of the UTF-8 é are read as two Windows-1252 characters, so
// the first value ends in ";1".
TEST(DelimitedText, ASetEncodingAndSeparatorWinOverTheGuess) {
    DelimitedText text("a;b,c\n\xC3\xA9;1,2\n");
    text.setDelimiter(u',');
    text.setEncoding(TextEncoding::Windows1252);
    const std::vector<Record> records = recordsOf(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].values, (QStringList{QString::fromUtf8("\xC3\x83\xC2\xA9;1"), "2"}));
}

// The pounds are those of one bag or gallon and are left empty for units that need none. An empty
// tons text marks a quantity that must be refused.
struct Quantity {
    const char* quantity;
    QuantityUnit unit;
    const char* pounds;
    const char* tons; // empty: refused
    // True when the three decimals of the result do not hold the exact weight, so that a user can
    // be told of it.
    bool rounded;
};

TEST(ExportValues, QuantitiesInEveryUnitBecomeTons) {
    // Pounds are divided by 2000 and rounded to three decimals: 1,235 lb is 0.6175, given as 0.618
    // and marked rounded, while 1234 lb is exactly 0.617. 100 gallons at 10.67 lb make 0.5335, so
    // 0.534. Half a pound becomes 0.000, marked rounded and not refused. A quantity already in
    // tons keeps its own decimals and loses only the thousands comma.
    const Quantity cases[] = {
        {"12.5", QuantityUnit::Tons, "", "12.5", false},
        {"1,234.5", QuantityUnit::Tons, "", "1234.5", false},
        {"0.0005", QuantityUnit::Tons, "", "0.0005", false}, // for the ledger to refuse
        {"1234", QuantityUnit::Pounds, "", "0.617", false},
        {"1,235", QuantityUnit::Pounds, "", "0.618", true},
        {"0.5", QuantityUnit::Pounds, "", "0.000", true},
        {"25", QuantityUnit::Hundredweight, "", "1.250", false},
        {"40", QuantityUnit::Bags, "50", "1.000", false},
        {"3", QuantityUnit::Bags, "40", "0.060", false},
        {"100", QuantityUnit::Gallons, "10.67", "0.534", true},
        {"40", QuantityUnit::Bags, "", "", false},
        {"abc", QuantityUnit::Pounds, "", "", false},
        {"-5", QuantityUnit::Pounds, "", "", false},
        {"5", QuantityUnit::Gallons, "0", "", false},
    };
    for (const Quantity& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " " + UnitName(c.unit).toStdString());
        // These are refused: bags without a weight, gallons with a weight of 0, text that is no
        // number, and a negative quantity.
        if (*c.tons == '\0') {
            EXPECT_THROW(
                TonsOf(QString::fromLatin1(c.quantity), c.unit, QString::fromLatin1(c.pounds)),
                store::Error);
            continue;
        }
        const TonsOfQuantity tons =
            TonsOf(QString::fromLatin1(c.quantity), c.unit, QString::fromLatin1(c.pounds));
        EXPECT_EQ(tons.tons, QString::fromLatin1(c.tons));
        EXPECT_EQ(tons.rounded, c.rounded);
    }
}

TEST(ExportValues, DatesInTheirFormats) {
    // An empty date stands for text that must not be read: 30 February does not exist, and the
    // last text does not fit its format. A two-digit year falls in this century, so 16 is 2016.
    const struct {
        const char* text;
        const char* format;
        QDate date;
    } cases[] = {
        {"2016-03-02", "yyyy-MM-dd", QDate(2016, 3, 2)},
        {"3/2/2016", "M/d/yyyy", QDate(2016, 3, 2)},
        {"03/02/16", "MM/dd/yy", QDate(2016, 3, 2)},
        {"20160302", "yyyyMMdd", QDate(2016, 3, 2)},
        {"2-Mar-2016", "d-MMM-yyyy", QDate(2016, 3, 2)},
        {"2016-02-30", "yyyy-MM-dd", QDate()},
        {"3/2/2016", "yyyy-MM-dd", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> date =
            ReadExportDate(QString::fromLatin1(c.text), QString::fromLatin1(c.format));
        // A refused text gives no value, which is turned into an empty date so that one comparison
        // serves both kinds of case.
        EXPECT_EQ(date.value_or(QDate()), c.date) << c.text << " " << c.format;
    }
    // The format has to read every sample. In 12/31/2016 the 31 can be no month, so the month
    // comes first, and the 3 and 2 without leading zeros call for M/d.
    EXPECT_EQ(DateFormatReading({"3/2/2016", "12/31/2016"}), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(DateFormatReading({"2016-03-02"}), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(DateFormatReading({"soon"}), std::nullopt);
    // A format without a day cannot give a date, so the problem text must not be empty.
    EXPECT_FALSE(DateFormatProblem(QStringLiteral("MM/yyyy")).isEmpty());
}

// Names are matched without regard to case. A number in the text counts from 1 but the result from
// 0, so "3" gives 2. An unknown word gives no value, which keeps it apart from code 0 and from a
// plain no.
TEST(ExportValues, CodesAndZipCodes) {
    EXPECT_EQ(ContainerNamed(u"BAGGED"), 0);
    EXPECT_EQ(ContainerNamed(u"Bulk"), 1);
    EXPECT_EQ(ContainerNamed(u"3"), 2);
    EXPECT_EQ(ContainerNamed(u"Tote"), std::nullopt);
    EXPECT_EQ(UseNamed(u"Non-farm"), 1);
    EXPECT_EQ(UseNamed(u"farm"), 0);
    EXPECT_EQ(YesOrNo(u"Exempt"), false);
    EXPECT_EQ(YesOrNo(u"Y"), true);
    EXPECT_EQ(YesOrNo(u"maybe"), std::nullopt);
    EXPECT_EQ(UnitNamed(u"LBS"), QuantityUnit::Pounds);
    EXPECT_EQ(UnitNamed(u"cwt"), QuantityUnit::Hundredweight);
    EXPECT_EQ(UnitNamed(u"each"), std::nullopt);
    // Nine digits are cut to the first five with or without the hyphen. A text that is too short
    // comes back as it is, neither padded nor refused, so a result need not have five digits.
    EXPECT_EQ(FiveDigitZip(u"40507-1234"), QStringLiteral("40507"));
    EXPECT_EQ(FiveDigitZip(u"405071234"), QStringLiteral("40507"));
    EXPECT_EQ(FiveDigitZip(u"4050"), QStringLiteral("4050"));
}

// Sets separator, encoding, unit, weight, date format and one more column before writing, so a
// setting lost on the way through JSON makes the two mappings differ.
TEST(SalesMapping, ItsFileGivesItBack) {
    SalesMapping mapping = SampleMapping();
    mapping.delimiter = u'\t';
    mapping.encoding = TextEncoding::Windows1252;
    mapping.unit = QuantityUnit::Bags;
    mapping.poundsPerUnit = QStringLiteral("50");
    mapping.dateFormat = QStringLiteral("M/d/yy");
    mapping[ExportColumn::Line].heading = QStringLiteral("Line");
    EXPECT_EQ(MappingFromJson(MappingToJson(mapping), QStringLiteral("test")), mapping);

    // Without a header line there are no headings to go by, so a column is named by its number.
    // This form must come back from the file as well.
    SalesMapping numbered;
    numbered.header = false;
    numbered[ExportColumn::Date].number = 2;
    EXPECT_EQ(MappingFromJson(MappingToJson(numbered), QStringLiteral("test")), numbered);
}

TEST(SalesMapping, AFileItCannotTakeIsRefusedByItsKey) {
    // Each text has one mistake, and the message must name it. The misspelt "colums" is meant: an
    // unknown key is refused, since passing over it would drop the user's columns unnoticed.
    // Column numbers start at 1, so 0 is refused, and a heading is of no use in a file declared to
    // have no header.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"colums": {}})", "\"colums\" is not a setting"},
        {R"({"columns": {"tonnage": "Tons"}})", "\"tonnage\" is not a column"},
        {R"({"columns": {"date": 0}})", "\"date\" must be a column"},
        {R"({"delimiter": "|"})", "\"delimiter\" must be"},
        {R"({"unit": "bushels"})", "\"unit\" must be"},
        {R"({"dateFormat": "yyyy"})", "\"dateFormat\" must give"},
        {R"({"poundsPerUnit": "fifty"})", "\"poundsPerUnit\""},
        {R"({"header": false, "columns": {"date": "Date"}})", "no header line"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"header": )", "not JSON"},
    };
    for (const auto& c : cases) {
        try {
            MappingFromJson(c.json, QStringLiteral("\"x\""));
            ADD_FAILURE() << c.json << " was taken";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.key)))
                << c.json << ": " << e.message().toStdString();
            // The message must be a whole sentence ending in a full stop, whichever check raised
            // it.
            EXPECT_TRUE(e.message().endsWith(u'.')) << "a sentence: " << e.message().toStdString();
        }
    }
}

TEST(SalesMapping, NamesNameAFileOfTheMappingsFolderAlone) {
    QTemporaryDir user;
    // Ends in a slash because the paths are built by joining texts, as the expected path below
    // shows.
    const QString usrPath = user.path() + u'/';
    // Each of these could lead out of the Mappings folder, into another one, or to a file name
    // that is hidden, empty or misleading. Blanks and dots inside a name remain allowed, as the
    // next check shows.
    for (const char* bad : {"../escape", "a/b", ".hidden", "", " blank", "a\\b", "x.json\nmore"})
        EXPECT_THROW(MappingPath(usrPath, QString::fromLatin1(bad)), store::Error) << bad;
    EXPECT_EQ(MappingPath(usrPath, QStringLiteral("Acme Invoicing 2.1")),
              usrPath + QStringLiteral("Mappings/Acme Invoicing 2.1.json"));

    // The user folder starts out empty, so saving has to work without a Mappings folder set up by
    // the test. The names listed afterwards come without the .json ending and can be passed
    // straight to LoadMapping.
    SaveMapping(usrPath, QStringLiteral("acme"), SampleMapping());
    EXPECT_EQ(MappingNames(usrPath), QStringList{QStringLiteral("acme")});
    EXPECT_EQ(LoadMapping(usrPath, QStringLiteral("acme")), SampleMapping());
    // A mapping that was never saved is an error, not an empty mapping that would then be used for
    // an import.
    EXPECT_THROW(LoadMapping(usrPath, QStringLiteral("other")), store::Error);
}

TEST(SalesMapping, IsProposedFromTheHeadersNames) {
    DelimitedText sample(SampleExport());
    const MappingProposal proposal = ProposeMapping(sample);
    // The proposal also fills in the separator and encoding found in the sample, so these two are
    // set on the expected mapping before the comparison.
    SalesMapping expected = SampleMapping();
    expected.delimiter = u',';
    expected.encoding = TextEncoding::Utf8;
    EXPECT_EQ(proposal.mapping, expected);
    EXPECT_TRUE(proposal.missing.isEmpty()) << proposal.missing.join(u',').toStdString();

    // Other headings for the same columns, to show that the match does not depend on the sample's
    // wording. The second row matters for the date format: its 31 rules out reading the day first.
    DelimitedText other("Inv #;Ship Date;Zip Code;Item Description;Lbs;UOM\n"
                        "A1;3/2/2016;40507;Potash;1000;LB\n"
                        "A2;12/31/2016;40507;Potash;1000;LB\n");
    const MappingProposal found = ProposeMapping(other);
    EXPECT_EQ(found.mapping.delimiter, u';');
    EXPECT_EQ(found.mapping[ExportColumn::Reference].heading, QStringLiteral("Inv #"));
    EXPECT_EQ(found.mapping[ExportColumn::Date].heading, QStringLiteral("Ship Date"));
    EXPECT_EQ(found.mapping[ExportColumn::Zip].heading, QStringLiteral("Zip Code"));
    EXPECT_EQ(found.mapping[ExportColumn::Product].heading, QStringLiteral("Item Description"));
    EXPECT_EQ(found.mapping[ExportColumn::Quantity].heading, QStringLiteral("Lbs"));
    EXPECT_EQ(found.mapping[ExportColumn::Unit].heading, QStringLiteral("UOM"));
    // The mapping gets a unit of its own besides the column that gives a unit for each row; both
    // are proposed here.
    EXPECT_EQ(found.mapping.unit, QuantityUnit::Pounds);
    EXPECT_EQ(found.mapping.dateFormat, QStringLiteral("M/d/yyyy"));

    // Neither heading is known, so nothing is guessed from the values. What is missing is listed
    // by the names shown to the user, in a fixed order, with State and County offered in place of
    // the ZIP code.
    DelimitedText bare("when,what\n1,2\n");
    const MappingProposal little = ProposeMapping(bare);
    EXPECT_EQ(little.missing, (QStringList{"Date", "Invoice", "Product", "Quantity",
                                           "ZIP code (or State and County)"}));
}

} // namespace
