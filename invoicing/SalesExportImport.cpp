/*
 * Imports the lines of a delimited export as sales. The mapping's columns are located once; then
 * each record is turned step by step into a SaleInput, which the ledger composes or, when storing,
 * adds to a batch. A line that is not blank ends as one result, handed to the callback and counted
 * in the summary, and a refused line does not stop those after it. Trouble with the mapping or the
 * file as a whole throws store::Error instead. The batch is committed once, after the last line,
 * so an error that leaves the loop comes before any commit.
 */
#include "invoicing/SalesExportImport.h"

#include "data/TuData.h"
#include "invoicing/ExportValues.h"
#include "invoicing/ProductMapping.h"
#include "ledger/Ledger.h"
#include "rules/NumberText.h"
#include "store/Error.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

using C = ExportColumn;
using Kind = ExportLineResult::Kind;

// "12.5" of the stored quantity "000012500", a plain decimal without the zeros that say
// nothing.
QString plainTons(QStringView quantity) {
    // The point is implied: the last digits, as many as the field has decimals, are the fraction.
    // With three decimals "000012500" splits into "000012" and "500", which shrink to "12" and
    // "5". The bounds keep the split within a text shorter than that.
    const qsizetype decimals = LayoutOf(SalesField::QUANTITY).decimals;
    QStringView whole = quantity.left(qMax<qsizetype>(quantity.size() - decimals, 0));
    QStringView fraction = quantity.right(qMin<qsizetype>(decimals, quantity.size()));
    // The last digit stays even when it is a zero, so "000000825" gives "0.825" and not ".825".
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString tons = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        tons.append(u'.').append(fraction);
    return tons;
}

// The columns of the mapping in the file: where each is, and its name for the dealer.
class Columns {
public:
    // A heading is looked up in the first line and goes before a number; without a first line it
    // cannot be found and is refused. A number counts from 1, so column 9 is place 8. A column the
    // mapping leaves out keeps -1.
    Columns(const SalesMapping& mapping, const DelimitedRecord* header) {
        for (const ExportColumnFacts& facts : ExportColumns()) {
            const ColumnChoice& choice = mapping[facts.column];
            int& at = m_at[size_t(facts.column)];
            QString& name = m_name[size_t(facts.column)];
            if (!choice.heading.isEmpty()) {
                const qsizetype found =
                    header ? indexOfHeading(header->values, choice.heading) : -1;
                if (found < 0)
                    throw store::Error(
                        QStringLiteral("The mapping's column \"%1\" (%2) is not in the file's "
                                       "first line, which names %3.")
                            .arg(choice.heading, QString::fromLatin1(facts.caption),
                                 header ? quotedList(header->values) : QStringLiteral("nothing")));
                at = int(found);
                name = QStringLiteral("\"%1\"").arg(choice.heading);
            } else if (choice.number > 0) {
                // The header may be shorter than the number chosen; the column is then named by
                // its number, as in a file without headings.
                at = choice.number - 1;
                name = header && at < header->values.size()
                           ? QStringLiteral("\"%1\"").arg(header->values[at])
                           : QStringLiteral("%1").arg(choice.number);
            }
        }
        const auto require = [&](C column) {
            if (!given(column))
                throw store::Error(QStringLiteral("The mapping names no column for the %1.")
                                       .arg(QString::fromLatin1(FactsOf(column).caption)));
        };
        // These four have no other source. The remaining columns may be left out: the product or
        // the mapping can supply the nutrients, container and unit, and lines can be counted
        // within their invoice.
        require(C::Date);
        require(C::Reference);
        require(C::Product);
        require(C::Quantity);
        // A place needs either the ZIP code or both state and county; one of the two alone does
        // not count.
        if (!given(C::Zip) && !(given(C::State) && given(C::County)))
            throw store::Error(QStringLiteral("The mapping names no column for the ZIP code, nor "
                                              "for the state and county."));
    }

    bool given(C column) const { return m_at[size_t(column)] >= 0; }
    // The value of the column in the record; empty when the column is not given or the line
    // ends before it.
    QString value(const DelimitedRecord& record, C column) const {
        // Values that were in quotes still have their outer blanks, so they are trimmed here for
        // all uses. A value of blanks alone thus counts as not given.
        const int at = m_at[size_t(column)];
        return at >= 0 && at < record.values.size() ? record.values[at].trimmed() : QString();
    }
    // "column \"Tons\"", "column 9"
    QString name(C column) const { return QStringLiteral("column %1").arg(m_name[size_t(column)]); }

private:
    static qsizetype indexOfHeading(const QStringList& headings, const QString& heading) {
        for (qsizetype i = 0; i < headings.size(); ++i) {
            // The first heading that matches is taken when the file names a column twice, letter
            // case ignored.
            if (headings[i].trimmed().compare(heading, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    static QString quotedList(const QStringList& values) {
        QStringList quoted;
        for (const QString& v : values)
            quoted.append(QStringLiteral("\"%1\"").arg(v));
        return quoted.join(QStringLiteral(", "));
    }

    // Place 0 is the file's first column, so a column that is not given needs -1.
    std::array<int, exportColumnCount> m_at = [] {
        std::array<int, exportColumnCount> none;
        none.fill(-1);
        return none;
    }();
    std::array<QString, exportColumnCount> m_name;
};

// A line refused: the reason thrown with the column it concerns.
struct Refusal {
    // The column itself, not its name: the name for the dealer is looked up where the refusal is
    // caught.
    C column;
    QString reason;
};

} // namespace

QString ExportLineResult::text() const {
    const QString head =
        QLatin1StringView("Line ") + QString::number(line) + QLatin1StringView(": ");
    switch (kind) {
    case Kind::Sale: {
        // Made once for every line of an export: appended in place rather than through arg().
        QString text = head;
        // Room to append without growing at each step; a longer text still grows as needed.
        text.reserve(head.size() + 80);
        text += QuantityWithUnit(tons, QuantityUnit::Tons);
        // Filled only for a quantity in another unit than tons, so a sale written in tons has no
        // brackets after its quantity.
        if (!given.isEmpty()) {
            text += QLatin1StringView(" (");
            text += given;
            if (rounded)
                text += QLatin1StringView(", rounded");
            text += u')';
        }
        text += QLatin1StringView(" of ");
        text += grade;
        text += QLatin1StringView(" in ");
        text += place;
        text += QLatin1StringView(", period ");
        text += period;
        text += QLatin1StringView(" (");
        text += reference;
        text += u')';
        return text;
    }
    case Kind::NotFertilizer:
        return head + QStringLiteral("not fertilizer: \"%1\"").arg(product);
    case Kind::AlreadyImported:
        return head + QStringLiteral("already imported (%1)").arg(reference);
    case Kind::Refused:
        break;
    }
    // The ledger may find several problems in one line, and they are all joined here. One that
    // belongs to no column, such as a problem with the store, stands as its reason alone.
    QStringList reasons;
    for (const Problem& p : problems)
        reasons.append(p.column.isEmpty() ? p.reason : p.column + QStringLiteral(": ") + p.reason);
    return head + QStringLiteral("refused: ") + reasons.join(QStringLiteral("; "));
}

QString ExportImportSummary::counts() const {
    // The singular is for exactly 1, so none reads "0 sales".
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
    };
    QString text = QStringLiteral("%1, %2, %3, %4.")
                       .arg(count(sales, "sale", "sales"),
                            count(notFertilizer, "not fertilizer", "not fertilizer"),
                            count(alreadyImported, "already imported", "already imported"),
                            count(refused, "refused", "refused"));
    // The rounded quantities belong to sales counted above; they are not a further kind of line.
    if (rounded > 0)
        text += QStringLiteral(" %1 rounded to the thousandth of a ton.")
                    .arg(count(rounded, "quantity", "quantities"));
    return text;
}

QStringList ExportImportSummary::unmappedLines() const {
    QStringList lines;
    // In the order the products were first met, each under the spelling of its first line.
    for (const auto& [product, count] : unmapped)
        lines.append(QStringLiteral("Product \"%1\" is not mapped (%2 %3).")
                         .arg(product)
                         .arg(count)
                         .arg(count == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
    return lines;
}

QString ExportImportSummary::storedText() const {
    if (stored > 0)
        return stored == 1 ? QStringLiteral("Stored 1 sale.")
                           : QStringLiteral("Stored %1 sales.").arg(stored);
    // A single refused line is enough to leave this reason out, since the file then holds a line
    // that was neither stored now nor known from before.
    if (alreadyImported > 0 && refused == 0)
        return alreadyImported == 1
                   ? QStringLiteral("Nothing was stored: the file's sale is imported already.")
                   : QStringLiteral("Nothing was stored: the %1 sales of the file are imported "
                                    "already.")
                         .arg(alreadyImported);
    return QStringLiteral("Nothing was stored.");
}

ExportImportSummary ImportSalesExport(TuData& data, DelimitedText& text,
                                      const SalesMapping& mapping, const ProductMapping& products,
                                      bool store,
                                      const std::function<void(const ExportLineResult&)>& each) {
    const QString storeId = data.firms.CurrentStoreID;
    if (storeId.isEmpty())
        throw store::Error(QStringLiteral("There is no store yet: set up the first store before "
                                          "importing sales."));
    if (const QString problem = MappingProblem(mapping); !problem.isEmpty())
        throw store::Error(QStringLiteral("The mapping cannot be used: %1.").arg(problem));
    // The text may have been read from before, so it goes back to its first record. An encoding or
    // separator the mapping does not give stays as the text has it, guessed or set.
    text.rewind();
    if (mapping.encoding)
        text.setEncoding(*mapping.encoding);
    if (mapping.delimiter)
        text.setDelimiter(*mapping.delimiter);
    DelimitedRecord record;
    std::optional<DelimitedRecord> header;
    if (mapping.header) {
        if (!text.next(record))
            throw store::Error(QStringLiteral("The file holds no lines."));
        // Copied, as record is filled anew by the following lines while the headings are still
        // needed for the columns.
        header = record;
    }
    const Columns columns(mapping, header ? &*header : nullptr);

    Ledger ledger(data);
    // Begun before the references are read, so that no other program stores the same lines
    // in between.
    std::optional<SaleBatch> batch;
    // Without it the lines are only composed and reported as a trial, and summary.stored stays 0.
    if (store)
        batch.emplace(ledger);
    const QSet<QString> stored = StoredReferences(data, storeId);
    QHash<QString, int> linesOfInvoice;  // lines counted so far, by invoice
    QHash<QString, int> lineOfReference; // the line that gave each reference
    // About one line in 60 bytes: room for them all, rather than growing many times.
    if (columns.given(C::Line))
        lineOfReference.reserve(qsizetype(text.size() / 60));
    else
        linesOfInvoice.reserve(qsizetype(text.size() / 120));
    QHash<QString, qsizetype> unmappedAt; // the product's place in summary.unmapped
    // What the values met already read as: an export names the same few dates, products and
    // containers on line after line.
    QHash<QString, std::optional<QDate>> dates;
    // Pointers into the list held by products, so the callback must not change that mapping during
    // the import. Null is kept too, for a name that is not mapped.
    QHash<QString, const MappedProduct*> productsNamed;
    QHash<QString, std::optional<int>> containers;
    QHash<QString, QString> placeTexts; // by state and county
    ExportImportSummary summary;

    // One object serves all lines, so a callback that wants to keep a result has to copy it.
    ExportLineResult result;
    while (text.next(record)) {
        // DelimitedText passes over blank lines, but one made of separators alone, such as ",,,",
        // still arrives as a record of empty values. It is neither counted nor reported.
        if (std::all_of(record.values.begin(), record.values.end(),
                        [](const QString& v) { return v.trimmed().isEmpty(); }))
            continue;
        // Cleared for each line, or the problems, the given quantity and the rounding of the line
        // before would show up in this one.
        result = ExportLineResult();
        result.line = record.line;
        const auto value = [&](C column) { return columns.value(record, column); };
        try {
            const QString invoice = value(C::Reference);
            if (invoice.isEmpty())
                throw Refusal{C::Reference, QStringLiteral("the line gives no invoice")};
            QString line;
            if (columns.given(C::Line)) {
                line = value(C::Line);
                if (line.isEmpty())
                    throw Refusal{C::Line, QStringLiteral("the line gives no line of the invoice")};
            } else {
                // Counted before the other checks, so that a line that is refused or not
                // fertilizer still uses up its number. The second line of invoice 1001 is "1001/2"
                // whatever became of the first, and importing the same file again gives the same
                // references.
                line = QString::number(++linesOfInvoice[invoice]);
            }
            result.reference = invoice + u'/' + line;
            // Lines counted within their invoice cannot give a reference twice; those of a
            // column can.
            if (columns.given(C::Line)) {
                // The first line with a reference holds it even if it is refused further on, as it
                // is noted before the other checks. A repeat is refused here before the stored
                // references are asked, so it does not count as already imported.
                if (const auto earlier = lineOfReference.constFind(result.reference);
                    earlier != lineOfReference.constEnd())
                    throw Refusal{C::Line, QStringLiteral("line %1 gave the reference %2 already")
                                               .arg(*earlier)
                                               .arg(result.reference)};
                lineOfReference.insert(result.reference, record.line);
            }
            // Asked before the product is looked up, so a line stored earlier is passed over even
            // when its product is no longer mapped.
            if (stored.contains(result.reference)) {
                result.kind = Kind::AlreadyImported;
                ++summary.alreadyImported;
                each(result);
                continue;
            }

            result.product = value(C::Product);
            if (result.product.isEmpty())
                throw Refusal{C::Product, QStringLiteral("the line names no product")};
            auto mapped = productsNamed.constFind(result.product);
            if (mapped == productsNamed.constEnd())
                mapped = productsNamed.insert(result.product, products.find(result.product));
            const MappedProduct* product = *mapped;
            if (!product) {
                // Counted by key, so "Urea" and "UREA" make one entry with their lines added up.
                const auto at = unmappedAt.constFind(ProductKey(result.product));
                if (at == unmappedAt.constEnd()) {
                    // The size before the push is the place the new entry is about to take; the
                    // two steps must keep this order.
                    unmappedAt.insert(ProductKey(result.product), summary.unmapped.size());
                    summary.unmapped.push_back({result.product, 1});
                } else {
                    ++summary.unmapped[size_t(*at)].second;
                }
                throw Refusal{C::Product, QStringLiteral("the product \"%1\" is not in the "
                                                         "product mapping")
                                              .arg(result.product)};
            }
            // Comes before the date, place and quantity, so a line for seed is not refused for a
            // value that a sale alone would need.
            if (!product->fertilizer) {
                result.kind = Kind::NotFertilizer;
                ++summary.notFertilizer;
                each(result);
                continue;
            }

            SaleInput input;
            input.storeId = storeId;
            input.reference = result.reference;
            const QString date = value(C::Date);
            // Kept by the text as written, failures included, so a date that cannot be read is
            // tried once and still refused on each line that has it.
            auto read = dates.constFind(date);
            if (read == dates.constEnd())
                read = dates.insert(date, ReadExportDate(date, mapping.dateFormat));
            if (!*read)
                throw Refusal{C::Date, QStringLiteral("\"%1\" is not a date of the form %2")
                                           .arg(date, mapping.dateFormat)};
            input.date = **read;

            // Remembers which column supplied the place, so that a problem the ledger finds with
            // it is laid to that column.
            C placeColumn = C::Zip;
            // A ZIP code in the line goes before its state and county. When it is empty, they
            // stand in for it if the mapping has a column for the state; otherwise the line is
            // refused.
            if (const QString zip = value(C::Zip); !zip.isEmpty() || !columns.given(C::State)) {
                if (zip.isEmpty())
                    throw Refusal{C::Zip, QStringLiteral("the line gives no ZIP code")};
                input.zip = FiveDigitZip(zip);
            } else {
                // The ledger reports the place as one part, so the choice is made here: the state
                // when it is missing, else the county.
                placeColumn = value(C::State).isEmpty() ? C::State : C::County;
                input.state = value(C::State);
                input.county = value(C::County);
            }

            input.code = product->code.isEmpty() ? QStringLiteral("000") : product->code;
            // A nutrient from its column when the line gives it, else from the product.
            std::array<bool, 3> fromColumn{};
            // These three lists run in the same order, N, P, K, and are matched by place;
            // fromColumn keeps that order for the problems reported below.
            const C nutrientColumns[] = {C::N, C::P, C::K};
            QString* nutrients[] = {&input.n, &input.p, &input.k};
            const QString* ofProduct[] = {&product->n, &product->p, &product->k};
            for (size_t i = 0; i < 3; ++i) {
                const QString v = value(nutrientColumns[i]);
                fromColumn[i] = !v.isEmpty();
                *nutrients[i] = fromColumn[i] ? v : *ofProduct[i];
            }
            // One of the three is enough to go on, and a written "0" counts as given; only a line
            // without any grade stops here.
            if (input.n.isEmpty() && input.p.isEmpty() && input.k.isEmpty())
                throw Refusal{C::Product, QStringLiteral("no grade: neither the line nor the "
                                                         "product \"%1\" gives N, P or K")
                                              .arg(result.product)};
            if (product->hasSecondary()) {
                // Set only when the product gives at least one of these nutrients. The list below
                // must follow the order of SecondaryNutrients(), by which the product holds its
                // values.
                input.secondary = true;
                QString* secondary[] = {&input.ca, &input.mg, &input.s,  &input.cl, &input.b,
                                        &input.cu, &input.fe, &input.mn, &input.zn, &input.mo};
                for (size_t i = 0; i < product->secondary.size(); ++i)
                    *secondary[i] = product->secondary[i];
            }

            // The line's container goes before the product's. A word that is not recognised is
            // refused rather than replaced by the product's container, which might contradict the
            // line.
            if (const QString container = value(C::Container); !container.isEmpty()) {
                auto known = containers.constFind(container);
                if (known == containers.constEnd())
                    known = containers.insert(container, ContainerNamed(container));
                const std::optional<int> named = *known;
                if (!named)
                    throw Refusal{
                        C::Container,
                        QStringLiteral("\"%1\" is not bag, bulk or liquid").arg(container)};
                input.container = *named;
            } else if (product->container) {
                input.container = *product->container;
            } else {
                // Laid to the container column when the mapping has one, since the line left it
                // empty, else to the product.
                throw Refusal{columns.given(C::Container) ? C::Container : C::Product,
                              QStringLiteral("no container: neither the line nor the product "
                                             "\"%1\" gives bag, bulk or liquid")
                                  .arg(result.product)};
            }
            // An empty value leaves the use as SaleInput sets it at first; the same holds for the
            // taxable column below.
            if (const QString use = value(C::Use); !use.isEmpty()) {
                const std::optional<int> named = UseNamed(use);
                if (!named)
                    throw Refusal{C::Use,
                                  QStringLiteral("\"%1\" is not farm or non-farm").arg(use)};
                input.use = *named;
            }
            if (const QString taxable = value(C::Taxable); !taxable.isEmpty()) {
                const std::optional<bool> yes = YesOrNo(taxable);
                if (!yes)
                    throw Refusal{C::Taxable,
                                  QStringLiteral("\"%1\" is not yes or no").arg(taxable)};
                input.taxable = *yes;
            }
            // Comes after the taxable column because it overrides it: a line with "Y" and a tax
            // payer ends as not taxable, with that payer.
            if (const QString payer = value(C::TaxPayer); !payer.isEmpty()) {
                input.taxable = false;
                input.taxPayer = payer;
            }

            // The mapping's unit serves for lines that name none; a unit in the line replaces it
            // for that line alone.
            QuantityUnit unit = mapping.unit;
            if (const QString named = value(C::Unit); !named.isEmpty()) {
                const std::optional<QuantityUnit> u = UnitNamed(named);
                if (!u)
                    throw Refusal{C::Unit, QStringLiteral("\"%1\" is not tons, pounds, "
                                                          "hundredweight, bags or gallons")
                                               .arg(named)};
                unit = *u;
            }
            const QString quantity = value(C::Quantity);
            TonsOfQuantity tons;
            try {
                // The product's own pounds per unit go before the mapping's general ones. An
                // amount that cannot be read becomes a refusal, so that it costs this line and not
                // the whole import.
                tons = TonsOf(quantity, unit,
                              product->pounds.isEmpty() ? QStringView(mapping.poundsPerUnit)
                                                        : QStringView(product->pounds));
            } catch (const store::Error& e) {
                throw Refusal{C::Quantity, e.message()};
            }
            input.tons = tons.tons;
            // Tons are passed on as written, so there is no other quantity to show beside them and
            // nothing was rounded.
            if (unit != QuantityUnit::Tons) {
                result.given = QuantityWithUnit(quantity, unit);
                result.rounded = tons.rounded;
            }

            // Both calls give the same kind of outcome, so a trial and a storing run go through
            // the same reporting below.
            const SaleOutcome outcome = batch ? batch->add(input) : ledger.composeSale(input);
            if (!outcome.sale) {
                for (const SaleProblem& problem : outcome.problems) {
                    std::optional<C> column;
                    // Turns the part of the sale the ledger objects to into the column where the
                    // dealer can find the value.
                    switch (problem.part) {
                    case SaleInputPart::Date:
                        column = C::Date;
                        break;
                    case SaleInputPart::Place:
                        column = placeColumn;
                        break;
                    case SaleInputPart::Reference:
                        // With a column for the line, that column completes the reference;
                        // otherwise the invoice alone comes from the file.
                        column = columns.given(C::Line) ? C::Line : C::Reference;
                        break;
                    case SaleInputPart::N:
                    case SaleInputPart::P:
                    case SaleInputPart::K: {
                        // Relies on N, P and K following one another in SaleInputPart: K less N
                        // gives 2, the place of K in nutrientColumns. A value taken from the
                        // product is laid to the product column.
                        const size_t i = size_t(problem.part) - size_t(SaleInputPart::N);
                        column = fromColumn[i] ? nutrientColumns[i] : C::Product;
                        break;
                    }
                    case SaleInputPart::Tons:
                        column = C::Quantity;
                        break;
                    case SaleInputPart::TaxPayer:
                        column = columns.given(C::TaxPayer) ? C::TaxPayer : C::Taxable;
                        break;
                    case SaleInputPart::Code:
                    case SaleInputPart::Secondary:
                        column = C::Product;
                        break;
                    // No column of the file supplies these, so the problem is reported without
                    // one.
                    case SaleInputPart::Store:
                    case SaleInputPart::Shipper:
                        break;
                    }
                    QString reason = problem.message;
                    // The ledger was given tons, so the quantity in the line's own unit is added
                    // for a dealer who would look for pounds or bags.
                    if (problem.part == SaleInputPart::Tons && !result.given.isEmpty())
                        reason += QStringLiteral(" (%1)").arg(result.given);
                    result.problems.push_back({column ? columns.name(*column) : QString(), reason});
                }
                // Reports and goes on by itself, since the call after the handler would hand over
                // the same line a second time.
                result.kind = Kind::Refused;
                ++summary.refused;
                each(result);
                continue;
            }
            const RecordedSale& sale = *outcome.sale;
            result.kind = Kind::Sale;
            // The text of a place is made once for each state and county met, then reused.
            auto place = placeTexts.constFind(sale.record.STATE + sale.record.COUNTY);
            if (place == placeTexts.constEnd())
                place = placeTexts.insert(sale.record.STATE + sale.record.COUNTY, sale.placeText());
            result.place = *place;
            result.period = sale.periodName;
            // Taken from the composed record and not from the line, so the report shows the
            // quantity as the sale holds it.
            result.tons = plainTons(sale.record.QUANTITY);
            result.grade = sale.record.GRADE;
            // Counted only once the ledger has accepted the line, so a rounded quantity in a
            // refused line does not enter the summary.
            ++summary.sales;
            if (result.rounded)
                ++summary.rounded;
        } catch (const Refusal& refusal) {
            // Only Refusal is caught. A store::Error that was not turned into one, as the ledger
            // might throw, passes through and ends the import.
            result.kind = Kind::Refused;
            result.problems.push_back({columns.name(refusal.column), refusal.reason});
            ++summary.refused;
        }
        // Reached by sales and by refusals thrown above; the other outcomes have called it already
        // and gone on to the next line.
        each(result);
    }
    // Refused lines do not hold back the rest: with 10 lines of which 2 are refused, the other 8
    // are committed together. The count is set after commit() returns, so a commit that throws
    // reports nothing as stored.
    if (batch && batch->added() > 0) {
        batch->commit();
        summary.stored = batch->added();
    }
    return summary;
}
