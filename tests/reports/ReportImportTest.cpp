/*
 * Tests how report files become sales and how sales become AgXML documents. Small tests of the
 * reference number, the file key and the file kind come first. The rest share a fixture in which
 * sales are appended straight to the table, exported for one period, and checked as text, through
 * the TAgXML reader or by importing the file again. Documents of another program are built field
 * by field with the same TAgXML class. Until a test adds a store record, exports carry the bare
 * store ID and a shipper number of zeros.
 */
#include "reports/ReportImport.h"

#include "agxml/TAgXML.h"
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "reports/AgXMLExport.h"
#include "rules/Period.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/SampleSale.h"

#include <QFile>

namespace {

// The code is month, day, hour, minute and second written as one decimal number and turned into
// eight hexadecimal digits. December 14, 18:55:07 gives 1214185507, which is 485F0023; January 5,
// 09:07:03 gives 105090703 and needs a leading zero. The year is not part of it, so the same
// moment of another year gives the same code.
TEST(MakeRefNum, IsTheMomentInHexadecimal) {
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2015, 12, 14), QTime(18, 55, 7)), "485F0023"},
        {QDateTime(QDate(2016, 1, 5), QTime(9, 7, 3)), "06438E8F"},
        {QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)), "49632B77"},
    };
    for (const auto& [moment, code] : cases)
        EXPECT_EQ(MakeRefNum(moment), QString::fromLatin1(code));
    // Without a moment given the value changes from run to run, so only its length can be checked.
    EXPECT_EQ(MakeRefNum().size(), 8);
}

// The first six characters, such as AL0316, are state, period and year; whatever follows them is
// replaced by the store ID. A name too short to have a year, or with other characters in its
// place, comes back unchanged.
TEST(XMLFileKey, GivesTheCurrentStoreToNamesWithAYear) {
    const std::pair<const char*, const char*> cases[] = {
        {"AL0316123456", "AL03160S1001"},
        {"AL0316", "AL03160S1001"},
        {"AB12", "AB12"},
        {"AL03xx123456", "AL03xx123456"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(XMLFileKey(QString::fromLatin1(name), QStringLiteral("0S1001")),
                  QString::fromLatin1(key));
}

// Case is ignored and only the last extension counts, so x.xml.bak has no kind although it
// contains .xml.
TEST(ReportFileKindOf, GoesByTheExtension) {
    EXPECT_EQ(ReportFileKindOf(QStringLiteral("a/AL0116123456.TXT")), ReportFileKind::Std);
    EXPECT_EQ(ReportFileKindOf(QStringLiteral("x.csv")), ReportFileKind::Csv);
    EXPECT_EQ(ReportFileKindOf(QStringLiteral("x.Xml")), ReportFileKind::AgXml);
    EXPECT_EQ(ReportFileKindOf(QStringLiteral("x.xml.bak")), std::nullopt);
}

class AgXMLExchange : public DataFixture {
protected:
    // Names a current store without adding its record, which is the state the tests marked "no
    // store record" rely on.
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        data->firms.CurrentStoreID = QStringLiteral("0S1001");
    }

    // The sample sale with the three fields these tests vary; the others, among them the
    // fertilizer year and the 2.5 tons, stay the same.
    static SalesRecord sale(const char* state, const char* period, const char* use) {
        SalesRecord r = SampleSale();
        r.STATE = QString::fromLatin1(state);
        r.PERIOD = QString::fromLatin1(period);
        r.USE = QString::fromLatin1(use);
        return r;
    }

    // The export of the period of the sales appended, all of one period.
    // The AgXML document of the first sale's period, or of the period given.
    QString exportedText() {
        // Needs at least one sale in the table and a period that exists, because the optional
        // returned by PeriodOf is dereferenced unchecked.
        const SalesRecord first = SalesRecordOf(data->UFTRS.rowAt(0));
        return exportedText(
            *PeriodOf(*data, first.StoreID, first.STATE, first.FERTYEAR, first.PERIOD));
    }
    QString exportedText(const Period& period) {
        // Kept in the fixture so that a test can check the file's name and path after the call;
        // the next export replaces it.
        result = ExportAgXML(*data, period);
        QFile file(result.filePath);
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    std::unique_ptr<TuData> data;
    AgXMLExportResult result;
};

TEST_F(AgXMLExchange, UseDecidesFarmOrNonFarm) {
    AppendSalesRecord(data->UFTRS, sale("AL", "03", "1"));
    AppendSalesRecord(data->UFTRS, sale("AL", "03", "4"));
    // Called for the file it writes and the result it leaves; the text itself is not needed here.
    exportedText();
    EXPECT_EQ(result.baseName, QStringLiteral("AL0316000000")); // no store record
    TAgXML read(data->UsrPath);
    read.LoadXML(result.filePath);
    std::vector<std::pair<QString, QString>> uses;
    // DoDetail loads the current detail into the reader's fields and NextDetail moves on; without
    // the second call the loop would not end.
    while (!read.EndOfDetail()) {
        read.DoDetail();
        uses.emplace_back(read.Farm, read.NonFarm);
        read.NextDetail();
    }
    // Use 1 puts the tons under Farm and use 4 under NonFarm, with 0 in the other field. The
    // details keep the order of the sales.
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("2.500"), QStringLiteral("0")},
        {QStringLiteral("0"), QStringLiteral("2.500")}};
    EXPECT_EQ(uses, expected);
    // Period 03 is the third month counted from July, so in the fertilizer year 1516 it is
    // September 2015.
    EXPECT_EQ(read.FromYearMonth, QStringLiteral("2015-09"));
}

TEST_F(AgXMLExchange, WithoutLicenceTheRecipientIsTheStateDepartment) {
    AppendSalesRecord(data->UFTRS, sale("AL", "03", "1"));
    const QString text = exportedText();
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:PartnerName>AL Department of Ag<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:PartnerName>0S1001<"))); // no store record
    // Six zeros fill the identifier where neither a licence nor a store record supplies a number.
    EXPECT_TRUE(text.contains(QStringLiteral(">000000</ns1:PartnerIdentifier>")));
}

TEST_F(AgXMLExchange, TheStoresLicenceIsTheRecipient) {
    FirmRoutines& firms = data->firms;
    firms.SelectState(QStringLiteral("AL"));
    firms.AddStore();
    firms.AddLicenseFirm(QStringLiteral("135790"));
    firms.FilterFirms(AllFirms);
    AppendSalesRecord(data->UFTRS, sale("AL", "03", "1"));
    const QString text = exportedText();
    EXPECT_TRUE(text.contains(QStringLiteral(">135790</ns1:PartnerIdentifier>")));
    // No identifier of zeros may be left for any of the partners once the store holds a licence in
    // the state.
    EXPECT_FALSE(text.contains(QStringLiteral(">000000</ns1:PartnerIdentifier>")));
}

TEST_F(AgXMLExchange, OnlyFeesAboveZeroAreWritten) {
    AppendSalesRecord(data->UFTRS, sale("GA", "14", "1")); // Georgia: an inspection fee only
    const QString text = exportedText();
    // Fees that come to zero are left out altogether, not written with a zero amount.
    EXPECT_EQ(text.count(QStringLiteral("<ns1:Fee>")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:FeeType>Inspection Fee<")));
    EXPECT_EQ(result.baseName, QStringLiteral("GA1416000000")); // no store record
}

// The files and documents of a state name the store's licence number there, or the store's own
// shipper ID where it holds none; the sales' shipper IDs name nothing.
TEST_F(AgXMLExchange, TheLicenceOfTheStateNamesTheDocumentAndItsPartners) {
    FirmRoutines& firms = data->firms;
    firms.SelectState(QStringLiteral("AL"));
    firms.AddStore();
    ASSERT_EQ(firms.CurrentStoreID, QStringLiteral("0S1001"));
    firms.FilterFirms(StoreFirm);
    // The firm table is narrowed to stores first, so that the row found and edited is the store's
    // own record and not a licence with the same store ID.
    ASSERT_TRUE(data->Firm.locate(QStringLiteral("StoreID"), firms.CurrentStoreID));
    data->Firm.edit();
    data->Firm.field(u"FirmShipperID").setText(QStringLiteral("123456"));
    data->Firm.post();
    firms.SelectState(QStringLiteral("GA"));
    firms.AddLicenseFirm(QStringLiteral("654321"));
    SalesRecord odd = sale("AL", "03", "1");
    // The slashes would show up in the file's path if its name were taken from the sale.
    odd.SHIPPERID = QStringLiteral("../x/1");
    AppendSalesRecord(data->UFTRS, odd);
    exportedText();
    // The store has no Alabama licence here, so its own shipper ID 123456 completes the name.
    EXPECT_EQ(result.baseName, QStringLiteral("AL0316123456"));

    // A Georgia zero-tonnage report.
    const Period quarter = *PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("GA"),
                                     QStringLiteral("1516"), QStringLiteral("14"));
    const QString text = exportedText(quarter);
    EXPECT_EQ(result.baseName, QStringLiteral("GA1416654321"));
    EXPECT_EQ(result.filePath, data->UsrPath + QStringLiteral("GA1416654321.xml"));
    // Three partner entries carry the licence number, and the store's own ID must not appear
    // anywhere in the text.
    EXPECT_EQ(text.count(QStringLiteral(">654321</ns1:PartnerIdentifier>")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("123456")));
}

// The program's own document, saved under another name, reads back as itself: its state and
// shipper ID come from its own identifier and its sender, not from the name.
TEST_F(AgXMLExchange, ADocumentSavedUnderAnotherNameReadsBackAsItself) {
    FirmRoutines& firms = data->firms;
    firms.SelectState(QStringLiteral("GA"));
    firms.AddStore();
    firms.AddLicenseFirm(QStringLiteral("654321"));
    AppendSalesRecord(data->UFTRS, sale("GA", "14", "1"));
    exportedText();
    ASSERT_EQ(result.baseName, QStringLiteral("GA1416654321"));
    // Neither name has the form of a report name, though the first begins with letters of a state.
    for (const char* name : {"ga_roundtrip.xml", "march.xml"}) {
        const QString renamed = data->UsrPath + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(result.filePath, renamed));
        // The count before the import is also the index of the row it will append.
        const int before = data->UFTRS.recordCount();
        // The table already holds the sale this document was made from, and on the second pass the
        // first import's copy as well.
        ASSERT_EQ(ImportReportFile(*data, renamed, ReportFileKind::AgXml, {.again = true}), 1)
            << name;
        const SalesRecord read = SalesRecordOf(data->UFTRS.rowAt(before));
        EXPECT_EQ(read.STATE, QStringLiteral("GA")) << name;
        EXPECT_EQ(read.SHIPPERID, QStringLiteral("654321")) << name;
        EXPECT_EQ(read.PERIOD, QStringLiteral("14")) << name;
    }
}

// A document saved under the report name of another state or shipper is refused, naming both:
// the name and the document cannot both be right.
TEST_F(AgXMLExchange, ADocumentNamedAsAnotherStatesOrShippersReportIsRefused) {
    FirmRoutines& firms = data->firms;
    firms.SelectState(QStringLiteral("GA"));
    firms.AddStore();
    firms.AddLicenseFirm(QStringLiteral("654321"));
    AppendSalesRecord(data->UFTRS, sale("GA", "14", "1"));
    exportedText();
    ASSERT_EQ(result.baseName, QStringLiteral("GA1416654321"));
    // The first name differs from the document in state, period and shipper ID, and the state is
    // what the message must report. The second differs in the shipper ID alone.
    const std::pair<const char*, const char*> cases[] = {
        {"AL0116123456.xml", "named as a report of the state AL, but the document names the "
                             "state GA"},
        {"GA1416123456.xml", "named as a report of the shipper ID 123456, but the document "
                             "names the shipper ID 654321"},
    };
    for (const auto& [name, says] : cases) {
        const QString renamed = data->UsrPath + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(result.filePath, renamed));
        const int before = data->UFTRS.recordCount();
        try {
            ImportReportFile(*data, renamed, ReportFileKind::AgXml, {.again = true});
            // Reached only when nothing was thrown. ADD_FAILURE records that and lets the loop go
            // on to the next name, where FAIL would leave the test.
            ADD_FAILURE() << name << " was imported";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(says)))
                << e.message().toStdString();
        }
        EXPECT_EQ(data->UFTRS.recordCount(), before) << name;
    }
}

TEST_F(AgXMLExchange, APeriodWithoutSalesIsItsZeroTonnageReport) {
    // With no sale in the table there is no first row to take the period from, so it is asked for
    // directly.
    const Period march = *PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"),
                                   QStringLiteral("1516"), QStringLiteral("03"));
    result = ExportAgXML(*data, march);
    EXPECT_EQ(result.baseName, QStringLiteral("AL0316000000")); // no store record
    TAgXML read(data->UsrPath);
    read.LoadXML(result.filePath);
    // True before any detail is read: the document has its header and partners but no details.
    EXPECT_TRUE(read.EndOfDetail());
    EXPECT_EQ(read.FromYearMonth, QStringLiteral("2015-09"));
}

// A report as another program may write it, with the given details.
QString writeReport(const QString& folder, const QString& name,
                    const std::vector<std::array<const char*, 4>>& details) {
    // The header fields are filled before DoAgXML and DoPartners write them out, and the details
    // follow one at a time.
    TAgXML report(folder);
    report.DocumentIdentifier = name;
    report.FromName = QStringLiteral("Dealer");
    report.ToName = QStringLiteral("Agency");
    report.ShipperID = QStringLiteral("123456");
    report.ReportingYear = QStringLiteral("2015");
    report.FromYearMonth = QStringLiteral("2015-09");
    report.ThruYearMonth = QStringLiteral("2015-09");
    report.SubmissionDateTime = QStringLiteral("2015-10-05T14:30:15.123Z");
    report.DoAgXML();
    report.DoPartners();
    // Each entry gives the product code, N, the farm tons and the non-farm tons; the remaining
    // fields are the same for all details.
    for (const auto& [code, n, farm, nonFarm] : details) {
        report.FertCode = QString::fromLatin1(code);
        report.FertName = QStringLiteral("grade");
        report.N = QString::fromLatin1(n);
        report.P = QStringLiteral("0");
        report.K = QStringLiteral("0");
        for (QString* v : {&report.Ca, &report.Mg, &report.S, &report.Cl, &report.B, &report.Cu,
                           &report.Fe, &report.Mn, &report.Zn, &report.Mo})
            *v = QStringLiteral("0");
        report.Container = QStringLiteral("2");
        report.Farm = QString::fromLatin1(farm);
        report.NonFarm = QString::fromLatin1(nonFarm);
        report.Lime = QStringLiteral("0");
        // Left without its leading zero so that the import has to pad it to 077.
        report.County = QStringLiteral("77");
        report.Details();
    }
    report.SaveXML(name);
    return report.fileNameOf(name);
}

TEST_F(AgXMLExchange, ImportedDetailsBecomeSales) {
    const QString file = writeReport(data->UsrPath, QStringLiteral("AL0316123456"),
                                     {{"0", "10", "2.500", "0"}, {"5", "1.5", "0", "2.5"}});
    EXPECT_EQ(ImportReportFile(*data, file, ReportFileKind::AgXml), 2);
    ASSERT_EQ(data->UFTRS.recordCount(), 2);
    // Rows come in the order of the details, so row 0 is the one with code 0.
    const SalesRecord mixed = SalesRecordOf(data->UFTRS.rowAt(0));
    const SalesRecord product = SalesRecordOf(data->UFTRS.rowAt(1));
    EXPECT_EQ(mixed.STATE, QStringLiteral("AL"));
    EXPECT_EQ(mixed.SHIPPERID, QStringLiteral("123456"));
    EXPECT_EQ(mixed.PERIOD, QStringLiteral("03"));
    EXPECT_EQ(mixed.FERTYEAR, QStringLiteral("1516"));
    // Code 0 is padded to 000 and marks a custom mix, CUSTOMMIX 2; code 5 becomes 005 with
    // CUSTOMMIX 1.
    EXPECT_EQ(mixed.FERTCODE, QStringLiteral("000"));
    EXPECT_EQ(mixed.CUSTOMMIX, QStringLiteral("2"));
    EXPECT_EQ(mixed.QUANTITY, QStringLiteral("000002500"));
    // The side that holds the tons decides the use: farm tons give 1, non-farm tons give 2.
    EXPECT_EQ(mixed.USE, QStringLiteral("1"));
    EXPECT_EQ(mixed.COUNTY, QStringLiteral("077"));
    EXPECT_EQ(mixed.StoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(product.FERTCODE, QStringLiteral("005"));
    EXPECT_EQ(product.CUSTOMMIX, QStringLiteral("1"));
    // Stored in tenths over three digits, so 1.5 becomes 015, while the grade keeps the value as
    // written.
    EXPECT_EQ(product.N, QStringLiteral("015"));
    EXPECT_EQ(product.GRADE, QStringLiteral("1.5-0-0"));
    EXPECT_EQ(product.QUANTITY, QStringLiteral("000002500"));
    EXPECT_EQ(product.USE, QStringLiteral("2"));
    EXPECT_EQ(product.TAXCODE, QStringLiteral("1"));
    EXPECT_EQ(product.REFNUM.size(), 8);
}

TEST_F(AgXMLExchange, AFailingDetailAppendsNothing) {
    // The writer refuses such a document, so another program's file is made from its own.
    const QString file = writeReport(data->UsrPath, QStringLiteral("AL0316123456"),
                                     {{"0", "10", "2.5", "0"}, {"0", "7.5", "1", "0"}});
    // Only the second detail is spoiled. The first is sound, so an empty table afterwards shows
    // that details read before the failure are not kept.
    QFile xml(file);
    ASSERT_TRUE(xml.open(QIODevice::ReadWrite));
    QByteArray text = xml.readAll();
    text.replace("<ns1:N>7.5</ns1:N>", "<ns1:N>x.5</ns1:N>");
    ASSERT_TRUE(xml.resize(0));
    // Reading moved the position to the end, and cutting the file does not move it back; writing
    // from there would leave a gap at the start.
    ASSERT_TRUE(xml.seek(0));
    xml.write(text);
    // Closing writes out what is still buffered, so the import reads the changed document.
    xml.close();
    try {
        ImportReportFile(*data, file, ReportFileKind::AgXml);
        FAIL() << "the import must fail";
    } catch (const store::Error& e) {
        // Details are counted from 1 in the message, which also names the field that could not be
        // read.
        EXPECT_TRUE(e.message().contains(QStringLiteral("detail 2: N:"))) << e.what();
    }
    EXPECT_EQ(data->UFTRS.recordCount(), 0);
}

} // namespace
