#pragma once

#include <QString>

class TuData;

// Kinds of row in the firm table, and the view of all of them.
enum FirmType : int {
    LicenseFirm = 0,   // the dealer's licence in one state
    RetailFirm = 1,    // a retail customer
    WholesaleFirm = 2, // a wholesale customer that pays the tonnage tax itself
    StoreFirm = 3,     // one of the dealer's stores
    AllFirms = 4,      // not a kind of row: the view of every row of every store
};

// True for a name, address or city that the routines below give a firm they make, until the
// dealer enters its own: "Store 1001 Name", "Store 1001 Address", "AL Retail 1001 Name",
// "Wholesale 1001 City".
bool IsPlaceholderFirmText(const QString& text);

struct ZipAndCity {
    QString zip;
    QString city;
};

// The current store and the current firm view, and the routines that make placeholder firms,
// switch views, change the current store and delete a store. One instance, owned by TuData.
//
// The selected state, for every routine here, is the current row of TuData::cStates.
// Failures of the table engine (a table file that cannot be written when a view changes)
// are thrown as store::Error.
class FirmRoutines {
public:
    explicit FirmRoutines(TuData& data) : m_data(data) {}
    FirmRoutines(const FirmRoutines&) = delete;
    FirmRoutines& operator=(const FirmRoutines&) = delete;

    // The store whose records are worked on; stamped on every new sale, favourite and firm.
    // Empty while no store is current.
    QString CurrentStoreID;
    // The firm view last chosen by FilterFirms.
    int CurrentFirmType = LicenseFirm;

    QString SelectedStateID() const;
    // Moves cStates to the state; leaves it where it is when there is no such state.
    void SelectState(const QString& stateID);

    // Shows the rows of one firm type (licences, retail and wholesale customers of the
    // current store only; the stores of every store ID) or, for AllFirms, every row. The
    // firm table is closed and reopened, which writes its pending changes and drops an
    // unposted edit; its first row is current afterwards.
    void FilterFirms(int firmType);
    // Makes the store of the firm table's current row current and filters the firm, sales
    // and favourite-grade tables to it.
    void UseStore();
    // Filters the firm, sales and favourite-grade tables to the current store, as UseStore
    // does: the firm view then holds every record of that store.
    void ShowStoreRecords();
    // Unfilters the firm, sales and favourite-grade tables without closing them.
    void ClearStoreFilters();

    // The number for the next row of the current firm view: 1001 plus the rows counted from
    // the current row to the end of the view.
    QString NextFirmNumber() const;
    // What the firm IDs of a firm type begin with, a number following: "R" for retail and "W"
    // for wholesale customers, "0S" for stores; empty for licences.
    static QString IDPrefix(int firmType);
    // NextFirmNumber(), made larger while a row of the view has the firm ID prefix followed by
    // that number: after a firm is deleted the count alone would give the ID of a firm that
    // still exists.
    QString UnusedFirmNumber(const QString& prefix) const;
    // "000000" to "009999", from a generator seeded by the system.
    static QString RandomShipperID();

    // The ZIP code and city of the state's n-th ZIP row (0 is the first; past the last row
    // gives the last), both empty when the state has none. Afterwards the ZIP table is
    // unfiltered and its cursor is on its first row.
    ZipAndCity NthZipOfState(const QString& stateID, int n);
    // The ZIP code, or the three-digit county code, of the selected state's first ZIP row;
    // empty when the state has no ZIP codes. Both move the ZIP cursor to that row.
    QString FirstZipOfState();
    QString FirstCountyOfState();

    // Appends the current store's licence for the selected state, with the state office's
    // contact data; an empty or "000000" licence number is replaced by a random one. The
    // firm view is left as it is.
    void AddLicenseFirm(const QString& shipperID);
    // Each shows its view and appends a placeholder customer of the current store in the
    // selected state, at that state's ZIP row zipIndex (see NthZipOfState).
    void AddRetailFirm(int zipIndex);
    void AddWholesaleFirm(int zipIndex);
    // Appends a store at the given ZIP code (the selected state's first when empty) and makes
    // its ID the current store ID; the sales and favourite tables keep their filters.
    void AddStore(const QString& zipCode = {});
    // Deletes the store's licences, customers, sales, favourite grades and its store row,
    // then makes the first remaining store current, or leaves no store current and no table
    // filtered by store.
    void DeleteStore(const QString& storeID);

private:
    void addCustomer(int firmType, int zipIndex);
    void filterToStore(const QString& storeID);

    TuData& m_data;
};
