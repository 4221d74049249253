/*
 * Supplies the column lists from which tables are made, as plain data of name, type and size.
 * TuData hands a list to addFieldDefs and then creates the data set, so a change here shapes
 * tables made afterwards and does not remake a stored one. Sales columns come from the sales
 * layout and the grades list borrows from them, which keeps their widths in step. Each list is
 * built at its first call and then shared by reference for the rest of the run.
 */
#include "data/TableDefs.h"

#include "data/SalesLayout.h"
#include "store/Table.h"

namespace tables {
namespace {

using store::FieldDef;
using store::FieldType;

FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}
FieldDef int16(const char* name) {
    return {QString::fromLatin1(name), FieldType::Int16, 0};
}
FieldDef int32(const char* name) {
    return {QString::fromLatin1(name), FieldType::Int32, 0};
}
FieldDef number(const char* name) {
    return {QString::fromLatin1(name), FieldType::Float, 0};
}
FieldDef boolean(const char* name) {
    return {QString::fromLatin1(name), FieldType::Boolean, 0};
}

FieldDef salesField(SalesField field) {
    return salesFieldDef(field);
}

} // namespace

// Makes a text column of any sales field, nutrient amounts included, so a number in a sale is held
// as its characters, within the layout's width.
FieldDef salesFieldDef(SalesField field) {
    const SalesFieldLayout& f = LayoutOf(field);
    return {f.fieldName(), FieldType::Text, f.width};
}

const std::vector<FieldDef>& salesFields() {
    // The later fields come with the first sale that fills them (AddLaterSalesFields).
    static const std::vector<FieldDef> fields = [] {
        std::vector<FieldDef> defs;
        for (const SalesFieldLayout& f : SalesLayout()) {
            // Compares enumerator positions: a field placed before firstLaterSalesField becomes a
            // column of each newly made sales table, one placed from there on does not.
            if (f.field < firstLaterSalesField)
                defs.push_back(salesField(f.field));
        }
        return defs;
    }();
    return fields;
}

const std::vector<FieldDef>& gradesFields() {
    // A favourite grade keeps these fields of a sale, as the sales table defines them, and its
    // item number after the store.
    using F = SalesField;
    static const std::vector<FieldDef> fields = [] {
        // ITEM is the one column without a counterpart in the sales layout. The grades index is
        // declared over the thirteen nutrients N to Zn, so they must stay in this list.
        std::vector<FieldDef> defs{salesField(F::StoreID), text("ITEM", 8)};
        for (F field :
             {F::GRADE, F::FERTCODE, F::N, F::P, F::K, F::CA, F::MG, F::S, F::CL, F::B, F::CU,
              F::FE, F::MN, F::MO, F::ZN, F::CONTAINER, F::PESTICIDE, F::CUSTOMMIX, F::SECONDARY})
            defs.push_back(salesField(field));
        return defs;
    }();
    return fields;
}

const std::vector<FieldDef>& firmFields() {
    // Licences and customers share this row shape, told apart by FirmType. A county key such as
    // "AL077" fits FirmState with "AL" and FirmCounty with "077".
    static const std::vector<FieldDef> fields{
        text("StoreID", 6),    int32("FirmType"),       text("FirmID", 10),
        text("FirmName", 30),  text("FirmAddress", 30), text("FirmCity", 20),
        text("FirmState", 2),  text("FirmZipCode", 9),  text("FirmPhone", 15),
        text("FirmeMail", 30), int32("FirmUse"),        text("FirmShipperID", 8),
        text("FirmCounty", 3),
    };
    return fields;
}

const std::vector<FieldDef>& reportFields() {
    // Amounts are real numbers here, unlike the text of the sales table, so they can be added up
    // directly.
    static const std::vector<FieldDef> fields{
        text("StoreID", 6), text("CountyKey", 5), text("Code", 3),
        text("Grade", 14), // room for a grade of decimal nutrients, "12.5-12.5-12.5"
        number("Total"),    number("Bag"),        number("Bulk"),
        number("Liquid"),   number("Farm"),       number("NonFarm"),
    };
    return fields;
}

const std::vector<FieldDef>& statesFields() {
    static const std::vector<FieldDef> fields{
        int16("FIPSSTATE"),    text("STATEID", 2),     text("STATENAME", 20),
        number("TONTAX"),      number("TONFEE"),       number("NTONTAX"),
        number("PTONTAX"),     number("NTAX"),         number("VALTAX"),
        number("LIMEFEE"),     int16("ReportBy"),      int16("BegMonth"),
        boolean("ByCounty"),   text("FirmName", 30),   text("FirmAddress", 30),
        text("FirmCity", 20),  text("FirmZipCode", 9), text("FirmPhone", 20),
        text("FirmeMail", 30),
    };
    return fields;
}

const std::vector<FieldDef>& countiesFields() {
    // COUNTYKEY is matched with CountyKey of the ZIP codes table, so both keep the width of 5.
    static const std::vector<FieldDef> fields{
        int16("FIPSSTATE"),     int16("FIPSCOUNTY"), text("STATEID", 2),
        text("COUNTYNAME", 25), int16("COUNTYNUM"),  text("COUNTYKEY", 5),
    };
    return fields;
}

const std::vector<FieldDef>& zipCodesFields() {
    static const std::vector<FieldDef> fields{
        text("ZIP", 5),
        text("CountyKey", 5),
        text("ST", 2),
        text("CITY", 31),
    };
    return fields;
}

const std::vector<FieldDef>& fertDefFields() {
    // FERTCODE is an integer here but text in the sales table; comparing the two needs a
    // conversion.
    static const std::vector<FieldDef> fields{
        int16("FERTCODE"), text("FERTNAME", 60), number("FERT_N"), number("FERT_P"),
        number("FERT_K"),  int16("FORM"),        number("LowN"),   number("HighN"),
        number("LowP"),    number("HighP"),      number("LowK"),   number("HighK"),
    };
    return fields;
}

const std::vector<FieldDef>& agProductFields() {
    // GTIN is text because leading zeros are part of the number.
    static const std::vector<FieldDef> fields{
        text("FERTKEY", 5), int16("FERTCODE"), text("FERTNAME", 70), number("FERT_N"),
        number("FERT_P"),   number("FERT_K"),  int16("FORM"),        text("GTIN", 14),
    };
    return fields;
}

const std::vector<FieldDef>& rulesFields() {
    static const std::vector<FieldDef> fields{
        text("STATEID", 2),  text("RULE", 16),  text("CLASS", 20),  text("FEE", 16),
        text("VALUE", 40),   text("BASIS", 20), text("STATUS", 12), text("CHECKED", 10),
        text("SOURCE", 800), text("NOTE", 600),
    };
    return fields;
}

// Appends in list order and clears nothing: a second call on the same table would add the columns
// again, which is why createUserTable clears them first.
void addFieldDefs(store::Table& table, const std::vector<FieldDef>& fields) {
    for (const FieldDef& f : fields)
        table.addFieldDef(f.name, f.type, f.size);
}

} // namespace tables
