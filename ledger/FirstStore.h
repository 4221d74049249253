#pragma once

#include "rules/ZipSearch.h"

#include <QList>
#include <QString>
#include <QStringList>

class TuData;

// The dealer's first store as the setup form and `tonvale-cli setup` give it, each text as
// typed.
struct FirstStore {
    QString name{};
    QString address{};
    QString zip{}; // a whole ZIP code of the ZIP code table: it gives the city, state and county
    QString phone{};
    QString email{};
    // 1 to 6 digits, or empty while the number is not known (the store gets "000000").
    QString shipperId{};
    // The licence number in the ZIP code's state, 1 to 6 digits; empty takes the shipper ID
    // (and a random number when that is empty too).
    QString licence{};
};

// The part of the form a problem concerns.
enum class FirstStorePart { Name, Address, Zip, Phone, Email, ShipperId, Licence };

struct FirstStoreProblem {
    FirstStorePart part;
    QString message; // names the field: "Store name: a store needs a name"
};

// Every problem that keeps the first store from being stored; empty when it can be. Reads
// the ZIP code table without moving any cursor.
QList<FirstStoreProblem> FirstStoreProblems(TuData& data, const FirstStore& store);

// What setup made: the new store's ID and where it is.
struct FirstStoreMade {
    QString storeId;
    ZipPlace place;
    // "Store 0S1001, Hill Farm Supply, is set up at Florence, Lauderdale County, AL."
    QString summary() const;
};

// Checks the store with FirstStoreProblems() and stores it with its licence in the ZIP code's
// state, in one write of the firm table. Refused, it throws store::Error listing every
// problem, one a line, and stores nothing. Afterwards the new store is the current store, the
// firm table shows the stores and the ZIP code table stands on the store's ZIP code. A failed
// write throws store::Error and leaves the file, the tables in memory and the current store
// as they were.
FirstStoreMade SetUpFirstStore(TuData& data, const FirstStore& store);
