#pragma once

#include "fuzz/ImportSandbox.h"
#include "fuzz/TargetOutcome.h"

#include <cstddef>
#include <cstdint>

// Imports each input as a standard report file (".txt") with the fixed-width reader. An
// accepted file appends one sale per line that is not blank, each giving back the required
// part of its line, and is saved whole; a refused one appends nothing.
class StdReaderTarget {
public:
    explicit StdReaderTarget(const QString& sharedParent) : m_sandbox(sharedParent) {}
    TargetOutcome run(const uint8_t* bytes, size_t size);

private:
    ImportSandbox m_sandbox;
};
