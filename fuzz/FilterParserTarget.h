#pragma once

#include "fuzz/TargetOutcome.h"
#include "store/Table.h"

#include <cstddef>
#include <cstdint>

// Applies each input (UTF-8) as the filter of a small in-memory table of states, whose fields
// have every type a filter compares, and then filters the table for the input as a quoted
// text value. A filter either is refused with a message or lets through some of the rows; a
// quoted text always finds the row that holds it.
class FilterParserTarget {
public:
    FilterParserTarget();
    TargetOutcome run(const uint8_t* bytes, size_t size);

private:
    void requireQuotedTextFound(const QString& text, const QString& fieldForm);

    store::Table m_states{QStringLiteral("States")};
    int m_rows = 0;
};
