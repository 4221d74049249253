#include "reports/CsvFormat.h"

#include "rules/TextLine.h"
#include "rules/ViewWalk.h"
#include "store/Table.h"

#include <array>
#include <optional>
#include <span>

namespace {

using F = SalesField;

struct CsvColumn {
    std::optional<F> field; // none: a "-" column, always empty
    int decimals = 0;
};

// The long layout's 35 columns as the sales layout numbers them; the short layout is its
// columns 5 to 18. A column no field takes is a "-" column, always empty.
constexpr int longColumnCount = 35;
constexpr int shortFirst = 5;
constexpr int shortLast = 18;

const std::array<CsvColumn, longColumnCount>& longColumns() {
    static const std::array<CsvColumn, longColumnCount> columns = [] {
        std::array<CsvColumn, longColumnCount> byValue{};
        for (const SalesFieldLayout& f : SalesLayout()) {
            if (f.csvValue > 0)
                byValue[size_t(f.csvValue - 1)] = {f.field, f.decimals};
        }
        return byValue;
    }();
    return columns;
}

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
        const qsizetype missingZeros = decimals - fraction.size();
        while (!whole.isEmpty() && whole.front() == '0')
            whole = whole.sliced(1);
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
        out.append(u'"');
        out.appendUtf8(value);
        out.append(u'"');
    } else {
        out.appendUtf8(value);
    }
    out.append(u',');
}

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

QString CsvValue(QStringView text, int decimals) {
    TextLine out;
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
    const int first = longLayout ? 1 : shortFirst;
    const int last = longLayout ? longColumnCount : shortLast;
    appendValues(line, row, indexes,
                 std::span(longColumns()).subspan(size_t(first - 1), size_t(last - first + 1)));
    return line.text();
}

QString CsvLine(const store::RowRef& row, bool longLayout) {
    return CsvLine(row, SalesFieldIndexes(*row.table()), longLayout);
}

QStringList CsvFileLines(const store::Table& sales) {
    const SalesFieldIndexes indexes(sales);
    QStringList lines;
    lines.reserve(sales.recordCount() + 1);
    lines.append(CsvHeaderLine(false));
    ForEachViewRow(sales,
                   [&](const store::RowRef& row) { lines.append(CsvLine(row, indexes, false)); });
    return lines;
}
