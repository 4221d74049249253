// Builds the five reference table files from the comma-separated lists in this folder:
//   tonvale-refdata SOURCE_DIR OUTPUT_DIR [--materials FILE] [--products FILE]
// A dealer's own material or product list (the same columns as materials.csv and
// products.csv) replaces the shipped one.
#include "data/TableDefs.h"
#include "refdata/CsvFile.h"
#include "store/Error.h"
#include "store/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Fills a table from a CSV file, matching columns to fields by heading, so the columns may stand
// in any order and extra ones are ignored. Saving comes last: a missing column or a refused value
// throws before the output file is touched.
void build(const QString& csvPath, const std::vector<store::FieldDef>& fields,
           const QString& outputPath) {
    const CsvFile csv = CsvFile::read(csvPath);
    std::vector<qsizetype> columns;
    for (const store::FieldDef& f : fields) {
        qsizetype column = -1;
        // The search runs to the end, so of two equal headings the last one counts.
        for (qsizetype i = 0; i < csv.header.size(); ++i) {
            if (csv.header[i].trimmed().compare(f.name, Qt::CaseInsensitive) == 0)
                column = i;
        }
        if (column < 0)
            throw store::Error(QStringLiteral("%1: the column %2 is missing").arg(csvPath, f.name));
        columns.push_back(column);
    }

    store::Table table(QFileInfo(outputPath).fileName());
    tables::addFieldDefs(table, fields);
    table.createDataSet();
    for (size_t r = 0; r < csv.rows.size(); ++r) {
        table.append();
        for (size_t i = 0; i < fields.size(); ++i) {
            try {
                // The index is within the row because CsvFile::read() refuses a row whose number
                // of values differs from the header's.
                table.field(fields[i].name).setText(csv.rows[r][columns[i]]);
            } catch (const store::Error& e) {
                // The line number comes from the reader, since it cannot be worked out from r:
                // blank lines are skipped and a quoted value may span several lines.
                throw store::Error(QStringLiteral("%1, line %2, %3: %4")
                                       .arg(csvPath)
                                       .arg(csv.lineNumbers[r])
                                       .arg(fields[i].name, e.message()));
            }
        }
        table.post();
    }
    table.saveToFile(outputPath);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString materials;
    QString products;
    // An option is removed together with its value, and i stays put because the next argument
    // moves into its place. An option that ends the command line has no value and is left in args:
    // "src out --products" leaves three arguments and so gets the usage text. Of an option given
    // twice, the last value counts.
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--materials")) {
            materials = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == QLatin1String("--products")) {
            products = args[i + 1];
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: tonvale-refdata SOURCE_DIR OUTPUT_DIR [--materials FILE] "
               "[--products FILE]\n";
        // 2 stands for wrong arguments, 1 for a failure while building.
        return 2;
    }
    const QDir source(args[0]);
    const QDir output(args[1]);
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(output.absolutePath())) {
        err << "cannot create " << output.absolutePath() << '\n';
        return 1;
    }
    if (materials.isEmpty())
        materials = source.filePath(QStringLiteral("materials.csv"));
    if (products.isEmpty())
        products = source.filePath(QStringLiteral("products.csv"));
    try {
        // The tables are built one after another and the first error ends the run, so a fault in
        // the third list leaves the first two tables newly written and the others as they were.
        build(source.filePath(QStringLiteral("states.csv")), tables::statesFields(),
              output.filePath(tables::statesFile));
        build(source.filePath(QStringLiteral("counties.csv")), tables::countiesFields(),
              output.filePath(tables::countiesFile));
        build(source.filePath(QStringLiteral("zipcodes.csv")), tables::zipCodesFields(),
              output.filePath(tables::zipCodesFile));
        build(materials, tables::fertDefFields(), output.filePath(tables::fertDefFile));
        build(products, tables::agProductFields(), output.filePath(tables::agProductFile));
    } catch (const store::Error& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
