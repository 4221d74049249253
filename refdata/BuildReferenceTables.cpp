// Builds the six reference table files from the comma-separated lists in this folder:
//   tonvale-refdata SOURCE_DIR OUTPUT_DIR [--materials FILE] [--products FILE]
// A dealer's own material or product list (the same columns as materials.csv and
// products.csv) replaces the shipped one. The states' rates, frequencies and first months
// come from their rules in rules.csv.
#include "data/TableDefs.h"
#include "refdata/CsvFile.h"
#include "rules/StateFeeRules.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <functional>
#include <map>

namespace {

// The text of a field that the list does not hold, from the row's other values.
using DerivedField =
    std::function<QString(const QString& field, const QStringList& row, const QStringList& header)>;

// Builds a table file from a list. A table searched by a field (the ZIP codes by code, the
// counties by key) gets an index of it, so that a search does not read the whole table.
void build(const QString& csvPath, const std::vector<store::FieldDef>& fields,
           const QString& outputPath, const QStringList& derivedFields = {},
           const DerivedField& derive = {}, const QStringList& searchedBy = {}) {
    const CsvFile csv = CsvFile::read(csvPath);
    // For each table field, the place of its column in the list, or -1 for a derived field. The
    // list's columns may therefore stand in any order, and a column that no field names is
    // ignored.
    std::vector<qsizetype> columns;
    for (const store::FieldDef& f : fields) {
        qsizetype column = -1;
        for (qsizetype i = 0; i < csv.header.size(); ++i) {
            if (csv.header[i].trimmed().compare(f.name, Qt::CaseInsensitive) == 0)
                column = i;
        }
        if (column < 0 && !derivedFields.contains(f.name))
            throw store::Error(QStringLiteral("%1: the column %2 is missing").arg(csvPath, f.name));
        // A value in the list could contradict the one derived from the rules, so having both is
        // refused rather than one of them silently winning.
        if (column >= 0 && derivedFields.contains(f.name))
            throw store::Error(
                QStringLiteral("%1: the column %2 comes from the rules and must not be listed")
                    .arg(csvPath, f.name));
        columns.push_back(column);
    }

    store::Table table(QFileInfo(outputPath).fileName());
    tables::addFieldDefs(table, fields);
    table.createDataSet();
    for (size_t r = 0; r < csv.rows.size(); ++r) {
        table.append();
        for (size_t i = 0; i < fields.size(); ++i) {
            // An error from a single value knows neither file nor line, so both are added here.
            // The line comes from the reader, because a quoted field may span lines and the row's
            // index would then point too high in the file.
            try {
                table.field(fields[i].name)
                    .setText(columns[i] < 0 ? derive(fields[i].name, csv.rows[r], csv.header)
                                            : csv.rows[r][columns[i]]);
            } catch (const store::Error& e) {
                throw store::Error(QStringLiteral("%1, line %2, %3: %4")
                                       .arg(csvPath)
                                       .arg(csv.lineNumbers[r])
                                       .arg(fields[i].name, e.message()));
            }
        }
        table.post();
    }
    table.saveToFile(outputPath);
    // The index is added to the file on disk, so the table has to be saved first.
    if (!searchedBy.isEmpty()) {
        std::vector<int> indexed;
        for (const QString& field : searchedBy)
            indexed.push_back(table.requireField(field));
        store::tablefile::indexFields(outputPath, table.fields(), indexed);
    }
}

// The rules of every state in the rules list, each row and each state's rules checked.
std::map<QString, StateFeeRules> readRules(const QString& csvPath) {
    const CsvFile csv = CsvFile::read(csvPath);
    // The count is checked first, so that the loop below can read the header by index. Unlike in
    // build(), names must match exactly and in order, since the rules' texts are taken by
    // position.
    if (csv.header.size() != qsizetype(rulesColumns.size()))
        throw store::Error(
            QStringLiteral("%1: the columns are not %2")
                .arg(csvPath,
                     QStringList(rulesColumns.begin(), rulesColumns.end()).join(QLatin1Char(','))));
    for (size_t i = 0; i < rulesColumns.size(); ++i) {
        if (csv.header[qsizetype(i)].trimmed() != QLatin1String(rulesColumns[i]))
            throw store::Error(
                QStringLiteral("%1: column %2 is not %3")
                    .arg(csvPath, QString::number(i + 1), QLatin1String(rulesColumns[i])));
    }
    std::map<QString, StateFeeRules> rules;
    for (size_t r = 0; r < csv.rows.size(); ++r) {
        RuleTexts texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = csv.rows[r][qsizetype(i)].trimmed();
        try {
            StateRule rule = ParseStateRule(texts);
            // The first rule of a state creates its entry here. The rule is moved into the list
            // last, because its state is still read on the lines before.
            StateFeeRules& state = rules[rule.state];
            state.state = rule.state;
            state.rules.push_back(std::move(rule));
        } catch (const store::Error& e) {
            throw store::Error(QStringLiteral("%1, line %2: %3")
                                   .arg(csvPath)
                                   .arg(csv.lineNumbers[r])
                                   .arg(e.message()));
        }
    }
    // Done once all rows are read, since a state's rules may be spread over the list and are
    // checked together.
    for (const auto& [state, ofState] : rules)
        CheckStateRules(ofState);
    return rules;
}

// The states' columns that their rules fill.
const QStringList ruledStateFields{QStringLiteral("TONTAX"),  QStringLiteral("TONFEE"),
                                   QStringLiteral("NTONTAX"), QStringLiteral("PTONTAX"),
                                   QStringLiteral("LIMEFEE"), QStringLiteral("ReportBy"),
                                   QStringLiteral("BegMonth")};

// Fills the states table from two sources: the list gives the plain columns, and a function passed
// to build() works out the ruled ones from the state's rules.
void buildStates(const QString& csvPath, const std::map<QString, StateFeeRules>& rules,
                 const QString& outputPath) {
    const CsvFile csv = CsvFile::read(csvPath);
    // Without a column spelled exactly this way the index is -1 and each listed state reads as
    // empty, so the first state of the rules is reported below as unknown.
    const qsizetype idColumn = csv.header.indexOf(QStringLiteral("STATEID"));
    QStringList listed;
    for (const QStringList& row : csv.rows)
        listed << row.value(idColumn);
    // Checked in one direction only: a rule needs a listed state, but a listed state may have no
    // rules and then gets the defaults of an empty StateFeeRules.
    for (const auto& [state, ofState] : rules) {
        if (!listed.contains(state))
            throw store::Error(
                QStringLiteral("%1: the rules name %2, which is not a state").arg(csvPath, state));
    }
    const DerivedField derive = [&](const QString& field, const QStringList& row,
                                    const QStringList& header) {
        const auto found = rules.find(row.value(header.indexOf(QStringLiteral("STATEID"))));
        const StateFeeRules ofState = found == rules.end() ? StateFeeRules{} : found->second;
        const TaxRates rates = DefaultRatesOf(ofState);
        const ReportingRules reporting = DefaultReportingOf(ofState);
        // In the order of the first five names of ruledStateFields, as the field's place there
        // picks the value. Places 5 and 6 are ReportBy and BegMonth, which are written as whole
        // numbers.
        const double values[] = {rates.tonTax, rates.tonFee, rates.nTonTax, rates.pTonTax,
                                 rates.limeFee};
        const qsizetype at = ruledStateFields.indexOf(field);
        // Fifteen significant digits give a decimal rate back as it was written, 0.1 as "0.1",
        // without the noise of its binary form.
        if (at < 5)
            return QString::number(values[at], 'g', 15);
        return QString::number(at == 5 ? reporting.reportBy : reporting.begMonth);
    };
    build(csvPath, tables::statesFields(), outputPath, ruledStateFields, derive);
}

} // namespace

// Takes the options out of the arguments, which must leave exactly the two folders, and then
// builds the tables one after another. It returns 2 for a wrong command line, 1 when a folder or
// table cannot be made and 0 on success.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString materials;
    QString products;
    // An option is taken only with a value after it. After a removal the index stays, as the next
    // argument has moved into its place: "src --materials m.csv out" becomes "src out". An option
    // left last without a value stays in the list, so the count below is wrong and the usage is
    // shown.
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
        return 2;
    }
    const QDir source(args[0]);
    const QDir output(args[1]);
    if (!QDir().mkpath(output.absolutePath())) {
        err << "cannot create " << output.absolutePath() << '\n';
        return 1;
    }
    // Only the default list is looked up in the source folder; a file named by an option is used
    // as typed.
    if (materials.isEmpty())
        materials = source.filePath(QStringLiteral("materials.csv"));
    if (products.isEmpty())
        products = source.filePath(QStringLiteral("products.csv"));
    try {
        const QString rulesCsv = source.filePath(QStringLiteral("rules.csv"));
        // The rules come first because the states are derived from them, and a fault in them stops
        // the run before any table is written.
        const std::map<QString, StateFeeRules> rules = readRules(rulesCsv);
        // The same list is read a second time, now as plain columns for the rules table.
        build(rulesCsv, tables::rulesFields(), output.filePath(tables::rulesFile));
        buildStates(source.filePath(QStringLiteral("states.csv")), rules,
                    output.filePath(tables::statesFile));
        build(source.filePath(QStringLiteral("counties.csv")), tables::countiesFields(),
              output.filePath(tables::countiesFile), {}, {}, {QStringLiteral("COUNTYKEY")});
        build(source.filePath(QStringLiteral("zipcodes.csv")), tables::zipCodesFields(),
              output.filePath(tables::zipCodesFile), {}, {}, {QStringLiteral("ZIP")});
        build(materials, tables::fertDefFields(), output.filePath(tables::fertDefFile));
        build(products, tables::agProductFields(), output.filePath(tables::agProductFile));
    } catch (const store::Error& e) {
        // The first fault ends the run. Tables saved before it stay in the output folder.
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
