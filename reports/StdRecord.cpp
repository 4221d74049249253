/*
 * Turns rows of the sales table into fixed-width lines and such lines back into sales records.
 * Both directions follow the same two column lists, one for the required and one for the optional
 * part, which are worked out from the sales layout on first use. Writing appends the columns one
 * after another, while reading cuts each out by its position. A line is checked as a whole before
 * any record is made of it, and the cutting relies on that check. The file import joins these
 * steps line by line and saves once at the end.
 */
#include "reports/StdRecord.h"

#include "data/TuData.h"
#include "reports/SaleCodes.h"
#include "rules/NumberText.h"
#include "rules/TextLine.h"
#include "rules/ViewWalk.h"
#include "store/Error.h"
#include "store/Table.h"

#include <vector>

namespace {

// The place of one field in the line and how it is handled. The two column lists are the only
// source of these, so a rule changed in columnsOfPart reaches writing, checking and reading
// together.
struct Column {
    SalesField field;
    int start; // 1-based
    int width;
    bool numeric;     // only digits allowed when read
    bool blankBefore; // a blank column stands before it
    bool padded;      // written trimmed and blank-filled to its width
};

// The columns of the required or the optional part, as the sales layout places them.
std::vector<Column> columnsOfPart(bool optionalPart) {
    std::vector<Column> columns;
    // The last column already taken: 0 before the required part, 46 before the optional one.
    int previousEnd = optionalPart ? stdRequiredLength : 0;
    for (const SalesFieldLayout& f : SalesLayout()) {
        // A column of 0 marks a field that the line does not hold. The others belong to the
        // optional part when they start after column 46.
        if (f.stdColumn == 0 || (f.stdColumn > stdRequiredLength) != optionalPart)
            continue;
        const bool digits = f.kind == SalesFieldLayout::Digits;
        // A blank stands before a field that does not start right after the one before it: with N
        // in columns 20-22, P at 24 is past 23, so column 23 is blank. Only one blank is written
        // whatever the gap, and the layout must list its fields in column order. Digits of the
        // optional part are not marked numeric because they may also be blank.
        columns.push_back({f.field, f.stdColumn, f.width, !optionalPart && digits,
                           f.stdColumn > previousEnd + 1, optionalPart && !digits});
        previousEnd = f.stdColumn + f.width - 1;
    }
    return columns;
}

const std::vector<Column>& requiredColumns() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const std::vector<Column> columns = columnsOfPart(false);
    return columns;
}

const std::vector<Column>& optionalColumns() {
    static const std::vector<Column> columns = columnsOfPart(true);
    return columns;
}

// Line may be a TextLine or a ReportFileLine, so both outputs get their columns from this one
// loop.
template <class Line>
void appendColumns(Line& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                   const std::vector<Column>& columns) {
    // Nothing here moves to c.start: a column lands in its place only because those before it
    // filled theirs. A required field therefore has to be stored at its full width.
    for (const Column& c : columns) {
        if (c.blankBefore)
            line.append(u' ');
        const QByteArrayView stored = row.raw(indexes[c.field]);
        if (c.padded) {
            // PadText also cuts a text that is too long, so a firm text cannot push the later
            // columns to the right.
            line.append(PadText(QString::fromUtf8(stored), c.width));
        } else {
            // The width is measured by the growth of the line, since the size of the stored text
            // counts UTF-8 bytes.
            const qsizetype before = line.size();
            line.appendUtf8(stored);
            // An optional field left empty (a record read from a required-only line) still
            // takes its columns, so that the line keeps its length and reads back.
            const qsizetype written = line.size() - before;
            if (c.start > stdRequiredLength && written < c.width)
                line.appendBlanks(c.width - written);
        }
    }
}

// The whole part of a nutrient of three characters with one implied decimal.
QStringView wholeNutrient(QStringView stored) {
    // "125" gives "12" and "050" gives "05", then "5". Only one zero is dropped, so "000" still
    // gives "0".
    const QStringView whole = stored.left(2);
    return whole.startsWith(u'0') ? whole.mid(1) : whole;
}

enum class Copy { Own, Borrow };

// With Borrow the texts share the line's memory: the record must not outlive the line.
void readColumns(SalesRecord& record, QStringView line, const std::vector<Column>& columns,
                 Copy copy) {
    for (const Column& c : columns) {
        // Columns count from 1, positions in the view from 0.
        QStringView text = line.mid(c.start - 1, c.width);
        // The firm texts are written blank-filled to their widths: the blanks are not theirs.
        if (c.padded)
            text = text.trimmed();
        // fromRawData points into the line without copying, which spares the import an allocation
        // for each field.
        record[c.field] = copy == Copy::Own ? text.toString()
                                            : QString::fromRawData(text.constData(), text.size());
    }
}

// Throws store::Error with the reason when the line is not a record.
void checkLine(QStringView line) {
    // The length comes first, so that the columns cut out below lie inside the line.
    if (line.size() != stdRequiredLength && line.size() != stdFullLength)
        throw store::Error(QStringLiteral("a record is %1 or %2 characters long, this line has %3")
                               .arg(stdRequiredLength)
                               .arg(stdFullLength)
                               .arg(line.size()));
    const SalesFieldLayout& stateColumns = LayoutOf(SalesField::STATE);
    const QStringView state = line.mid(stateColumns.stdColumn - 1, stateColumns.width);
    for (QChar c : state) {
        // Only unaccented Latin letters pass, in either case; a blank state is refused. The case
        // is left as written.
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            throw store::Error(QStringLiteral("columns %1-%2 (%3) hold \"%4\", not letters")
                                   .arg(stateColumns.stdColumn)
                                   .arg(stateColumns.stdColumn + stateColumns.width - 1)
                                   .arg(stateColumns.fieldName(), state));
    }
    for (const Column& c : requiredColumns()) {
        const QStringView text = line.mid(c.start - 1, c.width);
        if (c.numeric && !AllDigits(text))
            throw store::Error(QStringLiteral("columns %1-%2 (%3) hold \"%4\", not digits")
                                   .arg(c.start)
                                   .arg(c.start + c.width - 1)
                                   .arg(SalesFieldName(c.field), text));
    }
    if (line.size() != stdFullLength)
        return;
    // The flags and nutrients of the optional part are digits, or blanks when not given.
    for (const Column& c : optionalColumns()) {
        const QStringView text = line.mid(c.start - 1, c.width);
        // Firm texts may hold anything. Another field must be digits throughout or blank
        // throughout: "12 " is refused.
        if (!c.padded && !AllDigits(text) && !IsBlankText(text))
            throw store::Error(QStringLiteral("columns %1-%2 (%3) hold \"%4\", not digits")
                                   .arg(c.start)
                                   .arg(c.start + c.width - 1)
                                   .arg(SalesFieldName(c.field), text));
    }
}

// The record of a line that passed checkLine.
SalesRecord recordOfCheckedLine(QStringView line, const QString& storeId, Copy copy) {
    SalesRecord record;
    readColumns(record, line, requiredColumns(), copy);
    // After a 46-character line the optional fields keep the values of a new record.
    if (line.size() == stdFullLength)
        readColumns(record, line, optionalColumns(), copy);
    // GRADE is built in memory of its own, even with Borrow. Parts of at most two digits and two
    // dashes need no more than 8 characters, as in "10-10-10"; "180", "460" and "000" give
    // "18-46-0".
    record.GRADE.reserve(LayoutOf(SalesField::GRADE).width);
    record.GRADE.append(wholeNutrient(record.N));
    record.GRADE.append(u'-');
    record.GRADE.append(wholeNutrient(record.P));
    record.GRADE.append(u'-');
    record.GRADE.append(wholeNutrient(record.K));
    record.StoreID = storeId;
    return record;
}

} // namespace

// The required fields come first, then the optional ones, in the order in which appendColumns
// reads them.
std::vector<SalesField> StdRecordFields(bool withOptional) {
    std::vector<SalesField> fields;
    for (const Column& c : requiredColumns())
        fields.push_back(c.field);
    if (withOptional) {
        for (const Column& c : optionalColumns())
            fields.push_back(c.field);
    }
    return fields;
}

namespace {

template <class Line>
void appendStdRecordLine(Line& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                         bool withOptional) {
    appendColumns(line, row, indexes, requiredColumns());
    // The optional part has to follow the required one, because columns are only ever appended.
    if (withOptional)
        appendColumns(line, row, indexes, optionalColumns());
}

} // namespace

// What the line already holds stays in front of the record.
void AppendStdRecordLine(TextLine& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                         bool withOptional) {
    appendStdRecordLine(line, row, indexes, withOptional);
}

void AppendStdRecordLine(QByteArray& bytes, const store::RowRef& row,
                         const SalesFieldIndexes& indexes, bool withOptional) {
    ReportFileLine line(bytes);
    appendStdRecordLine(line, row, indexes, withOptional);
    // Finishes the line in the file's bytes, so it must come after the last column.
    line.end();
}

QString StdRecordLine(const store::RowRef& row, const SalesFieldIndexes& indexes,
                      bool withOptional) {
    TextLine line;
    AppendStdRecordLine(line, row, indexes, withOptional);
    return line.text();
}

// Finds the field positions anew on each call; a loop over many rows should pass its own indexes.
// The row must belong to a table.
QString StdRecordLine(const store::RowRef& row, bool withOptional) {
    return StdRecordLine(row, SalesFieldIndexes(*row.table()), withOptional);
}

QStringList StdRecordLines(const store::Table& sales, bool withOptional) {
    const SalesFieldIndexes indexes(sales);
    QStringList lines;
    // Only a capacity: the walk decides how many lines there are.
    lines.reserve(sales.recordCount());
    ForEachViewRow(sales, [&](const store::RowRef& row) {
        lines.append(StdRecordLine(row, indexes, withOptional));
    });
    return lines;
}

SalesRecord StdRecordOf(QStringView line, const QString& storeId) {
    checkLine(line);
    // The record is handed to the caller and may outlive the line, so it owns its texts.
    return recordOfCheckedLine(line, storeId, Copy::Own);
}

int ReadStdRecords(TuData& data, ReportLines& lines, const QString& storeId,
                   ReportImportOptions options) {
    // A line refused takes every record appended before it back out: all or nothing.
    const KnownPlaces places(data);
    ReportFileImport import(data, storeId, StdFileFields(), options);
    // One string serves all lines, and the borrowed texts of a record point into it.
    QString line;
    for (qsizetype number = 1; lines.next(line); ++number) {
        if (IsBlankText(line))
            continue;
        // Declared inside the loop so that it is gone before the next line overwrites the memory
        // it borrows.
        SalesRecord record;
        try {
            checkLine(line);
            record = recordOfCheckedLine(line, storeId, Copy::Borrow);
            CheckSaleRecord(record, places);
        } catch (const store::Error& e) {
            // Only the checks get a line number; an error thrown by import.append passes on as it
            // is.
            throw store::Error(QStringLiteral("Line %1: %2").arg(number).arg(e.message()));
        }
        import.append(record);
    }
    // Reached with an empty file or one of blank lines only. An exception from here or from the
    // loop leaves before the save.
    if (import.appended() == 0)
        throw store::Error(QStringLiteral("The file holds no record lines."));
    import.save();
    return import.appended();
}

int ReadStdRecords(TuData& data, const QStringList& lines, const QString& storeId,
                   ReportImportOptions options) {
    // Wraps the list as a line source, so both overloads run the same import.
    ReportLineList list(lines);
    return ReadStdRecords(data, list, storeId, options);
}
