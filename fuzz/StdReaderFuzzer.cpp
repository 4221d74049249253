/*
 * Passes each input to one target, built on the first call.
 */
#include "fuzz/StdReaderTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StdReaderTarget target(QStringLiteral(TONVALE_FUZZ_SHARE_DIR));
    target.run(data, size);
    return 0;
}
