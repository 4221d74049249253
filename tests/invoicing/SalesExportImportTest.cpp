/*
 * Drives the import of a delimited sales export through the public call and checks the outcome
 * line by line and in the stored file. The fixture starts a data set with one store and two mapped
 * products. Its helper feeds bytes and a column mapping to ImportSalesExport and gathers the
 * result reported for each line, either as a preview or with storing. Stored sales are then read
 * back through a second TuData on the same folders, so a check sees what reached the disk and not
 * what the importing object holds in memory. The later parameterised suite runs one test body over
 * several file layouts.
 */
#include "invoicing/SalesExportImport.h"

#include "invoicing/ProductMapping.h"
#include "ledger/Ledger.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/invoicing/SampleExport.h"
#include "tests/support/HillFarmSupply.h"

#include <QFile>

namespace {

using Kind = ExportLineResult::Kind;

// Store 0S1001 at Lexington, Kentucky, with the sample's products mapped.
class ImportExport : public DataFixture {
protected:
    // The order matters: the base fixture comes first, then the data set, and the product mapping
    // last because it is built from the data set's UsrPath.
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        SetUpHillFarmSupply(*data, QStringLiteral("40507"));
        products = std::make_unique<ProductMapping>(data->UsrPath);
        MapSampleProducts(*products);
    }

    // Clears the collected results before it parses, so lines describes just the latest run. With
    // store false the same path runs as a preview. An import that throws for an unusable mapping
    // passes the exception on to the test.
    ExportImportSummary import(const QByteArray& bytes, const SalesMapping& mapping, bool store) {
        lines.clear();
        DelimitedText text(bytes);
        return ImportSalesExport(*data, text, mapping, *products, store,
                                 [this](const ExportLineResult& r) { lines.push_back(r); });
    }

    // The sales as another program reads them from the file.
    std::vector<SalesRecord> storedSales() const {
        // A second TuData over the same folders reads the table afresh. Sales that were appended
        // in memory but not saved would be missing here, and the test would fail.
        TuData other(folders());
        if (!other.UFTRS.active())
            other.UFTRS.open();
        std::vector<SalesRecord> sales;
        other.UFTRS.first();
        while (!other.UFTRS.eof()) {
            sales.push_back(SalesRecordOf(other.UFTRS.current()));
            other.UFTRS.next();
        }
        return sales;
    }

    // Gives the raw bytes so that a test can show that an import left the file untouched, which a
    // comparison of records could not. A file that can't be opened gives an empty array, so the
    // tests take their first copy after a successful import.
    QByteArray salesFileBytes() const {
        QFile file(userFile(QStringLiteral("UFTRS.CDS")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TuData> data;
    std::unique_ptr<ProductMapping> products;
    std::vector<ExportLineResult> lines;
};

TEST_F(ImportExport, TheSampleGivesTwoKentuckySalesInFayetteCounty) {
    // The preview comes first, so the storing run below also shows that a preview does not mark
    // its lines as imported.
    const ExportImportSummary preview = import(SampleExport(), SampleMapping(), false);
    EXPECT_EQ(preview.sales, 2);
    EXPECT_EQ(preview.stored, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(), QStringLiteral("Line 2: 12.5 tons of 10-10-10 in Fayette County, "
                                              "KY, period Mar 2016 (10231/1)"));
    EXPECT_EQ(lines[1].text(), QStringLiteral("Line 3: 0.5 tons of 46-0-0 in Fayette County, KY, "
                                              "period Mar 2016 (10232/1)"));
    EXPECT_TRUE(storedSales().empty()) << "a preview stores nothing";

    const ExportImportSummary stored = import(SampleExport(), SampleMapping(), true);
    EXPECT_EQ(stored.stored, 2);
    const std::vector<SalesRecord> sales = storedSales();
    ASSERT_EQ(sales.size(), 2u);
    // The same records as the ledger composes for one sale at a time.
    SaleInput urea;
    // These values repeat the second row of the sample by hand: ZIP 40507, grade 46-0-0, 0.5 tons,
    // and container 0 for the row's "Bag". The reference must carry the "/1" that the import adds,
    // or the records would differ.
    urea.storeId = QStringLiteral("0S1001");
    urea.date = QDate(2016, 3, 3);
    urea.zip = QStringLiteral("40507");
    urea.reference = QStringLiteral("10232/1");
    urea.n = QStringLiteral("46");
    urea.p = urea.k = QStringLiteral("0");
    urea.tons = QStringLiteral("0.5");
    urea.container = 0;
    const SaleOutcome alone = Ledger(*data).composeSale(urea);
    ASSERT_TRUE(alone.sale);
    // Whole records are compared, so a field that the import fills differently from composeSale
    // fails here. Either position is accepted because the test does not rely on the order of the
    // stored sales.
    EXPECT_TRUE(sales[0] == alone.sale->record || sales[1] == alone.sale->record);
}

// A quantity in another unit is shown as given, its unit in the singular for one.
TEST_F(ImportExport, TheQuantityGivenNamesItsUnitInTheRightNumber) {
    SalesMapping mapping = SampleMapping();
    // The file below has no grade or container columns, so their entries are emptied; a heading
    // that the file lacks would make the import throw. The grade then comes from the mapped
    // product, urea 46-0-0.
    mapping[ExportColumn::N] = mapping[ExportColumn::P] = mapping[ExportColumn::K] = {};
    mapping[ExportColumn::Container] = {};
    mapping[ExportColumn::Quantity].heading = "Qty";
    mapping[ExportColumn::Unit].heading = "UOM";
    import("Invoice,Date,ZIP,Product,Qty,UOM\n"
           "1,2016-03-02,40507,Urea 46-0-0,1,LB\n"
           "2,2016-03-02,40507,Urea 46-0-0,2000,LB\n"
           "3,2016-03-02,40507,Urea 46-0-0,1,CWT\n"
           "4,2016-03-02,40507,Urea 46-0-0,1,BAG\n"
           "5,2016-03-02,40507,Urea 46-0-0,1.5,BAG\n"
           "6,2016-03-02,40507,Urea 46-0-0,1,TN\n",
           mapping, false);
    QStringList quantities;
    for (const ExportLineResult& line : lines)
        quantities.append(line.text().section(QStringLiteral(" of "), 0, 0).section(u':', 1));
    // Tons are rounded to three decimals and the text says so when that changes the value. 1 pound
    // is 0.0005 tons and shows as 0.001; 1.5 bags of 50 pounds are 75 pounds, 0.0375 tons, shown
    // as 0.038. 1 hundredweight is 100 pounds, exactly 0.05. A quantity already in tons gets no
    // parenthesis.
    EXPECT_EQ(quantities, (QStringList{" 0.001 tons (1 pound, rounded)", " 1 ton (2000 pounds)",
                                       " 0.05 tons (1 hundredweight)", " 0.025 tons (1 bag)",
                                       " 0.038 tons (1.5 bags, rounded)", " 1 ton"}));
}

// The same export again adds nothing; an overlapping one only its new lines.
TEST_F(ImportExport, NoLineIsImportedTwice) {
    ASSERT_EQ(import(SampleExport(), SampleMapping(), true).stored, 2);
    // Taken after the first import, so the file holds two sales and an unwanted rewrite has
    // something to change.
    const QByteArray before = salesFileBytes();
    const ExportImportSummary again = import(SampleExport(), SampleMapping(), true);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.alreadyImported, 2);
    EXPECT_EQ(again.storedText(),
              QStringLiteral("Nothing was stored: the 2 sales of the file are imported already."));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(), QStringLiteral("Line 2: already imported (10231/1)"));
    EXPECT_EQ(salesFileBytes(), before) << "the sales file is not written at all";

    // Invoice 10232 was in the sample and is recognised by its reference 10232/1. Invoice 10233 is
    // new and has two rows without line numbers, which must get different references or the second
    // would count as a repeat.
    const QByteArray overlapping = "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n"
                                   "10232,2016-03-03,Jones Lawn,40507,Urea 46-0-0,46,0,0,0.5,Bag\n"
                                   "10233,2016-03-04,Brown Farm,40507,Custom blend,20,10,5,3,Bulk\n"
                                   "10233,2016-03-04,Brown Farm,40507,Urea 46-0-0,46,0,0,1,Bulk\n";
    const ExportImportSummary overlap = import(overlapping, SampleMapping(), true);
    EXPECT_EQ(overlap.alreadyImported, 1);
    EXPECT_EQ(overlap.stored, 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].reference, QStringLiteral("10233/1"));
    EXPECT_EQ(lines[2].reference, QStringLiteral("10233/2")) << "an invoice's lines are counted";
    // Two sales from the sample and two from the overlapping file. The repeated import below
    // stores nothing because counting an invoice's rows gives 10233/1 and 10233/2 again for the
    // same file.
    EXPECT_EQ(storedSales().size(), 4u);
    EXPECT_EQ(import(overlapping, SampleMapping(), true).stored, 0);
}

// A refused line names its line, column and reason, and is never stored; the good lines are.
TEST_F(ImportExport, ARefusedLineLeavesTheLedgerUnchanged) {
    const QByteArray refusedOnly = "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n"
                                   "10240,2016-03-02,Smith,40507,Custom blend,10,10,10,0,Bulk\n";
    // Good sales are stored first, so the byte comparison runs against a file with contents and
    // shows that a refused line does not disturb them.
    ASSERT_EQ(import(SampleExport(), SampleMapping(), true).stored, 2);
    const QByteArray before = salesFileBytes();
    const ExportImportSummary refused = import(refusedOnly, SampleMapping(), true);
    EXPECT_EQ(refused.refused, 1);
    EXPECT_EQ(refused.stored, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text(),
              QStringLiteral("Line 2: refused: column \"Tons\": Tons: \"0\" is not above 0"));
    EXPECT_EQ(salesFileBytes(), before);

    // The first three rows each fail for a different column and the last one is good. The first
    // row has two bad values, ZIP 4050 and K 100, yet its message names just the ZIP. February 30
    // has the right form but is no real date, so it is refused as well.
    const QByteArray mixed = "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n"
                             "10241,2016-03-02,Smith,4050,Custom blend,10,10,100,1,Bulk\n"
                             "10242,2016-02-30,Smith,40507,Custom blend,10,10,10,1,Bulk\n"
                             "10243,2016-03-02,Smith,40507,Custom blend,10,10,10,1,Crate\n"
                             "10244,2016-03-02,Smith,40507,Custom blend,10,10,10,1,Bulk\n";
    const ExportImportSummary summary = import(mixed, SampleMapping(), true);
    EXPECT_EQ(summary.refused, 3);
    EXPECT_EQ(summary.stored, 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text(), QStringLiteral("Line 2: refused: column \"ZIP\": ZIP code 4050 is "
                                              "not a five-digit code"));
    EXPECT_EQ(lines[1].text(), QStringLiteral("Line 3: refused: column \"Date\": \"2016-02-30\" "
                                              "is not a date of the form yyyy-MM-dd"));
    EXPECT_EQ(lines[2].text(), QStringLiteral("Line 4: refused: column \"Container\": \"Crate\" "
                                              "is not bag, bulk or liquid"));
    QStringList references;
    // The references are sorted before the comparison, so the test does not depend on the table's
    // order. 10240 to 10243 must be absent, while 10244 is stored although the three rows before
    // it in the same file were refused.
    for (const SalesRecord& r : storedSales())
        references.append(r.REFNUM);
    references.sort();
    EXPECT_EQ(references, (QStringList{"10231/1", "10232/1", "10244/1"}));
}

TEST_F(ImportExport, ProductsNotMappedAreListedOnceWithTheirLines) {
    const QByteArray bytes = "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n"
                             "1,2016-03-02,A,40507,Potash 0-0-60,0,0,60,1,Bulk\n"
                             "2,2016-03-02,A,40507,Seed corn,,,,1,Bag\n"
                             "3,2016-03-02,A,40507,POTASH  0-0-60,0,0,60,2,Bulk\n"
                             "4,2016-03-02,A,40507,Lime,,,,5,Bulk\n";
    // Seed corn is mapped, but as a product that is not fertilizer. That gives its line a kind of
    // its own, and its blank grade is not held against it. Potash and Lime stay unmapped on
    // purpose.
    MappedProduct seed;
    seed.product = QStringLiteral("Seed corn");
    seed.fertilizer = false;
    products->set(seed);
    const ExportImportSummary summary = import(bytes, SampleMapping(), false);
    EXPECT_EQ(summary.notFertilizer, 1);
    // The two potash rows and the lime row. Potash is refused even though its row gives a full
    // grade and a tonnage: the columns do not stand in for a mapped product.
    EXPECT_EQ(summary.refused, 3);
    // "Potash 0-0-60" and "POTASH  0-0-60" count as one product, because letter case and repeated
    // blanks are ignored. The first spelling met is the one shown, and the products follow the
    // order of their first lines.
    EXPECT_EQ(summary.unmappedLines(),
              (QStringList{QStringLiteral("Product \"Potash 0-0-60\" is not mapped (2 lines)."),
                           QStringLiteral("Product \"Lime\" is not mapped (1 line).")}));
    EXPECT_EQ(summary.counts(),
              QStringLiteral("0 sales, 1 not fertilizer, 0 already imported, 3 refused."));
    EXPECT_EQ(lines[1].text(), QStringLiteral("Line 3: not fertilizer: \"Seed corn\""));
}

TEST_F(ImportExport, AReferenceGivenTwiceInTheFileIsRefusedTheSecondTime) {
    SalesMapping mapping = SampleMapping();
    // With a Line column the part after the slash comes from the file and is not counted. The
    // third row therefore repeats 7/1, where counting would have made it 7/3.
    mapping[ExportColumn::Line].heading = QStringLiteral("Line");
    const QByteArray bytes = "Invoice,Line,Date,ZIP,Product,N,P,K,Tons,Container\n"
                             "7,1,2016-03-02,40507,Custom blend,1,1,1,1,Bulk\n"
                             "7,2,2016-03-02,40507,Custom blend,1,1,1,1,Bulk\n"
                             "7,1,2016-03-02,40507,Custom blend,1,1,1,1,Bulk\n";
    const ExportImportSummary summary = import(bytes, mapping, false);
    EXPECT_EQ(summary.sales, 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].text(), QStringLiteral("Line 4: refused: column \"Line\": line 2 gave the "
                                              "reference 7/1 already"));
}

// A mapping the file does not fit stores nothing and says why.
TEST_F(ImportExport, AMappingTheFileLacksIsRefused) {
    SalesMapping mapping = SampleMapping();
    // The sample has no "Pounds" heading, so this entry names a column that the file lacks. The
    // case after it empties the entry, so the mapping names no quantity column at all; both must
    // throw before a sale is stored.
    mapping[ExportColumn::Quantity].heading = QStringLiteral("Pounds");
    EXPECT_THROW(import(SampleExport(), mapping, true), store::Error);
    mapping[ExportColumn::Quantity] = {};
    try {
        import(SampleExport(), mapping, true);
        FAIL();
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The mapping names no column for the Quantity."));
    }
    EXPECT_TRUE(storedSales().empty());

    // Starts again from the full sample mapping, so the date format is the one thing wrong.
    // "MM/yyyy" gives no day, and a sale needs a full date.
    mapping = SampleMapping();
    mapping.dateFormat = QStringLiteral("MM/yyyy");
    try {
        import(SampleExport(), mapping, true);
        FAIL();
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The mapping cannot be used: the date format \"MM/yyyy\" must give")))
            << e.message().toStdString();
    }
    // Saving applies a check too: the mapping that the import refused can't be saved under a name,
    // and the list of names stays empty after the failed attempt.
    EXPECT_THROW(SaveMapping(data->UsrPath, QStringLiteral("bad"), mapping), store::Error);
    EXPECT_TRUE(MappingNames(data->UsrPath).isEmpty());
    EXPECT_TRUE(storedSales().empty());
}

// Exports of every shape the import reads, each line's sale or fate.
struct ExportShape {
    // Becomes the last part of the test's name, so it must be unique among the shapes and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    QByteArray bytes;
    // Receives the sample mapping and may change single entries or replace it as a whole.
    std::function<void(SalesMapping&)> mapping;
    // Each line that gives a sale: its tons, grade, state and county; or its kind.
    std::vector<std::tuple<Kind, const char*, const char*, const char*>> lines;
};

// Adds the parameter to the import fixture, so each shape gets the same store, mapped products and
// helpers as the plain tests.
class ExportShapes : public ImportExport, public ::testing::WithParamInterface<ExportShape> {};

TEST_P(ExportShapes, GiveTheirSales) {
    const ExportShape& shape = GetParam();
    MappedProduct engrais;
    // The literal is split after \xA9 because a hex escape takes in as many hex digits as follow,
    // and the c of "cial" is one. The two bytes are the UTF-8 form of é.
    engrais.product = QString::fromUtf8("Engrais sp\xC3\xA9"
                                        "cial");
    engrais.code = QStringLiteral("000");
    engrais.n = engrais.p = engrais.k = QStringLiteral("5");
    engrais.container = 2;
    // The weight of one gallon for this product, which the unit-column shape relies on: 200
    // gallons at 10.5 pounds are 2100 pounds, or 1.05 tons.
    engrais.pounds = QStringLiteral("10.5");
    products->set(engrais);
    MappedProduct gypsum;
    gypsum.product = QStringLiteral("Gypsum");
    gypsum.fertilizer = false;
    products->set(gypsum);

    SalesMapping mapping = SampleMapping();
    shape.mapping(mapping);
    import(shape.bytes, mapping, true);
    // Stops the test on a mismatch, since the loop below uses one index for both lists. A blank
    // row reports no result, so it has no entry in the shape's list.
    ASSERT_EQ(lines.size(), shape.lines.size());
    // The counties of the sales, by reference, as the lines say and as stored.
    QStringList expected;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [kind, tons, grade, county] = shape.lines[i];
        EXPECT_EQ(lines[i].kind, kind) << lines[i].text().toStdString();
        // Refused and non-fertilizer lines have just their kind to check. They add nothing to
        // expected, so a record stored for one of them makes the final comparison fail.
        if (kind != Kind::Sale)
            continue;
        EXPECT_EQ(lines[i].tons, QString::fromLatin1(tons)) << lines[i].text().toStdString();
        EXPECT_EQ(lines[i].grade, QString::fromLatin1(grade));
        // Pairs the reference that the import reported with the expected state and county, such as
        // "1/1 KY067". The stored side builds the same text from REFNUM, STATE and COUNTY, which
        // ties each result line to its record.
        expected.append(lines[i].reference + u' ' + QString::fromLatin1(county));
    }
    QStringList stored;
    for (const SalesRecord& r : storedSales())
        stored.append(r.REFNUM + u' ' + r.STATE + r.COUNTY);
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);
}

// The county argument is the state's two letters followed by the three-digit county code, as in
// KY067, to match STATE and COUNTY joined together.
const auto sale = [](const char* tons, const char* grade, const char* county) {
    return std::make_tuple(Kind::Sale, tons, grade, county);
};
// For a line without a sale. The three texts just fill the tuple, as the test skips them for kinds
// other than Sale.
const auto kind = [](Kind k) { return std::make_tuple(k, "", "", ""); };

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExportShapes,
    ::testing::Values(ExportShape{"SemicolonsQuotedWindows1252AndPounds",
                                  "Invoice;Date;ZIP;Product;Pounds\r\n"
                                  "\"A;1\";03/02/16;40507;\"Engrais sp\xE9"
                                  "cial\";\"1,235\"\r\n"
                                  "A2;03/03/16;40507-1234;Gypsum;2000\r\n",
                                  [](SalesMapping& m) {
                                      // Starts from an empty mapping because the file lacks most
                                      // of the sample's columns. The quoted "A;1" keeps its
                                      // semicolon as part of the reference, and the single byte E9
                                      // is é in Windows-1252, so the name must still match the
                                      // product that was mapped from UTF-8.
                                      m = SalesMapping();
                                      m[ExportColumn::Reference].heading = "Invoice";
                                      m[ExportColumn::Date].heading = "Date";
                                      m[ExportColumn::Zip].heading = "ZIP";
                                      m[ExportColumn::Product].heading = "Product";
                                      m[ExportColumn::Quantity].heading = "Pounds";
                                      // One unit for the whole file, as no column gives it.
                                      // "1,235" is read with its thousands comma as 1235 pounds,
                                      // which is 0.6175 tons and rounds to 0.618.
                                      m.unit = QuantityUnit::Pounds;
                                      m.dateFormat = "MM/dd/yy";
                                  },
                                  {sale("0.618", "5-5-5", "KY067"), kind(Kind::NotFertilizer)}},
                      ExportShape{"TabsWithoutHeaderByColumnNumbers",
                                  "3/2/2016\t900\t40507\tUrea 46-0-0\t40\n"
                                  "3/2/2016\t901\t30301\tCustom blend\t1.5\n",
                                  [](SalesMapping& m) {
                                      m = SalesMapping();
                                      m.header = false;
                                      // Column numbers start at 1. Without a header there are no
                                      // headings to look up, and the first row is already a sale.
                                      m[ExportColumn::Date].number = 1;
                                      m[ExportColumn::Reference].number = 2;
                                      m[ExportColumn::Zip].number = 3;
                                      m[ExportColumn::Product].number = 4;
                                      m[ExportColumn::Quantity].number = 5;
                                      m.unit = QuantityUnit::Bags;
                                      m.dateFormat = "M/d/yyyy";
                                  },
                                  // 40 bags of 50 lb; a custom blend without a grade is refused
                                  {sale("1", "46-0-0", "KY067"), kind(Kind::Refused)}},
                      ExportShape{"UnitColumn",
                                  "Invoice,Date,ZIP,Product,Qty,UOM\n"
                                  "1,2016-03-02,40507,Urea 46-0-0,4000,LB\n"
                                  "2,2016-03-02,40507,Urea 46-0-0,20,CWT\n"
                                  "3,2016-03-02,40507,Urea 46-0-0,2,BAG\n"
                                  "4,2016-03-02,40507,Engrais spécial,200,gal\n"
                                  "5,2016-03-02,40507,Urea 46-0-0,2.5,TN\n"
                                  "6,2016-03-02,40507,Urea 46-0-0,2,each\n",
                                  [](SalesMapping& m) {
                                      m = SampleMapping();
                                      // Grade and container have no columns here, so they are
                                      // emptied before the quantity and unit headings are set.
                                      // 4000 LB make 2 tons, 20 CWT make 1 and 2 bags of 50 pounds
                                      // make 0.05; "each" is not a known unit, so its row is
                                      // refused.
                                      m[ExportColumn::N] = m[ExportColumn::P] =
                                          m[ExportColumn::K] = {};
                                      m[ExportColumn::Container] = {};
                                      m[ExportColumn::Quantity].heading = "Qty";
                                      m[ExportColumn::Unit].heading = "UOM";
                                  },
                                  {sale("2", "46-0-0", "KY067"), sale("1", "46-0-0", "KY067"),
                                   sale("0.05", "46-0-0", "KY067"), sale("1.05", "5-5-5", "KY067"),
                                   sale("2.5", "46-0-0", "KY067"), kind(Kind::Refused)}},
                      ExportShape{"StateAndCountyInPlaceOfZip",
                                  "Invoice,Date,State,County,Product,Tons\n"
                                  "1,2016-03-02,KY,Fayette,Urea 46-0-0,1\n"
                                  "2,2016-03-02,GA,121,Urea 46-0-0,1\n"
                                  "3,2016-03-02,KY,Nowhere,Urea 46-0-0,1\n",
                                  [](SalesMapping& m) {
                                      m = SampleMapping();
                                      // Without a ZIP code the place comes from the State and
                                      // County columns. A county may be given by name or by code:
                                      // Fayette becomes 067 and 121 is taken as it stands. A name
                                      // unknown in the state is refused.
                                      m[ExportColumn::Zip] = {};
                                      m[ExportColumn::N] = m[ExportColumn::P] =
                                          m[ExportColumn::K] = {};
                                      m[ExportColumn::Container] = {};
                                      m[ExportColumn::State].heading = "State";
                                      m[ExportColumn::County].heading = "County";
                                  },
                                  {sale("1", "46-0-0", "KY067"), sale("1", "46-0-0", "GA121"),
                                   kind(Kind::Refused)}},
                      ExportShape{"ColumnsWinOverTheProductAndBlankRowsPassOver",
                                  "Invoice,Date,ZIP,Product,N,P,K,Tons,Container,Use,Taxable\n"
                                  ",,,,,,,,,,\n"
                                  "1,2016-03-02,40507,Urea 46-0-0,45,,,1,Bulk,Non-farm,N\n"
                                  "2,2016-03-02,40507,Urea 46-0-0,,,,1,,Farm,Y\n",
                                  [](SalesMapping& m) {
                                      // The sample's columns stay mapped and two are added. In the
                                      // first sale N is 45 in its column against 46 for the
                                      // product, so the column wins and the grade is 45-0-0. In
                                      // the second the grade cells are blank and the product's
                                      // 46-0-0 applies.
                                      m[ExportColumn::Use].heading = "Use";
                                      m[ExportColumn::Taxable].heading = "Taxable";
                                  },
                                  {sale("1", "45-0-0", "KY067"), sale("1", "46-0-0", "KY067")}}),
    [](const ::testing::TestParamInfo<ExportShape>& p) { return std::string(p.param.name); });

TEST_F(ImportExport, TheProductMappingChecksAndKeepsItsProducts) {
    MappedProduct bad;
    bad.product = QStringLiteral("Hot");
    bad.n = QStringLiteral("100");
    try {
        products->set(bad);
        FAIL();
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("N: \"100\" is more than 99.9"));
    }
    // The grade is valid now, so the second refusal can only come from the weight of 0 pounds.
    bad.n = QStringLiteral("10");
    bad.pounds = QStringLiteral("0");
    EXPECT_THROW(products->set(bad), store::Error);

    // Found whatever the letter case and blanks, kept for the next program.
    MappedProduct urea = *products->find(QStringLiteral("  UREA   46-0-0"));
    // This edits a copy, so the mapping changes only when set is called below. The new spelling
    // differs in letter case alone and must replace the entry instead of adding a third.
    urea.pounds = QStringLiteral("80");
    urea.product = QStringLiteral("UREA 46-0-0");
    products->set(urea);
    // Built from the same path, so it sees what set wrote to disk. Two products means that urea
    // was replaced and that the refused "Hot" left nothing behind.
    const ProductMapping other(data->UsrPath);
    ASSERT_EQ(other.products().size(), 2u);
    EXPECT_EQ(other.find(QStringLiteral("urea 46-0-0"))->pounds, QStringLiteral("80"));
    EXPECT_FALSE(other.find(QStringLiteral("Hot")));
    // Removal ignores letter case as well, and its result tells whether there was an entry to
    // remove, so the same call gives false the second time.
    EXPECT_TRUE(products->remove(QStringLiteral("custom BLEND")));
    EXPECT_FALSE(products->remove(QStringLiteral("custom BLEND")));
    EXPECT_EQ(ProductMapping(data->UsrPath).products().size(), 1u);
}

} // namespace
