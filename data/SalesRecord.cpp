#include "data/SalesRecord.h"

#include "data/TableDefs.h"
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/Table.h"

#include <algorithm>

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
    &SalesRecord::SALEDATE,
};

bool isLaterField(int i) {
    return i >= int(firstLaterSalesField);
}

// Throws store::Error when the record holds a value for a field the table lacks.
void requireRoomFor(const store::Table& sales, const SalesFieldIndexes& indexes,
                    const SalesRecord& record) {
    for (int i = int(firstLaterSalesField); i < salesFieldCount; ++i) {
        if (indexes[SalesField(i)] < 0 && !(record.*members[size_t(i)]).isEmpty())
            throw store::Error(
                QStringLiteral("%1: the table has no field %2 for the sale's %3")
                    .arg(sales.name(), SalesFieldName(SalesField(i)), record.*members[size_t(i)]));
    }
}

void appendRow(store::Table& sales, const SalesFieldIndexes& indexes, const SalesRecord& record) {
    requireRoomFor(sales, indexes, record);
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

// Gives the table those of the later fields it lacks, where it can take them now.
void addLaterFields(store::Table& sales, const std::vector<SalesField>& fields) {
    std::vector<store::FieldDef> missing;
    for (SalesField field : fields) {
        if (field >= firstLaterSalesField && sales.fieldIndex(SalesFieldName(field)) < 0)
            missing.push_back(tables::salesFieldDef(field));
    }
    if (!missing.empty() && sales.canAddStoredFields())
        sales.addStoredFields(missing);
}

store::Table& openedForSales(store::Table& sales, bool dated) {
    opened(sales);
    if (dated)
        addLaterFields(sales, {SalesField::SALEDATE});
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
    for (int i = 0; i < salesFieldCount; ++i) {
        const QString name = SalesFieldName(SalesField(i));
        m_index[size_t(i)] = isLaterField(i) ? sales.fieldIndex(name) : sales.requireField(name);
    }
}

void AddLaterSalesFields(store::Table& sales, const SalesRecord& record) {
    std::vector<SalesField> filled;
    for (int i = int(firstLaterSalesField); i < salesFieldCount; ++i) {
        if (!(record.*members[size_t(i)]).isEmpty())
            filled.push_back(SalesField(i));
    }
    addLaterFields(sales, filled);
}

void AppendSalesRecord(store::Table& sales, const SalesRecord& record) {
    AddLaterSalesFields(opened(sales), record);
    appendRow(sales, SalesFieldIndexes(sales), record);
}

SalesImport::SalesImport(store::Table& sales, bool dated)
    : m_sales(openedForSales(sales, dated)), m_indexes(sales), m_begun(sales) {
    // The rows go straight to the storage through an append begun with the first of them,
    // which carries the write begun: until then what the import reads of the storage is read
    // within that write.
    m_toStorage = sales.canAppendToStorage();
    if (!m_toStorage) {
        m_unsaved.emplace(sales);
        m_bulk.emplace(sales);
    }
}

SalesImport::~SalesImport() = default;

void SalesImport::append(const SalesRecord& record) {
    if (m_toStorage && !m_straight)
        m_straight.emplace(m_sales);
    if (!m_toStorage) {
        appendRow(m_sales, m_indexes, record);
    } else {
        // The texts as the table's fields keep them, converted and checked as a field's
        // setText() does, one after another in one buffer kept from row to row. A field the
        // table lacks (a later one no sale filled yet) is left out.
        requireRoomFor(m_sales, m_indexes, record);
        const size_t count = m_sales.fields().size();
        m_ends.assign(count, 0);
        m_starts.assign(count, 0);
        m_bytes.clear();
        for (int i = 0; i < salesFieldCount; ++i) {
            const QString& value = record.*members[size_t(i)];
            if (m_indexes[SalesField(i)] < 0)
                continue;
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
    if (m_toStorage) {
        if (m_straight) // else there is nothing to write
            m_straight->commit();
        return;
    }
    m_bulk.reset();
    m_sales.saveToFile();
    m_unsaved->commit();
}

void AppendSalesRecords(store::Table& sales, const std::vector<SalesRecord>& records) {
    const bool dated = std::any_of(records.begin(), records.end(),
                                   [](const SalesRecord& r) { return !r.SALEDATE.isEmpty(); });
    SalesImport import(sales, dated);
    for (const SalesRecord& record : records)
        import.append(record);
    import.save();
}

SalesRecord SalesRecordOf(const store::RowRef& row) {
    const SalesFieldIndexes indexes(*row.table());
    SalesRecord record;
    for (int i = 0; i < salesFieldCount; ++i) {
        if (const int index = indexes[SalesField(i)]; index >= 0)
            record.*members[size_t(i)] = row.text(index);
    }
    return record;
}
