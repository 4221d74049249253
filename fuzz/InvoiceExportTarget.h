#pragma once

#include "fuzz/ImportSandbox.h"
#include "fuzz/TargetOutcome.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ProductMapping;

// Reads each input as an export of the invoicing system: proposes a mapping from its first
// line, which must read back from its own file, and imports the lines through it and a
// product mapping of three products (a custom blend, urea in 50-pound bags, seed that is not
// fertilizer) for a store at Lexington, Kentucky. An import refused whole stores nothing; one
// that runs stores exactly the sales its lines gave, each under a reference of its own, and
// says what became of every line.
class InvoiceExportTarget {
public:
    explicit InvoiceExportTarget(const QString& sharedParent);
    ~InvoiceExportTarget();
    TargetOutcome run(const uint8_t* bytes, size_t size);

private:
    ImportSandbox m_sandbox;
    std::unique_ptr<ProductMapping> m_products;
};
