#pragma once

#include "rules/Period.h"

class TuData;

// The report period a command names: a text of the history, a period due of a state where the
// current store holds a licence, or "ST YYYY-MM" for the current store's period of that state
// that holds that month. Throws RefusedInput for any other text.
Period PeriodArgument(TuData& data, const QString& text);
