/*
 * Checks that the sales field layout is consistent within each format taken from it: the
 * fixed-width record, the comma separated values and the AgXML detail. A last test compares the
 * favourites table with the sales table by field name. The tests walk definitions or call helpers
 * built on them, so they open no data and need no fixture. A field whose column or value number is
 * not above zero, or whose AgXML name is empty, is skipped for that format.
 */
#include "data/SalesLayout.h"

#include "agxml/TAgXML.h"
#include "data/TableDefs.h"
#include "reports/CsvFormat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

// The sales layout is the one place the record's fields are written down: these tests check
// that its columns fit together, and that what is derived from it names what the files hold.

namespace {

TEST(SalesLayout, TheFixedWidthColumnsTileTheRecordWithBlanksOnlyBeforeNPAndK) {
    std::vector<const SalesFieldLayout*> fields;
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (f.stdColumn > 0)
            fields.push_back(&f);
    }
    // The walk below needs ascending columns, and the layout need not list its fields in that
    // order.
    std::sort(fields.begin(), fields.end(),
              [](auto* a, auto* b) { return a->stdColumn < b->stdColumn; });
    int next = 1;
    std::vector<int> blanks;
    for (const SalesFieldLayout* f : fields) {
        ASSERT_GE(f->stdColumn, next) << f->name << " overlaps the field before it";
        for (int column = next; column < f->stdColumn; ++column)
            blanks.push_back(column);
        // Columns count from 1, so next is the first column after the field: a tax code of width 1
        // in column 46 gives 47, and next - 1 is the last column used.
        next = f->stdColumn + f->width;
        if (f->field == SalesField::TAXCODE) {
            EXPECT_EQ(next - 1, stdRequiredLength) << "the required part ends with the tax code";
        }
    }
    EXPECT_EQ(next - 1, stdFullLength);
    EXPECT_EQ(blanks, (std::vector<int>{19, 23, 27}));
}

TEST(SalesLayout, TheCommaSeparatedValuesAreNumberedOnceEach) {
    std::set<int> values;
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (f.csvValue > 0) {
            // The insertion reports false for a number already taken, so the message names the
            // second field that claims it.
            EXPECT_TRUE(values.insert(f.csvValue).second) << f.name;
        }
    }
    // The "-" columns before N, P and K take no field.
    for (int value = 1; value <= CsvLongValueCount(); ++value)
        EXPECT_EQ(values.count(value), value == 7 || value == 9 || value == 11 ? 0u : 1u)
            << "value " << value;
}

TEST(SalesLayout, TheCommaSeparatedLayoutsAreDerivedWhereTheFilesHaveThem) {
    EXPECT_EQ(CsvLongValueCount(), 35);
    EXPECT_EQ(CsvHeadedValueCount(), 18);
    // The long form puts shipper, state, year and period first, so the short form starts at value
    // 5, and 4 + 14 columns make the 18 headed values.
    EXPECT_EQ(CsvShortFirstValue(), 5);
    EXPECT_EQ(
        CsvHeaderLine(false),
        QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code"));
    EXPECT_EQ(CsvHeaderLine(true),
              QStringLiteral("Shipper,State,Year,Period,") + CsvHeaderLine(false));
}

TEST(SalesLayout, EveryAgXMLElementButTheQuantityIsADetailValueOfTheDocument) {
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (*f.agxmlName && f.field != SalesField::QUANTITY) {
            EXPECT_NE(TAgXML::DetailValue(f.agxmlElement()), nullptr) << f.agxmlName;
        }
    }
    EXPECT_EQ(TAgXML::DetailValue(u"Quantity"), nullptr)
        << "a detail carries its quantity as farm and non-farm uses";
}

TEST(SalesLayout, TheFavouritesTableKeepsTheSalesFieldsAtTheirWidths) {
    int shared = 0;
    for (const store::FieldDef& grade : tables::gradesFields()) {
        for (const store::FieldDef& sale : tables::salesFields()) {
            if (sale.name == grade.name) {
                EXPECT_EQ(grade.size, sale.size) << grade.name.toStdString();
                ++shared;
            }
        }
    }
    // Sizes are compared only for names found in both tables, so without this count a renamed
    // column would drop out of the check unnoticed.
    EXPECT_EQ(shared, int(tables::gradesFields().size()) - 1) << "every field but ITEM";
}

} // namespace
