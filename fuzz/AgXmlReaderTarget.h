#pragma once

#include "fuzz/ImportSandbox.h"
#include "fuzz/TargetOutcome.h"

#include <cstddef>
#include <cstdint>

// Imports each input as the AgXML report file "AL0116123456.xml": the document is loaded and
// its details walked into sales. An accepted document appends as many sales as the import
// counts and is saved whole; a refused one appends nothing.
class AgXmlReaderTarget {
public:
    explicit AgXmlReaderTarget(const QString& sharedParent) : m_sandbox(sharedParent) {}
    TargetOutcome run(const uint8_t* bytes, size_t size);

private:
    ImportSandbox m_sandbox;
};
