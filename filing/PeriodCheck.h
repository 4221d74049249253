#pragma once

#include <QDate>
#include <QStringList>

class TuData;
struct Period;

// The check before filing: what a state office would reject or question in a report period.

// The problems of the period, one text each; a problem of one sale names it by its place in the
// period and its record ("Sale 2 (10-10-10, 2.5 tons, county 077): ..."). Empty when the period is
// ready. Looks for: no licence of the store in the state, a licence number or a sale's shipper ID
// that is not six digits, a store or licence whose name, address or city is still the
// placeholder a new firm gets ("Store 1001 Name"), a period that has not ended by today, a county
// that is not one of the state's, a material code not in the material list or a nutrient outside
// the material's range, a quantity of 0, sales of a period that begins after today, fees all zero
// on charged tons in a state whose rules charge fees, an AgXML file of the period that the schema
// refuses (each error with its line and element), a period whose newest report file no longer holds
// its sales, and what the state's rules ask that the reports do not give: no report of a period
// without sales in a state that wants one for every period, an AgXML file whose fees are below
// those of the rules (rules/PeriodFees.h), and rates on the State page that give less than the
// rules' own. The period's sales are read through a view of their own: no table's view, filter or
// cursor moves.
QStringList CheckPeriod(TuData& data, const Period& period, const QDate& today);

// What the check says of a period without problems: "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015:
// ready to file."
QString ReadyToFileText(const QString& historyText);
