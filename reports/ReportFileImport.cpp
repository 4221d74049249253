#include "reports/ReportFileImport.h"

#include "data/TuData.h"
#include "reports/CsvFormat.h"
#include "reports/StdRecord.h"
#include "store/RowRef.h"
#include "store/Table.h"

#include <QHash>

namespace {

// A key of the fields' texts in their order, as one number of 64 bits. A number is taken by its
// value ("000", "0" and an empty text, which some readers leave, are alike) and a text without
// the blanks around it.
template <class TextOf> quint64 keyOfTexts(const std::vector<SalesField>& fields, TextOf textOf) {
    size_t key = fields.size();
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString text = textOf(i);
        QStringView value = QStringView(text).trimmed();
        if (LayoutOf(fields[i]).kind == SalesFieldLayout::Digits) {
            while (!value.isEmpty() && value.front() == u'0')
                value = value.mid(1);
        }
        key = qHash(value, key) ^ (key * 0x9E3779B97F4A7C15ULL);
    }
    return key;
}

} // namespace

SalesInLedgerAlready::SalesInLedgerAlready(int found, int total)
    : store::Error(found == total
                       ? (total == 1 ? QStringLiteral("The sale of the file is in the ledger "
                                                      "already.")
                                     : QStringLiteral("All %1 sales of the file are in the "
                                                      "ledger already.")
                                           .arg(total))
                       : QStringLiteral("%1 of the %2 sales of the file %3 in the ledger already.")
                             .arg(found)
                             .arg(total)
                             .arg(found == 1 ? QStringLiteral("is") : QStringLiteral("are"))),
      m_found(found), m_total(total) {}

ReportFileImport::ReportFileImport(TuData& data, const QString& storeId,
                                   std::vector<SalesField> carried, ReportImportOptions options)
    : m_carried(std::move(carried)), m_again(options.again),
      // Begun first: no other program or workstation stores sales from here until the save,
      // so that none can store the same sales between the walk below and the save.
      m_import(std::make_unique<SalesImport>(data.UFTRS)) {
    if (!m_again) {
        const store::Table& sales = data.UFTRS;
        const int store = sales.requireField(u"StoreID");
        std::vector<int> fields{store};
        for (SalesField f : m_carried)
            fields.push_back(sales.requireField(SalesFieldName(f)));
        sales.forEachStoredRow(fields, [&](const store::RowRef& row) {
            if (row.text(store) != storeId)
                return;
            ++m_stored[keyOfTexts(m_carried, [&](size_t i) { return row.text(fields[i + 1]); })];
        });
    }
}

ReportFileImport::~ReportFileImport() = default;

quint64 ReportFileImport::keyOf(const SalesRecord& sale) const {
    return keyOfTexts(m_carried, [&](size_t i) { return sale[m_carried[i]]; });
}

void ReportFileImport::append(const SalesRecord& sale) {
    if (!m_again && !m_stored.empty()) {
        const auto it = m_stored.find(keyOf(sale));
        if (it != m_stored.end() && it->second > 0) {
            --it->second;
            ++m_found;
        }
    }
    m_import->append(sale);
}

int ReportFileImport::appended() const {
    return m_import->appended();
}

void ReportFileImport::save() {
    if (m_found > 0)
        throw SalesInLedgerAlready(m_found, m_import->appended());
    m_import->save();
}

std::vector<SalesField> StdFileFields() {
    return StdRecordFields(false);
}

std::vector<SalesField> CsvFileFields(bool longLayout) {
    // The short layout's shipper, state, year and period come from the file's name.
    const int last = longLayout ? CsvLongValueCount() : CsvHeadedValueCount();
    std::vector<SalesField> fields;
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (f.csvValue > 0 && f.csvValue <= last)
            fields.push_back(f.field);
    }
    return fields;
}

std::vector<SalesField> AgXmlFileFields() {
    std::vector<SalesField> fields{SalesField::STATE, SalesField::FERTYEAR, SalesField::PERIOD,
                                   SalesField::USE};
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (*f.agxmlName)
            fields.push_back(f.field);
    }
    return fields;
}
