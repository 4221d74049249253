// Sales from the dealer's invoicing system through tonvale-cli, as a dealer imports them: a
// mapping proposed from the export's header, the products mapped, a preview, the import.
#include "invoicing/ProductMapping.h"
#include "invoicing/SalesExportImport.h"
#include "invoicing/SalesMapping.h"
#include "reports/CsvReader.h"
#include "tests/cli/CliFixture.h"
#include "tests/invoicing/SampleExport.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <functional>
#include <optional>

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

// The same export, or the same report file, imported at once by several programs and by the
// window, on files and on a database: the check of what is in the ledger and the write are one
// step, so that each sale is stored once and every other import says that it was there.
class ImportedAtOnce : public CliInvoicing, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int programs = 6;
    // What an import that waited longer than the lock wait says, having stored nothing: with
    // many importers at once on a loaded machine, one of them may wait that long.
    static inline const QString locked = QStringLiteral("locked");

    void SetUp() override {
        if (GetParam()) {
            TONVALE_NEED_TEST_DATABASE();
            schema.emplace();
            setting.emplace(schema->uri());
        }
        CliInvoicing::SetUp();
    }

    // The window's tables as they are once it shows the sales: the store chosen and every
    // sale read, so that it holds what the ledger held then.
    std::unique_ptr<TuData> openWindow() const {
        auto window = std::make_unique<TuData>(folders());
        window->firms.FilterFirms(StoreFirm);
        window->Firm.first();
        window->firms.UseStore();
        window->UFTRS.readRows();
        return window;
    }

    // The programs at once, each started without waiting for the others.
    class Programs {
    public:
        Programs(const ImportedAtOnce& test, const QStringList& arguments) {
            for (int i = 0; i < programs; ++i) {
                m_started.push_back(std::make_unique<QProcess>());
                startCliIn(*m_started.back(), test.user.path(), arguments, test.shared.path());
            }
        }
        // Waits for them up to a second: long enough for them to store what they can store
        // meanwhile.
        void giveThemASecond() {
            QDeadlineTimer second(1000);
            for (const auto& process : m_started)
                process->waitForFinished(int(qMax<qint64>(second.remainingTime(), 1)));
        }
        // What each said last, once all have ended.
        QStringList outcomes() {
            QStringList said;
            for (const auto& process : m_started) {
                const Run run = finished(*process);
                if (run.status == 0)
                    said << run.out.value(run.out.size() - 1);
                else if (run.status == 1 && run.err.contains(QStringLiteral("kept it locked")))
                    said << locked;
                else
                    said << QStringLiteral("status %1: %2").arg(run.status).arg(run.err.trimmed());
            }
            return said;
        }

    private:
        std::vector<std::unique_ptr<QProcess>> m_started;
    };

    // Each outcome but those locked out is `other`, but for one that is `stored` when given.
    static void expectOutcomes(QStringList outcomes, const QString& other,
                               const QString& stored = {}) {
        outcomes.removeAll(locked);
        const std::string seen = outcomes.join(u'\n').toStdString();
        const int once = stored.isEmpty() ? 0 : 1;
        EXPECT_EQ(outcomes.count(stored), once) << seen;
        EXPECT_EQ(outcomes.count(other), outcomes.size() - once) << seen;
    }
    int storedSales() const { return int(cli({"sales"}).out.size()); }

    std::optional<testsupport::TestSchema> schema;
    std::optional<testsupport::DatabaseSetting> setting;
};

std::string backendName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Database" : "Files";
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportedAtOnce, ::testing::Values(false, true), backendName);

// Forty invoices from firstInvoice on, one line each.
QByteArray invoices(int firstInvoice) {
    QByteArray text = "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n";
    for (int i = 0; i < 40; ++i)
        text += QByteArray::number(firstInvoice + i) +
                ",2016-03-02,Smith Farms,40507,Custom blend,10,10,10,1.5,Bulk\n";
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST_P(ImportedAtOnce, AnExportIsStoredOnceWhoeverImportsIt) {
    ASSERT_EQ(cli({"mapping", "new", "invoices", "--from", exportFile}).status, 0);
    ASSERT_EQ(cli({"products", "set", "Custom blend"}).status, 0);
    const QStringList apply{"import-sales", exportFile, "--mapping", "invoices", "--apply"};
    const QString allThere =
        QStringLiteral("Nothing was stored: the 40 sales of the file are imported already.");

    writeFile(exportFile, invoices(10000));
    Programs first(*this, apply);
    expectOutcomes(first.outcomes(), allThere, QStringLiteral("Stored 40 sales."));
    EXPECT_EQ(storedSales(), 40);

    // The window imports an export that overlaps the first, and the programs import it while
    // the window works on its lines: the window stores its twenty new lines, or one of them.
    const std::unique_ptr<TuData> window = openWindow();
    const SalesMapping mapping = LoadMapping(window->UsrPath, QStringLiteral("invoices"));
    const ProductMapping products(window->UsrPath);
    std::optional<Programs> meanwhile;
    const auto importInWindow = [&](bool withPrograms) {
        DelimitedText text = DelimitedText::fromFile(exportFile);
        return ImportSalesExport(*window, text, mapping, products, true,
                                 [&](const ExportLineResult&) {
                                     if (withPrograms && !meanwhile) {
                                         meanwhile.emplace(*this, apply);
                                         meanwhile->giveThemASecond();
                                     }
                                 })
            .storedText();
    };
    writeFile(exportFile, invoices(10020));
    QString inWindow = importInWindow(true);
    ASSERT_TRUE(meanwhile);
    expectOutcomes(meanwhile->outcomes() << inWindow, allThere, QStringLiteral("Stored 20 sales."));
    EXPECT_EQ(storedSales(), 60);

    // Stored by a program after the window read the sales: the sales the window holds are not
    // what it checks.
    writeFile(exportFile, invoices(10060));
    window->UFTRS.readRows();
    ASSERT_EQ(cli(apply).out.value(41), QStringLiteral("Stored 40 sales."));
    EXPECT_EQ(importInWindow(false), allThere);
    EXPECT_EQ(storedSales(), 100);
}

// The lines of a report file, and a hook called as the first sale's line is read.
class LinesWithHook : public ReportLines {
public:
    LinesWithHook(const QStringList& lines, std::function<void()> hook)
        : m_lines(lines), m_hook(std::move(hook)) {}
    bool next(QString& line) override {
        if (++m_read == 2)
            m_hook();
        return m_lines.next(line);
    }

private:
    ReportLineList m_lines;
    std::function<void()> m_hook;
    int m_read = 0;
};

// One of them imports a report file's sales; the others refuse the file as in the ledger
// already.
TEST_P(ImportedAtOnce, AReportFileIsImportedOnceWhoeverImportsIt) {
    const QString file = user.filePath(QStringLiteral("AL0116123456.csv"));
    const QStringList import{"import", file};
    const QString refused = QStringLiteral("status 1: %1: All 3 sales of the file are in the "
                                           "ledger already. Give --again to import "
                                           "the file anyway. Nothing was saved.")
                                .arg(file);
    const QString header =
        QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code");
    const auto reportOf = [&](const QStringList& lines) {
        writeFile(file, (QStringList{header} + lines).join(u'\n').toLatin1() + '\n');
        return QStringList{header} + lines;
    };

    reportOf({"000,1,,5,,0.5,,12.5,1234.5,1,2,1,001,1,", "245,1,,10,,10,,10,12.5,2,1,1,001,1,",
              "000,1,,0,,46,,0,3.5,2,1,1,077,1,"});
    Programs first(*this, import);
    expectOutcomes(first.outcomes(), refused, QStringLiteral("3 sales appended"));
    EXPECT_EQ(storedSales(), 3);

    // The window imports another file, and the programs import it while the window reads it.
    const std::unique_ptr<TuData> window = openWindow();
    const QStringList second =
        reportOf({"000,1,,20,,10,,5,7,1,2,1,001,1,", "000,1,,20,,10,,5,7,1,2,1,001,1,",
                  "245,1,,0,,0,,60,2,2,1,1,077,1,"});
    std::optional<Programs> meanwhile;
    LinesWithHook lines(second, [&] {
        meanwhile.emplace(*this, import);
        meanwhile->giveThemASecond();
    });
    QString inWindow;
    try {
        inWindow = QStringLiteral("%1 sales appended")
                       .arg(ReadCsvReport(*window, QStringLiteral("AL0116123456"), lines,
                                          QStringLiteral("0S1001")));
    } catch (const store::Error& e) {
        inWindow = QStringLiteral("status 1: %1: %2 Give --again to import the file anyway. "
                                  "Nothing was saved.")
                       .arg(file, e.message());
    }
    ASSERT_TRUE(meanwhile);
    expectOutcomes(meanwhile->outcomes() << inWindow, refused, QStringLiteral("3 sales appended"));
    EXPECT_EQ(storedSales(), 6);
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
