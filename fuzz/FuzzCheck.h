#pragma once

// Stops the program with the description when a property that must hold after any input
// does not: the fuzzer keeps the input as a finding, and a test replaying it fails.
void requireThat(bool holds, const char* property);
