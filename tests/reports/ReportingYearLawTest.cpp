// The law of the reporting year, for every first month and every frequency: a sale's period
// is listed under the text of its own months; that text selects exactly the period's sales;
// and the three report files written for it import into an empty folder with the same
// fertilizer year, period and every field the format carries.
#include "ledger/FirstStore.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "reports/AgXMLExport.h"
#include "reports/ReportFile.h"
#include "reports/ReportImport.h"
#include "reports/ReportRun.h"
#include "rules/Period.h"
#include "rules/Periods.h"
#include "rules/ReportSelection.h"
#include "rules/SaleEntry.h"
#include "rules/StateRules.h"
#include "rules/ZipSearch.h"
#include "tests/data/DataFixture.h"

#include <QDate>
#include <algorithm>
#include <map>

namespace {

using F = SalesField;

// The fields each kind of file carries (the fixed-width one written with its optional part).
std::vector<F> fieldsOf(ReportFileKind kind) {
    // These fields are compared for all three kinds. A field that a format does not carry must
    // stay out of its list, because it would come back different from the original and fail the
    // comparison.
    std::vector<F> fields{F::SHIPPERID, F::STATE, F::FERTYEAR,  F::PERIOD, F::FERTCODE,
                          F::UNITS,     F::N,     F::P,         F::K,      F::QUANTITY,
                          F::CONTAINER, F::USE,   F::PESTICIDE, F::COUNTY, F::TAXCODE};
    const std::vector<F> nutrients{F::CA, F::MG, F::S,  F::CL, F::B,
                                   F::CU, F::FE, F::MN, F::ZN, F::MO};
    // GRADE is left out for AgXml, the nutrients for Csv, and the firm fields are compared for Std
    // alone.
    switch (kind) {
    case ReportFileKind::Std:
        fields.insert(fields.end(), {F::GRADE, F::FIRMNAME, F::FIRMADDRESS, F::FIRMCITY,
                                     F::FIRMSTATE, F::FIRMZIPCODE, F::CUSTOMMIX, F::SECONDARY});
        fields.insert(fields.end(), nutrients.begin(), nutrients.end());
        break;
    case ReportFileKind::Csv:
        fields.push_back(F::GRADE);
        break;
    case ReportFileKind::AgXml:
        fields.insert(fields.end(), {F::CUSTOMMIX, F::SECONDARY});
        fields.insert(fields.end(), nutrients.begin(), nutrients.end());
        break;
    }
    return fields;
}

// Turns each record into one text such as "STATE=AL PERIOD=01" and sorts the texts, so two sets of
// sales compare equal whatever their row order. Duplicates are kept, so a sale that is lost or
// doubled still shows as a difference.
QStringList projected(const std::vector<SalesRecord>& records, const std::vector<F>& fields) {
    QStringList texts;
    for (const SalesRecord& r : records) {
        QStringList values;
        for (F f : fields)
            values.append(SalesFieldName(f) + u'=' + r[f]);
        texts.append(values.join(u' '));
    }
    texts.sort();
    return texts;
}

// Copies the rows the table currently shows; an active filter therefore limits the result.
std::vector<SalesRecord> shownSales(const store::Table& sales) {
    std::vector<SalesRecord> records;
    for (int i = 0; i < sales.recordCount(); ++i)
        records.push_back(SalesRecordOf(sales.rowAt(i)));
    return records;
}

void removeAllSales(store::Table& sales) {
    sales.close();
    // recordCount counts only shown rows, so a filter left on would end the loop below while
    // hidden sales remained.
    sales.setFiltered(false);
    sales.open();
    while (sales.recordCount() > 0) {
        sales.first();
        sales.remove();
    }
}

// Months counted from year 0, of the first and last month a history text names.
std::pair<int, int> monthsOfHistoryText(const QString& text) {
    // Positions in the history text are counted from 1, hence the step back by one. The first
    // month's name is at 15 and its two-digit year at 24; the last month's are at 29 and 39.
    const auto at = [&text](int from, int length) {
        return QStringView(text).mid(from - 1, length);
    };
    // July 2015 becomes 2015 * 12 + 7 - 1 = 24186. The test counts a sale's month the same way, so
    // ranges that cross a new year compare as plain integers.
    const int first = (2000 + at(24, 2).toInt()) * 12 + MonthOfAbbrev(at(15, 3)) - 1;
    const int last = (2000 + at(39, 2).toInt()) * 12 + MonthOfAbbrev(at(29, 3)) - 1;
    return {first, last};
}

// One combination under test, written unchanged to the BegMonth and ReportBy fields of the states
// table.
struct Rules {
    int begMonth;
    int reportBy;
};

// Runs the law once per Rules value with two data sets: data holds the original sales and writes
// the report files, imported reads them back. They have separate user folders but the same
// reference tables, so both work under the same rules.
class ReportingYearLaw : public DataFixture, public ::testing::WithParamInterface<Rules> {
protected:
    // Both folders share reference tables of their own, whose states table holds the rules.
    void SetUp() override {
        DataFixture::SetUp();
        ASSERT_TRUE(importParent.isValid() && sharedParent.isValid());
        // The tables are copied to a folder of this test because SetUp changes the state's rules
        // in them.
        copyReferenceTables(sharedParent.path());
        data = std::make_unique<TuData>(DataFolders::under(sharedParent.path(), userParent.path()));
        const std::optional<ZipPlace> place = FindZipCode(*data, QStringLiteral("35630"));
        ASSERT_TRUE(place);
        countyKey = place->countyKey;
        SetUpFirstStore(*data, {.name = QStringLiteral("Hill Farm Supply"),
                                .zip = place->zip,
                                .shipperId = QStringLiteral("004711")});
        // The county key begins with the two-character state code. The edit below changes the
        // selected row, so the state has to be found first.
        ASSERT_TRUE(SelectState(data->cStates, countyKey.left(2)));
        data->cStates.edit();
        data->cStates.field(u"BegMonth").setInt(GetParam().begMonth);
        data->cStates.field(u"ReportBy").setInt(GetParam().reportBy);
        data->cStates.post();
        // The rules must be on disk before imported is opened on the same folder, or it would load
        // the old ones.
        data->States.saveToFile();
        imported =
            std::make_unique<TuData>(DataFolders::under(sharedParent.path(), importParent.path()));
        // The first store is set up through data only, so imported is told which store its sales
        // belong to.
        imported->firms.CurrentStoreID = data->firms.CurrentStoreID;
    }

    // One sale on the 15th of the month, every value its own.
    SaleEntry saleOf(const QDate& date, int number) const {
        // Reads the row that cStates stands on, which is the state selected in SetUp; moving that
        // cursor would change the year and period worked out here.
        const ReportingRules rules = ReportingRulesOf(data->cStates.current());
        SaleEntry entry;
        entry.storeID = data->firms.CurrentStoreID;
        entry.shipperID = QStringLiteral("4711");
        entry.countyKey = countyKey;
        entry.fertYear = FertYearOfDate(date, rules.begMonth);
        entry.period = PeriodOfDate(rules, date);
        entry.code = number % 2 == 0 ? QStringLiteral("000") : QStringLiteral("245");
        entry.n = QString::number(number % 30);
        entry.p = QStringLiteral("5");
        entry.k = QStringLiteral("20");
        // Numbers 1 to 24 give quantities from 1.125 to 24.125, so no two sales share one and a
        // mix-up between sales shows in the comparison.
        entry.quantity = QString::number(number) + QStringLiteral(".125");
        entry.container = number % 3;
        entry.use = number % 2;
        entry.secMicro = true;
        entry.ca = QStringLiteral("1.5");
        entry.mo = QString::number(number % 5) + QStringLiteral(".005");
        return entry;
    }

    // Writes the report file of the kind for the period and imports it into the empty folder;
    // returns the sales it appended there.
    std::vector<SalesRecord> writtenAndReadBack(const Period& period, ReportFileKind kind) {
        QString path;
        // ExportAgXML writes its file itself and returns the path. For the other two kinds the
        // report only returns the bytes, which are written here under the usual report file name.
        if (kind == ReportFileKind::AgXml) {
            path = ExportAgXML(*data, period).filePath;
        } else {
            const TonnageReportOutput report =
                MakeTonnageReport(*data, period,
                                  kind == ReportFileKind::Std ? RecordFileFormat::FixedWidth
                                                              : RecordFileFormat::CommaSeparated,
                                  true);
            path = ReportFilePath(*data, ReportFileBaseName(*data, period), kind);
            WriteReportFileBytes(path, report.fileBytes);
        }
        // Emptied before each import, so the sales returned come from this file alone and not from
        // an earlier kind or period.
        removeAllSales(imported->UFTRS);
        ImportReportFile(*imported, path, kind);
        return shownSales(imported->UFTRS);
    }

    // Members are destroyed in reverse order, so both data sets are gone before the temporary
    // folders they use are deleted. Keep the folders declared first.
    QTemporaryDir sharedParent;
    QTemporaryDir importParent;
    std::unique_ptr<TuData> data;
    std::unique_ptr<TuData> imported;
    QString countyKey;
};

TEST_P(ReportingYearLaw, EveryPeriodIsListedSelectedAndReadBackWhole) {
    // The 15th of every month of two calendar years.
    std::vector<std::pair<QDate, SalesRecord>> sales;
    for (int m = 0; m < 24; ++m) {
        // For example, m = 13 gives 2015 + 1 and 13 % 12 + 1, which is 15 February 2016.
        const QDate date(2015 + m / 12, m % 12 + 1, 15);
        sales.emplace_back(date, BuildSalesRecord(saleOf(date, m + 1)));
        AppendSalesRecord(data->UFTRS, sales.back().second);
    }
    data->UFTRS.saveToFile();

    const QStringList history = ReportHistory(*data);
    std::map<QString, std::vector<SalesRecord>> salesByText;
    for (const auto& [date, sale] : sales) {
        // The key is state, period, the last two digits of the fertilizer year and the store: AL,
        // 01, 1516 and 0S1001 give AL01160S1001.
        const QString key = sale.STATE + sale.PERIOD + sale.FERTYEAR.right(2) + sale.StoreID;
        const QString text = ReportLabel(*data, key);
        ASSERT_TRUE(history.contains(text)) << text.toStdString();
        const auto [first, last] = monthsOfHistoryText(text);
        const int month = date.year() * 12 + date.month() - 1;
        EXPECT_TRUE(first <= month && month <= last)
            << date.toString(Qt::ISODate).toStdString() << " listed under " << text.toStdString();
        salesByText[text].push_back(sale);
    }
    // Each sale's text was found in the history above, so equal counts also rule out entries that
    // no sale belongs to.
    EXPECT_EQ(size_t(history.size()), salesByText.size()) << "one text per period";

    for (const auto& [text, expected] : salesByText) {
        const std::optional<Period> period = ParseHistoryText(*data, text);
        ASSERT_TRUE(period) << text.toStdString();
        // The rows are copied out within this one expression, while the temporary ledger objects
        // still exist.
        const std::vector<SalesRecord> shown = shownSales(Ledger(*data).sales(*period).table());
        const std::vector<F> all{F::StoreID, F::STATE, F::FERTYEAR, F::PERIOD, F::QUANTITY};
        ASSERT_EQ(projected(shown, all), projected(expected, all)) << text.toStdString();
        for (ReportFileKind kind :
             {ReportFileKind::Std, ReportFileKind::Csv, ReportFileKind::AgXml}) {
            const std::vector<F> fields = fieldsOf(kind);
            // Fertilizer year and period are among the fields of each kind, so an import that
            // assigns a sale to another period fails here.
            EXPECT_EQ(projected(writtenAndReadBack(*period, kind), fields),
                      projected(shown, fields))
                << text.toStdString() << ", kind " << int(kind);
        }
    }
}

// Twelve first months times four frequencies give 48 combinations, each run as a test of its own.
std::vector<Rules> everyRule() {
    std::vector<Rules> rules;
    for (int begMonth = 0; begMonth < 12; ++begMonth) {
        for (int reportBy = 0; reportBy < 4; ++reportBy)
            rules.push_back({begMonth, reportBy});
    }
    return rules;
}

INSTANTIATE_TEST_SUITE_P(FirstMonthsAndFrequencies, ReportingYearLaw,
                         ::testing::ValuesIn(everyRule()),
                         [](const ::testing::TestParamInfo<Rules>& rule) {
                             // Test names must be unique and free of punctuation; the two numbers
                             // give names such as BegMonth6ReportBy1, which tell the failing rule
                             // at once.
                             return "BegMonth" + std::to_string(rule.param.begMonth) + "ReportBy" +
                                    std::to_string(rule.param.reportBy);
                         });

} // namespace
