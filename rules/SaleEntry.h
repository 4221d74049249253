#pragma once

#include "data/SalesRecord.h"
#include "store/Error.h"

#include <QString>

// The firm that pays the tonnage tax of a sale the dealer does not pay it for.
struct TaxPayerFirm {
    enum class Lookup { NotChosen, Found, NotFound };
    Lookup lookup = Lookup::NotChosen;
    QString name, address, city, state, zipCode;
};

// What the sale entry holds when the dealer saves a sale: the texts as typed or shown, and
// the positions chosen in the lists.
struct SaleEntry {
    QString storeID; // the current store
    QString reference;
    QString shipperID;
    QString countyKey;                    // as shown under "FIPS": state and county number, "AL077"
    QString fertYear;                     // as shown under "FertYY"
    QString period;                       // as shown under "Period"
    QString code = QStringLiteral("000"); // material code, "000" for a custom mix
    QString n, p, k;
    QString quantity;  // tons
    int container = 1; // position in the container list: 0 bag, 1 bulk, 2 liquid
    int use = 0;       // position in the use list: 0 farm, 1 to 5 the non-farm uses
    bool pesticide = false;
    bool taxable = true; // the dealer pays the tax
    TaxPayerFirm taxPayer;
    bool secMicro = false; // secondary and micro nutrients given
    QString ca, mg, s, cl, b, cu, fe, mn, zn, mo;
};

// A value of the sale entry that BuildSalesRecord refused, with the field of the record it was
// meant for.
class SaleValueError : public store::Error {
public:
    SaleValueError(SalesField field, const QString& message)
        : store::Error(message), m_field(field) {}
    SalesField field() const { return m_field; }

private:
    SalesField m_field;
};

// The sales record of a sale, field by field, every amount through ZeroFillChecked and the
// shipper through CheckedShipperID; the reference must fit its field and hold no control
// character. Throws SaleValueError naming the field when a value is refused
// ("N: \"100\" is more than 99.9", "Tons: \"0\" is not above 0"); nothing is built
// then, so no half-made row can be stored.
SalesRecord BuildSalesRecord(const SaleEntry& entry);
