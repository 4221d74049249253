#pragma once

#include "data/SalesRecord.h"

// The sale the tests start from: a bulk custom mix 10-10-10 of 2.5 tons for farm use in
// county 077 of Alabama, fertilizer year 1516, period 01 (July 2015), store 0S1001, shipper
// 123456, taxable, without pesticide. The optional part (firm, flags, nutrients), ZIP and
// reference are empty; tests change what they are about.
SalesRecord SampleSale();
