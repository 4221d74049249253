/*
 * Reads the five rate fields of a states row by name into a TaxRates; the row is only read.
 */
#include "data/StateRates.h"

#include "store/Table.h"

TaxRates TaxRatesOf(const store::RowRef& stateRow) {
    TaxRates rates;
    rates.tonTax = stateRow.toDouble(u"TONTAX");
    rates.tonFee = stateRow.toDouble(u"TONFEE");
    rates.nTonTax = stateRow.toDouble(u"NTONTAX");
    rates.pTonTax = stateRow.toDouble(u"PTONTAX");
    rates.limeFee = stateRow.toDouble(u"LIMEFEE");
    return rates;
}
