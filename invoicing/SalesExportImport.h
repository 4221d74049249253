#pragma once

#include "invoicing/DelimitedText.h"
#include "invoicing/SalesMapping.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class TuData;
class ProductMapping;

// The import of an export of the dealer's invoicing system: each line through the mapping
// and the product mapping into a sale, checked and composed by the ledger's one routine.

// What became of a line of the export.
struct ExportLineResult {
    enum class Kind {
        Sale,            // gives a sale
        NotFertilizer,   // its product is marked "not fertilizer": passed over
        AlreadyImported, // its reference is the store's already: passed over
        Refused,
    };
    struct Problem {
        QString column; // as the file names it ("Tons", or "column 9" without a header)
        QString reason;
    };

    int line = 0; // in the file, counted from 1 (the header line is 1)
    Kind kind = Kind::Refused;
    QString reference; // the sale's REFNUM: the invoice, "/", its line
    QString product;
    // Of a sale:
    QString place;  // "Fayette County, KY"
    QString period; // "Mar 2016", "Jan-Mar 2016"
    QString tons;   // "12.5"
    QString grade;  // "10-10-10"
    QString given;  // the quantity as given, when it was not in tons: "1,235 pounds"
    bool rounded = false;
    // Of a refused line:
    std::vector<Problem> problems;

    // "Line 2: 12.5 tons of 10-10-10 in Fayette County, KY, period Mar 2016 (10231/1)",
    // "Line 4: refused: column \"Tons\": Tons: \"0\" is not above 0"
    QString text() const;
};

struct ExportImportSummary {
    int sales = 0;
    int notFertilizer = 0;
    int alreadyImported = 0;
    int refused = 0;
    int rounded = 0; // sales whose tons were rounded to the thousandth
    // The products the product mapping lacks and how many lines name each, in the order the
    // file first names them.
    std::vector<std::pair<QString, int>> unmapped;
    int stored = 0; // sales stored: none unless the import was to store them

    // "2 sales, 1 not fertilizer, 0 already imported, 1 refused."
    QString counts() const;
    // One line per product not mapped: "Product \"Potash 0-0-60\" is not mapped (3 lines)."
    QStringList unmappedLines() const;
    // What an import that stores did: "Stored 2 sales.", "Nothing was stored: the 2 sales of
    // the file are imported already."
    QString storedText() const;
};

// Reads every line of the export through the mapping for the current store and calls each
// with what became of it, in the order of the file. When `store` is set, the sales are stored
// at the end in one write of the sales table (none when there are none); otherwise nothing is
// stored. A line is passed over when its product is not fertilizer, or when its reference (the
// invoice and the line, from the line column or else counted within the invoice in the file)
// is a stored sale's of the store; it is refused, naming the columns and reasons, when a
// value does not read or the ledger refuses the sale, when its product is not mapped, or when
// an earlier line gave its reference.
//
// Throws store::Error, storing nothing, when there is no store, when the mapping lacks a
// column a sale needs or names one the header lacks, when the file cannot be read as text, or
// when the sales cannot be written.
ExportImportSummary ImportSalesExport(TuData& data, DelimitedText& text,
                                      const SalesMapping& mapping, const ProductMapping& products,
                                      bool store,
                                      const std::function<void(const ExportLineResult&)>& each);
