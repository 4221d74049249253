#pragma once

#include "fuzz/ImportSandbox.h"
#include "fuzz/TargetOutcome.h"

#include <cstddef>
#include <cstdint>

// Imports each input as the comma-separated report file "AL0116123456.csv". An accepted
// file appends one sale per data line that is not blank (all of them but a header) and is
// saved whole; a refused one appends nothing.
class CsvReaderTarget {
public:
    explicit CsvReaderTarget(const QString& sharedParent) : m_sandbox(sharedParent) {}
    TargetOutcome run(const uint8_t* bytes, size_t size);

private:
    ImportSandbox m_sandbox;
};
