/*
 * Hands each libFuzzer input to one target, built once and reused.
 */
#include "fuzz/InvoiceExportTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InvoiceExportTarget target(QStringLiteral(TONVALE_FUZZ_SHARE_DIR));
    target.run(data, size);
    return 0;
}
