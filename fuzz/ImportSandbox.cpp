/*
 * Gives the import targets a data module with a private user folder, and the checks they share.
 * One module serves many inputs, so a run begins with clearSales() and then imports. The checks
 * for a saved file and for digits come after an accepted import. Both first call salesCount(),
 * which opens the table and takes off any filter, so that they see every sale.
 */
#include "fuzz/ImportSandbox.h"

#include "data/SalesRecord.h"
#include "fuzz/FuzzCheck.h"
#include "rules/NumberText.h"
#include "rules/ViewWalk.h"
#include "store/Error.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every row of the table's view as the bytes of its stored fields, in a fixed order.
std::vector<QByteArray> storedRows(const store::Table& table) {
    const int fields = int(table.fields().size());
    std::vector<QByteArray> rows;
    rows.reserve(size_t(table.recordCount()));
    ForEachViewRow(table, [&](const store::RowRef& row) {
        QByteArray bytes;
        for (int i = 0; i < fields; ++i) {
            const QByteArrayView value = row.raw(i);
            // Each value is preceded by its length, so that field borders count: "ab" and "c" give
            // "2:ab1:c", while "a" and "bc" give "1:a2:bc". Joined plainly, both would be "abc".
            bytes.append(QByteArray::number(value.size())).append(':').append(value);
        }
        rows.push_back(std::move(bytes));
    });
    // Sorting makes the comparison independent of the order in which each table shows its rows.
    // Duplicate rows stay, so their number is compared too.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool digitsOrBlank(const QString& text) {
    if (IsBlankText(text))
        return true;
    // Only the ASCII digits pass; QChar::isDigit() would also accept those of other scripts. A
    // sign or a decimal point fails.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

using F = SalesField;
constexpr F numberFields[] = {F::FERTYEAR,  F::PERIOD, F::FERTCODE, F::UNITS,     F::N,
                              F::P,         F::K,      F::QUANTITY, F::CONTAINER, F::USE,
                              F::PESTICIDE, F::COUNTY, F::TAXCODE,  F::CUSTOMMIX, F::SECONDARY,
                              F::CA,        F::MG,     F::S,        F::CL,        F::B,
                              F::CU,        F::FE,     F::MN,       F::ZN,        F::MO};

} // namespace

ImportSandbox::ImportSandbox(const QString& sharedParent) {
    // Checked before the data module is made, since its user folder lies under the first of these.
    if (!m_userParent.isValid() || !m_scratch.isValid())
        throw store::Error(QStringLiteral("No temporary folder for the fuzz target"));
    // The module is declared after the two folders, so it is destroyed before they are removed.
    m_data = std::make_unique<TuData>(DataFolders::under(sharedParent, m_userParent.path()));
    m_data->firms.CurrentStoreID = QString::fromLatin1(storeId);
}

// A file of the same name is truncated, so nothing of a longer earlier input remains. A short
// write is an error as well, since the target would otherwise test only part of its input.
QString ImportSandbox::writeFile(const QString& name, const uint8_t* bytes, size_t size) const {
    const QString path = m_scratch.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        throw store::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    return path;
}

int ImportSandbox::clearSales() {
    // A fresh data set is written whole when the next one replaces it: only make one when
    // the last input left sales behind.
    if (salesCount() > 0)
        m_data->CreateUFTRS();
    return salesCount();
}

// Opens the table when needed and leaves its filter off; the other methods rely on both effects
// and not just on the count.
int ImportSandbox::salesCount() {
    store::Table& table = sales();
    if (!table.active())
        table.open();
    if (table.filtered())
        table.setFiltered(false);
    return table.recordCount();
}

void ImportSandbox::requireSavedWhole() {
    salesCount();
    // A second table on the same file reads what was really written, independent of the rows in
    // memory.
    store::Table saved(QStringLiteral("SavedSales"));
    saved.setFileName(sales().fileName());
    saved.open();
    requireThat(saved.fields().size() == sales().fields().size(),
                "the saved sales table has the fields of the table in memory");
    requireThat(storedRows(saved) == storedRows(sales()),
                "the saved sales table holds the sales in memory");
}

void ImportSandbox::requireNumbersAreDigits() {
    salesCount();
    ForEachViewRow(sales(), [](const store::RowRef& row) {
        const SalesRecord sale = SalesRecordOf(row);
        for (F field : numberFields) {
            if (!digitsOrBlank(sale[field])) {
                // Printed first because requireThat() stops the program and its fixed text names
                // neither the field nor the value.
                std::fprintf(stderr, "%s holds \"%s\"\n", qPrintable(SalesFieldName(field)),
                             qPrintable(sale[field]));
                requireThat(false, "every number field of an imported sale holds digits");
            }
        }
    });
}
