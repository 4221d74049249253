/*
 * Runs arbitrary bytes through the invoice import, from guessing the mapping to storing sales, and
 * stops the program when a promised property fails. The store and product mapping are set up once
 * and serve each run, while the sales are cleared before every input. A run ends either as a
 * refusal, which must leave no sales and give a message, or as an import whose counts, references
 * and saved table must agree.
 */
#include "fuzz/InvoiceExportTarget.h"

#include "data/SalesRecord.h"
#include "fuzz/FuzzCheck.h"
#include "invoicing/ProductMapping.h"
#include "invoicing/SalesExportImport.h"
#include "invoicing/SalesMapping.h"
#include "ledger/FirstStore.h"
#include "rules/ViewWalk.h"
#include "store/Error.h"
#include "tests/invoicing/SampleExport.h"

#include <QSet>

InvoiceExportTarget::InvoiceExportTarget(const QString& sharedParent) : m_sandbox(sharedParent) {
    TuData& data = m_sandbox.data();
    SetUpFirstStore(data, {.name = QStringLiteral("Bluegrass Farm Supply"),
                           .zip = QStringLiteral("40507"),
                           .shipperId = QStringLiteral("4711")});
    m_products = std::make_unique<ProductMapping>(data.UsrPath);
    MapSampleProducts(*m_products);
    MappedProduct seed;
    seed.product = QStringLiteral("Seed");
    seed.fertilizer = false;
    m_products->set(seed);
}

// Defined here because the header only declares ProductMapping, and unique_ptr needs the complete
// type to delete it.
InvoiceExportTarget::~InvoiceExportTarget() = default;

TargetOutcome InvoiceExportTarget::run(const uint8_t* bytes, size_t size) {
    TuData& data = m_sandbox.data();
    const int before = m_sandbox.clearSales();
    DelimitedText text(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));

    TargetOutcome outcome;
    int lines = 0;
    // Filled only when the import returns, so it may be read only after the refusal branch has
    // left.
    std::optional<ExportImportSummary> summary;
    try {
        // Inside the try block, so a store::Error from proposing the mapping counts as a refusal
        // too.
        const SalesMapping mapping = ProposeMapping(text).mapping;
        requireThat(MappingFromJson(MappingToJson(mapping), QStringLiteral("proposed")) == mapping,
                    "a proposed mapping reads back from its own file");
        summary = ImportSalesExport(
            data, text, mapping, *m_products, true, [&lines](const ExportLineResult& line) {
                ++lines;
                requireThat(line.kind != ExportLineResult::Kind::Refused || !line.problems.empty(),
                            "a refused line says why");
                requireThat(line.kind != ExportLineResult::Kind::Sale ||
                                (!line.tons.isEmpty() && !line.place.isEmpty()),
                            "a line's sale says its tons and place");
            });
        outcome.accepted = true;
    } catch (const store::Error& e) {
        outcome.refusal = e.message();
    }
    outcome.count = m_sandbox.salesCount() - before;

    if (!outcome.accepted) {
        requireThat(outcome.count == 0, "an export refused whole stores nothing");
        requireThat(!outcome.refusal.isEmpty(), "an export refused whole says why");
        return outcome;
    }
    requireThat(outcome.count == summary->stored && summary->stored == summary->sales,
                "an import stores the sales its lines gave, and no other");
    // Each line must fall under exactly one count: five lines may be two sales, one not
    // fertilizer, one already imported and one refused.
    requireThat(lines == summary->sales + summary->notFertilizer + summary->alreadyImported +
                             summary->refused,
                "every line is counted once");
    // A set keeps equal references once, so three sales under two references would give a size of
    // 2 and fail.
    QSet<QString> references;
    ForEachViewRow(m_sandbox.sales(),
                   [&](const store::RowRef& row) { references.insert(row.text(u"REFNUM")); });
    requireThat(references.size() == outcome.count, "each sale has a reference of its own");
    if (outcome.count > 0) // an import that stores nothing writes nothing
        m_sandbox.requireSavedWhole();
    m_sandbox.requireNumbersAreDigits();
    return outcome;
}
