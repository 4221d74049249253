#pragma once

#include "data/SalesRecord.h"

#include <QHash>
#include <QString>
#include <QStringView>

class TuData;

// The states and counties the reference tables know, which a sales record may name.
class KnownPlaces {
public:
    explicit KnownPlaces(TuData& data);
    bool state(QStringView stateId) const;
    // "000" (no county given) or a county of the state, by its three-digit number.
    bool county(QStringView stateId, QStringView county) const;
    // The fertilizer year text of the state's reporting year that ends in the two-digit year
    // of a four-digit one ("1516" for "1516" or "1599" when the year starts in July).
    QString fertilizerYear(QStringView stateId, QStringView fertYear) const;

private:
    template <class LookUp> bool remembered(QStringView key, LookUp lookUp) const;

    TuData& m_data;
    // What was looked up already, by the Latin-1 letters of the key as one number: an import
    // asks for the same few places on every line.
    mutable QHash<quint64, bool> m_known;
    mutable QHash<QString, int> m_begMonths; // by state
};

// Checks a sales record about to be stored from a report file: QUANTITY above 0; UNITS "1";
// CONTAINER "1" to "3"; USE, PESTICIDE and TAXCODE "1" or "2"; PERIOD "01" to "19"; STATE a
// state of the states table; COUNTY "000" or a county of that state; FERTYEAR a fertilizer
// year of that state, whose two years follow each other as its reporting year does. Throws
// store::Error naming the field ("USE: \"7\" is not one of 1, 2") for the first that is not.
void CheckSaleRecord(const SalesRecord& record, const KnownPlaces& places);
