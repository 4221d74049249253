/*
 * Reads the whole file into memory and splits it in one pass over its characters. Two closures
 * share the state of that pass: one ends a value, the other ends a record, taking the first record
 * that is not blank as the header and holding the later ones to its number of values. The first
 * fault throws, so a caller never gets half a file.
 */
#include "refdata/CsvFile.h"

#include "store/Error.h"

#include <QFile>

namespace {

[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    throw store::Error(QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(what));
}

} // namespace

CsvFile CsvFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());

    CsvFile csv;
    QStringList record;
    QString value;
    // This stays true after the closing quote, until the value ends, so that text behind the quote
    // can be refused; inQuotes is true only between the quotes.
    bool quoted = false;
    bool inQuotes = false;
    int line = 1;
    int recordLine = 1;
    const auto endValue = [&] {
        record << value;
        value.clear();
        quoted = false;
    };
    const auto endRecord = [&] {
        endValue();
        // A record of one empty value is a blank line, skipped before the header as well as after
        // it.
        if (!(record.size() == 1 && record.front().isEmpty())) {
            if (csv.header.isEmpty()) {
                csv.header = record;
            } else {
                if (record.size() != csv.header.size())
                    fail(path, recordLine,
                         QStringLiteral("%1 values where the header has %2")
                             .arg(record.size())
                             .arg(csv.header.size()));
                csv.rows.push_back(record);
                csv.lineNumbers.push_back(recordLine);
            }
        }
        record.clear();
        recordLine = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one: "a ""b""" gives a "b", the last
                // quote closing the value.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    value += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                value += c;
            }
        } else if (c == u'"') {
            if (!value.isEmpty() || quoted)
                fail(path, line, QStringLiteral("a quote inside an unquoted value"));
            inQuotes = quoted = true;
        } else if (c == u',') {
            endValue();
        } else if (c == u'\n') {
            // Counted first, because endRecord() takes line as the start of the next record.
            ++line;
            endRecord();
        } else if (c != u'\r') {
            if (quoted)
                fail(path, line, QStringLiteral("text after a closing quote"));
            value += c;
        }
    }
    if (inQuotes)
        fail(path, line, QStringLiteral("a quoted value is not closed"));
    // Ends a last line that has no line break; after a final break this record is empty and
    // skipped.
    endRecord();
    if (csv.header.isEmpty())
        fail(path, 1, QStringLiteral("the file has no header line"));
    return csv;
}
