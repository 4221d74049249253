// The commands that import the exports of the dealer's invoicing system: the import itself,
// the column mappings and the product mapping.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "invoicing/ExportValues.h"
#include "invoicing/ProductMapping.h"
#include "invoicing/SalesExportImport.h"
#include "invoicing/SalesMapping.h"
#include "store/Error.h"

#include <QDir>

namespace {

// A failed change of the mappings: nothing of it was written.
[[noreturn]] void refuseChange(const store::Error& e) {
    // Being [[noreturn]], this can end a catch block with no return after it. Handlers of commands
    // that only read throw RefusedInput directly, since a word on saving would mean nothing there.
    throw RefusedInput(store::WithNothingSaved(e.message()));
}

// Gives one tab-separated line: product, code, grade, container, pounds, secondary nutrients. A
// product "Urea" with n "46" and nothing else gives "Urea", "000" and "46-0-0". The "000" and the
// zeros are filled in for display only; the entry keeps its empty texts.
QString productLine(const MappedProduct& p) {
    if (!p.fertilizer)
        return p.product + QStringLiteral("\tnot fertilizer");
    QStringList values{p.product, p.code.isEmpty() ? QStringLiteral("000") : p.code,
                       (p.n.isEmpty() ? QStringLiteral("0") : p.n) + u'-' +
                           (p.p.isEmpty() ? QStringLiteral("0") : p.p) + u'-' +
                           (p.k.isEmpty() ? QStringLiteral("0") : p.k),
                       p.container ? ContainerName(*p.container) : QString(),
                       p.pounds.isEmpty() ? QString() : p.pounds + QStringLiteral(" lb")};
    QStringList secondary;
    // The values are matched to their names by position, so p.secondary must keep the order of
    // SecondaryNutrients().
    for (size_t i = 0; i < p.secondary.size(); ++i) {
        if (!p.secondary[i].isEmpty())
            secondary.append(QString::fromLatin1(SecondaryNutrients()[i]) + u' ' + p.secondary[i]);
    }
    values.append(secondary.join(u' '));
    // Only empty columns at the end are dropped. An empty one in between stays as two tabs in a
    // row, so with pounds but no container the pounds are still the fifth column. The loop ends at
    // the grade at the latest, which is never empty.
    while (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values.join(u'\t');
}

// Builds the whole entry from this one command line. No earlier entry is read, so an option left
// out reaches mapping.set() as an empty text, not as the value the product had before.
void productsSet(const QString& usrPath, const QStringList& arguments, QTextStream& out) {
    QSet<QString> options{QStringLiteral("grade"), QStringLiteral("n"),
                          QStringLiteral("p"),     QStringLiteral("k"),
                          QStringLiteral("code"),  QStringLiteral("container"),
                          QStringLiteral("pounds")};
    // The option names are the nutrient names in lower case. The loop that reads them back below
    // lowers them in the same way; if the two differed, a given value would be read as absent.
    for (const char* nutrient : SecondaryNutrients())
        options.insert(QString::fromLatin1(nutrient).toLower());
    const CommandArguments args(arguments, options, {});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("products set needs the product's name."));
    MappedProduct product;
    product.product = args.positional().first();
    if (args.has(QStringLiteral("grade"))) {
        if (args.has(QStringLiteral("n")) || args.has(QStringLiteral("p")) ||
            args.has(QStringLiteral("k")))
            throw UsageError(QStringLiteral("Give --grade or --n, --p and --k, not both."));
        // Only the number of parts is tested here: "46-0-0" gives three, "46-0" gives two and is
        // refused. The parts go on as typed.
        const QStringList parts = args.value(QStringLiteral("grade")).split(u'-');
        if (parts.size() != 3)
            throw UsageError(QStringLiteral("--grade: \"%1\" is not N-P-K, as 46-0-0.")
                                 .arg(args.value(QStringLiteral("grade"))));
        product.n = parts[0];
        product.p = parts[1];
        product.k = parts[2];
    } else {
        product.n = args.value(QStringLiteral("n"));
        product.p = args.value(QStringLiteral("p"));
        product.k = args.value(QStringLiteral("k"));
    }
    product.code = args.value(QStringLiteral("code"));
    if (args.has(QStringLiteral("container"))) {
        const QString c = args.value(QStringLiteral("container"));
        product.container = ContainerNamed(c);
        // The word must be known to ContainerNamed and also be spelled exactly like one of the
        // three, so "Bag" is refused whatever ContainerNamed makes of it.
        if (!product.container || (c != u"bag" && c != u"bulk" && c != u"liquid"))
            throw UsageError(
                QStringLiteral("--container: \"%1\" is not one of bag, bulk, liquid.").arg(c));
    }
    product.pounds = args.value(QStringLiteral("pounds"));
    for (size_t i = 0; i < product.secondary.size(); ++i)
        product.secondary[i] = args.value(QString::fromLatin1(SecondaryNutrients()[i]).toLower());
    try {
        ProductMapping mapping(usrPath);
        mapping.set(product);
        // Prints the entry as the mapping now holds it, not the local copy. The dereference relies
        // on set() having kept it under this same name.
        out << productLine(*mapping.find(product.product)) << '\n';
    } catch (const store::Error& e) {
        refuseChange(e);
    }
}

} // namespace

// Without --apply this is a trial run: the same import call is made with apply false, and the
// closing text tells how to store the sales. The mapping, the product mapping and the export are
// all loaded before the import starts, so an error in one of them comes before any result line.
void ImportSalesCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("mapping")}, {QStringLiteral("apply")});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("The import-sales command needs the export's file."));
    const QString name = args.required(QStringLiteral("mapping"));
    const bool apply = args.isSet(QStringLiteral("apply"));
    const QString file = args.positional().first();
    session.requireStore();
    TuData& data = session.data();
    try {
        const SalesMapping mapping = LoadMapping(data.UsrPath, name);
        const ProductMapping products(data.UsrPath);
        DelimitedText text = DelimitedText::fromFile(file);
        // The callback prints each line's result as the import hands it over. These lines
        // therefore stand before the counts, and those already printed remain if a later error
        // ends the import.
        const ExportImportSummary summary =
            ImportSalesExport(data, text, mapping, products, apply,
                              [&out](const ExportLineResult& line) { out << line.text() << '\n'; });
        out << summary.counts() << '\n';
        for (const QString& line : summary.unmappedLines())
            out << line << '\n';
        if (!summary.unmapped.empty())
            out << "Map them with \"tonvale-cli products set\" or \"products skip\" and run the "
                   "import again.\n";
        // With --apply the summary tells what was stored. A trial run gives its hint only if there
        // is something to store: 1 sale reads "the sale", 12 read "the 12 sales", and 0 print
        // nothing.
        if (apply)
            out << summary.storedText() << '\n';
        else if (summary.sales > 0)
            out << QStringLiteral("Nothing was stored yet: run again with --apply to store %1.")
                       .arg(summary.sales == 1 ? QStringLiteral("the sale")
                                               : QStringLiteral("the %1 sales").arg(summary.sales))
                << '\n';
    } catch (const store::Error& e) {
        throw RefusedInput(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

// The verbs list and show return early and any other word but new is refused, so everything after
// that test belongs to new. A missing verb is read as an empty text and refused likewise.
void MappingCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const QString usrPath = session.data().UsrPath;
    const QString verb = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (verb == u"list") {
        // The temporary is made only for its checks: with no options allowed and no positional
        // values, anything after the verb is a usage error.
        CommandArguments(rest, {}, {}).allowPositional(0);
        for (const QString& name : MappingNames(usrPath))
            out << name << '\n';
        return;
    }
    if (verb == u"show") {
        const CommandArguments args(rest, {}, {});
        args.allowPositional(1);
        if (args.positional().isEmpty())
            throw UsageError(QStringLiteral("mapping show needs the mapping's name."));
        const QString name = args.positional().first();
        try {
            const SalesMapping mapping = LoadMapping(usrPath, name);
            out << QDir::toNativeSeparators(MappingPath(usrPath, name)) << '\n'
                << QString::fromUtf8(MappingToJson(mapping));
        } catch (const store::Error& e) {
            throw RefusedInput(e.message());
        }
        return;
    }
    if (verb != u"new")
        throw UsageError(QStringLiteral("mapping takes new, show or list."));
    const CommandArguments args(rest, {QStringLiteral("from")}, {QStringLiteral("replace")});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("mapping new needs the mapping's name."));
    const QString name = args.positional().first();
    const QString file = args.required(QStringLiteral("from"));
    try {
        const QString path = MappingPath(usrPath, name);
        // Tested before the export is read, so a name in use is refused without opening that file.
        // RefusedInput is not a store::Error and passes the handler below, which is why the text
        // gets its nothing-saved wording here.
        if (QFileInfo::exists(path) && !args.isSet(QStringLiteral("replace")))
            throw RefusedInput(store::WithNothingSaved(
                QStringLiteral("The mapping \"%1\" exists already (%2); give --replace to "
                               "replace it.")
                    .arg(name, QDir::toNativeSeparators(path))));
        DelimitedText text = DelimitedText::fromFile(file);
        const MappingProposal proposal = ProposeMapping(text);
        // The proposal is saved even when columns were not found. The message after it relies on
        // this, as it asks the user to edit the file just written.
        SaveMapping(usrPath, name, proposal.mapping);
        out << QDir::toNativeSeparators(path) << '\n'
            << QString::fromUtf8(MappingToJson(proposal.mapping));
        if (!proposal.missing.isEmpty())
            out << QStringLiteral("No column was found for: %1. Edit the file to name them.")
                       .arg(proposal.missing.join(QStringLiteral(", ")))
                << '\n';
    } catch (const store::Error& e) {
        refuseChange(e);
    }
}

void ProductsCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const QString usrPath = session.data().UsrPath;
    const QString verb = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    // Unlike the mapping command, this one takes a missing verb as list.
    if (verb.isEmpty() || verb == u"list") {
        CommandArguments(rest, {}, {}).allowPositional(0);
        try {
            const ProductMapping mapping(usrPath);
            for (const MappedProduct& product : mapping.products())
                out << productLine(product) << '\n';
        } catch (const store::Error& e) {
            throw RefusedInput(e.message());
        }
        return;
    }
    if (verb == u"set") {
        productsSet(usrPath, rest, out);
        return;
    }
    // From here on the verb is skip or remove, so the code below needs to test for remove alone.
    if (verb != u"skip" && verb != u"remove")
        throw UsageError(QStringLiteral("products takes list, set, skip or remove."));
    const CommandArguments args(rest, {}, {});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("products %1 needs the product's name.").arg(verb));
    const QString name = args.positional().first();
    try {
        ProductMapping mapping(usrPath);
        if (verb == u"remove") {
            // A false result means the name was not there. The refusal is a RefusedInput, so it
            // leaves past the store::Error handler with its own nothing-saved text.
            if (!mapping.remove(name))
                throw RefusedInput(store::WithNothingSaved(
                    QStringLiteral("The product mapping has no product \"%1\".").arg(name)));
            out << QStringLiteral("removed\t%1").arg(name) << '\n';
            return;
        }
        // Skipping stores an entry marked as no fertilizer rather than deleting one; productLine
        // then shows it as "not fertilizer". To undo it, the entry has to be removed or set anew.
        MappedProduct product;
        product.product = name;
        product.fertilizer = false;
        mapping.set(product);
        out << productLine(*mapping.find(name)) << '\n';
    } catch (const store::Error& e) {
        refuseChange(e);
    }
}
