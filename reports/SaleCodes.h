#pragma once

#include "data/SalesRecord.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>

class TuData;

// The states and counties the reference tables know, which a sales record may name.
class KnownPlaces {
public:
    explicit KnownPlaces(TuData& data);
    bool state(QStringView stateId) const;
    // "000" (no county given) or a county of the state, by its three-digit number.
    bool county(QStringView stateId, QStringView county) const;

private:
    bool remembered(const QString& key, const std::function<bool()>& lookUp) const;

    TuData& m_data;
    // What was looked up already: an import asks for the same few places on every line.
    mutable QHash<QString, bool> m_known;
};

// Checks a sales record about to be stored from a report file: QUANTITY above 0; UNITS "1";
// CONTAINER "1" to "3"; USE, PESTICIDE and TAXCODE "1" or "2"; PERIOD "01" to "19"; STATE a
// state of the states table; COUNTY "000" or a county of that state. Throws store::Error
// naming the field ("USE: \"7\" is not one of 1, 2") for the first that is not.
void CheckSaleRecord(const SalesRecord& record, const KnownPlaces& places);
