/*
 * Passes each input to one target, whose table is filled only once.
 */
#include "fuzz/FilterParserTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FilterParserTarget target;
    target.run(data, size);
    return 0;
}
