/*
 * Keeps one static table with a row for each sales field and finds a field's row by its position.
 * LayoutOf() uses the enum's value as the index, so the rows must stand in the order of
 * SalesField, and a new field needs its enum value, its row and a larger salesFieldCount together.
 * The codes are kept as comma-separated text that allowsCode() and codeList() take apart when
 * asked.
 */
#include "data/SalesLayout.h"

namespace {

using F = SalesField;
using L = SalesFieldLayout;

constexpr L::Kind T = L::Text;
constexpr L::Kind D = L::Digits;

} // namespace

bool SalesFieldLayout::allowsCode(QStringView value) const {
    if (*codes == '\0')
        return true;
    // Read in place: an import asks this of every field of every line.
    for (const char* code = codes; *code != '\0';) {
        const char* end = code;
        while (*end != '\0' && *end != ',')
            ++end;
        // The whole code must match: with "1,2,3" the value "2" fails against "1" and matches on
        // the second pass, while "12" and "1,2" match nothing. Empty codes are skipped, so an
        // empty value never matches in a list.
        if (end != code && QLatin1StringView(code, end) == value)
            return true;
        // Past the comma, or on the closing zero byte, where the loop ends; one step further would
        // leave the string.
        code = *end == ',' ? end + 1 : end;
    }
    return false;
}

// A field that takes any value gives an empty list, so a caller must not read empty as "nothing
// allowed".
QStringList SalesFieldLayout::codeList() const {
    return QString::fromLatin1(codes).split(u',', Qt::SkipEmptyParts);
}

// Columns count from 1: MO starts at 172 and is 4 wide, so it ends at 175, which is stdFullLength,
// and TAXCODE at 46 ends the required part. Widening a field there means moving the columns after
// it.
const std::array<SalesFieldLayout, salesFieldCount>& SalesLayout() {
    // field, name, width, kind, decimals, fixed-width column, comma-separated value, its
    // heading and what an empty one stands for, AgXML element, codes
    static const std::array<SalesFieldLayout, salesFieldCount> layout{{
        {F::StoreID, "StoreID", 6, T},
        {F::ZIP, "ZIP", 5, T},
        {F::GRADE, "GRADE", 11, T},
        {F::REFNUM, "REFNUM", 15, T},
        {F::SHIPPERID, "SHIPPERID", 6, T, 0, 1, 1, "Shipper"},
        {F::STATE, "STATE", 2, T, 0, 7, 2, "State"},
        {F::FERTYEAR, "FERTYEAR", 4, D, 0, 9, 3, "Year"},
        {F::PERIOD, "PERIOD", 2, D, 0, 13, 4, "Period"},
        {F::FERTCODE, "FERTCODE", 3, D, 0, 15, 5, "Code", "000", "FertCode"},
        {F::UNITS, "UNITS", 1, D, 0, 18, 6, "Units", "1", "", "1"},
        {F::N, "N", 3, D, 1, 20, 8, "N", "0", "N"},
        {F::P, "P", 3, D, 1, 24, 10, "P", "0", "P"},
        {F::K, "K", 3, D, 1, 28, 12, "K", "0", "K"},
        {F::QUANTITY, "QUANTITY", 9, D, 3, 31, 13, "Quantity", "", "Quantity"},
        {F::CONTAINER, "CONTAINER", 1, D, 0, 40, 14, "Container", "2", "Container", "1,2,3"},
        {F::USE, "USE", 1, D, 0, 41, 15, "Use", "1", "", "1,2"},
        {F::PESTICIDE, "PESTICIDE", 1, D, 0, 42, 16, "Pesticide", "1", "", "1,2"},
        {F::COUNTY, "COUNTY", 3, D, 0, 43, 17, "County", "000", "County"},
        {F::TAXCODE, "TAXCODE", 1, D, 0, 46, 18, "Tax Code", "1", "", "1,2"},
        {F::FIRMNAME, "FIRMNAME", 30, T, 0, 47, 19},
        {F::FIRMADDRESS, "FIRMADDRESS", 30, T, 0, 77, 20},
        {F::FIRMCITY, "FIRMCITY", 20, T, 0, 107, 21},
        {F::FIRMSTATE, "FIRMSTATE", 2, T, 0, 127, 22},
        {F::FIRMZIPCODE, "FIRMZIPCODE", 9, T, 0, 129, 23},
        {F::CUSTOMMIX, "CUSTOMMIX", 1, D, 0, 138, 24},
        {F::SECONDARY, "SECONDARY", 1, D, 0, 139, 25},
        {F::CA, "CA", 3, D, 1, 140, 26, "", "", "Ca"},
        {F::MG, "MG", 3, D, 1, 143, 27, "", "", "Mg"},
        {F::S, "S", 3, D, 1, 146, 28, "", "", "S"},
        {F::CL, "CL", 3, D, 1, 149, 29, "", "", "Cl"},
        {F::B, "B", 4, D, 2, 152, 30, "", "", "B"},
        {F::CU, "CU", 4, D, 2, 156, 31, "", "", "Cu"},
        {F::FE, "FE", 4, D, 2, 160, 32, "", "", "Fe"},
        {F::MN, "MN", 4, D, 2, 164, 33, "", "", "Mn"},
        {F::ZN, "ZN", 4, D, 2, 168, 34, "", "", "Zn"},
        {F::MO, "MO", 4, D, 3, 172, 35, "", "", "Mo"},
        // The date of the sale, "20150710"; empty for a sale read from a report file, which
        // carries none.
        {F::SALEDATE, "SALEDATE", 8, T},
    }};
    return layout;
}

const SalesFieldLayout& LayoutOf(SalesField field) {
    return SalesLayout()[size_t(field)];
}
