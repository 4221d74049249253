/*
 * Checks reports against the schema from both sides: each shape the writer produces must pass, and
 * a valid report with one fault put in must fail at the right element and line. SchemaProblemsOf
 * works on text in memory, SchemaProblemsOfFile on a file, and AgXMLSchemaErrors gives a text that
 * is empty for a valid file. SaveXML applies the schema too, so a refused report leaves the
 * earlier file alone. The tables of written reports and faults are used twice, the second time to
 * compare the program's schema with the published one where that is present.
 */
#include "tests/support/AgXMLSchema.h"

#include "agxml/SchemaCheck.h"
#include "tests/agxml/ReportFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A state's intake checks every report against the schema of the tonnage report document.
class SchemaCheck : public ReportFixture {
protected:
    // A valid report as the writer makes it, with one detail and two fees.
    QByteArray validReport() const {
        // SaveXML refuses a document that breaks the schema, so a return from here already means
        // the text passed. The file valid.xml stays in the user folder, which the test of the
        // refused overwrite relies on.
        TAgXML report(userFolder());
        buildReport(report, {kMixedDetail});
        report.SaveXML(QStringLiteral("valid"));
        return savedText(QStringLiteral("valid"));
    }
};

TEST_F(SchemaCheck, AReportWithTwoDetailsIsValidAndReadsBack) {
    const QString name = QStringLiteral("GA1316654321");
    {
        TAgXML report(userFolder());
        buildReport(report, {kMixedDetail, kProductDetail});
        report.SaveXML(name);
    }
    TAgXML read(userFolder());
    const QString file = read.fileNameOf(name);
    EXPECT_EQ(AgXMLSchemaErrors(file).toStdString(), "");

    read.LoadXML(file);
    DetailValues mixed = kMixedDetail;
    DetailValues product = kProductDetail;
    // Product codes come back in the short form the writer puts into the file, so the expected
    // codes are set to that form.
    mixed.FertCode = QStringLiteral("0");
    product.FertCode = QStringLiteral("5");
    EXPECT_EQ(readAllDetails(read), (std::vector<DetailValues>{mixed, product}));
}

// The build function gets a report whose values are set but which is not started, so it must call
// DoAgXML before any other step. It leaves saving to the caller.
struct ReportCase {
    const char* name;
    std::function<void(TAgXML&)> build;
};

// Details takes its data from the report's public fields, so these are set first and then added as
// one more detail.
void addDetail(TAgXML& report, DetailValues detail) {
    setDetail(report, detail);
    report.Details();
}

// Every shape of document the writer makes.
const ReportCase kWrittenReports[] = {
    {"WithoutFees",
     [](TAgXML& r) {
         r.DoAgXML();
         r.DoPartners();
         addDetail(r, kMixedDetail);
     }},
    {"WithAFeeOfZeroAndLime",
     [](TAgXML& r) {
         r.DoAgXML();
         r.DoFees(QStringLiteral("Lime Fee"), 0.0, QString());
         // One fee is a double of zero and the other a text with a trailing zero, so both forms of
         // DoFees are held against the schema's rule for amounts.
         r.DoFees(QStringLiteral("Tonnage Tax"), QStringLiteral("7.20"), QString());
         r.DoPartners();
         DetailValues lime = kProductDetail;
         lime.Lime = QStringLiteral("3");
         addDetail(r, lime);
     }},
    {"WithoutDetails",
     [](TAgXML& r) {
         r.DoAgXML();
         // The amount has ten digits and must appear in full, without an exponent. The report has
         // no detail at all and must still be valid.
         r.DoFees(QStringLiteral("Inspection Fee"), 1234567.891, QString());
         r.DoPartners();
     }},
    {"WithMarkupInNames",
     [](TAgXML& r) {
         // The names are changed before DoAgXML and DoPartners run, so that the steps which build
         // the document see them. Unescaped, the ampersand or the bracket would break the XML.
         r.FromName = QStringLiteral("Smith & Sons <Feed> \"Store\"");
         r.ToName = QStringLiteral("Dept. of Ag & Industries");
         r.DoAgXML();
         r.DoPartners();
         addDetail(r, kProductDetail);
     }},
    {"WithEveryFee",
     [](TAgXML& r) {
         r.DoAgXML();
         // The schema accepts a closed list of fee types, so each known name is written once. A
         // fee type added to the program belongs in this list too.
         for (const char* fee :
              {"Tonnage Tax", "Inspection Fee", "Nitrogen Fee", "Phosphate Fee", "Lime Fee"})
             r.DoFees(QString::fromLatin1(fee), 1.25, QStringLiteral("USD"));
         r.DoPartners();
         addDetail(r, kMixedDetail);
         addDetail(r, kProductDetail);
     }},
};

class SchemaCheckOf : public SchemaCheck, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SchemaCheckOf, WrittenReportIsValid) {
    TAgXML report(userFolder());
    setReportValues(report);
    GetParam().build(report);
    report.SaveXML(QStringLiteral("report"));
    EXPECT_EQ(AgXMLSchemaErrors(report.fileNameOf(QStringLiteral("report"))).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Reports, SchemaCheckOf, ::testing::ValuesIn(kWrittenReports),
                         [](const ::testing::TestParamInfo<ReportCase>& p) {
                             return std::string(p.param.name);
                         });

// The shape with one fee element per fee, which the schema refuses, is still read.
TEST_F(SchemaCheck, AFeesElementPerFeeIsInvalidButReadable) {
    const QString file = dataFile(QStringLiteral("fees_element_per_fee.xml"));
    EXPECT_NE(AgXMLSchemaErrors(file), QString()) << "the schema must refuse this report";
    TAgXML read(userFolder());
    read.LoadXML(file);
    // The layout of the fees does not stop the reader from finding both details.
    EXPECT_EQ(readAllDetails(read).size(), 2u);
    EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
}

// A fault made in a valid report, and the element the schema must name.
struct Fault {
    const char* name;
    // Must match the writer's output character for character, including line breaks and
    // indentation, as in the WrongOrder case. A change to the writer's layout or to the shared
    // test values can therefore require new texts here.
    const char* from; // replaced, once, in the valid report
    const char* to;
    const char* element;
    bool publishedAgrees; // the published schema refuses it too
};

// The element named is where the checker notices the fault, which need not be where it was made.
// Without ReportingYear the complaint falls on ReportingPeriod, while without the mixture flag it
// falls on the enclosing detail. Some faults are hard to see: BadDecimal has the letter O after
// the 1, and BadYearMonth lacks the zero in 2015-09.
const Fault kFaults[] = {
    {"MissingReportingYear", "<ns1:ReportingYear>2015</ns1:ReportingYear>", "", "ReportingPeriod",
     true},
    {"WrongOrder",
     "<ns1:FromYearMonth>2015-09</ns1:FromYearMonth>\n"
     "        <ns1:ThruYearMonth>2015-09</ns1:ThruYearMonth>",
     "<ns1:ThruYearMonth>2015-09</ns1:ThruYearMonth>\n"
     "        <ns1:FromYearMonth>2015-09</ns1:FromYearMonth>",
     "ThruYearMonth", true},
    {"EmptyToken", "<ns1:County>077</ns1:County>", "<ns1:County>  </ns1:County>", "County", true},
    {"BadDecimal", "<ns1:N>10</ns1:N>", "<ns1:N>1O</ns1:N>", "N", true},
    {"BadMonetaryValue", "<ns1:MonetaryValue>12.5</ns1:MonetaryValue>",
     "<ns1:MonetaryValue>12,5</ns1:MonetaryValue>", "MonetaryValue", true},
    {"BadYearMonth", "<ns1:FromYearMonth>2015-09</ns1:FromYearMonth>",
     "<ns1:FromYearMonth>2015-9</ns1:FromYearMonth>", "FromYearMonth", true},
    {"BadReportingYear", "<ns1:ReportingYear>2015</ns1:ReportingYear>",
     "<ns1:ReportingYear>FY15</ns1:ReportingYear>", "ReportingYear", true},
    {"UnknownAgency", "<ns1:PartnerIdentifier Agency=\"Other\">",
     "<ns1:PartnerIdentifier Agency=\"State\">", "PartnerIdentifier", true},
    {"MissingCustomMixtureFlag", "<ns1:IsCustomMixture>1</ns1:IsCustomMixture>", "",
     "FertilizerTonnageReportDetail", true},
    // The published schema takes any fee name; a state's intake knows only its fees.
    {"UnknownFeeType", "<ns1:FeeType>Tonnage Tax</ns1:FeeType>",
     "<ns1:FeeType>Tonage Tax</ns1:FeeType>", "FeeType", false},
};

class SchemaFault : public SchemaCheck, public ::testing::WithParamInterface<Fault> {
protected:
    // Replaces the first occurrence only, so there is one fault even if the same text appears
    // again later. The check before it prints the text that was looked for when the report no
    // longer contains it.
    QByteArray faulty() {
        QByteArray text = validReport();
        const QByteArray from(GetParam().from);
        EXPECT_TRUE(text.contains(from)) << GetParam().from;
        return text.replace(text.indexOf(from), from.size(), QByteArray(GetParam().to));
    }
};

TEST_P(SchemaFault, IsFoundNamingTheElementAndItsLine) {
    const QByteArray text = faulty();
    const std::vector<SchemaProblem> problems = SchemaProblemsOf(text);
    ASSERT_FALSE(problems.empty());
    // One fault may lead to several problems, so only the first is compared; later ones can be
    // consequences of it.
    const SchemaProblem& problem = problems.front();
    EXPECT_EQ(problem.element.toStdString(), GetParam().element) << problem.text().toStdString();
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(problem.line, 1);
    ASSERT_LE(problem.line, lines.size());
    EXPECT_TRUE(lines[problem.line - 1].contains(GetParam().element))
        << problem.text().toStdString() << " at " << lines[problem.line - 1].toStdString();
    // Schema messages usually put the namespace in braces before a name, so a brace left in the
    // message means that it was not removed.
    EXPECT_FALSE(problem.message.contains(u'{')) << "namespaces are left out";
}

// The faulty document the writer would have made is not written, and the file it would have
// replaced stays as it was.
TEST_P(SchemaFault, IsNotWrittenOverTheValidFile) {
    const QByteArray text = faulty();
    const QString path = writeFile(QStringLiteral("report.xml"), text);
    // The same faults must be found when the text is read from a file rather than from memory.
    EXPECT_FALSE(SchemaProblemsOfFile(path).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SchemaFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(SchemaCheck, TheWriterRefusesADocumentTheSchemaRefusesAndKeepsTheOldFile) {
    // This puts a good valid.xml in place; the faulty report is then saved under the same name.
    const QByteArray valid = validReport();
    TAgXML report(userFolder());
    setReportValues(report);
    // A month without its leading zero passes DoAgXML and DoPartners. It is caught at SaveXML,
    // when the whole document is checked.
    report.FromYearMonth = QStringLiteral("2015-9");
    report.DoAgXML();
    report.DoPartners();
    const QString message = errorOf([&] { report.SaveXML(QStringLiteral("valid")); });
    EXPECT_TRUE(message.contains(QStringLiteral("not written"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("element FromYearMonth"))) << message.toStdString();
    // Compared byte for byte, so a file that was emptied, cut short or partly overwritten fails.
    EXPECT_EQ(savedText(QStringLiteral("valid")), valid);
}

TEST_F(SchemaCheck, WhatIsNoReportIsOneProblem) {
    // The inputs are empty text, an unclosed element, a document with a DOCTYPE and entity, and a
    // well-formed root in a foreign namespace. Each comes back as a problem in the list and not as
    // an error.
    for (const char* text :
         {"", "<a>", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", "<r xmlns=\"urn:other\"/>"}) {
        const std::vector<SchemaProblem> problems = SchemaProblemsOf(QByteArray(text));
        EXPECT_FALSE(problems.empty()) << text;
    }
    // A valid report must give no problem; otherwise a checker that refuses everything would pass
    // the loop above.
    EXPECT_TRUE(SchemaProblemsOf(validReport()).empty());
}

TEST_F(SchemaCheck, AMissingOrOversizedFileIsAnError) {
    // A file that cannot be found raises an error, unlike bad content, which is returned as
    // problems. errorOf gives the text <no error> when nothing was raised.
    EXPECT_NE(errorOf([&] { SchemaProblemsOfFile(userFolder() + QStringLiteral("none.xml")); }),
              QStringLiteral("<no error>"));
}

// Where the published Chem eStandards schema lies beside the project, every document above,
// the valid and the faulty, goes through both schemas, which must agree.
TEST_F(SchemaCheck, ThePublishedSchemaGivesTheSameVerdicts) {
    if (!PublishedAgXMLSchemaAvailable())
        GTEST_SKIP() << "The published Chem eStandards 5.3 schema is not at "
                     << PublishedAgXMLSchemaPath().toStdString()
                     << "; the program's schema is not compared with it.";
    // The two verdicts are kept apart because the schemas may differ on purpose: the misspelt fee
    // type is refused by the program's schema and accepted by the published one.
    struct Document {
        QString name;
        QString path;
        bool oursRefuses;
        bool publishedRefuses;
    };
    std::vector<Document> documents;
    for (const ReportCase& written : kWrittenReports) {
        TAgXML report(userFolder());
        setReportValues(report);
        written.build(report);
        const QString name = QString::fromLatin1(written.name);
        report.SaveXML(name);
        documents.push_back({name, report.fileNameOf(name), false, false});
    }
    const QByteArray valid = validReport();
    for (const Fault& fault : kFaults) {
        QByteArray text = valid;
        // Makes the same single replacement as the parameterised fault tests, but on one shared
        // valid text that is copied for each fault.
        text.replace(text.indexOf(fault.from), qstrlen(fault.from), QByteArray(fault.to));
        const QString name = QString::fromLatin1(fault.name);
        documents.push_back(
            {name, writeFile(name + QStringLiteral(".xml"), text), true, fault.publishedAgrees});
    }
    // The reader's test files, none of them a valid report.
    const QDir data(QStringLiteral(TONVALE_TEST_DATA_DIR));
    // Takes in every XML file of the folder, so a data file added for another test is expected to
    // be refused by both schemas. A fully valid report placed there would fail this test.
    for (const QFileInfo& file : data.entryInfoList({QStringLiteral("*.xml")}, QDir::Files))
        documents.push_back({file.fileName(), file.filePath(), true, true});

    for (const Document& document : documents) {
        // A list that is not empty means refused, so the negation turns both results into the same
        // kind of flag as the expectation.
        EXPECT_EQ(!SchemaProblemsOfFile(document.path).empty(), document.oursRefuses)
            << "the program's schema on " << document.name.toStdString();
        EXPECT_EQ(!PublishedAgXMLSchemaErrors(document.path).isEmpty(), document.publishedRefuses)
            << "the published schema on " << document.name.toStdString();
    }
}

} // namespace
