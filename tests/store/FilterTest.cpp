#include "store/Filter.h"

#include "store/Error.h"
#include "tests/store/TableFixture.h"

#include <gtest/gtest.h>

using namespace testing_tables;

namespace {

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        defineFirmLike(table);
        table.createDataSet();
        addRow(table,
               {{"StoreID", "0S1001"}, {"FirmType", "3"}, {"FirmName", "North"}, {"FERT_N", "0"}});
        addRow(table,
               {{"StoreID", "0S1001"}, {"FirmType", "0"}, {"FirmName", "AL"}, {"FERT_N", "46"}});
        addRow(
            table,
            {{"StoreID", "0S1002"}, {"FirmType", "1"}, {"FirmName", "O'Neil"}, {"FERT_N", "10.5"}});
        addRow(table, {{"StoreID", "0S1002"}, {"FirmType", "3"}, {"FirmName", "South"}});
    }
    QStringList namesWhere(const QString& filter) {
        table.setFilter(filter);
        table.setFiltered(true);
        return column(table, QStringLiteral("FirmName"));
    }
    store::Table table{QStringLiteral("Firm")};
};

struct FilterCase {
    const char* filter;
    QStringList names;
    friend void PrintTo(const FilterCase& c, std::ostream* out) { *out << '"' << c.filter << '"'; }
};

class FilterForms : public FilterTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterForms, SelectTheMatchingRows) {
    EXPECT_EQ(namesWhere(QString::fromUtf8(GetParam().filter)), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrittenForm, FilterForms,
    ::testing::Values(FilterCase{"[StoreID] = '0S1001'", {"North", "AL"}},
                      FilterCase{"[FirmType] = 3", {"North", "South"}},
                      FilterCase{"[StoreID] = '0S1002' and [FirmType] = 3", {"South"}},
                      FilterCase{"[FERT_N] > 0", {"AL", "O'Neil"}},
                      FilterCase{"[FERT_N] > 0 and [FirmType] = 1", {"O'Neil"}},
                      FilterCase{"StoreID='0S1001' and FirmType=0", {"AL"}},
                      FilterCase{"storeid='0S1002' AND firmtype=1", {"O'Neil"}},
                      FilterCase{"[FirmName] = 'O''Neil'", {"O'Neil"}},
                      FilterCase{"[FirmName] = 'o''neil'", {}},
                      FilterCase{"[FirmType] <> 3", {"AL", "O'Neil"}},
                      FilterCase{"  [FirmType]=3  ", {"North", "South"}},
                      FilterCase{"", {"North", "AL", "O'Neil", "South"}},
                      // A value is data: quotes inside it never end the comparison.
                      FilterCase{"[FirmName] = 'x'' or ''1''=''1'", {}}));

TEST_F(FilterTest, QuotedDoublesInnerQuotes) {
    EXPECT_EQ(store::Filter::quoted(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(namesWhere(QStringLiteral("[FirmName] = ") +
                         store::Filter::quoted(QStringLiteral("O'Neil"))),
              QStringList{QStringLiteral("O'Neil")});
}

struct BadFilter {
    const char* filter;
    const char* reason;
    friend void PrintTo(const BadFilter& c, std::ostream* out) { *out << '"' << c.filter << '"'; }
};

class MalformedFilters : public FilterTest, public ::testing::WithParamInterface<BadFilter> {};

TEST_P(MalformedFilters, AreRefusedWithAClearMessage) {
    table.setFilter(QStringLiteral("[FirmType] = 3"));
    table.setFiltered(true);
    try {
        table.setFilter(QString::fromUtf8(GetParam().filter));
        FAIL() << "accepted " << GetParam().filter;
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().reason)))
            << e.message().toStdString();
    }
    // The table keeps the filter it had.
    EXPECT_EQ(table.filter(), QStringLiteral("[FirmType] = 3"));
    EXPECT_EQ(table.recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedFilters,
    ::testing::Values(BadFilter{"[StoreID = '0S1001'", "missing ']'"},
                      BadFilter{"[StoreID] '0S1001'", "expected a comparison"},
                      BadFilter{"[StoreID] = '0S1001", "missing closing quote"},
                      BadFilter{"[StoreID] = 0S1001", "malformed number"},
                      BadFilter{"[StoreID] = abc", "expected a value"},
                      BadFilter{"[FirmType] = 3 or [FirmType] = 1", "expected 'and'"},
                      BadFilter{"[FirmType] = 3 and", "after 'and'"},
                      BadFilter{"= 3", "expected a field name"},
                      BadFilter{"[] = 3", "empty field name"},
                      BadFilter{"[Nope] = 3", "Field 'Nope' not found"},
                      BadFilter{"[FirmType] = 'three'", "not a valid value"}));

TEST_F(FilterTest, ErrorNamesThePosition) {
    try {
        Q_UNUSED(store::Filter::parse(QStringLiteral("[FirmType] = 3 xor 4")));
        FAIL();
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("at character 16")))
            << e.message().toStdString();
    }
}

TEST_F(FilterTest, FindFirstUsesTheFilterTextWhileFilteringIsOff) {
    table.setFilter(QStringLiteral("[FERT_N] > 20"));
    EXPECT_FALSE(table.filtered());
    EXPECT_EQ(table.recordCount(), 4);
    ASSERT_TRUE(table.findFirst());
    EXPECT_EQ(table.text(u"FirmName"), QStringLiteral("AL"));
    table.setFilter(QStringLiteral("[FERT_N] > 100"));
    EXPECT_FALSE(table.findFirst());
}

} // namespace
