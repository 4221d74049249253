/*
 * Writes sales rows as comma-separated text, in a short layout or in a long one that puts further
 * columns before and after the short ones. Tables of columns fix the order and the implied
 * decimals; appendValues walks a table, and appendCsvValue turns each stored text into its value.
 * Each value brings its own comma, so a row ends in a comma while the header line does not.
 */
#include "rules/CsvFormat.h"

#include "rules/TextLine.h"
#include "rules/ViewWalk.h"
#include "store/Table.h"

#include <optional>

namespace {

using F = SalesField;

struct CsvColumn {
    std::optional<F> field; // none: a "-" column, always empty
    // How many digits, counted from the right, form the fraction; 0 writes the text as it is.
    int decimals = 0;
};

// The order must match the names in CsvHeaderLine by hand, "-" columns included; nothing else ties
// the two together.
const CsvColumn shortColumns[] = {
    {F::FERTCODE, 0}, {F::UNITS, 0},     {std::nullopt}, {F::N, 1},        {std::nullopt},
    {F::P, 1},        {std::nullopt},    {F::K, 1},      {F::QUANTITY, 3}, {F::CONTAINER, 0},
    {F::USE, 0},      {F::PESTICIDE, 0}, {F::COUNTY, 0}, {F::TAXCODE, 0},
};
const CsvColumn leadingLongColumns[] = {
    {F::SHIPPERID, 0}, {F::STATE, 0}, {F::FERTYEAR, 0}, {F::PERIOD, 0}};
const CsvColumn trailingLongColumns[] = {
    {F::FIRMNAME, 0},    {F::FIRMADDRESS, 0}, {F::FIRMCITY, 0},  {F::FIRMSTATE, 0},
    {F::FIRMZIPCODE, 0}, {F::CUSTOMMIX, 0},   {F::SECONDARY, 0}, {F::CA, 1},
    {F::MG, 1},          {F::S, 1},           {F::CL, 1},        {F::B, 2},
    {F::CU, 2},          {F::FE, 2},          {F::MN, 2},        {F::ZN, 2},
    {F::MO, 3},
};

bool isBlank(char c) {
    // Without the cast, the bytes of a non-ASCII letter would be negative where char is signed,
    // and would be trimmed as blanks.
    return uchar(c) <= 32;
}

// CsvValue on stored UTF-8 text: blanks and control characters are single bytes, so trimming
// and the comma test work on the bytes.
void appendCsvValue(TextLine& out, QByteArrayView text, int decimals) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QByteArrayView value = text.sliced(begin, end - begin);
    // A field left empty stays empty, so it can be told from a stored zero, which is written as
    // "0".
    if (value.isEmpty()) {
        out.append(u',');
        return;
    }
    if (decimals > 0) {
        // The last `decimals` digits are the fraction; a shorter text lacks its leading zeros.
        const qsizetype wholeSize = qMax<qsizetype>(value.size() - decimals, 0);
        QByteArrayView whole = value.first(wholeSize);
        QByteArrayView fraction = value.sliced(wholeSize);
        // Counted before the trailing zeros are cut, as these are a different matter. With three
        // decimals, "5" has no whole part and lacks two zeros, which gives "0.005".
        const qsizetype missingZeros = decimals - fraction.size();
        while (!whole.isEmpty() && whole.front() == '0')
            whole = whole.sliced(1);
        // With three decimals, "1500" splits into "1" and "500" and is written "1.5"; "2000" loses
        // its whole fraction and the point with it, giving "2".
        while (!fraction.isEmpty() && fraction.back() == '0')
            fraction.chop(1);
        if (whole.isEmpty())
            out.append(u'0');
        else
            out.appendUtf8(whole);
        if (!fraction.isEmpty()) {
            out.append(u'.');
            for (qsizetype i = 0; i < missingZeros; ++i)
                out.append(u'0');
            out.appendUtf8(fraction);
        }
    } else if (value.contains(',')) {
        // The quotes keep a comma inside the text from starting a new column.
        out.append(u'"');
        out.appendUtf8(value);
        out.append(u'"');
    } else {
        out.appendUtf8(value);
    }
    out.append(u',');
}

template <size_t Count>
void appendValues(TextLine& out, const store::RowRef& row, const SalesFieldIndexes& indexes,
                  const CsvColumn (&columns)[Count]) {
    for (const CsvColumn& c : columns) {
        if (c.field)
            appendCsvValue(out, row.raw(indexes[*c.field]), c.decimals);
        else
            out.append(u',');
    }
}

} // namespace

QString CsvValue(QStringView text, int decimals) {
    TextLine out;
    // The temporary UTF-8 copy lives until the call returns, which is as long as the view of it is
    // used. The result carries the closing comma: "125" with one decimal gives "12.5,".
    appendCsvValue(out, text.toUtf8(), decimals);
    return out.text();
}

QString CsvHeaderLine(bool longLayout) {
    const QString shortHeader =
        QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code");
    return longLayout ? QStringLiteral("Shipper,State,Year,Period,") + shortHeader : shortHeader;
}

QString CsvLine(const store::RowRef& row, const SalesFieldIndexes& indexes, bool longLayout) {
    TextLine line;
    if (longLayout)
        appendValues(line, row, indexes, leadingLongColumns);
    appendValues(line, row, indexes, shortColumns);
    if (longLayout)
        appendValues(line, row, indexes, trailingLongColumns);
    return line.text();
}

QString CsvLine(const store::RowRef& row, bool longLayout) {
    return CsvLine(row, SalesFieldIndexes(*row.table()), longLayout);
}

QStringList CsvFileLines(const store::Table& sales) {
    const SalesFieldIndexes indexes(sales);
    QStringList lines;
    // One more than the rows, for the header.
    lines.reserve(sales.recordCount() + 1);
    lines.append(CsvHeaderLine(false));
    ForEachViewRow(sales,
                   [&](const store::RowRef& row) { lines.append(CsvLine(row, indexes, false)); });
    return lines;
}
