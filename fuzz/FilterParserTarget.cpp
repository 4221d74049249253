/*
 * Feeds arbitrary text to the table's filter and checks the rows it lets through. One table of
 * three rows serves all inputs, so each run has to leave it unfiltered for the next. The same
 * input is then stored in the first row and searched for as a quoted value, which tests that
 * quoting and parsing undo each other.
 */
#include "fuzz/FilterParserTarget.h"

#include "data/TableDefs.h"
#include "fuzz/FuzzCheck.h"
#include "store/Error.h"
#include "store/Filter.h"

namespace {

// The field that holds the quoted texts: a text field without a length limit.
const QString probeField = QStringLiteral("Probe");

struct StateRow {
    int fips;
    const char* id;
    const char* name;
    double tonTax;
    int reportBy;
    bool byCounty;
    const char* firmName;
};

// The rows differ in every field, and include an apostrophe, a comma, empty texts and zeros for
// filters to meet.
constexpr StateRow stateRows[] = {
    {1, "AL", "Alabama", 0.25, 2, true, "Dept. of Agriculture"},
    {12, "FL", "Florida", 0.5, 1, false, "O'Neil, Bureau"},
    {48, "TX", "", 0, 0, false, ""},
};

} // namespace

FilterParserTarget::FilterParserTarget() {
    std::vector<store::FieldDef> fields = tables::statesFields();
    fields.push_back({probeField, store::FieldType::Text, 0});
    tables::addFieldDefs(m_states, fields);
    m_states.createDataSet();
    for (const StateRow& row : stateRows) {
        m_states.append();
        m_states.field(u"FIPSSTATE").setInt(row.fips);
        m_states.field(u"STATEID").setText(QString::fromUtf8(row.id));
        m_states.field(u"STATENAME").setText(QString::fromUtf8(row.name));
        m_states.field(u"TONTAX").setDouble(row.tonTax);
        m_states.field(u"ReportBy").setInt(row.reportBy);
        m_states.field(u"ByCounty").setBool(row.byCounty);
        m_states.field(u"FirmName").setText(QString::fromUtf8(row.firmName));
        m_states.post();
    }
    // Kept as the upper limit for any filter, and as the count that must come back once the filter
    // is off.
    m_rows = m_states.recordCount();
}

TargetOutcome FilterParserTarget::run(const uint8_t* bytes, size_t size) {
    // Bytes that are not valid UTF-8 become replacement characters, so any input yields a text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));

    TargetOutcome outcome;
    // The error may come from setting the filter text or from switching it on or counting, so all
    // three are inside the try block.
    try {
        m_states.setFilter(text);
        m_states.setFiltered(true);
        outcome.accepted = true;
        outcome.count = m_states.recordCount();
    } catch (const store::Error& e) {
        outcome.refusal = e.message();
    }
    // Done after a refusal too: a filter left on would falsify the row count below and the next
    // input.
    m_states.setFiltered(false);
    m_states.setFilter({});
    requireThat(outcome.accepted || !outcome.refusal.isEmpty(), "a refused filter says why");
    requireThat(outcome.count >= 0 && outcome.count <= m_rows,
                "a filter lets through only rows of the table");
    requireThat(m_states.recordCount() == m_rows, "without the filter every row shows again");

    requireQuotedTextFound(text, probeField);
    // The field name is tried both bare and in brackets, as the filter accepts either form.
    requireQuotedTextFound(text, u'[' + probeField + u']');
    return outcome;
}

// The input held by the first row is found by comparing the field with its quoted form.
void FilterParserTarget::requireQuotedTextFound(const QString& text, const QString& fieldForm) {
    // The filter is off here, so this is the same first row each time and its former probe text is
    // replaced.
    m_states.first();
    m_states.edit();
    m_states.field(probeField).setText(text);
    m_states.post();
    m_states.setFilter(fieldForm + QStringLiteral(" = ") + store::Filter::quoted(text));
    m_states.setFiltered(true);
    // More than one row may match: the other rows never get a probe text, which can equal an empty
    // input.
    const bool found = m_states.recordCount() >= 1;
    m_states.setFiltered(false);
    m_states.setFilter({});
    requireThat(found, "a quoted text finds the row that holds it");
}
