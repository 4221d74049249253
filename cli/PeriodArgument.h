#pragma once

#include "rules/ReportSelection.h"

// Selects the report period a command names: a text of the history, or a period due of a
// state where the current store holds a licence. Throws RefusedInput for any other text.
ReportSelection SelectPeriodArgument(TuData& data, const QString& historyText);
