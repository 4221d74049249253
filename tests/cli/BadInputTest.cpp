// Files that are not sound report files, each imported both with "tonvale-cli import" and
// with ImportReportFile (the routine of the window's "Import" button): each is refused with
// one message that says what is wrong, and the sales table and the user folder stay as they
// were.
#include "data/SalesRecord.h"
#include "reports/ReportImport.h"
#include "reports/StdRecord.h"
#include "store/Error.h"
#include "tests/cli/CliFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <vector>

namespace {

// The store that SetUp creates; the sales imported through startData are expected to carry this
// number, and it ends the report key "ZZ01160S1001" further down.
const QString kStore = QStringLiteral("0S1001");

// A sound 46-character record, and the same sale with the optional part (175 characters).
const QByteArray kStdLine = "123456AL1516012451 100 100 1000000125002110771";
// The length adds up as 46 + 91 + 2 + 4 x 3 + 6 x 4 = 175. Columns 47-137 are blank, 138-139 hold
// CUSTOMMIX and SECONDARY, 140-151 the four fields of three digits from CA to CL, and 152-175 the
// six of four digits from B to MO.
QByteArray fullStdLine() {
    return kStdLine + QByteArray(91, ' ') + "11" + QByteArray("000").repeated(4) +
           QByteArray("0000").repeated(6);
}

// Fourteen column names, in the order of the values of kCsvShortLine. The short layout is
// recognised by this line; without it the same values are read as the long layout.
const QByteArray kCsvHeader =
    "Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code";
const QByteArray kCsvShortLine = "245,1,,10,,5,,12.5,12.5,2,1,1,077,1,";
// Thirty-five values, closed by a comma as in the short line. Values 5 to 18 match values 1 to 14
// of the short layout, so a short value number plus 4 gives the long one: QUANTITY is value 9
// there and 13 here.
const QByteArray kCsvLongLine = "123456,AL,1516,01,245,1,,10,,5,,12.5,12.5,2,1,1,077,1,Smith,"
                                "12 Main St,Florence,AL,35630,1,2,2,1.5,0,0,0.5,0,0,0,0.25,0.05,";

// The values of a detail of the AgXML report below, by the element that holds them.
struct XmlDetail {
    // The defaults together make a sound report with one detail, so a case changes a single member
    // and any refusal comes from that member. The month 2016-03 is expected to import as period
    // 09.
    QByteArray fromYearMonth = "2016-03";
    QByteArray code = "245";
    QByteArray n = "10", p = "5", k = "12.5";
    QByteArray ca = "2", mo = "0.05";
    QByteArray county = "77";
    QByteArray container = "2";
    QByteArray farm = "2.5", nonFarm = "0";
};

// Builds a complete document with one detail. The element names keep the prefix "ns1" whatever
// namespace is passed, which lets a case bind the known prefix to a foreign namespace. The default
// header is empty and names neither state nor shipper, so with it those have to come from the file
// name. The values are inserted without escaping, so a case can also put an entity reference such
// as "&secret;" into one of them.
QByteArray
xmlReport(const XmlDetail& d,
          const QByteArray& prefixNamespace = "urn:cidx:names:specification:ces:schema:all:5:3",
          const QByteArray& header = "  <ns1:Header/>\n") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ns1:FertilizerTonnageReport xmlns:ns1=\"" +
           prefixNamespace + "\">\n" + header +
           "  <ns1:FertilizerTonnageReportBody>\n"
           "    <ns1:FertilizerTonnageReportProperties>\n"
           "      <ns1:ReportingYear>2016</ns1:ReportingYear>\n"
           "      <ns1:ReportingPeriod>\n"
           "        <ns1:FromYearMonth>" +
           d.fromYearMonth +
           "</ns1:FromYearMonth>\n"
           "        <ns1:ThruYearMonth>2016-03</ns1:ThruYearMonth>\n"
           "      </ns1:ReportingPeriod>\n"
           "    </ns1:FertilizerTonnageReportProperties>\n"
           "    <ns1:FertilizerTonnageReportDetails>\n"
           "      <ns1:FertilizerTonnageReportDetail>\n"
           "        <ns1:ProductIdentifier>" +
           d.code +
           "</ns1:ProductIdentifier>\n"
           "        <ns1:GradeAnalysis><ns1:N>" +
           d.n + "</ns1:N><ns1:P>" + d.p + "</ns1:P><ns1:K>" + d.k +
           "</ns1:K></ns1:GradeAnalysis>\n"
           "        <ns1:MicroNutrients><ns1:Ca>" +
           d.ca + "</ns1:Ca><ns1:Mo>" + d.mo +
           "</ns1:Mo></ns1:MicroNutrients>\n"
           "        <ns1:County>" +
           d.county +
           "</ns1:County>\n"
           "        <ns1:Container>" +
           d.container +
           "</ns1:Container>\n"
           "        <ns1:FertilizerType>\n"
           "          <ns1:FarmUse><ns1:Measurement><ns1:MeasurementValue>" +
           d.farm +
           "</ns1:MeasurementValue></ns1:Measurement></ns1:FarmUse>\n"
           "          <ns1:NonFarmUse><ns1:Measurement><ns1:MeasurementValue>" +
           d.nonFarm +
           "</ns1:MeasurementValue></ns1:Measurement></ns1:NonFarmUse>\n"
           "        </ns1:FertilizerType>\n"
           "      </ns1:FertilizerTonnageReportDetail>\n"
           "    </ns1:FertilizerTonnageReportDetails>\n"
           "  </ns1:FertilizerTonnageReportBody>\n"
           "</ns1:FertilizerTonnageReport>\n";
}

// The last line gets its line end too, and an empty list gives an empty text.
QByteArray crlfLines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

// Every byte value, several times over: the start of no kind of text file.
QByteArray binaryBytes() {
    QByteArray bytes;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    }
    return bytes;
}

// A secret beside the input, which an external entity might try to pull into a record.
const QByteArray kSecret = "SECRET-PASSPHRASE-4711";

// The content of an input file, made when the test runs, given the input folder.
using Content = std::function<QByteArray(const QString& inputFolder)>;

// One refused file and a piece of the message it must produce. The name becomes part of the test's
// name, so GoogleTest requires it to be unique and made of ASCII letters, digits and underscores;
// the case builders put it together from field names for that reason.
struct BadInput {
    std::string name;
    QString fileName; // in the input folder; its folders are made
    Content content;
    QString named; // a part of the message; "<file>" stands for the file's path
};

// GoogleTest finds this function through the argument's namespace, so it has to stay in the same
// one as BadInput. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// For content known beforehand: it is wrapped in a function that ignores the input folder. Both
// overloads read the file name and the message part as UTF-8, which the names with umlauts and
// accents need.
BadInput bad(std::string name, const char* fileName, QByteArray content, const char* named) {
    return {std::move(name), QString::fromUtf8(fileName),
            [content](const QString&) { return content; }, QString::fromUtf8(named)};
}

// For content that depends on the input folder or is too large to keep in memory for the whole
// run.
BadInput bad(std::string name, const char* fileName, Content content, const char* named) {
    return {std::move(name), QString::fromUtf8(fileName), std::move(content),
            QString::fromUtf8(named)};
}

// A copy of the line with the characters of a column (1-based, inclusive) changed.
QByteArray withColumn(QByteArray line, int first, int last, char c) {
    // The field's last character becomes c and its first a '1', so a bad character stands behind a
    // good start: QUANTITY in columns 31-39 goes from "000012500" to "10001250x", PERIOD from "01"
    // to "1x". In a field of one column both positions are the same, and the '1' would overwrite
    // c; hence the test of first against last.
    line[last - 1] = c;
    if (first < last)
        line[first - 1] = '1';
    return line;
}

// The values of a comma-separated line, one of them replaced.
QByteArray withValue(const QByteArray& line, int value, const QByteArray& replacement) {
    // The value number counts from 1. The split knows nothing of quotes, so it suits the lines
    // above, which hold no quoted comma. The closing comma yields an empty last piece, and join
    // puts it back: replacing value 9 of the short line by "-2.5" gives
    // "245,1,,10,,5,,12.5,-2.5,2,1,1,077,1,".
    QList<QByteArray> values = line.split(',');
    values[value - 1] = replacement;
    return values.join(',');
}

// Record files refused for their shape. Apart from the empty and the binary file, a sound record
// comes first and the bad one second, so the test also shows that a good line before the bad one
// is not kept. replace(6, 2, ...) counts from 0 and so hits columns 7-8; 45, 47 and 200 characters
// lie beside the two permitted lengths, 46 and 175.
std::vector<BadInput> stdCases() {
    std::vector<BadInput> cases{
        bad("StdEmpty", "AL0116123456.txt", "", "holds no record lines"),
        bad("StdBinary", "AL0116123456.txt", binaryBytes(),
            "Line 3: a record is 46 or 175 characters long, this line has 252"),
        bad("StdStateNotLetters", "AL0116123456.txt",
            crlfLines({kStdLine, QByteArray(kStdLine).replace(6, 2, "..")}),
            "Line 2: columns 7-8 (STATE) hold \"..\", not letters"),
        bad("StdLineOf45", "AL0116123456.txt", crlfLines({kStdLine, kStdLine.left(45)}),
            "Line 2: a record is 46 or 175 characters long, this line has 45"),
        bad("StdLineOf47", "AL0116123456.txt", crlfLines({kStdLine, kStdLine + '1'}),
            "Line 2: a record is 46 or 175 characters long, this line has 47"),
        bad("StdLineOf200", "AL0116123456.txt",
            crlfLines({kStdLine, fullStdLine() + QByteArray(25, ' ')}),
            "Line 2: a record is 46 or 175 characters long, this line has 200"),
    };
    struct Column {
        const char* field;
        int first, last;
    };
    // Columns count from 1 and include both ends. Columns 19, 23 and 27 are the blanks between the
    // grade figures and 47-137 hold no numbers, so they are left out; SHIPPER ID in columns 1-6
    // and STATE in 7-8 are not in this table either.
    const Column numeric[] = {
        {"FERTYEAR", 9, 12}, {"PERIOD", 13, 14},      {"FERTCODE", 15, 17},
        {"UNITS", 18, 18},   {"N", 20, 22},           {"P", 24, 26},
        {"K", 28, 30},       {"QUANTITY", 31, 39},    {"CONTAINER", 40, 40},
        {"USE", 41, 41},     {"PESTICIDE", 42, 42},   {"COUNTY", 43, 45},
        {"TAXCODE", 46, 46}, {"CUSTOMMIX", 138, 138}, {"SECONDARY", 139, 139},
        {"CA", 140, 142},    {"MG", 143, 145},        {"S", 146, 148},
        {"CL", 149, 151},    {"B", 152, 155},         {"CU", 156, 159},
        {"FE", 160, 163},    {"MN", 164, 167},        {"ZN", 168, 171},
        {"MO", 172, 175},
    };
    // The long record is used for all of the fields, since those from column 138 on exist only
    // there. A field of one column is still named as a range, as in "columns 18-18 (UNITS)". The
    // pointer from constData() lives until the end of the statement, and bad() has copied the text
    // by then.
    for (const Column& c : numeric) {
        const QByteArray line = withColumn(fullStdLine(), c.first, c.last, 'x');
        cases.push_back(bad("StdNonDigitIn" + std::string(c.field), "AL0116123456.txt",
                            crlfLines({fullStdLine(), line}),
                            QStringLiteral("Line 2: columns %1-%2 (%3)")
                                .arg(c.first)
                                .arg(c.last)
                                .arg(QLatin1String(c.field))
                                .toUtf8()
                                .constData()));
    }
    return cases;
}

std::vector<BadInput> csvCases() {
    // Without its header the short line is read as the long layout, where value 2 is the state,
    // and its "1" is refused as such. The NUL case passes the length 4, because a plain literal
    // would end before the NUL. "2.50000000000000000001" would round to exactly 2.5 as a double,
    // so the extra decimals can be seen only in the text. The short layout has no state or period
    // of its own and needs a report name at the start of the file name; the two last cases lack
    // it.
    std::vector<BadInput> cases{
        bad("CsvEmpty", "AL0116123456.csv", "", "holds no lines"),
        bad("CsvBinary", "AL0116123456.csv", binaryBytes(), "Line 3: a double quote is not closed"),
        bad("CsvUnbalancedQuote", "AL0116123456.csv",
            crlfLines({kCsvLongLine, withValue(kCsvLongLine, 19, "\"Smith")}),
            "Line 2: a double quote is not closed"),
        bad("CsvShortLayoutWithoutItsHeader", "AL0116123456.csv", crlfLines({kCsvShortLine}),
            "Line 1: value 2 (STATE): \"1\" is not a two-letter state"),
        bad("CsvNegativeQuantity", "AL0116123456.csv",
            crlfLines({kCsvHeader, withValue(kCsvShortLine, 9, "-2.5")}),
            "Line 2: value 9 (QUANTITY): \"-2.5\" is not a number"),
        bad("CsvQuantityEndingInANul", "AL0116123456.csv",
            crlfLines({kCsvHeader, withValue(kCsvShortLine, 9, QByteArray("2.5\0", 4))}),
            "Line 2: value 9 (QUANTITY): \"2.5\\0\" is not a number: it holds a NUL character"),
        bad("CsvQuantityInExponentForm", "AL0116123456.csv",
            crlfLines({kCsvHeader, withValue(kCsvShortLine, 9, "1e2")}),
            "Line 2: value 9 (QUANTITY): \"1e2\" is not a number"),
        bad("CsvLongQuantityWithASign", "AL0116123456.csv",
            crlfLines({withValue(kCsvLongLine, 13, "+2.5")}),
            "Line 1: value 13 (QUANTITY): \"+2.5\" is not a number"),
        bad("CsvQuantityBeyondItsDecimals", "AL0116123456.csv",
            crlfLines({kCsvHeader, withValue(kCsvShortLine, 9, "2.50000000000000000001")}),
            "Line 2: value 9 (QUANTITY): \"2.50000000000000000001\" has more than 3 decimals"),
        bad("CsvMillionTons", "AL0116123456.csv",
            crlfLines({kCsvHeader, withValue(kCsvShortLine, 9, "1000000")}),
            "Line 2: value 9 (QUANTITY): \"1000000\" is more than 999999.999"),
        bad("CsvShortLayoutWithoutAReportName", "Sales of March.csv",
            crlfLines({kCsvHeader, kCsvShortLine}),
            "Line 2: the file name \"Sales of March\" does not begin with a report file name"),
        bad("CsvShortLayoutNamedInOtherLetters", "Übersicht 2016.csv",
            crlfLines({kCsvHeader, kCsvShortLine}),
            "Line 2: the file name \"Übersicht 2016\" does not begin with a report file name"),
    };
    struct Value {
        const char* field;
        int short_; // value number in the short layout, 0 when not there
        int long_;  // value number in the long layout
    };
    // Where a field is in both layouts, its long number is the short one plus 4. Values 3, 5 and 7
    // of the short layout are the empty ones between the grade figures and are not listed.
    const Value numeric[] = {
        {"FERTYEAR", 0, 3},    {"PERIOD", 0, 4},     {"FERTCODE", 1, 5},    {"UNITS", 2, 6},
        {"N", 4, 8},           {"P", 6, 10},         {"K", 8, 12},          {"QUANTITY", 9, 13},
        {"CONTAINER", 10, 14}, {"USE", 11, 15},      {"PESTICIDE", 12, 16}, {"COUNTY", 13, 17},
        {"TAXCODE", 14, 18},   {"CUSTOMMIX", 0, 24}, {"SECONDARY", 0, 25},  {"CA", 0, 26},
        {"MG", 0, 27},         {"S", 0, 28},         {"CL", 0, 29},         {"B", 0, 30},
        {"CU", 0, 31},         {"FE", 0, 32},        {"MN", 0, 33},         {"ZN", 0, 34},
        {"MO", 0, 35},
    };
    // The text "1x" starts with a digit, so a conversion that stops at the first foreign character
    // would take it as 1. The whole message is compared up to its end, including the field name.
    const auto message = [](int line, int value, const char* field) {
        return QStringLiteral("Line %1: value %2 (%3): \"1x\" is not a number")
            .arg(line)
            .arg(value)
            .arg(QLatin1String(field))
            .toUtf8();
    };
    for (const Value& v : numeric) {
        if (v.short_ > 0)
            cases.push_back(bad(
                "CsvShortNonDigitIn" + std::string(v.field), "AL0116123456.csv",
                crlfLines({kCsvHeader, kCsvShortLine, withValue(kCsvShortLine, v.short_, "1x")}),
                message(3, v.short_, v.field).constData()));
        cases.push_back(bad("CsvLongNonDigitIn" + std::string(v.field), "AL0116123456.csv",
                            crlfLines({kCsvLongLine, withValue(kCsvLongLine, v.long_, "1x")}),
                            message(2, v.long_, v.field).constData()));
    }
    return cases;
}

// A header as the program writes it: its identifier is the report name, its partners are
// identified by the shipper ID with the agency "Other".
const QByteArray kHeaderNamingItself =
    "  <ns1:Header>\n"
    "    <ns1:ThisDocumentIdentifier><ns1:DocumentIdentifier>AL0316123456"
    "</ns1:DocumentIdentifier></ns1:ThisDocumentIdentifier>\n"
    "    <ns1:ThisDocumentDateTime><ns1:DateTime>2016-04-02T10:00:00Z</ns1:DateTime>"
    "</ns1:ThisDocumentDateTime>\n"
    "    <ns1:From><ns1:PartnerInformation><ns1:PartnerName>Dealer</ns1:PartnerName>"
    "<ns1:PartnerIdentifier Agency=\"Other\">123456</ns1:PartnerIdentifier>"
    "</ns1:PartnerInformation></ns1:From>\n"
    "    <ns1:To><ns1:PartnerInformation><ns1:PartnerName>AL Department of Ag</ns1:PartnerName>"
    "<ns1:PartnerIdentifier Agency=\"Other\">123456</ns1:PartnerIdentifier>"
    "</ns1:PartnerInformation></ns1:To>\n"
    "  </ns1:Header>\n";

// AgXML files refused for their form, their namespace, their header or one value. The file name
// AL0316123456 supplies state and shipper, so a case about a value does not fail earlier for the
// lack of them.
std::vector<BadInput> xmlCases() {
    // Gives the sound report with one member replaced, chosen through a pointer to member:
    // detail(&XmlDetail::n, "ten") changes nothing but the nitrogen.
    const auto detail = [](QByteArray XmlDetail::*value, const QByteArray& text) {
        XmlDetail d;
        d.*value = text;
        return xmlReport(d);
    };
    // Half of the text ends inside the root element, whose end tag is at the very end, so the
    // reader meets the end of the file with elements still open.
    QByteArray truncated = xmlReport({});
    truncated.truncate(truncated.size() / 2);
    // The nested entities would unfold into many millions of copies of the first one, so the
    // DOCTYPE itself is the ground for refusal. Prefix and namespace are both checked: another
    // prefix on the right namespace fails, and so does "ns1" on another namespace. Replacing
    // "ns1:" leaves "xmlns:ns1=" alone, which is why that case has a second replace. The month
    // 2099-08 is within the permitted years, but its fertilizer year ends in 2100, so it is
    // refused as well.
    std::vector<BadInput> cases{
        bad("XmlEmpty", "AL0316123456.xml", "", "is not well-formed XML"),
        bad("XmlBinary", "AL0316123456.xml", binaryBytes(), "is not well-formed XML"),
        bad("XmlTruncated", "AL0316123456.xml", truncated, "Premature end of document"),
        bad("XmlBomb", "AL0316123456.xml",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE bomb [\n"
            "  <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
            "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
            "  <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
            "  <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
            "  <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
            "  <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
            "  <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
            "]>\n<bomb>&g;</bomb>\n",
            "document type declaration (DOCTYPE)"),
        // 1.4 MB of elements inside each other: refused at once, not after minutes of parsing.
        bad("XmlNestedDeep", "AL0316123456.xml",
            QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000),
            "nest more than 64 levels"),
        bad("XmlOtherPrefixAndNamespace", "AL0316123456.xml",
            xmlReport({}).replace("ns1:", "cr:").replace("xmlns:ns1", "xmlns:cr"),
            "lacks the element \"ns1:Header\""),
        bad("XmlPrefixOfAnotherNamespace", "AL0316123456.xml",
            xmlReport({}, "urn:example:crop-yield:2"),
            "prefix \"ns1\" stands for the namespace \"urn:example:crop-yield:2\""),
        // A name that is no report name gives no state: nothing is guessed from "ma" or the
        // store's state.
        bad("XmlNamingNoState", "march.xml", xmlReport({}),
            "names no state of the states table: its recipient gives none, and neither its name "
            "\"march\" nor its identifier \"\" is a report name"),
        bad("XmlShipperNotDigits", "AL0316123456.xml",
            xmlReport({}, "urn:cidx:names:specification:ces:schema:all:5:3",
                      QByteArray(kHeaderNamingItself)
                          .replace("Agency=\"Other\">123456</ns1:PartnerIdentifier>"
                                   "</ns1:PartnerInformation></ns1:To>",
                                   "Agency=\"Shipper ID\">ndtrip</ns1:PartnerIdentifier>"
                                   "</ns1:PartnerInformation></ns1:To>")),
            "gives the shipper ID \"ndtrip\" (its recipient's Shipper ID), which is not one to "
            "six digits"),
        bad("XmlMonthNotANumber", "AL0316123456.xml", detail(&XmlDetail::fromYearMonth, "2016-Mar"),
            "gives no year and month"),
        bad("XmlMonthOfTheLastCentury", "AL0316123456.xml",
            detail(&XmlDetail::fromYearMonth, "1999-07"),
            "gives the month \"1999-07\": Date: 1999-07-01 is outside the years 2000 to 2099"),
        bad("XmlMonthOfTheNextCentury", "AL0316123456.xml",
            detail(&XmlDetail::fromYearMonth, "2115-07"),
            "gives the month \"2115-07\": Date: 2115-07-01 is outside the years 2000 to 2099"),
        bad("XmlMonthOfAFertilizerYearEndingIn2100", "AL0316123456.xml",
            detail(&XmlDetail::fromYearMonth, "2099-08"),
            "Date: 2099-08-01 lies in the fertilizer year 2099-2100, which ends after 2099"),
        bad("XmlCodeNotANumber", "AL0316123456.xml", detail(&XmlDetail::code, "2a5"),
            "detail 1: FertCode: \"2a5\" is not a number"),
        bad("XmlNitrogenNotANumber", "AL0316123456.xml", detail(&XmlDetail::n, "ten"),
            "detail 1: N: \"ten\" is not a number"),
        bad("XmlPhosphateNotANumber", "AL0316123456.xml", detail(&XmlDetail::p, "5%"),
            "detail 1: P: \"5%\" is not a number"),
        bad("XmlPotashNegative", "AL0316123456.xml", detail(&XmlDetail::k, "-5"),
            "detail 1: K: \"-5\" is not a number"),
        bad("XmlCalciumNotANumber", "AL0316123456.xml", detail(&XmlDetail::ca, "x"),
            "detail 1: Ca: \"x\" is not a number"),
        bad("XmlMolybdenumInExponentForm", "AL0316123456.xml", detail(&XmlDetail::mo, "5e-2"),
            "detail 1: Mo: \"5e-2\" is not a number"),
        bad("XmlCountyNotANumber", "AL0316123456.xml", detail(&XmlDetail::county, "x7"),
            "detail 1: County: \"x7\" is not a number"),
        bad("XmlContainerNotACode", "AL0316123456.xml", detail(&XmlDetail::container, "box"),
            "detail 1: Container: \"box\" is not a number"),
        bad("XmlFarmTonsNotANumber", "AL0316123456.xml", detail(&XmlDetail::farm, "lots"),
            "detail 1: Farm: \"lots\" is not a number"),
        bad("XmlNonFarmTonsNegative", "AL0316123456.xml", detail(&XmlDetail::nonFarm, "-2"),
            "detail 1: NonFarm: \"-2\" is not a number"),
        bad("XmlTonsInExponentForm", "AL0316123456.xml", detail(&XmlDetail::farm, "1e2"),
            "detail 1: Farm: \"1e2\" is not a number"),
        bad("XmlTonsWithASign", "AL0316123456.xml", detail(&XmlDetail::farm, "+2.5"),
            "detail 1: Farm: \"+2.5\" is not a number"),
        bad("XmlTonsBeyondTheirDecimals", "AL0316123456.xml",
            detail(&XmlDetail::farm, "2.50000000000000000001"),
            "detail 1: Farm: \"2.50000000000000000001\" has more than 3 decimals"),
        bad("XmlTonsBeyondTheColumn", "AL0316123456.xml", detail(&XmlDetail::farm, "1000000"),
            "detail 1: Farm: \"1000000\" is more than 999999.999"),
    };
    // An external entity that names a file beside the input: it must not be read.
    const Content external = [](const QString& folder) {
        // If the entity were resolved, the secret would become the detail's N value and could turn
        // up in an error message about that value. The file's address holds the input folder,
        // which exists only once the test runs; that is why this content is a function.
        XmlDetail d;
        d.n = "&secret;";
        QByteArray text = xmlReport(d);
        // A DOCTYPE has to stand after the XML declaration and before the root element, so it goes
        // in right behind the first line break.
        text.insert(text.indexOf('\n') + 1,
                    "<!DOCTYPE ns1:FertilizerTonnageReport [\n  <!ENTITY secret SYSTEM \"file://" +
                        folder.toUtf8() + "/secret.txt\">\n]>\n");
        return text;
    };
    cases.push_back(bad("XmlExternalEntity", "AL0316123456.xml", external,
                        "document type declaration (DOCTYPE)"));
    return cases;
}

// Lines and details whose values are numbers of the right size but no code of their field.
std::vector<BadInput> codeCases() {
    // A replacement for one field of the sound record. The value has to be exactly last - first +
    // 1 characters long; otherwise the record would no longer have 46 characters and would be
    // refused for its length instead of its code.
    struct StdCode {
        const char* name;
        int first, last;
        const char* value;
        const char* message;
    };
    // These values pass the check for digits or letters and fail against the list or range of
    // their field. State codes are compared with their case, so "al" is refused. A fertilizer year
    // names two consecutive years: 1516 is sound, 1599 skips years and 1615 runs backwards.
    const StdCode std[] = {
        {"Period99", 13, 14, "99", "PERIOD: \"99\" is not a period 01 to 19"},
        {"Period00", 13, 14, "00", "PERIOD: \"00\" is not a period 01 to 19"},
        {"StateZZ", 7, 8, "ZZ", "STATE: \"ZZ\" is not a state of the states table"},
        {"StateInSmallLetters", 7, 8, "al", "STATE: \"al\" is not a state of the states table"},
        {"County999", 43, 45, "999", "COUNTY: \"999\" is neither 000 nor a county of AL"},
        {"Container9", 40, 40, "9", "CONTAINER: \"9\" is not one of 1, 2, 3"},
        {"Use7", 41, 41, "7", "USE: \"7\" is not one of 1, 2"},
        {"Units5", 18, 18, "5", "UNITS: \"5\" is not one of 1"},
        {"Pesticide8", 42, 42, "8", "PESTICIDE: \"8\" is not one of 1, 2"},
        {"TaxCode0", 46, 46, "0", "TAXCODE: \"0\" is not one of 1, 2"},
        {"Quantity0", 31, 39, "000000000", "QUANTITY: \"000000000\" is not above 0"},
        {"FertYearOfTwoCenturies", 9, 12, "1599",
         "FERTYEAR: \"1599\" is not a fertilizer year of AL, whose year ending in 99 is \"9899\""},
        {"FertYearBackwards", 9, 12, "1615",
         "FERTYEAR: \"1615\" is not a fertilizer year of AL, whose year ending in 15 is \"1415\""},
    };
    std::vector<BadInput> cases;
    for (const StdCode& c : std) {
        QByteArray line = kStdLine;
        line.replace(c.first - 1, c.last - c.first + 1, c.value);
        cases.push_back(bad("StdCode" + std::string(c.name), "AL0116123456.txt",
                            crlfLines({kStdLine, line}),
                            (QByteArray("Line 2: ") + c.message).constData()));
    }
    // Count of values: the comma at a line's end closes the last value and does not open another,
    // so "245,1,,10,," has five. The short layout needs 14 of them.
    cases.push_back(bad("CsvShortLineOfFiveValues", "AL0116123456.csv",
                        crlfLines({kCsvHeader, kCsvShortLine, "245,1,,10,,"}),
                        "Line 3: the line has 5 values, the short layout 14"));
    // Eighteen values are the least the long layout takes, those up to TAXCODE; the ones from the
    // firm's name on may be absent.
    cases.push_back(bad("CsvLongLineOfFiveValues", "AL0116123456.csv",
                        crlfLines({kCsvLongLine, "123456,AL,1516,01,245,"}),
                        "Line 2: the line has 5 values, the long layout 18"));
    // The long line ends with a comma, so five more zeros make 35 + 5 = 40 values.
    cases.push_back(bad("CsvLongLineOfFortyValues", "AL0116123456.csv",
                        crlfLines({kCsvLongLine + "0,0,0,0,0"}),
                        "Line 1: the line has 40 values, more than the 35 the layout holds"));
    // The short line's closing comma is followed by another comma, which makes an empty value 15;
    // with the 22 zeros that is 14 + 1 + 22 = 37. The expected text stops before the number.
    cases.push_back(bad("CsvShortLineBeyondTheLayout", "AL0116123456.csv",
                        crlfLines({kCsvHeader, kCsvShortLine + QByteArray(",0").repeated(22)}),
                        "Line 2: the line has"));
    cases.push_back(bad("CsvLongFertYearOfTwoCenturies", "AL0116123456.csv",
                        crlfLines({withValue(kCsvLongLine, 3, "9901")}),
                        "Line 1: FERTYEAR: \"9901\" is not a fertilizer year of AL"));
    cases.push_back(bad("CsvCodeUse7", "AL0116123456.csv",
                        crlfLines({kCsvHeader, withValue(kCsvShortLine, 11, "7")}),
                        "Line 2: USE: \"7\" is not one of 1, 2"));
    // The short layout takes its state from the file name, so the unknown "ZZ" there is reported
    // for the first sale line.
    cases.push_back(bad("CsvStateUnknown", "ZZ0116123456.csv",
                        crlfLines({kCsvHeader, kCsvShortLine}),
                        "Line 2: STATE: \"ZZ\" is not a state of the states table"));
    // Thirty-one letters, one more than the field holds: the name is refused, not cut to 30.
    cases.push_back(bad("CsvFirmNameLongerThanItsField", "AL0116123456.csv",
                        crlfLines({withValue(kCsvLongLine, 19, QByteArray(31, 'S'))}),
                        "Line 1: value 19 (FIRMNAME): \"SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS\" is "
                        "longer than 30 characters"));
    // The field name in the message tells which check refused the value: "Container" in mixed case
    // belongs to the check for a number, as with "box" above, and "CONTAINER" in capitals to the
    // check of the code, as here.
    XmlDetail container;
    container.container = "9";
    cases.push_back(bad("XmlCodeContainer9", "AL0316123456.xml", xmlReport(container),
                        "detail 1: CONTAINER: \"9\" is not one of 1, 2, 3"));
    cases.push_back(bad("XmlDetailWithoutCounty", "AL0316123456.xml",
                        xmlReport({}).replace("<ns1:County>77</ns1:County>", ""),
                        "detail 1: the element \"ns1:County\" is missing"));
    // K is looked for inside its group, so the message names the group as well as the missing
    // element.
    cases.push_back(bad("XmlDetailWithoutPotash", "AL0316123456.xml",
                        xmlReport({}).replace("<ns1:K>12.5</ns1:K>", ""),
                        "detail 1: the element \"ns1:K\" is missing in \"ns1:GradeAnalysis\""));
    const QByteArray detailEnd = "</ns1:FertilizerTonnageReportDetail>\n";
    QByteArray between = xmlReport({});
    // Starts as the rest of the document from the first detail on; left() below cuts it after the
    // detail's end tag, which leaves one whole detail. The closing ">" in the search text keeps it
    // from matching the "Details" list around it.
    const QByteArray detail =
        between.mid(between.indexOf("      <ns1:FertilizerTonnageReportDetail>"));
    // The result is a sound detail, the foreign element, and a copy of the sound detail. replace()
    // does not search the text it has inserted, so the end tag in the copy causes no further
    // insertion.
    between.replace(detailEnd, detailEnd + "<ns1:Remark><ns1:Text>x</ns1:Text></ns1:Remark>\n" +
                                   detail.left(detail.indexOf(detailEnd) + detailEnd.size()));
    cases.push_back(bad("XmlForeignElementBetweenDetails", "AL0316123456.xml", between,
                        "The details list holds the foreign element \"ns1:Remark\""));
    return cases;
}

std::vector<BadInput> allCases() {
    std::vector<BadInput> cases = stdCases();
    // The builders are called through their addresses, so a new group of cases needs only its
    // function added to this list.
    for (auto* more : {&csvCases, &xmlCases, &codeCases}) {
        std::vector<BadInput> next = more();
        cases.insert(cases.end(), next.begin(), next.end());
    }
    // One line of 50 MB in each kind: refused at once, not read whole.
    const Content huge = [](const QString&) { return QByteArray(50 * 1024 * 1024, 'A'); };
    cases.push_back(bad("StdFiftyMegabyteLine", "AL0116123456.txt", huge,
                        "Line 1 of \"<file>\" is longer than 4096 characters"));
    cases.push_back(bad("CsvFiftyMegabyteLine", "AL0116123456.csv", huge,
                        "Line 1 of \"<file>\" is longer than 4096 characters"));
    // No document can begin with the letter "A", so this file fails at its first character, before
    // its length matters.
    cases.push_back(bad("XmlFiftyMegabyteLine", "AL0316123456.xml", huge,
                        "is not well-formed XML at line 1, column 1"));
    // Names with "../", blanks and other letters do not change what is refused.
    cases.push_back(bad("StdInAFolderWithBlanksAndOtherLetters",
                        "Sicherung März 2016/../Ventes été/AL0116123456 copy.txt",
                        crlfLines({kStdLine, kStdLine.left(45)}),
                        "Line 2: a record is 46 or 175 characters long, this line has 45"));
    return cases;
}

// The sales table file's bytes and the user folder's entries.
struct SalesState {
    // Compared byte for byte, so a table that was written again with different bytes shows up even
    // if its records are the same. The folder's entries reveal a file that was left behind or
    // removed.
    QByteArray file;
    QStringList folder;
    bool operator==(const SalesState&) const = default;
};

// A user folder with one store and one sale, and a folder of input files beside it.
class ReportFileImport : public CliFixture {
protected:
    // The store has to exist before the sale is entered, since the sale names its shipper ID.
    // ASSERT_ stops the set-up at the first failure, so a later step does not run on a half-made
    // folder.
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_TRUE(input.isValid());
        ASSERT_EQ(
            cli({QStringLiteral("setup"), QStringLiteral("--name"),
                 QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                 QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("123456")})
                .status,
            0);
        // The one sale that is there before an import. Its date, 2015-07-10, falls into period 01
        // of the fertilizer year 2015-2016, which is why the reports made from it later begin with
        // "AL0116".
        ASSERT_EQ(
            cli({QStringLiteral("sale"), QStringLiteral("--date"), QStringLiteral("2015-07-10"),
                 QStringLiteral("--zip"), QStringLiteral("35630"), QStringLiteral("--shipper"),
                 QStringLiteral("123456"), QStringLiteral("--n"), QStringLiteral("10"),
                 QStringLiteral("--p"), QStringLiteral("10"), QStringLiteral("--k"),
                 QStringLiteral("10"), QStringLiteral("--tons"), QStringLiteral("2.5")})
                .status,
            0);
        QFile secret(input.filePath(QStringLiteral("secret.txt")));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write(kSecret);
    }

    // Writes a file into the input folder, making every folder its name passes through, and
    // gives its path.
    QString writeInput(const QString& fileName, const Content& content) const {
        QStringList parts = fileName.split(u'/');
        parts.removeLast();
        QString folder = input.path();
        // The folders are made one after another because ".." can be followed only through a
        // folder that exists. For "Sicherung März 2016/../Ventes été/..." the first is made, ".."
        // leads back to the input folder, and "Ventes été" is made there. The path returned keeps
        // its "..", so the import gets it as written.
        for (const QString& part : parts) {
            folder += u'/' + part;
            EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
        }
        const QString path = input.path() + u'/' + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // The content is made only now, with the path of the input folder. The file is closed when
        // the function returns, before the caller hands the path to an import.
        file.write(content(input.path()));
        return path;
    }

    SalesState salesState() const {
        SalesState state;
        QFile file(userPath() + QStringLiteral("UFTRS.CDS"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        state.file = file.readAll();
        // Hidden and system entries are listed too, so a leftover temporary or hidden file counts
        // as a change.
        state.folder =
            QDir(userPath())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        return state;
    }

    // The data module as the window has it after its start, with the first store current.
    std::unique_ptr<TuData> startData() const {
        auto data = std::make_unique<TuData>(
            DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), user.path()));
        // Set by hand in place of the window's start; without it the routine would not have the
        // store that the imported sales are checked for.
        data->firms.CurrentStoreID = kStore;
        return data;
    }

    // A folder of its own, apart from the user folder, so that writing the input files does not
    // alter what salesState() compares.
    QTemporaryDir input;
};

class BadInputTest : public ReportFileImport, public ::testing::WithParamInterface<BadInput> {};

// The file goes through the command line first and then through the routine, both against the same
// state taken beforehand. A refusal that left something behind on the first way would therefore be
// noticed before the second begins.
TEST_P(BadInputTest, IsRefusedWithOneMessageAndChangesNothing) {
    const BadInput& c = GetParam();
    const QString path = writeInput(c.fileName, c.content);
    QString named = c.named;
    named.replace(QStringLiteral("<file>"), path);
    const SalesState before = salesState();

    // A failure must end with status 1 and one line on the error output; the trailing line break
    // is trimmed before line breaks are counted. The content of the secret file must not appear
    // there either.
    const Run run = cli({QStringLiteral("import"), path});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(named)) << run.err.toStdString();
    EXPECT_EQ(run.err.trimmed().count(u'\n'), 0) << "one message: " << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QString::fromLatin1(kSecret)));
    EXPECT_EQ(salesState(), before);

    {
        // The block destroys the data module before the last comparison, so a write made while
        // closing would be noticed too. ADD_FAILURE is reached only if the routine returns without
        // throwing.
        const auto data = startData();
        try {
            ImportReportFile(*data, path, *ReportFileKindOf(path));
            ADD_FAILURE() << "the import was taken";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(named)) << e.what();
            EXPECT_EQ(e.message().count(u'\n'), 0) << e.what();
        }
        // The count is taken from the open table and is the one sale of SetUp: sound lines read
        // before the bad one must not stay in memory, from where a later save could store them.
        EXPECT_EQ(data->UFTRS.recordCount(), 1);
        EXPECT_EQ(data->closeAll(), QStringList());
    }
    EXPECT_EQ(salesState(), before);
}

// The name function replaces GoogleTest's running number, so a failing file shows up as
// "Files/BadInputTest.IsRefusedWithOneMessageAndChangesNothing/StdEmpty".
INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<BadInput>& test) {
                             return test.param.name;
                         });

// The control group: the sound files the bad ones were made from, under names with "../",
// blanks and letters outside ASCII, import through both ways. A comma-separated file takes
// its period from the report name its file name begins with.
struct GoodInput {
    // A sound file with the number of sales one import of it appends and the state and period
    // those sales must get.
    std::string name;
    QString fileName;
    QByteArray content;
    int appended;
    const char* state;
    const char* period;
};

// The XML cases show that the period comes from the document's month: the name AL0316123456 has 03
// for March, and the sales are expected in period 09, counted from July. The long comma-separated
// layout carries state and period in its own values, so its file name may be anything.
std::vector<GoodInput> goodCases() {
    return {
        {"Std", "AL0116123456.txt", crlfLines({kStdLine, fullStdLine()}), 2, "AL", "01"},
        {"StdThroughParentFolder", "Sicherung März 2016/../Ventes été/AL0116123456 copy.txt",
         crlfLines({kStdLine}), 1, "AL", "01"},
        {"CsvShortLayout", "Backup 2016/AL0116123456 (Kopie é).csv",
         crlfLines({kCsvHeader, kCsvShortLine, kCsvShortLine}), 2, "AL", "01"},
        {"CsvLongLayoutAnyName", "Übersicht März.csv", crlfLines({kCsvLongLine}), 1, "AL", "01"},
        {"Xml", "AL0316123456.xml", xmlReport({}), 1, "AL", "09"},
        // Under another name, a document tells its state and shipper by its own identifier.
        {"XmlUnderAnotherName", "Rapports été/été 2016.xml",
         xmlReport({}, "urn:cidx:names:specification:ces:schema:all:5:3", kHeaderNamingItself), 1,
         "AL", "09"},
    };
}

TEST_F(ReportFileImport, SoundFilesImportThroughBothWays) {
    for (const GoodInput& c : goodCases()) {
        SCOPED_TRACE(c.name);
        const QString path = writeInput(c.fileName, [&c](const QString&) { return c.content; });
        const QStringList folderBefore = salesState().folder;
        // The listing has one line per sale, so its length is the number of records before this
        // case. It is read anew each time, as the cases share one user folder and the table grows.
        const int before = int(cli({QStringLiteral("sales")}).out.size());

        // The cases share their sales; each is imported as a dealer who means it.
        const Run run = cli({QStringLiteral("import"), path, QStringLiteral("--again")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        {
            const auto data = startData();
            EXPECT_EQ(ImportReportFile(*data, path, *ReportFileKindOf(path), {.again = true}),
                      c.appended);
            // Two imports, two times the appended sales: the case "Std" starts at 1 sale and ends
            // at 1 + 2 x 2 = 5. This is an ASSERT because the loop below reads rows up to that
            // count.
            ASSERT_EQ(data->UFTRS.recordCount(), before + 2 * c.appended);
            // Rows count from 0, so the new ones begin at index `before`; in the case "Std" they
            // are rows 1 to 4, the first two from the command line and the last two from the
            // routine.
            for (int i = before; i < before + 2 * c.appended; ++i) {
                const SalesRecord sale = SalesRecordOf(data->UFTRS.rowAt(i));
                EXPECT_EQ(sale.STATE, QString::fromLatin1(c.state));
                EXPECT_EQ(sale.PERIOD, QString::fromLatin1(c.period));
                EXPECT_EQ(sale.StoreID, kStore);
            }
            EXPECT_EQ(data->closeAll(), QStringList());
        }
        EXPECT_EQ(salesState().folder, folderBefore) << "nothing but the sales table is written";
    }
}

// Every file under a folder, with its path.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator promises no order, so the lists are sorted to be comparable with ==.
    files.sort();
    return files;
}

// A period whose store has lost its store record still reports: the file goes into the user
// folder, named with the shipper ID "000000" where the store record would give it.
TEST_F(ReportFileImport, APeriodWithoutItsStoreRecordReportsIntoTheUserFolder) {
    {
        // The store record is removed while its sale stays. The ASSERT on locate() matters:
        // remove() deletes the current record, which must be the one that was looked for. The data
        // module is closed before the command line opens the same files.
        auto data = startData();
        data->firms.FilterFirms(StoreFirm);
        ASSERT_TRUE(data->Firm.locate(QStringLiteral("StoreID"), kStore));
        data->Firm.remove();
        ASSERT_EQ(data->closeAll(), QStringList());
    }
    // One sale makes one period, so its only line is also the argument that names the period to
    // report.
    const QStringList history = cli({QStringLiteral("history")}).out;
    ASSERT_EQ(history.size(), 1);
    const std::pair<const char*, const char*> formats[] = {
        {"std", ".txt"}, {"csv", ".csv"}, {"xml", ".xml"}};
    for (const auto& [format, extension] : formats) {
        SCOPED_TRACE(format);
        const Run run = cli({QStringLiteral("report"), history.first(), QStringLiteral("--format"),
                             QString::fromLatin1(format)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_FALSE(run.out.isEmpty());
        // The last line of the output is the path of the written file. absolutePath() has no
        // closing slash and userPath() has one, so it is added before they are compared.
        const QFileInfo written(run.out.last());
        EXPECT_EQ(written.absolutePath() + u'/', userPath());
        EXPECT_TRUE(written.exists());
        EXPECT_TRUE(written.fileName().startsWith(QStringLiteral("AL0116")));
        EXPECT_TRUE(written.fileName().endsWith(QString::fromLatin1(extension)));
    }
    // The first list covers the whole temporary folder, the second the user folder inside it; they
    // are equal only if no report landed elsewhere.
    EXPECT_EQ(filesUnder(user.path()), filesUnder(userPath()));
}

// Sales whose state is unknown (stored before the readers checked the state) are listed by
// their bare report key; reporting that entry is refused instead of reporting every sale.
TEST_F(ReportFileImport, APeriodOfAnUnknownStateIsRefused) {
    QByteArray line = kStdLine;
    line.replace(6, 2, "ZZ");
    const QString path = writeInput(QStringLiteral("ZZ0116123456.txt"),
                                    [&line](const QString&) { return crlfLines({line}); });
    // Confirms that the import refuses the state, which is why the record has to be put into the
    // table directly below.
    ASSERT_EQ(cli({QStringLiteral("import"), path}).status, 1) << "no reader takes the state";
    {
        const std::unique_ptr<TuData> data = startData();
        // AppendSalesRecord is called without the import's check of the codes, so the "ZZ" gets
        // into the stored table.
        AppendSalesRecord(data->UFTRS, StdRecordOf(QString::fromLatin1(line), kStore));
        data->UFTRS.saveToFile();
    }
    const QStringList history = cli({QStringLiteral("history")}).out;
    // The key is put together from the state "ZZ", the period "01", the last two digits of the
    // year 1516 and the store "0S1001".
    ASSERT_TRUE(history.contains(QStringLiteral("ZZ01160S1001")))
        << history.join(u'|').toStdString();
    const QStringList before = filesUnder(user.path());
    // Both commands take the key as their period and must refuse it alike. Empty output and an
    // unchanged list of files show that neither fell back to the full set of sales.
    for (const char* command : {"report", "sales"}) {
        QStringList arguments{QString::fromLatin1(command), QStringLiteral("ZZ01160S1001")};
        if (arguments.first() == u"report")
            arguments << QStringLiteral("--format") << QStringLiteral("std");
        const Run run = cli(arguments);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"ZZ01160S1001\" names no state and period")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.join(u'|').toStdString();
    }
    EXPECT_EQ(filesUnder(user.path()), before);
}

} // namespace
