/*
 * Writes sales rows as comma-separated lines, with the sales layout as the one source for column
 * numbers, decimals and headings. The column list, counts and headings are worked out at first use
 * and kept; the short layout is a slice of the long one. A line is made by walking the columns of
 * its slice and appending each stored value, converted straight from its bytes, to a TextLine.
 * Field positions are found once per table and handed down, so that a walk over many rows does not
 * search for them again.
 */
#include "reports/CsvFormat.h"

#include "rules/TextLine.h"
#include "rules/ViewWalk.h"
#include "store/Table.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace {

using F = SalesField;

struct CsvColumn {
    std::optional<F> field; // none: a "-" column, always empty
    int decimals = 0;
};

// The long layout's columns as the sales layout numbers them. A column no field takes is a "-"
// column, always empty.
const std::vector<CsvColumn>& longColumns() {
    static const std::vector<CsvColumn> columns = [] {
        std::vector<CsvColumn> byValue(static_cast<size_t>(CsvLongValueCount()));
        for (const SalesFieldLayout& f : SalesLayout()) {
            // Value numbers start at 1; a field with 0 has no place in the file.
            if (f.csvValue > 0)
                byValue[size_t(f.csvValue - 1)] = {f.field, f.decimals};
        }
        return byValue;
    }();
    return columns;
}

// The largest value number of the fields that pass the test.
template <class Test> int lastValueWhere(Test test) {
    int last = 0;
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (test(f))
            last = std::max(last, f.csvValue);
    }
    return last;
}

// Without the cast, bytes of UTF-8 text from 128 up would be negative where char is signed, and
// would count as blanks.
bool isBlank(char c) {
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
    if (value.isEmpty()) {
        out.append(u',');
        return;
    }
    if (decimals > 0) {
        // The last `decimals` digits are the fraction; a shorter text lacks its leading zeros.
        const qsizetype wholeSize = qMax<qsizetype>(value.size() - decimals, 0);
        QByteArrayView whole = value.first(wholeSize);
        QByteArrayView fraction = value.sliced(wholeSize);
        // Counted before the trailing zeros go, as these would distort it. "10" with 3 decimals
        // has the fraction "10" and one missing zero; cut to "1" it is written as 0.01, where
        // counting afterwards would give 0.001.
        const qsizetype missingZeros = decimals - fraction.size();
        while (!whole.isEmpty() && whole.front() == '0')
            whole = whole.sliced(1);
        while (!fraction.isEmpty() && fraction.back() == '0')
            fraction.chop(1);
        // Nothing is left of a whole part that was empty or all zeros, yet a digit must stand
        // before the point.
        if (whole.isEmpty())
            out.append(u'0');
        else
            out.appendUtf8(whole);
        // A fraction of zeros is gone by now, and the point goes with it: "100" with 1 decimal
        // gives 10.
        if (!fraction.isEmpty()) {
            out.append(u'.');
            for (qsizetype i = 0; i < missingZeros; ++i)
                out.append(u'0');
            out.appendUtf8(fraction);
        }
    } else if (value.contains(',')) {
        out.append(u'"');
        out.appendUtf8(value);
        out.append(u'"');
    } else {
        out.appendUtf8(value);
    }
    out.append(u',');
}

// The indexes must belong to the table of the row. A column without a field still writes its
// comma, or the values after it would move one place to the left.
void appendValues(TextLine& out, const store::RowRef& row, const SalesFieldIndexes& indexes,
                  std::span<const CsvColumn> columns) {
    for (const CsvColumn& c : columns) {
        if (c.field)
            appendCsvValue(out, row.raw(indexes[*c.field]), c.decimals);
        else
            out.append(u',');
    }
}

} // namespace

// As the numbers start at 1, the largest one is also the count.
int CsvLongValueCount() {
    static const int count = lastValueWhere([](const SalesFieldLayout&) { return true; });
    return count;
}

int CsvHeadedValueCount() {
    static const int count =
        lastValueWhere([](const SalesFieldLayout& f) { return *f.csvHeading != 0; });
    return count;
}

int CsvShortFirstValue() {
    return LayoutOf(F::PERIOD).csvValue + 1;
}

QString CsvValue(QStringView text, int decimals) {
    TextLine out;
    appendCsvValue(out, text.toUtf8(), decimals);
    return out.text();
}

QString CsvHeaderLine(bool longLayout) {
    // A named value takes its heading, one no field takes a "-".
    static const QStringList headings = [] {
        // The list reaches to the last value with a heading, so no heading falls beyond its end.
        QStringList names(CsvHeadedValueCount(), QStringLiteral("-"));
        for (const SalesFieldLayout& f : SalesLayout()) {
            if (*f.csvHeading)
                names[f.csvValue - 1] = QString::fromLatin1(f.csvHeading);
        }
        return names;
    }();
    // An index from 0: a first value of 5 gives 4 and so drops the four headings of the report
    // period.
    const qsizetype first = longLayout ? 0 : CsvShortFirstValue() - 1;
    // Joining puts commas only between the headings, while a data line also ends in one.
    return headings.sliced(first).join(u',');
}

namespace {

// With 35 values, 18 of them headed, and a short layout from 5 on, the short slice starts at index
// 4 and has 18 - 5 + 1 = 14 columns. The span looks into the static column list and so stays valid
// after the return.
std::span<const CsvColumn> columnsOfLayout(bool longLayout) {
    const int first = longLayout ? 1 : CsvShortFirstValue();
    const int last = longLayout ? CsvLongValueCount() : CsvHeadedValueCount();
    return std::span(longColumns()).subspan(size_t(first - 1), size_t(last - first + 1));
}

} // namespace

// Columns without a field are left out, so the list can be shorter than the line has values.
std::vector<SalesField> CsvLineFields(bool longLayout) {
    std::vector<SalesField> fields;
    for (const CsvColumn& c : columnsOfLayout(longLayout)) {
        if (c.field)
            fields.push_back(*c.field);
    }
    return fields;
}

// Adds to whatever the line already holds and writes no line break.
void AppendCsvLine(TextLine& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                   bool longLayout) {
    appendValues(line, row, indexes, columnsOfLayout(longLayout));
}

QString CsvLine(const store::RowRef& row, const SalesFieldIndexes& indexes, bool longLayout) {
    TextLine line;
    AppendCsvLine(line, row, indexes, longLayout);
    return line.text();
}

// Finds the field positions anew on each call, which suits a single row.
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
