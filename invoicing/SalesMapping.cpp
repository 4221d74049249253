/*
 * Turns the description of an export's columns into JSON and back, keeps such mappings as files in
 * a folder under the user path, and proposes one from a file's header line. A single table of
 * column facts drives the writer, the reader and the proposal, so a new column starts there.
 * Loading checks the name, reads the file and parses it strictly; saving checks the name and the
 * values before it touches the disk. Failures are thrown as store::Error, while what a proposal
 * could not find comes back in the proposal itself.
 */
#include "invoicing/SalesMapping.h"

#include "invoicing/ExportValues.h"
#include "store/Error.h"
#include "store/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using C = ExportColumn;

// The writer and the reader share these keys. Renaming one makes files saved earlier fail to load,
// since the reader refuses a key it does not know.
const QString delimiterKey = QStringLiteral("delimiter");
const QString encodingKey = QStringLiteral("encoding");
const QString headerKey = QStringLiteral("header");
const QString columnsKey = QStringLiteral("columns");
const QString dateFormatKey = QStringLiteral("dateFormat");
const QString unitKey = QStringLiteral("unit");
const QString poundsKey = QStringLiteral("poundsPerUnit");
// A value, not a key: it stands for an unset delimiter or encoding, and reading it back unsets
// them again.
const QString automatic = QStringLiteral("auto");

// A tab is written as a word so that it can be seen and typed in the file; other delimiters stand
// as themselves.
QString delimiterText(QChar c) {
    return c == u'\t' ? QStringLiteral("tab") : QString(c);
}

// Being noreturn, it lets the reader use a value straight after the check that would have refused
// it. The three texts go in through one arg call, so a "%1" inside a key from the file is not
// taken for a placeholder.
[[noreturn]] void refuse(const QString& source, const QString& key, const QString& why) {
    throw store::Error(QStringLiteral("The mapping %1: \"%2\" %3.").arg(source, key, why));
}

} // namespace

// FactsOf indexes this table by the enumerator's value, so the rows must stand in the order of
// ExportColumn. The names between bars are compared with what SpellingKey makes of a heading, so a
// name must be spelled in that form to match, and the likelier names must come first. The flag at
// the end marks a column whose absence a proposal reports by itself.
const std::array<ExportColumnFacts, exportColumnCount>& ExportColumns() {
    static const std::array<ExportColumnFacts, exportColumnCount> columns{{
        {C::Date, "date", "Date",
         "date|invoicedate|invdate|shipdate|shipped|saledate|deliverydate|transactiondate|"
         "docdate",
         true},
        {C::Reference, "reference", "Invoice",
         "invoice|invoiceno|invoicenumber|invoicenum|invno|inv|invoiceid|ticket|ticketno|"
         "reference|ref|refno|documentno|docno|orderno",
         true},
        {C::Line, "line", "Line", "line|lineno|linenumber|linenum|seq|sequence", false},
        {C::Zip, "zip", "ZIP code", "zip|zipcode|postalcode|postcode|shipzip|customerzip|zip5",
         false},
        {C::State, "state", "State", "state|st|shipstate|customerstate", false},
        {C::County, "county", "County", "county|countyname|shipcounty", false},
        {C::Product, "product", "Product",
         "product|productcode|productname|item|itemcode|itemname|sku|material|description|"
         "productdescription|itemdescription",
         true},
        {C::Quantity, "quantity", "Quantity",
         "tons|tonnage|quantity|qty|pounds|lbs|lb|weight|netweight|cwt|hundredweight|bags|"
         "gallons|gal",
         true},
        {C::Unit, "unit", "Unit", "unit|units|uom|unitofmeasure|measure", false},
        {C::N, "n", "N", "n|nitrogen|totaln", false},
        {C::P, "p", "P", "p|phosphate|p2o5|availablephosphate", false},
        {C::K, "k", "K", "k|potash|k2o|solublepotash", false},
        {C::Container, "container", "Container", "container|package|packaging|pkg", false},
        {C::Use, "use", "Use", "use|usage|enduse", false},
        {C::TaxPayer, "taxPayer", "Tax payer", "taxpayer|taxpaidby|payer", false},
        {C::Taxable, "taxable", "Taxable", "taxable|taxflag|taxed", false},
    }};
    return columns;
}

const ExportColumnFacts& FactsOf(ExportColumn column) {
    return ExportColumns()[size_t(column)];
}

// These names are shown to the user and also written to the mapping file, where UnitNamed has to
// recognise them on loading.
QString UnitName(QuantityUnit unit) {
    switch (unit) {
    case QuantityUnit::Tons:
        return QStringLiteral("tons");
    case QuantityUnit::Pounds:
        return QStringLiteral("pounds");
    case QuantityUnit::Hundredweight:
        return QStringLiteral("hundredweight");
    case QuantityUnit::Bags:
        return QStringLiteral("bags");
    case QuantityUnit::Gallons:
        return QStringLiteral("gallons");
    }
    return {};
}

QString QuantityWithUnit(const QString& quantity, QuantityUnit unit) {
    QString name = UnitName(unit);
    // Only the exact text "1" takes the singular: "1" with pounds gives "1 pound", while "1.0"
    // gives "1.0 pounds". Hundredweight has no final "s" and stays as it is.
    if (quantity == u"1" && name.endsWith(u's'))
        name.chop(1);
    return quantity + u' ' + name;
}

// Gives the first problem found, or an empty text when there is none. It looks at the date format
// and the pounds per unit only, not at which columns are given.
QString MappingProblem(const SalesMapping& mapping) {
    if (const QString problem = DateFormatProblem(mapping.dateFormat); !problem.isEmpty())
        return QStringLiteral("the date format \"%1\" %2").arg(mapping.dateFormat, problem);
    // Empty pounds mean that none were given, which is no problem here.
    if (!mapping.poundsPerUnit.isEmpty()) {
        if (const QString problem = PoundsProblem(mapping.poundsPerUnit); !problem.isEmpty())
            return QStringLiteral("the pounds per unit: %1").arg(problem);
    }
    return {};
}

QByteArray MappingToJson(const SalesMapping& mapping) {
    QJsonObject root;
    root[delimiterKey] = mapping.delimiter ? delimiterText(*mapping.delimiter) : automatic;
    root[encodingKey] = mapping.encoding ? EncodingName(*mapping.encoding) : automatic;
    root[headerKey] = mapping.header;
    root[dateFormatKey] = mapping.dateFormat;
    root[unitKey] = UnitName(mapping.unit);
    root[poundsKey] = mapping.poundsPerUnit;
    QJsonObject columns;
    for (const ExportColumnFacts& facts : ExportColumns()) {
        // A heading wins over a number when both are set, and a number of 0 counts as not given.
        const ColumnChoice& choice = mapping[facts.column];
        const QString key = QString::fromLatin1(facts.key);
        // Every column is written, those not given as null, so that the file shows the dealer
        // what else a mapping may name.
        if (!choice.heading.isEmpty())
            columns[key] = choice.heading;
        else if (choice.number > 0)
            columns[key] = choice.number;
        else
            columns[key] = QJsonValue::Null;
    }
    root[columnsKey] = columns;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A key that is absent leaves the default of SalesMapping in place, but an unknown key is refused,
// so a misspelled setting does not pass unnoticed. Columns a sale needs may be lacking here;
// ImportSalesExport is what throws for them.
SalesMapping MappingFromJson(const QByteArray& json, const QString& source) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw store::Error(QStringLiteral("The mapping %1 is not JSON: %2 at character %3.")
                               .arg(source, error.errorString())
                               .arg(error.offset));
    if (!document.isObject())
        throw store::Error(QStringLiteral("The mapping %1 is not a JSON object.").arg(source));
    const QJsonObject root = document.object();
    SalesMapping mapping;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        // Called only in the branches that want a text, so that the header flag, the columns
        // object and a numeric pounds value are not refused for their type.
        const auto text = [&]() {
            if (!value.isString())
                refuse(source, key, QStringLiteral("must be a text in quotes"));
            return value.toString();
        };
        if (key == delimiterKey) {
            const QString d = text();
            if (d == automatic)
                mapping.delimiter.reset();
            else if (d == u"tab" || d == u"\t")
                mapping.delimiter = u'\t';
            else if (d == u"," || d == u";")
                mapping.delimiter = d.front();
            else
                refuse(source, key, QStringLiteral("must be \",\", \";\", \"tab\" or \"auto\""));
        } else if (key == encodingKey) {
            const QString e = text();
            if (e == automatic)
                mapping.encoding.reset();
            else if (const std::optional<TextEncoding> named = EncodingNamed(e))
                mapping.encoding = named;
            else
                refuse(source, key,
                       QStringLiteral("must be \"UTF-8\", \"Windows-1252\" or \"auto\""));
        } else if (key == headerKey) {
            if (!value.isBool())
                refuse(source, key, QStringLiteral("must be true or false"));
            mapping.header = value.toBool();
        } else if (key == dateFormatKey) {
            mapping.dateFormat = text();
            if (const QString problem = DateFormatProblem(mapping.dateFormat); !problem.isEmpty())
                refuse(source, key, problem);
        } else if (key == unitKey) {
            const std::optional<QuantityUnit> unit = UnitNamed(text());
            if (!unit)
                refuse(source, key,
                       QStringLiteral("must be tons, pounds, hundredweight, bags or gallons"));
            mapping.unit = *unit;
        } else if (key == poundsKey) {
            // Pounds may be a JSON number or a text. Fifteen significant digits bring a typed
            // decimal back as typed: 8.34 becomes "8.34", without the tail of its binary form.
            mapping.poundsPerUnit =
                value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : text().trimmed();
            if (!mapping.poundsPerUnit.isEmpty()) {
                if (const QString problem = PoundsProblem(mapping.poundsPerUnit);
                    !problem.isEmpty())
                    refuse(source, key, problem);
            }
        } else if (key == columnsKey) {
            if (!value.isObject())
                refuse(source, key, QStringLiteral("must be an object of column names"));
            const QJsonObject columns = value.toObject();
            for (auto c = columns.begin(); c != columns.end(); ++c) {
                // The keys must match the table exactly, case included.
                const auto facts = std::find_if(ExportColumns().begin(), ExportColumns().end(),
                                                [&](const ExportColumnFacts& f) {
                                                    return c.key() == QLatin1StringView(f.key);
                                                });
                if (facts == ExportColumns().end())
                    refuse(source, c.key(), QStringLiteral("is not a column a mapping gives"));
                ColumnChoice& choice = mapping[facts->column];
                const QJsonValue column = c.value();
                // A text names the column by its heading, a number by its position from 1, and
                // null leaves it not given. An empty or blank text is refused. So is 2.5: toInt
                // gives 0 for a number that is not whole, which differs from 2.5.
                if (column.isString() && !column.toString().trimmed().isEmpty())
                    choice.heading = column.toString().trimmed();
                else if (column.isDouble() && column.toDouble() >= 1 &&
                         column.toDouble() == double(column.toInt()))
                    choice.number = column.toInt();
                else if (!column.isNull())
                    refuse(source, c.key(),
                           QStringLiteral("must be a column's name in quotes or its number"));
            }
        } else {
            refuse(source, key, QStringLiteral("is not a setting a mapping has"));
        }
    }
    // This has to wait until the loop is done, because the columns may be read before the header
    // setting. Without a header line there is nothing to look a heading up in, so only numbers
    // will do.
    if (!mapping.header) {
        for (const ExportColumnFacts& facts : ExportColumns()) {
            if (!mapping[facts.column].heading.isEmpty())
                refuse(source, QString::fromLatin1(facts.key),
                       QStringLiteral("names a column, but the file has no header line: give "
                                      "the column's number"));
        }
    }
    return mapping;
}

// The path is joined as plain text, so usrPath must end with a slash; the result ends with one
// too.
QString MappingsFolder(const QString& usrPath) {
    return usrPath + QStringLiteral("Mappings/");
}

QString MappingPath(const QString& usrPath, const QString& name) {
    // One first character and up to 63 more make the limit of 64. No slash, backslash or colon
    // passes, so the name stays a single file in the mappings folder. The comparison with the
    // trimmed name refuses blanks at either end, which the pattern alone would let through.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9 _-][A-Za-z0-9 ._-]{0,63}$"));
    if (!plain.match(name).hasMatch() || name.trimmed() != name)
        throw store::Error(QStringLiteral("\"%1\" cannot name a mapping: use 1 to 64 letters, "
                                          "digits, blanks, \"-\", \"_\" or \".\", not "
                                          "beginning with \".\" or a blank.")
                               .arg(name));
    return MappingsFolder(usrPath) + name + QStringLiteral(".json");
}

// A folder that does not exist yet gives an empty list, not an error.
QStringList MappingNames(const QString& usrPath) {
    QStringList names;
    const QDir folder(MappingsFolder(usrPath));
    for (const QString& file :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names.append(file.chopped(5));
    return names;
}

SalesMapping LoadMapping(const QString& usrPath, const QString& name) {
    const QString path = MappingPath(usrPath, name);
    QFile file(path);
    // Tested apart from opening, so that a mapping never made gets advice on making one, and an
    // unreadable file gets the system's reason.
    if (!file.exists())
        throw store::Error(QStringLiteral("There is no mapping \"%1\" (%2); \"tonvale-cli mapping "
                                          "new %1 --from FILE\" proposes one.")
                               .arg(name, QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return MappingFromJson(file.readAll(), QStringLiteral("\"%1\"").arg(name));
}

void SaveMapping(const QString& usrPath, const QString& name, const SalesMapping& mapping) {
    const QString path = MappingPath(usrPath, name);
    // Checked before the folder is made or the file replaced, so a refused mapping leaves an
    // earlier one of that name intact.
    if (const QString problem = MappingProblem(mapping); !problem.isEmpty())
        throw store::Error(QStringLiteral("The mapping \"%1\": %2.").arg(name, problem));
    const QString folder = MappingsFolder(usrPath);
    // Must be noted before mkpath, after which the folder exists either way. It keeps the cleanup
    // below from touching a folder that was there before.
    const bool made = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        throw store::Error(QStringLiteral("Cannot make the folder \"%1\"").arg(folder));
    try {
        store::files::replaceFile(path, MappingToJson(mapping));
    } catch (...) {
        // A refused save leaves the user folder as it was: no folder made for it.
        if (made)
            QDir().rmdir(folder);
        // The caller still gets the original error; the cleanup does not replace it.
        throw;
    }
}

// Matches the header's headings against the table, lists what is lacking, then samples the dates.
// An empty file throws, but missing columns do not: the caller gets the partial proposal with
// their captions.
MappingProposal ProposeMapping(DelimitedText& text) {
    MappingProposal proposal;
    SalesMapping& mapping = proposal.mapping;
    text.rewind();
    DelimitedRecord header;
    if (!text.next(header))
        throw store::Error(QStringLiteral("The file holds no lines."));
    proposal.headings = header.values;
    mapping.delimiter = text.delimiter();
    mapping.encoding = text.encoding();

    // Runs parallel to header.values, so a position found here is also the column's index in the
    // records.
    std::vector<QString> keys;
    for (const QString& heading : header.values)
        keys.push_back(SpellingKey(heading));
    // Would keep one heading from filling two columns if two rows of the table came to list the
    // same name.
    std::vector<bool> taken(keys.size(), false);
    qsizetype dateColumn = -1;
    for (const ExportColumnFacts& facts : ExportColumns()) {
        // The likeliest name first, wherever it stands.
        for (const QString& name : QString::fromLatin1(facts.headings).split(u'|')) {
            // The search goes by the table's order, not the file's: with the keys "qty" and "tons"
            // in that order, the quantity is still taken from "tons".
            const auto at = std::find(keys.begin(), keys.end(), name);
            if (at == keys.end() || taken[size_t(at - keys.begin())])
                continue;
            taken[size_t(at - keys.begin())] = true;
            // Stores the heading as the file spells it, not its key.
            mapping[facts.column].heading = header.values[at - keys.begin()].trimmed();
            if (facts.column == C::Date)
                dateColumn = at - keys.begin();
            if (facts.column == C::Quantity)
                mapping.unit = name.contains(QLatin1String("weight"))
                                   ? QuantityUnit::Pounds
                                   : UnitNamed(name).value_or(QuantityUnit::Tons);
            break;
        }
    }
    for (const ExportColumnFacts& facts : ExportColumns()) {
        if (facts.required && !mapping[facts.column].given())
            proposal.missing.append(QString::fromLatin1(facts.caption));
    }
    // The table's flag cannot express this either-or rule: a ZIP code is enough, and so are State
    // and County together, but State alone is reported as missing.
    if (!mapping[C::Zip].given() && !(mapping[C::State].given() && mapping[C::County].given()))
        proposal.missing.append(QStringLiteral("ZIP code (or State and County)"));

    // The date format that reads the dates of the first lines.
    if (dateColumn >= 0) {
        QStringList dates;
        DelimitedRecord record;
        // Reading stops at 20 dates or at the end of the file. Blank dates and records too short
        // to reach the column are skipped and do not count towards the 20.
        while (dates.size() < 20 && text.next(record)) {
            if (dateColumn < record.values.size() && !record.values[dateColumn].trimmed().isEmpty())
                dates.append(record.values[dateColumn].trimmed());
        }
        // When no one format is found for the sample, the mapping keeps its default format.
        if (const std::optional<QString> format = DateFormatReading(dates))
            mapping.dateFormat = *format;
    }
    // The sampling has moved on through the file, so the caller gets the text back at its start.
    text.rewind();
    return proposal;
}
