#pragma once

#include "ledger/FirstStore.h"

// The store most tests keep: Hill Farm Supply, shipper ID 123456, at Florence, Alabama
// (35630) or the ZIP code given, with its licence 123456 in that ZIP code's state. For tests
// that link the ledger.
inline FirstStoreMade SetUpHillFarmSupply(TuData& data,
                                          const QString& zip = QStringLiteral("35630")) {
    return SetUpFirstStore(data, {.name = QStringLiteral("Hill Farm Supply"),
                                  .zip = zip,
                                  .shipperId = QStringLiteral("123456")});
}
