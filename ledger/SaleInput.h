#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One sale as a dealer gives it, in the window, on the command line or in an export of the
// invoicing system: the texts as typed, before anything is checked or looked up.
struct SaleInput {
    QString storeId; // the store that sold it
    QDate date;      // of shipment
    QString zip;     // the customer's whole five-digit ZIP code
    // Where no ZIP code is given: the state of sale and the county there, by its number ("67",
    // "067") or its name ("Fayette", "Fayette County").
    QString state;
    QString county;
    // Not given: the store's licence number in the state of sale, else the store's own.
    std::optional<QString> shipperId;
    QString reference;
    QString code = QStringLiteral("000"); // material code, "000" for a custom mix
    QString n, p, k;
    QString tons;
    int container = 1; // 0 bag, 1 bulk, 2 liquid
    int use = 0;       // 0 farm, 1 to 5 the non-farm uses
    bool pesticide = false;
    bool taxable = true;    // the dealer pays the tonnage tax
    QString taxPayer;       // when not taxable: the FirmID of the wholesale customer who pays it
    bool secondary = false; // the secondary and micro nutrients below are given
    QString ca, mg, s, cl, b, cu, fe, mn, zn, mo;
};

// The part of a sale's input that a reason for refusing it concerns, so that a front can
// point at the control or the column that gave it.
enum class SaleInputPart {
    Store,
    Date,
    Place, // the ZIP code, or the state and county
    Shipper,
    Reference,
    Code,
    N,
    P,
    K,
    Tons,
    TaxPayer,
    Secondary,
};
