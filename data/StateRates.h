#pragma once

namespace store {
class RowRef;
} // namespace store

// A state's tonnage taxes and fees, in money per ton of product, as its row of the states
// table holds them.
struct TaxRates {
    double tonTax = 0;  // `TONTAX`, every ton
    double tonFee = 0;  // `TONFEE`, every ton (inspection fee)
    double nTonTax = 0; // `NTONTAX`, tons with nitrogen
    double pTonTax = 0; // `PTONTAX`, tons with phosphate
    double limeFee = 0; // `LIMEFEE`, tons without N, P and K
};

// The rates of a row of the states table.
TaxRates TaxRatesOf(const store::RowRef& stateRow);
