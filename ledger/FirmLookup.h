#pragma once

#include "rules/SaleEntry.h"

#include <QString>
#include <optional>

class TuData;

// The dealer's firms read by value from the firm table, whatever view the window has chosen
// for it; no cursor or filter moves.

// The licence number the store holds in the state; nothing when it holds none there.
std::optional<QString> StoreLicenceIn(const TuData& data, const QString& storeId,
                                      const QString& state);

// The store's own shipper ID; nothing when there is no such store.
std::optional<QString> StoreShipperId(const TuData& data, const QString& storeId);

// A wholesale customer of the store, who pays the tonnage tax of the sales made to it.
std::optional<TaxPayerFirm> WholesaleCustomer(const TuData& data, const QString& storeId,
                                              const QString& firmId);
