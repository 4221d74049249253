#include "data/SalesRecord.h"

#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/Table.h"

namespace {

using Member = QString SalesRecord::*;

constexpr std::array<Member, salesFieldCount> members{
    &SalesRecord::StoreID,   &SalesRecord::ZIP,       &SalesRecord::GRADE,
    &SalesRecord::REFNUM,    &SalesRecord::SHIPPERID, &SalesRecord::STATE,
    &SalesRecord::FERTYEAR,  &SalesRecord::PERIOD,    &SalesRecord::FERTCODE,
    &SalesRecord::UNITS,     &SalesRecord::N,         &SalesRecord::P,
    &SalesRecord::K,         &SalesRecord::QUANTITY,  &SalesRecord::CONTAINER,
    &SalesRecord::USE,       &SalesRecord::PESTICIDE, &SalesRecord::COUNTY,
    &SalesRecord::TAXCODE,   &SalesRecord::FIRMNAME,  &SalesRecord::FIRMADDRESS,
    &SalesRecord::FIRMCITY,  &SalesRecord::FIRMSTATE, &SalesRecord::FIRMZIPCODE,
    &SalesRecord::CUSTOMMIX, &SalesRecord::SECONDARY, &SalesRecord::CA,
    &SalesRecord::MG,        &SalesRecord::S,         &SalesRecord::CL,
    &SalesRecord::B,         &SalesRecord::CU,        &SalesRecord::FE,
    &SalesRecord::MN,        &SalesRecord::ZN,        &SalesRecord::MO,
};

void appendRow(store::Table& sales, const SalesFieldIndexes& indexes, const SalesRecord& record) {
    sales.append();
    // A new row starts with every field empty: only the fields with text are written.
    for (int i = 0; i < salesFieldCount; ++i) {
        const QString& value = record.*members[size_t(i)];
        if (!value.isEmpty())
            store::FieldRef(&sales, indexes[SalesField(i)]).setText(value);
    }
    sales.post();
}

// Appends a text field's value of ASCII characters that fits the field as its bytes, as
// value::fromText() converts it; false, appending nothing, for any other.
bool appendPlainText(QByteArray& bytes, const store::FieldDef& field, const QString& value) {
    if (field.type != store::FieldType::Text || (field.size > 0 && value.size() > field.size))
        return false;
    for (QChar c : value) {
        if (c.unicode() >= 0x80)
            return false;
    }
    const qsizetype at = bytes.size();
    bytes.resize(at + value.size());
    char* out = bytes.data() + at;
    for (QChar c : value)
        *out++ = char(c.unicode());
    return true;
}

store::Table& opened(store::Table& sales) {
    if (!sales.active())
        sales.open();
    return sales;
}

} // namespace

QString SalesFieldName(SalesField field) {
    return LayoutOf(field).fieldName();
}

QString& SalesRecord::operator[](SalesField field) {
    return this->*members[size_t(field)];
}

const QString& SalesRecord::operator[](SalesField field) const {
    return this->*members[size_t(field)];
}

SalesFieldIndexes::SalesFieldIndexes(const store::Table& sales) {
    for (int i = 0; i < salesFieldCount; ++i)
        m_index[size_t(i)] = sales.requireField(SalesFieldName(SalesField(i)));
}

void AppendSalesRecord(store::Table& sales, const SalesRecord& record) {
    if (!sales.active())
        sales.open();
    appendRow(sales, SalesFieldIndexes(sales), record);
}

SalesImport::SalesImport(store::Table& sales) : m_sales(opened(sales)), m_indexes(sales) {
    if (sales.canAppendToStorage()) {
        m_straight.emplace(sales);
    } else {
        m_unsaved.emplace(sales);
        m_bulk.emplace(sales);
    }
}

SalesImport::~SalesImport() = default;

void SalesImport::append(const SalesRecord& record) {
    if (!m_straight) {
        appendRow(m_sales, m_indexes, record);
    } else {
        // The texts as the table's fields keep them, converted and checked as a field's
        // setText() does, one after another in one buffer kept from row to row.
        const size_t count = m_sales.fields().size();
        m_ends.assign(count, 0);
        m_starts.assign(count, 0);
        m_bytes.clear();
        for (int i = 0; i < salesFieldCount; ++i) {
            const QString& value = record.*members[size_t(i)];
            const auto index = size_t(m_indexes[SalesField(i)]);
            m_starts[index] = m_bytes.size();
            const store::FieldDef& def = m_sales.fieldDef(int(index));
            if (!appendPlainText(m_bytes, def, value))
                m_bytes.append(store::value::fromText(def, value));
            m_ends[index] = m_bytes.size();
        }
        m_views.resize(count);
        for (size_t f = 0; f < count; ++f)
            m_views[f] = QByteArrayView(m_bytes.constData() + m_starts[f], m_ends[f] - m_starts[f]);
        m_straight->append(store::Record(m_views));
    }
    ++m_appended;
}

void SalesImport::save() {
    if (m_straight) {
        m_straight->commit();
        return;
    }
    m_bulk.reset();
    m_sales.saveToFile();
    m_unsaved->commit();
}

void AppendSalesRecords(store::Table& sales, const std::vector<SalesRecord>& records) {
    SalesImport import(sales);
    for (const SalesRecord& record : records)
        import.append(record);
    import.save();
}

SalesRecord SalesRecordOf(const store::RowRef& row) {
    const SalesFieldIndexes indexes(*row.table());
    SalesRecord record;
    for (int i = 0; i < salesFieldCount; ++i)
        record.*members[size_t(i)] = row.text(indexes[SalesField(i)]);
    return record;
}
