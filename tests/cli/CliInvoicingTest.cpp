// Sales from the dealer's invoicing system through tonvale-cli, as a dealer imports them: a
// mapping proposed from the export's header, the products mapped, a preview, the import.
#include "tests/cli/CliFixture.h"
#include "tests/invoicing/SampleExport.h"

#include <QFile>

namespace {

class CliInvoicing : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_EQ(
            cli({"setup", "--name", "Hill Farm Supply", "--zip", "40507", "--shipper", "4711"})
                .status,
            0);
        exportFile = user.filePath(QStringLiteral("invoices.csv"));
        QFile file(exportFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SampleExport());
    }
    QString exportFile;
};

TEST_F(CliInvoicing, TheSampleExportIsPreviewedStoredAndNeverStoredTwice) {
    const Run proposed = cli({"mapping", "new", "invoices", "--from", exportFile});
    ASSERT_EQ(proposed.status, 0) << proposed.err.toStdString();
    EXPECT_EQ(proposed.out.value(0), userPath() + QStringLiteral("Mappings/invoices.json"));
    EXPECT_TRUE(proposed.out.contains(QStringLiteral("        \"quantity\": \"Tons\",")))
        << proposed.out.join(u'\n').toStdString();
    EXPECT_EQ(cli({"mapping", "new", "invoices", "--from", exportFile}).status, 1)
        << "a mapping is not replaced unasked";

    ASSERT_EQ(cli({"products", "set", "Custom blend", "--code", "000"}).status, 0);
    const Run urea = cli({"products", "set", "Urea 46-0-0", "--grade", "46-0-0", "--container",
                          "bag", "--pounds", "50"});
    ASSERT_EQ(urea.status, 0) << urea.err.toStdString();
    EXPECT_EQ(cli({"products"}).out,
              (QStringList{"Custom blend\t000\t0-0-0", "Urea 46-0-0\t000\t46-0-0\tbag\t50 lb"}));

    const QStringList sales{
        "Line 2: 12.5 tons of 10-10-10 in Fayette County, KY, period Mar 2016 (10231/1)",
        "Line 3: 0.5 tons of 46-0-0 in Fayette County, KY, period Mar 2016 (10232/1)",
        "2 sales, 0 not fertilizer, 0 already imported, 0 refused."};
    const Run preview = cli({"import-sales", exportFile, "--mapping", "invoices"});
    ASSERT_EQ(preview.status, 0) << preview.err.toStdString();
    EXPECT_EQ(preview.out, sales + QStringList{"Nothing was stored yet: run again with --apply to "
                                               "store the 2 sales."});
    EXPECT_EQ(cli({"sales"}).out.size(), 0);

    const Run stored = cli({"import-sales", exportFile, "--mapping", "invoices", "--apply"});
    ASSERT_EQ(stored.status, 0) << stored.err.toStdString();
    EXPECT_EQ(stored.out, sales + QStringList{"Stored 2 sales."});
    EXPECT_EQ(cli({"sales"}).out.size(), 2);

    const Run again = cli({"import-sales", exportFile, "--mapping", "invoices", "--apply"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, (QStringList{"Line 2: already imported (10231/1)",
                                      "Line 3: already imported (10232/1)",
                                      "0 sales, 0 not fertilizer, 2 already imported, 0 refused.",
                                      "Nothing was stored: the 2 sales of the file are imported "
                                      "already."}));
    EXPECT_EQ(cli({"sales"}).out.size(), 2);
}

// Two programs storing the same export at once: the one that writes second finds the first's
// references, so each line is stored once.
TEST_F(CliInvoicing, TheSameExportStoredByTwoProgramsAtOnceIsStoredOnce) {
    ASSERT_EQ(cli({"mapping", "new", "invoices", "--from", exportFile}).status, 0);
    ASSERT_EQ(cli({"products", "set", "Custom blend"}).status, 0);
    ASSERT_EQ(
        cli({"products", "set", "Urea 46-0-0", "--grade", "46-0-0", "--container", "bag"}).status,
        0);
    QProcess a, b;
    const QStringList apply{"import-sales", exportFile, "--mapping", "invoices", "--apply"};
    startCliIn(a, user.path(), apply, shared.path());
    startCliIn(b, user.path(), apply, shared.path());
    QStringList outcomes{finished(a).out.value(3), finished(b).out.value(3)};
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{"Nothing was stored: the 2 sales of the file are imported "
                                     "already.",
                                     "Stored 2 sales."}));
    EXPECT_EQ(cli({"sales"}).out.size(), 2);
}

TEST_F(CliInvoicing, RefusesWhatItCannotUseAndSaysWhy) {
    const Run noMapping = cli({"import-sales", exportFile, "--mapping", "none"});
    EXPECT_EQ(noMapping.status, 1);
    EXPECT_TRUE(noMapping.err.contains(QStringLiteral("There is no mapping \"none\"")))
        << noMapping.err.toStdString();
    EXPECT_EQ(cli({"mapping", "new", "../x", "--from", exportFile}).status, 1);
    EXPECT_FALSE(QFile::exists(userPath() + QStringLiteral("x.json")));
    const Run badProduct = cli({"products", "set", "Hot", "--grade", "100-0-0"});
    EXPECT_EQ(badProduct.status, 1);
    EXPECT_EQ(badProduct.err, QStringLiteral("N: \"100\" is more than 99.9. Nothing was saved.\n"));
    EXPECT_EQ(cli({"products", "set", "Hot", "--container", "crate"}).status, 2);
    const Run noProduct = cli({"products", "remove", "Hot"});
    EXPECT_EQ(noProduct.status, 1);
    EXPECT_EQ(noProduct.err, QStringLiteral("The product mapping has no product \"Hot\". Nothing "
                                            "was saved.\n"));
    ASSERT_EQ(cli({"mapping", "new", "sample", "--from", exportFile}).status, 0);
    const Run again = cli({"mapping", "new", "sample", "--from", exportFile});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.endsWith(QStringLiteral("give --replace to replace it. Nothing was "
                                                  "saved.\n")))
        << again.err.toStdString();
    EXPECT_TRUE(cli({"products"}).out.isEmpty());
    ASSERT_EQ(cli({"products", "skip", "Seed"}).status, 0);
    EXPECT_EQ(cli({"products"}).out, QStringList{"Seed\tnot fertilizer"});
    EXPECT_EQ(cli({"import-sales", exportFile}).status, 2) << "--mapping is required";
}

} // namespace
