/*
 * Prints the broken property and aborts, which no catch block can swallow.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void requireThat(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "Property does not hold: %s\n", property);
    std::abort();
}
