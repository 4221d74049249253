#include "reports/CsvReader.h"

#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "reports/CsvFormat.h"
#include "reports/SaleCodes.h"
#include "rules/NumberText.h"
#include "rules/ShipperId.h"
#include "rules/StateRules.h"
#include "store/Error.h"

#include <vector>

namespace {

using F = SalesField;

enum class Kind { Ignored, Number, Text };

// How a column of the long layout is stored; the short layout is its columns 5 to 18.
struct Column {
    Kind kind = Kind::Ignored;
    F field = F::GRADE;
    int width = 0;
    int decimals = 0;
    const char* fallback = ""; // the value of an empty column
    bool fallbackFromFileName = false;
};

// The values a file's name gives when they are empty: those of the report period (shipper,
// state, year, period), which the short layout does not hold.
bool emptyFromFileName(const SalesFieldLayout& f) {
    return f.csvValue > 0 && f.csvValue < CsvShortFirstValue();
}

// The long layout's columns, as the sales layout numbers them; the others are ignored.
const std::vector<Column>& longColumns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> byValue(static_cast<size_t>(CsvLongValueCount()));
        for (const SalesFieldLayout& f : SalesLayout()) {
            if (f.csvValue == 0)
                continue;
            const bool text = f.kind == SalesFieldLayout::Text && !emptyFromFileName(f);
            byValue[size_t(f.csvValue - 1)] = {text ? Kind::Text : Kind::Number,
                                               f.field,
                                               f.width,
                                               f.decimals,
                                               f.csvEmpty,
                                               emptyFromFileName(f)};
        }
        return byValue;
    }();
    return columns;
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// True when the name begins with a report file base name: two letters, four digits (period
// and year) and six letters or digits (shipper), as "AL0116123456".
bool beginsWithReportName(const QString& name) {
    if (name.size() < 12)
        return false;
    for (int i = 0; i < 12; ++i) {
        const QChar c = name[i];
        const bool fits = i < 2   ? isAsciiLetter(c)
                          : i < 6 ? isAsciiDigit(c)
                                  : isAsciiLetter(c) || isAsciiDigit(c);
        if (!fits)
            return false;
    }
    return true;
}

// What the base name of the file says about every record in it.
struct FilePeriod {
    QString name;
    QString state;
    QString period;
    QString fertYear;
    QString shipper;
    bool isReportName;

    // The fertilizer year is the one of the file's state that ends in the name's year.
    FilePeriod(const QString& baseName, TuData& data)
        : name(baseName), state(baseName.left(2)), period(baseName.mid(2, 2)),
          shipper(baseName.mid(6, 6)), isReportName(beginsWithReportName(baseName)) {
        const QString yyText = baseName.mid(4, 2);
        bool isNumber = false;
        const int yy = yyText.toInt(&isNumber);
        ReportingRules rules;
        if (SelectState(data.cStates, state))
            rules = ReportingRulesOf(data.cStates.current());
        fertYear = isNumber ? FertYearEndingIn(rules, yy) : QStringLiteral("99") + yyText;
    }

    QString fallbackOf(F field) const {
        switch (field) {
        case F::SHIPPERID:
            return shipper;
        case F::STATE:
            return state;
        case F::FERTYEAR:
            return fertYear;
        case F::PERIOD:
            return period;
        default:
            return {};
        }
    }
};

void storeValue(SalesRecord& record, const Column& column, const QString& value,
                const FilePeriod& file) {
    QString given = value;
    if (IsBlankText(given))
        given = column.fallbackFromFileName ? file.fallbackOf(column.field)
                                            : QString::fromLatin1(column.fallback);
    if (column.kind == Kind::Text) {
        const QString text = TrimmedText(given);
        if (text.size() > column.width)
            throw store::Error(
                QStringLiteral("\"%1\" is longer than %2 characters").arg(text).arg(column.width));
        record[column.field] = text;
        return;
    }
    // A number must fit its columns of the fixed-width record; the state is two letters.
    const QString stored = column.field == F::SHIPPERID ? CheckedShipperID(given)
                           : column.field == F::STATE
                               ? TrimmedText(given)
                               : ZeroFillChecked(given, column.width, column.decimals);
    // A line of the short layout without its header reads as the long layout, its code and
    // units then standing where the shipper and state belong.
    if (column.field == F::STATE &&
        (stored.size() != 2 || !isAsciiLetter(stored[0]) || !isAsciiLetter(stored[1])))
        throw store::Error(QStringLiteral("\"%1\" is not a two-letter state").arg(given));
    record[column.field] = stored;
}

void completeShortRecord(SalesRecord& record, const FilePeriod& file) {
    record.SHIPPERID = CheckedShipperID(file.shipper);
    record.STATE = ZeroFill(file.state, 2, 0);
    record.FERTYEAR = ZeroFill(file.fertYear, 4, 0);
    record.PERIOD = ZeroFill(file.period, 2, 0);
    // A custom mix is a product with the code "000", however the file wrote the code.
    record.CUSTOMMIX =
        record.FERTCODE == QLatin1String("000") ? QStringLiteral("2") : QStringLiteral("1");
    record.SECONDARY = QStringLiteral("1");
    // The nutrients only the long layout holds are zero.
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (f.csvValue > CsvHeadedValueCount() && f.decimals > 0)
            record[f.field] = QString(f.width, u'0');
    }
}

SalesRecord recordOfLine(const QString& line, bool longLayout, const FilePeriod& file,
                         const QString& storeId) {
    SalesRecord record;
    record.STATE = file.state;
    record.SHIPPERID = file.shipper;
    record.PERIOD = file.period;
    record.FERTYEAR = file.fertYear;

    if (line.count(u'"') % 2 != 0)
        throw store::Error(QStringLiteral("a double quote is not closed"));
    const QStringList values = CsvValuesOf(line);
    // Short-layout lines, and long-layout lines without their own period, take it from the
    // file's name, which must then be a report file name.
    bool takesFileName = !longLayout || values.size() < 4;
    for (qsizetype i = 0; longLayout && i < values.size() && i < 4; ++i)
        takesFileName = takesFileName || IsBlankText(values[i]);
    if (takesFileName && !file.isReportName)
        throw store::Error(QStringLiteral("the file name \"%1\" does not begin with a report "
                                          "file name such as \"AL0116123456\" (state, "
                                          "period, year, shipper), which gives this line its "
                                          "period")
                               .arg(file.name));
    const int offset = longLayout ? 0 : CsvShortFirstValue() - 1;
    // A value past the layout's last would be dropped unseen.
    if (values.size() > CsvLongValueCount() - offset)
        throw store::Error(QStringLiteral("the line has %1 values, more than the %2 the layout "
                                          "holds")
                               .arg(values.size())
                               .arg(CsvLongValueCount() - offset));
    QStringList gradeParts;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int column = int(i) + 1 + offset;
        if (column == LayoutOf(F::N).csvValue || column == LayoutOf(F::P).csvValue ||
            column == LayoutOf(F::K).csvValue)
            gradeParts.append(values[i]);
        const Column& c = longColumns()[size_t(column - 1)];
        if (c.kind == Kind::Ignored)
            continue;
        try {
            storeValue(record, c, values[i], file);
        } catch (const store::Error& e) {
            throw store::Error(QStringLiteral("value %1 (%2): %3")
                                   .arg(i + 1)
                                   .arg(SalesFieldName(c.field), e.message()));
        }
    }
    // A line holds at least every value the header names.
    const qsizetype needed = longLayout ? CsvHeadedValueCount() : CsvHeadedValueCount() - offset;
    if (values.size() < needed)
        throw store::Error(QStringLiteral("the line has %1 values, the %2 layout %3")
                               .arg(values.size())
                               .arg(longLayout ? QStringLiteral("long") : QStringLiteral("short"))
                               .arg(needed));
    record.GRADE = gradeParts.join(u'-');
    if (!longLayout)
        completeShortRecord(record, file);
    record.REFNUM.clear();
    record.StoreID = storeId;
    return record;
}

} // namespace

QStringList CsvValuesOf(QStringView line) {
    QStringList values;
    QString value;
    bool quoted = false;
    qsizetype afterLastComma = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            values.append(value);
            value.clear();
            afterLastComma = i + 1;
        } else {
            value.append(c);
        }
    }
    if (afterLastComma < line.size())
        values.append(value);
    return values;
}

int ReadCsvReport(TuData& data, const QString& baseName, ReportLines& lines, const QString& storeId,
                  ReportImportOptions options) {
    QString line;
    qsizetype number = 0;
    do {
        if (!lines.next(line))
            throw store::Error(QStringLiteral("The file holds no lines"));
        ++number;
    } while (IsBlankText(line));

    const QString heading = TrimmedText(line);
    // A header begins with the heading of its layout's first value.
    const auto firstHeading = [](bool longLayout) {
        return CsvHeaderLine(longLayout).section(u',', 0, 0);
    };
    const bool shortHeader = heading.startsWith(firstHeading(false));
    const bool longHeader = heading.startsWith(firstHeading(true));
    const bool longLayout = !shortHeader;

    // A line refused takes every record appended before it back out: all or nothing.
    const FilePeriod file(baseName, data);
    const KnownPlaces places(data);
    ReportFileImport import(data, storeId, CsvFileFields(longLayout), options);
    // The first line is a record unless it is a header.
    bool more = true;
    if (shortHeader || longHeader) {
        more = lines.next(line);
        ++number;
    }
    for (; more; more = lines.next(line), ++number) {
        if (IsBlankText(line))
            continue;
        SalesRecord record;
        try {
            record = recordOfLine(TrimmedText(line), longLayout, file, storeId);
            CheckSaleRecord(record, places);
        } catch (const store::Error& e) {
            throw store::Error(QStringLiteral("Line %1: %2").arg(number).arg(e.message()));
        }
        import.append(record);
    }
    import.save();
    return import.appended();
}

int ReadCsvReport(TuData& data, const QString& baseName, const QStringList& lines,
                  const QString& storeId, ReportImportOptions options) {
    ReportLineList list(lines);
    return ReadCsvReport(data, baseName, list, storeId, options);
}
