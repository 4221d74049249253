#pragma once

#include "invoicing/DelimitedText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// How the columns of a delimited export of the dealer's invoicing system give a sale. Saved
// by name in the user folder as a JSON file ("Mappings/NAME.json"), which the dealer may edit.

// What a column of an export may give, each at most once.
enum class ExportColumn {
    Date,
    Reference, // the invoice or line reference
    Line,      // the line of the invoice
    Zip,       // the customer's ZIP code
    State,     // with County, where no ZIP code is given
    County,
    Product, // the invoicing system's product code or description
    Quantity,
    Unit, // the unit of the quantity, line by line
    N,
    P,
    K,
    Container,
    Use,
    TaxPayer, // the FirmID of the wholesale customer who pays the tonnage tax
    Taxable,  // whether the dealer pays it
};
inline constexpr int exportColumnCount = 16;

// A column's name in a mapping file, its caption in the window, and the names a header line
// may give it (letter case, blanks and punctuation ignored), the likeliest first.
struct ExportColumnFacts {
    ExportColumn column;
    const char* key;
    const char* caption;
    const char* headings; // separated by "|"
    bool required;        // without it no line gives a sale (ZIP or state and county aside)
};
const std::array<ExportColumnFacts, exportColumnCount>& ExportColumns();
const ExportColumnFacts& FactsOf(ExportColumn column);

// The unit of an export's quantity.
enum class QuantityUnit { Tons, Pounds, Hundredweight, Bags, Gallons };
// "tons", "pounds", "hundredweight", "bags", "gallons"
QString UnitName(QuantityUnit unit);
// A quantity as written with its unit, in the singular for 1: "1 pound", "2.5 pounds".
QString QuantityWithUnit(const QString& quantity, QuantityUnit unit);

// A column of the file: by its name in the header line, or by its number counted from 1.
struct ColumnChoice {
    QString heading;
    int number = 0;

    bool given() const { return !heading.isEmpty() || number > 0; }
    bool operator==(const ColumnChoice&) const = default;
};

struct SalesMapping {
    std::optional<QChar> delimiter;       // none: found from the first line
    std::optional<TextEncoding> encoding; // none: found from the bytes
    bool header = true;                   // the first line names the columns
    std::array<ColumnChoice, exportColumnCount> columns;
    QString dateFormat = QStringLiteral("yyyy-MM-dd"); // as QDate reads it; "yy" is 2000-2099
    QuantityUnit unit = QuantityUnit::Tons;            // where no unit column says
    // The weight of a bag, or the pounds of a gallon, where the product gives none.
    QString poundsPerUnit;

    ColumnChoice& operator[](ExportColumn column) { return columns[size_t(column)]; }
    const ColumnChoice& operator[](ExportColumn column) const { return columns[size_t(column)]; }
    bool operator==(const SalesMapping&) const = default;
};

// Empty for a mapping whose settings an import can use (a date format with day, month and year;
// pounds per unit above 0 or none), else why not: "the date format \"yyyy\" must give ...".
// Its file is checked the same way when it is read.
QString MappingProblem(const SalesMapping& mapping);

// The JSON text of a mapping, and the mapping of one. Reading throws store::Error naming the
// key that is unknown or holds a value it cannot take, so that a typing error is never passed
// over.
QByteArray MappingToJson(const SalesMapping& mapping);
SalesMapping MappingFromJson(const QByteArray& json, const QString& source);

// The saved mappings of the user folder.
QString MappingsFolder(const QString& usrPath);
// The file of the mapping: the name must be 1 to 64 letters, digits, blanks, "-", "_" or ".",
// not beginning with "." (so that it names a file of that folder alone); throws
// store::Error otherwise.
QString MappingPath(const QString& usrPath, const QString& name);
QStringList MappingNames(const QString& usrPath);
// Throws store::Error when there is no such mapping or it cannot be read.
SalesMapping LoadMapping(const QString& usrPath, const QString& name);
// Writes it whole (the folder is made when missing); throws store::Error when it cannot, or
// when MappingProblem() finds a setting an import cannot use, and then leaves the folder as it
// was (a folder it made goes again).
void SaveMapping(const QString& usrPath, const QString& name, const SalesMapping& mapping);

// A mapping proposed from the header line of an export: each column whose name is one of
// those ExportColumns() gives, the unit from the quantity's name ("Tons", "Lbs", "Gallons")
// and the date format that reads the first dates. Reads the text from its start.
struct MappingProposal {
    SalesMapping mapping;
    QStringList headings; // of the file
    QStringList missing;  // captions of the required columns no heading gave
};
MappingProposal ProposeMapping(DelimitedText& text);
