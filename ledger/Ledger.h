#pragma once

#include "data/SalesRecord.h"
#include "ledger/PeriodSums.h"
#include "ledger/SaleInput.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/ZipSearch.h"

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TuData;
class SalesImport;

// A sale as recorded: the stored record and what a dealer reads of it.
struct RecordedSale {
    SalesRecord record;
    ZipPlace place;      // city, county and state of the ZIP code (or of the county given)
    QString periodName;  // "Jul 2015", "Jul-Sep 2015", "Jul 2015-Jun 2016"
    QString historyText; // of the sale's report period, "0S1001 in AL  Jul 1, 2015 - ..."

    // "Lauderdale County, AL"
    QString placeText() const;
    // "1 ton", "2.5 tons"
    QString tonsText() const;
    // "17-3-21.5", as the tonnage report prints the grade
    QString gradeText() const;
    // "Recorded 12.5 tons of 10-10-10 in Lauderdale County, AL, period Jul 2015 (0S1001 ...)"
    QString summary() const;
};

// One reason why a sale is refused, and the part of the input it concerns.
struct SaleProblem {
    SaleInputPart part;
    QString message; // names the field: "Tons: \"0\" is not above 0"
};

// What recordSale() did: the sale it stored, or every reason it stored nothing.
struct SaleOutcome {
    std::optional<RecordedSale> sale;
    std::vector<SaleProblem> problems;

    QStringList messages() const;
};

// The dealer's sales as every front records them: the window, the command line and the
// imports. Nothing here depends on a cursor or a filter that another part left on a table.
// A ledger remembers the places, state rules and firms it has looked up, so that many sales
// cost one look-up of each: make one for one piece of work, not one for the whole run.
class Ledger {
public:
    explicit Ledger(TuData& data);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // Checks and composes one sale and stores it, in one write of the sales table:
    // - the place is the ZIP code's, which must be a whole five-digit code of the ZIP code
    //   table; or, without a ZIP code, the county given of the state given;
    // - the date must lie in the years 2000 to 2099; the fertilizer year and period come from
    //   it and the rules of the state of sale;
    // - the shipper ID is the one given, else the store's licence number in the state of sale,
    //   else the store's own;
    // - a sale whose tax another firm pays names a wholesale customer of the store;
    // - the codes, nutrients and quantity are checked by BuildSalesRecord.
    // Refused, it stores nothing and gives every reason found, each naming its field.
    SaleOutcome recordSale(const SaleInput& input);

    // The same check and composition, storing nothing: what recordSale() would store.
    SaleOutcome composeSale(const SaleInput& input);

    TuData& data() { return m_data; }

    // The report periods of the store that hold sales, in the sales table's order (state,
    // fertilizer year, period), each under the rule its sales were recorded under
    // (StoredPeriodOf). Sales whose state or period names no period are not among them.
    std::vector<Period> periods(const QString& storeId);
    // The sales of a period, in the sales table's order, through a view of their own.
    PeriodSales sales(const Period& period);
    // What the sales of a period sum to. Throws store::Error when a sale's `QUANTITY`,
    // `CONTAINER` or `USE` is not a number.
    PeriodSums sums(const Period& period);

private:
    struct Lookups;
    std::optional<ZipPlace> placeOf(const SaleInput& input, std::vector<SaleProblem>& problems);

    TuData& m_data;
    std::unique_ptr<Lookups> m_lookups;
};

// Many sales recorded together: each is checked and composed by the ledger's one routine, as
// recordSale() does it, and all of them are stored in one write of the sales table when
// commit() is called; none when it is not, or when the write fails. The write begins with the
// batch (SalesImport), on every backend: no other program or workstation stores sales until
// the batch ends, so that what the batch read of the stored sales meanwhile
// (StoredReferences()) is still true when they are stored.
class SaleBatch {
public:
    explicit SaleBatch(Ledger& ledger);
    ~SaleBatch();
    SaleBatch(const SaleBatch&) = delete;
    SaleBatch& operator=(const SaleBatch&) = delete;

    // Composes the sale; one that passes joins the batch, one refused leaves it as it was.
    SaleOutcome add(const SaleInput& input);
    int added() const;
    // Stores the sales added, in one transaction. Throws store::Error, storing none, when the
    // write fails.
    void commit();

private:
    Ledger& m_ledger;
    std::unique_ptr<SalesImport> m_import;
};

// "ZIP code 3 is not a five-digit code"; "ZIP code: none was given ..." for an empty one.
QString ZipCodeNotFiveDigits(const QString& zip);

// The references (REFNUM) of the store's stored sales as the storage holds them now, whatever
// view the window has chosen and whatever sales it read before (Table::forEachStoredRow()): a
// ledger of many sales is read for that field alone, none of its rows kept.
QSet<QString> StoredReferences(TuData& data, const QString& storeId);
