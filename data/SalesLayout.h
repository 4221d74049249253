#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The layout of a sales record, written down once: every stored field of the sales table in
// the table's order (the fields of the UFTRS record, the store that sold and the date of the
// sale), with its width, implied decimals, columns in the fixed-width record,
// value number and heading in the long comma-separated layout and what an empty value there
// stands for, AgXML detail element and the codes a report file may give it. The table definition,
// the record formats, the sale entry and the checks of imported sales all take their facts from
// here.

enum class SalesField {
    StoreID,
    ZIP,
    GRADE,
    REFNUM,
    SHIPPERID,
    STATE,
    FERTYEAR,
    PERIOD,
    FERTCODE,
    UNITS,
    N,
    P,
    K,
    QUANTITY,
    CONTAINER,
    USE,
    PESTICIDE,
    COUNTY,
    TAXCODE,
    FIRMNAME,
    FIRMADDRESS,
    FIRMCITY,
    FIRMSTATE,
    FIRMZIPCODE,
    CUSTOMMIX,
    SECONDARY,
    CA,
    MG,
    S,
    CL,
    B,
    CU,
    FE,
    MN,
    ZN,
    MO,
    SALEDATE,
};
inline constexpr int salesFieldCount = 37;

// The fields of the UFTRS record and its store end before this one. A sales table is made with
// those alone and gains each field from this one on with the first sale that fills it
// (AddLaterSalesFields, data/SalesRecord.h); until then the field reads empty.
inline constexpr SalesField firstLaterSalesField = SalesField::SALEDATE;

struct SalesFieldLayout {
    enum Kind {
        Text,   // any text up to the width
        Digits, // digits filling the width: a number with implied decimals, or a code
    };
    SalesField field;
    const char* name; // the field's name in the sales table
    int width;
    Kind kind;
    int decimals = 0;            // implied decimals of a number
    int stdColumn = 0;           // first column in the fixed-width record; 0: not there
    int csvValue = 0;            // value number in the long comma-separated layout; 0: not there
    const char* csvHeading = ""; // its name in the header line; "": not named there
    const char* csvEmpty = "";   // what an empty comma-separated value stands for
    const char* agxmlName = "";  // the value's element in an AgXML detail; "": not there
    const char* codes = "";      // the codes a report file may give ("1,2,3"); "": any

    QString fieldName() const { return QString::fromLatin1(name); }
    QString agxmlElement() const { return QString::fromLatin1(agxmlName); }
    QStringList codeList() const;
    // True when the field takes any text, or the value is one of its codes.
    bool allowsCode(QStringView value) const;
};

const std::array<SalesFieldLayout, salesFieldCount>& SalesLayout();
const SalesFieldLayout& LayoutOf(SalesField field);

// The fixed-width record: the required part ends at column 46, the optional part at 175.
inline constexpr int stdRequiredLength = 46;
inline constexpr int stdFullLength = 175;
