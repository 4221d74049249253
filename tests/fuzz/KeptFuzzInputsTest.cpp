// Replays every seed and every kept finding of the fuzz targets (fuzz/corpus/<target>/ and
// fuzz/regressions/<target>/) through the same targets the fuzzers run. Each target checks
// what must hold after any input and stops the program when it does not; here each input
// must also have the outcome written down for it below.

#include "fuzz/AgXmlReaderTarget.h"
#include "fuzz/CsvReaderTarget.h"
#include "fuzz/FilterParserTarget.h"
#include "fuzz/InvoiceExportTarget.h"
#include "fuzz/StdReaderTarget.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString fuzzDir = QStringLiteral(TONVALE_FUZZ_DIR);
const QString sharedParent = QStringLiteral(TONVALE_TEST_SHARE_DIR);
const char* const targetNames[] = {"std_reader", "csv_reader", "agxml_reader", "filter_parser",
                                   "invoice_export"};

// What an input must do: be accepted with that many sales appended (rows let through, for a
// filter), or be refused with a message that holds the given text.
struct Expected {
    const char* target;
    const char* file; // under corpus/ or regressions/ of the target
    bool accepted;
    int count;
    const char* refusalPart = "";
};

const Expected expectedOutcomes[] = {
    // Seeds: files the program writes and what the readers take besides.
    {"std_reader", "required_lines.txt", true, 2},
    {"std_reader", "optional_lines.txt", true, 2},
    {"std_reader", "firm_and_blank_line.txt", true, 2},
    {"csv_reader", "short_layout.csv", true, 2},
    {"csv_reader", "long_layout.csv", true, 2},
    {"csv_reader", "no_header.csv", true, 2},
    {"agxml_reader", "written_report.xml", true, 2},
    {"agxml_reader", "shipper_and_state.xml", true, 1},
    {"filter_parser", "bracketed.txt", true, 1},
    {"filter_parser", "plain_quoted.txt", true, 1},
    {"filter_parser", "numbers.txt", true, 1},
    {"filter_parser", "mixed.txt", true, 1},
    {"filter_parser", "firm_view.txt", false, 0, "'StoreID' not found"},
    {"invoice_export", "sample.csv", true, 2},
    {"invoice_export", "units_semicolons.csv", true, 3},
    {"invoice_export", "windows1252_quoted.csv", true, 1},
    {"invoice_export", "no_quantity.csv", false, 0, "names no column for the Quantity"},

    // Findings: each refused whole, where it was once imported with a number field that
    // held no number ("95-4", "nan000", "0000-5000", "1e+20000") or a cut quantity.
    {"agxml_reader", "signed_year.xml", false, 0, "gives no year and month"},
    {"agxml_reader", "month_past_december.xml", false, 0, "gives no year and month"},
    {"agxml_reader", "quantity_not_a_number.xml", false, 0, "is not a number"},
    {"agxml_reader", "quantity_infinite.xml", false, 0, "\"inf\" is not a number"},
    {"agxml_reader", "quantity_negative.xml", false, 0, "is not a number"},
    {"agxml_reader", "quantity_too_large.xml", false, 0, "\"1e20\" is not a number"},
    {"agxml_reader", "quantity_wider_than_its_columns.xml", false, 0, "is more than 999999.999"},
    // An invoice reference holding NUL characters, stored and read back cut: the line is
    // refused, the other stored.
    {"invoice_export", "reference_with_a_nul.csv", true, 0},
    // A heading ending in a vertical tab, which the proposal trimmed and then looked for as
    // trimmed in the untrimmed headings: it read before the first value.
    {"invoice_export", "heading_with_a_vertical_tab.csv", true, 0},
};

struct KeptInput {
    QString target;
    QString path;
    std::string testName;
};

void PrintTo(const KeptInput& input, std::ostream* out) {
    *out << input.path.toStdString();
}

std::vector<KeptInput> keptInputs() {
    std::vector<KeptInput> inputs;
    for (const char* target : targetNames) {
        for (const char* kind : {"corpus", "regressions"}) {
            const QDir dir(fuzzDir + u'/' + QLatin1String(kind) + u'/' + QLatin1String(target));
            for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
                std::string name = std::string(kind) + '_' + file.fileName().toStdString();
                for (char& c : name) {
                    if (!std::isalnum(static_cast<unsigned char>(c)))
                        c = '_';
                }
                inputs.push_back({QLatin1String(target), file.filePath(), name});
            }
        }
    }
    return inputs;
}

const Expected* expectationFor(const KeptInput& input) {
    const QString file = QFileInfo(input.path).fileName();
    for (const Expected& expected : expectedOutcomes) {
        if (input.target == QLatin1String(expected.target) && file == QLatin1String(expected.file))
            return &expected;
    }
    return nullptr;
}

class KeptFuzzInputTest : public ::testing::TestWithParam<KeptInput> {
protected:
    TargetOutcome run(const KeptInput& input) {
        QFile file(input.path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << input.path.toStdString();
        const QByteArray bytes = file.readAll();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        const auto size = size_t(bytes.size());
        if (input.target == u"std_reader")
            return StdReaderTarget(sharedParent).run(data, size);
        if (input.target == u"csv_reader")
            return CsvReaderTarget(sharedParent).run(data, size);
        if (input.target == u"agxml_reader")
            return AgXmlReaderTarget(sharedParent).run(data, size);
        if (input.target == u"invoice_export")
            return InvoiceExportTarget(sharedParent).run(data, size);
        return FilterParserTarget().run(data, size);
    }
};

TEST_P(KeptFuzzInputTest, HasItsExpectedOutcome) {
    const KeptInput& input = GetParam();
    const Expected* expected = expectationFor(input);
    ASSERT_NE(expected, nullptr) << "no outcome is written down for " << input.path.toStdString();

    const TargetOutcome outcome = run(input);
    EXPECT_EQ(outcome.accepted, expected->accepted) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.count, expected->count);
    if (!expected->accepted) {
        EXPECT_TRUE(outcome.refusal.contains(QString::fromUtf8(expected->refusalPart)))
            << outcome.refusal.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptFuzzInputTest, ::testing::ValuesIn(keptInputs()),
                         [](const ::testing::TestParamInfo<KeptInput>& kept) {
                             return kept.param.target.toStdString() + '_' + kept.param.testName;
                         });

// Every outcome written down belongs to a kept input, and every target has seeds.
TEST(KeptFuzzInputs, EveryExpectationHasItsInputAndEveryTargetItsSeeds) {
    const std::vector<KeptInput> inputs = keptInputs();
    for (const Expected& expected : expectedOutcomes) {
        const bool kept = std::any_of(inputs.begin(), inputs.end(), [&](const KeptInput& input) {
            return expectationFor(input) == &expected;
        });
        EXPECT_TRUE(kept) << expected.target << '/' << expected.file;
    }
    for (const char* target : targetNames) {
        const QDir seeds(fuzzDir + QStringLiteral("/corpus/") + QLatin1String(target));
        EXPECT_FALSE(seeds.entryList(QDir::Files).isEmpty()) << target;
    }
}

} // namespace
