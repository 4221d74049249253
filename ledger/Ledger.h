#pragma once

#include "data/SalesRecord.h"
#include "ledger/SaleInput.h"
#include "rules/ZipSearch.h"

#include <QStringList>
#include <optional>

class TuData;

// A sale as recorded: the stored record and what a dealer reads of it.
struct RecordedSale {
    SalesRecord record;
    ZipPlace place;      // city, county and state of the ZIP code
    QString periodName;  // "Jul 2015", "Jul-Sep 2015", "Jul 2015-Jun 2016"
    QString historyText; // of the sale's report period, "0S1001 in AL  Jul 1, 2015 - ..."

    // "Lauderdale County, AL"
    QString placeText() const;
    // "Recorded 12.5 tons of 10-10-10 in Lauderdale County, AL, period Jul 2015 (0S1001 ...)"
    QString summary() const;
};

// What recordSale() did: the sale it stored, or every reason it stored nothing.
struct SaleOutcome {
    std::optional<RecordedSale> sale;
    QStringList errors;
};

// The dealer's sales as every front records them: the window, the command line and the
// imports. Nothing here depends on a cursor or a filter that another part left on a table.
class Ledger {
public:
    explicit Ledger(TuData& data) : m_data(data) {}

    // Checks and composes one sale and stores it, in one write of the sales table:
    // - the ZIP code must be a whole five-digit code of the ZIP code table; its city, county
    //   and state are the sale's place;
    // - the date must lie in the years 1900 to 2099; the fertilizer year and period come from
    //   it and the rules of the state of sale;
    // - the shipper ID is the one given, else the store's licence number in the state of sale,
    //   else the store's own;
    // - a sale whose tax another firm pays names a wholesale customer of the store;
    // - the codes, nutrients and quantity are checked by BuildSalesRecord.
    // Refused, it stores nothing and gives every reason found, each naming its field.
    SaleOutcome recordSale(const SaleInput& input);

private:
    TuData& m_data;
};

// "ZIP code 3 is not a five-digit code"
QString ZipCodeNotFiveDigits(const QString& zip);
