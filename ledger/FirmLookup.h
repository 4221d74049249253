#pragma once

#include "rules/SaleEntry.h"
#include "store/Record.h"

#include <QString>
#include <optional>

class TuData;

// The dealer's firms read by value from the firm table, whatever view the window has chosen
// for it; no cursor or filter moves. A record found is read through
// store::RowRef(&data.Firm, &record).

// The store's own record: the store record (firm type 3) of its StoreID.
std::optional<store::Record> StoreRecordOf(const TuData& data, const QString& storeId);
// The store's licence in the state: its licence record (firm type 0) whose FirmID is the state.
std::optional<store::Record> StoreLicenceRecordIn(const TuData& data, const QString& storeId,
                                                  const QString& state);

// The licence number the store holds in the state; nothing when it holds none there.
std::optional<QString> StoreLicenceIn(const TuData& data, const QString& storeId,
                                      const QString& state);

// The store's own shipper ID; nothing when there is no such store.
std::optional<QString> StoreShipperId(const TuData& data, const QString& storeId);

// A wholesale customer of the store, who pays the tonnage tax of the sales made to it.
std::optional<TaxPayerFirm> WholesaleCustomer(const TuData& data, const QString& storeId,
                                              const QString& firmId);
