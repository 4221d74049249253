#pragma once

#include "data/SalesRecord.h"
#include "rules/TextLine.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The comma-separated report file (".csv"). Every value is followed by a comma, the last of a
// line included. The short layout (14 columns: code, units, "-", N, "-", P, "-", K, quantity,
// container, use, pesticide, county, tax code) is what the system writes; the long layout
// (35 columns: shipper, state, year and period, the 14 short columns, the firm that pays the
// tax, the custom-mix and secondary flags and the ten secondary and micro nutrients) is read
// too.

// The layouts' values as the sales layout numbers them (data/SalesLayout.h): the long layout
// has CsvLongValueCount() values (35), the first CsvHeadedValueCount() of them (18) named in
// its header; the short layout is its values from CsvShortFirstValue() (5), the first after
// the report period's shipper, state, year and period, to the last named one.
int CsvLongValueCount();
int CsvHeadedValueCount();
int CsvShortFirstValue();

// A stored value as a comma-separated value with its comma: with implied decimals the plain
// decimal number ("000012500" with 3 gives "12.5,", "100" with 1 gives "10,", zero "0,");
// without, the text, in double quotes when it holds a comma. Blank gives "," alone.
QString CsvValue(QStringView text, int decimals);

// The header line of a layout: "Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,
// County,Tax Code" (short), or the same preceded by "Shipper,State,Year,Period," (long).
QString CsvHeaderLine(bool longLayout);

// The data line of a row of the sales table in a layout.
QString CsvLine(const store::RowRef& row, bool longLayout);
// The same for a walk over many rows of one table, with its field positions found once.
QString CsvLine(const store::RowRef& row, const SalesFieldIndexes& indexes, bool longLayout);
// The fields a data line reads.
std::vector<SalesField> CsvLineFields(bool longLayout);
// The same written onto the end of a line.
void AppendCsvLine(TextLine& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                   bool longLayout);

// The lines of the comma-separated report file of the current view of the sales table: the
// short header, then one short data line per row in the view's order.
QStringList CsvFileLines(const store::Table& sales);
