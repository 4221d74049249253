#pragma once

#include <QString>

class TuData;

// The data steps of first-time setup: the dealer's first store at the ZIP code typed on the
// Start page, with the typed shipper ID, and the licence in the store's state.
//
// countyKey is the county key the Start page shows for the typed ZIP code (the Counties
// view's COUNTYKEY, as AL077); it gives the store's state and county. shipperID is padded on
// the left with "0" to six characters; an empty one gives "000000" to the store and a random
// licence number to the licence. A ZIP code that is not in the ZIP table gives the store the
// city of the current ZIP row. Afterwards the new store's ID is the current store ID, the
// firm table shows the stores and the ZIP cursor is back on the typed ZIP code when it
// exists. The store and its licence are written to the firm file in one write before it
// returns; when anything fails, store::Error is thrown and neither the file nor the tables in
// memory nor the current store ID have changed.
void SetUpFirstStore(TuData& data, const QString& zipCode, const QString& shipperID,
                     const QString& countyKey);
